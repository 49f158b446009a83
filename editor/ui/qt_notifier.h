// The editor's messages as Qt message boxes.
#pragma once

#include <QApplication>

#include "desktop/message_box_hook.h"
#include "editor/core/notifier.h"

namespace qm::editor {

class QtNotifier final : public Notifier {
public:
    int Show(const std::string& text, const std::string& caption, uint32_t style) override {
        // The box is parented to whichever editor window is active, or to none when no window is
        // active. The button the user pressed is returned as the answer.
        return qm::desktop::ShowMessageBox(QApplication::activeWindow(),
                                           QString::fromStdString(text),
                                           QString::fromStdString(caption), style);
    }
};

}  // namespace qm::editor
