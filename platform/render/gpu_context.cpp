/*
 * Starts a new generation with each context, so older GL names stop matching.
 */
#include "platform/render/gpu_context.h"

namespace engine {

void GpuContext::Begin() {
    State().alive = true;
    ++State().generation;
}

void GpuContext::End() {
    State().alive = false;
}

}  // namespace engine
