// Points QUILLMART_OPEN at a recording script for one test and reads back what was opened.
#pragma once

#include <string>
#include <vector>

#include "support/local_server.h"
#include "support/temp_dir.h"

namespace qm::test {

class OpenedDocuments {
public:
    OpenedDocuments()
        : opener_("QUILLMART_OPEN", QM_RECORD_OPEN), record_("QM_OPEN_RECORD", dir_.File("opened.txt")) {}

    std::vector<std::string> Addresses() const {
        std::vector<std::string> lines;
        std::string text = ReadWhole(dir_.File("opened.txt"));
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

private:
    TempDir dir_;
    ScopedEnv opener_;
    ScopedEnv record_;
};

}  // namespace qm::test
