// Message boxes of the window programs with Qt.
#include "desktop/message_box_hook.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>

#include "quillmart/utility.h"

namespace qm::desktop {

namespace {

// These follow the Windows MB_ layout: the low nibble chooses the buttons and the next nibble the
// icon.
constexpr uint32_t kButtonMask = 0x0F;
constexpr uint32_t kIconMask = 0xF0;

QMessageBox::Icon IconOf(uint32_t style) {
    switch (style & kIconMask) {
        case 0x10: return QMessageBox::Critical;
        case 0x20: return QMessageBox::Question;
        case 0x30: return QMessageBox::Warning;
        case 0x40: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(uint32_t style) {
    switch (style & kButtonMask) {
        // Any button code not listed here, such as 2, shows a single OK button.
        case 1: return QMessageBox::Ok | QMessageBox::Cancel;
        case 3: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case 4: return QMessageBox::Yes | QMessageBox::No;
        case 5: return QMessageBox::Retry | QMessageBox::Cancel;
        default: return QMessageBox::Ok;
    }
}

// The clicked Qt button is mapped back to the Windows IDs: IDOK 1, IDCANCEL 2, IDRETRY 4, IDYES 6,
// IDNO 7.
int AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Cancel: return 2;
        case QMessageBox::Yes: return 6;
        case QMessageBox::No: return 7;
        case QMessageBox::Retry: return 4;
        default: return 1;
    }
}

// The escape answer of a box closed without a button: Cancel, else No, else OK.
int EscapeAnswer(uint32_t style) {
    switch (style & kButtonMask) {
        case 1: case 3: case 5: return 2;
        case 4: return 7;
        default: return 1;
    }
}

QString Decode(const char* text) {
    if (!text) return {};
    QByteArray bytes(text);
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    QString utf8 = decoder.decode(bytes);
    // Bytes that are not valid UTF-8 are taken as Latin-1, so each byte becomes one character.
    return decoder.hasError() ? QString::fromLatin1(bytes) : utf8;
}

int LibraryBox(void*, uint32_t, const char* text, const char* caption, uint32_t style) {
    // The library's context and owner handle are ignored, and the box is parented to the active Qt
    // window, which may be null.
    return ShowMessageBox(QApplication::activeWindow(), Decode(text), Decode(caption), style);
}

}  // namespace

int ShowMessageBox(QWidget* owner, const QString& text, const QString& caption, uint32_t style) {
    QMessageBox box(IconOf(style), caption, text, ButtonsOf(style), owner);
    box.setObjectName("QmMessageBox");
    box.setTextFormat(Qt::PlainText);
    int clicked = box.exec();
    // No clicked button means the box was closed by Escape or its title bar, so the style decides
    // the answer and exec's result is not used.
    if (!box.clickedButton()) return EscapeAnswer(style);
    return AnswerOf(clicked);
}

void InstallMessageBoxHookWith(MessageBoxHookSetter set) { set(&LibraryBox, nullptr); }

}  // namespace qm::desktop
