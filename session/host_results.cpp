// QuillmartEditorResults: the editor's response back into the page or onto the clipboard.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "common/dates.h"
#include "common/service_addresses.h"
#include "platform/clipboard.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "session/clipboard_mode.h"
#include "session/editor_directory.h"
#include "session/flash_button.h"
#include "session/host_session.h"
#include "session/notices.h"
#include "session/session_files.h"
#include "session/session_state.h"

namespace qm::session {

namespace {


// This message is shown whenever setting the clipboard fails, both for the tally offer and for
// clipboard results.
constexpr const char* kCannotEmpty = "Quillmart Editor Results - could not empty clipboard.";

// Marks that ReadMarks finds in the editor's answer and that decide which notices and offers
// follow.
struct PageMarks {
    bool stayPut = false, tally = false, tallyWindow = false;
    std::string merchantId, docEditor;
};

// The value after `key` up to the first of `stops`, at most `limit` characters.
std::string ValueAfter(const std::string& text, size_t keyEnd, const char* stops, size_t limit) {
    // With no stop character after keyEnd, the value runs to the end of the text. For
    // "&MerchantID=abc&x" with stop "&", the value is "abc", capped at `limit` characters.
    size_t end = text.find_first_of(stops, keyEnd);
    return text.substr(keyEnd, std::min(limit, (end == std::string::npos ? text.size() : end) - keyEnd));
}

PageMarks ReadMarks(const std::string& text) {
    PageMarks marks;
    // A case-sensitive "StayPut" anywhere sets stayPut, but "&StayPut=Tally" in any case turns it
    // into tally instead, so the Stay Put notice and the tally offer never both follow.
    marks.stayPut = text.find("StayPut") != std::string::npos;
    if (FindNoCase(text, "&StayPut=Tally") != std::string::npos) {
        marks.stayPut = false;
        marks.tally = true;
    }
    // 12 is the length of "&MerchantID=" and 11 the length of "&DocEditor="; the values are capped
    // at 15 and 31 characters.
    if (size_t at = text.find("&MerchantID="); at != std::string::npos)
        marks.merchantId = ValueAfter(text, at + 12, "&", 15);
    if (size_t at = text.find("&DocEditor="); at != std::string::npos)
        marks.docEditor = ValueAfter(text, at + 11, "&_", 31);
    // A tally window counts only when "</iframe>" appears after an "<iframe", both matched in any
    // case.
    size_t frame = FindNoCase(text, "<iframe");
    marks.tallyWindow = frame != std::string::npos && FindNoCase(text, "</iframe>", frame) != std::string::npos;
    return marks;
}

// The merchant id is inserted into the iframe's query, and the frame shows "No items in cart" as
// its fallback text.
std::string TallyCode(const std::string& merchantId) {
    return "<div style=\"width: 155px; height: 105px; border-color: #000000; border-style: ridge; "
           "border-width: 5px; line-height: 100px; text-align: center;\">\r\n"
           "  <iframe name=\"Tally\" src=\"" +
           ServiceWebAddress() + "cgi-bin/shopping.pl?SiteDirectory=shopcart/qmshops/&MerchantID=" + merchantId +
           "&BuyMethod=StayPut&StayPut=Tally\" width=150 height=100 scrolling='auto'frameborder='0'>\r\n"
           "    No items in cart\r\n  </iframe>\r\n</div>\r\n";
}

void OfferTallyWindow(const PageMarks& marks) {
    int answer = platform::ShowMessageBox(
        0,
        "You are using the Stay Put method with a Tally Window.  Your web page does not have a Tally Window. "
        "Do you want code for an IFRAME Tally Window to be copied to the clipboard?",
        "Stay Put Tally Window", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) return;
    std::string code = TallyCode(marks.merchantId);
    std::vector<platform::ClipboardItem> items;
    // For Dreamweaver, the code goes in an item named "DwHt" with format number 0, and CF_TEXT
    // carries only the fallback text. For any other editor, the code goes in CF_TEXT.
    if (marks.docEditor == "Dreamweaver")
        items = {{0, "DwHt", code}, {CF_TEXT, {}, "No items in cart"}};
    else
        items = {{CF_TEXT, {}, code}};
    if (!platform::SetClipboard(Session().clipboardOwner, items))
        platform::ShowMessageBox(0, kCannotEmpty, kLibraryCaption, MB_OK);
}

// Clipboard mode 1 keeps only the link's address.
std::string BareLink(const std::string& response, const tButtonEditor* editor) {
    size_t from;
    // If the original data starts with "<IMG" in any case, the address starts after the first
    // double quote of the response; otherwise it starts after `<A HREF="`, which is 9 characters
    // long.
    if (editor && editor->pData && StartsWithNoCase(editor->pData, 0, "<IMG")) {
        from = response.find('"');
        if (from != std::string::npos) ++from;
    } else {
        from = FindNoCase(response, "<A HREF=\"");
        if (from != std::string::npos) from += 9;
    }
    // With no opening found, the response is returned unchanged; with no closing quote, the rest
    // is kept. For example, `<A HREF="page.html">buy</A>` gives "page.html".
    if (from == std::string::npos) return response;
    size_t end = response.find('"', from);
    return response.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

int32_t ResultsToClipboard(HostSlot& slot, std::string response) {
    if (Session().clipboardMode != kClipboardHtml) {
        // Unless the mode is kClipboardHtml, the text is cut at whichever of "<IMG CLIPBOARD>" or
        // "</A>" comes first. Taking the min works because npos is the largest size_t, so a
        // missing marker never wins.
        size_t cut = std::min(response.find("<IMG CLIPBOARD>"), FindNoCase(response, "</A>"));
        if (cut != std::string::npos) response.resize(cut);
    }
    if (!platform::SetClipboard(Session().clipboardOwner,
                                {{CF_TEXT, {}, response}, {CF_QUILLMART_PRIVATE, {}, response}}))
        platform::ShowMessageBox(0, kCannotEmpty, kLibraryCaption, MB_OK);
    // Returning 0 leaves the page unchanged, since the result went to the clipboard.
    slot.response.clear();
    slot.open = false;
    return 0;
}

int32_t ResultsToPage(HostSlot& slot, tEditorResults* results, std::string response) {
    // The slot keeps the response, so the pointer handed back in `results` stays valid until the
    // slot is reset.
    slot.response = std::move(response);
    slot.open = false;
    results->pUpdatedData = slot.response.c_str();
    results->dwUpdatedSize = static_cast<uint32_t>(slot.response.size());
    PageMarks marks = ReadMarks(slot.response);
    if (marks.tally && !marks.tallyWindow) OfferTallyWindow(marks);
    if (marks.stayPut) StayPutNotice();
    return 1;
}

}  // namespace

std::string TodayText() {
    int32_t month = 0, day = 0, year = 0;
    GetDate2k(month, day, year);
    // Sixteen bytes hold the eight digits plus the terminator for any four-digit year.
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

int32_t CollectSessionResults(tEditorResults* results) {
    if (!results) return 0;
    GetQmEditorDirectory(results->pEditorName, "QuillmartEditorResults");
    int32_t handle = results->nButtonNumber;
    // A handle out of range or a slot that is not open gets a message, and no result is returned.
    if (handle < 0 || handle >= kSlotCount || !Session().slots[handle].open) {
        platform::ShowMessageBox(0, "Quillmart Editor Results - button " + std::to_string(handle) + " is not open.",
                                 kLibraryCaption, MB_OK);
        return 0;
    }
    HostSlot& slot = Session().slots[handle];
    auto path = ResponsePath(handle);
    // The answer may be the whole page: a big page may come back bigger than the fixed bound.
    size_t limit = kResponseLimit + (slot.editor ? 2 * static_cast<size_t>(slot.editor->dwSize) : 0);
    std::optional<std::string> response = path ? ReadSessionFile(*path, limit) : std::nullopt;
    // A failed read of a file that exists is reported. A missing file is silent and is treated
    // below like a cancel.
    if (path && !response && access(path->c_str(), F_OK) == 0) {
        platform::ShowMessageBox(0, "Quillmart Editor Results - the answer of button " + std::to_string(handle) +
                                        " is too large or unreadable; the page is left unchanged.",
                                 kLibraryCaption, MB_OK | MB_ICONEXCLAMATION);
    }
    // A missing answer, or one starting with "Cancel", closes the slot and returns 0.
    if (!response || response->rfind("Cancel", 0) == 0) {
        slot.open = false;
        return 0;
    }
    // The flash path builds its update from the original data and skips both the clipboard-mode
    // trimming and the clipboard path.
    if (slot.flash.present && slot.editor && slot.editor->pData) {
        slot.response = UpdateFlashButtonUpdate(std::string(slot.editor->pData, slot.editor->dwSize), slot.flash, *response);
        slot.open = false;
        results->pUpdatedData = slot.response.c_str();
        results->dwUpdatedSize = static_cast<uint32_t>(slot.response.size());
        return 1;
    }
    if (ReadClipboardMode() == kClipboardHtml) *response = BareLink(*response, slot.editor);
    // The clipboard flag sends the answer to the clipboard and returns 0; otherwise the page gets
    // it and 1 is returned.
    if (slot.editor && slot.editor->fFlags & BE_FLAG_CLIPBOARD) return ResultsToClipboard(slot, std::move(*response));
    return ResultsToPage(slot, results, std::move(*response));
}

}  // namespace qm::session
