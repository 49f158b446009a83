// Today's date as numbers, read from the standard 24-character local time text.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

namespace qm {

// Fills month (1-12), day and four-digit year from "Www Mmm dd hh:mm:ss yyyy". A month name
// that matches none leaves `month` as it was. Returns 1.
int ParseYear2k(std::string_view timeText, int32_t& month, int32_t& day, int32_t& year);

// Fills today's local date and returns the current time.
std::time_t GetDate2k(int32_t& month, int32_t& day, int32_t& year);

}  // namespace qm
