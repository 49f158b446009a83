// The Add/Modify window: construction, menus, the enabling rules, and showing and reading the
// editor state.
#include "editor/ui/add_modify_window.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

#include "editor/core/text_procedures.h"
#include "editor/ui/form_helpers.h"

namespace qm::editor {

// Order matters: the tab builders create the controls that ConnectRules and ConnectCommands wire
// up. Fill runs last, so the stored state is shown only after every enabling rule is connected.
AddModifyWindow::AddModifyWindow(EditorState& state, CartSettings& settings,
                                 EditorSession* session, Notifier& notifier, QWidget* parent)
    : QMainWindow(parent), state_(state), settings_(settings), session_(session),
      notifier_(notifier) {
    setObjectName("AddtoOrder");
    setWindowTitle("Quillmart Shopping Cart - Add/Modify Shopping");
    // Texts move between the state and the controls as UTF-8 only when both the page and the
    // button text are valid UTF-8. Otherwise Latin-1 is used, so bytes the user leaves alone come
    // back unchanged.
    text_.SetUtf8(IsValidUtf8(state_.page) && IsValidUtf8(state_.buttonText));
    tabs_ = Named(new QTabWidget, "SSTab1");
    tabs_->addTab(BuildItemTab(), " Item Information");
    tabs_->addTab(BuildPreferencesTab(), "Preferences");
    tabs_->addTab(BuildAttributesTab(), "Attributes");
    tabs_->addTab(BuildSiteSettingsTab(), "Site Settings");
    tabs_->addTab(BuildSpecialCommandsTab(), " Special Commands");
    setCentralWidget(tabs_);
    BuildMenus();
    ConnectRules();
    ConnectCommands();
    Fill();
}

void AddModifyWindow::BuildMenus() {
    QMenu* general = menuBar()->addMenu("General");
    general->setObjectName("General");
    Named(general->addAction("Get Order"), "ScGetOrder");
    Named(general->addAction("Shopping Cart Administration"), "ScAdmin");
    QMenu* help = menuBar()->addMenu("Help");
    help->setObjectName("Help");
    Named(help->addAction("Web Editor Interface Help"), "WebEditor");
    Named(help->addAction("Quillmart Shopping Cart Help"), "ScHelp");
    Named(help->addAction("Technical Support"), "ScTechSupport");
    Named(help->addAction("About"), "About");
}

void AddModifyWindow::ConnectRules() {
    for (auto* option : buyOptions_)
        connect(option, &QRadioButton::toggled, this, [this] { OnBuyMethodChanged(); });
    // Choosing the first buy option ticks noRepeat_. This is skipped while filling_ is set, so
    // showing a stored state never overrides the saved value.
    connect(buyOptions_[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on && !filling_) noRepeat_->setChecked(true);
    });
    // The checkbox and the taxTrue_/taxFalse_ pair mirror each other. The two connections do not
    // loop, because setChecked on a button already in that state emits no toggled signal.
    connect(taxableCheck_, &QCheckBox::toggled, this, [this](bool on) {
        (on ? taxTrue_ : taxFalse_)->setChecked(true);
    });
    connect(taxTrue_, &QRadioButton::toggled, taxableCheck_, &QCheckBox::setChecked);
    // Both the button switched on and the one switched off emit toggled. Only the one turning on
    // moves the service page.
    for (auto* choice : cartChoices_)
        connect(choice, &QRadioButton::toggled, this, [this](bool on) {
            if (on) OnServiceChosen();
        });
}

void AddModifyWindow::OnBuyMethodChanged() {
    // The second buy option forces the first quantity option and disables both quantity choices
    // and the pop-up size fields. Any other option enables them again. This runs on every toggle,
    // so it also runs for the option being switched off.
    bool checkout = buyOptions_[1]->isChecked();
    if (checkout) quantityOptions_[0]->setChecked(true);
    for (QWidget* w : {static_cast<QWidget*>(quantityOptions_[0]),
                       static_cast<QWidget*>(quantityOptions_[1]),
                       static_cast<QWidget*>(popUpWidth_), static_cast<QWidget*>(popUpHeight_)})
        w->setEnabled(!checkout);
}

void AddModifyWindow::OnServiceChosen() {
    // Index i of cartChoices_ selects page i of serviceTabs_, so both must keep the same service
    // order.
    for (int i = 0; i < 4; ++i)
        if (cartChoices_[i]->isChecked()) serviceTabs_->setCurrentIndex(i);
}

std::string AddModifyWindow::ChosenService() const {
    const char* services[] = {kQuillmart, kPayPal, k2Checkout, kNochex};
    for (int i = 0; i < 4; ++i)
        if (cartChoices_[i]->isChecked()) return services[i];
    // An empty string means no cart choice is checked.
    return {};
}

std::string AddModifyWindow::Out(const QLineEdit* edit) const { return text_.Out(edit->text()); }

void AddModifyWindow::closeEvent(QCloseEvent* event) {
    Finish(true);
    event->accept();
}

void AddModifyWindow::Finish(bool closeSession) {
    // The guard is needed because close() below sends a closeEvent that calls Finish(true) again.
    // That second call returns at once, so Done is emitted once and the session is closed at most
    // once. A negative handle means there is no session to close.
    if (finished_) return;
    finished_ = true;
    if (closeSession && session_ && state_.handle >= 0) session_->Close(state_.handle);
    emit Done();
    close();
}

}  // namespace qm::editor
