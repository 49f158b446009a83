// One editor session round trip (start, editor attached, update, close, results back) with the
// stand-in editor program: wall time per session, the host's CPU time, and the editor's CPU
// time as the counter "editor_cpu_ms".
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/message_window.h"
#include "platform/registry_store.h"
#include "session/host_session.h"

namespace {

// The editor's CPU microseconds: the last field of its log ("length\n" and bytes each).
double EditorCpuMs(const std::string& logPath) {
    // Each record of the log is a decimal length, a newline, then that many bytes, and the loop
    // keeps only the last record. For example, "5\n12345" gives length 5 and last "12345", and the
    // result is 12.345. A missing or empty log leaves text empty and gives 0.
    std::ifstream in(logPath, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string text = content.str(), last;
    size_t at = 0;
    while (at < text.size()) {
        size_t newline = text.find('\n', at);
        if (newline == std::string::npos) break;
        // std::stoul throws if a length line does not start with a number.
        size_t length = std::stoul(text.substr(at, newline - at));
        last = text.substr(newline + 1, length);
        at = newline + 1 + length;
    }
    // The log holds microseconds, so dividing by 1000 gives the counter in milliseconds.
    return last.empty() ? 0 : std::stod(last) / 1000.0;
}

void BM_SessionRoundTrip(benchmark::State& state) {
    // The process id in the folder name keeps two benchmark runs on one machine apart. Everything
    // the session touches below lives under this root, which remove_all clears at the end.
    std::string root = std::filesystem::temp_directory_path() / ("qm-session-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(root + "/programs/Till Bench");
    std::filesystem::create_symlink(QM_TEST_EDITOR, root + "/programs/Till Bench/qmeditor");
    // These variables are set before the message window and the first session exist, so everything
    // the session code reads from them points under root.
    setenv("QUILLMART_REGISTRY", (root + "/registry.db").c_str(), 1);
    setenv("QUILLMART_RUNTIME", (root + "/run").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("QUILLMART_PROGRAM_FILES", (root + "/programs").c_str(), 1);
    setenv("QM_TEST_EDITOR_LOG", (root + "/editor.log").c_str(), 1);
    setenv("QM_TEST_EDITOR", "button:<A HREF=\"new.html\"><IMG SRC=\"b.gif\"></A>", 1);
    qm::platform::CreateKey(qm::platform::RootKey::LocalMachine, "SOFTWARE\\Quillmart\\FrontPageAddin");
    // The registry names Quillmart as the shopping cart before any session starts.
    qm::platform::SetString(qm::platform::RootKey::LocalMachine, "SOFTWARE\\Quillmart\\FrontPageAddin", "ShoppingCart",
                            "Quillmart");
    std::string page = "<html><body><p>Ball</p><A HREF=\"old.html\"><IMG SRC=\"b.gif\"></A></body></html>";
    HWND window = qm::platform::CreateMessageWindow();
    double editorCpu = 0;
    for (auto _ : state) {
        tButtonEditor editor{};
        editor.size = sizeof editor;
        editor.nButtonType = 1;
        editor.pData = page.c_str();
        editor.dwSize = static_cast<uint32_t>(page.size());
        // The cursor sits on the IMG inside the link, which places it within the button the
        // session is to edit.
        editor.dwCursorOffset = static_cast<uint32_t>(page.find("<IMG"));
        editor.pHtmlFilename = "/web/page.html";
        editor.pEditorName = "UltraEdit";
        int32_t handle = qm::session::StartSession(&editor, window, 1);
        qm::platform::PostedMessage message;
        // A negative handle means the session did not start. Otherwise the host waits up to 10000
        // for the window's message, and either failure ends the run.
        if (handle < 0 || !qm::platform::WaitMessage(window, 10000, &message)) {
            state.SkipWithError("the session did not come back");
            break;
        }
        // The fields, in order, are the struct's size, the session handle, no data and zero length
        // yet, and the editor name given at the start.
        tEditorResults results{static_cast<int32_t>(sizeof results), handle, nullptr, 0, "UltraEdit"};
        if (qm::session::CollectSessionResults(&results) != 1) {
            state.SkipWithError("no results");
            break;
        }
        // The log is read again after every session, so each iteration adds only the newest
        // record.
        editorCpu += EditorCpuMs(root + "/editor.log");
    }
    // kAvgIterations divides the summed milliseconds by the iteration count, which gives the
    // editor's CPU time per session.
    state.counters["editor_cpu_ms"] = benchmark::Counter(editorCpu, benchmark::Counter::kAvgIterations);
    qm::platform::DestroyMessageWindow(window);
    std::filesystem::remove_all(root);
}
// MinTime(1.0) keeps the sessions repeating for at least one second.
BENCHMARK(BM_SessionRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
