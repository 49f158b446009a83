// The window id over the platform's message windows.
#include "interface/window_link.h"

#include "platform/message_window.h"

namespace qm::cartlink {

uint32_t CreateLinkWindow() { return platform::CreateMessageWindow(); }
void DestroyLinkWindow(uint32_t window) { platform::DestroyMessageWindow(window); }
int LinkWindowFd(uint32_t window) { return platform::MessageWindowFd(window); }

// Passes 0 as the wait, which the header documents as not blocking. A message is copied out only
// when one was read.
bool ReadLinkMessage(uint32_t window, LinkMessage& out) {
    platform::PostedMessage message;
    if (!platform::WaitMessage(window, 0, &message)) return false;
    out = {message.message, message.wParam, message.lParam};
    return true;
}

// Returns the platform's result as is, so false means the post did not go through.
bool PostLinkMessage(uint32_t window, uint32_t message, int32_t wParam, int32_t lParam) {
    return platform::PostMessage(window, message, wParam, lParam);
}

void MarkForeground(uint32_t window) { platform::SetForegroundWindow(window); }

}  // namespace qm::cartlink
