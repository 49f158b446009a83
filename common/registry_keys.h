// Every registry key and value name the toolkit uses, in one place: nothing else spells them.
#pragma once

#include <string_view>

namespace qm::regkeys {

// Main settings key and its values.
inline constexpr const char* kSettingsKey = "SOFTWARE\\Quillmart\\FrontPageAddin";
// The last part of the settings key's path, by which the settings key is recognised.
inline constexpr std::string_view kSettingsKeyLastPart =
    std::string_view(kSettingsKey).substr(std::string_view(kSettingsKey).rfind('\\') + 1);
// These strings are the names under which values sit in the store. Changing one loses access to
// anything already stored under the old name.
inline constexpr const char* kShoppingCart = "ShoppingCart";
inline constexpr const char* kDefaultSCID = "DefaultSCID";
inline constexpr const char* kDefaultPPEmail = "DefaultPPEmail";
inline constexpr const char* kQmEditorDirectory = "QmEditorDirectory";
inline constexpr const char* kClipboardMode = "ClipboardMode";
inline constexpr const char* kDoNotShowFlashMessageToday = "DoNotShowFlashMessageToday";
inline constexpr const char* kShowStayPutDate = "ShowStayPutDate";
inline constexpr const char* kShowPopUpDate = "ShowPopUpDate";

// Values of each merchant's subkey of the settings key (named by its cart identifier).
inline constexpr const char* kMerchantID = "MerchantID";
// Each merchant subkey takes its name from a cart identifier, so the same value name occurs once
// per merchant.
inline constexpr const char* kProcessingURL = "ProcessingURL";
inline constexpr const char* kSiteDirectory = "SiteDirectory";
inline constexpr const char* kShippingSymbol = "ShippingSymbol";
inline constexpr const char* kTaxable = "Taxable";
inline constexpr const char* kMerchantName = "MerchantName";
inline constexpr const char* kBuyButtonMethod = "BuyButtonMethod";
inline constexpr const char* kQuantityMethod = "QuantityMethod";
inline constexpr const char* kNoRepeatItem = "NoRepeatItem";
inline constexpr const char* kDefaultQuantity = "DefaultQuantity";
inline constexpr const char* kPopUpWidthValue = "PopUpWidthValue";
inline constexpr const char* kPopUpHeightValue = "PopUpHeightValue";
inline constexpr const char* kCheckoutTarget = "CheckoutTarget";
inline constexpr const char* kEmail = "Email";

// Payment-service keys (one subkey per account) and their values.
inline constexpr const char* kPaymentServicesKey = "SOFTWARE\\Quillmart\\FP";
// The full path is spelled out rather than built from kPaymentServicesKey, so changing that key
// does not move this one. The same holds for the other two service keys.
inline constexpr const char* kPayPalKey = "SOFTWARE\\Quillmart\\FP\\PayPal";
inline constexpr const char* kPayPalEmail = "PayPalEmail";
inline constexpr const char* kPayPalReturnURL = "PayPalReturnURL";
inline constexpr const char* kPayPalCancelURL = "PayPalCancelURL";
inline constexpr const char* kPayPalImageURL = "PayPalImageURL";
inline constexpr const char* kPayPalMessageBoxTitle = "PayPalMessageBoxTitle";
inline constexpr const char* kPayPalCurrency = "PayPalCurrency";
inline constexpr const char* kPayPalHandling = "PayPalHandling";
inline constexpr const char* kPayPalMessageBox = "PayPalMessageBox";
inline constexpr const char* kPayPalShippingPerItem = "PayPalShippingPerItem";
inline constexpr const char* kHyperTextLink = "HyperTextLink";
// The account subkey of a second payment service under the same parent as kPayPalKey.
inline constexpr const char* k2CheckoutKey = "SOFTWARE\\Quillmart\\FP\\2Checkout";
inline constexpr const char* k2CheckoutEmail = "2CheckoutEmail";
inline constexpr const char* k2CheckoutSellerNumber = "2CheckoutSellerNumber";
inline constexpr const char* k2CheckoutReceiptURL = "2CheckoutReceiptURL";
inline constexpr const char* k2CheckoutBackgroundColor = "2CheckoutBackgroundColor";
inline constexpr const char* k2CheckoutLinkColor = "2CheckoutLinkColor";
inline constexpr const char* k2CheckoutTextColor = "2CheckoutTextColor";
inline constexpr const char* k2CheckoutCurrency = "2CheckoutCurrency";
// The value name below differs from its constant's name, so look it up through the constant and
// not by the service name.
inline constexpr const char* kNochexKey = "SOFTWARE\\Quillmart\\FP\\NOCHEX";
inline constexpr const char* kNochexEmail = "NOXCHEXEmail";  // the stored name, as spelled

// Conversion settings of the editor program.
inline constexpr const char* kConvertKey = "SOFTWARE\\Quillmart\\Qmconvert";
inline constexpr const char* kInputOption = "InputOption";
inline constexpr const char* kOutputOption = "OutputOption";
inline constexpr const char* kBackupOption = "BackupOption";
inline constexpr const char* kAutoOption = "AutoOption";
// Spelled out in full like the payment keys; it does not follow a change to kConvertKey.
inline constexpr const char* kConvertFirstTimeKey = "SOFTWARE\\Quillmart\\Qmconvert\\FirstTime";
inline constexpr const char* kFirstTime = "FirstTime";
// Holds the item-value names listed below, as a subkey of the conversion settings key.
inline constexpr const char* kConvertCustomKey = "SOFTWARE\\Quillmart\\Qmconvert\\Custom";
inline constexpr const char* kItemID = "itemID";
inline constexpr const char* kItemDescription = "itemDescription";
inline constexpr const char* kItemTaxable = "itemTaxable";
inline constexpr const char* kItemPrice = "itemPrice";
inline constexpr const char* kItemShippingMeasure = "itemShippingMeasure";
inline constexpr const char* kItemMaxQtyDigits = "itemMaxQtyDigits";
inline constexpr const char* kItemQty = "itemQty";
inline constexpr const char* kProductFilename = "ProductFilename";
inline constexpr const char* kItemCurrency = "itemCurrency";

// Button images of the cart interface program: kButtonsKeyPrefix followed by the cart id.
inline constexpr const char* kButtonsKeyPrefix = "SOFTWARE\\Quillmart\\Buttons\\";
// These values are read under kButtonsKeyPrefix joined with a cart id. The prefix ends in a
// backslash so the id joins as a new path part.
inline constexpr const char* kSiteRoot = "SiteRoot";
inline constexpr const char* kImagePath = "ImagePath";
inline constexpr const char* kBuyImageFilename = "BuyImageFilename";
inline constexpr const char* kCheckoutImageFilename = "CheckoutImageFilename";
inline constexpr const char* kBuyWidth = "BuyWidth";
inline constexpr const char* kBuyHeight = "BuyHeight";
inline constexpr const char* kCheckoutWidth = "CheckoutWidth";
inline constexpr const char* kCheckoutHeight = "CheckoutHeight";

// Installer and product installation.
inline constexpr const char* kEditorKey = "SOFTWARE\\Quillmart\\Editor";
inline constexpr const char* kEditorList = "EditorList";
// This key name stands apart from the product's own SOFTWARE\Quillmart tree.
inline constexpr const char* kInstallKey = "SOFTWARE\\NSIS_Tillbench";
inline constexpr const char* kInstallDir = "Install_Dir";

// Keys of other software (read only, except "Synch Type").
inline constexpr const char* kUltraEditKey = "SOFTWARE\\IDM Computer Solutions, Inc.\\UltraEdit-32";
inline constexpr const char* kGroupName = "GroupName";
inline constexpr const char* kSpellCheckKey = "SOFTWARE\\IDM Comp\\U\\SSCE";
inline constexpr const char* kMainLexPath = "MainLexPath";
inline constexpr const char* kDreamweaverKey = "SOFTWARE\\Macromedia\\Dreamweaver";
// Starts with a backslash, so it joins a key path as a further part when the two are joined.
inline constexpr const char* kDreamweaverInstallationSuffix = "\\Installation";
inline constexpr const char* kInstallPath = "InstallPath";
// A key name with no SOFTWARE prefix, meant for HKEY_CURRENT_USER as noted.
inline constexpr const char* kVolatileEnvironmentKey = "Volatile Environment";  // HKEY_CURRENT_USER
inline constexpr const char* kAppData = "APPDATA";
// A printf-style format with one %s placeholder, which a string fills to give the key path.
inline constexpr const char* kFileSynchronizationKeyFormat =
    "Software\\%s\\External File Synchronization";  // HKEY_CURRENT_USER
inline constexpr const char* kSynchType = "Synch Type";
// Where the system information program is found (the editor's about box).
inline constexpr const char* kMsInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// A value name under kMsInfoKey.
inline constexpr const char* kMsInfoPath = "PATH";
inline constexpr const char* kSharedToolsLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
// The value name under kSharedToolsLocationKey.
inline constexpr const char* kMsInfo = "MSINFO";

}  // namespace qm::regkeys
