// The installer's command line: "/Install=name", "/Uninstall=name" and "/Trace".
#pragma once

#include <string>
#include <string_view>

namespace qm::setup {

struct CommandLine {
    bool present = false;   // anything was given
    std::string install;    // name after "Install=", up to "," or a blank
    std::string uninstall;  // name after "Uninstall="
    bool trace = false;
};

// Reads the switches (starting with "/" or "\"); a command line wholly enclosed in double
// quotes is unquoted first, and other words are ignored.
CommandLine ParseCommandLine(std::string_view text);

}  // namespace qm::setup
