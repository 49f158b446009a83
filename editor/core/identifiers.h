// The hosted cart's identifiers and the first choice of a cart service: asking the service,
// storing the answer, deleting an identifier.
#pragma once

#include <string>

#include "editor/core/cart_settings.h"
#include "editor/core/notifier.h"

namespace qm::editor {

// Whether the text looks like an e-mail address (a name, "@", a domain with a dot).
bool IsValidEmail(const std::string& email);

// OK of the cart-service choice: checks the choice and address, registers it with the service
// and stores the settings. True when the choice was stored.
bool ChooseCartService(Notifier& n, const std::string& service, const std::string& email,
                       bool alreadyHaveID);

// Stores the identifier of a "Success|id|url|directory|name|" answer with the defaults of a new
// identifier; answers the identifier, or "" (with the message) when the answer gives none.
std::string StoreIdentifierAnswer(Notifier& n, const std::string& answer,
                                  const std::string& email);

// "Install additional shopping cart ID you already have" and "Get a NEW shopping cart ID".
std::string AddExistingIdentifier(Notifier& n, const std::string& id);
std::string GetNewIdentifier(Notifier& n, const std::string& email);

// OK of the delete dialog; empties "DefaultSCID" when it named the identifier.
bool DeleteIdentifier(Notifier& n, const std::string& id);

}  // namespace qm::editor
