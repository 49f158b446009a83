// A small stand-in for the editor program, built with the tests: it shows a message window as
// the editor does and otherwise calls only the editor-side exports. QM_TEST_EDITOR says what it
// does ("button:TEXT", "document:TEXT", "cancel", "close", "hang"); QM_TEST_EDITOR_LOG names
// the file where it writes what it saw (fields of "length\n" and bytes).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "quillmart/utility.h"

namespace {

std::string Take(BSTR text) {
    std::string copy(text ? text : "", text ? SysStringByteLen(text) : 0);
    SysFreeString(text);
    return copy;
}

void Field(std::string& log, const std::string& value) { log += std::to_string(value.size()) + "\n" + value; }

long CpuMicroseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
}

void WriteLog(const std::string& log) {
    const char* path = std::getenv("QM_TEST_EDITOR_LOG");
    if (!path) return;
    std::string temporary = std::string(path) + ".tmp";
    if (FILE* file = std::fopen(temporary.c_str(), "wb")) {
        std::fwrite(log.data(), 1, log.size(), file);
        std::fclose(file);
        std::rename(temporary.c_str(), path);
    }
}

}  // namespace

int main() {
    const char* script = std::getenv("QM_TEST_EDITOR");
    std::string action = script ? script : "close";
    uint32_t window = QmCreateMessageWindow();
    QmSetForegroundWindow(window);
    int32_t handle = GetLatestButton();
    std::string log;
    Field(log, std::to_string(getpid()));
    Field(log, Take(BstrGetButtonFunction(handle)));
    Field(log, Take(BstrGetEditorName(handle)));
    Field(log, Take(BstrGetButtonFilename(handle)));
    Field(log, Take(BstrGetButtonData(handle, "DOCUMENT")));
    Field(log, Take(BstrGetButtonData(handle, "BUTTON")));
    if (action == "hang") {
        WriteLog(log);
        uint32_t message = 0;
        while (QmWaitMessage(window, 20000, &message, nullptr, nullptr) == 1 && message != WM_QUIT) {
        }
        usleep(200000);  // a real editor takes a moment to close its windows and end
        QmDestroyMessageWindow(window);
        return 0;
    }
    if (action.rfind("button:", 0) == 0) UpdateButtonData(handle, "BUTTON", action.c_str() + 7);
    else if (action.rfind("document:", 0) == 0) UpdateButtonData(handle, "DOCUMENT", action.c_str() + 9);
    else if (action == "cancel") UpdateButtonData(handle, "DOCUMENT", "Cancel");
    Field(log, std::to_string(CpuMicroseconds()));
    WriteLog(log);
    CloseButton(handle);
    QmDestroyMessageWindow(window);
    return 0;
}
