// The add and checkout operations as the exports call them: records built from the
// arguments, results traced and, for FrontPage, cut to the page body.
#pragma once

#include <string>

#include "quillmart/utility.h"

namespace qm {

// Arguments of BstrAddModifyShopping, in their order.
inline constexpr int kAddModifyArguments = 40;
// Arguments of BstrAddShopping, in their order (argument 5 is the merchant identifier).
inline constexpr int kAddShoppingArguments = 34;

// Taxable as an argument: "False" and "0" mean not taxable (absent); any other text keeps
// its meaning.
const char* TaxableArgument(const char* taxable);

std::string AddModifyFromArguments(const char* const args[kAddModifyArguments]);
std::string AddShoppingFromArguments(const char* const args[kAddShoppingArguments]);
// BstrHypertextCheckout and BstrAddFormCheckout.
std::string CheckoutSelection(const char* html, const char* htmlFilename, const char* processingURL,
                              const char* siteDirectory, const char* siteSettings,
                              const char* reviewCheckoutTarget, const char* action);
// BstrCheckout.
std::string CheckoutPage(const char* page, const char* htmlFilename, const char* processingURL,
                         const char* siteDirectory, const char* merchantID);
// AddShopping: a library-owned text valid until the next call (empty when there is none).
const char* AddShoppingForHost(const char* action, const char* page, const char* htmlFilename,
                               const WebSite* site, const Image* values);
// SetSpecialCommands.
int SetDefaultSpecialCommands(const char* merchantID, const char* commands);

}  // namespace qm
