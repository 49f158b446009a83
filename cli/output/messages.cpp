// Messages of the tool for a person, on standard error: "quillmart: FILE: what happened".
#include "cli/output/messages.h"

#include <cstdio>

namespace qm::cli {

namespace {

struct MessageState {
    std::string file;  // the page the running command works on
};

MessageState g_messages;

}  // namespace

void Say(const std::string& text) { std::fprintf(stderr, "quillmart: %s\n", text.c_str()); }

void SayAbout(const std::string& file, const std::string& text) {
    if (file.empty()) return Say(text);
    std::fprintf(stderr, "quillmart: %s: %s\n", file.c_str(), text.c_str());
}

void SetMessageFile(const std::string& file) { g_messages.file = file; }
const std::string& MessageFile() { return g_messages.file; }

}  // namespace qm::cli
