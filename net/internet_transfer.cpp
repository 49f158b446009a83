// The transfer layer over libcurl: FTP uploads over one connection and single HTTP requests.
#include "net/internet_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/service_addresses.h"
#include "platform/trace.h"
#include "platform/environment.h"
#include "platform/message_box.h"

namespace qm {

// The single FTP connection the library keeps. Its share object carries libcurl's connection
// cache, so each transfer handle attached to it reuses the logged-in control connection instead of
// logging in again.
struct FtpConnection {
    CURLSH* share = nullptr;  // holds the logged-in control connection between transfers
    std::string server, user, password, proxy;
    // Releases the share when the connection is dropped; every transfer handle has already been
    // cleaned up by then.
    ~FtpConnection() {
        if (share) curl_share_cleanup(share);
    }
};

namespace {

// Process-wide network state: whether libcurl is initialised, the one FTP connection with its
// handle number, and the last handle number handed out.
NetState g_net;

// Sent as the user agent on FTP and HTTP requests respectively; the caption titles the upload
// failure message box.
constexpr const char* kFtpAgent = "WinInet Example";
constexpr const char* kHttpAgent = "MyApp";
constexpr const char* kUploadCaption = "QuillmartUtility.dll";

// curl_global_init runs once per process. ResetNet leaves curlReady set, so a reset never repeats
// it.
void EnsureCurl() {
    if (g_net.curlReady) return;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    g_net.curlReady = true;
}

// Seconds from the environment as milliseconds, or `otherwise` when unset or not positive.
long MillisecondsFromEnv(const char* name, long otherwise) {
    auto value = platform::GetEnv(name);
    if (!value || value->empty()) return otherwise;
    char* end = nullptr;
    // For example, "2.5" gives 2500. "abc", "0", "-3", NaN and anything above one day fall back to
    // `otherwise`. "0.0001" gives 0.1 ms, which truncates to 0 and is raised to 1, because 0 would
    // switch the libcurl timeout off.
    double seconds = std::strtod(value->c_str(), &end);
    if (end == value->c_str() || !(seconds > 0) || seconds > 86400) return otherwise;
    long milliseconds = static_cast<long>(seconds * 1000);
    return milliseconds > 0 ? milliseconds : 1;
}

// Limits are read from the environment for every new handle, so a changed variable applies from
// the next transfer. NOSIGNAL keeps libcurl from using signals for its timeouts.
void SetLimits(CURL* easy) {
    TransferLimits limits = CurrentTransferLimits();
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMilliseconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.transferMilliseconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

// For example, a blank (0x20) becomes "%20": the high and low four bits each index a hex digit.
std::string PercentByte(unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return {'%', kHex[c >> 4], kHex[c & 0xF]};
}

// A remote FTP name as one path segment of a URL: every byte but the unreserved escaped.
std::string EscapeRemoteName(std::string_view name) {
    std::string escaped;
    for (unsigned char c : name) escaped += IsUnreserved(c) ? std::string(1, char(c)) : PercentByte(c);
    return escaped;
}

// The request target as sent: the path and query unchanged, except the bytes that would
// break the request line (blanks and control characters).
std::string RequestTarget(std::string_view pathWithQuery) {
    std::string target = "/";
    for (unsigned char c : pathWithQuery)
        target += (c <= ' ' || c == 0x7F) ? PercentByte(c) : std::string(1, char(c));
    return target;
}

struct Response {
    std::string body;
    bool tooLarge = false;
};

// Returning fewer bytes than offered makes libcurl stop the transfer with a write error, and
// tooLarge lets the trace say why. A reply of exactly kMaxResponseBytes is still accepted.
size_t CollectBody(char* data, size_t size, size_t count, void* context) {
    auto* response = static_cast<Response*>(context);
    size_t bytes = size * count;
    if (response->body.size() + bytes > TransferLimits::kMaxResponseBytes) {
        response->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    response->body.append(data, bytes);
    return bytes;
}

struct Source {
    std::string_view text;
    size_t sent = 0;
};

// Hands libcurl the next slice of text. Once sent reaches the end, it returns 0, which libcurl
// takes as the end of the data.
size_t ReadText(char* buffer, size_t size, size_t count, void* context) {
    auto* source = static_cast<Source*>(context);
    size_t room = size * count;
    size_t bytes = std::min(room, source->text.size() - source->sent);
    std::copy_n(source->text.data() + source->sent, bytes, buffer);
    source->sent += bytes;
    return bytes;
}

// A transfer handle on the connection's shared control connection.
CURL* NewFtpHandle(const FtpConnection& connection, const std::string& url) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_SHARE, connection.share);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kFtpAgent);
    curl_easy_setopt(easy, CURLOPT_PROXY, connection.proxy.c_str());  // empty: direct
    // With a proxy from ServiceAddress set, loopback addresses still bypass it.
    if (!connection.proxy.empty()) curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_USERNAME, connection.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, connection.password.c_str());
    SetLimits(easy);
    return easy;
}

// Stores one upload over the connection; `prepare` sets the source of the data.
template <typename Prepare>
CURLcode Upload(FtpConnection& connection, std::string_view remoteName, Prepare&& prepare) {
    std::string url = "ftp://" + connection.server + "/" + EscapeRemoteName(remoteName);
    CURL* easy = NewFtpHandle(connection, url);
    if (!easy) return CURLE_FAILED_INIT;
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L);  // binary
    prepare(easy);
    CURLcode result = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    return result;
}

bool Present(const char* text) { return text && *text; }

}  // namespace

// Starts from the defaults in TransferLimits and overrides each one separately from its
// environment variable, given in seconds.
TransferLimits CurrentTransferLimits() {
    TransferLimits limits;
    limits.connectMilliseconds = MillisecondsFromEnv("QUILLMART_CONNECT_TIMEOUT", limits.connectMilliseconds);
    limits.transferMilliseconds = MillisecondsFromEnv("QUILLMART_TRANSFER_TIMEOUT", limits.transferMilliseconds);
    return limits;
}

NetState& Net() { return g_net; }

// Drops the FTP connection and the per-session values. lastHandle is kept, so handles from before
// the reset never match a later connection.
void ResetNet() {
    g_net.ftp.reset();
    g_net.ftpHandle = 0;
    g_net.documentEditor.clear();
    g_net.affiliate.clear();
    g_net.supportVariables = NameValueList{};
    g_net.uploadRecord = nullptr;
    g_net.uploadConnection = 0;
}

namespace {

// The open connection when `handle` names it, else null.
FtpConnection* OpenConnection(FtpHandle handle) {
    // Handle 0 never matches, and a handle from a closed or replaced connection fails the
    // comparison, so stale handles find no connection.
    return handle && handle == g_net.ftpHandle ? g_net.ftp.get() : nullptr;
}

}  // namespace

// Any earlier connection is closed first, even when this one then fails, and every failure returns
// 0.
FtpHandle FtpConnect(std::string_view server, std::string_view user, std::string_view password) {
    EnsureCurl();
    g_net.ftp.reset();  // only one FTP connection at a time
    g_net.ftpHandle = 0;
    auto connection = std::make_unique<FtpConnection>();
    connection->server = std::string(server);
    connection->user = std::string(user);
    connection->password = std::string(password);
    connection->proxy = ServiceAddress(Service::FtpProxy);
    connection->share = curl_share_init();
    // Without a share nothing can be reused, so the new connection object is discarded and 0
    // returned.
    if (!connection->share) return 0;
    curl_share_setopt(connection->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    CURLcode result = CURLE_FAILED_INIT;
    // A NOBODY request on the server root performs the login once, so a bad server, user or
    // password shows up here rather than at the first upload.
    if (CURL* easy = NewFtpHandle(*connection, "ftp://" + connection->server + "/")) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);  // log in, transfer nothing
        result = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
    }
    WriteTraceF("net-transfer FtpConnect, server %s, user %s, result %d %s.",
                connection->server.c_str(), connection->user.c_str(), static_cast<int>(result),
                curl_easy_strerror(result));
    if (result != CURLE_OK) return 0;
    g_net.ftp = std::move(connection);
    // When lastHandle wraps to 0 it is incremented again to 1, so a returned handle is never 0.
    g_net.ftpHandle = ++g_net.lastHandle ? g_net.lastHandle : ++g_net.lastHandle;
    return g_net.ftpHandle;
}

// Closing an unknown or already closed handle changes nothing and still returns 1.
int FtpConnectClose(FtpHandle connection) {
    bool open = OpenConnection(connection) != nullptr;
    WriteTraceF("net-transfer FtpConnectClose, handle %u, open %d.", connection, open);
    if (open) {
        g_net.ftp.reset();
        g_net.ftpHandle = 0;
    }
    return 1;
}

// Returns 1 on success and 0 otherwise. Missing names fail without a message or trace, but a
// closed handle, an unreadable file or a failed transfer also shows a message box naming both
// files.
int PutFileToWeb(const char* localName, const char* remoteName, FtpHandle handle) {
    if (!Present(localName) || !Present(remoteName)) return 0;
    CURLcode result = CURLE_FAILED_INIT;
    if (FtpConnection* connection = OpenConnection(handle)) {
        if (std::FILE* file = std::fopen(localName, "rb")) {
            result = Upload(*connection, remoteName, [&](CURL* easy) {
                curl_easy_setopt(easy, CURLOPT_READFUNCTION, nullptr);  // fread on READDATA
                curl_easy_setopt(easy, CURLOPT_READDATA, file);
                // A size of -1 means unknown, so libcurl keeps reading the file until fread
                // reports its end.
                curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, curl_off_t{-1});
            });
            std::fclose(file);
        } else {
            result = CURLE_READ_ERROR;
        }
    }
    WriteTraceF("net-transfer PutFileToWeb, local %s, remote %s, result %d %s.", localName,
                remoteName, static_cast<int>(result), curl_easy_strerror(result));
    if (result == CURLE_OK) return 1;
    std::string message = std::string("Failed to upload ") + localName + " to " + remoteName + ".";
    platform::ShowMessageBox(0, message, kUploadCaption, MB_OK);
    return 0;
}

// Uploads text from memory. Null text or a missing remote name returns 0 without tracing, while an
// empty text still uploads an empty file. Failures show no message box, unlike PutFileToWeb.
int PutDataToWeb(const char* text, const char* remoteName, FtpHandle handle) {
    if (!text || !Present(remoteName)) return 0;
    CURLcode result = CURLE_FAILED_INIT;
    if (FtpConnection* connection = OpenConnection(handle)) {
        // source lives until Upload returns, which covers every read libcurl makes from it.
        Source source{text};
        result = Upload(*connection, remoteName, [&](CURL* easy) {
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, &ReadText);
            curl_easy_setopt(easy, CURLOPT_READDATA, &source);
            curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE,
                             static_cast<curl_off_t>(source.text.size()));
        });
    }
    WriteTraceF("net-transfer PutDataToWeb, remote %s, length %zu, result %d %s.", remoteName,
                std::string_view(text).size(), static_cast<int>(result), curl_easy_strerror(result));
    return result == CURLE_OK ? 1 : 0;
}

// Returns the reply body, or nullopt when no handle can be made or the transfer fails (timeout,
// too large a reply, connection error). The HTTP status is not examined, so any reply that arrives
// in full is returned.
std::optional<std::string> HttpDataToFromWeb(std::string_view server,
                                             std::string_view pathWithQuery,
                                             std::string_view body) {
    EnsureCurl();
    std::string serverText(server);
    // The URL names only the server. CURLOPT_REQUEST_TARGET then supplies what is sent after the
    // method, so the path goes out as RequestTarget escaped it rather than being parsed by
    // libcurl.
    std::string url = "http://" + serverText + "/";
    std::string target = RequestTarget(pathWithQuery);
    CURL* easy = curl_easy_init();
    if (!easy) {
        WriteTraceF("net-transfer HttpDataToFromWeb, no session for %s.", serverText.c_str());
        return std::nullopt;
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");  // always from the server
    // A header name with nothing after the colon removes libcurl's own header, so neither
    // Content-Type nor Expect: 100-continue is sent with a body.
    headers = curl_slist_append(headers, "Content-Type:");
    headers = curl_slist_append(headers, "Expect:");
    Response response;
    std::string bodyText(body);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_REQUEST_TARGET, target.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kHttpAgent);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");  // direct
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // With a body, POSTFIELDS supplies it and CUSTOMREQUEST keeps the method word GET; without
    // one, the request is a plain GET.
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    if (!bodyText.empty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, bodyText.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodyText.size()));
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CollectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &response);
    // A server that announces a larger size is refused before any data arrives; CollectBody
    // enforces the same limit when no size is announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(TransferLimits::kMaxResponseBytes));
    SetLimits(easy);
    CURLcode result = curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    // The header list is freed only after the handle, since libcurl uses it until the transfer
    // ends.
    curl_slist_free_all(headers);
    if (result != CURLE_OK) {
        WriteTraceF("net-transfer HttpDataToFromWeb, server %s, path %s, failed %d %s%s.",
                    serverText.c_str(), target.c_str(), static_cast<int>(result),
                    curl_easy_strerror(result), response.tooLarge ? " (reply too large)" : "");
        return std::nullopt;
    }
    WriteTraceF("net-transfer HttpDataToFromWeb, server %s, path %s, length %zu.",
                serverText.c_str(), target.c_str(), response.body.size());
    return std::move(response.body);
}

}  // namespace qm
