// Inserting a ready-made button image: the choice dialog, the set-up dialogs and what they
// leave behind (the user's list, the copied images, the stored choice, the setup file).
#pragma once

#include <optional>
#include <string>

#include "interface/button_insertion.h"

class QWidget;

namespace qm::cartlink {

// The per-user data folder ($XDG_DATA_HOME/quillmart/), made when missing.
std::string UserDataFolder();

// Shows the dialogs; returns the HTML to insert, or nothing (cancelled, or set up instead).
std::optional<std::string> InsertButton(QWidget* parent, ButtonSetup& setup, bool setupWanted, int32_t caller);

}  // namespace qm::cartlink
