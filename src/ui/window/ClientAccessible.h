#pragma once
// The window's client area as a screen reader sees it: only the controls
// shown now. The "Moving……" label and the search hint come and go; hidden,
// they are not offered.
#include <QWidget>

namespace varnholm {

// Names `area` so that the accessibility bridge offers it so (once per program).
void OfferShownChildrenOnly(QWidget* area);

}  // namespace varnholm
