// How the editor's procedures speak to the user: a message box (the Windows MB_ styles and
// ID answers, the same as the library's message-box hook).
#pragma once

#include <cstdint>
#include <string>

namespace qm::editor {

inline constexpr uint32_t kBoxOk = 0x00;
inline constexpr uint32_t kBoxYesNo = 0x04;
inline constexpr uint32_t kBoxQuestion = 0x20;
inline constexpr uint32_t kBoxExclamation = 0x30;
inline constexpr uint32_t kBoxInformation = 0x40;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

class Notifier {
public:
    virtual ~Notifier() = default;
    virtual int Show(const std::string& text, const std::string& caption, uint32_t style) = 0;
};

// The caption of the editor's own messages.
inline constexpr const char* kEditorCaption = "Add/Modify Shopping";

}  // namespace qm::editor
