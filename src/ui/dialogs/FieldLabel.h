#pragma once
// The label in front of a field, tied to it: a screen reader names the field
// by it, and a click on the label puts the keyboard in the field.
#include <QLabel>

namespace varnholm {

inline QLabel* FieldLabel(const QString& text, QWidget* field) {
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    return label;
}

}  // namespace varnholm
