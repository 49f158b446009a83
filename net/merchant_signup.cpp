// Sign-up with the hosted cart service and switching of the cart service.
#include "net/merchant_signup.h"

#include <cstring>

#include "common/caller.h"
#include "common/service_addresses.h"
#include "platform/trace.h"
#include "net/internet_transfer.h"

namespace qm {

namespace {

// Each request path starts with this text, and the pattern name and its parameters follow after
// the "&". HttpDataToFromWeb sends it as "GET /" plus the path.
constexpr std::string_view kRequestBase = "cgi-bin/patternto.pl?shopcart/qmshops/&";
constexpr std::string_view kNextServer = "NextServer=";
constexpr std::string_view kSuccessBar = "Success|";
constexpr std::string_view kErrorBar = "Error|";
// This is the answer when a hop gets no reply at all, or when the redirections exceed
// kMaxNextServerHops. It is never an empty string, so callers that test for empty do not treat it
// as a failed connection.
constexpr const char* kCannotConnect = "Error|Cannot connect to server|";
// SwitchCart puts "Success|" before this text and GetQuillmartCartID puts "Error|" before it, in
// both cases when the cart-ID reply comes back empty.
constexpr const char* kNotAbleForID =
    "Not able to connect to Quillmart server.  This is required to obtain a Quillmart Shopping "
    "Cart ID.|";

// A null pointer becomes an empty string, so the concatenations and the trace formats below never
// receive null.
std::string Text(const char* text) { return text ? text : ""; }
bool Present(const char* text) { return text && *text; }

// The e-mail text is placed into the query exactly as given.
std::string IdsRequest(const std::string& email) {
    return std::string(kRequestBase) + "online-get-ids.pat&Task=Setup&MerchantEmail=" + email;
}

std::string HostedSignupRequest(const std::string& email, const std::string& editProgram) {
    const NetState& net = Net();
    // Only the part of the editor name before the first '_' is sent. For example, "Editor_2000"
    // gives "Editor". With no '_', find returns npos and substr keeps the whole name.
    std::string editor = net.documentEditor.substr(0, net.documentEditor.find('_'));
    return std::string(kRequestBase) + "online-signup.pat&Task=Setup&MerchantEmail=" + email +
           "&EditProgram=" + editProgram + "&CartName=Quillmart&DocEditorName=" + editor +
           "&Affiliate=" + net.affiliate;
}

// Unlike the hosted sign-up, the caller chooses the cart name here, and neither the document
// editor nor the affiliate is sent.
std::string CartSignupRequest(const std::string& email, const std::string& editProgram,
                              const std::string& cartName) {
    return std::string(kRequestBase) + "online-signup.pat&Task=Setup&MerchantEmail=" + email +
           "&EditProgram=" + editProgram + "&CartName=" + cartName;
}

std::string CartInfoRequest(const std::string& id) {
    return std::string(kRequestBase) + "online-get-cart-info.pat&ShoppingCartID=" + id;
}

// A server name as a reply gives it, without surrounding blanks and line ends.
std::string ServerName(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    size_t first = text.find_first_not_of(kSpace);
    // A text that is empty or made only of blanks gives an empty server name.
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kSpace);
    // For "  a.b\r\n", first is 2 and last is 4, so the length is 4 - 2 + 1 = 3 and the result is
    // "a.b".
    return std::string(text.substr(first, last - first + 1));
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::string CallerEditProgram() { return std::string(CallingProgramName(Caller().code)); }

// Caller code 0 counts as an unknown edit program.
bool KnownEditProgram() { return Caller().code != 0; }

}  // namespace

bool IsValidEmail(const char* address) {
    if (!Present(address)) return false;
    const char* at = std::strchr(address, '@');
    return at && std::strchr(at + 1, '.');
}

// The skipped blank does not reach the update of afterBar, so a whole run of spaces after a bar is
// dropped. For example, "a|  b" becomes "a|b". Tabs are kept.
std::string RemoveBlanksAfterBars(std::string_view text) {
    std::string result;
    bool afterBar = false;
    for (char c : text) {
        if (afterBar && c == ' ') continue;
        afterBar = c == '|';
        result += c;
    }
    return result;
}

std::string GetShoppingCartID(const char* emailText, const char* editProgramText) {
    std::string email = Text(emailText), editProgram = Text(editProgramText);
    std::string server = ServiceAddress(Service::WebServer);
    // This collects the identifier text carried by redirect replies and by the final "Success|"
    // reply, in the order received.
    std::string pieces;
    for (int hops = 0;; ++hops) {
        auto reply = HttpDataToFromWeb(server, IdsRequest(email), "");
        // A hop with no reply ends the call with kCannotConnect, even when earlier redirects
        // already added pieces.
        if (!reply) return kCannotConnect;
        WriteTraceF("net-signup GetShoppingCartID, server %s, reply %s.", server.c_str(), reply->c_str());
        if (StartsWith(*reply, kNextServer)) {
            // hops starts at 0, so ten redirections are followed. If the eleventh reply is still
            // "NextServer=", the call gives up.
            if (hops == kMaxNextServerHops) return kCannotConnect;  // a chain that never ends
            std::string_view rest = std::string_view(*reply).substr(kNextServer.size());
            size_t bar = rest.find('|');
            // Text after the first bar is kept only when a second bar follows it. For example,
            // "NextServer=h2|123|456|" adds "123|456|", while "NextServer=h2|" adds nothing.
            if (bar != std::string_view::npos && rest.find('|', bar + 1) != std::string_view::npos)
                pieces += rest.substr(bar + 1);
            // The next server is whatever comes before the first bar. With no bar, substr(0, npos)
            // takes the whole rest.
            server = ServerName(rest.substr(0, bar));
            continue;
        }
        // Any reply other than "Success|", including an "Error|" reply, ends the loop without
        // adding to the pieces.
        if (StartsWith(*reply, kSuccessBar)) pieces += reply->substr(kSuccessBar.size());
        break;
    }
    if (!pieces.empty()) return "Success|" + RemoveBlanksAfterBars(pieces);
    // With no pieces, the merchant is signed up on the last server reached by the redirects, not
    // on the first one.
    auto signup = HttpDataToFromWeb(server, HostedSignupRequest(email, editProgram), "");
    // The sign-up body is returned unchanged, which may be an empty string.
    return signup ? *signup : "Error|Unknown Error";
}

std::optional<std::string> PostNonQuillmartShop(const char* email, const char* editProgram,
                                                const char* cartName) {
    // This request goes to the web server only, without following any "NextServer=" reply.
    return HttpDataToFromWeb(ServiceAddress(Service::WebServer),
                             CartSignupRequest(Text(email), Text(editProgram), Text(cartName)), "");
}

std::string ProgramStart(const char* editProgram, const char* programPath,
                         const char* pluginVersion, const char* windowsVersion,
                         const char* cartName, const char* email) {
    // The program path and the two version texts are only traced; nothing else uses them.
    WriteTraceF("net-signup BstrProgramStart, pEditProgram %s, pProgramPath %s, pPluginVersion %s, "
                "pWindowsVersion %s, pCartName %s, pEmail %s.",
                Text(editProgram).c_str(), Text(programPath).c_str(), Text(pluginVersion).c_str(),
                Text(windowsVersion).c_str(), Text(cartName).c_str(), Text(email).c_str());
    // A missing cart name, or any cart other than these two, needs no request and counts as
    // success.
    if (!Present(cartName)) return "Success";
    std::string cart = cartName;
    if (cart != "Quillmart" && cart != "PayPal") return "Success";
    if (!IsValidEmail(email)) return "Error|Not valid e-mail address";
    if (!Present(editProgram)) return "Error|Edit program not specified";
    // For PayPal, the cart name sent is the fixed text "PayPal". A failed connection becomes ""
    // through value_or.
    std::string reply = cart == "Quillmart" ? GetShoppingCartID(email, editProgram)
                                            : PostNonQuillmartShop(email, editProgram, "PayPal").value_or("");
    return reply.empty() ? "Error|Unknown error" : reply;
}

std::string SwitchCart(const char* cartName, const char* email, const char* firstTime,
                       const char* alreadyHaveID) {
    std::string cart = Text(cartName);
    // The edit program comes from the caller's code, not from a parameter.
    std::string editProgram = CallerEditProgram();
    WriteTraceF("net-signup BstrSwitchCart, pCartName %s, pEmail %s, pFirstTime %s, pFlag %s, "
                "EditProgram %s.", cart.c_str(), Text(email).c_str(), Text(firstTime).c_str(),
                Text(alreadyHaveID).c_str(), editProgram.c_str());
    if (!IsValidEmail(email)) return "Error|Not valid e-mail address";
    // The comparisons are case-sensitive. Without a sign-up the call answers "Success|" at once.
    // The e-mail check above still runs first, so an invalid address is reported even in that
    // case.
    bool signUp = Text(firstTime) == "True" || (cart == "Quillmart" && Text(alreadyHaveID) == "True");
    if (!signUp) return "Success|";
    bool otherCart = cart == "PayPal" || cart == "2Checkout" || cart == "NOCHEX";
    // An unknown cart name is rejected only when a sign-up is actually needed.
    if (cart != "Quillmart" && !otherCart) return "Error|Unknown";
    if (!KnownEditProgram()) return "Error|Edit program not specified|";
    if (cart == "Quillmart") {
        // Blanks are stripped again so the sign-up reply is cleaned too; the "Success|" path of
        // GetShoppingCartID already did this.
        std::string reply = RemoveBlanksAfterBars(GetShoppingCartID(email, editProgram.c_str()));
        // An empty reply is still reported as success, with a note, unlike ProgramStart, which
        // answers an error.
        return reply.empty() ? std::string("Success|") + kNotAbleForID : reply;
    }
    std::string reply = PostNonQuillmartShop(email, editProgram.c_str(), cart.c_str()).value_or("");
    return reply.empty() ? "Success|Not able to connect to Quillmart server.|" : reply;
}

std::string GetQuillmartCartInfo(const char* shoppingCartID) {
    std::string server = ServiceAddress(Service::WebServer);
    for (int hops = 0;; ++hops) {
        auto reply = HttpDataToFromWeb(server, CartInfoRequest(Text(shoppingCartID)), "");
        if (!reply) return "Error|Unknown|";
        WriteTraceF("net-signup GetQuillmartCartInfo, server %s, reply %s.", server.c_str(), reply->c_str());
        if (StartsWith(*reply, kNextServer)) {
            if (hops == kMaxNextServerHops) return "Error|Unknown|";
            // Unlike GetShoppingCartID, the whole text after "NextServer=", with only blanks
            // trimmed, is taken as the server name.
            server = ServerName(std::string_view(*reply).substr(kNextServer.size()));
            continue;
        }
        // Only replies that begin "Success|" or "Error|" are passed on. Anything else is replaced
        // by "Error|Unknown|".
        if (StartsWith(*reply, kSuccessBar) || StartsWith(*reply, kErrorBar)) return *reply;
        return "Error|Unknown|";
    }
}

std::string GetQuillmartCartID(const char* email) {
    if (!IsValidEmail(email)) return "Error|Not valid e-mail address|";
    std::string reply = RemoveBlanksAfterBars(GetShoppingCartID(email, CallerEditProgram().c_str()));
    // An empty reply becomes an error here, where SwitchCart reports success for the same case.
    return reply.empty() ? std::string("Error|") + kNotAbleForID : reply;
}

}  // namespace qm
