// Pieces shared by the form, link and payment-service writers: messages, value encoding,
// the generator mark, attribute checks, special commands, the old link and the link's tail.
#include "engine/write/button_common.h"

#include <algorithm>
#include <cstdio>

#include "common/caller.h"
#include "engine/scan/character_references.h"
#include "platform/text.h"
#include "engine/model/button_state.h"
#include "engine/scan/tag_attributes.h"
#include "engine/model/value_sets.h"
#include "platform/message_box.h"

namespace qm {

namespace {

constexpr size_t npos = std::string_view::npos;
// The one shared state that Buttons() returns and ResetButtons() replaces. Attribute texts
// rewritten by CheckAttribute are kept in its `texts`, and the record points into them, so such a
// record must not be used after ResetButtons.
ButtonState g_buttons;

bool StartsWith(std::string_view text, std::string_view word) { return text.substr(0, word.size()) == word; }

// Only the ' ' character is removed; tabs and line ends stay.
void RemoveBlanks(std::string& text) { text.erase(std::remove(text.begin(), text.end(), ' '), text.end()); }

// The text is copied into a std::string so that "%s" gets a terminated string. Output longer than
// 255 characters is cut by snprintf. The format must take an int first and may take one string
// after it.
std::string Format(const char* format, int number, std::string_view text = {}) {
    char buffer[256];
    std::string value(text);
    std::snprintf(buffer, sizeof buffer, format, number, value.c_str());
    return buffer;
}

// The "|KIND" that starts at `bar`, or empty.
std::string_view KindAt(std::string_view text, size_t bar) {
    // The first entry of kAttributeKinds that the text after the bar begins with wins. It is a
    // prefix match, so the order of kAttributeKinds decides between kinds that begin alike.
    for (std::string_view kind : kAttributeKinds)
        if (text.compare(bar + 1, kind.size(), kind) == 0) return kind;
    return {};
}

// Rewrites a closing "PredefinedList<n>" (n at least 1) after `from` as "merchPDA<n>".
bool RewritePredefinedList(std::string& text, size_t from) {
    constexpr std::string_view kList = "PredefinedList", kMerch = "merchPDA";
    // The last "PredefinedList" is taken, and it must lie after the kind's bar. Everything after
    // it must be digits, so it has to close the text. For example "|PredefinedList3" becomes
    // "|merchPDA3", while "PredefinedList0", "PredefinedList00" and "PredefinedList3x" are left
    // alone.
    size_t at = text.rfind(kList);
    if (at == std::string::npos || at < from) return false;
    std::string_view digits = std::string_view(text).substr(at + kList.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != npos) return false;
    if (digits.find_first_not_of('0') == npos) return false;  // the number must be at least 1
    text.replace(at, kList.size(), kMerch);
    return true;
}

}  // namespace

ButtonState& Buttons() { return g_buttons; }
void ResetButtons() { g_buttons = ButtonState{}; }

void ShowError(std::string_view text, const char* caption) {
    platform::ShowMessageBox(0, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

void ShowWarning(std::string_view text) {
    platform::ShowMessageBox(0, text, kUtilityCaption, MB_OK | MB_ICONEXCLAMATION);
}

// A null price counts as empty and gives no warning. Only the first disallowed character is
// reported; for example "12.50$" warns about "$" and then stops.
void CheckPrice(const char* price) {
    for (const char* c = price ? price : ""; *c; ++c) {
        if ((*c >= '0' && *c <= '9') || *c == ',' || *c == '.' || *c == '-') continue;
        std::string message = "The price " + std::string(price) + " has disallowed character " + *c + ".";
        ShowWarning(message);
        return;
    }
}

// For example "A&B C" becomes "A%26B%20C", or "A%2526B%20C" in a script link. Sixteen extra bytes
// are reserved for the expansions.
std::string EncodeValue(std::string_view value, bool inScript) {
    std::string out;
    out.reserve(value.size() + 16);
    for (char c : value) {
        switch (c) {
            case ' ': out += "%20"; break;
            case '"': out += "0x22"; break;
            case '#': out += "0x23"; break;
            case '\'': out += inScript ? "\\x27" : "%27"; break;
            // A javascript: link is percent-decoded once before its script runs, so its "&"
            // is escaped twice to reach the cart as "%26" and not split the value.
            case '&': out += inScript ? "%2526" : "%26"; break;
            case '=': out += "0x3D"; break;
            // Form decoders read "+" as a blank.
            case '+': out += inScript ? "%252B" : "%2B"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {

// Only capital A to F count, so "0xab" is not treated as an old escape and passes through
// unchanged.
bool CapitalHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Whether `c` at `at` must be escaped in a payment-service link: the query's own characters,
// bytes outside printable ASCII, and the start of an old escape ("0x"/"\x" with a capital
// hexadecimal digit) that the readers would otherwise decode.
bool NeedsPercent(std::string_view value, size_t at) {
    // Blanks, control bytes, DEL and every byte of 0x80 or above are escaped. This means each byte
    // of a multi-byte UTF-8 character gets its own "%XX".
    const unsigned char c = static_cast<unsigned char>(value[at]);
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
        case '"': case '#': case '=': case '&': case '\'': case '+': case '%':
        case '<': case '>': case '\\': return true;
        case '0':
            // The bound check makes sure the third character exists, so a value that ends in "0x"
            // keeps its "0". For example "0x1F" becomes "%30x1F", while "0xg" is unchanged.
            return at + 2 < value.size() && value[at + 1] == 'x' && CapitalHex(value[at + 2]);
        default: return false;
    }
}

}  // namespace

std::string EncodeStandard(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() + 16);
    for (size_t i = 0; i < value.size(); ++i) {
        if (!NeedsPercent(value, i)) {
            out += value[i];
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(value[i]);
        out += '%';
        // The high nibble comes first, then the low one: '&' (0x26) becomes "%26" and '%' becomes
        // "%25".
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// Only '"', '&' and '<' are escaped, because the value sits inside double quotes. '>' and '\''
// stay as they are; for example a"b&c becomes a&quot;b&amp;c.
void AppendFormValue(std::string& out, std::string_view value) {
    for (size_t pos = 0; pos < value.size();) {
        const size_t special = value.find_first_of("\"&<", pos);
        if (special == std::string_view::npos) {
            out += value.substr(pos);
            break;
        }
        out += value.substr(pos, special - pos);
        out += value[special] == '"' ? "&quot;" : value[special] == '&' ? "&amp;" : "&lt;";
        pos = special + 1;
    }
}

std::string FormValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    AppendFormValue(out, value);
    return out;
}

// A caller whose name begins with "Front" or "Quillmart" is written by name; any other caller is
// marked "FrontPage". For example name "FrontPage", plugin version "4" and system version "10"
// give "&Generator=FrontPage_plugin_Fp4_on_10".
void AppendGenerator(std::string& out, bool inScript) {
    const CallerState& caller = Caller();
    const bool front = StartsWith(caller.name, "Front");
    std::string text = "&Generator=";
    if (front || StartsWith(caller.name, "Quillmart")) {
        text += EncodeValue(caller.name, inScript);
        if (!caller.pluginVersion.empty()) {
            if (front) text += "_plugin_Fp";
            // A "Quillmart" caller gets its plugin version appended directly, without
            // "_plugin_Fp".
            text += caller.pluginVersion;
        }
    } else {
        // Here the caller's own name appears only when a plugin version exists.
        text += "FrontPage";
        if (!caller.pluginVersion.empty())
            text += EncodeValue(caller.name, inScript) + "_plugin_Fp" + caller.pluginVersion;
    }
    if (!caller.windowsVersion.empty()) text += "_on_" + caller.windowsVersion;
    if (!Buttons().docEditor.empty()) text += "&DocEditor=" + Buttons().docEditor;
    // EncodeValue has already turned blanks in the name into "%20". This pass therefore removes
    // only blanks in the versions and in the DocEditor value.
    RemoveBlanks(text);
    out += text;
}

// This differs from AppendGenerator in three ways: it uses "_vers" for both known prefixes, it
// uses FormValue, and it removes blanks only from the suffix. For example name "Quillmart",
// version "2" and system "10" give VALUE="Quillmart_vers2_on_10".
std::string FormGeneratorLine() {
    const CallerState& caller = Caller();
    // "Generator" with its quotes takes 11 columns, and the 11 blanks bring VALUE= to column 22,
    // the same column as kNameColumn in the hidden lines.
    std::string line = std::string(kIndent) + "<INPUT TYPE=HIDDEN NAME=\"Generator\"           VALUE=\"";
    std::string rest;
    if (StartsWith(caller.name, "Quillmart") || StartsWith(caller.name, "Front")) {
        line += FormValue(caller.name);
        if (!caller.pluginVersion.empty()) rest = "_vers" + caller.pluginVersion;
    } else if (!caller.pluginVersion.empty()) {
        line += "FrontPage" + FormValue(caller.name);
        rest = "_plugin_Fp" + caller.pluginVersion;
    } else {
        line += "FrontPage";
    }
    if (!caller.windowsVersion.empty()) rest += "_on_" + caller.windowsVersion;
    RemoveBlanks(rest);
    line += FormValue(rest) + "\">\r\n";
    return line;
}

// The scan works on a copy. It starts at the description marker, or at the start when there is
// none, and stops at the first bar that begins a known kind. Without a marker, bars before the
// kind are left untouched.
std::string_view CheckAttribute(Image& image, int index, bool predefinedLists) {
    std::string text = image.pAttribute[index];
    const size_t desc = text.find(kAttributeDescMarker);
    bool replaced = false, changed = false;
    std::string_view kind;
    size_t kindBar = npos;
    for (size_t p = desc == npos ? 0 : desc; p < text.size(); ++p) {
        if (text[p] != '|') continue;
        kind = KindAt(text, p);
        if (!kind.empty()) { kindBar = p; break; }
        if (desc != npos) { text[p] = ' '; replaced = true; }
    }
    if (replaced) {
        changed = true;
        ShowWarning(Format("Attribute %d has a | character in the description and this is not "
                           "permitted. The | characters have been replaced by spaces characters.",
                           index + 1));
    }
    // TEXTAREA takes free text, so it is exempt from the option count.
    if (!kind.empty() && kind != "TEXTAREA") {
        // Only the bars after the kind's bar are counted. For example "SELECT|a|b" has 2 and is
        // warned, because at least 4 are needed. A PredefinedList rewrite counts as one more.
        size_t bars = static_cast<size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(kindBar + 1), text.end(), '|'));
        if (predefinedLists && RewritePredefinedList(text, kindBar)) { ++bars; changed = true; }
        if (bars < 4)
            ShowWarning(Format("Attribute %d does not have multiple options separated by | "
                               "characters. This is rquired for %s attributes.",
                               index + 1, kind));
    }
    // An unchanged attribute returns a view of the caller's own text, and the record is left as it
    // was.
    if (!changed) return image.pAttribute[index];
    // The changed text is stored in the shared state so that the record's pointer stays valid
    // after the local copy is gone.
    const std::string& kept = Buttons().texts.emplace_back(std::move(text));
    image.pAttribute[index] = kept.c_str();
    return kept;
}

// A price name is "itemPrice" (9 characters) or "item<d>Price" with d from 1 to 9 (10 characters).
// So "item2Price" is checked, but "item0Price" and "item10Price" are not. The size check also
// keeps the substr calls in range.
void CheckSpecialCommand(const SpecialCommand& command, const Image& image) {
    std::string_view name = command.name;
    bool price = name.size() >= 9 && name.substr(0, 4) == "item" &&
                 name.substr(name.size() - 5) == "Price" &&
                 (name.size() == 9 || (name.size() == 10 && name[4] >= '1' && name[4] <= '9'));
    if (price) {
        std::string value(command.value);
        CheckPrice(value.c_str());
    }
    // This only warns; the add method stored in the record is not changed here.
    if (name == "item2ID" && View(image.pAddToOrderMethod) != kBuyAddPopUp)
        ShowWarning("You have a second item attached to ths button and are not using Pop Up "
                    "method. This button will use the Pop Up metod. ");
}

// `end` is a view into `html`, so `html` must outlive the result. With neither tag present, all of
// the text is leading and `end` is empty. When the picture comes first, `extra` stays empty.
OldLink SplitOldLink(std::string_view html) {
    OldLink old;
    size_t anchor = FindNoCase(html, "<A ");
    size_t picture = FindNoCase(html, "<IMG");
    if (anchor == npos && picture == npos) {
        old.leading.assign(html);
        old.end = html.substr(html.size());
        return old;
    }
    if (picture != npos && (anchor == npos || picture < anchor)) {
        old.leading.assign(html.substr(0, picture));
        old.end = html.substr(picture);
        return old;
    }
    old.leading.assign(html.substr(0, anchor));
    // The scan starts at the blank after "<A". The returned offset becomes the start of `end`.
    size_t end = ForEachAttribute(html, anchor + 2, [&](std::string_view name, std::string_view value) {
        if (EqualsNoCase(name, "HREF") || EqualsNoCase(name, "TARGET")) return;
        // Each kept attribute is copied raw from its name through its value. The closing quote is
        // included when it matches the one before the value. For example CLASS="x" is kept as
        // CLASS="x", BORDER=0 as is, and a bare NOWRAP by its name alone.
        const char* rawEnd = name.data() + name.size();
        if (value.data()) {
            rawEnd = value.data() + value.size();
            const char* limit = html.data() + html.size();
            if (rawEnd < limit && (*rawEnd == '"' || *rawEnd == '\'') &&
                value.data() > html.data() && value.data()[-1] == *rawEnd)
                ++rawEnd;
        }
        if (!old.extra.empty()) old.extra += ' ';
        old.extra.append(name.data(), static_cast<size_t>(rawEnd - name.data()));
    });
    old.end = html.substr(end);
    return old;
}

// Text between tags is copied. FORM and INPUT tags are dropped, SELECT and TEXTAREA are dropped
// through their closing tags, and "</FORM>" is dropped. When a closing tag is missing, everything
// after the opening tag is dropped.
std::string StripFormElements(std::string_view html, std::string_view* pictureInput) {
    std::string out;
    size_t pos = 0;
    while (pos < html.size()) {
        size_t open = html.find('<', pos);
        if (open == npos) break;
        out.append(html.substr(pos, open - pos));
        pos = open;
        auto skipThrough = [&](std::string_view word) {
            size_t close = FindNoCase(html, word, pos);
            pos = close == npos ? html.size() : close + word.size();
        };
        // This check comes before the general INPUT case, so with `pictureInput` the first INPUT
        // carrying "src=" ends the strip. Only the exact "src=" is found; "src =" is not.
        if (StartsWithNoCase(html, pos, "<INPUT") && pictureInput) {
            std::string_view tag = html.substr(pos, TagEnd(html, pos) - pos);
            if (FindNoCase(tag, "src=") != npos) {
                *pictureInput = tag;
                return out;
            }
            pos += tag.size();
        } else if (StartsWithNoCase(html, pos, "<FORM") || StartsWithNoCase(html, pos, "<INPUT")) {
            pos = TagEnd(html, pos);  // a ">" inside a quoted value does not end the tag
        } else if (StartsWithNoCase(html, pos, "<SELECT")) {
            skipThrough("</SELECT>");
        } else if (StartsWithNoCase(html, pos, "<TEXTAREA")) {
            skipThrough("</TEXTAREA>");
        } else if (StartsWithNoCase(html, pos, "</FORM>")) {
            // The 7 is the length of "</FORM>".
            pos += 7;
        } else {
            // Any other tag keeps its "<", and the scan goes on after it.
            out += '<';
            ++pos;
        }
    }
    // This copies the text after the last "<"; the min keeps the offset in range.
    out.append(html.substr(std::min(pos, html.size())));
    return out;
}

// A blank separates the attributes from what came before unless `extra` already starts with one.
// The CR LF check avoids a doubled line end when the old end data begins with one.
void CloseLinkTag(std::string& out, const OldLink& old, bool noLineEnd) {
    if (!old.extra.empty()) {
        if (old.extra.front() != ' ') out += ' ';
        out += old.extra;
    }
    out += '>';
    if (!noLineEnd && old.end.substr(0, 2) != kCrLf) out += kCrLf;
}

void AppendLinkTail(std::string& out, const Image& image, const OldLink& old,
                    bool linkOrPicture, bool inScript) {
    // A generated link ignores `old.end`. The ID is link-encoded first and then attribute-encoded,
    // because the ALT sits in single quotes.
    if (!linkOrPicture) {
        const ButtonState& state = Buttons();
        if (Filled(image.pImageFilename)) {
            out += "<IMG SRC='" + EncodeAttributeText(image.pImageFilename) + "'";
            AppendSize(out, image);
            out += " BORDER=0 ALT='" + EncodeAttributeText(EncodeValue(View(image.pID), inScript)) + "'></A>";
        } else {
            // A link with nothing to show still ends, so the rest of the page stays outside it.
            out += state.convertedSubmitCaption + "</A>";
        }
        return;
    }
    std::string_view end = old.end;
    // For a picture selection, only the IMG tag is copied before "</A>" is added, so the anchor
    // closes right after the picture. A rest that already holds "</A>" gets no second one.
    if (StartsWithNoCase(end, 0, "<IMG")) {
        size_t tagEnd = TagEnd(end, 0);
        out.append(end.substr(0, tagEnd));
        std::string_view rest = end.substr(tagEnd);
        if (FindNoCase(rest, "</A>") == npos) out += "</A>";
        out.append(rest);
        return;
    }
    if (FindNoCase(end, "</A>") == npos) out += "</A>";
    out.append(end);
}

void AppendSize(std::string& out, const Image& image) {
    // An empty WIDTH= would make the browser read the next attribute as its value.
    if (Filled(image.pImageWidth)) out += std::string(" WIDTH=") + image.pImageWidth;
    if (Filled(image.pImageHeight)) out += std::string(" HEIGHT=") + image.pImageHeight;
}

// Every checkout action becomes a review-order button, whatever nType holds.
int WorkingType(const Image& image, bool checkout) { return checkout ? static_cast<int>(IMAGE_REVIEW_ORDER) : image.nType; }

// The missing-ID check is made first. Types other than the two refused here pass, and the form
// writer later refuses anything that is not add-item or review-order.
bool CheckButtonType(const Image& image, int type) {
    if (type == IMAGE_ADD_ITEM && !image.pID) {
        ShowError("No product ID", kUtilityCaption);
        return false;
    }
    if (type == IMAGE_UNCLASSIFIED || type == IMAGE_PLAIN) {
        ShowError("ERROR: nType is IMAGE_PLAIN.", kAddModifyCaption);
        return false;
    }
    return true;
}

}  // namespace qm
