// Once-a-day notices, run as library dialogs through the dialog hook.
#include "session/notices.h"

#include <string>

#include "common/registry_data.h"
#include "common/registry_keys.h"
#include "common/service_addresses.h"
#include "platform/dialog.h"
#include "platform/open_document.h"
#include "session/host_session.h"

namespace qm::session {

namespace {

// The same name is used as the dialog's resource name.
constexpr const char* kStayPutDialog = "Stay Put Method Information";
constexpr const char* kStayPutLine1 = "You are using the Stay Put Buy Button method.  This method will";
constexpr const char* kStayPutLine2 = "not work well unless you also use dynamic buy buttons.";
constexpr const char* kNotAgainToday = "You will not see this message again today.";

std::string DynamicButtonsPage() { return ServiceWebAddress() + "dynamic-buy-buttons.html"; }

int32_t StayPutProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == WM_INITDIALOG) {
        // The three lines are joined with CRLF into the one text item.
        platform::SetDialogItemText(dialog, IDC_NOTICE_FILENAME, std::string(kStayPutLine1) + "\r\n" + kStayPutLine2 +
                                                                     "\r\n" + kNotAgainToday);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    // More Info opens the page and leaves the dialog open.
    if (wParam == IDC_NOTICE_MORE_INFO) {
        platform::OpenDocument(DynamicButtonsPage());
        return 1;
    }
    // Only OK and Cancel end the dialog; other commands are still reported as handled.
    if (wParam == IDOK || wParam == IDCANCEL) platform::EndDialog(dialog, static_cast<int32_t>(wParam));
    return 1;
}

}  // namespace

void StayPutNotice() {
    // Today's date as yyyymmdd is compared with the stored date string. A missing value means the
    // notice shows.
    std::string today = TodayText();
    const char* shown = ReadRegOneData(regkeys::kSettingsKey, regkeys::kShowStayPutDate);
    if (shown && today == shown) return;
    platform::RunDialog(0, kStayPutDialog, StayPutProc, 0);
    // The date is stored only after the dialog closes, so the notice shows once per day as long as
    // the store can be written.
    WriteRegOneData(regkeys::kSettingsKey, regkeys::kShowStayPutDate, today.c_str());
}

}  // namespace qm::session
