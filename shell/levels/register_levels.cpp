/*
 * Builds the level map popup and the transition scene in code and registers both builders by name.
 * The popup builder takes GameManager's catalogue and makes one card per entry inside a scroll
 * view, wiring each button back to Popup_Levels; the lock state and colours are left for the
 * popup's Refresh to fill in. The scene builder sets up the navigator first, hangs the loading
 * form on its canvas, and finishes with the 3D stage. Both read GameManager while building, so the
 * catalogue and the chosen game have to be in place by then.
 */
#include "shell/levels/register_levels.h"
#include "common/ui_helpers.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/ui_factory.h"
#include "shell/core/game_manager.h"
#include "shell/form_loading.h"
#include "shell/levels/loading2_parts.h"
#include "shell/levels/popup_levels.h"
#include "shell/levels/transition_stage.h"
#include "shell/scene_setup.h"
#include "shell/scene_variants.h"
#include "shell/ui_kit.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;

// Card sizes and the gap feed both the card positions in MakeCard and the content height in
// BuildPopupLevels, so the two stay in step when a value here changes.
constexpr float kCardWidth = 840.0f;
constexpr float kCardHeight = 190.0f;
constexpr float kCardGap = 26.0f;

// Builds one card as a button with its parts as children and stores references to those that
// Refresh changes later. The index becomes idCard, which is looked up in list_Minigames and
// compared with save.level, so it must be the catalogue position.
Card_Minigame& MakeCard(engine::World& world, Popup_Levels& popup, engine::Transform& content,
                        int index, MiniGame game) {
    // Centre of the card, measured down from the top of the content. Card 0 lies at -(26 + 95) =
    // -121 and card 1 one step of 216 lower, at -337.
    const float y =
        -(kCardGap + kCardHeight * 0.5f) - static_cast<float>(index) * (kCardHeight + kCardGap);
    engine::Button& button = ui::CreateButton(world, "Card" + std::to_string(index), content,
                                              {0, y}, {kCardWidth, kCardHeight});
    engine::RectTransform& rect = RectOf(button);
    // Anchors the card to the top centre of the content. The position is written again afterwards
    // so that it counts from these anchors and not from the ones the button was created with.
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.anchoredPosition = {0, y};
    Card_Minigame& card = button.gameObject().AddComponent<Card_Minigame>();
    card.idCard = index;
    if (auto* image = button.GetComponent<engine::Image>()) {
        image->color = popup.sprite_BGLevelLock;
        card.image_Background = engine::Ref<engine::Image>(*image);
    }
    engine::Transform& t = button.transform();
    // The mini-game's picture on the left (shown once the pictures exist), its name and level
    // in the middle, the lock on the right: none of them over another.
    engine::Image& picture =
        ui::CreateImage(world, "Demo", t, {-kCardWidth * 0.5f + 140, 0}, {240, 150}, {1, 1, 1, 1});
    // The picture, like the lock parts and the tag below, takes no raycasts, so a press on it
    // still reaches the card's button.
    picture.raycastTarget = false;
    // The pictures are portrait screens: the card shows their middle band, where the play is.
    picture.uvRect = {0.0f, 0.30f, 1.0f, 0.35f};
    DemoMinigame& demo = picture.gameObject().AddComponent<DemoMinigame>();
    demo.Img = engine::Ref<engine::Image>(picture);
    demo.listDemo = DemoPictures();
    // The picture object stays off when Show returns false for this game, which leaves the left
    // side of the card plain.
    picture.gameObject().SetActive(demo.Show(DemoMinigame::DemoIndex(game)));
    card.text_Name = engine::Ref<engine::Text>(MakeLabel(world, t,
                                                         {.name = "Name",
                                                          .text = MiniGameTitle(game),
                                                          .at = {60, 22},
                                                          .size = {400, 110},
                                                          .fontSize = 46,
                                                          .bold = true}));
    // Levels count from 1 on screen and from 0 in the record, so idCard 0 reads "Level 1".
    card.text_Level =
        engine::Ref<engine::Text>(MakeLabel(world, t,
                                            {.name = "Level",
                                             .text = "Level " + std::to_string(index + 1),
                                             .at = {60, -58},
                                             .size = {400, 50},
                                             .fontSize = 38,
                                             .color = {0.92f, 0.94f, 1.0f, 1},
                                             .bold = true}));

    // The lock: a shackle over a body with a keyhole, on the card's right.
    engine::RectTransform& lock = ui::CreateElement(world, "Lock", t, {345, 0}, {110, 130});
    engine::Image& shackle = ui::CreateImage(world, "Shackle", lock.transform(), {0, 30}, {64, 70},
                                             {0.8f, 0.82f, 0.88f, 1});
    shackle.raycastTarget = false;
    // Painted in the locked card's colour, so the solid shackle looks like a ring. It leaves 14
    // units at each side and 13 at the top; the thin strip at the bottom is hidden by the body,
    // which reaches up to y = 16 while the shackle starts at -5.
    engine::Image& hole = ui::CreateImage(world, "Hollow", shackle.transform(), {0, -6}, {36, 56},
                                          popup.sprite_BGLevelLock);
    hole.raycastTarget = false;
    engine::Image& body = ui::CreateImage(world, "Body", lock.transform(), {0, -22}, {96, 76},
                                          {1.0f, 0.82f, 0.2f, 1});
    body.raycastTarget = false;
    engine::Image& key = ui::CreateImage(world, "Keyhole", body.transform(), {0, 0}, {16, 34},
                                         {0.3f, 0.2f, 0.05f, 1});
    key.raycastTarget = false;
    card.obj_Lock = engine::Ref<engine::GameObject>(lock.gameObject());

    // The current-level marker: a tag in the card's top left corner.
    engine::Image& current = ui::CreateImage(world, "Current", t, {-kCardWidth * 0.5f + 70, 71},
                                             {130, 44}, {1.0f, 0.82f, 0.2f, 1});
    current.raycastTarget = false;
    MakeLabel(world, current.transform(),
              {.name = "Label",
               .text = "NOW",
               .at = {0, 0},
               .size = {130, 44},
               .fontSize = 30,
               .color = {0.25f, 0.12f, 0.05f, 1},
               .bold = true});
    card.obj_Current = engine::Ref<engine::GameObject>(current.gameObject());
    // Hidden until Refresh finds that this card is the current level.
    current.gameObject().SetActive(false);

    const engine::Ref<Popup_Levels> self(popup);
    const engine::Ref<Card_Minigame> cardRef(card);
    // The listener holds Refs instead of plain references and tests both at the time of the press,
    // so a press does nothing once the popup or the card is gone.
    button.onClick.AddListener([self, cardRef] {
        if (self && cardRef) self->Btn_PlayMiniGame(*cardRef.Get());
    });
    return card;
}

}  // namespace

// Builds the popup from the backdrop up to the cards and returns its root object. The cards are
// made once, from the catalogue as it is at this moment; later changes to listMiniGame don't reach
// an existing popup.
engine::GameObject& BuildPopupLevels(engine::World& world) {
    engine::GameObject& rootObject = world.CreateObject("Popup_Levels");
    engine::RectTransform& root = rootObject.AddComponent<engine::RectTransform>();
    root.Stretch();
    Popup_Levels& popup = rootObject.AddComponent<Popup_Levels>();
    popup.isCloseByEscape = true;
    engine::Transform& top = root.transform();

    MakeBackdrop(world, top, 0.78f);
    // The kit's panel: an opaque rim and body, so only the backdrop is see-through.
    engine::Transform& p = MakePanel(world, top, {0, 0}, {940, 1620});
    // Kept for later: its colour is the base for the scroll view's background. It may be null, and
    // the tinting is then left out.
    const engine::Image* panel = p.gameObject().GetComponent<engine::Image>();
    MakeLabel(world, p,
              {.name = "Title",
               .text = "LEVELS",
               .at = {0, 715},
               .size = {700, 130},
               .fontSize = 96,
               .color = {1.0f, 0.82f, 0.2f, 1},
               .bold = true});

    engine::Button& close = ui::CreateButton(world, "BtnClose", p, {390, 715}, {110, 110}, "X");
    if (auto* image = close.GetComponent<engine::Image>()) image->color = palette::kPink;
    if (auto* label = close.gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->fontSize = 64;
        label->bold = true;
        label->color = palette::kWhite;
    }
    const engine::Ref<Popup_Levels> self(popup);
    close.onClick.AddListener([self] {
        if (self) self->Btn_Close();
    });

    // Without a game manager the list is empty, and the popup still opens with its title, close
    // button and an empty scroll area.
    const std::vector<MiniGame> catalogue =
        GameManager::ins ? GameManager::ins->listMiniGame : std::vector<MiniGame>{};
    // One gap on top, then a card and a gap for each entry. Ten cards give 26 + 10 * 216 = 2186;
    // the last one ends at 2160, which leaves the same gap of 26 below it.
    const float contentHeight =
        kCardGap + static_cast<float>(catalogue.size()) * (kCardHeight + kCardGap);
    engine::ScrollRect& scroll =
        ui::CreateScrollView(world, "Scroll", p, {0, -50}, {880, 1400}, contentHeight);
    popup.scroll = engine::Ref<engine::ScrollRect>(scroll);
    if (auto* view = scroll.GetComponent<engine::Image>(); view && panel)
        view->color = palette::MixedOver(palette::kShade, panel->color);  // opaque over the panel
    engine::Transform& content = scroll.content ? scroll.content->transform() : scroll.transform();
    // Cards are added in catalogue order, so a card's place in listMinigames equals its idCard.
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        Card_Minigame& card = MakeCard(world, popup, content, static_cast<int>(i), catalogue[i]);
        popup.listMinigames.emplace_back(card);
    }
    return rootObject;
}

// Builds the screen shown between the map and a game. The navigator comes first because the form
// needs its canvas, and the form is then entered as the current one, since it is created here
// directly and not through a form change.
void BuildTransitionScene(engine::World& world) {
    const SceneUi scene = BuildSceneNavigator(world);
    engine::RectTransform& root = ui::CreateElement(world, "Form_Loading2", scene.formCanvas);
    root.Stretch();
    Form_Loading2& form = root.gameObject().AddComponent<Form_Loading2>();
    form.idForm = FormUI::Form_Loading2;
    scene.navigator.formCurrent = engine::Ref<FormBase>(&form);
    scene.navigator.Form_Loading2 = scene.navigator.formCurrent;

    engine::Image& band =
        ui::CreateImage(world, "Band", root.transform(), {0, 0}, {1080, 170}, {0, 0, 0, 0.55f});
    band.raycastTarget = false;
    // Fixed to the bottom edge and raised by 150, so the band keeps its distance from that edge
    // when the canvas height changes. The banner below does the same from the top edge with -190.
    RectOf(band).SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    RectOf(band).anchoredPosition = {0, 150};
    engine::Text& loading = MakeLabel(world, band.transform(),
                                      {.name = "LoadingText",
                                       .text = "Loading.",
                                       .at = {0, 0},
                                       .size = {800, 120},
                                       .fontSize = 64,
                                       .bold = true});
    loading.gameObject().AddComponent<Loading>();
    // The game about to start, named at the top of the screen.
    if (GameManager::ins && GameManager::ins->formGamePlay != MiniGame::None) {
        // Built only when a game has been chosen. The title comes from formGamePlay, so a swap
        // made by ChooseMiniGame shows too: MoveStopMove_dark reads "Move Stop Move: Night".
        engine::Image& banner =
            ui::CreateImage(world, "Next", root.transform(), {0, 0}, {1080, 200}, {0, 0, 0, 0.55f});
        banner.raycastTarget = false;
        RectOf(banner).SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        RectOf(banner).anchoredPosition = {0, -190};
        MakeLabel(world, banner.transform(),
                  {.name = "Caption",
                   .text = "NEXT GAME",
                   .at = {0, 45},
                   .size = {900, 70},
                   .fontSize = 48,
                   .color = {1.0f, 0.82f, 0.2f, 1},
                   .bold = true});
        MakeLabel(world, banner.transform(),
                  {.name = "Title",
                   .text = MiniGameTitle(GameManager::ins->formGamePlay),
                   .at = {0, -35},
                   .size = {1000, 100},
                   .fontSize = 76,
                   .bold = true});
    }
    BuildTransitionStage(world);
}

void RegisterLevelsAndTransition(engine::Engine& engine) {
    engine.templates().Register("Popup_Levels", BuildPopupLevels);
    engine.scenes().Register(std::string(kSceneLoading2), BuildTransitionScene);
}

}  // namespace game
