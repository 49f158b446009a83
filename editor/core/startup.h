// The editor's start: attaching to the session, reading the page and the stored settings,
// checking the page and reading the button into the state, and deciding what to show.
#pragma once

#include <string>

#include "editor/core/cart_settings.h"
#include "editor/core/editor_session.h"
#include "editor/core/editor_state.h"
#include "editor/core/notifier.h"

namespace qm::editor {

enum class StartView {
    AddModify,     // the Add/Modify window on the session's button
    SettingsOnly,  // no usable session: site settings and menu commands only
    Checkout,      // the checkout dialog
    Convert,       // the conversion question first
    CleanUp,       // the page needs its clean-up first
};

struct StartOutcome {
    StartView view = StartView::SettingsOnly;
    std::string questionKind;  // Convert: "CONVERT_1", "CONVERT_CART", ...
    std::string question;      // Convert: the text after the bar
    int valuesRead = 0;        // values of the button's exchange record
};

// Loads the stored settings into the library (both settings keys).
void ValidateStoredSettings();

// Steps from attaching to the check; `state.cancelMarker` skips the conversion question.
StartOutcome StartSession(EditorState& state, EditorSession& session, Notifier& notifier,
                          CartSettings& settings);

// Reads the session's button into the state and fills it from the stored defaults.
StartOutcome ReadButton(EditorState& state, Notifier& notifier, const CartSettings& settings);

// Fills empty fields of the state from the stored entries of its cart.
void FillFromStoredDefaults(EditorState& state, const CartSettings& settings);

// The settings of the entry `id` of the hosted cart shown in the window.
void ApplyHostedEntry(EditorState& state, const StoredEntry& entry, bool overwrite);

}  // namespace qm::editor
