// Detection of UltraEdit and Dreamweaver from the settings store, UltraEdit's settings file and
// Dreamweaver's folders.
#include "desktop/editing_software.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "common/registry_keys.h"
#include "platform/environment.h"
#include "platform/message_box.h"
#include "platform/private_profile.h"
#include "platform/registry_store.h"
#include "platform/text.h"

namespace qm::desktop {

namespace {

using platform::RootKey;

// The one table that CheckForEditingSoftware resets and returns a pointer to, so each detection
// overwrites what an earlier caller still holds.
EditingPrograms g_editingPrograms;  // the program's one table, refilled on each detection

constexpr size_t kReadCapacity = 2047;       // what one registry read returns at most
// The "Version" text is cut to this many characters before it is parsed.
constexpr size_t kVersionCapacity = 4095;    // the "Version" entry is read into 4096 characters
constexpr size_t kSynchTypeCapacity = 64;
constexpr int kToolSlots = 10;

// MoreData counts as a successful read, so a value longer than `capacity` still yields whatever
// QueryValue put into `value`; any other failure gives no value.
std::optional<platform::RegValue> ReadValue(RootKey root, std::string_view key,
                                            std::string_view name, size_t capacity) {
    platform::RegValue value;
    auto result = platform::QueryValue(root, key, name, capacity, value);
    if (result != platform::RegResult::Success && result != platform::RegResult::MoreData)
        return std::nullopt;
    return value;
}

std::optional<std::string> ReadText(RootKey root, std::string_view key, std::string_view name) {
    auto value = ReadValue(root, key, name, kReadCapacity);
    if (!value) return std::nullopt;
    // A DWORD value becomes decimal text, so a stored 10 reads as "10"; every other type gives its
    // text.
    return value->type == platform::RegType::Dword ? std::to_string(value->number) : value->text;
}

// Reads a decimal number at `pos`, stopping before it could overflow.
int ReadNumber(std::string_view text, size_t& pos) {
    int number = 0;
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos)
        if (number < 100000) number = number * 10 + (text[pos] - '0');
    return number;
}

// A "Version" text of 10.20 or later: the first digits give the major number, and after one
// optional "." the next digits the minor number.
bool VersionTakesTools(std::string_view version) {
    size_t pos = 0;
    while (pos < version.size() && !std::isdigit(static_cast<unsigned char>(version[pos]))) ++pos;
    int major = ReadNumber(version, pos);
    if (pos < version.size() && version[pos] == '.') ++pos;
    int minor = ReadNumber(version, pos);
    // "10.20" gives 10 and 20 and passes, "10.19" fails, "11" passes with minor 0, and "10.2"
    // fails because its minor number is 2.
    return major > 10 || (major == 10 && minor > 19);
}

int32_t UltraEditVersionStatus(const platform::PrivateProfile& ini) {
    // A group name of exactly "UltraEdit10" is enough on its own; the settings file is consulted
    // only when it is not.
    if (ReadText(RootKey::LocalMachine, regkeys::kUltraEditKey, regkeys::kGroupName) ==
        std::optional<std::string>("UltraEdit10"))
        return kEditorUsable;
    auto version = ini.Get("Settings", "Version");
    if (version && VersionTakesTools(std::string_view(*version).substr(0, kVersionCapacity)))
        return kEditorUsable;
    auto lexPath = ReadText(RootKey::LocalMachine, regkeys::kSpellCheckKey, regkeys::kMainLexPath);
    // The lexicon path is the last check: present but not beginning with "UltraEdit10" means too
    // old, and absent means not found.
    if (lexPath && !StartsWithNoCase(*lexPath, 0, "UltraEdit10")) return kEditorTooOld;
    return kEditorNotFound;
}

int32_t DetectUltraEdit() {
    platform::PrivateProfile ini;
    ini.Load(platform::PrivateProfilePath(kUltraEditIni));  // a missing file reads as empty
    int32_t status = UltraEditVersionStatus(ini);
    // Only a usable version has its tool slots searched.
    if (status != kEditorUsable) return status;
    // Slots "Tool Cmd0" through "Tool Cmd9" are read, and the first cartlink tool found marks the
    // tools installed.
    for (int slot = 0; slot < kToolSlots; ++slot) {
        auto command = ini.Get("Tools", "Tool Cmd" + std::to_string(slot));
        if (command && IsCartlinkUltraEditTool(*command)) return kEditorInstalled;
    }
    return status;
}

// The greatest subkey name by plain byte comparison (the newest version).
std::optional<std::string> NewestDreamweaver() {
    auto names = platform::EnumSubkeys(RootKey::LocalMachine, regkeys::kDreamweaverKey);
    // A missing key, a failed enumeration or no subkeys all give no version.
    if (!names || names->empty()) return std::nullopt;
    return *std::max_element(names->begin(), names->end());
}

std::string WithSeparator(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Offers to turn Dreamweaver's reload of files changed outside back on.
void CheckReloadOption(const std::string& productFolder) {
    // The product folder's "/" become "\", so "Macromedia\Dreamweaver MX" gives
    // "Software\Macromedia\Dreamweaver MX\External File Synchronization" under the current user.
    std::string key = "Software\\" + WithSeparator(productFolder, '/', '\\') +
                      "\\External File Synchronization";
    auto value = ReadValue(RootKey::CurrentUser, key, regkeys::kSynchType, kSynchTypeCapacity);
    if (!value) return;
    // A DWORD counts as off when its low byte is 0; text counts as off when it is empty or begins
    // with a NUL.
    bool off = value->type == platform::RegType::Dword ? (value->number & 0xFF) == 0
                                                       : value->text.empty() || value->text[0] == '\0';
    if (!off) return;
    int answer = platform::ShowMessageBox(
        0,
        "The reload modified files option is turned off.  The Shopping Cart Extension will not "
        "work properly with the option set to off.  Do you want it set option to prompt?",
        "Installing Quillmart Plugin", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) return;
    // The answer is written back in the type the value already had: 2 as a DWORD, or text made of
    // the single character with code 2.
    if (value->type == platform::RegType::Dword)
        platform::SetDword(RootKey::CurrentUser, key, regkeys::kSynchType, 2);
    else
        platform::SetString(RootKey::CurrentUser, key, regkeys::kSynchType, std::string(1, '\x02'));
    platform::ShowMessageBox(0, "Exist and restart Dreamweaver. See help for more information.",
                             "Install", MB_OK);
}

void DetectDreamweaver(EditingPrograms& table) {
    // Without the key or any version subkey, the table keeps "not found" and empty paths.
    if (!platform::KeyExists(RootKey::LocalMachine, regkeys::kDreamweaverKey)) return;
    auto version = NewestDreamweaver();
    if (!version) return;
    std::string installationKey = std::string(regkeys::kDreamweaverKey) + "\\" + *version +
                                  regkeys::kDreamweaverInstallationSuffix;
    auto installPath = ReadText(RootKey::LocalMachine, installationKey, regkeys::kInstallPath);
    if (!installPath) return;
    size_t product = FindNoCase(*installPath, "Macromedia");
    // The part of the install path from "Macromedia" on, found without regard to case, becomes the
    // product folder; it is empty when the word is absent.
    std::string productFolder = product == std::string::npos ? "" : installPath->substr(product);
    std::error_code ignored;
    // The folder must exist before anything is recorded; the error_code overload keeps the
    // filesystem call from throwing.
    if (!std::filesystem::is_directory(*installPath, ignored)) return;
    table.szDreamweaverPath = *installPath;
    table.dreamweaver = kEditorUsable;
    auto appData = ReadText(RootKey::CurrentUser, regkeys::kVolatileEnvironmentKey, regkeys::kAppData);
    if (!appData) return;  // no application data folder: the extension cannot be there
    // The path is set even when the object file turns out to be absent, so a usable but not
    // installed Dreamweaver still carries its extension folder.
    table.szDwExtensionPath = platform::JoinPath(
        platform::JoinPath(*appData, WithSeparator(productFolder, '\\', '/')),
        "Configuration/objects/Quillmart/");
    // Only an existing Quillmart.js marks the extension installed and leads to the check of the
    // reload option.
    if (!std::filesystem::exists(table.szDwExtensionPath + kDwObjectFile, ignored)) return;
    table.dreamweaver = kEditorInstalled;
    CheckReloadOption(productFolder);
}

}  // namespace

bool IsCartlinkUltraEditTool(std::string_view command) {
    size_t program = FindNoCase(command, "cartlink");
    // "/UltraEdit" is searched case-sensitively after the 8 characters of "cartlink", so
    // "\"C:\QM\CartLink\" /Checkout /UltraEdit %f" matches.
    return program != std::string_view::npos &&
           command.find("/UltraEdit", program + 8) != std::string_view::npos;
}

EditingPrograms* CheckForEditingSoftware() {
    // The reset comes first so that paths and statuses from an earlier detection do not survive.
    g_editingPrograms = EditingPrograms{};
    g_editingPrograms.ultraEdit = DetectUltraEdit();
    DetectDreamweaver(g_editingPrograms);
    return &g_editingPrograms;
}

}  // namespace qm::desktop
