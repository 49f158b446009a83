// The "Quillmart Shopping Cart - Add/Modify Shopping" window (AddtoOrder): five tabs with the
// button's item data, preferences, attributes, site settings and special commands, and the
// General and Help menus. It shows the editor state and reads it back; the work is the core's.
#pragma once

#include <QMainWindow>
#include <array>

#include "editor/core/cart_settings.h"
#include "editor/core/editor_session.h"
#include "editor/core/editor_state.h"
#include "editor/core/notifier.h"
#include "editor/ui/qt_text.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qm::editor {

class AddModifyWindow : public QMainWindow {
    Q_OBJECT

public:
    // `session` is null when the window opens for the site settings only.
    AddModifyWindow(EditorState& state, CartSettings& settings, EditorSession* session,
                    Notifier& notifier, QWidget* parent = nullptr);

    // Shows the state in the controls.
    void Fill();
    // Reads the controls into the state (the fields OK and Apply use).
    void ReadInto(EditorState& state) const;
    // True once the window has handed a result or a cancel to the session.
    bool Finished() const { return finished_; }

signals:
    void Done();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildItemTab();
    QWidget* BuildPreferencesTab();
    QWidget* BuildAttributesTab();
    QWidget* BuildSiteSettingsTab();
    QWidget* BuildQuillmartPage();
    QWidget* BuildPayPalPage();
    QWidget* BuildTwoCheckoutPage();
    QWidget* BuildNochexPage();
    QWidget* BuildSpecialCommandsTab();
    void BuildMenus();
    void ConnectRules();
    void ConnectCommands();

    void FillItem();
    void FillPreferences();
    void FillAttributes();
    void FillSiteSettings();
    void FillServiceLists();
    void ReadItem(EditorState& state) const;
    void ReadServices(EditorState& state) const;

    void OnOk();
    void OnApply();
    void OnResetToDefault();
    void OnBuyMethodChanged();
    void OnIdentifierChosen(int index);
    void OnAccountChosen(const QString& service, int index);
    void OnServiceChosen();
    void OnSetDefaults();
    void OnClearDefaults();
    void OnDeletePayPalEmail();
    void OnAddIdentifier();
    void OnDeleteIdentifier();
    void OnMenuRole(const QString& caption);
    void OnWebEditorHelp();
    void OnAbout();
    void OpenCartServiceDialog();
    void ReloadSettings();
    void Finish(bool closeSession);
    std::string ChosenService() const;
    std::string Out(const QLineEdit* edit) const;

    EditorState& state_;
    CartSettings& settings_;
    EditorSession* session_;
    Notifier& notifier_;
    QtText text_;
    bool finished_ = false;
    bool filling_ = false;

    QTabWidget* tabs_ = nullptr;
    QTabWidget* serviceTabs_ = nullptr;
    // Item Information
    std::array<QLineEdit*, 6> itemEdits_{};  // TextBox1..TextBox6
    QComboBox* unitList_ = nullptr;           // ComboBox1
    QLineEdit* defaultQty_ = nullptr;
    QCheckBox* taxableCheck_ = nullptr;       // CheckBox1
    QLineEdit* htmlFilename_ = nullptr;
    QLabel* merchantIdLabel_ = nullptr;
    QLabel* merchantNameLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    // Preferences
    std::array<QRadioButton*, 3> buyOptions_{};
    QLineEdit* popUpWidth_ = nullptr;
    QLineEdit* popUpHeight_ = nullptr;
    std::array<QRadioButton*, 2> quantityOptions_{};
    QRadioButton* taxTrue_ = nullptr;   // OptionButton1
    QRadioButton* taxFalse_ = nullptr;  // OptionButton2
    QCheckBox* noRepeat_ = nullptr;
    QCheckBox* hyperTextLink_ = nullptr;
    // Attributes
    struct AttributeControls {
        QLineEdit* title;
        QComboBox* method;
        QLineEdit* number1;
        QLineEdit* number2;
        QLineEdit* description;
        QComboBox* options;
    };
    std::array<AttributeControls, 3> attributes_{};
    // Site Settings
    std::array<QRadioButton*, 4> cartChoices_{};  // Quillmart, PayPal, 2Checkout, NOCHEX
    QComboBox* scidList_ = nullptr;               // ComboBox2
    QLineEdit* merchantName_ = nullptr;           // TextBox10
    QLineEdit* processingUrl_ = nullptr;          // TextBox8
    QLineEdit* siteDirectory_ = nullptr;          // TextBox9
    QRadioButton* serviceGeneral_ = nullptr;      // OptionButton4
    QRadioButton* serviceQmShop_ = nullptr;       // OptionButton5
    QComboBox* ppEmail_ = nullptr;
    QLineEdit *ppReturnUrl_ = nullptr, *ppCancelUrl_ = nullptr, *ppImgUrl_ = nullptr,
              *ppMessageTitle_ = nullptr, *ppHandling_ = nullptr;
    QComboBox* ppCurrency_ = nullptr;
    QCheckBox* addInfo_ = nullptr;
    QCheckBox* shipPerItem_ = nullptr;
    QComboBox* tcoEmail_ = nullptr;
    QLineEdit *sellerNumber_ = nullptr, *receiptUrl_ = nullptr, *backgroundColor_ = nullptr,
              *linkColor_ = nullptr, *textColor_ = nullptr;
    QComboBox* tcoCurrency_ = nullptr;
    QComboBox* nochexEmail_ = nullptr;
    QLineEdit* coTarget_ = nullptr;
    // Special Commands
    std::array<QLineEdit*, 8> commandNames_{};
    std::array<QLineEdit*, 8> commandValues_{};
};

}  // namespace qm::editor
