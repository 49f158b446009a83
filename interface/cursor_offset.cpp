// Line and column to byte offset, with the line end pairs the editors write.
#include "interface/cursor_offset.h"

namespace qm::cartlink {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The position just after the line end that starts at `pos`.
size_t PastLineEnd(std::string_view text, size_t pos) {
    char first = text[pos++];
    if (pos < text.size() && IsLineEnd(text[pos]) && text[pos] != first) ++pos;
    return pos;
}

}  // namespace

size_t LineColumnToOffset(std::string_view text, long line, long column) {
    size_t pos = 0;
    for (long skipped = 1; skipped < line; ++skipped) {
        while (pos < text.size() && !IsLineEnd(text[pos])) ++pos;
        if (pos >= text.size()) return text.size();
        pos = PastLineEnd(text, pos);
    }
    for (long moved = 1; moved < column && pos < text.size() && !IsLineEnd(text[pos]); ++moved) ++pos;
    return pos;
}

}  // namespace qm::cartlink
