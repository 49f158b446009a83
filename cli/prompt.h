// Message boxes of the library as questions on the terminal.
#pragma once

namespace qm::cli {

enum class Answer { Ask, Yes, No };

// Installs the message-box hook: --yes / --no answer every question; without a terminal the
// default answer is taken and the question goes to standard error.
void InstallPrompt(Answer answer);

}  // namespace qm::cli
