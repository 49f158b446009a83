// The "InsertButton" and "Setup" switches: the button code put into the page at the cursor.
#include "interface/cart_window.h"
#include "interface/insert_button.h"
#include "interface/window_texts.h"

namespace qm::cartlink {

void CartWindow::insertButton(const CommandLine& cl) {
    if (cl.setup && state_.callingProgram == kDreamweaver && cl.siteRoot.empty()) {
        ask(texts::kNoSiteRoot, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ButtonSetup setup = ReadButtonSetup(state_.dataFolder, state_.linkFilename, cl.siteRoot);
    auto code = InsertButton(this, setup, cl.setup, state_.callingProgram);
    if (cl.setup || !code || !state_.hasFileData) return;
    std::string page = InsertAtCursor(state_.fileData, state_.editor.dwCursorOffset, *code);
    writeResult(page);
}

}  // namespace qm::cartlink
