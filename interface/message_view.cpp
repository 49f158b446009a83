// Painting the window's message, paragraph by paragraph.
#include "interface/message_view.h"

#include <QPainter>
#include <QRegularExpression>

namespace qm::cartlink {

// Auto-filled background with a palette, so the view paints white behind black text.
MessageView::MessageView(QWidget* parent) : QWidget(parent) {
    setObjectName("ProcessingMessage");
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
}

// update() only schedules a repaint; the text is drawn in paintEvent.
void MessageView::setMessage(const QString& text) {
    text_ = text;
    update();
}

void MessageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font("Arial");
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    // Leaves a 12-pixel margin. A view 12 pixels or smaller uses a fixed 382 by 82 area instead.
    int width = this->width() > 12 ? this->width() - 12 : 382;
    int height = this->height() > 12 ? this->height() - 12 : 82;
    int top = 2;
    // Runs of CR and LF count as one break, so blank lines add no extra space. Each paragraph
    // starts 4 pixels below the previous paragraph's drawn bottom, and painting stops once that
    // start reaches the height.
    for (const QString& paragraph : text_.split(QRegularExpression("[\r\n]+"), Qt::SkipEmptyParts)) {
        QRect area(2, top, width, height - top);
        QRect used;
        painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, paragraph, &used);
        top = used.bottom() + 1 + 4;
        if (top >= height) break;
    }
}

}  // namespace qm::cartlink
