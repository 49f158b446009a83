// Modal message boxes: answered by the host's hook, or by default on standard error.
#include "platform/message_box.h"

#include <cstdio>
#include <string>

#include "platform/text.h"
#include "platform/trace.h"
#include "platform/environment.h"

namespace qm::platform {

namespace {

// Set only through QmSetMessageBoxHook; with no hook, every box takes the default path.
MessageBoxState g_messageBoxes;

// The low four bits of the style pick the set of buttons; the other bits play no part in any
// choice made here.
constexpr uint32_t kButtonMask = 0xF;

bool StyleHasButton(uint32_t style, int answer) {
    switch (style & kButtonMask) {
        case MB_OK: return answer == IDOK;
        case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
        case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
        case MB_YESNO: return answer == IDYES || answer == IDNO;
        // Any other low value is treated as an OK-only box.
        default: return answer == IDOK;
    }
}

// The answer named by QUILLMART_MSGBOX_ANSWER when the box has that button.
int ConfiguredAnswer(uint32_t style) {
    // The word is matched without regard to case and must name a button the box has. For example,
    // "yes" on an MB_OKCANCEL box gives 0, so the safe button is used.
    auto configured = GetEnv("QUILLMART_MSGBOX_ANSWER");
    if (!configured) return 0;
    struct Name { const char* word; int answer; };
    static constexpr Name kNames[] = {{"ok", IDOK}, {"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}};
    for (const Name& name : kNames)
        if (EqualsNoCase(*configured, name.word) && StyleHasButton(style, name.answer))
            return name.answer;
    return 0;
}

// With no hook, nobody is asked: the caption and text go to standard error and the trace, and the
// answer is the configured one or the safe one. An MB_YESNO box with no variable set answers IDNO.
int DefaultMessageBox(std::string_view text, std::string_view caption, uint32_t style) {
    int answer = ConfiguredAnswer(style);
    if (!answer) answer = SafeButton(style);
    std::string line = std::string(caption) + ": " + std::string(text);
    std::fprintf(stderr, "%s\n", line.c_str());
    WriteTraceF("message box %s, answer %d.", line.c_str(), answer);
    return answer;
}

}  // namespace

MessageBoxState& MessageBoxes() { return g_messageBoxes; }

int FirstButton(uint32_t style) {
    switch (style & kButtonMask) {
        case MB_YESNOCANCEL:
        case MB_YESNO: return IDYES;
        default: return IDOK;
    }
}

int SafeButton(uint32_t style) {
    switch (style & kButtonMask) {
        case MB_YESNOCANCEL:
        case MB_YESNO: return IDNO;
        case MB_OKCANCEL: return IDCANCEL;
        default: return IDOK;
    }
}

int ShowMessageBox(uint32_t owner, std::string_view text, std::string_view caption,
                   uint32_t style) {
    if (!g_messageBoxes.hook) return DefaultMessageBox(text, caption, style);
    // The copies give the C hook strings that end in NUL, which a string_view need not.
    std::string textCopy(text), captionCopy(caption);
    return g_messageBoxes.hook(g_messageBoxes.context, owner, textCopy.c_str(),
                               captionCopy.c_str(), style);
}

}  // namespace qm::platform

extern "C" QM_EXPORT void QmSetMessageBoxHook(QmMessageBoxHook hook, void* ctx) {
    auto& boxes = qm::platform::MessageBoxes();
    boxes.hook = hook;
    // The context is dropped whenever the hook is null, so no old pointer is kept.
    boxes.context = hook ? ctx : nullptr;
}
