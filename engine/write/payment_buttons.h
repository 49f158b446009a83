// Buy links for the payment services PayPal, 2Checkout and NOCHEX.
#pragma once

#include <string>
#include <string_view>

#include "engine/model/records.h"
#include "quillmart/utility.h"

namespace qm {

// Each writer takes the service's positional settings fields (missing ones null) and returns
// the link code, or `html` unchanged after a refusal.
std::string OutputPayPalHypertextButtonCode(const char* action, Image& image, std::string_view html,
                                            const char* pageBaseName, bool linkOrPicture,
                                            const SettingsFields& fields, bool formFlag);
std::string Output2CheckoutHypertextButtonCode(const char* action, Image& image, std::string_view html,
                                               const char* pageBaseName, bool linkOrPicture,
                                               const SettingsFields& fields);
std::string OutputNochexHypertextButtonCode(const char* action, Image& image, std::string_view html,
                                            const char* pageBaseName, bool linkOrPicture,
                                            const SettingsFields& fields);

}  // namespace qm
