#pragma once
// The row above the board: the option check boxes, the drag label and the
// search row, placed by dialog units on the window's client area.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "app/StartupRules.h"
#include "ui/window/PictureButton.h"

namespace varnholm {

struct ControlRow {
    QCheckBox* dragDropBox = nullptr;
    QCheckBox* centredBox = nullptr;
    QCheckBox* taskbarBox = nullptr;
    // The topmost option keeps a box that is never shown: outside the window,
    // so neither the window nor a screen reader offers it.
    std::unique_ptr<QCheckBox> topmostBox;
    QLabel* movingLabel = nullptr;
    PictureButton* searchPicture = nullptr;
    QLineEdit* searchEdit = nullptr;
    QPushButton* searchButton = nullptr;
    QLabel* searchHint = nullptr;  // shown while the search box has the keyboard

    // `canKeepCentred` false: 保持在屏幕中央 is disabled, saying why.
    void Build(QWidget* client, const DialogUnits& du, bool canKeepCentred);
};

}  // namespace varnholm
