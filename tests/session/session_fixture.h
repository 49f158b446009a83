// A host's side of editor sessions in a test: the installed library loaded with dlopen, a
// message window for the results, the stand-in editor installed as "qmeditor" in a temporary
// program folder, and every folder and the settings store in a temporary place.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/registry_store.h"
#include "quillmart/utility.h"
#include "support/library_handle.h"
#include "support/message_boxes.h"
#include "support/temp_dir.h"

namespace qm::test {

struct Posted {
    bool arrived = false;
    uint32_t message = 0;
    int32_t wParam = 0, lParam = 0;
};

class SessionFixture : public ::testing::Test {
protected:
    SessionFixture() {
        Env("QUILLMART_REGISTRY", dir.File("registry.db"));
        Env("QUILLMART_RUNTIME", dir.File("run"));
        Env("XDG_DATA_HOME", dir.File("data"));
        Env("QUILLMART_PROGRAM_FILES", dir.File("programs"));
        Env("QUILLMART_SERVER", "127.0.0.1:9");
        Env("QM_TEST_EDITOR_LOG", dir.File("editor.log"));
        Env("QM_TEST_EDITOR", "close");
        platform::ResetRegistry();
        platform::CreateKey(platform::RootKey::LocalMachine, "SOFTWARE\\Quillmart\\FrontPageAddin");
        platform::SetString(platform::RootKey::LocalMachine, "SOFTWARE\\Quillmart\\FrontPageAddin", "ShoppingCart",
                            "Quillmart");
        platform::ResetRegistry();
    }
    ~SessionFixture() override {
        for (const char* name : {"QUILLMART_REGISTRY", "QUILLMART_RUNTIME", "XDG_DATA_HOME", "QUILLMART_PROGRAM_FILES",
                                 "QUILLMART_SERVER", "QM_TEST_EDITOR_LOG", "QM_TEST_EDITOR"})
            unsetenv(name);
    }

    void SetUp() override {
        ASSERT_TRUE(lib.Loaded());
        std::filesystem::create_directories(dir.File("programs/Till Bench"));
        std::filesystem::create_symlink(QM_TEST_EDITOR, dir.File("programs/Till Bench/qmeditor"));
        window = lib.Get<decltype(QmCreateMessageWindow)>("QmCreateMessageWindow")();
        ASSERT_NE(window, 0u);
    }
    void TearDown() override {
        for (int32_t handle : started) lib.Get<decltype(QuillmartEditorCancel)>("QuillmartEditorCancel")(handle);
        lib.Get<decltype(QmDestroyMessageWindow)>("QmDestroyMessageWindow")(window);
    }

    static void Env(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

    // A record over `page` with the cursor at the first occurrence of `cursorAt`.
    tButtonEditor Record(const std::string& page, const std::string& cursorAt, const char* file = "/web/shop.html") {
        tButtonEditor editor{};
        editor.size = sizeof editor;
        editor.nButtonType = 1;
        editor.pData = page.c_str();
        editor.dwSize = static_cast<uint32_t>(page.size());
        size_t at = page.find(cursorAt);
        editor.dwCursorOffset = static_cast<uint32_t>(at == std::string::npos ? 0 : at);
        editor.pHtmlFilename = file;
        editor.pEditorName = "UltraEdit_10";
        editor.pAffiliate = "aff";
        return editor;
    }

    // The record points into the page: a temporary page would leave it dangling.
    tButtonEditor Record(std::string&&, const std::string&, const char* = nullptr) = delete;

    int32_t Start(tButtonEditor& editor, int32_t wParam = 77) {
        int32_t handle = lib.Get<decltype(QuillmartEditorStart)>("QuillmartEditorStart")(&editor, window, wParam);
        if (handle >= 0) started.push_back(handle);
        return handle;
    }

    Posted WaitPosted(int timeoutMs = 10000) {
        Posted posted;
        posted.arrived = lib.Get<decltype(QmWaitMessage)>("QmWaitMessage")(window, timeoutMs, &posted.message,
                                                                           &posted.wParam, &posted.lParam) == 1;
        return posted;
    }

    // QuillmartEditorResults: its answer and the text it gave.
    std::pair<int32_t, std::string> Results(int32_t handle) {
        tEditorResults results{static_cast<int32_t>(sizeof results), handle, nullptr, 0, "UltraEdit_10"};
        int32_t answer = lib.Get<decltype(QuillmartEditorResults)>("QuillmartEditorResults")(&results);
        std::string text = results.pUpdatedData ? std::string(results.pUpdatedData, results.dwUpdatedSize) : "";
        return {answer, text};
    }

    // The fields the stand-in editor wrote: pid, function, editor name, file name, document,
    // button, and its CPU microseconds when it closed.
    std::vector<std::string> EditorLog(int timeoutMs = 10000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!FileExists(dir.File("editor.log")) && std::chrono::steady_clock::now() < deadline) usleep(2000);
        std::string text = ReadWhole(dir.File("editor.log"));
        std::vector<std::string> fields;
        size_t at = 0;
        while (at < text.size()) {
            size_t newline = text.find('\n', at);
            if (newline == std::string::npos) break;
            size_t length = std::stoul(text.substr(at, newline - at));
            fields.push_back(text.substr(newline + 1, length));
            at = newline + 1 + length;
        }
        return fields;
    }

    // The installed library copied into a prefix of the test's own, so that its last look-up for
    // the editor program (the programs installed beside the library) finds no real qmeditor.
    static std::string PrivateLibrary(const TempDir& dir) {
        std::filesystem::create_directories(dir.File("prefix/lib"));
        std::string path = dir.File("prefix/lib/libquillmart-utility.so");
        std::filesystem::copy_file(QM_STAGE_LIB, path);
        return path;
    }

    TempDir dir;
    std::string libraryPath = PrivateLibrary(dir);
    LibraryHandle lib{libraryPath.c_str()};
    ScriptedMessageBoxes boxes{lib.Get<void(QmMessageBoxHook, void*)>("QmSetMessageBoxHook")};
    HWND window = 0;
    std::vector<int32_t> started;
};

}  // namespace qm::test
