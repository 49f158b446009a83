// Message boxes of the library as messages and questions on the terminal.
#include "cli/core/prompt.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "cli/output/messages.h"
#include "platform/message_box.h"
#include "quillmart/utility.h"

namespace qm::cli {

namespace {

// Keeps the low bits of the message-box style, which select the button set (MB_OK, MB_OKCANCEL,
// MB_YESNO and so on).
constexpr uint32_t kButtonMask = 0xF;

struct PromptState {
    Answer answer = Answer::Ask;
};

PromptState g_prompt;

// Any button set other than a lone OK counts as a question.
bool IsQuestion(uint32_t style) { return (style & kButtonMask) != MB_OK; }

// OK/Cancel questions are answered yes with IDOK; every other question with IDYES.
int Affirmative(uint32_t style) { return (style & kButtonMask) == MB_OKCANCEL ? IDOK : IDYES; }

// Asks on the terminal until "y" or "n" (or the input ends: the safe answer).
int AskPerson(uint32_t style) {
    bool okCancel = (style & kButtonMask) == MB_OKCANCEL;
    for (;;) {
        std::fprintf(stderr, okCancel ? "OK? [y/n] " : "[y/n] ");
        std::fflush(stderr);
        char line[64] = {};
        // Only the first character counts, so "yes" is yes. End of input gives the safe button,
        // and any other answer asks again.
        if (!std::fgets(line, sizeof line, stdin)) return platform::SafeButton(style);
        if (line[0] == 'y' || line[0] == 'Y') return Affirmative(style);
        if (line[0] == 'n' || line[0] == 'N') return platform::SafeButton(style);
    }
}

// The owner window and caption are ignored. The text is printed against the current MessageFile,
// and a plain message returns IDOK without reading input.
int Prompt(void*, uint32_t, const char* text, const char*, uint32_t style) {
    SayAbout(MessageFile(), text ? text : "");
    if (!IsQuestion(style)) return IDOK;
    switch (g_prompt.answer) {
        case Answer::Yes: std::fprintf(stderr, "(answered yes: --yes)\n"); return Affirmative(style);
        case Answer::No: std::fprintf(stderr, "(answered no: --no)\n"); return platform::SafeButton(style);
        case Answer::Ask: break;
    }
    if (!isatty(STDIN_FILENO)) {
        int safe = platform::SafeButton(style);
        // The safe button is reported as "no" when it is IDNO and as "cancel" otherwise.
        std::fprintf(stderr, "(no terminal: answered %s; --yes answers yes)\n", safe == IDNO ? "no" : "cancel");
        return safe;
    }
    return AskPerson(style);
}

}  // namespace

void InstallPrompt(Answer answer) {
    // The answer is stored before the hook is installed, so the first message already sees it.
    g_prompt.answer = answer;
    QmSetMessageBoxHook(&Prompt, nullptr);
}

void InstallPrompt(const Args& args) {
    // When both --yes and --no are given, --yes wins.
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
}

}  // namespace qm::cli
