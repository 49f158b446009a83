// quillmart: the library's operations for scripts and batch work.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"

namespace {

void PrintHelp(std::FILE* to) {
    std::fprintf(to, "usage: quillmart COMMAND [options] [FILE...]\n\ncommands:\n");
    for (const auto& command : qm::cli::kCommands)
        std::fprintf(to, "  %-10s %s\n", command.name, command.summary);
    std::fprintf(to,
                 "\n'quillmart COMMAND --help' shows a command's options; 'quillmart --version' the version.\n"
                 "Exit codes: 0 done, 1 refused (or, for check, a page needs attention), 2 bad usage or\n"
                 "unreadable input, 130/143 interrupted.\n");
}

void PrintCommandHelp(const qm::cli::Command& command) {
    std::printf("usage: quillmart %s %s\n%s\n\n", command.name, command.usage, command.summary);
    // Null entries in the help list are skipped.
    for (const char* part : command.help)
        if (part) std::fputs(part, stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // With no command at all, help goes to standard error and the run exits 2 as bad usage.
    if (argc < 2) {
        PrintHelp(stderr);
        return 2;
    }
    // "--help" and "-h" count here only as the first word. After a command name, "--help" means
    // that command's help.
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        PrintHelp(stdout);
        return 0;
    }
    if (!std::strcmp(argv[1], "--version")) {
        std::printf("quillmart %s\n", QM_VERSION);
        return 0;
    }
    for (const auto& command : qm::cli::kCommands) {
        if (std::strcmp(argv[1], command.name) != 0) continue;
        // Any "--help" after the command name wins over running it, even where it would be an
        // option's value.
        for (int i = 2; i < argc; ++i) {
            if (!std::strcmp(argv[i], "--help")) {
                PrintCommandHelp(command);
                return 0;
            }
        }
        // The command sees its own name as argv[0] and its options from argv[1] on.
        return command.run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "quillmart: unknown command '%s'\n", argv[1]);
    PrintHelp(stderr);
    return 2;
}
