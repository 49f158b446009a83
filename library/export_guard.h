// Keeps exceptions from crossing the C boundary: each export runs its body through here.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/trace.h"
#include "platform/bstr.h"

namespace qm {

// Runs `body` (returning std::string) and hands its result out as a BSTR; a failure inside
// becomes "Error|Unknown error".
template <typename Body>
BSTR GuardedBstr(const char* exportName, Body&& body) noexcept {
    try {
        return platform::MakeBstr(body());
    } catch (const std::exception& error) {
        WriteTraceF("%s failed: %s.", exportName, error.what());
    } catch (...) {
        WriteTraceF("%s failed.", exportName);
    }
    return platform::MakeBstr("Error|Unknown error");
}

// Runs `body` (returning an integer) and returns `onFailure` when it throws.
template <typename Body>
auto GuardedNumber(const char* exportName, decltype(std::declval<Body>()()) onFailure,
                   Body&& body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        WriteTraceF("%s failed.", exportName);
    }
    return onFailure;
}

}  // namespace qm
