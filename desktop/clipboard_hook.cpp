// The library's clipboard on QClipboard; the owner window is remembered while our data is there.
#include "desktop/clipboard_hook.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <string>

namespace qm::desktop {
namespace {

// Shared by every host function; `mime` holds the string whose pointer ClipboardMimeType returns
// for registered formats.
struct ClipboardHookState {
    HWND owner = 0;  // the window that put our data on the clipboard
    std::string mime;
};

ClipboardHookState& State() {
    static ClipboardHookState state;
    return state;
}

const QMimeData* Current() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

// Returns 1 only when the current clipboard offers the MIME type mapped from this format and name.
int32_t HasFormat(void*, uint32_t format, const char* name) {
    const QMimeData* data = Current();
    return data && data->hasFormat(ClipboardMimeType(format, name)) ? 1 : 0;
}

HWND Owner(void*) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return 0;
    // While this process owns the clipboard, the remembered window is returned. Otherwise any data
    // at all gives QM_CLIPBOARD_FOREIGN_OWNER, and an empty clipboard gives 0.
    if (clipboard->ownsClipboard()) return State().owner;
    const QMimeData* data = clipboard->mimeData();
    return data && !data->formats().isEmpty() ? QM_CLIPBOARD_FOREIGN_OWNER : 0;
}

int32_t GetText(void*, void (*deliver)(void*, const char*, uint32_t), void* sink) {
    const QMimeData* data = Current();
    if (!data || !data->hasText()) return 0;
    // The raw text/plain bytes are preferred; when they are empty, the clipboard text is taken as
    // UTF-8.
    QByteArray bytes = data->data("text/plain");
    if (bytes.isEmpty()) bytes = data->text().toUtf8();
    // The bytes are local, so the sink can rely on the pointer only during this call.
    deliver(sink, bytes.constData(), uint32_t(bytes.size()));
    return 1;
}

int32_t SetData(void*, HWND owner, const QmClipboardItem* items, int32_t count) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return 0;
    // setMimeData below hands this object to QClipboard, which takes ownership of it.
    auto* data = new QMimeData;
    for (int32_t i = 0; i < count; ++i) {
        // A null data pointer gives an empty entry for its format instead of reading `length`
        // bytes.
        QByteArray bytes(items[i].data ? items[i].data : "", int(items[i].data ? items[i].length : 0));
        data->setData(ClipboardMimeType(items[i].format, items[i].name), bytes);
    }
    clipboard->setMimeData(data);
    // Recorded after setMimeData, so Owner returns this window once ownsClipboard reports the data
    // as ours.
    State().owner = owner;
    return 1;
}

const QmClipboardHost kHost = {&HasFormat, &Owner, &GetText, &SetData};

}  // namespace

const char* ClipboardMimeType(uint32_t format, const char* name) {
    // Both text formats map to text/plain, so the two cannot be told apart on the clipboard.
    if (format == CF_TEXT || format == CF_OEMTEXT) return "text/plain";
    if (format == CF_QUILLMART_PRIVATE) return "application/x-quillmart-private";
    ClipboardHookState& state = State();
    // The shared string is overwritten by every call for a registered format, so an earlier
    // returned pointer then shows the newer type.
    state.mime = std::string("application/x-quillmart-format-") + (name ? name : "unnamed");
    return state.mime.c_str();
}

const QmClipboardHost* QtClipboardHost() { return &kHost; }

}  // namespace qm::desktop
