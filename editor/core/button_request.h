// OK of the Add/Modify window: the merchant argument by action, the choice of the link or
// form operation, and the call of the library with the 38 arguments.
#pragma once

#include <string>

#include "editor/core/editor_state.h"

namespace qm::editor {

enum class AddOperation { Link, Form, None };

struct AddRequest {
    AddOperation operation = AddOperation::None;
    std::string merchantArgument;
    std::string refusal;  // a message for the user; no button is made
};

// Chooses the operation and merchant argument for the state's action.
AddRequest PrepareAddRequest(const EditorState& state);

// Runs the request through the library; the button code (or the unchanged button text when
// there is no operation).
std::string RunAddRequest(const EditorState& state, const AddRequest& request);

}  // namespace qm::editor
