// Addresses of the hosted cart service and the payment services, kept in one table; the two
// servers can be pointed elsewhere with QUILLMART_SERVER and QUILLMART_FTP_SERVER.
#pragma once

#include <string>

namespace qm {

enum class Service {
    WebServer,           // hosted cart's web server, "host[:port]"
    HostedDomain,        // recognises the hosted cart's code
    HostedEmailDomain,   // stepped over when recognising
    FtpServer,           // support FTP server, "host[:port]"
    FtpProxy,            // proxy of FTP connections; empty for a direct connection
    PayPalEndpoint,
    PayPalDomain,
    TwoCheckoutProgram,
    TwoCheckoutDomain,
    NochexProgram,
    NochexDomain,
    JacDomainWord,
    CcnowDomain,
};

// The configured address; an override variable that is set and not empty wins.
std::string ServiceAddress(Service service);

// "http://" + the web server + "/": the root of the service's pages and processing URL.
std::string ServiceWebAddress();
// The service's home page address.
std::string ServiceHomePage();

}  // namespace qm
