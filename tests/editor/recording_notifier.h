// A notifier for tests: records each message and answers from a script (else OK / No).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "editor/core/notifier.h"

namespace qm::test {

struct RecordingNotifier final : qm::editor::Notifier {
    struct Message {
        std::string text, caption;
        uint32_t style;
    };
    std::vector<Message> messages;
    std::deque<int> answers;
    int Show(const std::string& text, const std::string& caption, uint32_t style) override {
        messages.push_back({text, caption, style});
        if (!answers.empty()) {
            int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (style & 0x0F) == qm::editor::kBoxYesNo ? qm::editor::kAnswerNo
                                                       : qm::editor::kAnswerOk;
    }
};

}  // namespace qm::test
