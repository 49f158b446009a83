// Conversion of the library's 8-bit texts to and from the window's texts: UTF-8 when the page
// is UTF-8, else Latin-1, so that every byte the user does not touch comes back unchanged.
#pragma once

#include <QString>
#include <string>

namespace qm::editor {

class QtText {
public:
    void SetUtf8(bool utf8) { utf8_ = utf8; }
    QString In(const std::string& text) const {
        return utf8_ ? QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                     : QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    std::string Out(const QString& text) const {
        QByteArray bytes = utf8_ ? text.toUtf8() : text.toLatin1();
        return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
    }

private:
    bool utf8_ = true;
};

}  // namespace qm::editor
