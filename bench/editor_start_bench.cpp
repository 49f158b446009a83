// Start to first showing of the editor's Add/Modify window in a real session, against a bare Qt
// dialog started the same way, on a private X display. The time runs from just before the
// start call to the MapNotify of the program's top-level window (its first paint follows at
// once); five runs each, interleaved, medians and their ratio printed.
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "common/registry_keys.h"
#include "editor/core/library_text.h"
#include "editor_env.h"
#include "platform/registry_store.h"
#include "xvfb_display.h"

// Last: its macros (Success, None, ...) would spoil the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace rk = qm::regkeys;

// Waits until a top-level window whose title holds `title` is mapped; the time it happened.
Clock::time_point WaitForMap(Display* display, const char* title) {
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify) continue;
        Clock::time_point now = Clock::now();
        char* name = nullptr;
        bool match = XFetchName(display, event.xmap.window, &name) && name && strstr(name, title);
        if (name) XFree(name);
        if (match) return now;
    }
}

Display* Watch(const std::string& name) {
    Display* display = XOpenDisplay(name.c_str());
    if (display) XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    if (display) XSync(display, False);
    return display;
}

double EditorRun(const std::string& displayName, const std::string& page, const std::string& file) {
    Display* display = Watch(displayName);
    uint32_t results = QmCreateMessageWindow();
    tButtonEditor editor{};
    editor.size = sizeof editor;
    editor.nButtonType = 1;
    editor.pData = page.c_str();
    editor.dwSize = static_cast<uint32_t>(page.size());
    editor.dwCursorOffset = static_cast<uint32_t>(page.find("widget.gif"));
    editor.pHtmlFilename = file.c_str();
    Clock::time_point shown;
    std::thread watcher([&] { shown = WaitForMap(display, "Add/Modify Shopping"); });
    Clock::time_point start = Clock::now();
    int32_t handle = QuillmartEditorStart(&editor, results, 1);
    watcher.join();
    if (handle >= 0) QuillmartEditorCancel(handle);
    uint32_t message = 0;
    int32_t wParam = 0, lParam = 0;
    QmWaitMessage(results, 5000, &message, &wParam, &lParam);
    QmDestroyMessageWindow(results);
    XCloseDisplay(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return std::chrono::duration<double, std::milli>(shown - start).count();
}

double BareRun(const std::string& displayName) {
    Display* display = Watch(displayName);
    Clock::time_point shown;
    std::thread watcher([&] { shown = WaitForMap(display, "Bare dialog"); });
    Clock::time_point start = Clock::now();
    char* argv[] = {const_cast<char*>(QM_BARE_DIALOG), nullptr};
    pid_t pid = 0;
    posix_spawn(&pid, QM_BARE_DIALOG, nullptr, nullptr, argv, environ);
    watcher.join();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return std::chrono::duration<double, std::milli>(shown - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// A window that went away between its MapNotify and the title query is simply not the one.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

int main() {
    alarm(90);  // a window that never shows must not hold the run for ever
    XInitThreads();
    XSetErrorHandler(&IgnoreXError);
    qm::test::XvfbDisplay xvfb;
    if (xvfb.Name().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    qm::test::EditorEnv env;
    setenv("DISPLAY", xvfb.Name().c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    using qm::platform::RootKey;
    qm::platform::CreateKey(RootKey::LocalMachine, rk::kInstallKey);
    qm::platform::SetString(RootKey::LocalMachine, rk::kInstallKey, rk::kInstallDir, QM_EDITOR_DIR);
    std::string key = std::string(rk::kSettingsKey) + "\\SC77";
    qm::platform::CreateKey(RootKey::LocalMachine, key);
    qm::platform::SetString(RootKey::LocalMachine, key, rk::kMerchantID, "SC77");
    qm::platform::SetString(RootKey::LocalMachine, rk::kSettingsKey, rk::kDefaultSCID, "SC77");
    const char* e = "";
    std::string button = qm::editor::TakeLibraryText(BstrAddHypertextShopping(
        "BuyQuillmart", "<IMG SRC=\"widget.gif\">", "shop.html", "http://www.quillmart.com/",
        "shopcart/qmshops/", "SC77", "W-1", "Blue widget", "True", "9.95", "", "", "", "", "", "",
        "", "", "", "", e, e, e, e, e, e, e, e, e, e, "StayPut", "Fixed", "False", "1", "", "",
        "&=&=&=&=&=&=&=&=", ""));
    std::string page = "<html><body>\r\n" + button + "\r\n</body></html>\r\n";
    std::string file = env.Dir().Write("shop.html", page);
    std::vector<double> editor, bare;
    BareRun(xvfb.Name());  // warm the file cache for both
    EditorRun(xvfb.Name(), page, file);
    for (int run = 0; run < 5; ++run) {
        bare.push_back(BareRun(xvfb.Name()));
        editor.push_back(EditorRun(xvfb.Name(), page, file));
    }
    double e0 = Median(editor), b0 = Median(bare);
    std::printf("start to first showing, median of 5 (ms): qmeditor in a session %.1f, bare Qt "
                "dialog %.1f, ratio %.2f (goal <= 2.00)\n", e0, b0, e0 / b0);
    return 0;
}
