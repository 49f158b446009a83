// Modal message boxes: answered by the host's hook, or by default on standard error.
#pragma once

#include <cstdint>
#include <string_view>

#include "quillmart/utility.h"

namespace qm::platform {

struct MessageBoxState {
    QmMessageBoxHook hook = nullptr;
    void* context = nullptr;
};

MessageBoxState& MessageBoxes();

// Shows a box and returns the answer (IDOK, IDCANCEL, IDYES, IDNO).
int ShowMessageBox(uint32_t owner, std::string_view text, std::string_view caption,
                   uint32_t style);

// The first button of a style: IDOK for MB_OK and MB_OKCANCEL, IDYES for the yes/no styles.
int FirstButton(uint32_t style);
// The answer a question nobody answered gets: No, else Cancel, else OK. It never sends, deletes
// or overwrites anything.
int SafeButton(uint32_t style);

}  // namespace qm::platform
