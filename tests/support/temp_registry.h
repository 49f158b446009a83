// A settings database of its own for one test: QUILLMART_REGISTRY points into a temporary
// folder for the test's lifetime, and the store's state is reset before and after.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/registry_store.h"
#include "support/temp_dir.h"

namespace qm::test {

class TempRegistry {
public:
    TempRegistry() {
        platform::ResetRegistry();
        setenv("QUILLMART_REGISTRY", Path().c_str(), 1);
    }
    ~TempRegistry() {
        platform::ResetRegistry();
        unsetenv("QUILLMART_REGISTRY");
    }
    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    std::string Path() const { return dir_.File("registry.db"); }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
};

}  // namespace qm::test
