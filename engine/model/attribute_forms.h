// Older attribute texts rewritten into the current "title|DESC:...|KIND|n|m|options" form.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// The current form of an attribute read from a page. Without a bar the text is unchanged;
// "title|DESC:..." is current ("merchPDA<n>" from a link becomes "PredefinedList<n>"); any other
// definition is older: "TEXTAREA<rows>[x]<cols>..." becomes "title|DESC:|TEXTAREA|rows|cols|..."
// and anything else "title|DESC:|DROPDOWN|||definition".
std::string CurrentAttributeForm(std::string_view attribute);

}  // namespace qm
