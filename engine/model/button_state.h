// The library-wide state of the button writers and the add operations, in one object so that
// tests can reset it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace qm {

struct ButtonState {
    static constexpr int32_t kFirstUrlWarning = 750;  // URL length that draws the first warning
    static constexpr int32_t kMaxUrlWarning = 2048;   // the threshold never rises above this

    int32_t urlWarningThreshold = kFirstUrlWarning;
    bool payPalMessageShown = false;       // "PayPal seller e-mail not set." is shown once
    std::optional<std::string> popUpInput; // derived when values are applied
    std::optional<std::string> defaultSpecialCommands;  // SetSpecialCommands
    int32_t backupCounter = 0;             // numbers the page-file backups
    std::string docEditor;                 // editing program told by an editor session
    // Values a foreign-form conversion leaves for the writers: the submit caption and the
    // picture size of the converted form.
    std::string convertedSubmitCaption, convertedWidth, convertedHeight;
    std::string addShoppingResult;         // the text AddShopping hands out
    std::deque<std::string> texts;         // record texts the writers changed (attributes)
};

ButtonState& Buttons();
void ResetButtons();

}  // namespace qm
