// The installed library opened with dlopen, as a host opens it.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "quillmart/utility.h"

namespace qm::test {

class LibraryHandle {
public:
    explicit LibraryHandle(const char* path = QM_STAGE_LIB) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
    }
    ~LibraryHandle() {
        if (handle_) dlclose(handle_);
    }
    LibraryHandle(const LibraryHandle&) = delete;
    LibraryHandle& operator=(const LibraryHandle&) = delete;

    bool Loaded() const { return handle_ != nullptr; }

    // The export `name` as a pointer of type F; a test failure when it is missing.
    template <typename F>
    F Get(const char* name) const {
        void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
        if (!symbol) ADD_FAILURE() << "missing export " << name;
        return reinterpret_cast<F>(symbol);
    }

    // Takes a Bstr result: its text, the string freed with the library's SysFreeString.
    std::string Take(BSTR result) const {
        if (!result) {
            ADD_FAILURE() << "null BSTR";
            return {};
        }
        auto length = Get<uint32_t (*)(BSTR)>("SysStringByteLen")(result);
        std::string text(result, length);
        Get<void (*)(BSTR)>("SysFreeString")(result);
        return text;
    }

private:
    void* handle_;
};

}  // namespace qm::test
