// The page-level answers of the start: the clean-up a damaged page needs first, the
// conversion of older button code, and the start of a checkout session.
#pragma once

#include <string>

#include "editor/core/cart_settings.h"
#include "editor/core/editor_state.h"
#include "editor/core/notifier.h"

namespace qm::editor {

// The question shown when the page check answers "CLEANUP".
std::string CleanUpQuestion(const std::string& filename);

// Cleans the page with the library and finds the button again in the cleaned page: true when
// it was found (the state then holds the cleaned page in `wholePage`, the button's place and
// its text); false when the button could not be found again (`wholePage` still holds the
// cleaned page).
bool CleanUpPage(EditorState& state);

// The converted page (the page's own text when the library changed nothing).
std::string ConvertPage(const EditorState& state);

// A checkout session: the action by cart, the page check and the button read. False when the
// cart has no checkout button (its message was shown).
bool PrepareCheckout(EditorState& state, Notifier& notifier, const CartSettings& settings);

}  // namespace qm::editor
