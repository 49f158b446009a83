// The explanatory text painted in the cart link's window: paragraphs split at line ends,
// each word-wrapped, 4 pixels apart, in Arial 16 pixels.
#pragma once

#include <QWidget>

namespace qm::cartlink {

class MessageView : public QWidget {
    Q_OBJECT
public:
    explicit MessageView(QWidget* parent = nullptr);
    void setMessage(const QString& text);
    QString message() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
};

}  // namespace qm::cartlink
