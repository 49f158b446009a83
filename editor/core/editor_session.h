// The editor side of an editor session, as the library's session exports give it.
#pragma once

#include <string>

namespace qm::editor {

class EditorSession {
public:
    virtual ~EditorSession() = default;
    virtual int Attach() = 0;  // the newest session's handle
    virtual std::string Function(int handle) = 0;
    virtual std::string EditorName(int handle) = 0;
    virtual std::string Filename(int handle) = 0;
    virtual std::string Data(int handle, const std::string& scope) = 0;
    virtual bool Update(int handle, const std::string& scope, const std::string& text) = 0;
    virtual void Close(int handle) = 0;
};

// The session through the library's exports (GetLatestButton, BstrGetButtonFunction, ...).
EditorSession& LibrarySession();

}  // namespace qm::editor
