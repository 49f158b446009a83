// Window ids and posted messages across processes: each window of ours has a Unix datagram
// socket "hwnd-<id>" in the session folder; posting sends {message, wParam, lParam} there.
// The foreground window is the toolkit window most recently activated, kept in that folder.
#pragma once

#include <cstdint>
#include <map>

namespace qm::platform {

struct PostedMessage {
    uint32_t message = 0;
    int32_t wParam = 0;
    int32_t lParam = 0;
};

struct MessageWindowState {
    std::map<uint32_t, int> sockets;  // windows of this process: id -> bound socket
};

MessageWindowState& MessageWindows();

// A new window of this process; 0 when the session folder is unusable.
uint32_t CreateMessageWindow();
void DestroyMessageWindow(uint32_t window);
// The window's socket, readable when a message waits; -1 for a window not of this process.
int MessageWindowFd(uint32_t window);
// Waits up to timeoutMs (negative: no limit) for a message from a process of this user.
// Messages from other users are dropped unread.
bool WaitMessage(uint32_t window, int timeoutMs, PostedMessage* message);
// Sends a message to a window of any process of this user; false when nobody listens there.
bool PostMessage(uint32_t window, uint32_t message, int32_t wParam, int32_t lParam);

void SetForegroundWindow(uint32_t window);
// The recorded foreground window, 0 when none.
uint32_t GetForegroundWindow();

}  // namespace qm::platform
