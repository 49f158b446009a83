// Message boxes of the library as messages and questions on the terminal.
#pragma once

#include "cli/core/args.h"

namespace qm::cli {

enum class Answer { Ask, Yes, No };

// Installs the message-box hook. A message prints its text after "quillmart: FILE:" (the
// window caption is left out). --yes / --no answer every question; else a person on a
// terminal is asked; without a terminal a question gets its safe answer (No, or Cancel),
// printed with the question.
void InstallPrompt(Answer answer);
// The same with the answer taken from --yes / --no.
void InstallPrompt(const Args& args);

}  // namespace qm::cli
