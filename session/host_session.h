// The host side of an editor session: starting, collecting results, cancelling.
#pragma once

#include <cstdint>
#include <string>

#include "quillmart/utility.h"

namespace qm::session {

inline constexpr const char* kLibraryCaption = "Quillmart Utility DLL";
// Longest the host waits for the editor's window to come up.
inline constexpr int kEditorWindowWaitMs = 17000;
// Longest a close waits for the editor it told to end.
inline constexpr int kEditorEndWaitMs = 5000;

int32_t StartSession(tButtonEditor* editor, HWND resultsWindow, int32_t wParam);
int32_t CollectSessionResults(tEditorResults* results);
int32_t CancelSession(int32_t handle);

// Locates the button and builds the shared record into `record`; false on failure.
bool PreprocessButtonData(tButtonEditor* editor, int32_t handle, HWND resultsWindow, int32_t wParam,
                          std::string* record);

// Whether the editor program of a session still runs.
bool SessionEditorRuns(int32_t handle);

// Today's date as "%04d%02d%02d".
std::string TodayText();

}  // namespace qm::session
