/*
 * Looks the Renderer up on each call instead of keeping a pointer, so without one registration
 * yields -1 and removal does nothing.
 */
#include "platform/ui/renderer_link.h"

#include "platform/render/renderer.h"

namespace engine {

int AddUiPainter(Engine& engine, int order, std::function<void(Draw2D&)> paint) {
    Renderer* renderer = engine.Get<Renderer>();
    return renderer ? renderer->AddOverlayPainter(order, std::move(paint)) : -1;
}

void RemoveUiPainter(Engine& engine, int id) {
    if (Renderer* renderer = engine.Get<Renderer>()) renderer->RemoveOverlayPainter(id);
}

}  // namespace engine
