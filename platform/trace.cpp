// Trace writers: the library's size-limited "trace.log" and the installer's "trace-install.log".
#include "platform/trace.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace qm {

namespace {

TraceState g_libraryTrace;  // the library's one trace state
installer::TraceState g_installerTrace;

// Opens for appending, creating the file with read and write permission.
std::FILE* OpenForAppend(const std::string& path) { return std::fopen(path.c_str(), "ab"); }

void AppendLine(std::FILE* file, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fwrite("\r\n", 1, 2, file);
}

std::string FormatV(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) return {};
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(needed));
}

}  // namespace

TraceState& LibraryTrace() { return g_libraryTrace; }
void ResetLibraryTrace() { g_libraryTrace = TraceState{}; }

int WriteTrace(std::string_view text) {
    TraceState& trace = g_libraryTrace;
    if (trace.firstCall) {
        trace.firstCall = false;
        if (trace.on) std::remove(trace.path.c_str());
    }
    if (!trace.on) return 0;
    std::FILE* file = OpenForAppend(trace.path);
    // The limit is tested before writing, so the line that crosses it is still written whole.
    if (trace.written > TraceState::kLimit) {
        if (file) {
            std::fputs("Too much trace messages.\r\n", file);
            std::fclose(file);
        }
        trace.on = false;
        return 0;
    }
    if (!file) return 0;
    AppendLine(file, text);
    int64_t total = int64_t{trace.written} + static_cast<int64_t>(text.size());
    trace.written = total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
    std::fclose(file);
    return 0;
}

int WriteTraceF(const char* format, ...) {
    // Formatting costs nothing when no line can be written.
    if (!g_libraryTrace.on && !g_libraryTrace.firstCall) return 0;
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    return WriteTrace(text);
}

int TraceOutput(std::string_view) { return 0; }

namespace installer {

TraceState& Trace() { return g_installerTrace; }
void ResetTrace() { g_installerTrace = TraceState{}; }

int TraceOutput(std::string_view text) {
    TraceState& trace = g_installerTrace;
    if (!trace.on) return 0;
    if (trace.firstCall) {
        trace.firstCall = false;
        std::remove(trace.path.c_str());
    }
    if (std::FILE* file = OpenForAppend(trace.path)) {
        AppendLine(file, text);
        std::fclose(file);
    }
    return 1;
}

}  // namespace installer
}  // namespace qm
