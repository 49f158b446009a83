// GetLatestButton and the editor side's queries, update and close.
#include "session/editor_side.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "common/registry_data.h"
#include "common/registry_keys.h"
#include "engine/model/button_state.h"
#include "net/net_state.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/message_window.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "session/editor_directory.h"
#include "session/host_session.h"
#include "session/session_files.h"
#include "session/session_state.h"

namespace qm::session {

namespace {

// ErrorText reads only indices 1 through kErrorScope, so this order must follow the error codes;
// index 0 is never returned.
constexpr const char* kErrorTexts[] = {
    "",
    "BstrGetButtonFunction must be called before this function!",
    "Cannot open button edit process!",
    "Qmeditor was not called from a document editor!",
    "You must save your HTML file before adding shopping button code!",
    "Which button do you want to edit?  Select (click on) a shopping button before using this function.",
    "Scope not specified!",
};

// FillEntry keeps a record's error only when this holds, and GetLatestButton signs up a first cart
// when it does not.
bool CartStored() { return ReadRegOneData(regkeys::kSettingsKey, regkeys::kShoppingCart) != nullptr; }

EditorEntry* Entry(int32_t handle) {
    // Out-of-range handles give null, so each query answers with its error form instead of
    // indexing past the slots.
    if (handle < 0 || handle >= kSlotCount) return nullptr;
    return &Session().entries[handle];
}

// "ERROR|" and the error's text, also shown.
std::string ErrorAnswer(const std::string& text) {
    // The text is shown before it is returned, so each error answer also reaches the user.
    platform::ShowMessageBox(0, text, kLibraryCaption, MB_OK);
    return "ERROR|" + text;
}

std::string ErrorText(int32_t error) {
    // Error 3 gives the "not called from a document editor" text; 0, negative codes and codes past
    // kErrorScope give "Unknown error".
    return error >= 1 && error <= kErrorScope ? kErrorTexts[error] : "Unknown error";
}

void MoveTraceForEditor() {
    qm::TraceState& trace = qm::LibraryTrace();
    // The log moves to trace.log in the registry file's folder, and any earlier log there is
    // deleted, so each editor start traces afresh.
    std::filesystem::path data = std::filesystem::path(platform::RegistryPath()).parent_path();
    trace.path = (data / "trace.log").string();
    unlink(trace.path.c_str());
}

// Gives -1 when no newest-handle file is known or its number lies outside the slots, and 0 when
// the file cannot be read; text that does not start with digits also parses as 0.
int32_t NewestHandle() {
    auto path = NewestHandlePath();
    if (!path) return -1;
    auto text = ReadSessionFile(*path, 16);
    if (!text) return 0;
    char* end = nullptr;
    long handle = std::strtol(text->c_str(), &end, 10);
    return handle >= 0 && handle < kSlotCount ? static_cast<int32_t>(handle) : -1;
}

void FillEntry(EditorEntry& entry, const std::string& shared) {
    SharedRecord record = ParseSharedRecord(shared);
    entry.htmlFilename = record.htmlFilename;
    entry.editorName = record.editorName;
    entry.affiliate = record.affiliate;
    entry.buttonType = record.buttonType;
    // A record's error counts only once a cart is stored; this runs before the first-cart sign-up,
    // so a first start keeps no record error.
    entry.error = CartStored() ? record.error : kNoError;
    int64_t size = static_cast<int64_t>(record.pageText.size());
    // On a 100-byte page, start -5 and end 200 become 0 and 100, and start 80 with end 40 gives
    // end 80, so the button span and the splices stay inside the page.
    entry.start = static_cast<size_t>(std::clamp<int64_t>(record.start, 0, size));
    entry.end = static_cast<size_t>(std::clamp<int64_t>(record.end, static_cast<int64_t>(entry.start), size));
    entry.resultsWindow = record.resultsWindow;
    entry.wParam = record.wParam;
    entry.flags = record.flags;
    entry.pageText = std::move(record.pageText);
}

bool StartsWithJavascript(const std::string& text) {
    return qm::StartsWithNoCase(text, 0, "javascript") || qm::StartsWithNoCase(text, 0, "<A HREF=\"javascript");
}

}  // namespace

int32_t GetLatestButton() {
    GetQmEditorDirectory(nullptr, "GetSharedMemory");
    MoveTraceForEditor();
    int32_t handle = NewestHandle();
    // With no usable handle, slot 0 is cleared and used, and 0 is returned.
    EditorEntry& entry = Session().entries[handle < 0 ? 0 : handle];
    entry = EditorEntry{};
    auto path = handle < 0 ? std::nullopt : SharedRecordPath(handle);
    auto shared = path ? ReadSessionFile(*path) : std::nullopt;
    if (shared) FillEntry(entry, *shared);
    if (!CartStored()) SignUpFirstCart();
    // This is set after the sign-up, so a missing record always reports not-from-editor.
    if (!shared) entry.error = kErrorNotFromEditor;
    entry.open = true;
    // The editor name and affiliate reach the shared button and network state, and they are empty
    // when no record was read.
    Buttons().docEditor = entry.editorName;
    Net().documentEditor = entry.editorName;
    Net().affiliate = entry.affiliate;
    WriteTraceF("win-dll-main GetLatestButton, button %d, error %d.", handle, entry.error);
    return handle < 0 ? 0 : handle;
}

std::string GetButtonFunction(int32_t handle) {
    EditorEntry* entry = Entry(handle);
    if (!entry) return "ERROR";
    // A stored error wins over the button type, for example "General|Scope not specified!" after a
    // bad GetButtonData scope.
    if (entry->error >= 1) return "General|" + ErrorText(entry->error);
    if (entry->buttonType == 1) return "AddModifyShopping";
    if (entry->buttonType == 2) return "CheckoutShopping";
    return "ERROR";
}

std::string GetEditorName(int32_t handle) {
    EditorEntry* entry = Entry(handle);
    if (!entry || entry->editorName.empty()) return "ERROR";
    // "word_2" gives "word"; a name without '_' comes back whole.
    return entry->editorName.substr(0, entry->editorName.find('_'));
}

std::string GetButtonFilename(int32_t handle) {
    EditorEntry* entry = Entry(handle);
    if (!entry) return ErrorAnswer(ErrorText(kErrorNotFromEditor));
    if (entry->error >= 1) return ErrorAnswer(ErrorText(entry->error));
    if (entry->htmlFilename.empty()) {
        platform::ShowMessageBox(0, "Button " + std::to_string(handle) + " does not have a filename.", kLibraryCaption,
                                 MB_OK);
        return "ERROR|No filename for button.";
    }
    size_t slash = entry->htmlFilename.find_last_of("\\/");
    return slash == std::string::npos ? entry->htmlFilename : entry->htmlFilename.substr(slash + 1);
}

std::string GetButtonData(int32_t handle, const char* scope) {
    EditorEntry* entry = Entry(handle);
    if (!entry) return ErrorAnswer(ErrorText(kErrorNotFromEditor));
    std::string_view name = scope ? scope : "";
    // An unknown or null scope is stored as the entry's error, so later queries on this handle
    // fail too.
    if (name != "DOCUMENT" && name != "BUTTON") entry->error = kErrorScope;
    if (entry->error >= 1) return ErrorAnswer(ErrorText(entry->error));
    if (!entry->open) return ErrorAnswer("Button data already closed (Get Button Data)");
    if (name == "DOCUMENT") return entry->pageText;
    entry->buttonCopy.clear();
    bool afterBlank = false;
    std::string_view button = std::string_view(entry->pageText).substr(entry->start, entry->end - entry->start);
    // Copies the button span, dropping each space, CR or LF that follows a kept space, and turning
    // "&amp;" into "&": "a  \r\n b" becomes "a b". A kept CR or LF ends the run.
    for (size_t i = 0; i < button.size(); ++i) {
        char c = button[i];
        bool blank = c == ' ' || c == '\r' || c == '\n';
        if (blank && afterBlank) continue;
        afterBlank = c == ' ';
        if (button.substr(i, 5) == "&amp;") i += 4;
        entry->buttonCopy += c;
    }
    return entry->buttonCopy;
}

int32_t UpdateButtonData(int32_t handle, const char* scope, const char* text) {
    EditorEntry* entry = Entry(handle);
    if (!entry || !scope || !text) return 0;
    // The pending update is cleared first, so a refused call leaves no earlier update for
    // CloseButton.
    entry->update.clear();
    entry->hasUpdate = false;
    std::string_view name = scope;
    // Scopes are matched by prefix, so "DOCUMENT" or "BUTTON" followed by anything is accepted.
    if (name.rfind("DOCUMENT", 0) == 0) {
        entry->update = text;
    } else if (name.rfind("BUTTON", 0) == 0) {
        if (entry->pageText.size() < 6) return 0;
        // With page "ab<X>cd", start 2 and end 5, the text "Y" gives "abYcd".
        entry->update = entry->pageText.substr(0, entry->start) + text + entry->pageText.substr(entry->end);
    } else {
        platform::ShowMessageBox(0, "UpdateButtonData. pScope " + std::string(name.substr(0, 80)) + " is not valid.",
                                 kLibraryCaption, MB_OK);
        return 0;
    }
    entry->hasUpdate = true;
    return 1;
}

int32_t CloseButton(int32_t handle) {
    EditorEntry* entry = Entry(handle);
    if (!entry) return 0;
    bool notify = entry->resultsWindow != 0 && entry->wParam != 0;
    if (entry->hasUpdate) {
        GetQmEditorDirectory(entry->editorName.c_str(), "CloseButton");
        int32_t value = 1;
        // Such a link is still written, but the host is told -1 instead of 1.
        if ((entry->flags & BE_FLAG_NO_POPUP) && StartsWithJavascript(entry->update)) {
            platform::ShowMessageBox(0, "The pop up buy method option is not turned on.", kLibraryCaption, MB_OK);
            value = -1;
        }
        auto path = ResponsePath(handle);
        if (!path || !WriteSessionFile(*path, entry->update))
            platform::ShowMessageBox(0, "The answer for button " + std::to_string(handle) + " cannot be written.",
                                     kLibraryCaption, MB_OK | MB_ICONEXCLAMATION);
        // The update is cleared even when the write failed, so a second close writes nothing and
        // posts 0 only once a cart is stored.
        entry->update.clear();
        entry->hasUpdate = false;
        if (notify) platform::PostMessage(entry->resultsWindow, WM_COMMAND, entry->wParam, value);
    } else if (notify && CartStored()) {
        platform::PostMessage(entry->resultsWindow, WM_COMMAND, entry->wParam, 0);
    }
    entry->open = false;
    // Returns 1 for every valid handle, even when the answer could not be written.
    return 1;
}

}  // namespace qm::session
