#include "platform/ui/rect_transform.h"

namespace pz {

UiRect RectTransform::layout(const UiRect& p) const {
    float minX = p.x + anchorMin.x * p.w, maxX = p.x + anchorMax.x * p.w;
    float minY = p.y + anchorMin.y * p.h, maxY = p.y + anchorMax.y * p.h;
    float w = (maxX - minX) + sizeDelta.x, h = (maxY - minY) + sizeDelta.y;
    // The pivot sits at the anchors' reference point plus anchoredPosition.
    float refX = minX + (maxX - minX) * pivot.x, refY = minY + (maxY - minY) * pivot.y;
    return {refX + anchoredPosition.x - pivot.x * w, refY + anchoredPosition.y - pivot.y * h, w, h};
}

}  // namespace pz
