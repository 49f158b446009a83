// Per-test folders for the editor's tests: the settings store, the session folder and the data
// folders point into a temporary folder, so that parallel runs never meet.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/registry_store.h"
#include "support/temp_dir.h"

namespace qm::test {

class EditorEnv {
public:
    EditorEnv() {
        setenv("QUILLMART_REGISTRY", dir_.File("registry.db").c_str(), 1);
        setenv("QUILLMART_RUNTIME", dir_.File("run").c_str(), 1);
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir_.File("config").c_str(), 1);
        setenv("QUILLMART_WINDIR", dir_.File("windows").c_str(), 1);
        setenv("QUILLMART_PROGRAM_FILES", dir_.File("programs").c_str(), 1);
        setenv("QUILLMART_SERVER", "127.0.0.1:9", 1);
        setenv("QUILLMART_FTP_SERVER", "127.0.0.1:9", 1);
        setenv("QUILLMART_CONNECT_TIMEOUT", "1", 1);
        setenv("QUILLMART_OPEN", "true", 1);
        qm::platform::ResetRegistry();
    }
    ~EditorEnv() { qm::platform::ResetRegistry(); }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
};

}  // namespace qm::test
