// Export that snapshots the stored cart settings and fills the default cart.
#include "common/settings_snapshot.h"
#include "library/export_guard.h"
#include "quillmart/utility.h"

extern "C" QM_EXPORT BSTR BstrValidateRegistry(const char* pRootKeyName, const char* pKeyPath,
                                               const char* pExtra) {
    return qm::GuardedBstr("BstrValidateRegistry", [&] {
        return qm::ValidateRegistry(pRootKeyName, pKeyPath, pExtra);
    });
}
