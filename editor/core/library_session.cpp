// The editor side of an editor session through the library's exports.
#include "editor/core/editor_session.h"
#include "editor/core/library_text.h"

namespace qm::editor {

namespace {

// Each override passes the session handle to one library export; every text result goes through
// TakeLibraryText, so the returned BSTR is copied and freed, and a null result becomes "".
class ExportedSession final : public EditorSession {
public:
    int Attach() override { return GetLatestButton(); }
    std::string Function(int handle) override {
        return TakeLibraryText(BstrGetButtonFunction(handle));
    }
    std::string EditorName(int handle) override {
        return TakeLibraryText(BstrGetEditorName(handle));
    }
    std::string Filename(int handle) override {
        return TakeLibraryText(BstrGetButtonFilename(handle));
    }
    std::string Data(int handle, const std::string& scope) override {
        return TakeLibraryText(BstrGetButtonData(handle, scope.c_str()));
    }
    bool Update(int handle, const std::string& scope, const std::string& text) override {
        // Only a return value of exactly 1 counts as success; any other value from the export
        // gives false.
        return UpdateButtonData(handle, scope.c_str(), text.c_str()) == 1;
    }
    void Close(int handle) override { CloseButton(handle); }
};

}  // namespace

EditorSession& LibrarySession() {
    // A function-local static builds one instance on the first call, so every caller shares the
    // same session object.
    static ExportedSession session;
    return session;
}

}  // namespace qm::editor
