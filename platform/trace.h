// Trace writers: the library's size-limited "trace.log" and the installer's "trace-install.log".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// The library's trace state, one per loaded library.
struct TraceState {
    static constexpr int32_t kLimit = 400000;  // bytes of text before tracing stops
    std::string path = "trace.log";            // relative to the current folder until set
    bool on = false;
    bool firstCall = true;
    int32_t written = 0;                       // text bytes written, line ends not counted
};

TraceState& LibraryTrace();
void ResetLibraryTrace();

// Appends one line (text and CR LF) to the library's trace file. Returns 0.
int WriteTrace(std::string_view text);
// printf-style WriteTrace; long texts are traced whole.
int WriteTraceF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The trace entry of the form code and the pattern modules: its switch is never turned on.
int TraceOutput(std::string_view text);

namespace installer {

struct TraceState {
    std::string path = "trace-install.log";
    bool on = true;
    bool firstCall = true;
};

TraceState& Trace();
void ResetTrace();
// Appends one line to the installer's trace. Returns 1, or 0 when tracing is off.
int TraceOutput(std::string_view text);

}  // namespace installer
}  // namespace qm
