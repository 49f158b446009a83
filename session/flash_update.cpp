// UpdateFlashButtonUpdate: the new movie written from the editor's answer and named in the
// page, and the Flash notices.
#include <cctype>
#include <cstring>

#include "common/registry_data.h"
#include "common/registry_keys.h"
#include "common/service_addresses.h"
#include "platform/dialog.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/open_document.h"
#include "platform/session_folder.h"
#include "platform/text.h"
#include "session/flash_button.h"
#include "session/host_session.h"
#include "session/notices.h"

namespace qm::session {

namespace {

// Old links containing this marker are demonstration movies, whose description
// CarryDemoDescription copies.
constexpr const char* kDemoMark = "%20Dynamic%20flash%20button%20DEMO";
constexpr const char* kFlashDialog = "Flash Button Rules";

struct FlashAnswer {
    std::string item, target, link;
    bool stayPut = false, popUp = false, tally = false;
};

std::string ValueAt(const std::string& text, size_t from) {
    // Reads up to the first '&', quote, apostrophe, '>' or space, or to the end: "A12&x=1" read
    // from its start gives "A12".
    size_t end = text.find_first_of("&\"'> ", from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Letters and digits kept, "%20" made "_", anything else dropped.
std::string CleanItem(const std::string& value) {
    // "Blue%20Hat-2" gives "Blue_Hat2"; a value with no kept characters gives "NoCharacters".
    std::string item;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value.compare(i, 3, "%20") == 0) {
            item += '_';
            i += 2;
        } else if (std::isalnum(static_cast<unsigned char>(value[i]))) {
            item += value[i];
        }
    }
    return item.empty() ? "NoCharacters" : item;
}

std::string WithoutFrames(std::string text) {
    // Each iframe is cut through its closing tag, or to the end when it is unclosed; the search
    // restarts at the same offset because the text shifted there.
    for (size_t at = FindNoCase(text, "<iframe"); at != std::string::npos; at = FindNoCase(text, "<iframe", at)) {
        size_t end = FindNoCase(text, "</iframe>", at);
        text.erase(at, end == std::string::npos ? std::string::npos : end + 9 - at);
    }
    return text;
}

FlashAnswer ReadAnswer(const std::string& response) {
    FlashAnswer answer;
    std::string text = WithoutFrames(response);
    // The key is found case-insensitively, but the method value is compared exactly.
    if (size_t at = FindNoCase(text, "&BuyMethod="); at != std::string::npos) {
        std::string method = ValueAt(text, at + 11);
        if (method == "Checkout") answer.item = "Checkout";
        answer.stayPut = method == "StayPut";
        answer.popUp = method == "AddPopUp";
    }
    answer.tally = FindNoCase(text, "&StayPut=Tally") != std::string::npos;
    // Later sources win: a Checkout method sets the item, "&itemID=" replaces it, and an
    // "&item_number=" after the PayPal domain replaces both.
    if (size_t at = text.find("&itemID="); at != std::string::npos) answer.item = ValueAt(text, at + 8);
    std::string paypal = ServiceAddress(Service::PayPalDomain);
    if (size_t domain = text.find(paypal); domain != std::string::npos)
        if (size_t at = text.find("&item_number=", domain); at != std::string::npos) answer.item = ValueAt(text, at + 13);
    if (size_t at = FindNoCase(text, "TARGET=\""); at != std::string::npos) answer.target = ValueAt(text, at + 8);
    // The link is the text between the first two double quotes, or to the end when only one quote
    // exists.
    if (size_t quote = text.find('"'); quote != std::string::npos)
        answer.link = text.substr(quote + 1, text.find('"', quote + 1) - quote - 1);
    if (!answer.item.empty()) answer.item = CleanItem(answer.item);
    return answer;
}

// A demonstration movie's description goes into the new link.
std::string CarryDemoDescription(const std::string& oldLink, std::string link) {
    // Only the first of the two keys found in the old link is carried. With an old link holding
    // "&item_name=Hat" and a new link "a?x=1&item_name=Cap&y=2", the result is
    // "a?x=1&item_name=Hat&y=2"; a new link without the key gets it appended.
    if (oldLink.find(kDemoMark) == std::string::npos) return link;
    for (const char* key : {"&itemDescription=", "&item_name="}) {
        size_t at = oldLink.find(key);
        if (at == std::string::npos) continue;
        std::string value = oldLink.substr(at + std::strlen(key));
        value = value.substr(0, value.find('&'));
        size_t mine = link.find(key);
        if (mine == std::string::npos) return link + key + value;
        size_t end = link.find('&', mine + 1);
        return link.replace(mine, (end == std::string::npos ? link.size() : end) - mine, key + value);
    }
    return link;
}

// At WM_INITDIALOG, lParam is the new movie name shown in the dialog. "Not today" stores today's
// text, which FlashNotices compares so the dialog is skipped until the day changes.
int32_t FlashRulesProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == WM_INITDIALOG) {
        platform::SetDialogItemText(dialog, IDC_NOTICE_FILENAME, reinterpret_cast<const char*>(lParam));
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    if (wParam == IDC_NOTICE_MORE_INFO) {
        platform::OpenDocument(ServiceWebAddress() + "flash-buttons.html");
    } else if (wParam == IDC_NOTICE_NOT_TODAY) {
        WriteRegOneData(regkeys::kSettingsKey, regkeys::kDoNotShowFlashMessageToday, TodayText().c_str());
        platform::EndDialog(dialog, IDOK);
    } else if (wParam == IDOK || wParam == IDCANCEL) {
        platform::EndDialog(dialog, static_cast<int32_t>(wParam));
    }
    return 1;
}

// Each notice is skipped by its own stored date; the stay-put notice shows only without the tally
// option.
void FlashNotices(const std::string& newName, const FlashAnswer& answer) {
    std::string today = TodayText();
    const char* off = ReadRegOneData(regkeys::kSettingsKey, regkeys::kDoNotShowFlashMessageToday);
    if (!off || today != off) platform::RunDialog(0, kFlashDialog, FlashRulesProc, reinterpret_cast<intptr_t>(newName.c_str()));
    if (answer.popUp) {
        const char* shown = ReadRegOneData(regkeys::kSettingsKey, regkeys::kShowPopUpDate);
        if (!shown || today != shown) {
            platform::ShowMessageBox(0,
                                     "You are using the Add Pop Up buy button method.  This method does not work in "
                                     "Internet Explorer when using Flash Buttons.\r\n\r\nYou will not see this "
                                     "message again today.",
                                     kLibraryCaption, MB_OK);
            WriteRegOneData(regkeys::kSettingsKey, regkeys::kShowPopUpDate, today.c_str());
        }
    }
    if (answer.stayPut && !answer.tally) StayPutNotice();
}

}  // namespace

std::string UpdateFlashButtonUpdate(const std::string& page, const FlashButton& flash, const std::string& response) {
    FlashAnswer answer = ReadAnswer(response);
    // With no item, or an object range no longer inside the page, the page comes back as it was.
    if (answer.item.empty() || flash.objectEnd > page.size()) return page;
    // For "cart-old.swf" and item "Hat", the new name is "cart-Hat.swf"; a name without '-' or '.'
    // is used whole as the base.
    std::string base = flash.movieName.substr(0, flash.movieName.find_first_of("-."));
    std::string newName = base + "-" + answer.item + ".swf";
    // When the movie has no link, no new file is written and only the names in the page change.
    if (flash.movie.hasGetUrl) {
        // The movie is read again with the same 64 MiB cap and its button found anew, since the
        // file may have changed since FindFlashButton; a button without a link now leaves the page
        // unchanged.
        auto movie = platform::ReadFileBytes(platform::JoinPath(flash.folder, flash.movieName), 64u << 20);
        SwfProblem problem = SwfProblem::None;
        auto button = movie ? FindSwfButton(*movie, &problem) : std::nullopt;
        if (!button || !button->hasGetUrl) {
            platform::ShowMessageBox(0, "SWIFT file " + flash.movieName + " changed or cannot be read; the page is left unchanged.",
                                     kLibraryCaption, MB_OK);
            return page;
        }
        std::string link = CarryDemoDescription(button->url, answer.link);
        std::string rewritten = RewriteSwfLink(*movie, *button, link, answer.target);
        // The new movie is written under the new name beside the old movie; a failed write leaves
        // the page unchanged.
        if (!platform::WriteFileAtomically(platform::JoinPath(flash.folder, newName), rewritten)) {
            platform::ShowMessageBox(0, "The movie " + newName + " cannot be written; the page is left unchanged.",
                                     kLibraryCaption, MB_OK);
            return page;
        }
    }
    std::string object = page.substr(flash.objectStart, flash.objectEnd - flash.objectStart);
    // Each later search starts past the inserted name, so a new name containing the old one is not
    // replaced again.
    for (size_t at = object.find(flash.movieName); at != std::string::npos; at = object.find(flash.movieName, at + newName.size()))
        object.replace(at, flash.movieName.size(), newName);
    // Notices come only after a successful update.
    FlashNotices(newName, answer);
    return page.substr(0, flash.objectStart) + object + page.substr(flash.objectEnd);
}

}  // namespace qm::session
