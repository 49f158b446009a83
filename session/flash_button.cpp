// Finding a Flash movie button in a page and writing its new movie from the editor's answer.
#include "session/flash_button.h"

#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/session_folder.h"
#include "platform/text.h"
#include "session/host_session.h"

namespace qm::session {

namespace {

// Caps the movie read at 64 MiB.
constexpr size_t kMovieLimit = 64u << 20;

// The value of attribute `name` ("src=") in `tag`: quoted, or up to a blank or ">".
std::optional<std::string> AttributeValue(std::string_view tag, std::string_view name) {
    // Matches the first case-insensitive occurrence of the name: `src="a b.swf"` gives "a b.swf",
    // `src=a.swf width=5` gives "a.swf", and an unclosed quote runs to the end of the tag.
    size_t at = FindNoCase(tag, name);
    if (at == std::string_view::npos) return std::nullopt;
    at += name.size();
    if (at < tag.size() && (tag[at] == '"' || tag[at] == '\'')) {
        size_t end = tag.find(tag[at], at + 1);
        return std::string(tag.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1));
    }
    size_t end = tag.find_first_of(" \t\r\n>", at);
    return std::string(tag.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
}

// The movie named by an "<embed" element's "src=", or by the parameter named movie.
std::optional<std::string> MovieName(std::string_view object) {
    // The embed's src wins; otherwise the first param named movie decides, giving nothing when it
    // has no value attribute. A tag without '>' runs to the end of the text.
    size_t embed = FindNoCase(object, "<embed");
    if (embed != std::string_view::npos) {
        std::string_view tag = object.substr(embed, object.find('>', embed) - embed);
        if (auto src = AttributeValue(tag, "src=")) return src;
    }
    for (size_t param = FindNoCase(object, "<param"); param != std::string_view::npos;
         param = FindNoCase(object, "<param", param + 1)) {
        std::string_view tag = object.substr(param, object.find('>', param) - param);
        auto name = AttributeValue(tag, "name=");
        if (name && EqualsNoCase(*name, "movie")) return AttributeValue(tag, "value=");
    }
    return std::nullopt;
}

std::optional<size_t> ObjectStart(const std::string& text, size_t cursor) {
    size_t from = cursor;
    // A cursor just after "</object>" counts as inside that element, because the backward search
    // then starts 10 characters before the cursor.
    if (cursor >= 9 && EqualsNoCase(std::string_view(text).substr(cursor - 9, 9), "</object>"))
        from = cursor >= 10 ? cursor - 10 : 0;
    // Searches backwards from the start point inclusive, down to 0, with the start capped at the
    // text's size.
    for (size_t i = std::min(from, text.size()) + 1; i-- > 0;)
        if (StartsWithNoCase(text, i, "<object")) return i;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FindFlashButton(const tButtonEditor* editor, const std::string& text, FlashButton* flash) {
    auto start = ObjectStart(text, editor->dwCursorOffset);
    if (!start || !editor->pHtmlFilenamePath) return std::nullopt;
    size_t end = FindNoCase(text, "</object>", *start);
    // end + 9 is just past "</object>"; an object that closes before the cursor does not count.
    if (end == std::string::npos || end + 9 < editor->dwCursorOffset) return std::nullopt;
    std::string object = text.substr(*start, end + 9 - *start);
    auto name = MovieName(object);
    if (!name || name->empty()) return std::nullopt;
    // The movie name is taken relative to pHtmlFilenamePath.
    std::string path = platform::JoinPath(editor->pHtmlFilenamePath, *name);
    auto movie = platform::ReadFileBytes(path, kMovieLimit);
    if (!movie) return std::nullopt;
    SwfProblem problem = SwfProblem::None;
    auto button = FindSwfButton(*movie, &problem);
    // These problems are only shown; whether a button was still found decides the result.
    if (problem == SwfProblem::NotFws)
        platform::ShowMessageBox(0, "SWIFT file " + path + " contents does not start with FWS.", kLibraryCaption, MB_OK);
    else if (problem == SwfProblem::Damaged)
        platform::ShowMessageBox(0, "SWIFT file " + path + " is damaged: a length runs past its end.", kLibraryCaption,
                                 MB_OK);
    if (!button) return std::nullopt;
    *flash = FlashButton{true, *name, editor->pHtmlFilenamePath, *start, end + 9, *button};
    if (!button->hasGetUrl) return object;
    return "<A HREF=\"" + button->url + "\">" + object + "</A>";
}

}  // namespace qm::session
