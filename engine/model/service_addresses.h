// Addresses of the payment services' purchase programs (configuration, one table).
#pragma once

#include <string_view>

namespace qm {

struct ServiceAddress {
    std::string_view what;
    std::string_view address;
};

inline constexpr ServiceAddress kPayPalPurchase{"PayPal purchase endpoint", "https://www.paypal.com/xclick/"};
inline constexpr ServiceAddress kTwoCheckoutPurchase{"2Checkout purchase program",
                                                     "https://www.2checkout.com/cgi-bin/Abuyers/purchase.2c"};
inline constexpr ServiceAddress kNochexCheckout{"NOCHEX checkout program", "https://www.nochex.com/nochex.dll/checkout"};

}  // namespace qm
