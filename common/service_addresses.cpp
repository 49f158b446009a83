// Addresses of the hosted cart service and the payment services, kept in one table.
#include "common/service_addresses.h"

#include <iterator>

#include "platform/environment.h"

namespace qm {

namespace {

// One row per Service value. ServiceAddress scans the rows in order, so their order does not
// matter, and a Service with no row yields an empty string.
struct Entry {
    Service service;
    const char* defaultValue;
    const char* overrideVariable;  // null when the address cannot be overridden
};

constexpr Entry kAddresses[] = {
    {Service::WebServer, "www.quillmart.com", "QUILLMART_SERVER"},
    {Service::HostedDomain, "quillmart.com", nullptr},
    {Service::HostedEmailDomain, "@quillmart.com", nullptr},
    {Service::FtpServer, "ftp.quillmart.com", "QUILLMART_FTP_SERVER"},
    {Service::FtpProxy, "", nullptr},
    {Service::PayPalEndpoint, "https://www.paypal.com/xclick/", nullptr},
    {Service::PayPalDomain, "paypal.com", nullptr},
    {Service::TwoCheckoutProgram, "https://www.2checkout.com/cgi-bin/Abuyers/purchase.2c", nullptr},
    {Service::TwoCheckoutDomain, "2checkout.com", nullptr},
    {Service::NochexProgram, "https://www.nochex.com/nochex.dll/checkout", nullptr},
    {Service::NochexDomain, "nochex.com", nullptr},
    {Service::JacDomainWord, "justaddcommerce", nullptr},
    {Service::CcnowDomain, "ccnow.com", nullptr},
};

}  // namespace

// Returns the first row whose service matches. An override variable counts only when it is set and
// not empty, so setting it to an empty value keeps the default.
std::string ServiceAddress(Service service) {
    for (const Entry& entry : kAddresses) {
        if (entry.service != service) continue;
        if (entry.overrideVariable) {
            auto value = platform::GetEnv(entry.overrideVariable);
            if (value && !value->empty()) return *value;
        }
        return entry.defaultValue;
    }
    return {};
}

std::string ServiceWebAddress() { return "http://" + ServiceAddress(Service::WebServer) + "/"; }

// Returns the same string as ServiceWebAddress, so an override of the web server moves the home
// page too.
std::string ServiceHomePage() { return ServiceWebAddress(); }

}  // namespace qm
