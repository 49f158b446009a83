// The installed library opened with dlopen, as a host opens it.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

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

    // The symbol `name`, or null when the library does not export it.
    void* Symbol(const std::string& name) const {
        return handle_ ? dlsym(handle_, name.c_str()) : nullptr;
    }

    // The export `name` as F (a function pointer type, or a function type for which a pointer
    // is returned; decltype(&Export) names it without referring to the library's own symbol).
    // A test failure when it is missing.
    template <typename F>
    auto Get(const char* name) const -> std::conditional_t<std::is_function_v<F>, F*, F> {
        void* symbol = Symbol(name);
        if (!symbol) ADD_FAILURE() << "missing export " << name;
        return reinterpret_cast<std::conditional_t<std::is_function_v<F>, F*, F>>(symbol);
    }

    // Takes a Bstr result: its text (checking the two terminators after it), the string freed
    // with the library's SysFreeString.
    std::string Take(BSTR result) const {
        if (!result) {
            ADD_FAILURE() << "null BSTR";
            return {};
        }
        auto length = Get<uint32_t (*)(BSTR)>("SysStringByteLen")(result);
        EXPECT_EQ(result[length], '\0');
        EXPECT_EQ(result[length + 1], '\0');
        std::string text(result, length);
        Get<void (*)(BSTR)>("SysFreeString")(result);
        return text;
    }

private:
    void* handle_;
};

}  // namespace qm::test
