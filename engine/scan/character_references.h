// HTML character references in attribute values ("&amp;", "&#233;", "&eacute;", ...) decoded
// into the page's own character set, and the encoding the writers use for attribute texts.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// Whether a page text is UTF-8: it declares "charset=utf-8", or it holds bytes above 0x7F
// that all form valid UTF-8 sequences. Other pages are windows-1252, as browsers read them.
bool LooksUtf8(std::string_view text);

// Whether a whole page's character set is UTF-8: its byte-order mark or its meta charset says
// so; without either, when all its bytes are valid UTF-8 (else it is windows-1252, as browsers
// read it). References in the page's values decode into this set.
bool PageIsUtf8(std::string_view page);

// Decodes numeric references and the named ones of HTML 4's Latin-1 set (with "amp", "lt",
// "gt", "quot" and "apos"). Characters are written in UTF-8 when `utf8`, else as windows-1252
// bytes; a reference to a character that set cannot hold, or an unknown name, stays as it is.
std::string DecodeCharacterReferences(std::string_view text, bool utf8);

// An attribute text for VALUE, ALT or SRC: "&", '"', "'" and "<" written as references.
std::string EncodeAttributeText(std::string_view text);

}  // namespace qm
