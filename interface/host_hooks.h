// The host's side of the library's questions, dialogs, clipboard and opened pages: the cart
// link installs Qt implementations through the hook functions it bound by name.
#pragma once

#include <QString>
#include <cstdint>

#include "interface/session_library.h"

class QWidget;

namespace qm::cartlink {

// A modal box with the Windows style's buttons; answers IDOK, IDCANCEL, IDYES or IDNO.
int ShowCartMessage(QWidget* owner, const QString& text, const QString& caption, uint32_t style);

// Installs the message-box, clipboard and open-document hooks the library offers.
void InstallHostHooks(const SessionFunctions& lib, QWidget* window);

// Opens one of the service's pages in the browser.
void OpenServicePage(const SessionFunctions& lib, const char* page);

}  // namespace qm::cartlink
