// What this process can see of other programs' top-level windows: on an X11 display their
// titles; elsewhere (no display, Wayland without X) nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::platform {

// Whether a top-level window whose title begins with `prefix` is open on the display named
// by DISPLAY. False when there is no X11 display to ask.
bool TopLevelWindowTitleBeginsWith(std::string_view prefix);

// A window of the display that holds the focus: its X11 id (the program's own window, inside any
// frame of a window manager) and its title.
struct TopLevelWindow {
    unsigned long id = 0;
    std::string title;
};

// The top-level window that holds the keyboard focus; nothing when no window has it or there
// is no X11 display to ask.
std::optional<TopLevelWindow> FocusedTopLevelWindow();

// Raises the top-level window that holds window `id` and gives `id` the keyboard focus; false
// when it could not be asked (no display, or the window is gone).
bool BringTopLevelWindowToFront(unsigned long id);

}  // namespace qm::platform
