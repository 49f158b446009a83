// Loading the utility library with dlopen and binding the session functions by name.
#include "interface/session_library.h"

#include <dlfcn.h>
#include <unistd.h>

namespace qm::cartlink {
namespace {

// A required export name paired with the message reported when the library lacks it.
struct Binding {
    const char* name;
    const char* missing;  // the message naming it when absent
};

// The exports the program cannot work without. All of them are checked before anything is bound.
constexpr Binding kRequired[] = {
    {"QuillmartEditor", "@81, Could not link 'QuillmartEditor'."},
    {"QuillmartEditorStart", "@85, Could not link 'QuillmartEditorStart'."},
    {"QuillmartEditorResults", "@89, Could not link 'QuillmartEditorResults'."},
    {"QuillmartEditorCancel", "@93, Could not link 'QuillmartEditorCancel'."},
    {"SetGetClipboardMode", "@125, Could not link 'SetGetClipboardMode'."},
    {"GetButtonDataFromClipboard", "@152, Could not link 'GetButtonDataFromClipboard'."},
};

// Casts dlsym's result to the field's function-pointer type. An absent name leaves the field null.
template <typename F>
void Bind(void* handle, const char* name, F& out) {
    out = reinterpret_cast<F>(::dlsym(handle, name));
}

}  // namespace

// Prefers the library in ../lib beside the program when it is readable. Otherwise it returns the
// bare name, so dlopen searches its usual library path.
std::string LibraryPath(const std::string& programFolder) {
    std::string path = programFolder + "../lib/libquillmart-utility.so";
    if (::access(path.c_str(), R_OK) == 0) return path;
    return "libquillmart-utility.so";
}

LoadResult LoadSessionLibrary(const std::string& path, void*& handle, SessionFunctions& out) {
    LoadResult result;
    // RTLD_NOW resolves all symbols at load time, so an unresolvable dependency fails here rather
    // than at a later call. RTLD_LOCAL keeps the library's symbols out of the global scope.
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        result.message = "Cannot load DLL " + path + ".";
        result.title = "Find and load DLL";
        return result;
    }
    // Stops at the first missing required name, with its message. out is then left unbound, while
    // handle stays set to the loaded library.
    for (const Binding& binding : kRequired) {
        if (!::dlsym(handle, binding.name)) {
            result.message = binding.missing;
            result.title = "Quillmart Till Bench";
            return result;
        }
    }
    Bind(handle, "QuillmartEditor", out.editor);
    Bind(handle, "QuillmartEditorStart", out.start);
    Bind(handle, "QuillmartEditorResults", out.results);
    Bind(handle, "QuillmartEditorCancel", out.cancel);
    Bind(handle, "SetGetClipboardMode", out.clipboardMode);
    Bind(handle, "GetButtonDataFromClipboard", out.buttonFromClipboard);
    // These exports are optional: each is bound whether or not it exists, and a missing one stays
    // null, which callers test before use.
    Bind(handle, "QmSetMessageBoxHook", out.setMessageBoxHook);
    Bind(handle, "QmSetDialogHook", out.setDialogHook);
    Bind(handle, "QmSetOpenDocumentHook", out.setOpenDocumentHook);
    Bind(handle, "QmSetClipboardHook", out.setClipboardHook);
    Bind(handle, "QmCreateMessageWindow", out.createWindow);
    Bind(handle, "QmDestroyMessageWindow", out.destroyWindow);
    Bind(handle, "QmMessageWindowFd", out.windowFd);
    Bind(handle, "QmWaitMessage", out.waitMessage);
    Bind(handle, "QmSetForegroundWindow", out.setForeground);
    // ok is set only after every required export was found.
    result.ok = true;
    return result;
}

}  // namespace qm::cartlink
