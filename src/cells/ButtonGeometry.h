#pragma once
// Where a cell button puts its icon and its caption; pure arithmetic so the
// picture can be checked without a display.

namespace varnholm {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr int kImageOriginY = 3;
inline constexpr int kPressOffset = 1;

struct ImagePlacement {
    Rect image;        // top-left is where the icon is drawn
    Rect captionArea;  // what is left for the caption
};

// The icon centred horizontally; at the top above a caption, or centred
// vertically when there is none; shifted by one pixel while pressed.
ImagePlacement PlaceImage(Rect item, int imageWidth, int imageHeight, bool captionEmpty, bool pressed);

// The caption block of the measured size, centred in its area (shifted while pressed).
Rect PlaceCaption(Rect area, int blockWidth, int blockHeight, bool pressed);

}  // namespace varnholm
