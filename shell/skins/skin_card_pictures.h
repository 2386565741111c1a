#pragma once
// The skin cards' pictures: the humanoid wearing each skin (the whole figure for an outfit, its
// head and shoulders for a hair), posed and lit as on the home stage, drawn once into a texture
// by a SnapshotRenderer and kept for the rest of the run. A card then costs one textured quad a
// frame, not a 3D figure.
//
// The popup asks for its cards' pictures when it opens; they are made a few a frame while the
// popup is shown, the visible tab's first, each drawn, averaged down and put on its card a
// frame apart, and a card shows its colour swatch until its own is ready. Without a GL context
// (headless runs) none is made and the swatches stay. The figure the pictures are taken of is made
// for a batch, kept inactive (the scene's renderer never draws it) and destroyed when the batch is
// done.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/render/texture.h"

namespace engine {
class GameObject;
class SnapshotRenderer;
}  // namespace engine

namespace game {

struct Data_Skin;

class SkinCardPictures : public engine::Behaviour {
  public:
    using Ready = std::function<void(std::shared_ptr<const engine::Texture> picture)>;

    // Pictures drawn a frame, at the most.
    static constexpr int kPerFrame = 2;
    // The picture's size in reference units (the card's upper part); its pixels follow the
    // canvas's scale when the first picture is asked for.
    static constexpr float kPictureWidth = 204.0f;
    static constexpr float kPictureHeight = 164.0f;

    // Calls `ready` with the picture of `skin` (a hair entry or a body entry): now if it was
    // made already, else the frame it is made. A second call for a skin waiting already
    // replaces its `ready`.
    void Want(bool hair, const Data_Skin& skin, Ready ready);
    // Skins asked for whose pictures are not on their cards yet.
    int waiting() const { return static_cast<int>(queue_.size() + inFlight_.size()); }

    // Pictures drawn in this run, over all popups (each skin once while its context lives).
    static int drawnCount();
    // Forgets every picture (tests).
    static void ForgetAll();

    void Update() override;
    void OnDestroy() override;
    SkinCardPictures();
    ~SkinCardPictures() override;

  private:
    struct Wanted {
        std::string key;
        bool hair;
        std::string keyID;
        int idColorSkin;
        std::string partnerKeyID;  // the other slot's entry worn in the picture
        Ready ready;
    };
    // A picture on its way: drawn (`drawn` set), then averaged into `picture` (`drawn`
    // cleared), a frame apart, then shown.
    struct InFlight {
        Wanted wanted;
        std::shared_ptr<engine::Texture> picture;
        std::shared_ptr<const engine::Texture> drawn;
    };
    bool DrawNext();
    void EndBatch();

    std::vector<Wanted> queue_;
    std::vector<InFlight> inFlight_;
    std::unique_ptr<engine::SnapshotRenderer> renderer_;
    engine::Ref<engine::GameObject> figure_;
    double batchSeconds_ = 0;
    int batchFrames_ = 0;
    int batchDrawn_ = 0;
};

}  // namespace game
