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
    int (*getInputFocus)(Display*, Window*, int*) = nullptr;
    int (*setInputFocus)(Display*, Window, int, unsigned long) = nullptr;
    int (*raiseWindow)(Display*, Window) = nullptr;

    bool Load() {
        handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return false;
        return Bind(openDisplay, "XOpenDisplay") && Bind(closeDisplay, "XCloseDisplay") &&
               Bind(defaultRootWindow, "XDefaultRootWindow") && Bind(queryTree, "XQueryTree") &&
               Bind(fetchName, "XFetchName") && Bind(free, "XFree") && Bind(sync, "XSync") &&
               Bind(setErrorHandler, "XSetErrorHandler") && Bind(getInputFocus, "XGetInputFocus") &&
               Bind(setInputFocus, "XSetInputFocus") && Bind(raiseWindow, "XRaiseWindow");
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

// Runs `use` on a connection to the display named by DISPLAY, with window errors ignored (a
// window may go away while it is looked at); false when there is no X11 display to ask.
template <typename Use> bool WithDisplay(Use use) {
    auto name = GetEnv("DISPLAY");
    if (!name || name->empty()) return false;
    Xlib x;
    bool opened = false;
    if (x.Load()) {
        if (Display* display = x.openDisplay(name->c_str())) {
            opened = true;
            ErrorHandler previous = x.setErrorHandler(&IgnoreError);
            use(x, display);
            x.sync(display, 0);
            x.setErrorHandler(previous);
            x.closeDisplay(display);
        }
    }
    if (x.handle) dlclose(x.handle);
    return opened;
}

// The child of the root that holds `window` (a window manager's frame holds its client).
Window TopLevelOf(Xlib& x, Display* display, Window window) {
    Window root = x.defaultRootWindow(display);
    for (int depth = 0; window != 0 && window != root && depth < 32; ++depth) {
        Window rootOut = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!x.queryTree(display, window, &rootOut, &parent, &children, &count)) return 0;
        if (children) x.free(children);
        if (parent == root) return window;
        window = parent;
    }
    return 0;
}

std::string TitleOf(Xlib& x, Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (x.fetchName(display, window, &name) && name) {
        title = name;
        x.free(name);
    }
    return title;
}

}  // namespace

bool TopLevelWindowTitleBeginsWith(std::string_view prefix) {
    bool found = false;
    WithDisplay([&](Xlib& x, Display* display) {
        found = SearchChildren(x, display, x.defaultRootWindow(display), prefix, 2);
    });
    return found;
}

std::optional<TopLevelWindow> FocusedTopLevelWindow() {
    std::optional<TopLevelWindow> found;
    WithDisplay([&](Xlib& x, Display* display) {
        Window focus = 0;
        int revert = 0;
        x.getInputFocus(display, &focus, &revert);
        if (focus <= 1) return;  // None or PointerRoot: no window holds the focus
        Window top = TopLevelOf(x, display, focus);
        if (top == 0) return;
        std::string title = TitleOf(x, display, focus);
        if (title.empty()) title = TitleOf(x, display, top);
        found = TopLevelWindow{focus, title};
    });
    return found;
}

bool BringTopLevelWindowToFront(unsigned long id) {
    bool asked = false;
    WithDisplay([&](Xlib& x, Display* display) {
        Window top = TopLevelOf(x, display, id);
        if (top == 0) return;
        x.raiseWindow(display, top);
        constexpr int kRevertToParent = 2;
        x.setInputFocus(display, id, kRevertToParent, 0);
        asked = true;
    });
    return asked;
}

}  // namespace qm::platform
