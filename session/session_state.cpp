// The editor session's one state object.
#include "session/session_state.h"

namespace qm::session {

namespace {
SessionState g_session;
}

SessionState& Session() { return g_session; }

void ResetSession() { g_session = SessionState{}; }

}  // namespace qm::session
