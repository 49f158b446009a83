// The service's pages (set-up, orders, new merchant identifier), the local help and user
// guide, and the support page built from a pattern file; all opened with the document opener.
#pragma once

#include <string>

#include "pattern/name_value_list.h"

namespace qm {

// The page addresses on the service's web server, with "&MerchantID=", "&ProcessingURL=" and
// "&SiteDirectory=" for the values given.
std::string SetupPageAddress(const char* processingURL, const char* siteDirectory, const char* merchantID);
std::string OrdersPageAddress(const char* processingURL, const char* siteDirectory, const char* merchantID);
// The identifier is left out when it is "Demo" in any case.
std::string NewMerchantIDPageAddress(const char* processingURL, const char* siteDirectory,
                                     const char* merchantID);

std::string SetupShoppingCart(const char* processingURL, const char* siteDirectory, const char* merchantID);
std::string GetOrders(const char* processingURL, const char* siteDirectory, const char* merchantID);
std::string GetMerchantID(const char* processingURL, const char* siteDirectory, const char* merchantID);
// "ieHelp.html" / "ieUserGuide.html" for Internet Explorer hosts, else the "fp" pages, under
// the program path (or the shipped copy when the program folder has none).
std::string Help(const char* programPath);
std::string UsersGuide(const char* programPath);

// Fills the pattern file `patternName` of the program folder into `outputName` there, with
// the variables and the site directory and server path set, and opens the result. Width and
// height (both above 0) reach the pattern as "Width" and "Height". False when nothing was written.
bool ShowPatternPage(const std::string& patternName, const std::string& outputName, int width,
                     int height, NameValueList& variables, const char* siteDirectory,
                     const char* serverPath, const std::string& programPath);

}  // namespace qm
