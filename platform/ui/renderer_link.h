#pragma once
// The UI's one overlay painter on the engine's Renderer, when there is one.

#include <functional>

#include "platform/core/engine.h"
#include "platform/render/draw2d.h"

namespace engine {

// The painter's id, or -1 when the engine has no Renderer (headless).
int AddUiPainter(Engine& engine, int order, std::function<void(Draw2D&)> paint);
// Safe after the Renderer has gone (it is then simply not found).
void RemoveUiPainter(Engine& engine, int id);

}  // namespace engine
