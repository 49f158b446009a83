// The backward walk that finds the button under the cursor.
#include "session/button_locator.h"

#include "common/service_addresses.h"
#include "platform/text.h"

namespace qm::session {

namespace {


// Just after the first `word` from `from` on, or nothing.
std::optional<size_t> EndAfter(std::string_view text, size_t from, std::string_view word) {
    // Searches from `from` on, ignoring case; the result is the offset past `word`, so "</A>"
    // found at 40 gives 44.
    size_t found = FindNoCase(text, word, from);
    if (found == std::string_view::npos) return std::nullopt;
    return found + word.size();
}

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The "<" of the tag before `position`, or npos.
size_t PrecedingTag(std::string_view text, size_t position) {
    // At 0 nothing lies before; otherwise rfind looks at position - 1 and earlier, so a '<' at
    // `position` itself is not returned.
    if (position == 0) return std::string_view::npos;
    size_t open = text.rfind('<', position - 1);
    return open;
}

size_t StartOfWalk(std::string_view text, size_t cursor) {
    // When the cursor sits on the '<' of any tag but a link, picture or form, the walk starts one
    // byte before it, so a tag such as "</A>" under the cursor is not taken as the first tag met.
    if (cursor >= text.size() || text[cursor] != '<') return cursor;
    if (StartsWithNoCase(text, cursor, "<A HREF") || StartsWithNoCase(text, cursor, "<IMG") ||
        StartsWithNoCase(text, cursor, "<FORM"))
        return cursor;
    return cursor == 0 ? 0 : cursor - 1;
}

}  // namespace

std::optional<ButtonSpan> LocateButton(std::string_view text, size_t cursor) {
    if (cursor > text.size() || text.empty()) return std::nullopt;
    bool searching = true;
    std::optional<ButtonSpan> image;
    // The first tag met going back decides: a link or picture gives the button and any other tag
    // ends the search; after that only a form with "</FORM>" after the cursor is returned, winning
    // over a picture. A cursor at the text's end starts the walk past the last byte, which the
    // size test skips.
    for (size_t i = StartOfWalk(text, cursor) + 1; i-- > 0;) {
        if (i >= text.size() || text[i] != '<') continue;
        if (StartsWithNoCase(text, i, "<FORM")) {
            auto end = EndAfter(text, cursor, "</FORM>");
            if (end) return ButtonSpan{i, *end};
            continue;
        }
        if (!searching) continue;
        // The blank after "<A" keeps tags such as "<ABBR" from counting as links.
        if (StartsWithNoCase(text, i, "<A") && i + 2 < text.size() && IsBlank(text[i + 2])) {
            auto end = EndAfter(text, cursor, "</A>");
            if (end) return ButtonSpan{i, *end};
            searching = false;
            continue;
        }
        if (StartsWithNoCase(text, i, "<IMG")) {
            auto end = EndAfter(text, cursor, ">");
            if (!end) {
                searching = false;
                continue;
            }
            image = ButtonSpan{i, *end};
            size_t before = PrecedingTag(text, i);
            if (before != std::string_view::npos && StartsWithNoCase(text, before, "<A HREF")) {
                if (auto linkEnd = EndAfter(text, cursor, "</A>")) image = ButtonSpan{before, *linkEnd};
                // The walk goes on below the link's tag, so that tag is not met again.
                i = before;
            }
            searching = false;  // only an enclosing form may still widen the button
            continue;
        }
        searching = false;
    }
    return image;
}

std::optional<size_t> PayPalFormCursor(std::string_view text, bool* domainFound) {
    std::string domain = ServiceAddress(Service::PayPalDomain);
    std::optional<size_t> cursor;
    *domainFound = false;
    // The domain is matched with case; each later occurrence with a "<form" before it replaces the
    // cursor, so the last one wins, and "<form" at 10 gives 15.
    for (size_t at = text.find(domain); at != std::string_view::npos; at = text.find(domain, at + 1)) {
        *domainFound = true;
        size_t form = std::string_view::npos;
        for (size_t i = at; i-- > 0;)
            if (StartsWithNoCase(text, i, "<form")) {
                form = i;
                break;
            }
        if (form != std::string_view::npos) cursor = form + 5;
    }
    return cursor;
}

}  // namespace qm::session
