// Apply of the Add/Modify window: the shown settings become the defaults of the chosen service.
#pragma once

#include <string>

#include "editor/core/editor_state.h"
#include "editor/core/notifier.h"

namespace qm::editor {

enum class ApplyOutcome {
    Stored,          // the settings were stored
    NeedCartDialog,  // no identifier or account: the cart-service dialog is to open
    Refused,         // no service chosen, or the store failed (the message was shown)
};

ApplyOutcome ApplySettings(Notifier& n, const EditorState& state, const std::string& service);

// Whether the session ends after Apply: the service changed and settings had been stored.
bool ApplyEndsSession(const EditorState& state, const std::string& service);

}  // namespace qm::editor
