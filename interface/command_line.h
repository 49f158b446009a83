// The cart link's command line and argument file: the words, the switches and what they ask.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::cartlink {

// The callers the switches name (the numbers the program has always used).
enum Caller : int32_t { kNoCaller = 0, kEwe = 11, kFrontPage = 12, kUltraEdit = 13, kDreamweaver = 14 };

// Everything one command line (and argument file) asks for.
struct CommandLine {
    int32_t buttonType = 0;          // 1 add or modify, 2 checkout, 0 not given
    int32_t caller = kNoCaller;
    bool quitAfterProcess = false;   // set by every editor switch
    bool allowPopUp = false;         // AllowPopUp, EWE, UltraEdit, Dreamweaver
    bool hasFilenameSwitch = false;  // Filename= or html= given
    std::string filenameSwitch;
    bool hasOffset = false;
    uint32_t selectionStart = 0;
    uint32_t selectionEnd = 0;
    bool hasLine = false, hasColumn = false;
    long line = 0, column = 0;
    bool alwaysOnTop = false;
    std::string install;    // Install= name, up to "," or blank
    std::string uninstall;  // Uninstall= name
    bool insertButton = false;
    bool setup = false;
    bool argumentFile = false;  // "/shoppingcartarguments": read the argument file
    std::string siteRoot;       // argument file only
    std::string cartId;         // argument file only
    std::vector<std::string> files;  // at most 10; the first is used
};

inline constexpr size_t kMaxFileNames = 10;

// Splits a command line into words: blanks separate, double quotes group (and are dropped).
// With `joinBlanks` (UltraEdit and Dreamweaver) an unquoted word runs on over blanks until a
// blank that is followed, after more blanks, by "/" (or the end).
std::vector<std::string> SplitWords(std::string_view text, bool joinBlanks);

// Whether the text names the UltraEdit or Dreamweaver caller, so that file names may hold blanks.
bool NamesBlankTolerantCaller(std::string_view text);

// Applies the switches and file names of a command line to `out`.
void ParseCommandLine(std::string_view text, CommandLine& out);

// Applies the keys of an argument file ("/Dreamweaver", "/Offset=", ...) found anywhere in its
// text at the start of a word; the words are then read as a command line for the file name.
void ParseArgumentFile(std::string_view text, CommandLine& out);

// "n[,m]": start n and end m; a missing or non-positive m means m = n.
void ParseOffset(std::string_view value, CommandLine& out);

}  // namespace qm::cartlink
