// Installing and removing the shopping cart tools: UltraEdit's tool slots and Dreamweaver's
// extension package.
#include "setup/installer.h"

#include "common/service_addresses.h"
#include "desktop/ultraedit_tools.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/open_document.h"
#include "platform/trace.h"
#include "setup/dreamweaver.h"
#include "setup/editor_list.h"

namespace qm::setup {

namespace {

// Shared by every entry point: the window for message boxes, the folders, the editing program
// table and lastError.
InstallerState g_installer;

constexpr const char* kCannotInstallTwo =
    "Cannot install two shopping cart tools.  You can have a maximum of ten tools in UltraEdit";

// Every message box is traced before it is shown.
int Show(const std::string& text, uint32_t style = MB_OK) {
    installer::TraceOutput("MessageBox " + text);
    return platform::ShowMessageBox(g_installer.window, text, kCaption, style);
}

// The failure message: the file's problem when a file was the cause, else `text`.
void ShowFailure(const std::string& text) {
    Show(g_installer.lastError.empty() ? text : g_installer.lastError, MB_OK | MB_ICONEXCLAMATION);
}

// Keeps the tools step's file error for ShowFailure and passes its result through unchanged.
int Finish(const desktop::ToolsOutcome& outcome) {
    g_installer.lastError = outcome.fileError;
    return outcome.result;
}

int InstallUltraEdit() {
    // Declining to close UltraEdit gives kAbandoned, which callers never report as a failure.
    if (!desktop::WaitForUltraEditToClose(
            g_installer.window, "UltraEdit is open. You must close it to install shopping cart tools.",
            kCaption))
        return kAbandoned;
    desktop::ToolLocations where{g_installer.programFolder,
                                 platform::JoinPath(g_installer.dataFolder, "qmicon_32_color.ico")};
    int result = Finish(desktop::InstallUltraEditTools(where));
    installer::TraceOutput("InstallEditingSoftware UltraEdit, result " + std::to_string(result) + ".");
    // Only a successful install moves UltraEdit to the front of EditorList.
    if (result == kInstalled) UpdateEditorList("UltraEdit");
    return result;
}

// The language question, and the language page when the user wants it.
void AskAboutLanguage(const std::string& question, const std::string& parameter) {
    // The page opens only on Yes, with the parameter appended as its query text.
    if (Show(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        platform::OpenDocument(ServicePage("cart-dw-language.html?" + parameter));
}

// Opens the package with the desktop's opener, so that the extension manager installs it.
bool OpenPackage(const char* code) {
    std::string package = platform::JoinPath(g_installer.dataFolder, PackageName(code));
    int opened = platform::OpenDocument(package);
    installer::TraceOutput("InstallEditingSoftware Dreamweaver, open " + package + ", result " +
                           std::to_string(opened) + ".");
    // Results above 32 count as opened. Otherwise the number is kept in lastError for ShowFailure.
    if (opened > 32) return true;
    g_installer.lastError = "The extension package " + package + " could not be opened (" +
                            std::to_string(opened) + ").";
    return false;
}

int InstallDreamweaver(const desktop::EditingPrograms& table) {
    LanguageChoice choice = ChooseLanguage(table.szDreamweaverPath);
    // Empty folder text with no language means the path had no "/", or only one that ends it.
    if (!choice.language && choice.folderText.empty()) {
        Show("Cannot determine Dreamweaver path", MB_OK | MB_ICONEXCLAMATION);
        return kFailed;
    }
    // An English install asks nothing; other known languages offer the language page first.
    if (choice.language && choice.language != &kLanguages[0])
        AskAboutLanguage(std::string("Shopping Cart Extension language is ") + choice.language->name +
                             ".  Visit web site for more information?.",
                         choice.language->code);
    // With no matching language, the English package is opened, and the object file is rewritten
    // further down.
    if (!OpenPackage(choice.language ? choice.language->code : kLanguages[0].code)) return kFailed;
    UpdateEditorList("Dreamweaver");
    // The argument file path is written only when an extension folder is known, and its result
    // does not affect the outcome.
    if (!table.szDwExtensionPath.empty())
        SetArgumentFilePath(table.szDwExtensionPath,
                            platform::JoinPath(platform::RuntimeFolder(), "shoppingcartarguments.txt"));
    if (choice.language) return kInstalled;
    std::string primary = PrimaryFolder(choice.folderText);
    AskAboutLanguage(choice.folderText.empty()
                         ? "Cannot determine operating system language. Visit web site for more information?."
                         : "Do not have language information for primary folder " + primary +
                               ". Visit web site for more information?.",
                     choice.folderText);
    // ChangeProgramPath also returns 1 for an unreadable or empty object file, so that case counts
    // as installed.
    if (ChangeProgramPath(table.szDwExtensionPath, primary) == 1) return kInstalled;
    g_installer.lastError = "The extension's object file in " + table.szDwExtensionPath +
                            " could not be changed.";
    return kFailed;
}

// Only kFailed is shown; kAbandoned means the user has already chosen to stop.
void ReportUltraEditInstall(int result, const char* failure) {
    if (result == kFailed) ShowFailure(failure);
}

int InstallUltraEditFromCommandLine(desktop::EditingPrograms& table) {
    switch (table.ultraEdit) {
        case desktop::kEditorUsable: {
            int result = InstallEditingSoftware(kUltraEdit, table);
            ReportUltraEditInstall(result, kCannotInstallTwo);
            return result;
        }
        case desktop::kEditorTooOld:
            Show("Cannot install Quillmart shopping cart tools into your current version of "
                 "UltraEdit.  You need to upgrade UltraEdit first. (3)", MB_OK | MB_ICONEXCLAMATION);
            return kAbandoned;
        // Reinstalling removes the tools first. An abandoned removal stops here, but a failed one
        // still goes on to install.
        case desktop::kEditorInstalled: {
            if (Show("Quillmart shopping cart already installed into UltraEdit.  Re-install?",
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
                return kAbandoned;
            int removed = UninstallEditingSoftware(kUltraEdit, table);
            if (removed == kAbandoned) return kAbandoned;
            int result = InstallEditingSoftware(kUltraEdit, table);
            ReportUltraEditInstall(result, "Re-install failed");
            return result;
        }
        default: return kAbandoned;
    }
}

int InstallDreamweaverFromCommandLine(desktop::EditingPrograms& table) {
    // States ordered below kEditorUsable end the request without asking anything.
    if (table.dreamweaver < desktop::kEditorUsable) return kAbandoned;
    int result = InstallEditingSoftware(kDreamweaver, table);
    if (result == kFailed) ShowFailure("Failed to install Dreamweaver Extension");
    return result;
}

}  // namespace

InstallerState& Installer() { return g_installer; }

// MenuUltraEdit and MenuDreamweaver dereference programs, so this must have run before either is
// used.
void RefreshEditingSoftware() { g_installer.programs = desktop::CheckForEditingSoftware(); }

std::string ServicePage(const std::string& page) { return ServiceWebAddress() + page; }

int InstallEditingSoftware(int editor, desktop::EditingPrograms& table) {
    // lastError is cleared for each attempt, so a file error from an earlier attempt is not shown
    // again.
    g_installer.lastError.clear();
    if (editor == kUltraEdit) return InstallUltraEdit();
    if (editor == kDreamweaver) return InstallDreamweaver(table);
    return kFailed;
}

int UninstallEditingSoftware(int editor, desktop::EditingPrograms&) {
    g_installer.lastError.clear();
    if (editor == kDreamweaver) {
        // Removing the Dreamweaver extension is left to its extension manager. kFailed is
        // returned, and no caller shows a failure box for it.
        Show("Run the Dreamweaver Extension Manager to uninstall the Shopping Cart Extension.");
        return kFailed;
    }
    if (editor != kUltraEdit) return kFailed;
    if (!desktop::WaitForUltraEditToClose(
            g_installer.window, "UltraEdit is open. You must close it to uninstall shopping cart tools.",
            kCaption))
        return kAbandoned;
    int result = Finish(desktop::RemoveUltraEditTools());
    installer::TraceOutput("UninstallEditingSoftware UltraEdit, result " + std::to_string(result) + ".");
    // A failure without a file error shows nothing here.
    if (!g_installer.lastError.empty()) ShowFailure(g_installer.lastError);
    return result;
}

void MenuUltraEdit() {
    desktop::EditingPrograms& table = *g_installer.programs;
    if (table.ultraEdit == desktop::kEditorUsable) {
        int result = InstallEditingSoftware(kUltraEdit, table);
        // The table's state is updated so that the next menu choice toggles between install and
        // uninstall.
        if (result == kInstalled) table.ultraEdit = desktop::kEditorInstalled;
        ReportUltraEditInstall(result, kCannotInstallTwo);
    } else if (table.ultraEdit == desktop::kEditorInstalled) {
        // A successful removal comes back as kInstalled, the same value that signals success for
        // an install.
        if (UninstallEditingSoftware(kUltraEdit, table) == kInstalled)
            table.ultraEdit = desktop::kEditorUsable;
    }
}

void MenuDreamweaver() {
    desktop::EditingPrograms& table = *g_installer.programs;
    if (table.dreamweaver == desktop::kEditorUsable) {
        int result = InstallEditingSoftware(kDreamweaver, table);
        if (result == kInstalled) table.dreamweaver = desktop::kEditorInstalled;
        else if (result == kFailed) ShowFailure("Did not install Extension.");
    } else if (table.dreamweaver == desktop::kEditorInstalled) {
        UninstallEditingSoftware(kDreamweaver, table);
    }
}

// When both switches are given, install runs before uninstall, each on a fresh scan. The result is
// that of the last step run, or kAbandoned when none ran.
int RunCommandLine(const CommandLine& line) {
    int result = kAbandoned;
    if (!line.install.empty()) {
        RefreshEditingSoftware();
        desktop::EditingPrograms& table = *g_installer.programs;
        installer::TraceOutput("MainWndProc ID_COMMAND_LINE, Install=" + line.install + ".");
        if (line.install == "UltraEdit") {
            result = InstallUltraEditFromCommandLine(table);
            if (result == kInstalled) table.ultraEdit = desktop::kEditorInstalled;
        } else if (line.install == "Dreamweaver") {
            result = InstallDreamweaverFromCommandLine(table);
            if (result == kInstalled) table.dreamweaver = desktop::kEditorInstalled;
        }
    }
    if (!line.uninstall.empty()) {
        RefreshEditingSoftware();
        desktop::EditingPrograms& table = *g_installer.programs;
        installer::TraceOutput("MainWndProc ID_COMMAND_LINE, Uninstall=" + line.uninstall + ".");
        // Only an installed UltraEdit is uninstalled; any other name is ignored.
        if (line.uninstall == "UltraEdit" && table.ultraEdit == desktop::kEditorInstalled) {
            result = UninstallEditingSoftware(kUltraEdit, table);
            if (result == kInstalled) table.ultraEdit = desktop::kEditorUsable;
        }
    }
    return result;
}

}  // namespace qm::setup
