// The list of error messages collected during one add operation, shown afterwards in one box.
#pragma once

#include <string>
#include <string_view>

namespace qm {

struct ErrorMessageList {
    static constexpr size_t kCapacity = 4096;  // the list's buffer, terminator included
    std::string text;                          // messages separated by CR LF
};

ErrorMessageList& ErrorMessages();

// Appends a message unless the list and the message together reach 4089 characters.
void AddErrorMessage(std::string_view message);
const std::string& GetErrorMessages();
void ClearErrorMessages();

}  // namespace qm
