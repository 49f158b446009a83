// Sign-up with the hosted cart service and switching of the cart service: the requests to
// the service's web server and the answer texts the editor program reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// "NextServer=" replies followed before the service counts as unreachable.
inline constexpr int kMaxNextServerHops = 10;

// Non-empty, with an at sign and a full stop somewhere after it.
bool IsValidEmail(const char* address);
// The text with every run of blanks that follows a bar removed.
std::string RemoveBlanksAfterBars(std::string_view text);

// Asks for the merchant's existing identifiers, following "NextServer=" replies, and signs the
// merchant up when there are none. Answers the reply text (empty when the server said nothing).
std::string GetShoppingCartID(const char* email, const char* editProgram);
// Registers a merchant of another cart; the server's reply, or nothing without a connection.
std::optional<std::string> PostNonQuillmartShop(const char* email, const char* editProgram,
                                                const char* cartName);

std::string ProgramStart(const char* editProgram, const char* programPath,
                         const char* pluginVersion, const char* windowsVersion,
                         const char* cartName, const char* email);
std::string SwitchCart(const char* cartName, const char* email, const char* firstTime,
                       const char* alreadyHaveID);
std::string GetQuillmartCartInfo(const char* shoppingCartID);
std::string GetQuillmartCartID(const char* email);

}  // namespace qm
