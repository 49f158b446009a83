// The utility library, loaded at run time: the editor-session functions bound by name, and the
// host hooks the cart link installs.
#pragma once

#include <cstdint>
#include <string>

#include "quillmart/utility.h"

namespace qm::cartlink {

inline constexpr uint32_t kWmCommand = 0x0111;

struct SessionFunctions {
    int32_t (*editor)(tButtonEditor*) = nullptr;
    int32_t (*start)(tButtonEditor*, HWND, int32_t) = nullptr;
    int32_t (*results)(tEditorResults*) = nullptr;
    int32_t (*cancel)(int32_t) = nullptr;
    int32_t (*clipboardMode)(const char*) = nullptr;
    const char* (*buttonFromClipboard)(int32_t*) = nullptr;
    void (*setMessageBoxHook)(QmMessageBoxHook, void*) = nullptr;
    void (*setDialogHook)(const QmDialogHost*, void*) = nullptr;
    void (*setOpenDocumentHook)(QmOpenDocumentHook, void*) = nullptr;
    void (*setClipboardHook)(const QmClipboardHost*, void*) = nullptr;
    // The window id other processes post to (the session's results, a second start's 3006).
    uint32_t (*createWindow)() = nullptr;
    void (*destroyWindow)(uint32_t) = nullptr;
    int (*windowFd)(uint32_t) = nullptr;
    int (*waitMessage)(uint32_t, int, uint32_t*, int32_t*, int32_t*) = nullptr;
    void (*setForeground)(uint32_t) = nullptr;
};

struct LoadResult {
    bool ok = false;
    std::string message;  // the first problem, for the message box
    std::string title;
};

// The library beside the program (../lib), else wherever the loader finds it.
std::string LibraryPath(const std::string& programFolder);

// Loads and binds. The session functions must all be there; the hooks are optional.
LoadResult LoadSessionLibrary(const std::string& path, void*& handle, SessionFunctions& out);


}  // namespace qm::cartlink
