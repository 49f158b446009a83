// The utility library, loaded at run time: the editor-session functions bound by name, and the
// host hooks the cart link installs.
#pragma once

#include <cstdint>
#include <string>

#include "quillmart/utility.h"

namespace qm::cartlink {

// The host's editor record and results record, in the library's layout.
struct EditorRecord {
    int32_t size;
    int32_t nButtonType;
    const char* pData;
    uint32_t dwSize;
    uint32_t dwCursorOffset;
    uint32_t dwStartOfSelectedText;
    char* pUpdatedData;
    uint32_t dwUpdatedSize;
    const char* pHtmlFilename;
    uint32_t fFlags;
    const char* pEditorName;
    const char* pAffiliate;
    const char* pWindowTitle;
    const char* pHtmlFilenamePath;
};

struct ResultsRecord {
    int32_t size;
    int32_t nButtonNumber;
    char* pUpdatedData;
    uint32_t dwUpdatedSize;
    const char* pEditorName;
};

struct SessionFunctions {
    int32_t (*editor)(EditorRecord*) = nullptr;
    int32_t (*start)(EditorRecord*, HWND, int32_t) = nullptr;
    int32_t (*results)(ResultsRecord*) = nullptr;
    int32_t (*cancel)(int32_t) = nullptr;
    int32_t (*clipboardMode)(const char*) = nullptr;
    const char* (*buttonFromClipboard)(int32_t*) = nullptr;
    void (*setMessageBoxHook)(QmMessageBoxHook, void*) = nullptr;
    void (*setDialogHook)(const QmDialogHost*, void*) = nullptr;
    void (*setOpenDocumentHook)(QmOpenDocumentHook, void*) = nullptr;
    void* setClipboardHook = nullptr;  // QmSetClipboardHook, when the library has it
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
