#pragma once
// Text placed in the world (contestant numbers on shirts): glyph quads from the shared atlas on
// the object's local xy plane, readable from -z like a Quad, or turned to face the camera.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/render/text_layout.h"

namespace engine {

class TextMesh3D : public Behaviour {
  public:
    TextMesh3D() = default;
    explicit TextMesh3D(std::string text) : text_(std::move(text)) {}
    ~TextMesh3D() override;

    void SetText(std::string_view utf8);
    const std::string& text() const { return text_; }

    Vec4 color{1, 1, 1, 1};
    float characterSize = 0.5f;  // world height of the font's em, in local units
    TextAlign anchor = TextAlign::MiddleCenter;
    bool bold = false;
    bool faceCamera = false;  // else fixed to the object's orientation

    // Glyph quads in local units (x right, y up), laid out again when the text or its look
    // changed. Empty when no font loads.
    const std::vector<PlacedGlyph>& LocalGlyphs();

    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string text_;
    TextLayout layout_;
    float laidOutSize_ = -1.0f;
    TextAlign laidOutAnchor_ = TextAlign::MiddleCenter;
    bool laidOutBold_ = false;
    bool dirty_ = true;
    int registrySlot_ = -1;
};

}  // namespace engine
