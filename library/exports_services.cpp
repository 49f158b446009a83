// Exports of the merchant services: sign-up and cart switching, support uploads and the
// service's pages.
#include "library/export_guard.h"
#include "net/merchant_signup.h"
#include "quillmart/utility.h"

extern "C" QM_EXPORT BSTR BstrProgramStart(const char* pEditProgram, const char* pProgramPath,
                                           const char* pPluginVersion,
                                           const char* pWindowsVersion, const char* pCartName,
                                           const char* pEmail) {
    return qm::GuardedBstr("BstrProgramStart", [&] {
        return qm::ProgramStart(pEditProgram, pProgramPath, pPluginVersion, pWindowsVersion,
                                pCartName, pEmail);
    });
}

extern "C" QM_EXPORT BSTR BstrSwitchCart(const char* pCartName, const char* pEmail,
                                         const char* pFirstTime, const char* pAlreadyHaveID) {
    return qm::GuardedBstr("BstrSwitchCart", [&] {
        return qm::SwitchCart(pCartName, pEmail, pFirstTime, pAlreadyHaveID);
    });
}

extern "C" QM_EXPORT BSTR BstrGetQuillmartCartInfo(const char* pShoppingCartID) {
    return qm::GuardedBstr("BstrGetQuillmartCartInfo",
                           [&] { return qm::GetQuillmartCartInfo(pShoppingCartID); });
}

extern "C" QM_EXPORT BSTR BstrGetQuillmartID(const char* pEmail) {
    return qm::GuardedBstr("BstrGetQuillmartID", [&] { return qm::GetQuillmartCartID(pEmail); });
}
