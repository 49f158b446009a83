// Technical support: uploads to the service's support FTP account, the upload dialog, and the
// local support page.
#include "net/support_upload.h"

#include <filesystem>
#include <string_view>

#include "common/caller.h"
#include "common/service_addresses.h"
#include "common/settings_snapshot.h"
#include "platform/trace.h"
#include "net/internet_transfer.h"
#include "net/service_pages.h"
#include "platform/dialog.h"
#include "platform/environment.h"
#include "platform/message_box.h"

namespace qm {

namespace {

constexpr const char* kAnswer = "Showing technical support";
// RegistryDataText is cut to this many characters before it is uploaded.
constexpr size_t kRegistryDataLimit = 8191;  // the joined table and its terminator fit 8192 bytes

std::string Text(const char* text) { return text ? text : ""; }
bool Present(const char* text) { return text && *text; }

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

// The record exists only while the upload dialog runs. Outside the dialog every field reads as
// null.
const char* Field(UploadField field) {
    const UploadRecord* record = Net().uploadRecord;
    return record ? (*record)[field] : nullptr;
}

void ShowStatus(HWND dialog, const std::string& first, const std::string& second) {
    platform::SetDialogItemText(dialog, IDC_FTPPUT_STATUS1, first);
    platform::SetDialogItemText(dialog, IDC_FTPPUT_STATUS2, second);
}

// Remote names begin with the merchant identifier. For example, "M1" with "-setup-lst.txt" gives
// "M1-setup-lst.txt". With no identifier, only the suffix remains.
std::string RemoteName(const std::string& suffix) { return Text(Field(kUploadMerchantID)) + suffix; }

void UploadSettingsList() {
    std::string local = platform::JoinPath(Text(Field(kUploadProgramPath)), "setup.lst");
    // The settings list is uploaded only when the program folder has one.
    if (FileExists(local))
        PutFileToWeb(local.c_str(), RemoteName("-setup-lst.txt").c_str(), Net().uploadConnection);
}

void UploadPage() {
    const char* name = Field(kUploadFileName);
    // A page file "page.htm" is stored as "M1-page.htm". With no file name the page goes up as
    // "M1.html".
    std::string remote = Present(name) ? RemoteName(std::string("-") + name) : RemoteName(".html");
    PutDataToWeb(Field(kUploadPageText), remote.c_str(), Net().uploadConnection);
}

void UploadInformationAndBackup() {
    if (const char* information = Field(kUploadMerchantInfo))
        PutDataToWeb(information, RemoteName("-info.txt").c_str(), Net().uploadConnection);
    const char* name = Field(kUploadFileName);
    if (!Present(name)) return;
    // The backup is the page's name plus ".bak" in the page's folder, uploaded as, for example,
    // "M1-page.htm.bak".
    std::string backup = platform::JoinPath(Text(Field(kUploadFolder)), std::string(name) + ".bak");
    if (FileExists(backup))
        PutFileToWeb(backup.c_str(), RemoteName(std::string("-") + name + ".bak").c_str(),
                     Net().uploadConnection);
}

void CloseUploadConnection() {
    // FtpConnectClose closes only the connection that is currently open. The handle is cleared
    // afterwards so that no later step reuses it.
    FtpConnectClose(Net().uploadConnection);
    Net().uploadConnection = 0;
}

// First timer tick: connect, then the settings list; the steps follow as posted commands.
void FirstTick(HWND dialog) {
    // Killing the timer first makes this tick run only once. The connect call blocks the dialog
    // thread until it succeeds or times out.
    platform::KillDialogTimer(dialog, kFtpPutTimer);
    Net().uploadConnection = FtpConnect(ServiceAddress(Service::FtpServer), kSupportUser, kSupportPassword);
    // The later steps arrive as posted commands, so the dialog handles its messages between
    // uploads.
    platform::PostDialogCommand(dialog, kStepSettingsStatus);
    UploadSettingsList();
    platform::PostDialogCommand(dialog, kStepPage);
}

// The posted commands chain as page, then merchant information, then complete. Each step posts the
// next one, and both completion and cancel close the connection and end the dialog.
void Step(HWND dialog, uint32_t command) {
    switch (command) {
        case kStepSettingsStatus:
            ShowStatus(dialog, "Uploading shopping cart settings", "");
            break;
        case kStepPage:
            ShowStatus(dialog, "Uploading ", "HTML Data");
            UploadPage();
            platform::PostDialogCommand(dialog, kStepMerchantInfo);
            break;
        case kStepMerchantInfo:
            ShowStatus(dialog, "Uploading ", "Mercant Information");
            UploadInformationAndBackup();
            platform::PostDialogCommand(dialog, kStepComplete);
            break;
        case kStepComplete:
            ShowStatus(dialog, "Uploading is complete", "");
            CloseUploadConnection();
            platform::EndDialog(dialog, 0);
            break;
        case IDCANCEL:
            CloseUploadConnection();  // a cancelled upload leaves no connection open
            platform::EndDialog(dialog, 0);
            break;
        default:
            break;
    }
}

// The pairs "name=value" joined by "&", one line each.
std::string RegistryValueLines(std::string_view values) {
    std::string lines;
    while (!values.empty()) {
        size_t amp = values.find('&');
        std::string_view pair = values.substr(0, amp);
        values = amp == std::string_view::npos ? std::string_view() : values.substr(amp + 1);
        if (pair.empty()) continue;
        size_t equals = pair.find('=');
        lines += "\r\n";
        lines += pair.substr(0, equals);
        lines += ": ";
        if (equals != std::string_view::npos) lines += pair.substr(equals + 1);
    }
    return lines;
}

struct PageFile {
    std::string folder;
    std::string name;
    bool unsaved = false;
};

// "unsaved:..." names a page without a file; otherwise a leading "file:///" is dropped and
// folder and name are split at the last "\" or "/".
PageFile SplitPageFile(const char* fileName) {
    PageFile page;
    std::string_view name = fileName ? fileName : "";
    if (name.substr(0, 8) == "unsaved:") {
        page.unsaved = true;
        return page;
    }
    if (name.substr(0, 8) == "file:///") name.remove_prefix(8);
    size_t separator = name.find_last_of("\\/");
    if (separator == std::string_view::npos) {
        page.name = name;
    } else {
        page.folder = name.substr(0, separator);
        page.name = name.substr(separator + 1);
    }
    return page;
}

// This counts each opening of a cart block in the page text. The match is case-sensitive.
int CountCartBlocks(std::string_view page) {
    int count = 0;
    for (size_t at = page.find("<QuillmartShopCart"); at != std::string_view::npos;
         at = page.find("<QuillmartShopCart", at + 1))
        ++count;
    return count;
}

const char* CallingProgramLabel() {
    switch (Caller().code) {
        case FRONT_PAGE: return "FrontPage 2000";
        case INTERNET_EXPLORER: return "Internet Explorer";
        // Other callers give null, which TechnicalSupport sets as the "CallingProgram" value.
        default: return nullptr;
    }
}

}  // namespace

std::string MerchantInformation(const char* merchantID, const char* processingURL,
                                const char* siteDirectory, const char* programPath,
                                const char* registryValues) {
    const CallerState& caller = Caller();
    std::string text = "Mercahnt ID: " + Text(merchantID) + "\r\nProcessing URL: " + Text(processingURL) +
                       "\r\nSite Directory: " + Text(siteDirectory) + "\r\nPlugin Version: " +
                       caller.pluginVersion + "\r\nWindows Version: " + caller.windowsVersion +
                       "\r\nPC Program Path: " + Text(programPath);
    // The "name=value" pairs, then the registry data text, are appended after the fixed lines.
    text += RegistryValueLines(Text(registryValues));
    text += RegistryDataText();
    return text;
}

// The catch-all keeps exceptions from leaving the dialog procedure. Handled messages answer 1 and
// all others answer 0.
int32_t FtpPutDialog(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) noexcept {
    try {
        switch (message) {
            case WM_INITDIALOG:
                // lParam carries the record passed to RunDialog by TechnicalSupport. That record
                // lives only until RunDialog returns.
                Net().uploadRecord = reinterpret_cast<const UploadRecord*>(lParam);
                ShowStatus(dialog, Text(Field(kUploadStatus1)), Text(Field(kUploadStatus2)));
                // The first tick comes 200 ms later, so the dialog and its status lines show
                // before the connect blocks.
                platform::SetDialogTimer(dialog, kFtpPutTimer, 200);
                return 1;
            case WM_TIMER:
                if (wParam == kFtpPutTimer) FirstTick(dialog);
                return 1;
            case WM_COMMAND:
                Step(dialog, static_cast<uint32_t>(wParam));
                return 1;
            default:
                return 0;
        }
    } catch (...) {
        WriteTrace("net-support FtpPutDlgProc failed.");
        return 0;
    }
}

std::string TechnicalSupport(const char* programPath, const char* processingURL,
                             const char* siteDirectory, const char* merchantID,
                             const char* pageText, const char* pageFileName,
                             const char* registryValues, const char* cartName) {
    // A null or empty cart name goes on to support. Only a different cart name is turned away.
    if (Present(cartName) && std::string_view(cartName) != "Quillmart") {
        platform::ShowMessageBox(0, "Technical support is only available when using Quillmart shopping cart.",
                                 "Quillmart Utility DLL", MB_OK);
        return kAnswer;
    }
    // These variables live in NetState and carry over from one call to the next.
    NameValueList& variables = Net().supportVariables;
    // Variables a call sets only at times are cleared, so an earlier call's values never show.
    for (const char* name : {"UnsavedFile", "HtmlFileUploaded", "ShoppingCartButtons", "CallingProgram"})
        Set(variables, name, nullptr);
    int cartBlocks = CountCartBlocks(Text(pageText));
    PageFile page = SplitPageFile(pageFileName);
    // An unsaved page sets "UnsavedFile". Otherwise the page's file name, when there is one, is
    // recorded as uploaded.
    if (page.unsaved) Set(variables, "UnsavedFile", "True");
    else if (!page.name.empty()) Set(variables, "HtmlFileUploaded", page.name.c_str());
    std::string information = MerchantInformation(merchantID, processingURL, siteDirectory, programPath,
                                                  registryValues);
    Set(variables, "HtmlFilename", "True");
    std::string status1 = "Connecting to Quillmart", status2 = "This could take several minutes";
    // The values must follow the order of UploadField. The record points into page, status1,
    // status2 and information, which all outlive RunDialog because they are locals of this call.
    UploadRecord record = {pageText, page.folder.c_str(), page.name.empty() ? nullptr : page.name.c_str(),
                           programPath, merchantID, status1.c_str(), status2.c_str(), information.c_str()};
    platform::RunDialog(0, "FtpPut", &FtpPutDialog, reinterpret_cast<intptr_t>(&record));
    // Clearing the pointer keeps Field from reaching the local record once this call returns.
    Net().uploadRecord = nullptr;
    Set(variables, "UtilityVersion", Caller().pluginVersion.c_str());
    Set(variables, "ProcessingURL", processingURL);
    Set(variables, "SiteDirectory", siteDirectory);
    Set(variables, "MerchantID", merchantID);
    Set(variables, "ProgramPath", programPath);
    // With no cart blocks, the variable stays cleared from above.
    if (cartBlocks > 0) Set(variables, "ShoppingCartButtons", std::to_string(cartBlocks).c_str());
    Set(variables, "CallingProgram", CallingProgramLabel());
    // The processing URL is passed on as the page's server path.
    ShowPatternPage("fpTechnicalSupport.pat", "fpTechnicalSupport.html", 0, 0, variables, siteDirectory,
                    processingURL, Text(programPath));
    return kAnswer;
}

std::string UploadRegistryData() {
    std::string lines = RegistryDataText().substr(0, kRegistryDataLimit);
    // This opens its own connection. FtpConnect first closes any FTP connection still open.
    FtpHandle connection = FtpConnect(ServiceAddress(Service::FtpServer), kSupportUser, kSupportPassword);
    PutDataToWeb(lines.c_str(), "RegistryData", connection);
    FtpConnectClose(connection);
    // "Success" is answered whatever the connect and upload returned.
    return "Success";
}

}  // namespace qm
