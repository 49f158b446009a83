// Writing a rewritten page back into its file (with numbered backups) and cutting the page
// header from results for FrontPage.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// The backup name of a page file: its folder, "~", its name without extensions, ".qmbk" and
// the number.
std::string BackupName(std::string_view pageFile, int number);

// Puts `body` into the page file between the file's own text up to its "<BODY ...>" tag and
// "</BODY>\r\n</HTML>\r\n". The new page is written to a temporary file in the same folder and
// renamed into place after the old page was kept as the next numbered backup, so a failure
// leaves the old page as it was. Returns an empty text, or what failed.
std::string UpdateHtmlFile(const std::string& pageFile, std::string_view body);

// Replaces the whole page file by `page` the same way: a temporary file beside it renamed into
// place after the old page was kept as the next numbered backup (numbers of backups already
// beside the page are skipped). Returns an empty text, or what failed (the old page then stays).
std::string ReplacePageFile(const std::string& pageFile, std::string_view page);

// A FrontPage result: the text after the last "</head>", "</title>" or body tag, cut at
// "</body", without lines that hold nothing but blanks.
std::string RemoveHeader(std::string_view text);

}  // namespace qm
