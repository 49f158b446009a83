// Today's date and time as the C library's 24-character local time text.
#pragma once

#include <ctime>
#include <string>

namespace qm::platform {

// "Www Mmm dd hh:mm:ss yyyy" for the given time in local time (the day padded with a blank).
std::string LocalTimeText(std::time_t when);

}  // namespace qm::platform
