// A private X display for end-to-end tests: Xvfb on a display number it picks itself
// (-displayfd), and xdotool to act on the windows as a person would.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qm::test {

class XvfbDisplay {
public:
    // Starts Xvfb; tries again a few times when the display it took is not its own (another
    // server without a lock file already answers there).
    XvfbDisplay() {
        for (int attempt = 0; attempt < 5 && display_.empty(); ++attempt) {
            Start();
            if (!display_.empty() && !OwnsLock()) {
                Stop();
                display_.clear();
                sleep(1);
            }
        }
    }
    ~XvfbDisplay() { Stop(); }
    const std::string& Name() const { return display_; }

private:
    // The display answers with the unusual screen size this server was given (servers here
    // keep no lock files, so one may take a number another one already serves).
    bool OwnsLock() const {
        std::string line = "DISPLAY=" + display_ + " xdotool getdisplaygeometry 2>/dev/null";
        FILE* pipe = popen(line.c_str(), "r");
        if (!pipe) return false;
        char buffer[64] = {};
        bool read = fgets(buffer, sizeof buffer, pipe) != nullptr;
        pclose(pipe);
        return read && std::string(buffer).rfind(kGeometry, 0) == 0;
    }
    static constexpr const char* kGeometry = "1288 1016";

    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    void Start() {
        // Xvfb writes its display number into a file: polled here, so nothing depends on pipes.
        char path[] = "/tmp/qmxvfb-XXXXXX";
        int file = mkstemp(path);
        if (file < 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            std::string fd = std::to_string(file);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1288x1016x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(file);
        for (int wait = 0; wait < 100 && display_.empty(); ++wait) {
            usleep(100000);
            FILE* number = fopen(path, "r");
            if (!number) break;
            int display = -1;
            if (fscanf(number, "%d", &display) == 1 && display >= 0)
                display_ = ":" + std::to_string(display);
            fclose(number);
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
        }
        unlink(path);
    }

    pid_t pid_ = -1;
    std::string display_;
};

// Runs a shell command line on the display; its standard output, trimmed.
inline std::string RunOn(const std::string& display, const std::string& command) {
    std::string line = "DISPLAY=" + display + " " + command;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace qm::test
