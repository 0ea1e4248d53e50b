/*
 * Computes where icon and caption go: PlaceImage also yields the area left for the caption, in
 * which PlaceCaption can centre the measured text.
 */
#include "cells/ButtonGeometry.h"

namespace varnholm {

ImagePlacement PlaceImage(Rect item, int imageWidth, int imageHeight, bool captionEmpty, bool pressed) {
    ImagePlacement p{item, item};
    p.image.left += (item.Width() - imageWidth) / 2;
    if (!captionEmpty) {
        p.image.top = kImageOriginY;
        p.captionArea.top += imageHeight;
    } else {
        p.image.top += (item.Height() - imageHeight) / 2;
    }
    // The caption area stays unshifted because PlaceCaption adds the press offset itself; moving
    // it here too would shift the caption twice.
    if (pressed) p.image = p.image.Offset(kPressOffset, kPressOffset);
    return p;
}

Rect PlaceCaption(Rect area, int blockWidth, int blockHeight, bool pressed) {
    if (pressed) area = area.Offset(kPressOffset, kPressOffset);
    Rect block{area.left, area.top, area.left + blockWidth, area.top + blockHeight};
    return block.Offset((area.Width() - blockWidth) / 2, (area.Height() - blockHeight) / 2);
}

}  // namespace varnholm
