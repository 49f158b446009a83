// PreprocessButtonData: the text handed to the editor and the button's place in it.
#include <cstring>
#include <string>

#include "engine/read/exchange_record.h"
#include "platform/message_box.h"
#include "session/button_locator.h"
#include "session/clipboard_mode.h"
#include "session/host_session.h"
#include "session/session_files.h"
#include "session/session_state.h"

namespace qm::session {

namespace {

// Result of locating the button: the text to share, an error that stays kNoError unless a step
// sets one, and the button's start and end offsets in that text, which stay 0 unless a step sets
// them.
struct Located {
    std::string text;
    int32_t error = kNoError;
    size_t start = 0, end = 0;
};

// The link made from the record's plain text, kept in the session state.
void UsePlainText(tButtonEditor* editor, Located* out) {
    SessionState& state = Session();
    // Without data, the fixed "<IMG NO_CONTENTS>" text is used instead of LinkText. The session
    // state owns the string, so the pointer set next stays valid until linkText is assigned again.
    state.linkText = editor->pData ? LinkText(std::string(editor->pData, editor->dwSize)) : "<IMG NO_CONTENTS>";
    editor->pData = state.linkText.c_str();
    editor->dwSize = static_cast<uint32_t>(state.linkText.size());
    // The cursor is reset to 0 and end is set to the whole link below, so the entire link counts
    // as the button.
    editor->dwCursorOffset = 0;
    out->text = state.linkText;
    out->end = state.linkText.size();
}

// Step 2: a record without usable data takes the clipboard's button or plain text.
void TakeUnusableData(tButtonEditor* editor, Located* out) {
    // The clipboard flag is checked before the plain-text flag, so a record with both takes the
    // clipboard path.
    if (editor->fFlags & BE_FLAG_CLIPBOARD) {
        int32_t type = 0;
        const char* button = GetButtonDataFromClipboard(&type);
        SessionState& state = Session();
        // A null result from the clipboard becomes the fixed "<IMG CLIPBOARD>" text; end stays 0
        // here and is set later by LocateInText.
        state.linkText = button ? button : "<IMG CLIPBOARD>";
        editor->pData = state.linkText.c_str();
        editor->dwSize = static_cast<uint32_t>(state.linkText.size());
        editor->dwCursorOffset = 0;
        out->text = state.linkText;
    } else if (editor->fFlags & BE_FLAG_PLAIN_TEXT) {
        UsePlainText(editor, out);
    } else {
        // With neither flag, the error is recorded and any data is still copied; with null data
        // the text stays empty, and PreprocessButtonData then reports "No data defined".
        out->error = kErrorNoButtonSelected;
        if (editor->pData) out->text.assign(editor->pData, editor->dwSize);
    }
}

// Steps 5 and 6: the button around the cursor, or the fallbacks.
void LocateInText(tButtonEditor* editor, Located* out) {
    // A span found around the cursor wins over every flag; the fallbacks below run only when
    // LocateButton finds nothing.
    if (auto span = LocateButton(out->text, editor->dwCursorOffset)) {
        out->start = span->start;
        out->end = span->end;
        return;
    }
    if (editor->fFlags & BE_FLAG_CLIPBOARD) {
        // In clipboard mode, the whole text from offset 0 becomes the button.
        out->end = out->text.size();
    } else if (editor->fFlags & BE_FLAG_PLAIN_TEXT) {
        UsePlainText(editor, out);
    } else {
        bool found = false;
        // PayPalFormCursor may move the editor's cursor, but start and end stay 0. The error is
        // set only when `found` stays false.
        if (auto cursor = PayPalFormCursor(out->text, &found)) editor->dwCursorOffset = static_cast<uint32_t>(*cursor);
        if (!found) out->error = kErrorNoButtonSelected;
    }
}

}  // namespace

bool PreprocessButtonData(tButtonEditor* editor, int32_t handle, HWND resultsWindow, int32_t wParam,
                          std::string* record) {
    // The slot is reset completely, so any earlier response or flash data of this slot is dropped.
    // `handle` must already be a valid slot index.
    HostSlot& slot = Session().slots[handle];
    slot = HostSlot{};
    slot.editor = editor;
    slot.open = true;
    Located located;
    // The cursor may equal the size but not pass it: with dwSize 10, cursor 10 is usable and
    // cursor 11 is not.
    bool usable = editor->pData && editor->dwSize > 0 && editor->dwCursorOffset <= editor->dwSize;
    if (usable) located.text.assign(editor->pData, editor->dwSize);
    else TakeUnusableData(editor, &located);
    // Empty text after either path ends the start; StartInSlot then closes the slot.
    if (located.text.empty()) {
        platform::ShowMessageBox(0, "SYSTEM ERROR: No data defined.", kLibraryCaption, MB_OK);
        return false;
    }
    // An empty button type marks the error, and LocateInText is skipped, so start and end stay 0.
    if (DetermineButtonType(located.text, "").empty()) located.error = kErrorNoButtonSelected;
    if (located.error == kNoError) LocateInText(editor, &located);
    slot.start = located.start;
    slot.end = located.end;
    SharedRecord shared;
    // Null strings become empty; BuildSharedRecord writes an empty filename as "NoFilename".
    shared.htmlFilename = editor->pHtmlFilename ? editor->pHtmlFilename : "";
    shared.editorName = editor->pEditorName ? editor->pEditorName : "";
    shared.affiliate = editor->pAffiliate ? editor->pAffiliate : "";
    shared.buttonType = editor->nButtonType;
    shared.error = located.error;
    shared.start = static_cast<int64_t>(located.start);
    shared.end = static_cast<int64_t>(located.end);
    shared.resultsWindow = resultsWindow;
    shared.wParam = wParam;
    shared.flags = editor->fFlags;
    // The page text goes last because it may contain '|'. ParseSharedRecord takes everything after
    // the eleventh bar as this field.
    shared.pageText = located.text;
    *record = BuildSharedRecord(shared);
    return true;
}

}  // namespace qm::session
