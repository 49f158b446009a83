// The focus watcher's decision on each tick, and its tick on the X11 display.
#include "interface/focus_watcher.h"

#include <string_view>

namespace qm::cartlink {

namespace {

// The editor's windows: its id dialog, a title starting with its name, and its own windows
// (Add/Modify Shopping and the checkout dialogs), whose titles start with "Quillmart Shopping Cart".
bool IsEditorTitle(std::string_view title) {
    return title == "Shopping Cart ID" || title.substr(0, 8) == "QmEditor" ||
           title.substr(0, 23) == "Quillmart Shopping Cart";
}

}  // namespace

FocusAction WatchFocus(FocusWatch& watch, bool sessionRuns, const std::optional<platform::TopLevelWindow>& focused) {
    if (!sessionRuns) {
        watch.editorWindow = 0;
        return FocusAction::None;
    }
    if (!focused) return FocusAction::None;
    if (IsEditorTitle(focused->title)) {
        watch.editorWindow = focused->id;
        return FocusAction::None;
    }
    if (focused->title == "Quillmart Cart Link" || watch.editorWindow == 0 || focused->id == watch.editorWindow)
        return FocusAction::None;
    return FocusAction::AskToCancel;
}

FocusAction WatchFocusOnDisplay(FocusWatch& watch, bool sessionRuns) {
    if (!sessionRuns) return WatchFocus(watch, false, std::nullopt);
    return WatchFocus(watch, true, platform::FocusedTopLevelWindow());
}

}  // namespace qm::cartlink
