// Exports of the merchant services: sign-up and cart switching, support uploads and the
// service's pages.
#include "library/export_guard.h"
#include "net/merchant_signup.h"
#include "net/service_pages.h"
#include "net/support_upload.h"
#include "quillmart/utility.h"

// Forwards all six arguments to ProgramStart and returns its text; a throw becomes "Error|Unknown
// error".
extern "C" QM_EXPORT BSTR BstrProgramStart(const char* pEditProgram, const char* pProgramPath,
                                           const char* pPluginVersion,
                                           const char* pWindowsVersion, const char* pCartName,
                                           const char* pEmail) {
    return qm::GuardedBstr("BstrProgramStart", [&] {
        return qm::ProgramStart(pEditProgram, pProgramPath, pPluginVersion, pWindowsVersion,
                                pCartName, pEmail);
    });
}

// Passes the cart name, e-mail address and both flag texts to SwitchCart unchanged; interpreting
// the flags is left to SwitchCart.
extern "C" QM_EXPORT BSTR BstrSwitchCart(const char* pCartName, const char* pEmail,
                                         const char* pFirstTime, const char* pAlreadyHaveID) {
    return qm::GuardedBstr("BstrSwitchCart", [&] {
        return qm::SwitchCart(pCartName, pEmail, pFirstTime, pAlreadyHaveID);
    });
}

// Looks up by cart identifier, whereas BstrGetQuillmartID starts from an e-mail address.
extern "C" QM_EXPORT BSTR BstrGetQuillmartCartInfo(const char* pShoppingCartID) {
    return qm::GuardedBstr("BstrGetQuillmartCartInfo",
                           [&] { return qm::GetQuillmartCartInfo(pShoppingCartID); });
}

extern "C" QM_EXPORT BSTR BstrGetQuillmartID(const char* pEmail) {
    return qm::GuardedBstr("BstrGetQuillmartID", [&] { return qm::GetQuillmartCartID(pEmail); });
}

// Forwards all eight values, including the page text and registry values, to TechnicalSupport
// unchanged.
extern "C" QM_EXPORT BSTR BstrTechnicalSupport(const char* pProgramPath, const char* pProcessingURL,
                                               const char* pSiteDirectory, const char* pMerchantID,
                                               const char* pPageText, const char* pPageFileName,
                                               const char* pRegistryValues, const char* pCartName) {
    return qm::GuardedBstr("BstrTechnicalSupport", [&] {
        return qm::TechnicalSupport(pProgramPath, pProcessingURL, pSiteDirectory, pMerchantID,
                                    pPageText, pPageFileName, pRegistryValues, pCartName);
    });
}

// Takes nothing from the caller and returns UploadRegistryData's text.
extern "C" QM_EXPORT BSTR BstrUploadRegistryData(void) {
    return qm::GuardedBstr("BstrUploadRegistryData", [] { return qm::UploadRegistryData(); });
}

// Unlike the other exports, this dialog procedure runs without a guard. FtpPutDialog's result
// passes straight through, and nothing here catches an exception.
extern "C" QM_EXPORT int32_t FtpPutDlgProc(HWND hDlg, uint32_t message, uintptr_t wParam,
                                           intptr_t lParam) {
    return qm::FtpPutDialog(hDlg, message, wParam, lParam);
}

// Returns the same fixed text whether the setup succeeds or throws; the result of
// qm::SetupShoppingCart is discarded.
extern "C" QM_EXPORT const char* SetupShoppingCart(const char* pProcessingURL,
                                                   const char* pSiteDirectory,
                                                   const char* pMerchantID) {
    // A static pointer to a string literal, so the returned text stays valid for the whole process
    // and the caller never frees it.
    static constexpr const char* kAnswer = "Setup Shopping Cart";
    // The fallback and the normal answer are the same pointer, so a throw inside shows up only in
    // the trace.
    return qm::GuardedNumber("SetupShoppingCart", kAnswer, [&] {
        qm::SetupShoppingCart(pProcessingURL, pSiteDirectory, pMerchantID);
        return kAnswer;
    });
}

// Runs the same setup as SetupShoppingCart but returns qm::SetupShoppingCart's own text as a BSTR.
extern "C" QM_EXPORT BSTR BstrSetupShoppingCart(const char* pProcessingURL,
                                                const char* pSiteDirectory,
                                                const char* pMerchantID) {
    return qm::GuardedBstr("BstrSetupShoppingCart", [&] {
        return qm::SetupShoppingCart(pProcessingURL, pSiteDirectory, pMerchantID);
    });
}

extern "C" QM_EXPORT BSTR BstrGetOrders(const char* pProcessingURL, const char* pSiteDirectory,
                                        const char* pMerchantID) {
    return qm::GuardedBstr("BstrGetOrders", [&] {
        return qm::GetOrders(pProcessingURL, pSiteDirectory, pMerchantID);
    });
}

extern "C" QM_EXPORT BSTR BstrGetMerchantID(const char* pProcessingURL, const char* pSiteDirectory,
                                            const char* pMerchantID) {
    return qm::GuardedBstr("BstrGetMerchantID", [&] {
        return qm::GetMerchantID(pProcessingURL, pSiteDirectory, pMerchantID);
    });
}

// Passes only the program path and returns Help's text; BstrUsersGuide below does the same through
// UsersGuide.
extern "C" QM_EXPORT BSTR BstrHelp(const char* pProgramPath) {
    return qm::GuardedBstr("BstrHelp", [&] { return qm::Help(pProgramPath); });
}

extern "C" QM_EXPORT BSTR BstrUsersGuide(const char* pProgramPath) {
    return qm::GuardedBstr("BstrUsersGuide", [&] { return qm::UsersGuide(pProgramPath); });
}
