// The option lists printed by "quillmart COMMAND --help": one line and an example per option.
#pragma once

namespace qm::cli::help {

// Describes the two answer flags; when there is no terminal the answer is no, so nothing is sent
// without --yes or a typed y.
inline constexpr const char* kAnswers =
    "  --yes                 answer every question yes (nothing is sent away without it or a person's y)\n"
    "  --no                  answer every question no (also the answer when there is no terminal)\n";

// Matches scan's output, which prints index i as i + 1, so the first record of the page is 1.
inline constexpr const char* kNumbering =
    "Records are numbered from 1 in page order, as 'quillmart scan PAGE' lists them: plain pictures\n"
    "and buttons alike.\n";

// Field positions are fixed, so empty fields keep their separators. After SITE-DIRECTORY, fields 4
// to 7 are empty, BUY-METHOD is field 8, QUANTITY-METHOD 9 and POPUP-WIDTH 12; in
// '2Checkout|||SELLER' the seller is field 4.
inline constexpr const char* kSettings =
    "SETTINGS is the site's default cart, its fields separated by '|', in this order:\n"
    "  hosted cart:  MERCHANT-ID|PROCESSING-URL|SITE-DIRECTORY|||||BUY-METHOD|QUANTITY-METHOD|||POPUP-WIDTH|POPUP-HEIGHT\n"
    "                e.g. 'HT2041|http://www.quillmart.com/|hilltop' (later fields may be left out)\n"
    "  PayPal:       'PayPal|ACCOUNT', or just 'PayPal' to name the account stored in the settings store\n"
    "  2Checkout:    '2Checkout|||SELLER'      NOCHEX: 'NOCHEX|ACCOUNT'\n";

// These are the two options RunScan accepts besides --yes and --no; the JSON sketch is shortened,
// since the document also carries file, charset and recordsCut.
inline constexpr const char* kScan =
    "Options:\n"
    "  --json                one JSON document: {\"site\":…, \"selected\":N, \"records\":[…]}   e.g. scan shop.html --json\n"
    "  --file NAME           the page's name for the engine, when PAGE is a copy   e.g. --file shop.html\n";

// A record is chosen with --picture, with --block or with --offset; --picture refuses an existing
// button unless --replace is given, and --block requires a button.
inline constexpr const char* kButtonItem =
    "  --picture N           record N (a picture, or with --replace a button)   e.g. --picture 2\n"
    "  --block N             record N, which must be a button (edits it)   e.g. --block 3 --price 15.00\n"
    "  --offset START:END    a byte range of the page instead   e.g. --offset 120:180\n"
    "  --replace             let --picture N edit a record that is already a button\n"
    "  --service S           hosted, paypal, 2checkout or nochex (any case; default hosted)   e.g. --service PayPal\n"
    "  --form                a form button instead of a link (hosted cart)\n"
    "  --page-block          a page-level cart block (hosted cart)\n"
    "  --id ID               the item's identifier   e.g. --id NB-48\n"
    "  --description TEXT    the item's description   e.g. --description 'Pocket notebook'\n"
    "  --price P             the price; a decimal comma is accepted   e.g. --price 12,50\n"
    "  --not-taxable         the item is not taxable   e.g. --not-taxable\n"
    "  --qty N               the quantity   e.g. --qty 2\n"
    "  --buy-method M        StayPut, ReviewCheckout, AddPopUp, AddAndCheckout   e.g. --buy-method StayPut\n"
    "  --quantity-method M   Fixed or Edit   e.g. --quantity-method Edit\n"
    "  --shipping S          the shipping amount   e.g. --shipping 1.50\n"
    "  --attribute1..3 T|O   an option's title and choices   e.g. --attribute1 'Colour|red,blue'\n"
    "  --special &N=V        extra pairs for the link   e.g. --special '&note=gift'\n"
    "  --image FILE --width W --height H   the button's picture   e.g. --image buy.gif --width 80 --height 20\n"
    "  --target T            the window a checkout opens in   e.g. --target _blank\n";

// Each site value defaults to what the page already names, and the processing URL falls back to
// the fixed address when the page gives none.
inline constexpr const char* kButtonSite =
    "  --url URL             the processing URL (default: the page's, else http://www.quillmart.com/)\n"
    "  --site-directory DIR  the site directory (default: the one the page names)   e.g. --site-directory hilltop\n"
    "  --merchant ID         the merchant identifier (default: the page's)   e.g. --merchant HT2041\n"
    "  --seller ACCOUNT      the payment-service account   e.g. --seller shop@example.com\n"
    "  --settings TEXT       a whole site-settings text instead (see 'quillmart check --help')\n"
    "  --file NAME           the page's name written into the button   e.g. --file shop.html\n"
    "  --in-place            rewrite PAGE (the page before is kept as ~NAME.qmbkN beside it)\n"
    "  --force               with --in-place, rewrite a read-only page too\n";

// Warns that a removal also rewrites every other cart block of the page in the page-level format,
// not just the chosen one.
inline constexpr const char* kRemoveNote =
    "The record must be a button. As the library does for every removal, the page's other cart\n"
    "blocks are written again in the page-level format with the page's own settings.\n";

// --settings is the only required option; --quiet filters the output, and --json replaces the text
// with one array.
inline constexpr const char* kCheck =
    "Options:\n"
    "  --settings SETTINGS   the site's default cart (required)   e.g. --settings 'HT2041|http://www.quillmart.com/|hilltop'\n"
    "  --block FILE          a cart block to compare the pages with   e.g. --block block.html\n"
    "  --quiet               print only the pages that need attention\n"
    "  --json                one JSON array: per page its state, the advice and the library's raw answer\n";

// Without --in-place only one PAGE can be converted, and it goes to standard output.
inline constexpr const char* kConvert =
    "Options:\n"
    "  --settings SETTINGS   the site's default cart (required)   e.g. --settings 'PayPal|shop@example.com'\n"
    "  --in-place            rewrite the pages (each original is kept as Original/NAME, or\n"
    "                        Original/NAME.bak when that exists); without it one PAGE goes to standard output\n"
    "  --force               with --in-place, rewrite read-only pages too\n"
    "A button whose item number cannot be carried over stays as it was; each is named on standard\n"
    "error with the reason.\n";

// Backups rotate: on a second in-place repair the earlier NAME.bak becomes NAME.orig and the new
// NAME.bak holds the page as it was just before.
inline constexpr const char* kCleanup =
    "Options:\n"
    "  --in-place            rewrite the page (the page before is kept as NAME.bak; an older NAME.bak\n"
    "                        becomes NAME.orig); without it the repaired page goes to standard output\n"
    "  --force               with --in-place, rewrite a read-only page too\n"
    "After a repair the library asks whether to send the page to technical support: only --yes or a\n"
    "person's y sends it.\n";

inline constexpr const char* kRead =
    "Options:\n"
    "  --all                 every button of the page (links and forms naming a service with an item, or a checkout)\n"
    "  --block               FILE is one button's code\n"
    "  --action ACTION       the record's action (default BuyQuillmart)   e.g. --action BuyPayPal\n"
    "  --special-size N      the size of the special-commands buffer   e.g. --special-size 4096\n"
    "  --file NAME           the page's name   e.g. --file shop.html\n"
    "  --json                one JSON document (with --all an object with \"buttons\" and \"skipped\")\n";

// --paypal and --jac pick a built-in mapping, while --mapping takes one printed by learn.
inline constexpr const char* kImport =
    "Options:\n"
    "  --all                 every form of the page that is a button\n"
    "  --paypal | --jac      the built-in mapping for PayPal or JAC forms\n"
    "  --mapping MAPPING     a learned mapping (see 'quillmart learn')   e.g. --mapping 'itemID=id|...'\n"
    "  --action ACTION       the record's action (default AddToOrder)\n"
    "  --json                one JSON document\n";

// The mapping printed here is the text that import expects after --mapping.
inline constexpr const char* kLearn =
    "Options:\n"
    "  --values KEY=VALUE|...  the values the sample form holds   e.g. --values 'id=NB-48|price=2.50'\n"
    "Prints the mapping for 'quillmart import --mapping'.\n";

// Each doubled backslash in the C string prints as a single one, so the key paths are shown as
// typed.
inline constexpr const char* kReg =
    "Operations:\n"
    "  get KEY NAME           print a value   e.g. reg get HKLM\\SOFTWARE\\Quillmart\\FrontPageAddin Version\n"
    "  set KEY NAME VALUE     store a text (--dword: a 32-bit number)   e.g. reg set HKCU\\Software\\Quillmart Mode 1 --dword\n"
    "  delete KEY [NAME]      delete a value, or the key with its subkeys\n"
    "  list KEY               the subkeys and values of a key\n"
    "  export [KEY]           REGEDIT4 text on standard output   e.g. reg export > settings.reg\n"
    "  import FILE            read REGEDIT4 text   e.g. reg import settings.reg\n";

// Lists the same operations and positional counts that Perform accepts, and the exit rule that
// RunService applies to answers starting with "Error".
inline constexpr const char* kService =
    "Operations (the answer is printed; exit 1 when the service answers an error):\n"
    "  cartid EMAIL           the hosted-cart identifier of an address   e.g. service cartid shop@example.com\n"
    "  cartinfo ID            what the service knows of a cart\n"
    "  switch CART EMAIL      switch the default cart   e.g. service switch PayPal shop@example.com --first-time\n"
    "  setup|orders|newid     open the service's page   e.g. service orders --id HT2041\n"
    "  help|guide             open the help or the user's guide\n"
    "  support PAGE           send a page to technical support (asks first)\n"
    "  upload-registry        send the settings to technical support\n"
    "Options: --url URL, --dir DIRECTORY, --id MERCHANT, --program-path PATH, --caller NAME, --yes|--no.\n";

// A read-only walk of the site; --jobs sets how many worker processes run, one per core unless
// given.
inline constexpr const char* kAudit =
    "Walks SITE for .htm, .html, .shtml, .php, .asp and .cfm pages (symbolic links only inside SITE),\n"
    "lists every button and reports what needs fixing, findings first; nothing on disk changes.\n"
    "Options:\n"
    "  --settings SETTINGS   the site's default cart (else the one in the settings store)   e.g. --settings 'HT2041'\n"
    "  --json                one JSON document: {\"findings\":[…], \"buttons\":[…], …}\n"
    "  --html REPORT.html    also a report page with tables that sort and filter   e.g. --html audit.html\n"
    "  --jobs N              worker processes (default: one per core)   e.g. --jobs 4\n";

}  // namespace qm::cli::help
