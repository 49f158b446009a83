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
int RunReg(int argc, char** argv);

inline constexpr Command kCommands[] = {
    {"scan", "PAGE [--json] [--yes|--no] [--file NAME]",
     "list the pictures, cart blocks, selection and site settings of a page", RunScan},
    {"reg", "get|set|delete|list|export|import KEY [NAME] [VALUE] [--dword]",
     "read, write, delete, list, export and import the settings store (REGEDIT4)", RunReg},
};

}  // namespace qm::cli
