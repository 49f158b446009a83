// The insertion dialogs in their order, and the set-up's results.
#include "interface/insert_button.h"

#include <QDir>

#include "interface/buttons_dialogs.h"
#include "interface/command_line.h"
#include "interface/host_hooks.h"
#include "interface/window_texts.h"
#include "platform/environment.h"

namespace qm::cartlink {
namespace {

// Every such message gets only an OK button, the exclamation icon and the program's title.
void Tell(QWidget* parent, const std::string& text) {
    ShowCartMessage(parent, QString::fromStdString(text), texts::kTitle, MB_OK | MB_ICONEXCLAMATION);
}

// Offers the images without a description to the user's list; true when it was shown.
bool OfferUnlistedImages(QWidget* parent, ImageScan& scan) {
    // Each entry typed 'U' or 0 adds one through the bool. For example, entries typed 'U', 0 and
    // 'B' give 2.
    int unlisted = 0;
    for (const UserButtonImage& entry : scan.user) unlisted += entry.type == 'U' || entry.type == 0;
    if (unlisted == 0) return false;
    QString question = QString::fromLatin1(texts::kAddButtonsQuestion).arg(unlisted);
    // Returns true once the user says yes, even if the dialog is cancelled or saving fails.
    // RunSetup then stops, so the set-up dialog is not shown in the same run.
    if (ShowCartMessage(parent, question, texts::kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
    AddButtonsDialog dialog(scan.user, parent);
    if (dialog.exec() == QDialog::Accepted) {
        std::string path = UserDataFolder() + "User.specs";
        if (!SaveUserButtonImages(scan.user, path)) Tell(parent, "Cannot create " + path + ".");
    }
    return true;
}

void RunSetup(QWidget* parent, ButtonSetup& setup, int32_t caller) {
    // Images are searched in the editor folder's Buttons/ subfolder and in the user's data folder.
    ImageFolders folders{setup.editorFolder + "Buttons/", UserDataFolder()};
    ImageScan scan = GetButtonImages(folders, true);
    if (OfferUnlistedImages(parent, scan)) return;
    if (!scan.ok) return Tell(parent, scan.message);
    SetupButtonsDialog dialog(setup, scan, parent);
    // Nothing is written unless the dialog was accepted and the setup also marks itself confirmed.
    if (dialog.exec() != QDialog::Accepted || !setup.confirmed) return;
    std::string error;
    // The setup file is written only for the kDreamweaver caller. Copying and storing still happen
    // when that write fails.
    if (caller == kDreamweaver && !WriteSetupFile(setup, error)) Tell(parent, error);
    if (!CopyChosenImages(setup, error)) Tell(parent, error);
    StoreButtonSetup(setup);
}

}  // namespace

// XDG_DATA_HOME is used when set and non-empty; otherwise HOME plus /.local/share, with /tmp in
// place of a missing HOME. The mkpath result is not checked. The trailing slash lets file names be
// appended directly.
std::string UserDataFolder() {
    auto data = platform::GetEnv("XDG_DATA_HOME");
    std::string base = data && !data->empty() ? *data : platform::GetEnv("HOME").value_or("/tmp") + "/.local/share";
    std::string folder = base + "/quillmart/";
    QDir().mkpath(QString::fromStdString(folder));
    return folder;
}

// Dialog result 3001 gives the buy image's code and 3002 the checkout image's. Result 3003 falls
// through to the set-up, and any other result gives nothing.
std::optional<std::string> InsertButton(QWidget* parent, ButtonSetup& setup, bool setupWanted, int32_t caller) {
    if (!setupWanted) {
        ButtonsDialog dialog(setup, parent);
        int choice = dialog.exec();
        if (choice == 3001) return CreateButtonCode(setup.buyImage, setup.buyWidth, setup.buyHeight, setup.imagePath);
        if (choice == 3002)
            return CreateButtonCode(setup.checkoutImage, setup.checkoutWidth, setup.checkoutHeight, setup.imagePath);
        if (choice != 3003) return std::nullopt;
    }
    RunSetup(parent, setup, caller);
    return std::nullopt;
}

}  // namespace qm::cartlink
