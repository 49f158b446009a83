// What this process can see of other programs' top-level windows: on an X11 display their
// titles; elsewhere (no display, Wayland without X) nothing.
#pragma once

#include <string_view>

namespace qm::platform {

// Whether a top-level window whose title begins with `prefix` is open on the display named
// by DISPLAY. False when there is no X11 display to ask.
bool TopLevelWindowTitleBeginsWith(std::string_view prefix);

}  // namespace qm::platform
