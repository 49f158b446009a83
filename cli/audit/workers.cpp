// Worker processes: forked after the walk, they take the next page from a shared counter,
// audit it and write its records into their pipe; the main process reads every pipe.
#include "cli/audit/workers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "cli/audit/button_reader.h"
#include "cli/audit/page_audit.h"
#include "cli/audit/wire.h"

namespace qm::cli::audit {

namespace {

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // a line not yet complete
};

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The worker's life: pages one at a time until the counter passes the last.
[[noreturn]] void WorkerMain(const Audit& audit, const SiteDefaults& defaults, std::atomic<uint32_t>& next, int fd) {
    SilenceMessages();
    WorkerState state;
    std::string out;
    for (uint32_t i; (i = next.fetch_add(1)) < audit.toRead.size();) {
        const uint32_t page = audit.toRead[i];
        PageReport report = AuditPage({audit.root, audit.pages[page], page}, defaults, state);
        out.clear();
        EncodePage(page, report, out);
        if (!WriteAll(fd, out)) _exit(1);
    }
    _exit(0);
}

// Reads what a worker sent; false at its end.
bool Drain(Worker& worker, Audit& audit, std::vector<bool>& done,
           const std::function<void(const std::string&)>& pageDone) {
    char buffer[65536];
    ssize_t got = read(worker.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    worker.pending.append(buffer, static_cast<size_t>(got));
    size_t start = 0;
    for (size_t end; (end = worker.pending.find('\n', start)) != std::string::npos; start = end + 1) {
        int64_t page = DecodeLine(std::string_view(worker.pending).substr(start, end - start), audit);
        if (page >= 0 && static_cast<size_t>(page) < done.size()) {
            done[page] = true;
            pageDone(audit.pages[page]);
        }
    }
    worker.pending.erase(0, start);
    return true;
}

void ReadWorkers(std::vector<Worker>& workers, Audit& audit, std::vector<bool>& done,
                 const std::function<void(const std::string&)>& pageDone) {
    std::vector<pollfd> polls;
    for (const Worker& worker : workers) polls.push_back({worker.fd, POLLIN, 0});
    size_t open = workers.size();
    while (open) {
        if (poll(polls.data(), polls.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (size_t i = 0; i < polls.size(); ++i) {
            if (polls[i].fd < 0 || !(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (Drain(workers[i], audit, done, pageDone)) continue;
            close(workers[i].fd);
            polls[i].fd = -1;
            --open;
        }
    }
}

// Pages no worker finished: their worker died on them.
void ReportUnfinished(Audit& audit, const std::vector<bool>& done, const std::string& why) {
    for (uint32_t page : audit.toRead)
        if (!done[page]) audit.findings.push_back({"unreadable", "the audit stopped on this page (" + why + ")", {{page, 0, 0}}});
}

std::string WaitAll(const std::vector<Worker>& workers) {
    std::string why = "worker ended early";
    for (const Worker& worker : workers) {
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {}
        if (WIFSIGNALED(status)) why = std::string("worker stopped by signal ") + strsignal(WTERMSIG(status));
    }
    return why;
}

}  // namespace

void RunWorkers(Audit& audit, const SiteDefaults& defaults, unsigned jobs,
                const std::function<void(const std::string&)>& pageDone) {
    if (audit.toRead.empty()) return;
    if (jobs > audit.toRead.size()) jobs = static_cast<unsigned>(audit.toRead.size());
    void* shared = mmap(nullptr, sizeof(std::atomic<uint32_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("cannot share the page counter");
    auto* next = new (shared) std::atomic<uint32_t>(0);
    std::fflush(nullptr);
    std::vector<Worker> workers;
    for (unsigned k = 0; k < jobs; ++k) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) break;
        pid_t pid = fork();
        if (pid == 0) {
            for (const Worker& other : workers) close(other.fd);
            close(fds[0]);
            WorkerMain(audit, defaults, *next, fds[1]);
        }
        close(fds[1]);
        if (pid < 0) { close(fds[0]); break; }
        workers.push_back({pid, fds[0], {}});
    }
    std::vector<bool> done(audit.pages.size(), false);
    ReadWorkers(workers, audit, done, pageDone);
    std::string why = WaitAll(workers);
    if (workers.empty()) why = "no worker process could be started";
    ReportUnfinished(audit, done, why);
    munmap(shared, sizeof(std::atomic<uint32_t>));
}

}  // namespace qm::cli::audit
