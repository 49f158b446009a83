// The texts the cart link shows: its window messages, titles and questions.
#pragma once

namespace qm::cartlink::texts {

// Used as the title of the cart link's message boxes.
inline constexpr const char* kTitle = "Quillmart Till Bench";
inline constexpr const char* kWindowTitle = "Quillmart Cart Link";

// The \r\n splits the text into two lines.
inline constexpr const char* kInitial =
    "This program interfaces the Quillmart Till Bench with web page editing software.  Data created or "
    "updated by the Till Bench is copied to the clipboard.  Shopping cart code previously created can be "
    "updated by copying it to the clipboard.\r\nPlugins and extensions are included for several web page "
    "editors.  Click on Help above.";
inline constexpr const char* kUltraEdit =
    "This program interfaces the Quillmart Till Bench with UltraEdit.  The menus in this program are not "
    "used to transfer data to and from UltraEdit. When the Till Bench is properly installed there will be "
    "Advanced menu options in UltraEdit of \"Add Modify Shopping\" and \"Checkout Shopping\". ";
inline constexpr const char* kDreamweaver =
    "This program interfaces the Quillmart Till Bench with Dreamweaver Extension.  The menus in this "
    "program are not used to transfer data to and from Dreamweaver. When the Till Bench is properly "
    "installed there will be a Quillmart menu in Dreamweaver that has \"Add Modify Shopping\" and "
    "\"Checkout Shopping\". ";
inline constexpr const char* kEwe =
    "This program interfaces the Quillmart Till Bench with Easy Web Editor and 1SITE.  The menus in this "
    "program are not used to transfer data. When the Till Bench is properly installed there will be right "
    "mouse click menu options in Easy Web Editor and 1SITE of \"Add Modify Shopping\" and \"Checkout "
    "Shopping\". ";

// Asked when a new edit starts while an earlier one never completed.
inline constexpr const char* kAbandonPrevious =
    "A previous edit was started and not successfully completed. Do you want to continue and abandon "
    "previous edit?";
inline constexpr const char* kCursorUnknown =
    "Cursor position cannot be determined. Likely latest version of UltraEdit is not being used.";
// The %1 placeholders in these texts are filled with QString::arg, as Arg does, usually with a
// file or folder path.
inline constexpr const char* kNoDataInFile = "No data in file %1.";
inline constexpr const char* kNoFilename = "Document does not have a filename.";
inline constexpr const char* kDreamweaverNeedsFile = "Document must have a filename!";
inline constexpr const char* kNoSiteRoot =
    "The Site Root for this web page is not defined.  You must use Manage Sites to define your site "
    "before adding shopping cart buttons.";
inline constexpr const char* kNoFilenameFor = "No filename for data being edited by %1.";
// popUpsRefused asks this first and kJavascriptError second. A Yes to the second opens the help
// page.
inline constexpr const char* kAllowPopUps = "Allow POP UP Windows?";
inline constexpr const char* kJavascriptError =
    "You will get a Javascript error if you do not follow the instructions. Do you want to go to online "
    "instructions?";
inline constexpr const char* kCancelEditing = "Do you want to Cancel editing shopping cart button";
// Shown both for the page and for its companion file when a write fails.
inline constexpr const char* kCannotWrite = "Cannot write %1.";
inline constexpr const char* kCannotRead = "Cannot read %1.";
// confirmPageUnchanged asks this when the page still exists but its stamp differs, and
// kPageDeleted when it is gone. Only Yes writes the page.
inline constexpr const char* kPageChanged =
    "%1 was changed on disk while the button was being edited. Do you want to replace it with the page "
    "holding the new button? Answer No to keep the file as it is now.";
inline constexpr const char* kPageDeleted =
    "%1 was deleted while the button was being edited. Do you want to write the page with the new "
    "button?";
inline constexpr const char* kUltraEditOpen =
    "UltraEdit is open. You must close it to un-install shopping cart tools.";
// %1 is the count of buttons not yet in the list.
inline constexpr const char* kAddButtonsQuestion =
    "There are %1 buttons in the file that have not been added to the button list.  Do you want to add "
    "them to the button list?";
// %1 is the image path as entered. kCannotCreate gets the full folder derived from it.
inline constexpr const char* kButtonPathMissing = "Button path %1 does not exist. Create?";
inline constexpr const char* kCannotCreate = "Cannot create %1.";

}  // namespace qm::cartlink::texts
