// quillmart reg: reads, writes, deletes, lists, exports and imports the settings store
// (REGEDIT4 text for export and import).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/core/args.h"
#include "cli/commands.h"
#include "platform/registry_store.h"

namespace qm::cli {

namespace {

using platform::RegResult;
using platform::RegType;
using platform::RegValue;
using platform::RootKey;

// Usage prints this text after any problem line.
constexpr const char* kUsage =
    "usage: quillmart reg get KEY NAME\n"
    "       quillmart reg set KEY NAME VALUE [--dword]\n"
    "       quillmart reg delete KEY [NAME]\n"
    "       quillmart reg list KEY\n"
    "       quillmart reg export [KEY] > FILE.reg\n"
    "       quillmart reg import FILE.reg\n"
    "KEY begins with its root: HKEY_LOCAL_MACHINE\\SOFTWARE\\... (HKLM and HKCU also do).\n";

// An import's first line must equal this header once its trailing blanks are removed; every export
// begins with it and a blank line.
constexpr std::string_view kHeader = "REGEDIT4";

// A root key and the path below it; an empty path stands for the root itself.
struct KeyName {
    RootKey root;
    std::string path;
};

// Writes the problem, when there is one, and then the usage text to stderr, and always returns 2.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::fprintf(stderr, "quillmart reg: %s\n", problem.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// "ROOT\path\below": the root's name (full or short, any case) and the rest.
std::optional<KeyName> ParseKey(std::string_view text) {
    // Without a backslash, substr takes the whole text as the root name. "HKCU\Software\X" gives
    // the root from "HKCU" and path "Software\X"; "HKCU" and "HKCU\" both give an empty path.
    size_t slash = text.find('\\');
    std::string_view rootName = text.substr(0, slash);
    std::optional<RootKey> root = platform::RootKeyFromUserName(rootName);
    if (!root) return std::nullopt;
    std::string path = slash == std::string_view::npos ? "" : std::string(text.substr(slash + 1));
    return KeyName{*root, path};
}

// The root's name comes from RootKeyName, joined to a non-empty path with a backslash.
std::string FullName(const KeyName& key) {
    std::string name(platform::RootKeyName(key.root));
    return key.path.empty() ? name : name + "\\" + key.path;
}

// ---- REGEDIT4 text ----------------------------------------------------------------------

std::string Quoted(std::string_view text) {
    // Only backslash and double quote get a backslash in front: a"b becomes "a\"b".
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// A string holding line breaks or NUL cannot stand between quotes; it is written as hex(1)
// bytes with their terminator.
std::string ValueLine(const RegValue& value) {
    // An empty value name is written as @, the default value.
    std::string line = value.name.empty() ? "@" : Quoted(value.name);
    line += '=';
    if (value.type == RegType::Dword) {
        char number[16];
        // A DWORD is written as eight lower-case hex digits, so 255 becomes dword:000000ff.
        std::snprintf(number, sizeof number, "dword:%08x", value.number);
        return line + number;
    }
    // The string_view has an explicit length of 3 so that the NUL is among the characters searched
    // for; a plain C string would end before it.
    if (value.text.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos)
        return line + Quoted(value.text);
    // Each byte becomes two hex digits and a comma, so "A\nB" is written as hex(1):41,0a,42,00.
    line += "hex(1):";
    for (unsigned char byte : value.text) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x,", byte);
        line += hex;
    }
    return line + "00";
}

// A root holds no values, so it gets no heading of its own; its subkeys follow.
void ExportKey(RootKey root, const std::string& path, std::string& out) {
    // Only non-root keys get a bracketed heading and a closing blank line; lines end in CRLF.
    if (!path.empty()) out += "[" + FullName({root, path}) + "]\r\n";
    // A key whose values cannot be enumerated contributes no value lines instead of failing the
    // export.
    for (const RegValue& value : platform::EnumValues(root, path).value_or(std::vector<RegValue>{}))
        out += ValueLine(value) + "\r\n";
    if (!path.empty()) out += "\r\n";
    std::vector<std::string> subkeys =
        platform::EnumSubkeys(root, path).value_or(std::vector<std::string>{});
    // Subkeys are exported depth first, each path built from its parent's; a root's subkeys get no
    // leading backslash.
    for (const std::string& name : subkeys)
        ExportKey(root, path.empty() ? name : path + "\\" + name, out);
}

// ---- Parsing an import ----------------------------------------------------------------

struct Operation {
    // name empty means the default value; text is used by SetString and number by SetDword.
    enum Kind { CreateKey, DeleteKey, SetString, SetDword, DeleteValue } kind;
    RootKey root;
    std::string path;
    std::string name;
    std::string text;
    uint32_t number = 0;
};

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A quoted text at `pos` with \\ and \" escapes; `pos` moves past the closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, size_t& pos) {
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c == '\\') {
            if (++pos >= line.size()) return std::nullopt;
            c = line[pos];
            if (c != '\\' && c != '"') return std::nullopt;
        }
        text += c;
    }
    return std::nullopt;
}

// Also true when pos is at or past the end of the line.
bool OnlyBlanksFrom(std::string_view line, size_t pos) {
    return line.find_first_not_of(" \t", pos) == std::string_view::npos;
}

// "hex(1):41,42,00": the bytes, the final terminator dropped.
std::optional<std::string> ReadHexString(std::string_view data) {
    // Each comma-separated item must be one or two hex digits after its blanks are trimmed. An
    // empty item or a trailing comma rejects the whole string. Empty data gives an empty string.
    std::string bytes;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = data.find(',', pos);
        std::string_view item = data.substr(pos, end == std::string_view::npos ? end : end - pos);
        size_t first = item.find_first_not_of(" \t"), last = item.find_last_not_of(" \t");
        item = first == std::string_view::npos ? std::string_view()
                                               : item.substr(first, last - first + 1);
        if (item.empty() || item.size() > 2 || !IsHexDigit(item[0]) ||
            (item.size() == 2 && !IsHexDigit(item[1])))
            return std::nullopt;
        // The item has already been checked as hex, so strtoul reads all of it.
        bytes += static_cast<char>(std::strtoul(std::string(item).c_str(), nullptr, 16));
        if (end == std::string_view::npos) break;
        pos = end + 1;
        if (pos == data.size()) return std::nullopt;  // a trailing comma
    }
    // Only one final NUL is dropped; "41,42,00" gives "AB".
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    return bytes;
}

// At most eight hex digits, so the value always fits in 32 bits.
std::optional<uint32_t> ReadDword(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    for (char c : digits)
        if (!IsHexDigit(c)) return std::nullopt;
    return static_cast<uint32_t>(std::strtoul(std::string(digits).c_str(), nullptr, 16));
}

// One value line of the current key.
std::optional<Operation> ParseValueLine(std::string_view line, const KeyName& key) {
    // The operation starts as a SetString on the current key. The caller only passes lines that
    // begin with " or @, so reading line[0] is in range.
    Operation op{Operation::SetString, key.root, key.path, {}, {}, 0};
    size_t pos = 0;
    if (line[0] == '@') {
        pos = 1;
    } else {
        std::optional<std::string> name = ReadQuoted(line, pos);
        if (!name) return std::nullopt;
        op.name = *name;
    }
    // The = must follow the name directly; a blank before it makes the line malformed.
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    std::string_view data = line.substr(pos + 1);
    // After a quoted string, only blanks may follow the closing quote.
    if (data.substr(0, 1) == "\"") {
        size_t at = 0;
        std::optional<std::string> text = ReadQuoted(data, at);
        if (!text || !OnlyBlanksFrom(data, at)) return std::nullopt;
        op.text = *text;
        return op;
    }
    while (!data.empty() && (data.back() == ' ' || data.back() == '\t')) data.remove_suffix(1);
    // A value of "-" deletes the named value.
    if (data == "-") {
        op.kind = Operation::DeleteValue;
        return op;
    }
    if (data.substr(0, 6) == "dword:") {
        std::optional<uint32_t> number = ReadDword(data.substr(6));
        if (!number) return std::nullopt;
        op.kind = Operation::SetDword;
        op.number = *number;
        return op;
    }
    // hex(1) data stays a SetString, holding the decoded bytes.
    if (data.substr(0, 7) == "hex(1):") {
        std::optional<std::string> text = ReadHexString(data.substr(7));
        if (!text) return std::nullopt;
        op.text = *text;
        return op;
    }
    // Any other data form, such as other hex types, is malformed, and the whole import then fails.
    return std::nullopt;
}

// "[ROOT\path]" or "[-ROOT\path]".
std::optional<Operation> ParseKeyLine(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    // The caller only passes lines that begin with '['; after trailing blanks are trimmed, the
    // line must also end with ']'.
    if (line.size() < 2 || line.back() != ']') return std::nullopt;
    std::string_view inner = line.substr(1, line.size() - 2);
    // A leading '-' inside the brackets turns the line into a DeleteKey.
    bool remove = !inner.empty() && inner[0] == '-';
    if (remove) inner.remove_prefix(1);
    std::optional<KeyName> key = ParseKey(inner);
    if (!key) return std::nullopt;
    bool anyName = false;
    size_t start = 0;
    // The loop checks every backslash-separated part, the last one included because of <=, against
    // kMaxKeyNameLength. Empty parts pass, but at least one part must be non-empty: "HKCU\" is
    // rejected, while "HKCU\a\\b" is accepted.
    while (start <= key->path.size()) {
        size_t end = key->path.find('\\', start);
        if (end == std::string::npos) end = key->path.size();
        if (end - start > platform::kMaxKeyNameLength) return std::nullopt;
        anyName = anyName || end > start;
        start = end + 1;
    }
    if (!anyName) return std::nullopt;  // a root alone holds no values here
    return Operation{remove ? Operation::DeleteKey : Operation::CreateKey, key->root, key->path,
                     {}, {}, 0};
}

// The lines of a file without their line ends, continuation lines ("\" at the end) joined;
// each with the number of the line it starts on.
std::vector<std::pair<int, std::string>> LogicalLines(const std::string& content) {
    // Line numbers count physical lines, so a joined line keeps the number of its first physical
    // line.
    std::vector<std::pair<int, std::string>> lines;
    int number = 0;
    bool continuing = false;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(pos, end - pos);
        // A final line without '\n' is still read, and a trailing '\n' adds no empty line because
        // the loop stops at the end of the content.
        pos = end + 1;
        ++number;
        // This removes the CR of a CRLF line end.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (continuing) {
            size_t first = line.find_first_not_of(" \t");
            // A continued line loses its leading blanks and is appended to the logical line before
            // it; continuing is only ever set after a push, so lines.back() exists.
            lines.back().second += first == std::string::npos ? "" : line.substr(first);
        } else {
            lines.push_back({number, line});
        }
        std::string& current = lines.back().second;
        // A line continues only when it ends in a backslash and holds "=hex", so a quoted value
        // ending in a backslash is not joined. The backslash itself is dropped.
        continuing = !current.empty() && current.back() == '\\' &&
                     current.find("=hex") != std::string::npos;
        if (continuing) current.pop_back();
    }
    return lines;
}

// Every change of the file, or the number of its first malformed line.
std::optional<std::vector<Operation>> ParseRegFile(const std::string& content, int& badLine) {
    std::vector<std::pair<int, std::string>> lines = LogicalLines(content);
    std::vector<Operation> operations;
    // badLine stays 1 when the file is empty or its header is wrong.
    badLine = 1;
    if (lines.empty()) return std::nullopt;
    std::string header = lines[0].second;
    while (!header.empty() && (header.back() == ' ' || header.back() == '\t')) header.pop_back();
    if (header != kHeader) return std::nullopt;
    std::optional<KeyName> current;
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto& [number, line] = lines[i];
        badLine = number;
        // Blank lines and lines starting with ';' are skipped; an empty line counts as blank, so
        // line[0] is only read on a non-empty line.
        if (OnlyBlanksFrom(line, 0) || line[0] == ';') continue;
        std::optional<Operation> op;
        // Only a created key becomes the target of later value lines. A value line with no current
        // key, or a line of any other form, leaves op empty and fails the parse at this line.
        if (line[0] == '[') {
            op = ParseKeyLine(line);
            if (op && op->kind == Operation::CreateKey)
                current = KeyName{op->root, op->path};
            else if (op)
                current.reset();  // values after a deleted key have nowhere to go
        } else if ((line[0] == '"' || line[0] == '@') && current) {
            op = ParseValueLine(line, *current);
        }
        if (!op) return std::nullopt;
        operations.push_back(std::move(*op));
    }
    // badLine is 0 when the parse succeeds.
    badLine = 0;
    return operations;
}

// Deletions that find nothing count as done, so a file removing absent keys or values still
// imports. Creating a key or setting a value must return Success.
bool Apply(const Operation& op) {
    switch (op.kind) {
        case Operation::CreateKey:
            return platform::CreateKey(op.root, op.path) == RegResult::Success;
        case Operation::DeleteKey: {
            RegResult result = platform::DeleteTree(op.root, op.path);
            return result == RegResult::Success || result == RegResult::NotFound;
        }
        case Operation::SetString:
            return platform::SetString(op.root, op.path, op.name, op.text) == RegResult::Success;
        case Operation::SetDword:
            return platform::SetDword(op.root, op.path, op.name, op.number) == RegResult::Success;
        case Operation::DeleteValue: {
            RegResult result = platform::DeleteValue(op.root, op.path, op.name);
            return result == RegResult::Success || result == RegResult::NotFound;
        }
    }
    return false;
}

// ---- The sub-commands -------------------------------------------------------------------

int Get(const KeyName& key, const std::string& name) {
    // Any result other than Success is reported as a missing value, with exit 1.
    RegValue value;
    RegResult result = platform::QueryValue(key.root, key.path, name, SIZE_MAX, value);
    if (result != RegResult::Success) {
        std::fprintf(stderr, "quillmart reg: no value \"%s\" in %s\n", name.c_str(),
                     FullName(key).c_str());
        return 1;
    }
    // A DWORD is printed in decimal and a string as its raw bytes, each followed by a newline.
    std::string text = value.type == RegType::Dword ? std::to_string(value.number) : value.text;
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

// Base 0 accepts a 0x prefix for hex and a leading 0 for octal: "0x10" gives 16 and "010" gives 8.
// A leading '-', trailing characters, an out-of-range value or anything above UINT32_MAX is
// rejected.
std::optional<uint32_t> ParseNumber(const std::string& text) {
    if (text.empty() || text[0] == '-') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    unsigned long long number = std::strtoull(text.c_str(), &end, 0);
    if (errno || *end || number > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(number);
}

// With --dword, the number is checked first, and a bad one is a usage error (2). The key is
// created before the value is written, both inside one transaction; any result other than Success
// exits 1.
int Set(const KeyName& key, const std::string& name, const std::string& text, bool dword) {
    std::optional<uint32_t> number;
    if (dword && !(number = ParseNumber(text))) return Usage("not a 32-bit number: " + text);
    RegResult result = platform::RunInTransaction([&] {
        if (platform::CreateKey(key.root, key.path) != RegResult::Success) return false;
        RegResult stored = dword ? platform::SetDword(key.root, key.path, name, *number)
                                 : platform::SetString(key.root, key.path, name, text);
        return stored == RegResult::Success;
    });
    if (result != RegResult::Success) {
        std::fprintf(stderr, "quillmart reg: cannot write %s\n", FullName(key).c_str());
        return 1;
    }
    return 0;
}

// With a name, only that value is deleted; without one, the whole tree is deleted. NotFound gets
// its own message, and both failures exit 1.
int Delete(const KeyName& key, const std::optional<std::string>& name) {
    RegResult result = name ? platform::DeleteValue(key.root, key.path, *name)
                            : platform::DeleteTree(key.root, key.path);
    if (result == RegResult::Success) return 0;
    if (result == RegResult::NotFound)
        std::fprintf(stderr, "quillmart reg: %s%s not found\n", FullName(key).c_str(),
                     name ? (" value \"" + *name + "\"").c_str() : "");
    else
        std::fprintf(stderr, "quillmart reg: cannot delete in %s\n", FullName(key).c_str());
    return 1;
}

// Both enumerations must succeed, or the key is reported as not found. Subkeys are printed first
// with a trailing backslash, then the values in REGEDIT4 value-line form, ending in '\n' rather
// than the CRLF that export uses.
int List(const KeyName& key) {
    auto subkeys = platform::EnumSubkeys(key.root, key.path);
    auto values = platform::EnumValues(key.root, key.path);
    if (!subkeys || !values) {
        std::fprintf(stderr, "quillmart reg: %s not found\n", FullName(key).c_str());
        return 1;
    }
    for (const std::string& name : *subkeys) std::printf("%s\\\n", name.c_str());
    for (const RegValue& value : *values) {
        std::string line = ValueLine(value);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    return 0;
}

// With a key, that key must exist. Without one, each of the five roots is exported from the top,
// and roots get no heading.
int Export(const std::optional<KeyName>& key) {
    std::string out = std::string(kHeader) + "\r\n\r\n";
    if (key) {
        if (!platform::KeyExists(key->root, key->path)) {
            std::fprintf(stderr, "quillmart reg: %s not found\n", FullName(*key).c_str());
            return 1;
        }
        ExportKey(key->root, key->path, out);
    } else {
        for (RootKey root : {RootKey::ClassesRoot, RootKey::CurrentUser, RootKey::LocalMachine,
                             RootKey::Users, RootKey::CurrentConfig})
            ExportKey(root, "", out);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// The whole file is parsed before anything is applied, so a malformed line imports nothing. All
// operations then run in one transaction, and the first failing Apply stops it. Exit 2 means
// unreadable or malformed; exit 1 means the import could not be applied.
int Import(const std::string& file) {
    std::optional<std::string> content = ReadFile(file);
    if (!content) {
        std::fprintf(stderr, "quillmart reg: cannot read %s\n", file.c_str());
        return 2;
    }
    int badLine = 0;
    std::optional<std::vector<Operation>> operations = ParseRegFile(*content, badLine);
    if (!operations) {
        std::fprintf(stderr, "quillmart reg: %s line %d: malformed line; nothing imported\n",
                     file.c_str(), badLine);
        return 2;
    }
    RegResult result = platform::RunInTransaction([&] {
        for (const Operation& op : *operations)
            if (!Apply(op)) return false;
        return true;
    });
    if (result != RegResult::Success) {
        std::fprintf(stderr, "quillmart reg: cannot import %s; nothing imported\n", file.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// The positional words hold the action first and its operands after it; --dword is the only flag
// accepted.
int RunReg(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--dword"}, {});
    if (!args.error.empty()) return Usage(args.error);
    const std::vector<std::string>& words = args.files;
    if (words.empty()) return Usage("");
    const std::string& action = words[0];
    size_t count = words.size() - 1;
    // import is handled before any key is parsed, because its operand is a file name.
    if (action == "import") return count == 1 ? Import(words[1]) : Usage("import needs one file");
    // export with no key exports every root.
    if (action == "export" && count == 0) return Export(std::nullopt);
    if (count == 0) return Usage(action + " needs a key");
    std::optional<KeyName> key = ParseKey(words[1]);
    if (!key) return Usage("unknown root key in " + words[1]);
    if (action == "export" && count == 1) return Export(key);
    if (action == "get" && count == 2) return Get(*key, words[2]);
    if (action == "set" && count == 3) return Set(*key, words[2], words[3], args.Has("--dword"));
    // Deleting a whole key whose path is empty or only backslashes would delete a root, so it is
    // refused. Deleting a named value under a root is still allowed.
    if (action == "delete" && count == 1 && key->path.find_first_not_of('\\') == std::string::npos)
        return Usage("a root key cannot be deleted");
    if (action == "delete" && count <= 2)
        return Delete(*key, count == 2 ? std::optional<std::string>(words[2]) : std::nullopt);
    if (action == "list" && count == 1) return List(*key);
    // Any other pairing of action and operand count is a usage error.
    return Usage("unknown use of reg " + action);
}

}  // namespace qm::cli
