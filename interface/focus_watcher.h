// The focus watcher of a session: while the editor runs, a click into another program asks
// whether to cancel the button being edited.
#pragma once

#include <optional>

#include "platform/top_level_windows.h"

namespace qm::cartlink {

// What the watcher remembers between its ticks: the editor's window, once it was seen, and
// whether its question is open.
struct FocusWatch {
    unsigned long editorWindow = 0;
    bool asking = false;
};

enum class FocusAction { None, AskToCancel };

// One tick: looks at the focused window (nothing when none is known), remembers the editor's
// window ("Shopping Cart ID", a title starting with "QmEditor" or with the editor's
// "Quillmart Shopping Cart"), and asks to cancel when
// another window than the editor and the cart link's own has the focus after the editor was seen.
FocusAction WatchFocus(FocusWatch& watch, bool sessionRuns, const std::optional<platform::TopLevelWindow>& focused);

// The watcher's tick on this display: reads the focused window and decides.
FocusAction WatchFocusOnDisplay(FocusWatch& watch, bool sessionRuns);

}  // namespace qm::cartlink
