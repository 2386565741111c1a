#include "shell/popups/register_popups.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_factory.h"
#include "shell/popups/popup_endgame.h"
#include "shell/popups/popup_revive.h"
#include "shell/popups/popup_widgets.h"
#include "shell/popups/popup_winall.h"

namespace game {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;
using namespace popups;

namespace {

constexpr int kProgressNodes = 12;  // room for the longest catalogue

// Binds a button to a popup operation through a weak reference.
template <typename P>
std::function<void()> Call(P& popup, void (P::*operation)()) {
    const engine::Ref<P> self(popup);
    return [self, operation] {
        if (P* p = self.Get()) (p->*operation)();
    };
}

engine::Ref<engine::GameObject> RefOf(engine::Behaviour& part) {
    return engine::Ref<engine::GameObject>(part.gameObject());
}

engine::Image& MakeCoin(engine::World& world, engine::Transform& parent, Vec2 at, float size) {
    engine::Image& coin = ui::CreateImage(world, "Coin", parent, at, {size, size}, kGold);
    coin.raycastTarget = false;
    engine::Text& mark = ui::CreateText(world, "Mark", coin.transform(), "$");
    mark.fontSize = size * 0.7f;
    mark.bold = true;
    mark.color = {0.55f, 0.35f, 0.05f, 1};
    return coin;
}

// A group object without a picture, holding buttons.
engine::Transform& MakeGroup(engine::World& world, std::string name, engine::Transform& parent) {
    engine::RectTransform& group = ui::CreateElement(world, std::move(name), parent);
    group.Stretch();
    return group.transform();
}

}  // namespace

engine::GameObject& BuildPopupEndGame(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_EndGame");
    Popup_EndGame& popup = root.gameObject().AddComponent<Popup_EndGame>();
    popup.idPopup = PopupUI::Popup_EndGame;
    popup.isCloseByEscape = true;  // its back key leads home (OnBackKey)
    engine::Transform& top = root.transform();
    MakeBackdrop(world, top, 0.78f);
    engine::Transform& panel = MakePanel(world, top, {0, 40}, {940, 1480});

    engine::Text& win =
        MakeLabel(world, "TitleWin", panel, "SURVIVED!", {0, 600}, {900, 150}, 110, kGreen, true);
    popup.obj_TitleWin = RefOf(win);
    engine::Text& fail =
        MakeLabel(world, "TitleFail", panel, "ELIMINATED", {0, 600}, {900, 150}, 110, kRed, true);
    popup.obj_TitleFail = RefOf(fail);
    popup.txt_Day = MakeLabel(world, "Day", panel, "DAY 1", {0, 470}, {800, 110}, 80, kWhite, true);
    popup.txt_Top = MakeLabel(world, "Top", panel, "TOP #1", {0, 370}, {600, 90}, 60, kGold, true);

    engine::RectTransform& nodes = ui::CreateElement(world, "Progress", panel, {0, 260}, {900, 70});
    for (int i = 0; i < kProgressNodes; ++i) {
        engine::Image& node =
            ui::CreateImage(world, "Node" + std::to_string(i), nodes.transform(),
                            {static_cast<float>(i) * 72.0f, 0}, {56, 56}, popup.color_NodeBlack);
        node.raycastTarget = false;
        popup.listNodeProccess.emplace_back(node);
    }

    MakeCoin(world, panel, {-170, 110}, 110);
    popup.txt_GoldReward =
        MakeLabel(world, "GoldReward", panel, "+0$", {70, 110}, {420, 130}, 96, kGold, true);

    // After a win: the five-fold reward, continue and home.
    engine::Transform& winGroup = MakeGroup(world, "BtnWin", panel);
    popup.obj_BtnWin = engine::Ref<engine::GameObject>(winGroup.gameObject());
    engine::Button& multi =
        MakeButton(world, "BtnMultiReward", winGroup, {0, -120}, {720, 180}, kOrange, "", 0,
                   Call(popup, &Popup_EndGame::Btn_MultiReward));
    MakeLabel(world, "Times", multi.transform(), "x5", {-220, 0}, {200, 150}, 90, kWhite, true);
    MakeCoin(world, multi.transform(), {-40, 0}, 80);
    popup.txt_MultiGoldReward = MakeLabel(world, "MultiGoldReward", multi.transform(), "0",
                                          {150, 0}, {300, 150}, 84, kWhite, true);
    AddAdBadge(world, multi);
    engine::Button& next = MakeButton(world, "BtnContinue", winGroup, {0, -340}, {620, 150}, kTeal,
                                      "CONTINUE", 70, Call(popup, &Popup_EndGame::Btn_Next));
    popup.obj_BtnTouchToContinue = RefOf(next);
    MakeButton(world, "BtnHome", winGroup, {0, -520}, {400, 120}, kGrey, "HOME", 58,
               Call(popup, &Popup_EndGame::Btn_Home));

    // After a loss: skip by video, retry and home.
    engine::Transform& failGroup = MakeGroup(world, "BtnFail", panel);
    popup.obj_BtnFail = engine::Ref<engine::GameObject>(failGroup.gameObject());
    engine::Button& skip =
        MakeButton(world, "BtnNextDay", failGroup, {0, -120}, {720, 180}, kOrange, "", 0,
                   Call(popup, &Popup_EndGame::Btn_ContinueNextDay));
    popup.txt_NextDay = MakeLabel(world, "Caption", skip.transform(), "NEXT DAY", {0, 0},
                                  {680, 150}, 76, kWhite, true);
    AddAdBadge(world, skip);
    engine::Button& retry = MakeButton(world, "BtnRetry", failGroup, {0, -340}, {620, 150}, kPink,
                                       "RETRY", 70, Call(popup, &Popup_EndGame::Btn_Restart));
    popup.obj_BtnRetry = RefOf(retry);
    MakeButton(world, "BtnHomeFail", failGroup, {0, -520}, {400, 120}, kGrey, "HOME", 58,
               Call(popup, &Popup_EndGame::Btn_Home));
    return root.gameObject();
}

engine::GameObject& BuildPopupRevive(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_Revive");
    Popup_Revive& popup = root.gameObject().AddComponent<Popup_Revive>();
    popup.idPopup = PopupUI::Popup_Revive;
    popup.isCloseByEscape = true;  // the back key gives up (GiveUp)
    engine::Transform& top = root.transform();
    MakeBackdrop(world, top, 0.7f);
    engine::Transform& panel = MakePanel(world, top, {0, 60}, {900, 1200});

    MakeLabel(world, "Title", panel, "REVIVE?", {0, 470}, {860, 150}, 110, kWhite, true);
    engine::Image& clock = ui::CreateImage(world, "Clock", panel, {0, 190}, {320, 320}, kPink);
    clock.raycastTarget = false;
    engine::Image& face = ui::CreateImage(world, "Face", clock.transform(), {0, 0}, {280, 280},
                                          {0.1f, 0.1f, 0.16f, 1});
    face.raycastTarget = false;
    popup.txt_Time =
        MakeLabel(world, "Time", face.transform(), "3", {0, 0}, {280, 280}, 190, kWhite, true);
    MakeLabel(world, "Hint", panel, "Watch a video to come back\nand keep playing", {0, -60},
              {820, 140}, 48, {0.85f, 0.87f, 0.95f, 1});

    engine::Button& revive = MakeButton(world, "BtnRevive", panel, {0, -240}, {660, 180}, kGreen,
                                        "REVIVE", 84, Call(popup, &Popup_Revive::Btn_ReviveByAds));
    AddAdBadge(world, revive);
    popup.image_ButtonFree = engine::Ref<engine::Image>(*revive.GetComponent<engine::Image>());
    popup.color_Ready = kGreen;
    popup.color_NotReady = kGrey;

    engine::RectTransform& price = ui::CreateElement(world, "Price", panel, {0, -375}, {300, 70});
    MakeCoin(world, price.transform(), {-50, 0}, 56);
    popup.txt_Money =
        MakeLabel(world, "Money", price.transform(), "200", {40, 0}, {140, 70}, 48, kGold, true);

    engine::Button& loseIt =
        MakeButton(world, "BtnLoseIt", panel, {0, -490}, {440, 110}, {0, 0, 0, 0}, "NO, THANKS", 54,
                   Call(popup, &Popup_Revive::Btn_LoseIt));
    if (auto* label = loseIt.gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->color = {0.8f, 0.8f, 0.85f, 1};
    }
    popup.obj_LoseIt = RefOf(loseIt);

    engine::GameObject& tick = world.CreateObject("SoundCountdown", &top);
    tick.AddComponent<engine::AudioSource>().playOnAwake = false;
    SoundObject& sound = tick.AddComponent<SoundObject>();
    sound.listDataSound.push_back(
        {engine::MakeGameClip("countdown_beep"), 1.0f, 0.0f, 1.0f, false});
    popup.soundCountdown = engine::Ref<SoundObject>(sound);
    return root.gameObject();
}

engine::GameObject& BuildPopupWinAll(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_WinAll");
    Popup_WinAll& popup = root.gameObject().AddComponent<Popup_WinAll>();
    popup.idPopup = PopupUI::Popup_WinAll;
    popup.isCloseByEscape = true;  // its back key continues home (OnBackKey)
    engine::Transform& top = root.transform();
    MakeBackdrop(world, top, 0.92f);

    engine::RectTransform& sparkles = ui::CreateElement(world, "EffectFirework", top);
    sparkles.Stretch();
    const Vec4 colours[] = {kGold, kPink, kTeal, kGreen, kOrange, {0.5f, 0.6f, 1, 1}};
    const Vec2 spots[] = {{-400, 820},  {380, 760},  {-250, 640},  {260, 900},  {0, 780},
                          {-430, -780}, {420, -820}, {-160, -900}, {200, -720}, {0, -860}};
    for (int i = 0; i < 10; ++i) {
        engine::Image& spark =
            ui::CreateImage(world, "Spark" + std::to_string(i), sparkles.transform(), spots[i],
                            {70, 70}, colours[i % 6]);
        spark.raycastTarget = false;
    }
    sparkles.gameObject().AddComponent<SparkleBurst>();
    popup.obj_EffectFirework = RefOf(sparkles);

    engine::Transform& panel = MakePanel(world, top, {0, 0}, {940, 1260});
    MakeLabel(world, "Title", panel, "SEASON\nCOMPLETE!", {0, 460}, {900, 260}, 104, kGold, true);
    MakeLabel(world, "Subtitle", panel, "You survived every day", {0, 280}, {860, 80}, 50,
              {0.85f, 0.87f, 0.95f, 1});
    MakeCoin(world, panel, {-220, 130}, 120);
    popup.txt_Gold =
        MakeLabel(world, "Gold", panel, "+0$", {60, 130}, {520, 150}, 104, kGold, true);

    engine::Button& multi = MakeButton(world, "BtnMultiReward", panel, {0, -110}, {740, 180},
                                       kOrange, "", 0, Call(popup, &Popup_WinAll::Btn_MultiReward));
    MakeLabel(world, "Times", multi.transform(), "x3", {-240, 0}, {200, 150}, 90, kWhite, true);
    popup.txt_MultiGold = MakeLabel(world, "MultiGold", multi.transform(), "+0$", {90, 0},
                                    {440, 150}, 80, kWhite, true);
    AddAdBadge(world, multi);

    engine::Button& next = MakeButton(world, "BtnNext", panel, {0, -360}, {740, 160}, kTeal, "", 0,
                                      Call(popup, &Popup_WinAll::Btn_Next));
    popup.txt_Continue = MakeLabel(world, "Continue", next.transform(), "Move To Season 2", {0, 0},
                                   {720, 140}, 64, kWhite, true);
    popup.obj_BtnNext = RefOf(next);
    return root.gameObject();
}

void RegisterShellPopups(engine::Engine& engine) {
    engine::TemplateRegistry& templates = engine.templates();
    templates.Register("Popup_EndGame", BuildPopupEndGame);
    templates.Register("Popup_Revive", BuildPopupRevive);
    templates.Register("Popup_WinAll", BuildPopupWinAll);
}

}  // namespace game
