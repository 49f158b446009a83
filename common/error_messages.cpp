// The list of error messages collected during one add operation, shown afterwards in one box.
#include "common/error_messages.h"

namespace qm {

namespace {
ErrorMessageList g_errorMessages;
// A message is dropped when the list's length plus its own reaches this; the rest of the
// buffer keeps room for the separator and the terminator.
constexpr size_t kDropAt = 4089;
}  // namespace

ErrorMessageList& ErrorMessages() { return g_errorMessages; }

void AddErrorMessage(std::string_view message) {
    std::string& list = g_errorMessages.text;
    if (list.size() + message.size() >= kDropAt) return;
    if (!list.empty()) list += "\r\n";
    list += message;
}

const std::string& GetErrorMessages() { return g_errorMessages.text; }

void ClearErrorMessages() { g_errorMessages.text.clear(); }

}  // namespace qm
