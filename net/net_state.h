// The state of the merchant services, one per loaded library: the open FTP connection, what
// the editor session told about the document editor, and the support page's variables.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pattern/name_value_list.h"

namespace qm {

// One logged-in FTP connection; its transfers reuse the control connection.
struct FtpConnection;
// Names an FTP connection; 0 is none. Every connection gets a new number, so the handle of a
// closed connection never reaches a later one.
using FtpHandle = uint32_t;

// The upload record handed to the support upload dialog, fields in this order; null is "none".
enum UploadField {
    kUploadPageText,
    kUploadFolder,
    kUploadFileName,
    kUploadProgramPath,
    kUploadMerchantID,
    kUploadStatus1,
    kUploadStatus2,
    kUploadMerchantInfo,
    kUploadFieldCount
};
using UploadRecord = std::array<const char*, kUploadFieldCount>;

struct NetState {
    bool curlReady = false;
    std::unique_ptr<FtpConnection> ftp;  // hInternetRoot and its connection
    FtpHandle ftpHandle = 0;             // of the open connection
    FtpHandle lastHandle = 0;
    // Told by the editor session: the document editor's name and the affiliate code, sent
    // with a sign-up for the hosted cart.
    std::string documentEditor;
    std::string affiliate;
    // The support page's variables; page clean-up sets some before it asks for support.
    NameValueList supportVariables;
    // The support upload dialog that runs: its record and its FTP connection.
    const UploadRecord* uploadRecord = nullptr;
    FtpHandle uploadConnection = 0;
};

NetState& Net();
// Closes an open FTP connection and forgets everything.
void ResetNet();

}  // namespace qm
