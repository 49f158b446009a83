// The transfer layer over libcurl: one FTP connection at a time for uploads, and one HTTP
// request that returns the whole response body. Every call blocks, within bounded time-outs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/net_state.h"

namespace qm {

struct TransferLimits {
    long connectMilliseconds = 30000;    // QUILLMART_CONNECT_TIMEOUT (seconds)
    long transferMilliseconds = 120000;  // QUILLMART_TRANSFER_TIMEOUT (seconds), whole transfer
    static constexpr size_t kMaxResponseBytes = 4 * 1024 * 1024;  // replies are short texts
};

// The limits in force: the defaults, or the environment's values when they are positive numbers.
TransferLimits CurrentTransferLimits();

// Connects and logs in to `server` ("host[:port]"); 0 when that fails. An FTP connection
// still open is closed first, as only one may be open.
FtpHandle FtpConnect(std::string_view server, std::string_view user, std::string_view password);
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
