/*
 * Dresses a humanoid rig as one contestant. Awake settles the hair, body and number, from the
 * save, the fixed ids or a random draw, then makes the number labels and calls ReloadSkin. Skin
 * changes follow one path: copy the rig's current look, let ShowHair and ShowBody edit the copy,
 * apply it once, then refresh outlines and uniform. The static user_ points to the player's figure
 * and is shared by all instances.
 */
#include "shell/skins/player_skin_manager.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "shell/core/data_manager.h"
#include "shell/core/game_manager.h"
#include "shell/skins/skin_looks.h"

namespace game {
namespace {

const std::vector<Data_Skin>* HairCatalogue() {
    return GameManager::ins ? &GameManager::ins->listSkins_Hair : nullptr;
}
const std::vector<Data_Skin>* BodyCatalogue() {
    return GameManager::ins ? &GameManager::ins->listSkins_Body : nullptr;
}

// An empty list counts as missing, so a draw over the result has entries to choose from as long as
// the fallback is positive.
int CatalogueSize(const std::vector<Data_Skin>* list, int fallback) {
    return list != nullptr && !list->empty() ? static_cast<int>(list->size()) : fallback;
}

// The keyID of a catalogue entry, from the game manager or else the shipped catalogue.
std::string KeyOf(bool hair, int id) {
    const std::vector<Data_Skin>* list = hair ? HairCatalogue() : BodyCatalogue();
    // Declared outside the `if` because `list` may point to it until the function returns.
    std::vector<Data_Skin> shipped;
    if (list == nullptr || list->empty()) {
        shipped = hair ? DefaultHairCatalogue() : DefaultBodyCatalogue();
        list = &shipped;
    }
    if (id < 0 || id >= static_cast<int>(list->size())) return {};
    return (*list)[static_cast<std::size_t>(id)].keyID;
}

// More forgiving than KeyOf: an id outside the live catalogue is tried in the shipped one as well.
// With 5 live and 8 shipped entries, id 6 takes its colour from the shipped list, while id 9 gives
// 0.
int ColorSkinOf(int idBody) {
    const std::vector<Data_Skin>* list = BodyCatalogue();
    if (list == nullptr || idBody < 0 || idBody >= static_cast<int>(list->size())) {
        const std::vector<Data_Skin> shipped = DefaultBodyCatalogue();
        return idBody >= 0 && idBody < static_cast<int>(shipped.size())
                   ? shipped[static_cast<std::size_t>(idBody)].idColorSkin
                   : 0;
    }
    return (*list)[static_cast<std::size_t>(idBody)].idColorSkin;
}

// Range leaves out its upper bound, so the size can be passed directly and the result is a valid
// index. An empty list falls back to an id from 0 to fallbackCount - 1.
int DrawFrom(const std::vector<int>& ids, int fallbackCount) {
    if (!ids.empty())
        return ids[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(ids.size())))];
    return engine::Random::Range(0, fallbackCount);
}

}  // namespace

engine::HumanoidRig* PlayerSkinManager::Rig() {
    if (!rig) {
        if (auto* own = gameObject().GetComponent<engine::HumanoidRig>()) {
            rig = engine::Ref<engine::HumanoidRig>(own);
        }
    }
    return rig.Get();
}

void PlayerSkinManager::OnDestroy() {
    // Clears the shared reference only if it still points here. When a newer figure has taken
    // over, destroying the old one must not remove it.
    if (user_.Get() == this) user_.Reset();
}

void PlayerSkinManager::WearSaved() {
    const DataManager* dm = DataManager::ins.Get();
    if (dm == nullptr) return;
    idSkin_Hair = dm->gameSave.idSkin_Hair;
    idSkin_Body = dm->gameSave.idSkin_Body;
    stt = dm->gameSave.user_number;
    ReloadSkin();
}

void PlayerSkinManager::Awake() {
    if (isUser) user_ = engine::Ref<PlayerSkinManager>(this);
    list_Outlines.clear();
    const DataManager* dm = DataManager::ins.Get();
    const int hairCount =
        CatalogueSize(HairCatalogue(), static_cast<int>(DefaultHairCatalogue().size()));
    const int bodyCount =
        CatalogueSize(BodyCatalogue(), static_cast<int>(DefaultBodyCatalogue().size()));
    // Saved values are used only once the save is loaded; until then even the player's figure
    // takes the fixed or random look below.
    if (isUser && dm != nullptr && dm->isLoaded) {
        idSkin_Hair = dm->gameSave.idSkin_Hair;
        idSkin_Body = dm->gameSave.idSkin_Body;
        stt = dm->gameSave.user_number;
    } else {
        if (idFixedBody >= 0) {
            idSkin_Hair = idFixedHair;
            idSkin_Body = idFixedBody;
        } else {
            // Hair is settled before the body because its isMan flag decides which body list is
            // drawn from. Hair that the catalogue does not know counts as a man's.
            if (idSkin_Hair < 0) idSkin_Hair = engine::Random::Range(0, hairCount);
            if (idSkin_Body < 0) {
                const std::vector<Data_Skin>* hairs = HairCatalogue();
                const bool man = hairs == nullptr ||
                                 idSkin_Hair >= static_cast<int>(hairs->size()) ||
                                 (*hairs)[static_cast<std::size_t>(idSkin_Hair)].isMan;
                // Gives `ids` something to refer to without a data manager; being static, it
                // outlives the expression.
                static const std::vector<int> none;
                const std::vector<int>& ids =
                    dm == nullptr ? none : (man ? dm->list_IDBodyMan : dm->list_IDBodyWoman);
                idSkin_Body = DrawFrom(ids, bodyCount);
            }
        }
        if (stt < 0) {
            // Draws 1 to 998, since the upper bound is left out. That keeps 999 free as the
            // replacement: if the player wears 456 and 456 is drawn, this figure becomes 999.
            stt = engine::Random::Range(1, 999);
            // No AI contestant may wear the player's number.
            if (dm != nullptr && stt == dm->gameSave.user_number) stt = 999;
        }
    }
    // Must come before ReloadSkin, which colours the labels: they have to exist by then.
    ShowNumber();
    ReloadSkin();
    awoken_ = true;
}

void PlayerSkinManager::BecomeUser() {
    isUser = true;
    user_ = engine::Ref<PlayerSkinManager>(this);
    // Before Awake has run, setting the flag is enough, as Awake will read the save itself.
    // Afterwards the skins are reloaded, and ShowNumber follows because WearSaved does not change
    // the label text.
    if (!awoken_) return;
    WearSaved();
    ShowNumber();
}

void PlayerSkinManager::ShowNumber() {
    engine::HumanoidRig* figure = Rig();
    const std::string text = SkinNumberText(stt);
    auto label = [&](engine::Ref<engine::TextMesh3D>& slot, engine::Transform* anchor, bool back) {
        // A label is made only when its slot is empty and the rig has an anchor, so later calls
        // just replace the text, and labels assigned beforehand are kept.
        if (!slot && anchor != nullptr) {
            engine::GameObject& go = world().CreateObject(back ? "STT_Back" : "STT_Front", anchor);
            auto& mesh = go.AddComponent<engine::TextMesh3D>();
            mesh.characterSize = 0.09f;
            mesh.bold = true;
            // Glyphs read from the label's -z side; turn it to face out of the shirt.
            go.transform().SetLocalEulerAngles({0, 180, 0});
            slot = engine::Ref<engine::TextMesh3D>(mesh);
        }
        if (slot) slot->SetText(text);
    };
    label(txt_STT_Back, figure ? figure->numberBack() : nullptr, true);
    label(txt_STT_Font, figure ? figure->numberFront() : nullptr, false);
}

// Edits only the caller's copy of the look; nothing shows until ApplyLook. The id is recorded as
// shown even if no look was found for it.
void PlayerSkinManager::ShowHair(int idHair, engine::HumanoidLook& look) {
    const std::string key = KeyOf(true, idHair);
    if (!WearHairLook(key, look))
        engine::Log::Error("Lỗi skin: hair {} ('{}') has no look", idHair, key);
    shownHair_ = idHair;
}

void PlayerSkinManager::ShowBody(int idBody, engine::HumanoidLook& look) {
    const std::string key = KeyOf(false, idBody);
    if (!WearBodyLook(key, ColorSkinOf(idBody), look))
        engine::Log::Error("Lỗi skin: body {} ('{}') has no look", idBody, key);
    shownBody_ = idBody;
    // The number stays readable: dark print on light shirts, white on dark ones.
    const engine::Vec4 shirt = look.color(engine::RigColorSlot::Shirt);
    // Perceived brightness, with weights that add up to 1 and green counting most. A yellow shirt
    // (1, 1, 0) gives 0.89 and dark print; pure green gives 0.59, just under the limit, and white
    // print.
    const float light = 0.3f * shirt.r + 0.59f * shirt.g + 0.11f * shirt.b;
    const engine::Vec4 ink =
        light > 0.6f ? engine::Vec4{0.06f, 0.06f, 0.09f, 1} : engine::Vec4{0.97f, 0.97f, 0.97f, 1};
    if (txt_STT_Back) txt_STT_Back->color = ink;
    if (txt_STT_Font) txt_STT_Font->color = ink;
}

void PlayerSkinManager::ReloadSkin() {
    engine::HumanoidRig* figure = Rig();
    if (figure == nullptr) {
        engine::Log::Error("Lỗi skin: '{}' has no humanoid", gameObject().name());
        return;
    }
    engine::HumanoidLook look = figure->look();
    look.number = stt;
    ShowHair(idSkin_Hair, look);
    ShowBody(idSkin_Body, look);
    figure->ApplyLook(look);
    // Follows ApplyLook because the look decides which parts exist to be outlined. The uniform
    // comes last, since it compares against the look already on the rig.
    RefreshOutlines();
    Reloaduniform(idSkin_Body);
}

// A negative id leaves that half as it is. The worn ids stay untouched, so ReloadSkin ends a
// preview.
void PlayerSkinManager::WearSkin_Force(int idHair, int idBody) {
    engine::HumanoidRig* figure = Rig();
    if (figure == nullptr || (idHair < 0 && idBody < 0)) return;
    engine::HumanoidLook look = figure->look();
    if (idHair >= 0) ShowHair(idHair, look);
    if (idBody >= 0) ShowBody(idBody, look);
    figure->ApplyLook(look);
    RefreshOutlines();  // a new hair style brings new parts
    if (idBody >= 0) Reloaduniform(idBody);
}

// `idBody` only decides whether to act; the colour depends on victoryAllCount alone, or 0 without
// a data manager. If the trousers already have that colour, the look is not applied a second time.
void PlayerSkinManager::Reloaduniform(int idBody) {
    engine::HumanoidRig* figure = Rig();
    if (figure == nullptr || idBody < 0) return;
    const int season = DataManager::ins ? DataManager::ins->gameSave.victoryAllCount : 0;
    const engine::Vec4 uniform = UniformColor(season);
    if (figure->look().color(engine::RigColorSlot::Pants) == uniform) return;
    engine::HumanoidLook look = figure->look();
    look.SetColor(engine::RigColorSlot::Pants, uniform);
    figure->ApplyLook(look);
}

void PlayerSkinManager::RefreshOutlines() {
    if (!isAddOutline) return;
    engine::HumanoidRig* figure = Rig();
    if (figure == nullptr) return;
    std::vector<engine::MeshRenderer*> found;
    if (auto* hair = figure->hairSlot()) hair->gameObject().GetComponentsInChildren(found, true);
    if (auto* body = figure->bodySlot()) body->gameObject().GetComponentsInChildren(found, true);
    if (auto* head = figure->head()) {
        // The head's own parts, not the hair slot below it (already taken).
        for (engine::Transform* child : head->children()) {
            // Skipping the hair slot keeps its renderers from being listed twice.
            if (child == figure->hairSlot()) continue;
            child->gameObject().GetComponentsInChildren(found, true);
        }
    }
    list_Outlines.clear();
    for (engine::MeshRenderer* renderer : found) {
        // Uses the stored state, so parts brought by a new hair style match the outline already
        // showing.
        renderer->SetOutline(isOutlineOn, idMaterialOutline);
        list_Outlines.emplace_back(renderer);
    }
}

void PlayerSkinManager::ReloadOutline(bool isOn, int isMaterial) {
    // With no outlined parts the request is dropped and the arguments are not stored.
    if (list_Outlines.empty()) return;
    if (isOn == isOutlineOn && isMaterial == idMaterialOutline) return;
    isOutlineOn = isOn;
    idMaterialOutline = isMaterial;
    for (auto& outline : list_Outlines) {
        if (outline) outline->SetOutline(isOutlineOn, idMaterialOutline);
    }
}

}  // namespace game
