// The focus watcher's decision over a run of ticks: which window is the editor's, and when
// another window taking the focus asks to cancel.
#include <gtest/gtest.h>

#include "interface/focus_watcher.h"

using namespace qm::cartlink;
using qm::platform::TopLevelWindow;

namespace {

// Holds one tick's input and its expected outcome. The input is whether a session runs and which
// top-level window has the focus, if any. The outcome is the action WatchFocus returns and the
// window id the watch holds afterwards, where 0 means none.
struct Tick {
    const char* what;
    bool sessionRuns;
    std::optional<TopLevelWindow> focused;
    FocusAction expected;
    unsigned long remembered;
};

// A single FocusWatch is carried through all the ticks in order, so each expectation depends on
// the ticks before it. SCOPED_TRACE labels any failure with the tick's description.
void RunTicks(const std::vector<Tick>& ticks) {
    FocusWatch watch;
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.what);
        EXPECT_EQ(WatchFocus(watch, tick.sessionRuns, tick.focused), tick.expected);
        EXPECT_EQ(watch.editorWindow, tick.remembered);
    }
}

// kEditor and kIdDialog carry titles that the watcher takes as the editor's, kOwnWindow carries
// the program's own title, and kBrowser has a title that is neither.
const TopLevelWindow kEditor{0x400012, "Quillmart Shopping Cart - Add/Modify Shopping"};
const TopLevelWindow kIdDialog{0x400020, "Shopping Cart ID"};
const TopLevelWindow kOwnWindow{0x200008, "Quillmart Cart Link"};
const TopLevelWindow kBrowser{0x600004, "Harbour Candles - Web Browser"};

}  // namespace

// Order matters here. A foreign window asks to cancel only after an editor window has been
// remembered, and an editor-titled window replaces the remembered id. A remembered id keeps
// counting even under a new title. A tick without a session resets the id to 0, so the next
// session starts over.
TEST(FocusWatcher, AsksOnlyAfterTheEditorWasSeenAndAnotherProgramHasTheFocus) {
    RunTicks({
        {"before the editor is up, another window is not a reason to ask", true, kBrowser, FocusAction::None, 0},
        {"the cart link's own window never asks", true, kOwnWindow, FocusAction::None, 0},
        {"the editor's window is remembered", true, kEditor, FocusAction::None, kEditor.id},
        {"no focused window: nothing to look at", true, std::nullopt, FocusAction::None, kEditor.id},
        {"the cart link's own window still never asks", true, kOwnWindow, FocusAction::None, kEditor.id},
        {"another program has the focus", true, kBrowser, FocusAction::AskToCancel, kEditor.id},
        {"the editor's id dialog is the editor's window now", true, kIdDialog, FocusAction::None, kIdDialog.id},
        {"a window whose title starts with the editor's name", true, TopLevelWindow{0x400030, "QmEditor"},
         FocusAction::None, 0x400030},
        {"the remembered window with another title is still the editor", true, TopLevelWindow{0x400030, "Help"},
         FocusAction::None, 0x400030},
        {"the session ended: the watcher forgets the editor", false, kBrowser, FocusAction::None, 0},
        {"a new session asks only once its editor is seen", true, kBrowser, FocusAction::None, 0},
    });
}
