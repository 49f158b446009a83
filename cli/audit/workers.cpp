// Worker processes: forked after the walk, they take the next page from a shared counter,
// audit it and write its records into their pipe; the main process reads every pipe.
#include "cli/audit/workers.h"

#include "platform/whole_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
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

static_assert(std::atomic<uint32_t>::is_always_lock_free, "the page counter is shared between processes");

constexpr unsigned kMaxJobs = 256;
constexpr unsigned kPageSeconds = 120;   // a page that takes longer stops its worker
constexpr unsigned kMaxRestarts = 1000;  // workers started again after one stopped
constexpr size_t kBatchBytes = 16384;     // records a worker collects before it writes them

// Shared by the main process and its workers: the next page to take, and each worker's page.
struct Shared {
    std::atomic<uint32_t> next{0};
    std::atomic<uint32_t> current[kMaxJobs] = {};
};

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // a line not yet complete
};

// The worker's life: pages one at a time until the counter passes the last.
[[noreturn]] void WorkerMain(const Audit& audit, const std::vector<uint32_t>& list, const SiteDefaults& defaults,
                             Shared& shared, unsigned slot, int fd) {
    SilenceMessages();
    signal(SIGALRM, SIG_DFL);
    WorkerState state;
    std::string out;
    for (uint32_t i; (i = shared.next.fetch_add(1)) < list.size();) {
        const uint32_t page = list[i];
        shared.current[slot].store(page);
        alarm(kPageSeconds);
        PageReport report = AuditPage({audit.root, audit.pages[page], page}, defaults, state);
        EncodePage(page, report, out);
        if (out.size() >= kBatchBytes) {
            if (!platform::WriteAll(fd, out)) _exit(1);
            out.clear();
        }
    }
    _exit(platform::WriteAll(fd, out) ? 0 : 1);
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

// The workers and what they reported.
class Pool {
public:
    Pool(Audit& audit, const std::vector<uint32_t>& list, const SiteDefaults& defaults, Shared& shared,
         std::vector<bool>& done, const std::function<void(const std::string&)>& pageDone)
        : audit_(audit), list_(list), defaults_(defaults), shared_(shared), pageDone_(pageDone), done_(done) {}

    // Starts the worker of `slot`; false when no process could be made.
    bool Start(unsigned slot);
    // Reads every worker until all have ended, starting a worker again in the place of one
    // that stopped while pages remain.
    void Run();
private:
    void Ended(unsigned slot);

    Audit& audit_;
    const std::vector<uint32_t>& list_;
    const SiteDefaults& defaults_;
    Shared& shared_;
    const std::function<void(const std::string&)>& pageDone_;
    std::vector<bool>& done_;
    std::vector<Worker> workers_;
    std::vector<pollfd> polls_;
    unsigned restarts_ = 0;
};

bool Pool::Start(unsigned slot) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    shared_.current[slot].store(UINT32_MAX);
    pid_t pid = fork();
    if (pid == 0) {
        for (const Worker& other : workers_)
            if (other.fd >= 0) close(other.fd);
        close(fds[0]);
        WorkerMain(audit_, list_, defaults_, shared_, slot, fds[1]);
    }
    close(fds[1]);
    if (pid < 0) { close(fds[0]); return false; }
    if (slot == workers_.size()) { workers_.emplace_back(); polls_.push_back({}); }
    workers_[slot] = {pid, fds[0], {}};
    polls_[slot] = {fds[0], POLLIN, 0};
    return true;
}

void Pool::Ended(unsigned slot) {
    Worker& worker = workers_[slot];
    close(worker.fd);
    worker.fd = polls_[slot].fd = -1;
    int status = 0;
    while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {}
    const uint32_t page = shared_.current[slot].load();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    if (page < done_.size() && !done_[page]) {
        std::string why = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM
                              ? "it took longer than " + std::to_string(kPageSeconds) + " s"
                              : WIFSIGNALED(status) ? std::string("signal ") + strsignal(WTERMSIG(status)) : "worker failed";
        audit_.findings.push_back({"unreadable", "the audit stopped on this page (" + why + ")", {{page, 0, 0}}});
        done_[page] = true;
        pageDone_(audit_.pages[page]);
    }
    if (shared_.next.load() < list_.size() && restarts_++ < kMaxRestarts) Start(slot);
}

void Pool::Run() {
    while (std::any_of(polls_.begin(), polls_.end(), [](const pollfd& p) { return p.fd >= 0; })) {
        if (poll(polls_.data(), polls_.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (unsigned slot = 0; slot < polls_.size(); ++slot) {
            if (polls_[slot].fd < 0 || !(polls_[slot].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (!Drain(workers_[slot], audit_, done_, pageDone_)) Ended(slot);
        }
    }
}

// The pages of `list` that are not done yet.
std::vector<uint32_t> Unfinished(const std::vector<uint32_t>& list, const std::vector<bool>& done) {
    std::vector<uint32_t> left;
    for (uint32_t page : list)
        if (!done[page]) left.push_back(page);
    return left;
}

}  // namespace

void RunWorkers(Audit& audit, const SiteDefaults& defaults, unsigned jobs,
                const std::function<void(const std::string&)>& pageDone) {
    if (audit.toRead.empty()) return;
    jobs = std::min({jobs, kMaxJobs, static_cast<unsigned>(audit.toRead.size())});
    void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::runtime_error("cannot share the page counter");
    Shared* shared = new (memory) Shared();
    std::fflush(nullptr);
    // A worker that stops loses the records it had not written yet: those pages are read
    // again in a further round, as long as each round finishes some.
    std::vector<bool> done(audit.pages.size(), false);
    std::vector<uint32_t> list = audit.toRead;
    while (!list.empty()) {
        shared->next.store(0);
        Pool pool(audit, list, defaults, *shared, done, pageDone);
        for (unsigned slot = 0; slot < std::min<size_t>(jobs, list.size()) && pool.Start(slot); ++slot) {}
        pool.Run();
        std::vector<uint32_t> left = Unfinished(list, done);
        if (left.size() == list.size()) break;
        list = std::move(left);
    }
    for (uint32_t page : list)
        audit.findings.push_back({"unreadable", "not audited: no worker process could read it", {{page, 0, 0}}});
    munmap(memory, sizeof(Shared));
}

}  // namespace qm::cli::audit
