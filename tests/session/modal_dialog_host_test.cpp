// The modal session through a dialog host as a window program gives it: the dialog's HWND is a
// message window, the user's choice is a command, and the editor's posted message reaches the
// dialog procedure.
#include "session/session_fixture.h"

namespace qm::test {
namespace {

// A dialog host whose dialogs are message windows of the loaded library.
struct WindowDialogs {
    // Must be set before Run is called, because Run creates and destroys the dialog's window
    // through it.
    const LibraryHandle* lib = nullptr;
    std::vector<std::string> log;
    // Each one is sent as WM_COMMAND right after WM_INITDIALOG, in order; sending stops once
    // EndDialog has been called.
    std::vector<uint32_t> clicks;  // commands "clicked" after the dialog opens
    // Set by EndDialog; Run keeps waiting for posted commands until it turns true.
    bool ended = false;
    // Stays -1 unless EndDialog is called, so a dialog that never ends returns -1.
    int32_t result = -1;

    static WindowDialogs& Self(void* ctx) { return *static_cast<WindowDialogs*>(ctx); }
    // Logs the dialog's name, then opens a message window to serve as the dialog's HWND. It sends
    // WM_INITDIALOG with param and replays the queued clicks. It then waits up to 10 s for each
    // posted message and passes on only WM_COMMAND, until EndDialog or a failed wait. Finally it
    // destroys the window and returns the EndDialog result.
    static int32_t Run(void* ctx, HWND, const char* name, QmDialogProc proc, intptr_t param) {
        WindowDialogs& self = Self(ctx);
        self.log.push_back(name);
        // Reset on each Run, so a second dialog shown by the same host does not end at once.
        self.ended = false;
        HWND dialog = self.lib->Get<decltype(QmCreateMessageWindow)>("QmCreateMessageWindow")();
        proc(dialog, WM_INITDIALOG, 0, param);
        for (uint32_t click : self.clicks)
            if (!self.ended) proc(dialog, WM_COMMAND, click, 0);
        auto wait = self.lib->Get<decltype(QmWaitMessage)>("QmWaitMessage");
        uint32_t message = 0;
        int32_t wParam = 0, lParam = 0;
        while (!self.ended && wait(dialog, 10000, &message, &wParam, &lParam) == 1)
            if (message == WM_COMMAND) proc(dialog, WM_COMMAND, static_cast<uint32_t>(wParam), lParam);
        self.lib->Get<decltype(QmDestroyMessageWindow)>("QmDestroyMessageWindow")(dialog);
        return self.result;
    }
    static void SetItemText(void*, HWND, int32_t, const char*) {}
    // Only logs the period, so the test can check "timer 200".
    static void SetTimer(void* ctx, HWND, uint32_t, uint32_t ms) { Self(ctx).log.push_back("timer " + std::to_string(ms)); }
    static void KillTimer(void*, HWND, uint32_t) {}
    static void PostCommand(void*, HWND, uint32_t) {}
    static void EndDialog(void* ctx, HWND, int32_t result) {
        Self(ctx).ended = true;
        Self(ctx).result = result;
    }
};

// A click on checkout in the dialog, together with button type 0, leads the editor to log the
// checkout function. The editor name keeps only its first word. The updated page has the editor's
// anchor in place of the old one.
TEST_F(SessionFixture, ModalSessionThroughAWindowDialogHost) {
    WindowDialogs dialogs;
    dialogs.lib = &lib;
    dialogs.clicks = {IDC_BUTTONEDIT_CHECKOUT};
    QmDialogHost host{&WindowDialogs::Run, &WindowDialogs::SetItemText, &WindowDialogs::SetTimer,
                      &WindowDialogs::KillTimer, &WindowDialogs::PostCommand, &WindowDialogs::EndDialog};
    auto install = lib.Get<decltype(QmSetDialogHook)>("QmSetDialogHook");
    install(&host, &dialogs);
    Env("QM_TEST_EDITOR", "button:<A HREF=\"checkout.html\">Checkout</A>");
    std::string page = "<p><A HREF=\"old\">Go</A></p>";
    tButtonEditor editor = Record(page, "Go");
    editor.nButtonType = 0;
    editor.pEditorName = "PowerWebTools 2.0 extra";
    EXPECT_EQ(lib.Get<decltype(QuillmartEditor)>("QuillmartEditor")(&editor), 1);
    // Removed before the assertions, so the library keeps no pointer to the local host and dialogs
    // even if an ASSERT below returns early.
    install(nullptr, nullptr);
    ASSERT_NE(editor.pUpdatedData, nullptr);
    EXPECT_EQ(std::string(editor.pUpdatedData, editor.dwUpdatedSize), "<p><A HREF=\"checkout.html\">Checkout</A></p>");
    EXPECT_EQ(dialogs.log, (std::vector<std::string>{"ButtonEdit", "timer 200"}));
    std::vector<std::string> log = EditorLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1], "CheckoutShopping");
    EXPECT_EQ(log[2], "PowerWebTools") << "a PowerWebTools name is cut to that word";
}

}  // namespace
}  // namespace qm::test
