// The checkout dialog (Checkout): checkout buttons of a checkout session, and the set-up, order
// and technical-support roles of the Add/Modify window's menu. The caption sets the role.
#pragma once

#include <QDialog>

#include "editor/core/cart_settings.h"
#include "editor/core/checkout.h"
#include "editor/core/editor_session.h"
#include "editor/core/editor_state.h"
#include "editor/core/notifier.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qm::editor {

class CheckoutDialog : public QDialog {
    Q_OBJECT
public:
    // With a session the dialog ends it: OK hands the checkout button back, Cancel closes it.
    CheckoutDialog(const QString& caption, EditorState& state, const CartSettings& settings,
                   EditorSession* session, Notifier& notifier, QWidget* parent = nullptr);

private:
    void Fill();
    void OnOk();
    void EndSession();

    CheckoutRole role_;
    EditorState& state_;
    const CartSettings& settings_;
    EditorSession* session_;
    Notifier& notifier_;
    bool sessionClosed_ = false;
    QComboBox* ids_;
    QLineEdit* merchantName_;
    QLineEdit* target_;
    QCheckBox* hyperTextLink_;
};

}  // namespace qm::editor
