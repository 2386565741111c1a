#pragma once
// The look of one character (the player, an AI contestant, a home-screen figure): the worn hair
// and body skins as colours and hair style of its procedural humanoid, the skin colour of the
// body entry on the body and head, the season's uniform, the contestant number on the shirt and
// an optional outline. Add it to the humanoid's root object after HumanoidRig::Build; inside a
// scene builder (an AwakeBatch) its fields can be set after AddComponent.

#include <vector>

#include "platform/anim/humanoid_rig.h"
#include "platform/core/behaviour.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text3d.h"

namespace game {

struct Data_Skin;

class PlayerSkinManager : public engine::Behaviour {
  public:
    // Scene settings: a fixed look, used when idFixedBody is 0 or more.
    int idFixedHair = -1;
    int idFixedBody = -1;
    // This character is the player: it wears the saved skins and number.
    bool isUser = false;
    // Contestant number 1..999; -1 draws one.
    int stt = -1;
    // The skins worn; -1 draws one.
    int idSkin_Hair = -1;
    int idSkin_Body = -1;
    bool isAddOutline = false;
    bool isOutlineOn = false;
    int idMaterialOutline = 0;
    // The outlined renderers (worn hair, worn body, head).
    std::vector<engine::Ref<engine::MeshRenderer>> list_Outlines;
    // The number on the back and the front; made on the rig's anchors when left empty.
    engine::Ref<engine::TextMesh3D> txt_STT_Back, txt_STT_Font;
    // The figure; the rig on this object when left empty.
    engine::Ref<engine::HumanoidRig> rig;

    // The player's figure of the current scene (the last one woken with isUser), or nullptr.
    static PlayerSkinManager* User() { return user_.Get(); }
    // Wears the player's saved skins and number again (after a purchase or a reward).
    void WearSaved();
    // Makes this figure the player's: it wears the saved skins and number (at once when it has
    // already woken, else when it wakes).
    void BecomeUser();

    void Awake() override;
    void OnDestroy() override;

    // Shows idSkin_Hair and idSkin_Body with colours, outline and uniform.
    void ReloadSkin();
    // Tries on a hair (idHair >= 0) and/or a body (idBody >= 0) without changing the worn ids.
    void WearSkin_Force(int idHair, int idBody);
    // Dresses the shown body in the season's uniform.
    void Reloaduniform(int idBody);
    // Outline visibility and colour index of every outline this manager added.
    void ReloadOutline(bool isOn, int isMaterial);

    // What the figure shows now (after previews), for the popup and for tests.
    int shownHair() const { return shownHair_; }
    int shownBody() const { return shownBody_; }

  private:
    static inline engine::Ref<PlayerSkinManager> user_;
    engine::HumanoidRig* Rig();
    void ShowNumber();
    void ShowHair(int idHair, engine::HumanoidLook& look);
    void ShowBody(int idBody, engine::HumanoidLook& look);
    void RefreshOutlines();
    bool awoken_ = false;
    int shownHair_ = -1;
    int shownBody_ = -1;
};

}  // namespace game
