// Today's date and time as the C library's 24-character local time text.
#include "platform/local_time.h"

namespace qm::platform {

std::string LocalTimeText(std::time_t when) {
    std::tm parts{};
    localtime_r(&when, &parts);
    char text[64];
    size_t len = std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &parts);
    return std::string(text, len);
}

}  // namespace qm::platform
