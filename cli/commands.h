// The commands of the quillmart tool. Each returns the exit code: 0 done, 1 the operation
// refused, 2 bad usage or unreadable input.
#pragma once

namespace qm::cli {

struct Command {
    const char* name;
    const char* usage;    // the arguments, for --help
    const char* summary;
    int (*run)(int argc, char** argv);  // argv[0] is the command's name
};

int RunScan(int argc, char** argv);
int RunRead(int argc, char** argv);
int RunCheck(int argc, char** argv);
int RunConvert(int argc, char** argv);
int RunCleanup(int argc, char** argv);
int RunImport(int argc, char** argv);
int RunLearn(int argc, char** argv);
int RunReg(int argc, char** argv);

inline constexpr Command kCommands[] = {
    {"scan", "PAGE [--json] [--yes|--no] [--file NAME]",
     "list the pictures, cart blocks, selection and site settings of a page", RunScan},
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
};

}  // namespace qm::cli
