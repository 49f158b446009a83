// The stored default PayPal account for a conversion whose settings name none.
#pragma once

#include <string>

namespace qm {

// When exactly one PayPal account is stored, puts the stored default PayPal e-mail into the
// settings string as its seller e-mail (field 1, added when the string has only field 0).
// Returns whether it did.
bool FillPayPalAccount(std::string& settings);

}  // namespace qm
