// The page-level cart block of the older page format, written for each button when a whole
// page is rewritten, and the closing text that ends its form later in the page.
#pragma once

#include <string>
#include <string_view>

#include "pattern/name_value_list.h"
#include "quillmart/utility.h"

namespace qm {

// Writes the block of one record at the end of `out`; `indent` holds the blanks that start
// the page line. A plain record is written as its tag. A missing site directory writes the
// tag too and, once per rewrite (`siteDirectoryReported`), adds "Site Directory not
// specified." to the error messages. Returns whether the block leaves its form open.
bool OutputOneImage(std::string& out, NameValueList& pageVariables, const Image& image,
                    const WebSite& site, std::string_view indent, bool& siteDirectoryReported);

// Appends "\r\n<QuillmartInput>\r\n</FORM>\r\n</QuillmartInput>\r\n" with the indent at each line start.
void AppendClosingText(std::string& out, std::string_view indent);

}  // namespace qm
