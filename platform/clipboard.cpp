// The clipboard behind the host's hook, or kept in the file "clipboard" of the session folder.
#include "platform/clipboard.h"

#include <sstream>

#include "platform/environment.h"
#include "platform/session_folder.h"
#include "platform/text.h"

namespace qm::platform {

namespace {

// Whether the host installed a hook, plus its callbacks and context; each function below asks this
// first and uses the file only when no hook is installed.
ClipboardState g_clipboard;

constexpr char kFileMagic[] = "QMCLIPBOARD1\n";

struct StoredClipboard {
    HWND owner = 0;
    std::vector<ClipboardItem> items;
};

// Nothing when no session folder is available, so reads see an empty clipboard and SetClipboard
// fails.
std::optional<std::string> ClipboardFile() {
    auto folder = SafeRuntimeFolder();
    if (!folder) return std::nullopt;
    return JoinPath(*folder, "clipboard");
}

// The file: the magic line, the owner, the item count, then per item its format, its name and
// its length on lines of their own followed by its bytes.
std::string Serialize(const StoredClipboard& stored) {
    std::string out = kFileMagic;
    // Each item carries its length, so its bytes may hold newlines or NULs, since Parse reads
    // exactly that many bytes.
    out += std::to_string(stored.owner) + "\n" + std::to_string(stored.items.size()) + "\n";
    for (const ClipboardItem& item : stored.items)
        out += std::to_string(item.format) + "\n" + item.name + "\n" + std::to_string(item.data.size()) +
               "\n" + item.data;
    return out;
}

std::optional<StoredClipboard> Parse(const std::string& bytes) {
    if (bytes.rfind(kFileMagic, 0) != 0) return std::nullopt;
    std::istringstream in(bytes.substr(sizeof kFileMagic - 1));
    StoredClipboard stored;
    size_t count = 0;
    // A count above 64 rejects the file as damaged.
    if (!(in >> stored.owner >> count) || count > 64) return std::nullopt;
    for (size_t i = 0; i < count; ++i) {
        ClipboardItem item;
        size_t length = 0;
        if (!(in >> item.format)) return std::nullopt;
        // Skips the newline after the number so getline reads the name line.
        in.ignore(1);
        std::getline(in, item.name);
        // A length above the file's own size cannot be real and rejects the file before any
        // resize.
        if (!(in >> length) || length > bytes.size()) return std::nullopt;
        in.ignore(1);
        item.data.resize(length);
        if (!in.read(item.data.data(), static_cast<std::streamsize>(length))) return std::nullopt;
        stored.items.push_back(std::move(item));
    }
    return stored;
}

StoredClipboard LoadFile() {
    auto path = ClipboardFile();
    if (!path) return {};
    auto bytes = ReadFileBytes(*path);
    if (!bytes) return {};
    // A missing, unreadable or unparsable file reads as an empty clipboard with owner 0.
    return Parse(*bytes).value_or(StoredClipboard{});
}

const ClipboardItem* FindItem(const StoredClipboard& stored, uint32_t format, const std::string& name) {
    for (const ClipboardItem& item : stored.items) {
        // A nonzero format matches by number; format 0 means a named format, matched by name
        // ignoring case.
        bool same = format != 0 ? item.format == format : item.format == 0 && EqualsNoCase(item.name, name);
        if (same) return &item;
    }
    return nullptr;
}

void DeliverText(void* sink, const char* text, uint32_t length) {
    // The host calls this with the text; a null text leaves the result empty, and the length lets
    // the text contain NULs.
    if (text) *static_cast<std::optional<std::string>*>(sink) = std::string(text, length);
}

}  // namespace

ClipboardState& Clipboard() { return g_clipboard; }

bool ClipboardHasFormat(uint32_t format, const std::string& name) {
    if (g_clipboard.hooked)
        return g_clipboard.host.hasFormat &&
               g_clipboard.host.hasFormat(g_clipboard.context, format, name.empty() ? nullptr : name.c_str()) != 0;
    StoredClipboard stored = LoadFile();
    // CF_OEMTEXT queries are answered from the stored CF_TEXT item.
    if (format == CF_OEMTEXT) format = CF_TEXT;  // text is offered in both forms
    return FindItem(stored, format, name) != nullptr;
}

HWND ClipboardOwner() {
    if (g_clipboard.hooked) return g_clipboard.host.owner ? g_clipboard.host.owner(g_clipboard.context) : 0;
    return LoadFile().owner;
}

std::optional<std::string> ClipboardText() {
    if (g_clipboard.hooked) {
        std::optional<std::string> text;
        // A missing callback or a zero return means no text.
        if (!g_clipboard.host.getText || !g_clipboard.host.getText(g_clipboard.context, DeliverText, &text))
            return std::nullopt;
        return text;
    }
    StoredClipboard stored = LoadFile();
    if (const ClipboardItem* item = FindItem(stored, CF_TEXT, {})) return item->data;
    return std::nullopt;
}

bool SetClipboard(HWND owner, const std::vector<ClipboardItem>& items) {
    if (g_clipboard.hooked) {
        if (!g_clipboard.host.setData) return false;
        std::vector<QmClipboardItem> out;
        // The host items point into `items`, which must outlive the setData call.
        for (const ClipboardItem& item : items)
            out.push_back({item.format, item.name.empty() ? nullptr : item.name.c_str(), item.data.data(),
                           static_cast<uint32_t>(item.data.size())});
        return g_clipboard.host.setData(g_clipboard.context, owner, out.data(), static_cast<int32_t>(out.size())) != 0;
    }
    auto path = ClipboardFile();
    // The new item list replaces the file's whole previous contents.
    return path && WriteFileAtomically(*path, Serialize(StoredClipboard{owner, items}));
}

}  // namespace qm::platform

extern "C" QM_EXPORT void QmSetClipboardHook(const QmClipboardHost* host, void* ctx) {
    qm::platform::ClipboardState& state = qm::platform::Clipboard();
    // A null host removes the hook, and the clipboard falls back to the file.
    state.hooked = host != nullptr;
    // The host's callbacks are copied, so the caller's struct need not stay alive; ctx is kept as
    // given.
    state.host = host ? *host : QmClipboardHost{};
    state.context = host ? ctx : nullptr;
}
