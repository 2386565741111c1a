/*
 * Counts a clip request on the element's RectTransform while enabled and withdraws it when
 * disabled; clipping lasts while any request remains, whoever made it.
 */
#include "platform/ui/mask.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"

namespace engine {

void Mask::OnEnable() {
    rect_ = GetComponent<RectTransform>();
    if (!rect_) {
        Log::Warning("Mask on '{}' has no RectTransform; nothing is clipped", name());
        return;
    }
    ++rect_->clipRequests_;
}

void Mask::OnDisable() {
    if (RectTransform* rt = rect_.Get()) --rt->clipRequests_;
    rect_.Reset();
}

}  // namespace engine
