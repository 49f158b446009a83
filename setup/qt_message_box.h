// Message boxes of the platform layer shown as Qt message boxes.
#pragma once

class QWidget;

namespace qm::setup {

// Installs the hook; boxes are owned by `owner` (the main window) while it is visible.
void InstallQtMessageBoxes(QWidget* owner);

}  // namespace qm::setup
