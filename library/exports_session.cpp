// Exports of the editor session (host side, editor side) and the clipboard mode.
#include <cstring>

#include "library/export_guard.h"
#include "quillmart/utility.h"
#include "session/clipboard_mode.h"
#include "session/editor_side.h"
#include "session/host_session.h"
#include "session/modal_session.h"

using namespace qm;

// Each session export picks its own failure value: -1 here, 1 for QuillmartEditorCancel, and 0 for
// the integer exports below. Callers must therefore compare against the value of the export they
// call.
extern "C" QM_EXPORT int32_t QuillmartEditorStart(tButtonEditor* lpEditor, HWND hWndComplete,
                                                  int32_t wParamComplete) {
    return GuardedNumber("QuillmartEditorStart", -1,
                         [&] { return session::StartSession(lpEditor, hWndComplete, wParamComplete); });
}

extern "C" QM_EXPORT int32_t QuillmartEditorResults(tEditorResults* lpResults) {
    return GuardedNumber("QuillmartEditorResults", 0, [&] { return session::CollectSessionResults(lpResults); });
}

// A throw reports 1 here, not 0.
extern "C" QM_EXPORT int32_t QuillmartEditorCancel(int32_t nButtonNumber) {
    return GuardedNumber("QuillmartEditorCancel", 1, [&] { return session::CancelSession(nButtonNumber); });
}

extern "C" QM_EXPORT int32_t QuillmartEditor(tButtonEditor* lpEditor) {
    return GuardedNumber("QuillmartEditor", 0, [&] { return session::RunModalSession(lpEditor); });
}

// Runs the modal editor and returns page text as a BSTR. It takes the updated data when the
// session returns nonzero and supplied some, and the original data otherwise. A null editor gives
// an empty BSTR without running a session.
extern "C" QM_EXPORT BSTR BstrQuillmartEditor(tButtonEditor* lpEditor) {
    return GuardedBstr("BstrQuillmartEditor", [&]() -> std::string {
        if (!lpEditor) return {};
        // The caller's pUpdatedData and dwUpdatedSize are saved here and put back after the
        // session. The struct therefore leaves with those two fields as they came in, and the BSTR
        // holds the only copy of the update.
        const char* keptData = lpEditor->pUpdatedData;
        uint32_t keptSize = lpEditor->dwUpdatedSize;
        std::string text;
        // With BE_FLAG_TEXT_LENGTH set, the original text is measured up to its terminator.
        // Otherwise dwSize bytes are taken, so dwSize 5 over "abcdefg" yields "abcde".
        if (session::RunModalSession(lpEditor) && lpEditor->pUpdatedData)
            text.assign(lpEditor->pUpdatedData, lpEditor->dwUpdatedSize);
        else if (lpEditor->pData)
            text.assign(lpEditor->pData, (lpEditor->fFlags & BE_FLAG_TEXT_LENGTH) ? std::strlen(lpEditor->pData)
                                                                                 : lpEditor->dwSize);
        lpEditor->pUpdatedData = keptData;
        lpEditor->dwUpdatedSize = keptSize;
        return text;
    });
}

extern "C" QM_EXPORT int32_t ButtonEditDlgProc(HWND hDlg, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return GuardedNumber("ButtonEditDlgProc", 0,
                         [&] { return session::ButtonEditProcedure(hDlg, message, wParam, lParam); });
}

extern "C" QM_EXPORT int32_t GetLatestButton(void) {
    return GuardedNumber("GetLatestButton", 0, [] { return session::GetLatestButton(); });
}

extern "C" QM_EXPORT BSTR BstrGetButtonFunction(int32_t nButtonNumber) {
    return GuardedBstr("BstrGetButtonFunction", [&] { return session::GetButtonFunction(nButtonNumber); });
}

extern "C" QM_EXPORT BSTR BstrGetEditorName(int32_t nButtonNumber) {
    return GuardedBstr("BstrGetEditorName", [&] { return session::GetEditorName(nButtonNumber); });
}

extern "C" QM_EXPORT BSTR BstrGetButtonFilename(int32_t nButtonNumber) {
    return GuardedBstr("BstrGetButtonFilename", [&] { return session::GetButtonFilename(nButtonNumber); });
}

extern "C" QM_EXPORT BSTR BstrGetButtonData(int32_t nButtonNumber, const char* pScope) {
    return GuardedBstr("BstrGetButtonData", [&] { return session::GetButtonData(nButtonNumber, pScope); });
}

// A throw reports 0.
extern "C" QM_EXPORT int32_t UpdateButtonData(int32_t nButtonNumber, const char* pScope, const char* pNewData) {
    return GuardedNumber("UpdateButtonData", 0,
                         [&] { return session::UpdateButtonData(nButtonNumber, pScope, pNewData); });
}

extern "C" QM_EXPORT int32_t CloseButton(int32_t nButtonNumber) {
    return GuardedNumber("CloseButton", 0, [&] { return session::CloseButton(nButtonNumber); });
}

// The task text goes straight to SetGetClipboardMode; a throw reports 0.
extern "C" QM_EXPORT int32_t SetGetClipboardMode(const char* pTask) {
    return GuardedNumber("SetGetClipboardMode", 0, [&] { return session::SetGetClipboardMode(pTask); });
}

extern "C" QM_EXPORT BSTR BstrGetClipboardMode(void) {
    return GuardedBstr("BstrGetClipboardMode", [] { return session::GetClipboardModeText(); });
}

// Written out by hand rather than through GuardedNumber, so that a throw also sets *pButtonType to
// 0 besides returning null. No trace line is written for this failure.
extern "C" QM_EXPORT const char* GetButtonDataFromClipboard(int32_t* pButtonType) {
    try {
        return session::GetButtonDataFromClipboard(pButtonType);
    } catch (...) {
        if (pButtonType) *pButtonType = 0;
        return nullptr;
    }
}
