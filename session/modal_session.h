// The modal session: QuillmartEditor and its window "ButtonEdit".
#pragma once

#include <cstdint>

#include "quillmart/utility.h"

namespace qm::session {

int32_t RunModalSession(tButtonEditor* editor);
int32_t ButtonEditProcedure(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

}  // namespace qm::session
