// The cart link's window id: the datagram socket other processes post commands to (the
// library's editor session posts WM_COMMAND, a second start posts command 3006).
#pragma once

#include <cstdint>

namespace qm::cartlink {

inline constexpr uint32_t kWmCommand = 0x0111;

struct LinkMessage {
    uint32_t message = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;
};

// A new window id of this process, 0 when the runtime folder is unusable.
uint32_t CreateLinkWindow();
void DestroyLinkWindow(uint32_t window);
// The socket to watch for readability; -1 when unknown.
int LinkWindowFd(uint32_t window);
// Reads one waiting message without blocking; false when none waits.
bool ReadLinkMessage(uint32_t window, LinkMessage& out);
// Posts a message to a window of any process of this user; false when nobody listens.
bool PostLinkMessage(uint32_t window, uint32_t message, int32_t wParam, int32_t lParam);
// Records the window as the user's foreground toolkit window.
void MarkForeground(uint32_t window);

}  // namespace qm::cartlink
