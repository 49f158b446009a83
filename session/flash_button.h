// Flash movie buttons: an object element around the cursor whose movie's button links to the
// cart; the editor edits the link, and the results write a new movie and name it in the page.
#pragma once

#include <optional>
#include <string>

#include "quillmart/utility.h"
#include "session/session_state.h"

namespace qm::session {

// The text handed to the editor for a Flash button at the cursor ("<A HREF=\"link\">", the
// object code, "</A>"; the object code alone without a link), filling `flash`; nothing when
// the cursor is not in an object element with a readable movie.
std::optional<std::string> FindFlashButton(const tButtonEditor* editor, const std::string& text, FlashButton* flash);

// The host's page with the new movie named in the object code; the new movie is written
// beside the old one. The page comes back unchanged when the response names no item.
std::string UpdateFlashButtonUpdate(const std::string& page, const FlashButton& flash, const std::string& response);

}  // namespace qm::session
