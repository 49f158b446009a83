// A private X display for end-to-end tests: Xvfb on a display number it picks itself
// (-displayfd), and xdotool to act on the windows as a person would.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qm::test {

class XvfbDisplay {
public:
    XvfbDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // The display number goes to standard output, which is the pipe.
            dup2(fds[1], 1);
            close(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[16] = {};
        ssize_t length = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        if (length > 0) display_ = ":" + std::string(buffer, strcspn(buffer, "\n"));
    }
    ~XvfbDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return display_; }

private:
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
