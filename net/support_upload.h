// Technical support: the upload of the page, settings and merchant information to the
// service's support FTP account, its dialog, and the local support page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "net/net_state.h"
#include "quillmart/utility.h"

namespace qm {

// The support FTP account.
inline constexpr const char* kSupportUser = "ftp-qmshops-support";
inline constexpr const char* kSupportPassword = "helpdsk";

// Commands the upload dialog posts to itself, one per step.
enum FtpPutStep : uint32_t {
    kStepSettingsStatus = 0x7103,
    kStepPage = 0x7104,
    kStepMerchantInfo = 0x7105,
    kStepComplete = 0x7106,
};
inline constexpr uint32_t kFtpPutTimer = 1;

// "Mercahnt ID: ..." with the settings, the host's versions, every "name=value" pair of
// `registryValues` (joined by "&") and the registry data table.
std::string MerchantInformation(const char* merchantID, const char* processingURL,
                                const char* siteDirectory, const char* programPath,
                                const char* registryValues);

// The dialog procedure of the upload dialog "FtpPut"; WM_INITDIALOG takes the record.
int32_t FtpPutDialog(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) noexcept;

// Uploads for technical support and shows the support page. Answers "Showing technical support".
std::string TechnicalSupport(const char* programPath, const char* processingURL,
                             const char* siteDirectory, const char* merchantID,
                             const char* pageText, const char* pageFileName,
                             const char* registryValues, const char* cartName);

// Uploads the registry data table as "RegistryData". Answers "Success".
std::string UploadRegistryData();

}  // namespace qm
