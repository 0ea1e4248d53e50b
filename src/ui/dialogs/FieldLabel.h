#pragma once
// The label in front of a field, tied to it: a screen reader names the field
// by it, and a click on the label puts the keyboard in the field.
#include <QGridLayout>
#include <QLabel>

namespace varnholm {

inline QLabel* FieldLabel(const QString& text, QWidget* field) {
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    return label;
}

// A labelled row of a dialog's grid: the label in the first column, the field across `span` more.
inline void AddFieldRow(QGridLayout* layout, int row, const QString& text, QWidget* field, int span = 2) {
    layout->addWidget(FieldLabel(text, field), row, 0);
    layout->addWidget(field, row, 1, 1, span);
}

}  // namespace varnholm
