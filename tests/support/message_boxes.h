// A scripted message-box hook for tests: answers from a queue and records every box.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "quillmart/utility.h"

namespace qm::test {

struct RecordedBox {
    uint32_t owner;
    std::string text;
    std::string caption;
    uint32_t style;
};

class ScriptedMessageBoxes {
public:
    // Installs the hook through `install` (QmSetMessageBoxHook, or one found with dlsym).
    explicit ScriptedMessageBoxes(void (*install)(QmMessageBoxHook, void*) = &QmSetMessageBoxHook)
        : install_(install) {
        install_(&Answer, this);
    }
    ~ScriptedMessageBoxes() { install_(nullptr, nullptr); }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    // Queues the answers of the next boxes; a box with no queued answer gets IDOK or IDYES.
    void Queue(std::initializer_list<int> answers) { answers_.insert(answers_.end(), answers); }
    const std::vector<RecordedBox>& Boxes() const { return boxes_; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& box : boxes_) texts.push_back(box.text);
        return texts;
    }
    void Clear() { boxes_.clear(); }

private:
    static int Answer(void* context, uint32_t owner, const char* text, const char* caption,
                      uint32_t style) {
        auto* self = static_cast<ScriptedMessageBoxes*>(context);
        self->boxes_.push_back({owner, text ? text : "", caption ? caption : "", style});
        if (!self->answers_.empty()) {
            int answer = self->answers_.front();
            self->answers_.pop_front();
            return answer;
        }
        uint32_t buttons = style & 0xF;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
    }

    void (*install_)(QmMessageBoxHook, void*);
    std::deque<int> answers_;
    std::vector<RecordedBox> boxes_;
};

}  // namespace qm::test
