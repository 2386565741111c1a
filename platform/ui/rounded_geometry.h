#pragma once
// Rounded boxes drawn as plain coloured triangles, without a mask texture: the corners are
// fans of a few segments, the shade is in the vertex colours and the soft shadow is a ring that
// fades to nothing. On the software rasteriser a masked box costs two texture changes (each
// breaking the 2D layer's sprite batch) and a filtered texture fetch on every pixel it covers;
// this one batches with the flat rectangles around it and fetches the nearest-sampled white
// texture. Used by boxes whose BoxStyle asks for `geometric` (the head-up pills drawn every
// frame of a mini-game).

#include "platform/core/math.h"
#include "platform/render/draw2d.h"
#include "platform/ui/affine2.h"
#include "platform/ui/rounded_box.h"

namespace engine {

// Corner segments for a corner `pixels` wide on screen: enough that the curve looks round.
int RoundedSegments(float pixels);

// The outline of a rounded rect, `segments` steps per corner, starting at the bottom-left
// corner's left end and going round counter-clockwise (local units).
void RoundedOutline(const Rect& rect, float radius, int segments, std::vector<Vec2>& out);

// Appends a filled rounded rect (a fan from its middle) coloured `top` at its top edge blending
// to `bottom` at its bottom edge.
void AppendRoundedFill(const Affine2& toScreen, const Rect& rect, float radius, int segments,
                       Vec4 top, Vec4 bottom, BoxScratch& out);

// Appends a soft shadow round a box: a ring from the rect shrunk by half of `spread`, in
// `shade`, fading to nothing at the rect grown by `spread` (the box covers the middle).
void AppendSoftShadow(const Affine2& toScreen, const Rect& rect, float radius, float spread,
                      int segments, Vec4 shade, BoxScratch& out);

// Paints a whole box (shadow, lip, body) like PaintRoundedBox, as untextured triangles in one
// draw.
void PaintRoundedGeometry(Draw2D& draw, const Affine2& toScreen, const Rect& rect,
                          const BoxStyle& style, Vec4 color, BoxScratch& scratch);

}  // namespace engine
