// The editor side of a session: attaching to the newest session, the queries on it, the
// update and the close that answers the host.
#pragma once

#include <cstdint>
#include <string>

namespace qm::session {

int32_t GetLatestButton();
std::string GetButtonFunction(int32_t handle);
std::string GetEditorName(int32_t handle);
std::string GetButtonFilename(int32_t handle);
std::string GetButtonData(int32_t handle, const char* scope);
int32_t UpdateButtonData(int32_t handle, const char* scope, const char* text);
int32_t CloseButton(int32_t handle);

// The first-start sign-up of a library with no cart stored.
void SignUpFirstCart();

}  // namespace qm::session
