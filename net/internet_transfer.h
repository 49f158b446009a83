// The transfer layer over libcurl: one FTP connection at a time for uploads, and one HTTP
// request that returns the whole response body. Every call blocks, within bounded time-outs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// One logged-in FTP connection; its transfers reuse the control connection.
struct FtpConnection;
// Names an FTP connection; 0 is none. Every connection gets a new number, so the handle of a
// closed connection never reaches a later one.
using FtpHandle = uint32_t;

struct TransferLimits {
    long connectMilliseconds = 30000;    // QUILLMART_CONNECT_TIMEOUT (seconds)
    long transferMilliseconds = 120000;  // QUILLMART_TRANSFER_TIMEOUT (seconds), whole transfer
    static constexpr size_t kMaxResponseBytes = 4 * 1024 * 1024;  // replies are short texts
};

// The limits in force: the defaults, or the environment's values when they are positive numbers.
TransferLimits CurrentTransferLimits();

struct NetState {
    bool curlReady = false;
    std::unique_ptr<FtpConnection> ftp;  // hInternetRoot and its connection
    FtpHandle ftpHandle = 0;             // of the open connection
    FtpHandle lastHandle = 0;
    // Told by the editor session: the document editor's name and the affiliate code, sent
    // with a sign-up for the hosted cart.
    std::string documentEditor;
    std::string affiliate;
};

NetState& Net();
// Closes an open FTP connection and forgets everything.
void ResetNet();

// Connects and logs in to `server` ("host[:port]"); 0 when that fails. An FTP connection
// still open is closed first, as only one may be open.
FtpHandle FtpConnect(std::string_view server, std::string_view user,
                          std::string_view password);
// Closes the connection when it is the open one. Always 1.
int FtpConnectClose(FtpHandle connection);

// Uploads a local file as `remoteName` in binary. 0 when a name is missing or the transfer
// fails (after the message "Failed to upload %s to %s."), else 1.
int PutFileToWeb(const char* localName, const char* remoteName, FtpHandle connection);
// Uploads `text` as `remoteName` in binary. 0 when an argument is missing or the transfer
// fails (traced, never shown), else 1.
int PutDataToWeb(const char* text, const char* remoteName, FtpHandle connection);

// Sends "GET /" + `pathWithQuery` to `server` ("host[:port]") with `body` as data, and answers
// the whole response body; nothing when the connection, the request or the reply fails.
std::optional<std::string> HttpDataToFromWeb(std::string_view server,
                                             std::string_view pathWithQuery,
                                             std::string_view body);

}  // namespace qm
