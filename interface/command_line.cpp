// Reading the cart link's command line and argument file into one record.
#include "interface/command_line.h"

#include <cstdlib>

#include "platform/text.h"

namespace qm::cartlink {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether only blanks and then "/" (or the end, or a quoted word) follow position `pos`.
bool SlashFollows(std::string_view text, size_t pos) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    return pos >= text.size() || text[pos] == '/' || text[pos] == '"';
}

// Reads one word from `pos`; quotes inside a word group blanks and are dropped.
std::string ReadWord(std::string_view text, size_t& pos, bool joinBlanks) {
    std::string word;
    bool quotedStart = text[pos] == '"';
    for (;;) {
        while (pos < text.size() && !IsBlank(text[pos])) {
            if (text[pos] == '"') {
                size_t close = text.find('"', pos + 1);
                if (close == std::string_view::npos) close = text.size();
                word.append(text.substr(pos + 1, close - pos - 1));
                pos = close < text.size() ? close + 1 : close;
            } else {
                word += text[pos++];
            }
        }
        if (!joinBlanks || quotedStart || SlashFollows(text, pos)) return word;
        while (pos < text.size() && IsBlank(text[pos])) word += text[pos++];
    }
}

long ToNumber(std::string_view value) {
    std::string copy(value);
    return std::strtol(copy.c_str(), nullptr, 10);
}

// The switch names that take no value, compared case-sensitively.
struct FlagSwitch {
    std::string_view name;
    void (*apply)(CommandLine&);
};

void SetEditorCaller(CommandLine& out, Caller caller, bool popUps) {
    out.caller = caller;
    out.quitAfterProcess = true;
    if (popUps) out.allowPopUp = true;
}

constexpr FlagSwitch kFlagSwitches[] = {
    {"AddModify", [](CommandLine& c) { c.buttonType = 1; }},
    {"Checkout", [](CommandLine& c) { c.buttonType = 2; }},
    {"AllowPopUp", [](CommandLine& c) { c.allowPopUp = true; }},
    {"EWE", [](CommandLine& c) { SetEditorCaller(c, kEwe, true); }},
    {"FrontPage", [](CommandLine& c) { SetEditorCaller(c, kFrontPage, false); }},
    {"UltraEdit", [](CommandLine& c) { SetEditorCaller(c, kUltraEdit, true); }},
    {"AlwaysOnTop", [](CommandLine& c) { c.alwaysOnTop = true; }},
    {"InsertButton", [](CommandLine& c) { c.insertButton = true; }},
    // The installer's tools have always written the plural; it means the same.
    {"InsertButtons", [](CommandLine& c) { c.insertButton = true; }},
    {"Setup", [](CommandLine& c) { c.setup = true; }},
    {"AddNewButtons", [](CommandLine&) {}},
    {"shoppingcartarguments", [](CommandLine& c) { c.argumentFile = true; }},
    // Keys of the argument file: handled by its scan, never file names.
    {"Dreamweaver", [](CommandLine&) {}},
};

std::string UpToCommaOrBlank(std::string_view value) {
    size_t end = value.find_first_of(", \t");
    return std::string(value.substr(0, end));
}

// Applies a switch with a value ("Name=value"); false when the name is no such switch.
bool ApplyValueSwitch(std::string_view name, std::string_view value, CommandLine& out) {
    if (name == "Filename" || name == "html") {
        out.hasFilenameSwitch = true;
        out.filenameSwitch = std::string(value);
    } else if (name == "Offset") {
        ParseOffset(value, out);
    } else if (name == "Line") {
        out.hasLine = true;
        out.line = ToNumber(value);
    } else if (name == "Column") {
        out.hasColumn = true;
        out.column = ToNumber(value);
    } else if (name == "Install") {
        out.install = UpToCommaOrBlank(value);
    } else if (name == "Uninstall") {
        out.uninstall = UpToCommaOrBlank(value);
    } else if (name == "SiteRoot" || name == "CartID") {
        // argument-file keys: their values come from the file's own scan
    } else {
        return false;
    }
    return true;
}

// Applies a word that begins with "/" or "\"; false when it names no switch.
bool ApplySwitch(std::string_view body, CommandLine& out) {
    size_t eq = body.find('=');
    if (eq != std::string_view::npos) return ApplyValueSwitch(body.substr(0, eq), body.substr(eq + 1), out);
    for (const FlagSwitch& s : kFlagSwitches) {
        if (s.name == body) {
            s.apply(out);
            return true;
        }
    }
    return false;
}

// Whether `key` starts at `pos` as a word of its own (at the start or after a blank or quote).
bool AtWordStart(std::string_view text, size_t pos) {
    return pos == 0 || IsBlank(text[pos - 1]) || text[pos - 1] == '"';
}

// The first place of `key` at a word start; case-insensitive or exact.
size_t FindKey(std::string_view text, std::string_view key, bool ignoreCase) {
    size_t from = 0;
    for (;;) {
        size_t at = ignoreCase ? qm::FindNoCase(text, key, from) : text.find(key, from);
        if (at == std::string_view::npos || AtWordStart(text, at)) return at;
        from = at + 1;
    }
}

// A flag key counts only when the word ends with it ("/Checkout", not "/checkout.html").
bool HasFlagKey(std::string_view text, std::string_view key, bool ignoreCase) {
    size_t from = 0;
    for (;;) {
        size_t at = ignoreCase ? qm::FindNoCase(text, key, from) : text.find(key, from);
        if (at == std::string_view::npos) return false;
        size_t end = at + key.size();
        if (AtWordStart(text, at) && (end == text.size() || IsBlank(text[end]) || text[end] == '"'))
            return true;
        from = at + 1;
    }
}

std::string SiteRootValue(std::string_view rest) {
    if (!rest.empty() && rest[0] == '"') {
        size_t close = rest.find('"', 1);
        return std::string(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    }
    size_t end = rest.find(" /");
    std::string value(rest.substr(0, end));
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
    return value;
}

bool IsArgumentKeyWord(std::string_view word) {
    constexpr std::string_view kKeys[] = {"/Dreamweaver", "/Offset=", "/AddModify", "/Checkout",
                                          "/Setup", "/InsertButton", "/SiteRoot=", "/CartID="};
    for (std::string_view key : kKeys) {
        if (qm::StartsWithNoCase(word, 0, key)) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view text, bool joinBlanks) {
    std::vector<std::string> words;
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        if (pos >= text.size()) return words;
        words.push_back(ReadWord(text, pos, joinBlanks));
    }
}

bool NamesBlankTolerantCaller(std::string_view text) {
    for (const std::string& word : SplitWords(text, false)) {
        if (word == "/UltraEdit" || word == "\\UltraEdit") return true;
    }
    return HasFlagKey(text, "/Dreamweaver", true);
}

void ParseOffset(std::string_view value, CommandLine& out) {
    out.hasOffset = true;
    long start = ToNumber(value);
    size_t comma = value.find(',');
    long end = comma == std::string_view::npos ? 0 : ToNumber(value.substr(comma + 1));
    out.selectionStart = start > 0 ? uint32_t(start) : 0;
    out.selectionEnd = end > 0 ? uint32_t(end) : out.selectionStart;
}

void ParseCommandLine(std::string_view text, CommandLine& out) {
    bool joinBlanks = out.caller == kUltraEdit || out.caller == kDreamweaver || NamesBlankTolerantCaller(text);
    for (const std::string& word : SplitWords(text, joinBlanks)) {
        // "\" always starts a switch; "/" only for a known switch, since paths begin with it.
        if (word[0] == '\\') {
            ApplySwitch(std::string_view(word).substr(1), out);
            continue;
        }
        if (word[0] == '/' && ApplySwitch(std::string_view(word).substr(1), out)) continue;
        if (out.files.size() < kMaxFileNames) out.files.push_back(word);
    }
}

void ParseArgumentFile(std::string_view text, CommandLine& out) {
    if (HasFlagKey(text, "/Dreamweaver", true)) SetEditorCaller(out, kDreamweaver, true);
    size_t offset = FindKey(text, "/Offset=", true);
    if (offset != std::string_view::npos) {
        std::string_view rest = text.substr(offset + 8);
        ParseOffset(rest.substr(0, rest.find_first_of(" \t\r\n\"")), out);
    }
    if (HasFlagKey(text, "/AddModify", true)) out.buttonType = 1;
    if (HasFlagKey(text, "/Checkout", true)) out.buttonType = 2;
    if (HasFlagKey(text, "/Setup", false)) out.setup = true;
    if (HasFlagKey(text, "/InsertButton", false)) out.insertButton = true;
    size_t root = FindKey(text, "/SiteRoot=", false);
    if (root != std::string_view::npos) out.siteRoot = SiteRootValue(text.substr(root + 10));
    size_t cart = FindKey(text, "/CartID=", false);
    if (cart != std::string_view::npos) {
        std::string_view rest = text.substr(cart + 8);
        out.cartId = std::string(rest.substr(0, rest.find_first_of(" \t\r\n")));
    }
    // The words give the page's file name; the keys above are not file names.
    CommandLine words;
    words.caller = out.caller;
    ParseCommandLine(text, words);
    for (const std::string& file : words.files) {
        if (IsArgumentKeyWord(file)) continue;
        if (out.files.size() < kMaxFileNames) out.files.push_back(file);
    }
}

}  // namespace qm::cartlink
