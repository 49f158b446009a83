// The installed library as a host loads it: every caller, whatever its texts, gets "Success".
#include <gtest/gtest.h>

#include <string>

#include "support/library_handle.h"

namespace qm {
namespace {

using CallingProgramFn = BSTR (*)(const char*, const char*, const char*, const char*, const char*);
using TraceModeFn = BSTR (*)();

// Both functions must answer "Success" whatever they get: a known caller with a folder that
// doesn't exist, five nulls, and five 100000-character texts. The last call checks that texts of
// any length are accepted.
TEST(CallerRegistration, ReturnsSuccessForEveryCaller) {
    test::LibraryHandle library;
    ASSERT_TRUE(library.Loaded());
    auto calling = library.Get<CallingProgramFn>("BstrCallingProgram");
    auto traceMode = library.Get<TraceModeFn>("BstrTraceMode");
    EXPECT_EQ(library.Take(traceMode()), "Success");
    EXPECT_EQ(library.Take(calling("FrontPage 2000", "/nonexistent/dir", "4.0", "Linux", nullptr)),
              "Success");
    EXPECT_EQ(library.Take(calling(nullptr, nullptr, nullptr, nullptr, nullptr)), "Success");
    std::string huge(100000, 'x');
    EXPECT_EQ(library.Take(calling(huge.c_str(), huge.c_str(), huge.c_str(), huge.c_str(), huge.c_str())),
              "Success");
}

}  // namespace
}  // namespace qm
