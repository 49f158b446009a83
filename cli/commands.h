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
int RunService(int argc, char** argv);
int RunReg(int argc, char** argv);

inline constexpr Command kCommands[] = {
    {"scan", "PAGE [--json] [--yes|--no] [--file NAME]",
     "list the pictures, cart blocks, selection and site settings of a page", RunScan},
    {"service", "cartid EMAIL | cartinfo ID | switch CART EMAIL [--first-time] [--have-id] | "
                "start CART EMAIL --edit-program NAME | setup|orders|newid [--url U] [--dir D] [--id M] | "
                "help|guide [--program-path P] | support PAGE [--id M --url U --dir D --values V] | "
                "upload-registry [--caller NAME]",
     "the hosted cart service: identifiers, cart switching, its pages and support uploads", RunService},
    {"reg", "get|set|delete|list|export|import KEY [NAME] [VALUE] [--dword]",
     "read, write, delete, list, export and import the settings store (REGEDIT4)", RunReg},
};

}  // namespace qm::cli
