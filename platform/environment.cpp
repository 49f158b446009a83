// Environment variables and folders that stand in for the fixed Windows places.
#include "platform/environment.h"

#include <unistd.h>

#include <cstdlib>

namespace qm::platform {

// An unset variable (nothing) is told apart from an empty one (an empty string); the helpers below
// treat both the same, as not given.
std::optional<std::string> GetEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

namespace {

std::string HomeFolder() {
    auto home = GetEnv("HOME");
    // An unset or empty HOME falls back to /tmp, so the XDG defaults become, for example,
    // /tmp/.local/share.
    return home && !home->empty() ? *home : std::string("/tmp");
}

// $VAR when set and not empty, else $HOME/fallback.
std::string XdgFolder(const char* var, const char* fallback) {
    auto value = GetEnv(var);
    if (value && !value->empty()) return *value;
    return JoinPath(HomeFolder(), fallback);
}

std::string NonEmptyEnv(const char* name, const std::string& otherwise) {
    auto value = GetEnv(name);
    return value && !value->empty() ? *value : otherwise;
}

}  // namespace

// For example, ("a/", "b") and ("a", "b") both give "a/b", and ("", "b") gives "b". `name` is
// appended as it is, even when it starts with a slash.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    char last = folder.back();
    if (last == '/' || last == '\\') return folder + name;
    return folder + "/" + name;
}

std::string ProgramFilesFolder() { return NonEmptyEnv("QUILLMART_PROGRAM_FILES", "/opt"); }

// For example, with XDG_RUNTIME_DIR=/run/user/1000 the folder is /run/user/1000/quillmart; with
// neither variable set and uid 1000 it is /tmp/quillmart-1000.
std::string RuntimeFolder() {
    if (auto value = GetEnv("QUILLMART_RUNTIME"); value && !value->empty()) return *value;
    if (auto xdg = GetEnv("XDG_RUNTIME_DIR"); xdg && !xdg->empty())
        return JoinPath(*xdg, "quillmart");
    return "/tmp/quillmart-" + std::to_string(getuid());
}

std::string RegistryPath() {
    // With neither variable set and HOME=/home/u, this gives
    // /home/u/.local/share/quillmart/registry.db.
    return NonEmptyEnv("QUILLMART_REGISTRY",
                       JoinPath(XdgFolder("XDG_DATA_HOME", ".local/share"), "quillmart/registry.db"));
}

std::string WindowsFolder() {
    return NonEmptyEnv("QUILLMART_WINDIR",
                       JoinPath(XdgFolder("XDG_CONFIG_HOME", ".config"), "quillmart/windows"));
}

}  // namespace qm::platform
