/* The public C interface of libquillmart-utility: every export, record and constant a host
 * needs. Texts are 8-bit and NUL-terminated; a null text argument means "absent". */
#ifndef QUILLMART_UTILITY_H
#define QUILLMART_UTILITY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define QM_EXPORT __attribute__((visibility("default")))
#else
#define QM_EXPORT
#endif

/* A BSTR points at the first byte of its text; the 4 bytes before it hold the byte length
 * and two NUL bytes follow the text. Every Bstr... result is one, owned by the caller. */
typedef char* BSTR;
/* Window handle of a toolkit window; 0 means none. */
typedef uint32_t HWND;

/* ---- Constants ---------------------------------------------------------------------- */

enum {
    MAX_IMAGES = 500 /* records one page scan keeps */
};

/* Button types (Image.nType). 0 is a record built from arguments, not yet classified. */
enum {
    IMAGE_UNCLASSIFIED = 0,
    IMAGE_PLAIN = 1,
    IMAGE_ADD_ITEM = 2,
    IMAGE_REVIEW_ORDER = 3
};

/* Cart types (WebSite.nCartType). */
enum {
    UNDEFINED_CART = 0,
    HOSTED_CART = 1,
    PAYPAL_CART = 2,
    TWOCHECKOUT_CART = 3,
    NOCHEX_CART = 4,
    JAC_CART = 5,
    CCNOW_CART = 6
};

/* Calling-program codes set by BstrCallingProgram. */
enum {
    CALLING_PROGRAM_NOT_DEFINED = 0,
    FRONT_PAGE = 1,
    INTERNET_EXPLORER = 2,
    QUILLMART_EDITOR = 3
};

/* Message-box styles and answers (the Windows values). */
enum {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40
};
enum { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

/* ---- Records (byte-packed, fields in their documented order) ------------------------- */

#pragma pack(push, 1)

/* One buy or checkout button. Texts are referenced, never owned. */
typedef struct Image {
    int8_t nType;                      /* IMAGE_... */
    const char* pOrigTag;              /* tag text as found in the page */
    const char* pFollowingText;        /* page text after the picture */
    const char* pButtonFilename;       /* picture named by the page's tag (SRC) */
    const char* pButtonWidth;
    const char* pButtonHeight;
    const char* pID;                   /* item identifier */
    const char* pDescription;
    const char* pTaxable;              /* present means taxable */
    const char* pPrice;
    const char* pShippingAmount;
    const char* pShippingMeasure;
    const char* pMaxQtyDigits;
    const char* pQty;
    const char* pReserved[2][10];      /* cleared by the engine, never read */
    const char* pAttribute[10];        /* "title|DESC:...|KIND|n|m|options..." */
    const char* pExtraText1;
    const char* pExtraText2;
    const char* pExtraText3;
    const char* pExtraText4;
    const char* pExtraText5;
    const char* pImageFilename;        /* picture shown on a generated button */
    const char* pImageWidth;
    const char* pImageHeight;
    const char* pExtraText6;
    const char* pExtraText7;
    const char* pAddToOrderMethod;     /* "StayPut", "ReviewCheckout", "AddPopUp", ... */
    const char* pQuantityMethod;       /* "Edit" or "Fixed" */
    uint8_t bNoRepeat;
    const char* pSpecialCommands;      /* "&name=value" pairs */
    const char* pPopUpInput;
    int32_t nPopupHeight;
    int32_t nPopupWidth;
    const char* pReviewCheckoutTarget;
} Image;

/* Where the cart lives. */
typedef struct WebSite {
    const char* pProcessingURL;        /* ends in "/" */
    const char* pSiteDirectory;
    const char* pMerchantID;
    const char* pSiteSettings;         /* the site-settings string as received */
    int32_t nCartType;                 /* ..._CART */
    const char* pNonQuillmartCartID;   /* payment-service account */
} WebSite;

#pragma pack(pop)

/* ---- Strings ------------------------------------------------------------------------- */

/* A new BSTR holding `len` bytes copied from `text` (zero bytes when text is null). */
QM_EXPORT BSTR SysAllocStringByteLen(const char* text, uint32_t len);
/* Frees a BSTR; null does nothing. */
QM_EXPORT void SysFreeString(BSTR text);
/* Byte length of a BSTR; 0 for null. */
QM_EXPORT uint32_t SysStringByteLen(BSTR text);

/* ---- Hooks --------------------------------------------------------------------------- */

/* Answers the library's message boxes. `owner` is 0 for a box without owner window;
 * `style` uses the MB_ values; the hook returns IDOK, IDCANCEL, IDYES or IDNO.
 * A null hook restores the default (standard error, trace, QUILLMART_MSGBOX_ANSWER). */
typedef int (*QmMessageBoxHook)(void* ctx, uint32_t owner, const char* text,
                                const char* caption, uint32_t style);
QM_EXPORT void QmSetMessageBoxHook(QmMessageBoxHook hook, void* ctx);

/* Window messages the library's dialog procedures handle (the Windows values). */
enum { WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111, WM_TIMER = 0x0113 };
/* The two status texts of the upload dialog "FtpPut". */
enum { IDC_FTPPUT_STATUS1 = 1001, IDC_FTPPUT_STATUS2 = 1002 };

/* A dialog procedure of the library: WM_INITDIALOG (lParam: the dialog's parameter),
 * WM_TIMER (wParam: the timer), WM_COMMAND (wParam: the command; IDCANCEL for Cancel). */
typedef int32_t (*QmDialogProc)(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

/* Runs the library's modal dialogs. `run` shows the named dialog ("FtpPut": caption "Upload
 * Informaiton For Technical Support", a Cancel button, the label "Process", the status texts
 * IDC_FTPPUT_STATUS1 and IDC_FTPPUT_STATUS2 and the lines "The open HTML file, your Mercant ID
 * and the Plugin version number" / "will be uploaded to Quillmart."), calls `proc` with
 * WM_INITDIALOG and `param`, then with the timer ticks and commands the procedure asks for
 * (posted commands before timer ticks), until `endDialog`; it answers the dialog's result.
 * The other members are what the procedure does to its window. */
typedef struct QmDialogHost {
    int32_t (*run)(void* ctx, HWND owner, const char* name, QmDialogProc proc, intptr_t param);
    void (*setItemText)(void* ctx, HWND dialog, int32_t item, const char* text);
    void (*setTimer)(void* ctx, HWND dialog, uint32_t timer, uint32_t milliseconds);
    void (*killTimer)(void* ctx, HWND dialog, uint32_t timer);
    void (*postCommand)(void* ctx, HWND dialog, uint32_t command);
    void (*endDialog)(void* ctx, HWND dialog, int32_t result);
} QmDialogHost;
/* Installs a dialog host (copied); null restores the default, which runs a dialog's steps
 * without a window and writes its texts to the trace. */
QM_EXPORT void QmSetDialogHook(const QmDialogHost* host, void* ctx);

/* Opens a document or web address for the library (the shell's "open" verb); answers above 32
 * for success or a Windows failure code (2 file not found, 3 path not found, 5 access denied,
 * 8 out of memory, 11 bad format). A null hook restores the default: $QUILLMART_OPEN ADDRESS,
 * run without a shell, else xdg-open. */
typedef int (*QmOpenDocumentHook)(void* ctx, const char* address);
QM_EXPORT void QmSetOpenDocumentHook(QmOpenDocumentHook hook, void* ctx);

/* ---- Registration of the caller ------------------------------------------------------ */

/* Identifies the calling program (its name, folder, plug-in version, Windows version text;
 * the fifth text is ignored). Returns "Success". */
QM_EXPORT BSTR BstrCallingProgram(const char* pCallingProgram, const char* pProgramPath,
                                  const char* pPluginVersion, const char* pWindowsVersion,
                                  const char* pUnused);
/* Switches tracing on for the rest of the process. Returns "Success". */
QM_EXPORT BSTR BstrTraceMode(void);

/* ---- Merchant sign-up and cart switching ---------------------------------------------- */

/* First-start sign-up: edit program, program path, plug-in version, Windows version, cart
 * name, e-mail address. "Success", the server's answer, or "Error|..." */
QM_EXPORT BSTR BstrProgramStart(const char* pEditProgram, const char* pProgramPath,
                                const char* pPluginVersion, const char* pWindowsVersion,
                                const char* pCartName, const char* pEmail);
/* Registers a switch of the cart service (cart name, e-mail address, first-time flag "True",
 * "True" when the merchant already has a hosted-cart identifier). */
QM_EXPORT BSTR BstrSwitchCart(const char* pCartName, const char* pEmail, const char* pFirstTime,
                              const char* pAlreadyHaveID);
/* The server's information on a hosted-cart identifier, or "Error|Unknown|". */
QM_EXPORT BSTR BstrGetQuillmartCartInfo(const char* pShoppingCartID);
/* The hosted-cart identifiers of an e-mail address, signing the merchant up when there are none. */
QM_EXPORT BSTR BstrGetQuillmartID(const char* pEmail);

/* ---- Support upload and service pages ------------------------------------------------ */

/* Uploads the page, its backup, the settings list and the merchant information to technical
 * support (dialog "FtpPut") and opens the local support page. Arguments: program path,
 * processing URL, site directory, merchant identifier, page text, page file name, registry
 * values ("name=value&..."), cart name. Returns "Showing technical support". */
QM_EXPORT BSTR BstrTechnicalSupport(const char* pProgramPath, const char* pProcessingURL,
                                    const char* pSiteDirectory, const char* pMerchantID,
                                    const char* pPageText, const char* pPageFileName,
                                    const char* pRegistryValues, const char* pCartName);
/* Uploads the stored settings snapshot as "RegistryData". Returns "Success". */
QM_EXPORT BSTR BstrUploadRegistryData(void);
/* The dialog procedure of the upload dialog "FtpPut" (see QmDialogHost). */
QM_EXPORT int32_t FtpPutDlgProc(HWND hDlg, uint32_t message, uintptr_t wParam, intptr_t lParam);
/* Open the service's set-up, order and new-identifier pages (processing URL, site directory,
 * merchant identifier). Return "Setup Shopping Cart", "Getting orders", "New Merchant ID";
 * SetupShoppingCart's text is the library's. */
QM_EXPORT const char* SetupShoppingCart(const char* pProcessingURL, const char* pSiteDirectory,
                                        const char* pMerchantID);
QM_EXPORT BSTR BstrSetupShoppingCart(const char* pProcessingURL, const char* pSiteDirectory,
                                     const char* pMerchantID);
QM_EXPORT BSTR BstrGetOrders(const char* pProcessingURL, const char* pSiteDirectory,
                             const char* pMerchantID);
QM_EXPORT BSTR BstrGetMerchantID(const char* pProcessingURL, const char* pSiteDirectory,
                                 const char* pMerchantID);
/* Open the help page and the user guide under the program's folder. Return "Showing help"
 * and "User Guide". */
QM_EXPORT BSTR BstrHelp(const char* pProgramPath);
QM_EXPORT BSTR BstrUsersGuide(const char* pProgramPath);

/* ---- Stored settings ----------------------------------------------------------------- */

/* Snapshots the stored settings below a key (root key name such as "HKEY_LOCAL_MACHINE", key
 * path, a third text handed down unused) and, for the settings key, fills the default cart.
 * Returns "Success", or "Invalid registry key %s" (also shown) for an unknown root name. */
QM_EXPORT BSTR BstrValidateRegistry(const char* pRootKeyName, const char* pKeyPath,
                                    const char* pExtra);

/* ---- Add and checkout ------------------------------------------------------------- */

/* Adds or modifies the button of the selected picture, link or form and returns its new code
 * (40 texts: action, selection, page file, processing URL, site directory, site settings, item
 * values, attributes, pictures, methods, pop-up sizes, special commands, output kind "Form" or
 * link, return-to text, checkout target). An empty text when the file name is absent. */
QM_EXPORT BSTR BstrAddModifyShopping(
    const char* lpAction, const char* lpHtmlData, const char* pHtmlFilename,
    const char* ProcessingURL, const char* SiteDirectory, const char* pSiteSettings,
    const char* ID, const char* Description, const char* Taxable, const char* pPrice,
    const char* pAttr1Title, const char* pAttr1Options, const char* pAttr2Title,
    const char* pAttr2Options, const char* pAttr3Title, const char* pAttr3Options,
    const char* ShippingAmount, const char* ShippingMeasure, const char* MaxQtyDigits,
    const char* ButtonFilename, const char* pExtraText2, const char* pExtraText3,
    const char* pExtraText4, const char* pExtraText5, const char* pExtraText1,
    const char* pImageFilename, const char* ImageWidth, const char* ImageHeight,
    const char* pExtraText6, const char* pExtraText7, const char* pAddToOrderMethod,
    const char* QuantityMethod, const char* NoRepeat, const char* QuantityDefault,
    const char* PopupWidth, const char* PopupHeight, const char* pSpecialCommands,
    const char* pOutput, const char* ShoppingReturnTo, const char* ReviewCheckoutTarget);

/* As BstrAddModifyShopping with link output and no return-to text (38 texts). */
QM_EXPORT BSTR BstrAddHypertextShopping(
    const char* lpAction, const char* lpHtmlData, const char* pHtmlFilename,
    const char* ProcessingURL, const char* SiteDirectory, const char* pSiteSettings,
    const char* ID, const char* Description, const char* Taxable, const char* pPrice,
    const char* pAttr1Title, const char* pAttr1Options, const char* pAttr2Title,
    const char* pAttr2Options, const char* pAttr3Title, const char* pAttr3Options,
    const char* ShippingAmount, const char* ShippingMeasure, const char* MaxQtyDigits,
    const char* ButtonFilename, const char* pExtraText2, const char* pExtraText3,
    const char* pExtraText4, const char* pExtraText5, const char* pExtraText1,
    const char* pImageFilename, const char* ImageWidth, const char* ImageHeight,
    const char* pExtraText6, const char* pExtraText7, const char* pAddToOrderMethod,
    const char* QuantityMethod, const char* NoRepeat, const char* QuantityDefault,
    const char* PopupWidth, const char* PopupHeight, const char* pSpecialCommands,
    const char* ReviewCheckoutTarget);

/* The same as BstrAddHypertextShopping (38 texts; the code is link code too). */
QM_EXPORT BSTR BstrAddFormShopping(
    const char* lpAction, const char* lpHtmlData, const char* pHtmlFilename,
    const char* ProcessingURL, const char* SiteDirectory, const char* pSiteSettings,
    const char* ID, const char* Description, const char* Taxable, const char* pPrice,
    const char* pAttr1Title, const char* pAttr1Options, const char* pAttr2Title,
    const char* pAttr2Options, const char* pAttr3Title, const char* pAttr3Options,
    const char* ShippingAmount, const char* ShippingMeasure, const char* MaxQtyDigits,
    const char* ButtonFilename, const char* pExtraText2, const char* pExtraText3,
    const char* pExtraText4, const char* pExtraText5, const char* pExtraText1,
    const char* pImageFilename, const char* ImageWidth, const char* ImageHeight,
    const char* pExtraText6, const char* pExtraText7, const char* pAddToOrderMethod,
    const char* QuantityMethod, const char* NoRepeat, const char* QuantityDefault,
    const char* PopupWidth, const char* PopupHeight, const char* pSpecialCommands,
    const char* ReviewCheckoutTarget);

/* A checkout link around the selection (7 texts). */
QM_EXPORT BSTR BstrHypertextCheckout(
    const char* lpHtmlData, const char* pHtmlFilename, const char* pProcessingURL,
    const char* SiteDirectory, const char* pSiteSettings, const char* pReviewCheckoutTarget,
    const char* lpAction);

/* The same as BstrHypertextCheckout. */
QM_EXPORT BSTR BstrAddFormCheckout(
    const char* lpHtmlData, const char* pHtmlFilename, const char* pProcessingURL,
    const char* SiteDirectory, const char* pSiteSettings, const char* pReviewCheckoutTarget,
    const char* lpAction);

/* Page operation from the item fields (34 texts; the sixth is the merchant identifier): the
 * whole page rewritten, or "Success" for Internet Explorer after the page file was updated. */
QM_EXPORT BSTR BstrAddShopping(
    const char* lpAction, const char* lpHtmlData, const char* pHtmlFilename,
    const char* ProcessingURL, const char* SiteDirectory, const char* pMerchantID, const char* ID,
    const char* Description, const char* Taxable, const char* pPrice, const char* pAttr1Title,
    const char* pAttr1Options, const char* pAttr2Title, const char* pAttr2Options,
    const char* pAttr3Title, const char* pAttr3Options, const char* ShippingAmount,
    const char* ShippingMeasure, const char* MaxQtyDigits, const char* ButtonFilename,
    const char* pExtraText2, const char* pExtraText3, const char* pExtraText4,
    const char* pExtraText5, const char* pExtraText1, const char* pImageFilename,
    const char* ImageWidth, const char* ImageHeight, const char* pExtraText6,
    const char* pExtraText7, const char* pAddToOrderMethod, const char* QuantityMethod,
    const char* NoRepeat, const char* QuantityDefault);

/* Makes the selected picture of a page a checkout button (page operation). */
QM_EXPORT BSTR BstrCheckout(
    const char* lpHtmlData, const char* pHtmlFilename, const char* pProcessingURL,
    const char* pSiteDirectory, const char* pMerchantID);

/* Page operation "RemoveShopping", "Checkout" or "AddToOrder" with the given records; returns a
 * library-owned text valid until the next call, or null when the page or file name is absent. */
QM_EXPORT const char* AddShopping(const char* lpAction, const char* lpHtmlData, const char* pHtmlFilename,
                                  WebSite* pWebSite, Image* pImage);
/* Replaces the default special commands (none when the text is absent or empty). Returns 1. */
QM_EXPORT int32_t SetSpecialCommands(const char* pMerchantID, const char* pSpecialCommands);

/* ---- Reading buttons back, importing forms, page checks and conversion ---------------- */

/* The exchange record (32 quoted values) of the selected picture of a page, or the error
 * record ("ERROR_NO_IMAGE", "ERROR_MULTIPLE_IMAGES", "ERROR_IMAGE_INSIDE_LINK"). */
QM_EXPORT BSTR BstrGetShoppingData(const char* lpHtmlData, const char* pHtmlFilename);
/* The exchange record (34 values) of a selected block. pSpecialCommands (may be null) is a
 * writable buffer of pSpecialCommandsSize bytes (decimal text) that receives the link's extra
 * pairs. Without an action: "BstrGetHypertextData, No action." */
QM_EXPORT BSTR BstrGetHypertextData(const char* lpHtmlData, const char* pHtmlFilename,
                                    char* pSpecialCommands, const char* pSpecialCommandsSize,
                                    const char* lpAction);
/* "NoButton", "QuillmartButton", "KeepSettings" or "cartword,Hypertext|Form"; the second text
 * is not read. */
QM_EXPORT BSTR BstrDetermineButtonType(const char* lpHtmlData, const char* pUnused,
                                       const char* pCurrentInput);
/* Imports a foreign cart form with a tag mapping ("QuillmartButton" or "key=field&...");
 * returns a 34-value exchange record. */
QM_EXPORT BSTR BstrConvertFormData(const char* lpHtmlData, const char* pHtmlFilename,
                                   char* pSpecialCommands, const char* pSpecialCommandsSize,
                                   const char* lpAction, const char* pTagMapping);
/* Learns a tag mapping from a sample form and "key=value|..." sample values; empty when none. */
QM_EXPORT BSTR BstrLearnCustomTags(const char* lpHtmlData, const char* pItemValues);
/* Checks a page against the site settings: "Success", "CLEANUP", a "CONVERT_...|question" or
 * "MerchantID=...". The action is not read. */
QM_EXPORT BSTR BstrCheckData(const char* lpHtmlData, const char* pHtmlFilename,
                             const char* lpAction, const char* pSiteSettings,
                             const char* lpButtonData);
/* Rewrites every button of a page as link code for the default cart (backup in "Original"). */
QM_EXPORT BSTR BstrConvertToHypertext(const char* lpHtmlData, const char* pHtmlFilename,
                                      const char* lpAction, const char* pSiteSettings);
/* Repairs selection markers and cart block tags (backups ".bak" and ".orig"). */
QM_EXPORT BSTR BstrCleanUpData(const char* lpHtmlData, const char* pHtmlFilename);

/* ---- Stored settings ----------------------------------------------------------------- */

/* Snapshots the stored settings below a key (root key name such as "HKEY_LOCAL_MACHINE", key
 * path, a third text handed down unused) and, for the settings key, fills the default cart.
 * Returns "Success", or "Invalid registry key %s" (also shown) for an unknown root name. */
QM_EXPORT BSTR BstrValidateRegistry(const char* pRootKeyName, const char* pKeyPath,
                                    const char* pExtra);

/* ---- Window messages across processes ------------------------------------------------ */

/* A posted message asking a window's program to end (the Windows value). */
enum { WM_QUIT = 0x0012 };

/* A message window for a host without a window system of its own: a window id whose posted
 * messages are read with QmWaitMessage. Answers the new window's id, 0 on failure. */
QM_EXPORT uint32_t QmCreateMessageWindow(void);
/* Waits up to timeoutMs milliseconds (negative: for ever) for a message posted to the window;
 * 1 when one came (its message, wParam and lParam stored where the pointers are not null),
 * 0 on time-out or for an unknown window. */
QM_EXPORT int QmWaitMessage(uint32_t window, int timeoutMs, uint32_t* message, int32_t* wParam,
                            int32_t* lParam);
/* Closes a window made by QmCreateMessageWindow; its id no longer receives messages. */
QM_EXPORT void QmDestroyMessageWindow(uint32_t window);
/* The descriptor that becomes readable when a message is posted to a window of this process
 * (for an event loop's notifier); -1 for an unknown window. */
QM_EXPORT int QmMessageWindowFd(uint32_t window);
/* Posts a message to a toolkit window of any process of this user; 1 when it was sent. */
QM_EXPORT int QmPostMessage(uint32_t window, uint32_t message, int32_t wParam, int32_t lParam);
/* Records the window as the user's foreground window; a program calls it when its window is
 * activated. */
QM_EXPORT void QmSetForegroundWindow(uint32_t window);

/* ---- Clipboard --------------------------------------------------------------------------- */

/* Clipboard formats: text, OEM text, the toolkit's private format (put beside its results so
 * that they are never read back as a button); a registered format has number 0 and a name
 * ("DwHt"). */
enum { CF_TEXT = 1, CF_OEMTEXT = 7, CF_QUILLMART_PRIVATE = 512 };
/* Owner id a clipboard hook answers when another program owns the clipboard. */
#define QM_CLIPBOARD_FOREIGN_OWNER 0xFFFFFFFFu

/* One format of data put on the clipboard. */
typedef struct QmClipboardItem {
    uint32_t format;   /* CF_TEXT, CF_QUILLMART_PRIVATE, or 0 with a name */
    const char* name;  /* registered format name, or null */
    const char* data;
    uint32_t length;
} QmClipboardItem;

/* The clipboard as the library uses it. */
typedef struct QmClipboardHost {
    /* 1 when the clipboard holds the format (format number, or 0 and a registered name). */
    int32_t (*hasFormat)(void* ctx, uint32_t format, const char* name);
    /* The window that put the data there: 0 none, QM_CLIPBOARD_FOREIGN_OWNER another program. */
    HWND (*owner)(void* ctx);
    /* Hands the clipboard's text to `deliver` once; 0 when the clipboard is busy or has none. */
    int32_t (*getText)(void* ctx, void (*deliver)(void* sink, const char* text, uint32_t length),
                       void* sink);
    /* Empties the clipboard and puts the items on it, owned by `owner`; 0 when it could not be
     * emptied. */
    int32_t (*setData)(void* ctx, HWND owner, const QmClipboardItem* items, int32_t count);
} QmClipboardHost;
/* Installs a clipboard (copied); null restores the default, a file-backed clipboard in the
 * per-user session folder. */
QM_EXPORT void QmSetClipboardHook(const QmClipboardHost* host, void* ctx);

/* ---- Editor session ---------------------------------------------------------------------- */

/* tButtonEditor.fFlags values. */
enum {
    BE_FLAG_CLIPBOARD = 1,    /* the data comes from the clipboard */
    BE_FLAG_NO_POPUP = 2,     /* the host cannot use pop-up buy links */
    BE_FLAG_TEXT_LENGTH = 4,  /* dwSize is the text length of pData */
    BE_FLAG_PLAIN_TEXT = 8    /* the selection is plain text to be made a link */
};
/* Commands of the modal session window "ButtonEdit". */
enum {
    IDC_BUTTONEDIT_ADD = 2001,
    IDC_BUTTONEDIT_CHECKOUT = 2002,
    IDC_BUTTONEDIT_RESULTS = 2003,
    IDC_BUTTONEDIT_CANCEL = 2004
};
/* Items of the notice dialogs "Flash Button Rules" and "Stay Put Method Information": the file
 * name text, and the commands "Do not show this message again today" and "More Info". */
enum { IDC_NOTICE_FILENAME = 3001, IDC_NOTICE_NOT_TODAY = 3002, IDC_NOTICE_MORE_INFO = 3003 };

/* A host's description of one edit (natural C layout; `size` = sizeof(tButtonEditor)). A
 * `size` that does not reach past pWindowTitle means the record ends before it. */
typedef struct tButtonEditor {
    int32_t size;
    int32_t nButtonType;             /* 1 buy button, 2 checkout button, 0 or less: not chosen */
    const char* pData;               /* the page text (or selection) */
    uint32_t dwSize;                 /* length of pData in bytes */
    uint32_t dwCursorOffset;         /* byte offset of the cursor in pData */
    uint32_t dwStartOfSelectedText;  /* carried, not interpreted */
    const char* pUpdatedData;        /* out: the new text (library-owned) */
    uint32_t dwUpdatedSize;          /* out: its length */
    const char* pHtmlFilename;       /* the page's file name, may be null */
    uint32_t fFlags;                 /* BE_FLAG_... combined */
    const char* pEditorName;         /* the document editor's name */
    const char* pAffiliate;          /* passed through */
    const char* pWindowTitle;        /* title of the document editor's window */
    const char* pHtmlFilenamePath;   /* folder of the page (Flash movies) */
} tButtonEditor;

/* What QuillmartEditorResults fills (`size` = sizeof(tEditorResults)). */
typedef struct tEditorResults {
    int32_t size;
    int32_t nButtonNumber;       /* the session handle */
    const char* pUpdatedData;    /* out: the new page text (library-owned) */
    uint32_t dwUpdatedSize;      /* out */
    const char* pEditorName;     /* in */
} tEditorResults;

/* Host side. Starts a session on the record's button: the handle 0 to 3, or -1. The results
 * window gets WM_COMMAND with wParamComplete as wParam when the editor is done (lParam 1
 * updated, 0 nothing, -1 pop-up refused). */
QM_EXPORT int32_t QuillmartEditorStart(tButtonEditor* lpEditor, HWND hWndComplete,
                                       int32_t wParamComplete);
/* Collects a session's results: 1 when pUpdatedData and dwUpdatedSize hold the new page text,
 * 0 otherwise (cancelled, nothing, or the results went to the clipboard). */
QM_EXPORT int32_t QuillmartEditorResults(tEditorResults* lpResults);
/* Ends a session: the editor's window gets WM_QUIT. Returns 1. */
QM_EXPORT int32_t QuillmartEditorCancel(int32_t nButtonNumber);
/* The modal session (dialog "ButtonEdit"): nonzero when the record's pUpdatedData and
 * dwUpdatedSize were filled. */
QM_EXPORT int32_t QuillmartEditor(tButtonEditor* lpEditor);
/* The modal session returning the new text, or pData when nothing changed; the record's out
 * fields are left as they were. */
QM_EXPORT BSTR BstrQuillmartEditor(tButtonEditor* lpEditor);
/* The dialog procedure of the modal session window "ButtonEdit" (see QmDialogHost). */
QM_EXPORT int32_t ButtonEditDlgProc(HWND hDlg, uint32_t message, uintptr_t wParam, intptr_t lParam);

/* Editor side: all take the handle GetLatestButton returns. */
QM_EXPORT int32_t GetLatestButton(void);
/* "AddModifyShopping", "CheckoutShopping", "ERROR", or "General|" and an error text. */
QM_EXPORT BSTR BstrGetButtonFunction(int32_t nButtonNumber);
/* The document editor's name up to its first "_", or "ERROR". */
QM_EXPORT BSTR BstrGetEditorName(int32_t nButtonNumber);
/* The page's file name without its folder. */
QM_EXPORT BSTR BstrGetButtonFilename(int32_t nButtonNumber);
/* Scope "DOCUMENT": the page text; "BUTTON": the button's code. */
QM_EXPORT BSTR BstrGetButtonData(int32_t nButtonNumber, const char* pScope);
/* Stores the editor's result for scope "DOCUMENT" or "BUTTON": 1, or 0 on failure. */
QM_EXPORT int32_t UpdateButtonData(int32_t nButtonNumber, const char* pScope, const char* pNewData);
/* Writes the response and tells the host. Returns 1. */
QM_EXPORT int32_t CloseButton(int32_t nButtonNumber);

/* Clipboard mode: "HTML" 1, "TEXT" 2, "OFF" 0; answers the mode stored before the call. */
QM_EXPORT int32_t SetGetClipboardMode(const char* pTask);
/* "0" when the stored mode is 0 or missing, "1" for modes 1 and 2. */
QM_EXPORT BSTR BstrGetClipboardMode(void);
/* The button found on the clipboard (library-owned, valid until the next call), or null;
 * *pButtonType becomes 1 add or modify, 2 checkout, 0 nothing usable. */
QM_EXPORT const char* GetButtonDataFromClipboard(int32_t* pButtonType);

#ifdef __cplusplus
}
#endif

#endif /* QUILLMART_UTILITY_H */
