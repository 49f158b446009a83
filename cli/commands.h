// The commands of the quillmart tool. Each returns the exit code: 0 done, 1 the operation
// refused, 2 bad usage or unreadable input.
#pragma once

namespace qm::cli {

// Declares the tool's command table. Each Command pairs a name with its usage and summary text for
// --help and the function that runs it. kCommands holds thirteen entries, one for each Run
// function declared here.
struct Command {
    const char* name;
    const char* usage;    // the arguments, for --help
    const char* summary;
    // argv[0] is the command name, so the Run functions shown parse their arguments from index 1.
    int (*run)(int argc, char** argv);  // argv[0] is the command's name
};

int RunScan(int argc, char** argv);
int RunService(int argc, char** argv);
int RunRead(int argc, char** argv);
int RunCheck(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunCleanup(int argc, char** argv);
int RunImport(int argc, char** argv);
int RunLearn(int argc, char** argv);
int RunReg(int argc, char** argv);
int RunAdd(int argc, char** argv);
int RunCheckout(int argc, char** argv);
int RunRemove(int argc, char** argv);
int RunEdit(int argc, char** argv);

// In the usage strings | separates alternatives, [...] marks optional parts and (...) a required
// choice. --picture, --offset START:END and --block choose the span that add, checkout and remove
// act on. Long usages are built from adjacent string literals that the compiler joins.
inline constexpr Command kCommands[] = {
    {"scan", "PAGE [--json] [--yes|--no] [--file NAME]",
     "list the pictures, cart blocks, selection and site settings of a page", RunScan},
    {"service", "cartid EMAIL | cartinfo ID | switch CART EMAIL [--first-time] [--have-id] | "
                "start CART EMAIL --edit-program NAME | setup|orders|newid [--url U] [--dir D] [--id M] | "
                "help|guide [--program-path P] | support PAGE [--id M --url U --dir D --values V] | "
                "upload-registry [--caller NAME]",
     "the hosted cart service: identifiers, cart switching, its pages and support uploads", RunService},
    {"read", "FILE [--block|--all] [--action ACTION] [--json] [--special-size N] [--file NAME] [--yes|--no]",
     "the exchange record of a page's selected picture, of one block, or of every button", RunRead},
    {"check", "--settings SETTINGS PAGE... [--block FILE] [--quiet] [--yes|--no]",
     "whether pages agree with the site's default settings", RunCheck},
    {"convert", "--settings SETTINGS PAGE... [--in-place] [--yes|--no]",
     "rewrite every button of pages as link code for the default cart", RunConvert},
    {"cleanup", "PAGE [--in-place] [--yes|--no]",
     "repair broken selection markers and cart block tags", RunCleanup},
    {"import", "FILE [--all] [--paypal|--jac|--mapping MAPPING] [--action ACTION] [--json]",
     "read foreign cart forms into exchange records", RunImport},
    {"learn", "FORM --values KEY=VALUE|...",
     "learn a tag mapping from a sample form", RunLearn},
    {"reg", "get|set|delete|list|export|import KEY [NAME] [VALUE] [--dword]",
     "read, write, delete, list, export and import the settings store (REGEDIT4)", RunReg},
    {"add",
     "PAGE (--picture N|--offset START:END|--block N) [--service hosted|paypal|2checkout|nochex] [--form] "
     "[--page-block] [--in-place] [--id ID] [--description TEXT] [--price P] [--not-taxable] [--qty N] "
     "[--buy-method M] [--quantity-method M] [--shipping S] [--attribute1..3 TITLE|OPTIONS] [--special &N=V...] "
     "[--url URL] [--site-directory DIR] [--merchant ID] [--seller ACCOUNT] [--settings TEXT] [--image FILE "
     "--width W --height H] [--target T] [--file NAME] [--yes|--no]",
     "make the selected picture (or link) a buy button", RunAdd},
    {"checkout",
     "PAGE (--picture N|--offset START:END|--block N) [--service hosted|paypal] [--form] [--page-block] "
     "[--in-place] [--url URL] [--site-directory DIR] [--merchant ID] [--seller ACCOUNT] [--target T] [--yes|--no]",
     "make the selected picture a checkout button", RunCheckout},
    {"remove",
     "PAGE (--block N|--picture N|--offset START:END) [--in-place] [--url URL] [--site-directory DIR] [--yes|--no]",
     "make the selected cart block a plain picture again", RunRemove},
    {"edit", "PAGE (--line N --column N|--offset N) [--checkout] [--in-place] [--editor NAME] [--yes|--no]",
     "edit the button at a place of a page with the editor program", RunEdit},
};

}  // namespace qm::cli
