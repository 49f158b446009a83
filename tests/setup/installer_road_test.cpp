// The whole road from a fresh install, as separate processes on a private X display: the
// installed addinsetup writes the UltraEdit tools, the "Add Modify Shopping" tool's command runs
// as UltraEdit runs it, the button arrives in the page through cartlink and qmeditor (OK pressed
// with xdotool), and the removal leaves every other line of UltraEdit's settings file as it was.
// Also the wait while a window titled "UltraEdit-32" is open.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/registry_keys.h"
#include "editor/xvfb_display.h"
#include "platform/private_profile.h"
#include "platform/registry_store.h"
#include "private_display.h"
#include "support/temp_dir.h"
#include "support/temp_registry.h"

extern char** environ;

namespace qm::setup {
namespace {

namespace rk = qm::regkeys;
using platform::RootKey;

const std::string kBin = QM_STAGE_DIR "/bin";
constexpr const char* kInstallerBox = "Plugin and Extension Install";

const std::string kIniBefore =
    "; UltraEdit settings of a user\r\n"
    "[Settings]\r\nVersion=12.10\r\n\r\n"
    "[Tools]\r\n"
    "Tool Cmd0=\"\"/usr/bin/tidy\" -m %f\"\r\nTool Menu0=\"Tidy\"\r\n"
    "Tool Cmd1=\"\"/usr/bin/wc\" %f\"\r\nTool Menu1=\"Count\"\r\n"
    "Tool Cmd2=\"\"\r\nWinProg2=1\r\n"
    "\r\n[Printer]\r\nMargins=1,1,1,1\r\n";

// Starts a program with arguments; its process id.
pid_t Spawn(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    return pid;
}

// Waits for a process; its exit code, or -1 when it did not end in time (it is then killed).
int WaitFor(pid_t pid, int seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstallerRoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new test::PrivateDisplay; }
    static void TearDownTestSuite() { delete display_; }

    void SetUp() override {
        ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
        for (const char* folder : {"windows", "run", "data", "config", "programs", "site"})
            std::filesystem::create_directories(dir.File(folder));
        setenv("DISPLAY", display_->Name().c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        setenv("QUILLMART_WINDIR", dir.File("windows").c_str(), 1);
        setenv("QUILLMART_RUNTIME", dir.File("run").c_str(), 1);
        setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        setenv("QUILLMART_PROGRAM_FILES", dir.File("programs").c_str(), 1);
        setenv("QUILLMART_OPEN", "/bin/true", 1);
        Set(RootKey::LocalMachine, rk::kUltraEditKey, rk::kGroupName, "UltraEdit10");
        std::string hosted = std::string(rk::kSettingsKey) + "\\SC77";
        Set(RootKey::LocalMachine, hosted, rk::kMerchantID, "SC77");
        Set(RootKey::LocalMachine, hosted, rk::kProcessingURL, "http://www.quillmart.com/");
        Set(RootKey::LocalMachine, hosted, rk::kSiteDirectory, "shopcart/qmshops/");
        Set(RootKey::LocalMachine, rk::kSettingsKey, rk::kShoppingCart, "Quillmart");
        Set(RootKey::LocalMachine, rk::kSettingsKey, rk::kDefaultSCID, "SC77");
        ini = dir.Write("windows/UEDIT32.INI", kIniBefore);
    }
    void TearDown() override {
        for (const char* name : {"QUILLMART_WINDIR", "QUILLMART_RUNTIME", "XDG_DATA_HOME",
                                 "XDG_CONFIG_HOME", "QUILLMART_PROGRAM_FILES", "QUILLMART_OPEN"})
            unsetenv(name);
    }

    void Set(RootKey root, const std::string& key, const char* name, const std::string& text) {
        ASSERT_EQ(platform::CreateKey(root, key), platform::RegResult::Success);
        ASSERT_EQ(platform::SetString(root, key, name, text), platform::RegResult::Success);
        platform::ResetRegistry();  // the programs open the store themselves
    }
    int Installer(const std::string& argument, int seconds = 20) {
        return WaitFor(Spawn({kBin + "/addinsetup", argument}), seconds);
    }
    std::string Tool(const std::string& key) {
        platform::PrivateProfile profile;
        profile.Load(ini);
        return profile.Get("Tools", key).value_or("");  // as UltraEdit reads it
    }
    // The id of the first visible window whose name matches, waiting for it.
    std::string Window(const std::string& name) {
        return qm::test::RunOn(display_->Name(),
                               "timeout 15 xdotool search --sync --onlyvisible --name '" + name + "' | head -1");
    }
    void Keys(const std::string& window, const std::string& keys) {
        qm::test::RunOn(display_->Name(), "xdotool windowactivate --sync " + window + " 2>/dev/null; "
                                          "xdotool windowfocus --sync " + window + " " + keys);
    }
    void SavePng(const std::string& window, const std::string& name) {
        std::filesystem::create_directories(QM_PNG_DIR);
        qm::test::RunOn(display_->Name(), "import -window " + window + " " + QM_PNG_DIR "/" + name + ".png");
    }

    qm::test::TempRegistry registry;
    qm::test::TempDir dir;
    std::string ini;
    static test::PrivateDisplay* display_;
};

test::PrivateDisplay* InstallerRoad::display_ = nullptr;

TEST_F(InstallerRoad, FromInstallThroughAButtonToRemoval) {
    ASSERT_EQ(Installer("/Install=UltraEdit"), 0);
    const std::string bin = kBin;
    EXPECT_EQ(Tool("Tool Menu3"), "Insert Shopping Buttons");
    EXPECT_EQ(Tool("Tool Menu4"), "Add Modify Shopping");
    EXPECT_EQ(Tool("Tool Menu5"), "Checkout Shopping");
    std::string command = Tool("Tool Cmd4");
    ASSERT_EQ(command, "\"" + bin + "/cartlink\" /AddModify /UltraEdit %f /Line=%line% /Column=%col%");

    // UltraEdit fills in the file and the cursor (on the picture: line 3, column 5) and runs
    // the command line.
    const std::string page = "<html><body>\r\n<p>Widgets</p>\r\n<p><IMG SRC=\"widget.gif\"></p>\r\n</body></html>\r\n";
    std::string file = dir.Write("site/shop.html", page);
    for (auto [field, value] : {std::pair{"%f", file}, {"%line%", "3"}, {"%col%", "5"}})
        command.replace(command.find(field), std::string(field).size(), value);
    pid_t cartlink = Spawn({"/bin/sh", "-c", command});
    std::string editor = Window("Add/Modify Shopping");
    ASSERT_FALSE(editor.empty()) << "the editor did not open";
    SavePng(editor, "road-editor");
    Keys(editor, "key --clearmodifiers ctrl+a type --delay 20 ROAD-1");
    Keys(editor, "key Return");
    ASSERT_EQ(WaitFor(cartlink, 25), 0);
    std::string written = qm::test::ReadWhole(file);
    EXPECT_NE(written.find("ROAD-1"), std::string::npos) << written;
    EXPECT_NE(written.find("SC77"), std::string::npos) << written;
    EXPECT_EQ(written.substr(0, 30), page.substr(0, 30));

    ASSERT_EQ(Installer("/Uninstall=UltraEdit"), 0);
    std::string after = qm::test::ReadWhole(ini);
    // The tools' lines stay, emptied; every line of the file before the installation is there,
    // unchanged and in its place.
    std::string added = after;
    size_t at = added.find("WinProg2=1\r\n") + std::string("WinProg2=1\r\n").size();
    ASSERT_EQ(after.substr(0, at), kIniBefore.substr(0, at));
    ASSERT_EQ(after.substr(after.size() - (kIniBefore.size() - at)), kIniBefore.substr(at));
    added = after.substr(at, after.size() - kIniBefore.size());
    for (int slot : {3, 4, 5}) {
        std::string n = std::to_string(slot);
        EXPECT_NE(added.find("Tool Cmd" + n + "=\"\"\r\nTool Menu" + n + "=\"\"\r\nBitmap Path" + n +
                             "=\"\"\r\nSave Active File" + n + "=0\r\nCapture" + n + "=0\r\n"),
                  std::string::npos) << added;
    }
    EXPECT_EQ(added.find("cartlink"), std::string::npos);
}

TEST_F(InstallerRoad, WaitsWhileAnUltraEditWindowIsOpen) {
    pid_t ultraEdit = Spawn({"/usr/bin/xlogo", "-title", "UltraEdit-32 - [shop.html]"});
    ASSERT_FALSE(Window("UltraEdit-32").empty());
    pid_t installer = Spawn({kBin + "/addinsetup", "/Install=UltraEdit"});
    std::string box = Window(kInstallerBox);
    ASSERT_FALSE(box.empty()) << "no question while UltraEdit is open";
    SavePng(box, "road-ultraedit-open");
    Keys(box, "key Escape");  // Cancel
    EXPECT_EQ(WaitFor(installer, 15), 1);
    EXPECT_EQ(qm::test::ReadWhole(ini), kIniBefore);

    installer = Spawn({kBin + "/addinsetup", "/Install=UltraEdit"});
    box = Window(kInstallerBox);
    ASSERT_FALSE(box.empty());
    kill(ultraEdit, SIGTERM);
    waitpid(ultraEdit, nullptr, 0);
    Keys(box, "key Return");  // OK, with UltraEdit closed now
    EXPECT_EQ(WaitFor(installer, 15), 0);
    EXPECT_EQ(Tool("Tool Menu4"), "Add Modify Shopping");
}

}  // namespace
}  // namespace qm::setup
