// Button images: which shipped images are buy and checkout buttons, the user's own
// list, and the HTML for one image.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::cartlink {

inline constexpr size_t kMaxImages = 100;

// One usable image.
struct ButtonImage {
    std::string name;
    std::string width, height;
    bool flash = false;  // extension exactly "swf"
    int spare = 0;
};

// One image of the user's list: type 'B' buy, 'C' checkout, 'U' not used, 0 not described.
struct UserButtonImage : ButtonImage {
    char type = 0;
};

struct ImageScan {
    bool ok = false;
    std::string message;  // why the scan failed, for the message box
    std::vector<ButtonImage> buy, checkout;
    std::vector<UserButtonImage> user;
    std::vector<std::string> undescribed;
};

// Where the scan looks: the shipped images and ".specs" files, and the per-user folder that
// holds "User.specs" and "Images Without Specs.list".
struct ImageFolders {
    std::string buttons;  // ends in "/"
    std::string user;     // ends in "/"; empty: the user's file lives in `buttons`
};

// Lists the images, reads every ".specs" file (the user's last) and builds the lists.
ImageScan GetButtonImages(const ImageFolders& folders, bool withUserList);

// Writes "User.specs" whole; false when it cannot be created.
bool SaveUserButtonImages(const std::vector<UserButtonImage>& list, const std::string& path);

// The HTML for one image at `imagePath`, or nothing when the name has no ".".
std::optional<std::string> CreateButtonCode(std::string_view name, std::string_view width,
                                            std::string_view height, std::string_view imagePath);

// The extension after the first "." ("b.gif" for "a.b.gif"); empty without ".".
std::string_view FirstExtension(std::string_view name);

}  // namespace qm::cartlink
