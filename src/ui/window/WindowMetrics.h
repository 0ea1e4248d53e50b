#pragma once
// The main window's measures: its dialog font and the base units made from
// it (the window's proportions hold on any font size), made smaller together
// where the window, whose size is fixed, would not fit the screen.
#include <QFont>

#include "app/StartupRules.h"

namespace varnholm {

inline constexpr int kDialogWidthDlu = 483;
inline constexpr int kDialogHeightDlu = 197;
// The cells' key letters and captions.
inline constexpr char kCellFontFamily[] = "Arial";

struct WindowMetrics {
    QFont dialogFont;
    QFont keyLabelFont;  // the key letters of the cells; their captions keep their size against it
    DialogUnits units;
    qreal fit = 1.0;  // how much smaller than standard (1: not at all)

    // For the primary screen's free area; the cells in `cellFamily`, the family
    // installed in Arial's place where that is known already.
    static WindowMetrics ForScreen(const QString& cellFamily = kCellFontFamily);
};

}  // namespace varnholm
