// quillmart service: the merchant services from the command line (sign-up, cart switching,
// cart information, the service's pages, support uploads).
#include <cstdio>
#include <string>

#include "cli/core/args.h"
#include "cli/commands.h"
#include "cli/core/prompt.h"
#include "library/caller_identity.h"
#include "net/merchant_signup.h"
#include "net/service_pages.h"
#include "net/support_upload.h"

namespace qm::cli {

namespace {

// The returned pointer points into storage, so storage must outlive its use; an absent option
// gives null, which Perform passes through to the service calls.
const char* OptionText(const Args& args, const std::string& name, std::string& storage) {
    auto value = args.Option(name);
    if (!value) return nullptr;
    storage = *value;
    return storage.c_str();
}

// The answer of one service operation; nothing for an unknown operation or wrong arguments.
std::optional<std::string> Perform(const std::string& operation, const Args& args) {
    // Because files[0] holds the operation, each positional count includes it: "cartid EMAIL"
    // needs files.size() == 2.
    const auto& files = args.files;  // files[0] is the operation
    // These strings are the storage behind the C pointers below and live until Perform returns.
    std::string url, dir, id, path, values, cart;
    const char* urlText = OptionText(args, "--url", url);
    const char* dirText = OptionText(args, "--dir", dir);
    const char* idText = OptionText(args, "--id", id);
    const char* pathText = OptionText(args, "--program-path", path);
    // Returns null for an index past the end; the size checks below keep each operation within
    // range.
    auto argument = [&](size_t index) { return index < files.size() ? files[index].c_str() : nullptr; };
    // An operation matches only when its positional count is exact; any other count falls through
    // to the final nullopt and so reads as wrong arguments.
    if (operation == "cartid" && files.size() == 2) return GetQuillmartCartID(argument(1));
    if (operation == "cartinfo" && files.size() == 2) return GetQuillmartCartInfo(argument(1));
    // The two flags reach SwitchCart as the texts "True" and "False".
    if (operation == "switch" && files.size() == 3)
        return SwitchCart(argument(1), argument(2), args.Has("--first-time") ? "True" : "False",
                          args.Has("--have-id") ? "True" : "False");
    // The cart string serves as the storage for --edit-program.
    if (operation == "start" && files.size() == 3)
        return ProgramStart(OptionText(args, "--edit-program", cart), pathText, nullptr, nullptr,
                            argument(1), argument(2));
    if (operation == "setup" && files.size() == 1) return SetupShoppingCart(urlText, dirText, idText);
    if (operation == "orders" && files.size() == 1) return GetOrders(urlText, dirText, idText);
    if (operation == "newid" && files.size() == 1) return GetMerchantID(urlText, dirText, idText);
    if (operation == "help" && files.size() == 1) return Help(pathText);
    if (operation == "guide" && files.size() == 1) return UsersGuide(pathText);
    if (operation == "upload-registry" && files.size() == 1) return UploadRegistryData();
    // An unreadable PAGE returns nullopt, so it is reported like an unknown operation.
    if (operation == "support" && files.size() == 2) {
        auto page = ReadFile(files[1]);
        if (!page) return std::nullopt;
        return TechnicalSupport(pathText, urlText, dirText, idText, page->c_str(), files[1].c_str(),
                                OptionText(args, "--values", values), "Quillmart");
    }
    return std::nullopt;
}

}  // namespace

int RunService(int argc, char** argv) {
    Args args = ParseArgs(argc, argv, 1, {"--first-time", "--have-id", "--yes", "--no"},
                          {"--url", "--dir", "--id", "--program-path", "--edit-program", "--values",
                           "--caller"});
    // With no positional argument there is no operation to run, so this is a usage error with exit
    // code 2.
    if (!args.error.empty() || args.files.empty()) {
        std::fprintf(stderr, "quillmart service: %s\n",
                     args.error.empty() ? "name an operation" : args.error.c_str());
        return 2;
    }
    // If both --yes and --no are given, --yes wins.
    InstallPrompt(args.Has("--yes") ? Answer::Yes : args.Has("--no") ? Answer::No : Answer::Ask);
    std::string caller = args.Option("--caller").value_or("QuillmartEditor");
    std::string programPath = args.Option("--program-path").value_or("");
    // The caller is identified before any operation runs; without --caller it is
    // "QuillmartEditor".
    IdentifyCaller(caller.c_str(), programPath.c_str(), nullptr, nullptr);
    std::optional<std::string> answer = Perform(args.files[0], args);
    if (!answer) {
        std::fprintf(stderr, "quillmart service: unknown operation or wrong arguments: %s\n",
                     args.files[0].c_str());
        return 2;
    }
    std::printf("%s\n", answer->c_str());
    // The answer is printed in every case; rfind at position 0 is a prefix test, so an answer that
    // begins with "Error" gives exit code 1, anything else 0.
    return answer->rfind("Error", 0) == 0 ? 1 : 0;
}

}  // namespace qm::cli
