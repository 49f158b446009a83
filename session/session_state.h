// The editor session's state in one place: the host's four slots, the editor side's four
// entries, the clipboard mode and buffer, and the modal session window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <sys/types.h>

#include "quillmart/utility.h"

namespace qm::session {

inline constexpr int kSlotCount = 4;

// Button error numbers of the editor side.
enum ButtonError : int32_t {
    kNoError = 0,
    kErrorCallOrder = 1,
    kErrorCannotOpen = 2,
    kErrorNotFromEditor = 3,
    kErrorNotSaved = 4,
    kErrorNoButtonSelected = 5,
    kErrorScope = 6,
};

// What the host keeps of a Flash movie button between start and results.
struct FlashButton {
    bool present = false;
    std::string movieName;     // as the page names it
    std::string moviePath;     // the movie file read
    std::string getUrl;        // the link of the GetURL action, empty when none
    std::string target;
    size_t buttonTag = 0, buttonTagLength = 0;  // offsets in the movie file
    size_t actionList = 0, actionListLength = 0;
    size_t getUrlAction = 0, getUrlActionLength = 0;
    bool hasGetUrl = false;
};

struct HostSlot {
    tButtonEditor* editor = nullptr;
    bool open = false;
    HWND editorWindow = 0;
    pid_t editorProcess = 0;
    size_t start = 0, end = 0;
    std::string response;  // the response text last returned, kept for the host
    FlashButton flash;
};

struct EditorEntry {
    std::string shared;  // the whole shared record
    std::string buttonCopy;
    std::string htmlFilename, editorName, affiliate, pageText;
    int32_t buttonType = 0;
    int32_t error = kNoError;
    uint32_t flags = 0;
    size_t start = 0, end = 0;
    bool open = false;
    bool hasUpdate = false;
    std::string update;
    HWND resultsWindow = 0;
    int32_t wParam = 0;
};

// The modal session window run without a dialog hook.
struct ModalWindow {
    HWND handle = 0;
    bool ended = false;
    int32_t result = 0;
    bool timerPending = false;
};

struct ModalSession {
    tButtonEditor* record = nullptr;
    std::string editorName;
    int32_t handle = -1;
    HWND dialog = 0;
    ModalWindow headless;
};

struct SessionState {
    std::array<HostSlot, kSlotCount> slots;
    int slotsInUse = 0;
    std::array<EditorEntry, kSlotCount> entries;
    int32_t clipboardMode = 0;
    HWND clipboardOwner = 0;       // the host's active window, owner of the results it copies
    std::string clipboardButton;   // the text GetButtonDataFromClipboard hands out
    std::string linkText;          // the text made from plain text (flag value 8)
    ModalSession modal;
};

SessionState& Session();
void ResetSession();

}  // namespace qm::session
