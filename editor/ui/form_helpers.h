// Small helpers that make the editor's named controls and labelled rows.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qm::editor {

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QLineEdit* NamedEdit(const char* name, QWidget* parent = nullptr) {
    return Named(new QLineEdit(parent), name);
}
inline QPushButton* NamedButton(const char* name, const QString& caption,
                                QWidget* parent = nullptr) {
    return Named(new QPushButton(caption, parent), name);
}
inline QCheckBox* NamedCheck(const char* name, const QString& caption, QWidget* parent = nullptr) {
    return Named(new QCheckBox(caption, parent), name);
}
inline QRadioButton* NamedRadio(const char* name, const QString& caption,
                                QWidget* parent = nullptr) {
    return Named(new QRadioButton(caption, parent), name);
}
inline QComboBox* NamedCombo(const char* name, bool editable, QWidget* parent = nullptr) {
    auto* combo = Named(new QComboBox(parent), name);
    combo->setEditable(editable);
    return combo;
}

// A label in front of `field` on the next row of the grid; the label names the field for
// accessibility and keyboard focus.
inline void AddRow(QGridLayout* grid, const QString& label, QWidget* field, int column = 0,
                   int span = 1) {
    int row = grid->rowCount();
    auto* text = new QLabel(label);
    text->setBuddy(field);
    grid->addWidget(text, row, column);
    grid->addWidget(field, row, column + 1, 1, span);
}

// A label that wraps, for notes and instructions.
inline QLabel* Note(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

}  // namespace qm::editor
