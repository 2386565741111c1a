#pragma once
// Keeps freed heap memory in the process instead of handing it back to the system at once.
// Mesa's software rasteriser allocates and frees large vertex buffers on every draw; with the
// C library's default trim threshold each frame then pays for fresh zeroed pages (about a
// third of the frame time in our benchmark). Called by the windowed and offscreen drivers.

namespace engine {

void TuneAllocatorForRendering();

}  // namespace engine
