#pragma once
// A Draw2D that keeps every call as a plain record instead of drawing: used by tests and by
// headless runs, where there is no GL. Text is measured with the real font when it loads, else
// estimated at 0.55 * size per character.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/draw2d.h"
#include "platform/render/text_layout.h"

namespace engine {

enum class Draw2DCall : std::uint8_t { Quad, Triangles, Text, PushClip, PopClip };

struct RecordedDraw {
    Draw2DCall kind = Draw2DCall::Quad;
    Rect rect;  // quad rect, text box or pushed clip
    Vec4 color{1, 1, 1, 1};
    const Texture* texture = nullptr;
    Rect uv{0, 0, 1, 1};
    std::vector<Vec2> positions;  // Triangles only
    std::vector<Vec2> uvs;        // Triangles only
    std::string text;             // Text only
    TextStyle style;              // Text only
    bool clipped = false;         // a clip was in force at the call
    Rect clip;                    // the intersected clip in force at the call
};

class RecordingDraw2D : public Draw2D {
  public:
    void Quad(const Rect& rect, Vec4 color, const Texture* texture = nullptr,
              Rect uv = {0, 0, 1, 1}) override {
        RecordedDraw& d = Add(Draw2DCall::Quad);
        d.rect = rect;
        d.color = color;
        d.texture = texture;
        d.uv = uv;
    }

    void Triangles(std::span<const Vec2> positions, std::span<const Vec2> uvs, Vec4 color,
                   const Texture* texture = nullptr) override {
        RecordedDraw& d = Add(Draw2DCall::Triangles);
        d.positions.assign(positions.begin(), positions.end());
        d.uvs.assign(uvs.begin(), uvs.end());
        d.color = color;
        d.texture = texture;
    }

    void Text(std::string_view utf8, const Rect& box, const TextStyle& style) override {
        RecordedDraw& d = Add(Draw2DCall::Text);
        d.text.assign(utf8);
        d.rect = box;
        d.style = style;
        d.color = style.color;
    }

    Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) const override {
        return MeasureTextOrEstimate(utf8, style, maxWidth);
    }

    void PushClip(const Rect& rect) override {
        Rect next = rect;
        if (!clips_.empty()) next = Intersect(clips_.back(), rect);
        clips_.push_back(next);
        RecordedDraw& d = Add(Draw2DCall::PushClip);
        d.rect = rect;
    }

    void PopClip() override {
        if (!clips_.empty()) clips_.pop_back();
        Add(Draw2DCall::PopClip);
    }

    const std::vector<RecordedDraw>& calls() const { return calls_; }
    int Count(Draw2DCall kind) const {
        return static_cast<int>(
            std::count_if(calls_.begin(), calls_.end(),
                          [kind](const RecordedDraw& d) { return d.kind == kind; }));
    }
    int clipDepth() const { return static_cast<int>(clips_.size()); }
    void Clear() {
        calls_.clear();
        clips_.clear();
    }

    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x);
        const float y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.x + a.width, b.x + b.width);
        const float y1 = std::min(a.y + a.height, b.y + b.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }

  private:
    RecordedDraw& Add(Draw2DCall kind) {
        RecordedDraw& d = calls_.emplace_back();
        d.kind = kind;
        if (!clips_.empty()) {
            d.clipped = true;
            d.clip = clips_.back();
        }
        return d;
    }

    std::vector<RecordedDraw> calls_;
    std::vector<Rect> clips_;
};

}  // namespace engine
