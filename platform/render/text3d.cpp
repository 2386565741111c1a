/*
 * Keeps a list of glyph quads for text in the world, rebuilt lazily when the text, size, anchor or
 * weight differs from the last layout, while enabling and disabling move the object in and out of
 * a registry.
 */
#include "platform/render/text3d.h"

#include "platform/render/component_registry.h"

namespace engine {

TextMesh3D::~TextMesh3D() {
    ComponentRegistry<TextMesh3D>::Remove(registrySlot_);
}

void TextMesh3D::SetText(std::string_view utf8) {
    if (utf8 == text_) return;
    text_.assign(utf8);
    dirty_ = true;
}

const std::vector<PlacedGlyph>& TextMesh3D::LocalGlyphs() {
    if (dirty_ || laidOutSize_ != characterSize || laidOutAnchor_ != anchor ||
        laidOutBold_ != bold) {
        dirty_ = false;
        laidOutSize_ = characterSize;
        laidOutAnchor_ = anchor;
        laidOutBold_ = bold;
        if (const Font* font = Font::Get(bold)) {
            TextStyle style;
            style.size = characterSize;
            style.align = anchor;
            style.wrap = false;
            // The empty box puts the anchor at the local origin: centred text 2 units wide starts
            // at x = -1.
            layout_.Place(*font, text_, style, Rect{}, false);
        }
    }
    return layout_.glyphs();
}

void TextMesh3D::OnEnable() {
    ComponentRegistry<TextMesh3D>::Add(*this, registrySlot_);
}

void TextMesh3D::OnDisable() {
    ComponentRegistry<TextMesh3D>::Remove(registrySlot_);
}

}  // namespace engine
