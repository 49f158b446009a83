// A world of its own for one installer test: settings store, Windows folder, shipped files,
// a recording document opener and scripted message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/registry_keys.h"
#include "platform/registry_store.h"
#include "platform/trace.h"
#include "setup/installer.h"
#include "support/opened_documents.h"
#include "support/temp_dir.h"
#include "support/temp_registry.h"

namespace qm::setup::test {

class SetupWorld {
public:
    SetupWorld() {
        for (const char* folder : {"windows", "share", "bin", "appdata", "run"})
            std::filesystem::create_directories(dir.File(folder));
        setenv("QUILLMART_WINDIR", dir.File("windows").c_str(), 1);
        setenv("QUILLMART_RUNTIME", dir.File("run").c_str(), 1);
        dir.Write("share/dw-english.mxp", "english package");
        dir.Write("share/dw-italian.mxp", "italian package");
        installer::Trace().path = dir.File("trace-install.log");
        InstallerState& state = Installer();
        state = InstallerState{};
        state.programFolder = dir.File("bin");
        state.dataFolder = dir.File("share");
    }
    ~SetupWorld() {
        unsetenv("QUILLMART_WINDIR");
        unsetenv("QUILLMART_RUNTIME");
        installer::ResetTrace();
    }

    std::string IniPath() const { return dir.File("windows/UEDIT32.INI"); }
    void WriteIni(const std::string& text) const { dir.Write("windows/UEDIT32.INI", text); }
    std::string Ini() const { return qm::test::ReadWhole(IniPath()); }

    void SetText(platform::RootKey root, const std::string& key, const char* name,
                 const std::string& text) const {
        ASSERT_EQ(platform::CreateKey(root, key), platform::RegResult::Success);
        ASSERT_EQ(platform::SetString(root, key, name, text), platform::RegResult::Success);
    }
    // UltraEdit known by its group name, so that any settings file counts as usable.
    void AddUltraEdit() const {
        SetText(platform::RootKey::LocalMachine, regkeys::kUltraEditKey, regkeys::kGroupName, "UltraEdit10");
    }
    // Dreamweaver installed in `folder` (made under the test folder, after "/root"); returns the
    // folder of the extension's object file.
    std::string AddDreamweaver(const std::string& folder) const {
        std::string path = dir.File("root/" + folder);
        std::filesystem::create_directories(path);
        SetText(platform::RootKey::LocalMachine,
                std::string(regkeys::kDreamweaverKey) + "\\MX\\Installation", regkeys::kInstallPath, path);
        SetText(platform::RootKey::CurrentUser, regkeys::kVolatileEnvironmentKey, regkeys::kAppData,
                dir.File("appdata"));
        size_t product = path.find("Macromedia");
        return dir.File("appdata/" + (product == std::string::npos ? "" : path.substr(product)) +
                        "/Configuration/objects/Quillmart/");
    }
    std::string EditorList() const {
        platform::RegValue value;
        platform::QueryValue(platform::RootKey::LocalMachine, regkeys::kEditorKey,
                             regkeys::kEditorList, 2047, value);
        return value.text;
    }

    qm::test::TempRegistry registry;
    qm::test::TempDir dir;
    qm::test::OpenedDocuments opened;
};

// An UltraEdit settings file whose slots 0..used-1 hold other tools.
inline std::string IniWithTools(int used) {
    std::string text = "; user settings\r\n[Settings]\r\nVersion=12.00\r\n[Tools]\r\n";
    for (int slot = 0; slot < used; ++slot)
        text += "Tool Cmd" + std::to_string(slot) + "=\"\"/usr/bin/tool" + std::to_string(slot) + "\" %f\"\r\n";
    return text + "\r\n[Other]\r\nx=1\r\n";
}

// Whether `after` is `before` with one stretch of text inserted somewhere.
inline bool IsOneInsertion(const std::string& before, const std::string& after) {
    if (after.size() < before.size()) return false;
    size_t same = 0;
    while (same < before.size() && before[same] == after[same]) ++same;
    size_t rest = before.size() - same;
    return after.compare(after.size() - rest, rest, before, same, rest) == 0;
}

}  // namespace qm::setup::test
