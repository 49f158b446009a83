// Message boxes of the library as questions on the terminal.
#include "cli/prompt.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/message_box.h"
#include "quillmart/utility.h"

namespace qm::cli {

namespace {

// The low four bits of the style select the button set, and only the yes/no and yes/no/cancel sets
// are treated as questions.
bool HasYesNo(uint32_t style) {
    uint32_t buttons = style & 0xF;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
}

// Every box text goes to standard error first. Boxes that are not questions return their first
// button without asking. --yes and --no take effect before the terminal check. End of input
// answers no, and only a line starting with 'y' or 'Y' answers yes.
int Prompt(void* context, uint32_t, const char* text, const char* caption, uint32_t style) {
    Answer answer = *static_cast<Answer*>(context);
    std::fprintf(stderr, "%s: %s\n", caption, text);
    if (!HasYesNo(style)) return platform::FirstButton(style);
    if (answer == Answer::Yes) return IDYES;
    if (answer == Answer::No) return IDNO;
    if (!isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "(no terminal: answered yes)\n");
        return platform::FirstButton(style);
    }
    std::fprintf(stderr, "[y/n] ");
    char line[16] = {};
    if (!std::fgets(line, sizeof line, stdin)) return IDNO;
    return line[0] == 'y' || line[0] == 'Y' ? IDYES : IDNO;
}

// Its address is handed to the hook, so it must outlive every later message box.
Answer g_answer = Answer::Ask;  // the tool's one prompt setting

}  // namespace

void InstallPrompt(Answer answer) {
    g_answer = answer;
    QmSetMessageBoxHook(&Prompt, &g_answer);
}

}  // namespace qm::cli
