// Reading and storing the button choice, the image folder, image copies and the setup file.
#include "interface/button_insertion.h"

#include <cerrno>
#include <sys/stat.h>

#include "common/registry_keys.h"
#include "interface/page_file.h"
#include "platform/registry_store.h"

namespace qm::cartlink {
namespace {

using platform::RootKey;

// The names of the values kept per cart identifier.
constexpr const char* kButtonsKeyPrefix = "SOFTWARE\\Quillmart\\Buttons\\";
// Value names under the per-cart key. The same names are used when reading and when storing.
constexpr const char* kSiteRoot = "SiteRoot";
constexpr const char* kImagePath = "ImagePath";
constexpr const char* kBuyImageFilename = "BuyImageFilename";
constexpr const char* kCheckoutImageFilename = "CheckoutImageFilename";
constexpr const char* kBuyWidth = "BuyWidth";
constexpr const char* kBuyHeight = "BuyHeight";
constexpr const char* kCheckoutWidth = "CheckoutWidth";
constexpr const char* kCheckoutHeight = "CheckoutHeight";

std::string ReadText(const std::string& key, const char* name, const std::string& fallback) {
    platform::RegValue value;
    // Any failure, or a value that is not a string, yields the fallback. An empty stored string is
    // returned as empty.
    if (platform::QueryValue(RootKey::LocalMachine, key, name, 4096, value) != platform::RegResult::Success ||
        value.type != platform::RegType::String)
        return fallback;
    return value.text;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool EndsInSeparator(const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

std::string FirstImageFolder(const std::string& siteRoot) {
    for (const char* name : {"images", "graphics", "buttons"})
        if (!siteRoot.empty() && IsFolder(siteRoot + name)) return std::string("/") + name + "/";
    return "/";
}

// One key per cart identifier, so each cart or account keeps its own image choices.
std::string ButtonsKey(const ButtonSetup& setup) { return kButtonsKeyPrefix + setup.cartId; }

bool MakeFolders(const std::string& path) {
    // Creates every prefix that ends at a "/", then the whole path. For "/a/b" that is "/a", then
    // "/a/b". Starting at 1 avoids an empty first name.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos < path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        // Folders that already exist are accepted, and the final `IsFolder` confirms the result.
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return IsFolder(path);
}

bool CopyOne(const std::string& from, const std::string& to, std::string& error) {
    struct stat st {};
    // An existing copy is kept and counts as success; it is never overwritten.
    if (::stat(to.c_str(), &st) == 0) return true;
    auto bytes = ReadWholeFile(from);
    if (!bytes || ReplaceFile(to, *bytes) != WriteOutcome::Written) {
        error = "Cannot write " + to + ".";
        return false;
    }
    return true;
}

}  // namespace

ButtonSetup ReadButtonSetup(const std::string& editorFolder, const std::string& pageFile,
                            const std::string& givenSiteRoot) {
    ButtonSetup setup;
    setup.editorFolder = editorFolder;
    setup.cartName = ReadText(regkeys::kSettingsKey, regkeys::kShoppingCart, "Quillmart");
    // Only the two known cart names get an identifier. Any other name leaves `cartId` empty, and
    // the key is then the bare prefix.
    if (setup.cartName == "Quillmart") setup.cartId = ReadText(regkeys::kSettingsKey, regkeys::kDefaultSCID, "Demo");
    else if (setup.cartName == "PayPal") setup.cartId = ReadText(regkeys::kSettingsKey, regkeys::kDefaultPPEmail, "PayPalDemo");
    // A given root wins and always gets a trailing separator. Otherwise the page file's folder is
    // used, but only when the page path contains a separator; if not, the root stays empty.
    if (!givenSiteRoot.empty()) setup.siteRoot = EndsInSeparator(givenSiteRoot) ? givenSiteRoot : givenSiteRoot + "/";
    else if (pageFile.find_first_of("/\\") != std::string::npos) setup.siteRoot = FolderOf(pageFile) + "/";
    std::string key = ButtonsKey(setup);
    setup.imagePath = ReadText(key, kImagePath, "");
    // With no stored path, the first existing standard folder is used.
    if (setup.imagePath.empty()) setup.imagePath = FirstImageFolder(setup.siteRoot);
    setup.buyImage = ReadText(key, kBuyImageFilename, "");
    setup.checkoutImage = ReadText(key, kCheckoutImageFilename, "");
    setup.buyWidth = ReadText(key, kBuyWidth, "");
    setup.buyHeight = ReadText(key, kBuyHeight, "");
    setup.checkoutWidth = ReadText(key, kCheckoutWidth, "");
    setup.checkoutHeight = ReadText(key, kCheckoutHeight, "");
    return setup;
}

void StoreButtonSetup(const ButtonSetup& setup) {
    std::string key = ButtonsKey(setup);
    // If the key cannot be created, nothing is stored, and no error is reported. The results of
    // the individual `SetString` calls are ignored.
    if (platform::CreateKey(RootKey::LocalMachine, key) != platform::RegResult::Success) return;
    const std::pair<const char*, const std::string*> values[] = {
        {kSiteRoot, &setup.siteRoot},         {kImagePath, &setup.imagePath},
        {kBuyImageFilename, &setup.buyImage}, {kCheckoutImageFilename, &setup.checkoutImage},
        {kBuyWidth, &setup.buyWidth},         {kBuyHeight, &setup.buyHeight},
        {kCheckoutWidth, &setup.checkoutWidth}, {kCheckoutHeight, &setup.checkoutHeight},
    };
    for (const auto& [name, text] : values) platform::SetString(RootKey::LocalMachine, key, name, *text);
}

std::string ImageFolder(const std::string& siteRoot, const std::string& imagePath) {
    std::string path = imagePath;
    // One leading and one trailing "/" are stripped. For example, "/site/" and "/images/" give
    // "/site/images".
    if (EndsInSeparator(siteRoot) && !path.empty() && path[0] == '/') path.erase(0, 1);
    if (!path.empty() && path.back() == '/') path.pop_back();
    return siteRoot + path;
}

std::string NormaliseImagePath(std::string path) {
    // For example, "images" becomes "/images/". An empty path becomes "/".
    if (path.empty() || path[0] != '/') path.insert(0, "/");
    if (path.back() != '/') path += '/';
    return path;
}

bool CopyChosenImages(const ButtonSetup& setup, std::string& error) {
    std::string folder = ImageFolder(setup.siteRoot, setup.imagePath);
    if (!MakeFolders(folder)) {
        error = "Cannot write " + folder + ".";
        return false;
    }
    // `editorFolder` must end in a separator.
    std::string source = setup.editorFolder + "Buttons/";
    for (const std::string* image : {&setup.buyImage, &setup.checkoutImage})
        if (!image->empty() && !CopyOne(source + *image, folder + "/" + *image, error)) return false;
    return true;
}

bool WriteSetupFile(const ButtonSetup& setup, std::string& error) {
    std::string root = setup.siteRoot;
    // Drops one trailing "/" so the folder is not built with "//". For example, "/site/" gives
    // "/site/Shopping Setup".
    if (!root.empty() && root.back() == '/') root.pop_back();
    std::string folder = root + "/Shopping Setup";
    // One line with no line ending: name=value fields joined by "|", ending in "|", in this fixed
    // order.
    std::string line = "SiteRoot=" + setup.siteRoot + "|ButtonPath=" + setup.imagePath +
                       "|BuyButtonFilename=" + setup.buyImage + "|CheckoutButtonFilename=" + setup.checkoutImage +
                       "|BuyWidth=" + setup.buyWidth + "|BuyHeight=" + setup.buyHeight +
                       "|CheckoutWidth=" + setup.checkoutWidth + "|CheckoutHeight=" + setup.checkoutHeight +
                       "|CartID=" + setup.cartId + "|";
    if (!MakeFolders(folder) || ReplaceFile(folder + "/Quillmart.setup", line) != WriteOutcome::Written) {
        error = "Cannot write " + folder + "/Quillmart.setup.";
        return false;
    }
    return true;
}

}  // namespace qm::cartlink
