// Locating the button around the cursor in a page text: a link, a picture (with the link
// around it) or an enclosing form, found by walking backwards from the cursor.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace qm::session {

struct ButtonSpan {
    size_t start = 0;
    size_t end = 0;  // just after the button's last byte
};

// The button around `cursor` (a cursor at the end counts as after the text), or nothing.
std::optional<ButtonSpan> LocateButton(std::string_view text, size_t cursor);

// The PayPal fallback: the offset just after the nearest "<form" before the last occurrence of
// PayPal's domain name that has one; nothing when the domain name does not occur.
std::optional<size_t> PayPalFormCursor(std::string_view text, bool* domainFound);

}  // namespace qm::session
