// Pieces shared by the form, link and payment-service writers: messages, value encoding,
// the generator mark, attribute checks, special commands, the old link and the link's tail.
#pragma once

#include <string>
#include <string_view>

#include "quillmart/utility.h"

namespace qm {

inline constexpr const char* kUtilityCaption = "Quillmart Utility DLL";
inline constexpr const char* kAddModifyCaption = "Add/Modify Shopping";
inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kIndent = "        ";  // starts every line of a form button

// Error and warning boxes (no owner window here).
void ShowError(std::string_view text, const char* caption);
void ShowWarning(std::string_view text);

// Whether a text is present (not null) and whether it is present and not empty.
inline bool Present(const char* text) { return text != nullptr; }
inline bool Filled(const char* text) { return text && *text; }
inline std::string_view View(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// Warns about the first character of a price that is not a digit, ",", "." or "-".
void CheckPrice(const char* price);

// The link encoding: blank "%20", '"' "0x22", '#' "0x23", '\'' "\x27" in a script link or
// "%27", '&' "%26" ("%2526" in a script link), '=' "0x3D", '+' "%2B" ("%252B" in a script
// link); everything else unchanged.
std::string EncodeValue(std::string_view value, bool inScript);
// The payment services' encoding: standard percent-encoding ("%22", "%23", "%3D", "%26",
// "%27", "%2B", "%25", blanks, control bytes and bytes 0x80 and above as "%XX"); a "0" that
// would start an old escape is written "%30".
std::string EncodeStandard(std::string_view value);
// A form value inside VALUE="...": '"', "&" and "<" are written as &quot;, &amp; and &lt;.
std::string FormValue(std::string_view value);
// FormValue appended to `out`.
void AppendFormValue(std::string& out, std::string_view value);

// Appends "&Generator=..." (and "&DocEditor=..." when known) to a link.
void AppendGenerator(std::string& out, bool inScript);
// The whole generator line of a form button.
std::string FormGeneratorLine();

// Checks attribute entries 0 to 9 (bars in descriptions become blanks, warned; too few
// options warned) and calls `emit(number, text)` for each non-empty one, numbered from 1.
// With `predefinedLists` (link code) a closing "PredefinedList<n>" becomes "merchPDA<n>".
template <typename Emit>
void ForEachCheckedAttribute(Image& image, bool predefinedLists, Emit&& emit);
// One attribute checked and, when changed, replaced in the record; returns its text.
std::string_view CheckAttribute(Image& image, int index, bool predefinedLists);

// One "&name=value" piece of the special commands.
struct SpecialCommand {
    std::string_view name, value;
    bool hasEquals = false;
};
// Calls f(command) for each "&" of the special commands; text before the first "&" is skipped.
template <typename F>
void ForEachSpecialCommand(const char* commands, F&& f);
// The price check and the second-item warning for one special command.
void CheckSpecialCommand(const SpecialCommand& command, const Image& image);

// The selection around the picture of a link or picture selection.
struct OldLink {
    std::string leading;  // text copied in front of the new link
    std::string extra;    // the old anchor's attributes other than HREF and TARGET
    std::string_view end; // the text from the picture (or after the old anchor) on
};
// Splits a link or picture selection at the first "<A " or "<IMG".
OldLink SplitOldLink(std::string_view html);
// The text of a converted form without its form elements. With `pictureInput`, the strip
// stops at the first "<INPUT" that has a "src=" attribute and hands that tag out.
std::string StripFormElements(std::string_view html, std::string_view* pictureInput = nullptr);

// Writes the old anchor's extra data and the tag end ">" (with CR LF unless the end data
// begins with one or `noLineEnd`).
void CloseLinkTag(std::string& out, const OldLink& old, bool noLineEnd);
// The link's content: the generated picture (or converted caption) or the end data, with
// "</A>" placed after the picture.
void AppendLinkTail(std::string& out, const Image& image, const OldLink& old,
                    bool linkOrPicture, bool inScript);

// " WIDTH=w HEIGHT=h" of the record's picture; an empty size is left out.
void AppendSize(std::string& out, const Image& image);

// The working type of a writer: a checkout action makes a review-order button.
int WorkingType(const Image& image, bool checkout);
// The type checks shared by the writers; false after the message.
bool CheckButtonType(const Image& image, int type);

// ---- templates ------------------------------------------------------------------------

template <typename Emit>
void ForEachCheckedAttribute(Image& image, bool predefinedLists, Emit&& emit) {
    for (int n = 0; n < 10; ++n) {
        if (!image.pAttribute[n]) break;
        if (!*image.pAttribute[n]) continue;
        emit(n + 1, CheckAttribute(image, n, predefinedLists));
    }
}

template <typename F>
void ForEachSpecialCommand(const char* commands, F&& f) {
    std::string_view text = View(commands);
    size_t pos = text.find('&');
    while (pos != std::string_view::npos) {
        size_t start = pos + 1;
        size_t next = text.find('&', start);
        std::string_view piece = text.substr(start, (next == std::string_view::npos ? text.size() : next) - start);
        SpecialCommand command;
        size_t equals = piece.find('=');
        command.name = piece.substr(0, equals);
        if (equals != std::string_view::npos) {
            command.hasEquals = true;
            command.value = piece.substr(equals + 1);
        }
        f(command);
        pos = next;
    }
}

}  // namespace qm
