// The settings of button insertion: the cart's chosen images in the settings store, the image
// folder under the site root, copying the images there and the setup file for Dreamweaver.
#pragma once

#include <string>

namespace qm::cartlink {

// The setup record the dialogs fill and the store keeps per cart identifier.
struct ButtonSetup {
    bool confirmed = false;
    std::string buyImage, checkoutImage;
    std::string buyWidth, buyHeight, checkoutWidth, checkoutHeight;
    std::string editorFolder;  // the shipped "Buttons" folder's parent, ending in "/"
    std::string cartName, cartId;
    std::string siteRoot;      // ends in a separator, or empty
    std::string imagePath;     // "/images/" and the like
};

// Steps 1 to 4 of an insertion: the cart, its identifier, the site root (given, else the page's
// folder), the image path (stored, else the first of images, graphics, buttons under the site
// root) and the stored image choice.
ButtonSetup ReadButtonSetup(const std::string& editorFolder, const std::string& pageFile,
                            const std::string& givenSiteRoot);

// Stores the eight values under the cart identifier's key.
void StoreButtonSetup(const ButtonSetup& setup);

// The site root followed by the image path, without a doubled separator or final "/".
std::string ImageFolder(const std::string& siteRoot, const std::string& imagePath);

// The image path as typed, with "/" in front and at the end.
std::string NormaliseImagePath(std::string path);

// Copies the chosen images into the image folder, keeping files already there.
bool CopyChosenImages(const ButtonSetup& setup, std::string& error);

// Writes "Shopping Setup/Quillmart.setup" under the site root (the folder made when missing).
bool WriteSetupFile(const ButtonSetup& setup, std::string& error);

}  // namespace qm::cartlink
