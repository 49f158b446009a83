// Top-level window titles read from the X11 server, with libX11 loaded at run time so that
// programs without a display need no X libraries.
#include "platform/top_level_windows.h"

#include <dlfcn.h>

#include <string>

#include "platform/environment.h"

namespace qm::platform {

namespace {

// The few Xlib entry points used, declared by their C signatures.
using Display = struct _XDisplay;
using Window = unsigned long;
using ErrorHandler = int (*)(Display*, void*);

struct Xlib {
    void* handle = nullptr;
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    int (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*) = nullptr;
    int (*fetchName)(Display*, Window, char**) = nullptr;
    int (*free)(void*) = nullptr;
    int (*sync)(Display*, int) = nullptr;
    ErrorHandler (*setErrorHandler)(ErrorHandler) = nullptr;

    bool Load() {
        handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return false;
        return Bind(openDisplay, "XOpenDisplay") && Bind(closeDisplay, "XCloseDisplay") &&
               Bind(defaultRootWindow, "XDefaultRootWindow") && Bind(queryTree, "XQueryTree") &&
               Bind(fetchName, "XFetchName") && Bind(free, "XFree") && Bind(sync, "XSync") &&
               Bind(setErrorHandler, "XSetErrorHandler");
    }
    template <typename F> bool Bind(F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(handle, name));
        return function != nullptr;
    }
};

// A window may go away while it is looked at; its error must not end the program.
int IgnoreError(Display*, void*) { return 0; }

bool TitleBeginsWith(Xlib& x, Display* display, Window window, std::string_view prefix) {
    char* name = nullptr;
    bool found = false;
    if (x.fetchName(display, window, &name) && name) {
        found = std::string_view(name).substr(0, prefix.size()) == prefix;
        x.free(name);
    }
    return found;
}

// Looks at the root's children and, for window managers that frame their clients, at the
// children of those.
bool SearchChildren(Xlib& x, Display* display, Window parent, std::string_view prefix, int depth) {
    Window root = 0, parentOut = 0, *children = nullptr;
    unsigned int count = 0;
    if (!x.queryTree(display, parent, &root, &parentOut, &children, &count)) return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = TitleBeginsWith(x, display, children[i], prefix) ||
                (depth > 1 && SearchChildren(x, display, children[i], prefix, depth - 1));
    if (children) x.free(children);
    return found;
}

}  // namespace

bool TopLevelWindowTitleBeginsWith(std::string_view prefix) {
    auto name = GetEnv("DISPLAY");
    if (!name || name->empty()) return false;
    Xlib x;
    if (!x.Load()) return false;
    bool found = false;
    if (Display* display = x.openDisplay(name->c_str())) {
        ErrorHandler previous = x.setErrorHandler(&IgnoreError);
        found = SearchChildren(x, display, x.defaultRootWindow(display), prefix, 2);
        x.sync(display, 0);
        x.setErrorHandler(previous);
        x.closeDisplay(display);
    }
    dlclose(x.handle);
    return found;
}

}  // namespace qm::platform
