// Local servers started by a test (tests/net/fake_servers.py under python3), stopped at the end,
// and the requests a fake web server recorded.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// Passed to posix_spawn so the server inherits the test's current environment, including any
// ScopedEnv values.
extern char** environ;

namespace qm::test {

// The ports are read once, at construction, and the process is killed with SIGKILL when the object
// goes away.
class LocalServer {
public:
    // Starts fake_servers.py with `arguments` and waits (up to 20 s) for its ports.
    explicit LocalServer(const std::vector<std::string>& arguments) {
        int out[2];
        if (pipe(out) != 0) return;
        std::vector<std::string> words = {QM_PYTHON, QM_FAKE_SERVERS};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout becomes the pipe's write end, which is where the script prints its
        // port line.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent's copy of the write end must be closed, or read would never see end of file
        // once the child exits or fails to start.
        close(out[1]);
        ReadPorts(out[0]);
        close(out[0]);
        // words[2] is the first caller argument, such as the "http" that FakeWebServer passes.
        if (ports_.empty()) ADD_FAILURE() << "server did not start: " << words[2];
    }
    ~LocalServer() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int Port(size_t index = 0) const { return index < ports_.size() ? ports_[index] : 0; }
    // "127.0.0.1:PORT", as QUILLMART_SERVER takes it.
    std::string Address(size_t index = 0) const { return "127.0.0.1:" + std::to_string(Port(index)); }

private:
    // Reads up to the first newline. Each poll waits at most 20 s, and a closed pipe ends the loop
    // at once. Only a line starting with "PORTS" counts: "PORTS 40123 40124\n" gives {40123,
    // 40124}, and anything else gives no ports.
    void ReadPorts(int fd) {
        std::string line;
        pollfd wait{fd, POLLIN, 0};
        while (line.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0) {
            char buffer[256];
            ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0) break;
            line.append(buffer, static_cast<size_t>(got));
        }
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        int port;
        while (tag == "PORTS" && words >> port) ports_.push_back(port);
    }

    pid_t pid_ = -1;
    std::vector<int> ports_;
};

// A port on 127.0.0.1 where nothing listens: connections to it are refused.
inline int ClosedPort() {
    // Binding to port 0 lets the kernel choose a free port. Closing the socket releases it, so
    // nothing listens there unless another socket takes it later.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

// One request the fake web server received.
struct RecordedRequest {
    int port = -1;  // index of the listening port
    std::string method, target, agent, body;
};

namespace detail {

// The JSON string value of `key` in one record line (the escapes json.dumps writes).
inline std::string JsonField(const std::string& line, const std::string& key) {
    // A value that is not a string is returned raw up to the next comma or brace, so `"port": 1}`
    // gives "1". A missing key gives an empty string.
    std::string marker = "\"" + key + "\": ";
    size_t at = line.find(marker);
    if (at == std::string::npos) return {};
    at += marker.size();
    if (line[at] != '"') {
        size_t end = line.find_first_of(",}", at);
        return line.substr(at, end - at);
    }
    std::string value;
    for (size_t i = at + 1; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] != '\\') { value += line[i]; continue; }
        char kind = line[++i];
        switch (kind) {
            case 'n': value += '\n'; break;
            case 'r': value += '\r'; break;
            case 't': value += '\t'; break;
            case 'u': value += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16)); i += 4; break;
            default: value += kind;
        }
    }
    return value;
}

}  // namespace detail

inline std::vector<RecordedRequest> ReadRequests(const std::string& recordPath) {
    std::vector<RecordedRequest> requests;
    std::ifstream file(recordPath);
    std::string line;
    while (std::getline(file, line)) {
        RecordedRequest request;
        // The index of the listening port, not its number.
        request.port = std::stoi(detail::JsonField(line, "port"));
        request.method = detail::JsonField(line, "method");
        request.target = detail::JsonField(line, "target");
        request.agent = detail::JsonField(line, "agent");
        request.body = detail::JsonField(line, "body");
        requests.push_back(request);
    }
    return requests;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Whether the variable existed is recorded, so the destructor either restores the old
        // value or unsets it.
        if (const char* old = getenv(name)) old_ = old, hadOld_ = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (hadOld_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object, as the string literals used
    // in OpenedDocuments do.
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

}  // namespace qm::test

namespace qm::test {

inline std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') out += '\\', out += char(c);
        else if (c < 0x20 || c >= 0x7F) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else out += char(c);
    }
    return out + "\"";
}

// A canned reply: to requests whose target contains `contains` (on listening port `port`,
// or any when -1). "{port0}", "{port1}", ... in the reply become the listening ports.
struct CannedReply {
    std::string contains;
    std::string reply;
    int port = -1;
};

// The fake hosted-cart web server, with its reply table and request record in a temporary folder.
class FakeWebServer {
public:
    // server_ is built from Start, which writes files into dir_. That works only because dir_ is
    // declared before server_ and so is constructed first.
    explicit FakeWebServer(std::initializer_list<CannedReply> replies, int ports = 1)
        : server_(Start(replies, ports)) {}

    std::string Address(size_t index = 0) const { return server_.Address(index); }
    int Port(size_t index = 0) const { return server_.Port(index); }
    // The record file is read afresh on each call, so the result shows the requests received so
    // far.
    std::vector<RecordedRequest> Requests() const { return ReadRequests(dir_.File("record.jsonl")); }

private:
    // Two replies, for example, give [{"contains": "/cart", "reply": "ok", "port": 1},{...}]. The
    // port key is left out when it is -1.
    std::vector<std::string> Start(std::initializer_list<CannedReply> replies, int ports) {
        std::string json = "[";
        for (const auto& canned : replies) {
            if (json.size() > 1) json += ",";
            json += "{\"contains\": " + JsonString(canned.contains) + ", \"reply\": " +
                    JsonString(canned.reply);
            if (canned.port >= 0) json += ", \"port\": " + std::to_string(canned.port);
            json += "}";
        }
        json += "]";
        dir_.Write("replies.json", json);
        return {"http", "--replies", dir_.File("replies.json"), "--record", dir_.File("record.jsonl"),
                "--ports", std::to_string(ports)};
    }

    TempDir dir_;
    LocalServer server_;
};

}  // namespace qm::test
