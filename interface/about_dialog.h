// The "About" box of the cart link.
#pragma once

class QWidget;

namespace qm::cartlink {

// Shows the box centred over `parent`; OK and Cancel close it.
void ShowAboutDialog(QWidget* parent);

}  // namespace qm::cartlink
