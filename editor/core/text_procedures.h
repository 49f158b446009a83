// Text procedures of the editor: cleaning stored values and taking apart the library's records
// (quoted exchange values, bar-joined texts, "&name=value" special commands).
#pragma once

#include <string>

namespace qm::editor {

// Blanks removed at both ends; when strict, CR LF pairs and tabs removed, the text cut at its
// first NUL, and every character with a code 1-31 or 127-255 removed; runs of blanks become one.
std::string CleanText(const std::string& text, bool strict);

// Takes the next value of an exchange record ("a","b",...): the text after the record's
// opening quote up to the next `","`; the record keeps the rest from the next value's opening
// quote. The last value ("z" with nothing after it) is taken too and empties the record.
// Without either form the value is empty and the record unchanged.
std::string NextQuotedValue(std::string& record);

// The part before the first "|"; `text` keeps the part after it. Without a bar the whole text
// is the first part and `text` becomes empty.
std::string SplitAtBar(std::string& text);

// Takes the next "&name=value" pair: `commands` keeps the rest from the next "&" (empty after
// the last pair). Without "&" or "=" both results are empty and false is returned.
bool NextSpecialCommand(std::string& commands, std::string& name, std::string& value);

}  // namespace qm::editor

namespace qm::editor {
// Whether the bytes are well-formed UTF-8 (the page's texts are shown as UTF-8 when they are,
// else as Latin-1, so that every byte comes back unchanged).
bool IsValidUtf8(const std::string& text);
}  // namespace qm::editor
