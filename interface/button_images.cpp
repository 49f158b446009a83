// Scanning the Buttons folder and its ".specs" description files; the image and Flash HTML.
#include "interface/button_images.h"

#include <algorithm>
#include <dirent.h>

#include "interface/page_file.h"
#include "platform/text.h"

namespace qm::cartlink {
namespace {

// Only the text after the first dot is compared, ignoring case. So "Buy.GIF" counts as an image,
// but "a.b.gif" (extension "b.gif") does not.
bool IsImage(std::string_view name) {
    std::string_view ext = FirstExtension(name);
    if (name.find('.') == std::string_view::npos) return false;
    for (std::string_view image : {"gif", "jpg", "jpeg", "swf"})
        if (qm::EqualsNoCase(ext, image)) return true;
    return false;
}

// Returns nothing only when the folder cannot be opened; an empty folder gives an empty list.
// Names are sorted by byte value.
std::optional<std::vector<std::string>> ListFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

struct ImageState {
    std::string name;
    std::string description;  // the text after the image name: "Buy|W|H|…"
    bool described = false;
    // Set when the description came from "User.specs". Only such buy and checkout images join the
    // user's list.
    bool fromUser = false;
};

// Applies one ".specs" file's lines to the images: the first image whose name begins the line.
void ApplyDescriptionFile(std::string_view text, bool fromUser, std::vector<ImageState>& images) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Skips every CR and LF after the line, so CRLF endings and blank lines produce no empty
        // lines.
        pos = text.find_first_not_of("\r\n", end);
        if (pos == std::string_view::npos) pos = text.size();
        for (ImageState& image : images) {
            // A prefix test: the line "buy.gif|Buy|90|30" matches the image "buy.gif". Only the
            // first matching image takes the line, and a later line for the same image replaces
            // the earlier one.
            if (line.substr(0, image.name.size()) != image.name) continue;
            size_t bar = line.find('|', image.name.size());
            // A matching line with no "|" after the name clears the image's description.
            image.described = bar != std::string_view::npos;
            image.description = image.described ? std::string(line.substr(bar + 1)) : std::string();
            image.fromUser = fromUser;
            break;
        }
    }
}

// The field at `index` of a "|"-separated image description (fields end at "|", CR or LF).
std::string Field(std::string_view description, int index) {
    // Skips `index` bars. For "Buy|120|40|x", index 1 gives "120"; if there are too few bars, the
    // result is empty.
    size_t pos = 0;
    for (int i = 0; i < index; ++i) {
        pos = description.find('|', pos);
        if (pos == std::string_view::npos) return {};
        ++pos;
    }
    size_t end = description.find_first_of("|\r\n", pos);
    return std::string(description.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
}

ButtonImage EntryFor(const ImageState& image) {
    ButtonImage entry;
    entry.name = image.name;
    entry.width = Field(image.description, 1);
    entry.height = Field(image.description, 2);
    // Unlike `IsImage`, this comparison is case-sensitive, so only a lowercase "swf" sets the
    // flag.
    entry.flash = FirstExtension(image.name) == "swf";
    return entry;
}

void AddUser(ImageScan& scan, const ButtonImage& entry, char type) {
    // The user's list stops at 100 entries, and any more are dropped without notice.
    if (scan.user.size() >= kMaxImages) return;
    UserButtonImage user;
    // Copies only the base part, then adds the type letter.
    static_cast<ButtonImage&>(user) = entry;
    user.type = type;
    scan.user.push_back(user);
}

// Sorts the images into the buy, checkout and unspecified lists.
void BuildLists(std::vector<ImageState>& images, bool withUserList, ImageScan& scan) {
    // Ignores case for ASCII letters. The sort is stable, so names that differ only in case keep
    // the byte order that `ListFolder` gave them.
    std::stable_sort(images.begin(), images.end(), [](const ImageState& a, const ImageState& b) {
        return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                            [](char x, char y) {
                                                return qm::ToLowerAscii(x) < qm::ToLowerAscii(y);
                                            });
    });
    for (const ImageState& image : images) {
        // `rfind` at position 0 is a case-sensitive prefix test.
        bool buy = image.described && image.description.rfind("Buy|", 0) == 0;
        bool checkout = image.described && image.description.rfind("Checkout|", 0) == 0;
        if (buy || checkout) {
            auto& list = buy ? scan.buy : scan.checkout;
            ButtonImage entry = EntryFor(image);
            // The buy and checkout lists are each capped at 100, separately from the user's list.
            if (list.size() < kMaxImages) list.push_back(entry);
            if (withUserList && image.fromUser) AddUser(scan, entry, buy ? 'B' : 'C');
            continue;
        }
        // Everything that is neither buy nor checkout ends up here with no size. That includes
        // images whose description says something else, such as "Unused". In the user's list they
        // get type 0.
        scan.undescribed.push_back(image.name);
        ButtonImage bare;
        bare.name = image.name;
        bare.flash = FirstExtension(image.name) == "swf";
        if (withUserList) AddUser(scan, bare, 0);
    }
}

void WriteUndescribedList(const ImageScan& scan, const std::string& folder) {
    std::string text;
    // The file is rewritten whole, one CRLF-terminated name per image.
    for (const std::string& name : scan.undescribed) text += name + "\r\n";
    ReplaceFile(folder + "Images Without Specs.list", text);
}

}  // namespace

std::string_view FirstExtension(std::string_view name) {
    size_t dot = name.find('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

ImageScan GetButtonImages(const ImageFolders& folders, bool withUserList) {
    ImageScan scan;
    if (folders.buttons.empty()) {
        scan.message = "No buttons in directory specified.";
        return scan;
    }
    auto names = ListFolder(folders.buttons);
    if (!names) {
        scan.message = "No buttons in directory " + folders.buttons + ".";
        return scan;
    }
    std::vector<ImageState> images;
    std::vector<std::string> descriptionFiles;
    for (const std::string& name : *names) {
        if (IsImage(name)) images.push_back({name, {}, false, false});
        else if (FirstExtension(name) == "specs" && !qm::EqualsNoCase(name, "User.specs")) descriptionFiles.push_back(name);
    }
    for (const std::string& file : descriptionFiles)
        if (auto text = ReadWholeFile(folders.buttons + file)) ApplyDescriptionFile(*text, false, images);
    std::string userFolder = folders.user.empty() ? folders.buttons : folders.user;
    // Applied last, so the user's lines override every shipped description.
    if (auto text = ReadWholeFile(userFolder + "User.specs")) ApplyDescriptionFile(*text, true, images);
    BuildLists(images, withUserList, scan);
    // The list is written only when some images lack a description; otherwise any existing list
    // file is left as it is.
    if (!scan.undescribed.empty()) WriteUndescribedList(scan, userFolder);
    // Buy is checked before checkout. `ok` is set only when both lists have at least one image.
    if (scan.buy.empty()) scan.message = "No buy buttons in directory " + folders.buttons + ".";
    else if (scan.checkout.empty()) scan.message = "No checkout buttons in directory " + folders.buttons + ".";
    else scan.ok = true;
    return scan;
}

bool SaveUserButtonImages(const std::vector<UserButtonImage>& list, const std::string& path) {
    std::string text;
    size_t count = 0;
    for (const UserButtonImage& entry : list) {
        // Writing stops at the first unnamed entry, or after 100 entries.
        if (entry.name.empty() || count++ >= kMaxImages) break;
        // Type 'U' and type 0 are both written as "Unused".
        const char* kind = entry.type == 'B' ? "Buy" : entry.type == 'C' ? "Checkout" : "Unused";
        text += entry.name + "|" + kind + "|" + entry.width + "|" + entry.height + "\r\n";
    }
    return ReplaceFile(path, text) == WriteOutcome::Written;
}

std::optional<std::string> CreateButtonCode(std::string_view name, std::string_view width,
                                            std::string_view height, std::string_view imagePath) {
    size_t dot = name.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    // One leading "/" is dropped. For example, "/images/" and "buy.gif" give "images/buy.gif".
    std::string address(imagePath.substr(!imagePath.empty() && imagePath[0] == '/' ? 1 : 0));
    address += name;
    std::string w(width), h(height);
    // Compares everything from the first dot, so "a.b.swf" is not treated as ".swf" and gets an
    // `img` tag.
    if (name.substr(dot) != ".swf") {
        // Size attributes are written only when both values are given, whereas the object markup
        // always writes them.
        if (!width.empty() && !height.empty())
            return "<img src=\"" + address + "\" width=" + w + " height=" + h + " border=\"0\">";
        return "<img src=\"" + address + "\" border=\"0\">";
    }
    return "<object classid=\"clsid:D27CDB6E-AE6D-11cf-96B8-444553540000\" "
           "codebase=\"http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=5,0,0,0\" "
           "width=" + w + " height=" + h + ">\r\n"
           "  <param name=\"movie\" value=\"" + address + "\">\r\n"
           "  <param name=\"quality\" value=\"high\">\r\n"
           "  <embed src=\"" + address + "\" quality=\"high\" "
           "pluginspage=\"http://www.macromedia.com/go/getflashplayer\" "
           "type=\"application/x-shockwave-flash\" width=" + w + " height=" + h + "></embed>\r\n"
           "</object>";
}

}  // namespace qm::cartlink
