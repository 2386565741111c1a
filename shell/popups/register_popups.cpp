/*
 * Builds in code the three popups that end a mini-game and registers their builders as templates.
 * Each builder makes a root, adds the popup component to it and lays out panel, labels and
 * buttons, handing the component references to the parts and the coin positions it works with.
 * Presses travel back to the component through the callbacks made by Call. The win and loss
 * controls of the end-of-game popup lie over each other, so only one set may be active at a time.
 * Parts made later lie over earlier ones, which is why the creation order matters.
 */
#include "shell/popups/register_popups.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/svg_icon.h"
#include "platform/ui/ui_factory.h"
#include "shell/popups/popup_endgame.h"
#include "shell/popups/popup_revive.h"
#include "shell/popups/popup_winall.h"
#include "shell/ui_kit.h"

namespace game {

namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;

namespace {

constexpr int kProgressNodes = 12;  // room for the longest catalogue

// Binds a button to a popup operation through a weak reference.
template <typename P>
std::function<void()> Call(P& popup, void (P::*operation)()) {
    // The callback can outlive the popup, so it holds no plain pointer. P is deduced from both
    // arguments and they must agree: an operation declared in a base class would not compile here,
    // since its member pointer names the base rather than the popup's own class.
    const engine::Ref<P> self(popup);
    return [self, operation] {
        // The reference is looked up at the moment of the press; once the popup is destroyed it
        // gives null and the press does nothing.
        if (P* p = self.Get()) (p->*operation)();
    };
}

// Takes a component and refers to the object that owns it. The popups switch titles and buttons on
// and off as whole objects, so they need the object and not the Text or Button on it.
engine::Ref<engine::GameObject> RefOf(engine::Behaviour& part) {
    return engine::Ref<engine::GameObject>(part.gameObject());
}

// The returned image may be ignored: the coins here are fixed pictures, and where coins fly from
// or to, the popup is given a position instead of the image.
engine::Image& MakeCoin(engine::World& world, engine::Transform& parent, Vec2 at, float size) {
    return MakeIcon(world, parent, "coin", at, size);
}

// A group object without a picture, holding buttons.
engine::Transform& MakeGroup(engine::World& world, std::string name, engine::Transform& parent) {
    engine::RectTransform& group = ui::CreateElement(world, std::move(name), parent);
    // Filling the parent gives the group the parent's centre, so positions inside it read as if
    // the buttons stood directly on the panel. The coin sum in FillMultiReward relies on this, as
    // it adds no offset for the group.
    group.Stretch();
    return group.transform();
}

// Where the end popup's panel stands (from the popup's centre), where each result's wide
// rewarded-video button stands on it, and the coin on the five-fold one.
constexpr Vec2 kEndPanelAt{0, 40};
// Used both to place the wide button and to work out where its coin stands, so moving the button
// here moves the start of the flying coins with it.
constexpr Vec2 kEndWideAt{0, -120};
constexpr Vec2 kMultiCoinAt{-40, 0};

// The win's rewarded-video button: "x5", a coin and the multiplied reward.
void FillMultiReward(engine::World& world, Popup_EndGame& popup, engine::Button& multi) {
    // The contents share the 720 wide button without overlapping: "x5" covers x from -320 to -120,
    // the coin from -80 to 0 and the amount from 0 to 300, with the button's edges at -360 and
    // 360. The "x5" is a literal and must be kept equal to kMultiRewardEndGame in
    // progress_rules.h.
    MakeLabel(world, multi.transform(),
              {.name = "Times",
               .text = "x5",
               .at = {-220, 0},
               .size = {200, 150},
               .fontSize = 90,
               .color = palette::kWhite,
               .bold = true});
    MakeCoin(world, multi.transform(), kMultiCoinAt, 80);
    // Adds the offsets of panel, button and coin: {0, 40} + {0, -120} + {-40, 0} = {-40, -80}. The
    // sheet and the group in between are stretched and add nothing; giving either an offset of its
    // own would need another term here.
    popup.multiCoinFrom = kEndPanelAt + kEndWideAt + kMultiCoinAt;  // the five-fold coins' start
    // The "0" only fills the label until the popup writes the amount through this reference.
    popup.txt_MultiGoldReward = MakeLabel(world, multi.transform(),
                                          {.name = "MultiGoldReward",
                                           .text = "0",
                                           .at = {150, 0},
                                           .size = {300, 150},
                                           .fontSize = 84,
                                           .color = palette::kWhite,
                                           .bold = true});
}

// The loss's rewarded-video button: the day skipped.
void FillNextDay(engine::World& world, Popup_EndGame& popup, engine::Button& skip) {
    // Nearly as wide as the button, 680 of 720, because this button has no coin or amount beside
    // its caption. The popup keeps the label so that it can change the text.
    popup.txt_NextDay = MakeLabel(world, skip.transform(),
                                  {.name = "Caption",
                                   .text = "NEXT DAY",
                                   .at = {0, 0},
                                   .size = {680, 150},
                                   .fontSize = 76,
                                   .color = palette::kWhite,
                                   .bold = true});
}

// What sets one result's buttons of the end-of-game popup apart: the wide rewarded-video button
// (its content made by `fillWide`, the "AD" badge added over it), the result's own choice, and
// the button home.
struct EndButtonsDesc {
    // The strings are plain pointers that MakeEndButtons reads while it runs, so a description
    // needs to live no longer than that call. String literals, as used below, meet this.
    const char* group;
    const char* wide;
    void (Popup_EndGame::*onWide)();
    // Runs right after the wide button is made and before the badge is added. It receives the
    // popup as well, so it can store references to the labels it creates.
    void (*fillWide)(engine::World&, Popup_EndGame&, engine::Button&);
    const char* choice;
    const char* choiceCaption;
    Vec4 choiceColor;
    void (Popup_EndGame::*onChoice)();
    const char* choiceIcon;
    const char* home;
};

// What the popup needs from one set of buttons: the group, to show or hide the whole set, and the
// choice button on its own, so that it can be switched separately while the rest of the group
// stays.
struct EndButtons {
    engine::Ref<engine::GameObject> group;
    engine::Ref<engine::GameObject> choice;
};

// One result's group of buttons, stacked down the panel: the wide one, the choice, home.
EndButtons MakeEndButtons(engine::World& world, engine::Transform& panel, Popup_EndGame& popup,
                          const EndButtonsDesc& desc) {
    // The three buttons are stacked with gaps between them: the wide one covers y from -30 to
    // -210, the choice from -265 to -415 and home from -460 to -580. The panel's lower edge is at
    // -740, so a taller button has to push the ones below it down.
    engine::Transform& group = MakeGroup(world, desc.group, panel);
    engine::Button& wide = MakeButton(world, group,
                                      {.name = desc.wide,
                                       .caption = "",
                                       .at = kEndWideAt,
                                       .size = {720, 180},
                                       .color = palette::kOrange,
                                       .fontSize = 0,
                                       .onClick = Call(popup, desc.onWide),
                                       .style = ButtonStyle::Primary});
    // The button was made with an empty caption and font size 0, so its whole content comes from
    // this call. The badge has to follow it to lie on top of that content.
    desc.fillWide(world, popup, wide);
    AddAdBadge(world, wide);
    engine::Button& choice = MakeButton(world, group,
                                        {.name = desc.choice,
                                         .caption = desc.choiceCaption,
                                         .at = {0, -340},
                                         .size = {620, 150},
                                         .color = desc.choiceColor,
                                         .fontSize = 70,
                                         .onClick = Call(popup, desc.onChoice),
                                         .icon = desc.choiceIcon});
    // Both sets lead home through the same operation; only the object's name differs between them.
    // No reference is returned for it, so it is shown and hidden along with its group.
    MakeButton(world, group,
               {.name = desc.home,
                .caption = "HOME",
                .at = {0, -520},
                .size = {400, 120},
                .color = palette::kGrey,
                .fontSize = 58,
                .onClick = Call(popup, &Popup_EndGame::Btn_Home),
                .icon = "home"});
    return {engine::Ref<engine::GameObject>(group.gameObject()), RefOf(choice)};
}

}  // namespace

// Builds the end-of-game popup for both results at once. Titles and button groups of win and loss
// are all created here, and the popup picks between them through the references it is given, so a
// single instance can serve every result of the scene.
engine::GameObject& BuildPopupEndGame(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_EndGame");
    Popup_EndGame& popup = root.gameObject().AddComponent<Popup_EndGame>();
    popup.idPopup = PopupUI::Popup_EndGame;
    // SceneManager::CloseTopPopupOnBack calls OnBackKey only when this flag is set; without it the
    // back key would do nothing while the popup is in front.
    popup.isCloseByEscape = true;  // its back key leads home (OnBackKey)
    engine::Transform& top = root.transform();
    // A child of the root and not of the sheet, so the dimming stays still while the sheet pops or
    // shakes. Below 1, the scene behind remains partly visible.
    MakeBackdrop(world, top, 0.78f);
    // The panel and its rim in one sheet, which pops on a win and shakes on a loss.
    engine::RectTransform& sheet = ui::CreateElement(world, "Sheet", top);
    sheet.Stretch();
    popup.rect_Panel = engine::Ref<engine::RectTransform>(sheet);
    // Positions on the panel count from its centre with y upwards. Half of 940 by 1480 puts its
    // edges at 470 and 740, so the title at 600, 150 tall, ends at 675 and stays inside.
    engine::Transform& panel = MakePanel(world, sheet.transform(), kEndPanelAt, {940, 1480});

    engine::Text& win = MakeLabel(world, panel,
                                  {.name = "TitleWin",
                                   .text = "SURVIVED!",
                                   .at = {0, 600},
                                   .size = {900, 150},
                                   .fontSize = 110,
                                   .color = palette::kGreen,
                                   .bold = true});
    popup.obj_TitleWin = RefOf(win);
    // Stands in exactly the same place as the winning title, so the two must never be active
    // together.
    engine::Text& fail = MakeLabel(world, panel,
                                   {.name = "TitleFail",
                                    .text = "ELIMINATED",
                                    .at = {0, 600},
                                    .size = {900, 150},
                                    .fontSize = 110,
                                    .color = palette::kRed,
                                    .bold = true});
    popup.obj_TitleFail = RefOf(fail);
    popup.txt_Day = MakeLabel(world, panel,
                              {.name = "Day",
                               .text = "DAY 1",
                               .at = {0, 470},
                               .size = {800, 110},
                               .fontSize = 80,
                               .color = palette::kWhite,
                               .bold = true});
    popup.txt_Top = MakeLabel(world, panel,
                              {.name = "Top",
                               .text = "TOP #1",
                               .at = {0, 370},
                               .size = {600, 90},
                               .fontSize = 60,
                               .color = palette::kGold,
                               .bold = true});

    engine::RectTransform& nodes = ui::CreateElement(world, "Progress", panel, {0, 260}, {900, 70});
    // Nodes are 56 wide and start 72 apart, which leaves gaps of 16. Twelve of them span 11 * 72 +
    // 56 = 848 of the 900 wide row; a thirteenth would need 920 and no longer fit.
    for (int i = 0; i < kProgressNodes; ++i) {
        engine::Image& node =
            ui::CreateImage(world, "Node" + std::to_string(i), nodes.transform(),
                            {static_cast<float>(i) * 72.0f, 0}, {56, 56}, popup.color_NodeBlack);
        // The nodes are only a display, so they take no part in touch handling. A corner radius of
        // 28, half their size, makes them round.
        node.raycastTarget = false;
        node.box.radius = 28;
        node.box.gradient = 0.25f;
        // Appended from left to right, so an index in the list is also the node's place in the
        // row.
        popup.listNodeProccess.emplace_back(node);
    }

    MakeCoin(world, panel, {-170, 110}, 110);
    // Panel offset plus coin offset: {0, 40} + {-170, 110} = {-170, 150}. The coin's offset is
    // written out in both lines, so the two have to be changed together.
    popup.coinFrom = kEndPanelAt + Vec2{-170, 110};  // the reward's coin, from the popup's centre
    popup.txt_GoldReward = MakeLabel(world, panel,
                                     {.name = "GoldReward",
                                      .text = "+0$",
                                      .at = {70, 110},
                                      .size = {420, 130},
                                      .fontSize = 96,
                                      .color = palette::kGold,
                                      .bold = true});

    // After a win: the five-fold reward, continue and home.
    const EndButtons winButtons = MakeEndButtons(world, panel, popup,
                                                 {.group = "BtnWin",
                                                  .wide = "BtnMultiReward",
                                                  .onWide = &Popup_EndGame::Btn_MultiReward,
                                                  .fillWide = FillMultiReward,
                                                  .choice = "BtnContinue",
                                                  .choiceCaption = "CONTINUE",
                                                  .choiceColor = palette::kTeal,
                                                  .onChoice = &Popup_EndGame::Btn_Next,
                                                  .choiceIcon = "play",
                                                  .home = "BtnHome"});
    // Hiding the group hides the continue button as well, whatever that button's own state; for
    // the button to be seen, both have to be active.
    popup.obj_BtnWin = winButtons.group;
    popup.obj_BtnTouchToContinue = winButtons.choice;

    // After a loss: skip by video, retry and home.
    const EndButtons failButtons = MakeEndButtons(world, panel, popup,
                                                  {.group = "BtnFail",
                                                   .wide = "BtnNextDay",
                                                   .onWide = &Popup_EndGame::Btn_ContinueNextDay,
                                                   .fillWide = FillNextDay,
                                                   .choice = "BtnRetry",
                                                   .choiceCaption = "RETRY",
                                                   .choiceColor = palette::kPink,
                                                   .onChoice = &Popup_EndGame::Btn_Restart,
                                                   .choiceIcon = "replay",
                                                   .home = "BtnHomeFail"});
    popup.obj_BtnFail = failButtons.group;
    popup.obj_BtnRetry = failButtons.choice;

    // The player's gold, top left as on the home screen: the reward's coins fly into it.
    engine::Image& counter = MakeHudPanel(
        world, top,
        {.name = "GoldCounter", .at = {-330, 868}, .size = {320, 100}, .anchor = {0.5f, 0.5f}});
    MakeCoin(world, counter.transform(), {-104, 0}, 84);
    // The counter's centre plus its coin's offset, -330 - 104 = -434 across and 868 up. The
    // counter is anchored at the popup's centre, so this uses the same origin as coinFrom and
    // multiCoinFrom, and a coin can move straight from one point to the other.
    popup.coinTo = Vec2{-330 - 104, 868};
    popup.txt_Gold = MakeLabel(world, counter.transform(),
                               {.name = "Gold",
                                .text = "0",
                                .at = {36, 0},
                                .size = {220, 90},
                                .fontSize = 56,
                                .color = palette::kGold,
                                .bold = true,
                                .outline = look::kTextOutline});
    // Confetti over everything after a win.
    popup.obj_Confetti = engine::Ref<engine::GameObject>(MakeConfetti(world, top, 50));
    return root.gameObject();
}

// Builds the offer to come back by watching a video: a countdown clock, the revive button with its
// price, and a plain way to decline. The popup receives references to the parts that change while
// the countdown runs, and SceneManager gives it the action to run on a revive.
engine::GameObject& BuildPopupRevive(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_Revive");
    Popup_Revive& popup = root.gameObject().AddComponent<Popup_Revive>();
    popup.idPopup = PopupUI::Popup_Revive;
    popup.isCloseByEscape = true;  // the back key gives up (GiveUp)
    engine::Transform& top = root.transform();
    MakeBackdrop(world, top, 0.7f);
    engine::Transform& panel = MakePanel(world, top, {0, 60}, {900, 1200});

    MakeLabel(world, panel,
              {.name = "Title",
               .text = "REVIVE?",
               .at = {0, 470},
               .size = {860, 150},
               .fontSize = 110,
               .color = palette::kWhite,
               .bold = true});
    engine::Image& clock =
        ui::CreateImage(world, "Clock", panel, {0, 190}, {320, 320}, palette::kPink);
    clock.raycastTarget = false;
    // Half of the 320 size, which makes the clock a disc. The face is 280 wide with radius 140, so
    // a pink ring 20 wide stays visible around it.
    clock.box.radius = 160;
    clock.box.gradient = 0.3f;
    clock.box.shadow = 20;
    engine::Image& face = ui::CreateImage(world, "Face", clock.transform(), {0, 0}, {280, 280},
                                          {0.1f, 0.1f, 0.16f, 1});
    face.raycastTarget = false;
    face.box.radius = 140;
    popup.txt_Time = MakeLabel(world, face.transform(),
                               {.name = "Time",
                                .text = "3",
                                .at = {0, 0},
                                .size = {280, 280},
                                .fontSize = 190,
                                .color = palette::kWhite,
                                .bold = true});
    MakeLabel(world, panel,
              {.name = "Hint",
               .text = "Watch a video to come back\nand keep playing",
               .at = {0, -60},
               .size = {820, 140},
               .fontSize = 48,
               .color = {0.85f, 0.87f, 0.95f, 1}});

    // The lower controls sit close together: this button ends at y -330, the price row covers -340
    // to -410 and the decline button starts at -435. A change to one height therefore moves the
    // others too.
    engine::Button& revive = MakeButton(world, panel,
                                        {.name = "BtnRevive",
                                         .caption = "REVIVE",
                                         .at = {0, -240},
                                         .size = {660, 180},
                                         .color = palette::kGreen,
                                         .fontSize = 84,
                                         .onClick = Call(popup, &Popup_Revive::Btn_ReviveByAds),
                                         .icon = "heart",
                                         .style = ButtonStyle::Primary});
    AddAdBadge(world, revive);
    // Dereferenced without a check, so MakeButton must put an Image on the button's own object.
    // The popup needs this image to switch between the two colours below.
    popup.image_ButtonFree = engine::Ref<engine::Image>(*revive.GetComponent<engine::Image>());
    // The same green the button is built with, so it starts out in its ready look. A new button
    // colour has to be set in both places.
    popup.color_Ready = palette::kGreen;
    popup.color_NotReady = palette::kGrey;

    engine::RectTransform& price = ui::CreateElement(world, "Price", panel, {0, -375}, {300, 70});
    MakeCoin(world, price.transform(), {-50, 0}, 56);
    popup.txt_Money = MakeLabel(world, price.transform(),
                                {.name = "Money",
                                 .text = "200",
                                 .at = {40, 0},
                                 .size = {140, 70},
                                 .fontSize = 48,
                                 .color = palette::kGold,
                                 .bold = true});

    engine::Button& loseIt = MakeButton(world, panel,
                                        {.name = "BtnLoseIt",
                                         .caption = "NO, THANKS",
                                         .at = {0, -490},
                                         .size = {440, 110},
                                         .color = {0, 0, 0, 0},
                                         .fontSize = 54,
                                         .onClick = Call(popup, &Popup_Revive::Btn_LoseIt)});
    // Zero alpha above makes the button's face transparent, so the caption has to stand on its
    // own. Its colour belongs to the label that MakeButton made beneath the button, which is why
    // it is looked up and changed afterwards.
    if (auto* label = loseIt.gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->color = {0.8f, 0.8f, 0.85f, 1};
    }
    popup.obj_LoseIt = RefOf(loseIt);

    // The beep has its own object under the popup's root, so it is removed together with the
    // popup. The source does not start by itself; the popup sounds it through soundCountdown.
    engine::GameObject& tick = world.CreateObject("SoundCountdown", &top);
    tick.AddComponent<engine::AudioSource>().playOnAwake = false;
    SoundObject& sound = tick.AddComponent<SoundObject>();
    sound.listDataSound.push_back(
        {engine::MakeGameClip("countdown_beep"), 1.0f, 0.0f, 1.0f, false});
    popup.soundCountdown = engine::Ref<SoundObject>(sound);
    return root.gameObject();
}

// Builds the end-of-season popup. It follows the same pattern as the others, but its wait text and
// continue button share one place, and its confetti keeps falling.
engine::GameObject& BuildPopupWinAll(engine::World& world) {
    engine::RectTransform& root = MakePopupRoot(world, "Popup_WinAll");
    Popup_WinAll& popup = root.gameObject().AddComponent<Popup_WinAll>();
    popup.idPopup = PopupUI::Popup_WinAll;
    popup.isCloseByEscape = true;  // its back key continues home (OnBackKey)
    engine::Transform& top = root.transform();
    // Opaque: the end-of-game popup it opens over must not show through.
    MakeBackdrop(world, top, 1.0f);

    // Half the height is 530. The two-line title covers y from 250 to 510 and the subtitle from
    // 170 to 250, directly beneath it, so a third title line would not fit without moving both.
    engine::Transform& panel = MakePanel(world, top, {0, 0}, {940, 1060});
    MakeLabel(world, panel,
              {.name = "Title",
               .text = "SEASON\nCOMPLETE!",
               .at = {0, 380},
               .size = {900, 260},
               .fontSize = 104,
               .color = palette::kGold,
               .bold = true});
    MakeLabel(world, panel,
              {.name = "Subtitle",
               .text = "You survived every day",
               .at = {0, 210},
               .size = {860, 80},
               .fontSize = 50,
               .color = {0.85f, 0.87f, 0.95f, 1}});
    MakeCoin(world, panel, {-220, 70}, 120);
    popup.txt_Gold = MakeLabel(world, panel,
                               {.name = "Gold",
                                .text = "+0$",
                                .at = {60, 70},
                                .size = {520, 150},
                                .fontSize = 104,
                                .color = palette::kGold,
                                .bold = true});

    engine::Button& multi = MakeButton(world, panel,
                                       {.name = "BtnMultiReward",
                                        .caption = "",
                                        .at = {0, -150},
                                        .size = {740, 180},
                                        .color = palette::kOrange,
                                        .fontSize = 0,
                                        .onClick = Call(popup, &Popup_WinAll::Btn_MultiReward)});
    // A literal like the "x5" of the end-of-game popup: it must be kept equal to
    // kMultiRewardWinAll in progress_rules.h.
    MakeLabel(world, multi.transform(),
              {.name = "Times",
               .text = "x3",
               .at = {-240, 0},
               .size = {200, 150},
               .fontSize = 90,
               .color = palette::kWhite,
               .bold = true});
    popup.txt_MultiGold = MakeLabel(world, multi.transform(),
                                    {.name = "MultiGold",
                                     .text = "+0$",
                                     .at = {90, 0},
                                     .size = {440, 150},
                                     .fontSize = 80,
                                     .color = palette::kWhite,
                                     .bold = true});
    AddAdBadge(world, multi);

    // Until the continue button comes, its place says what it will lead to.
    engine::Text& wait = MakeLabel(world, panel,
                                   {.name = "NextWait",
                                    .text = "Season 2 is coming...",
                                    .at = {0, -380},
                                    .size = {740, 160},
                                    .fontSize = 56,
                                    .color = {0.85f, 0.87f, 0.95f, 1},
                                    .bold = true});
    // Makes the waiting text pulse gently. The component sits on the text's own object, so hiding
    // the text hides the effect with it.
    wait.gameObject().AddComponent<Pulse>().amount = 0.05f;
    popup.txt_NextWait = engine::Ref<engine::Text>(wait);

    // Has the same position and size as the wait text, so one can replace the other without the
    // layout moving. Only one of them should be active at a time.
    engine::Button& next = MakeButton(world, panel,
                                      {.name = "BtnNext",
                                       .caption = "",
                                       .at = {0, -380},
                                       .size = {740, 160},
                                       .color = palette::kTeal,
                                       .fontSize = 0,
                                       .onClick = Call(popup, &Popup_WinAll::Btn_Next)});
    // The button's own caption is left empty and this label takes its place, which gives the popup
    // a direct reference for writing the season's number.
    popup.txt_Continue = MakeLabel(world, next.transform(),
                                   {.name = "Continue",
                                    .text = "Move To Season 2",
                                    .at = {0, 0},
                                    .size = {720, 140},
                                    .fontSize = 64,
                                    .color = palette::kWhite,
                                    .bold = true});
    popup.obj_BtnNext = RefOf(next);

    // Confetti over everything, falling for as long as the popup shows.
    engine::GameObject& confetti = MakeConfetti(world, top, 60);
    // The rain is looked up because MakeConfetti returns just the object; without the component
    // the flag is simply not set.
    if (auto* rain = confetti.GetComponent<ConfettiRain>()) rain->loop = true;
    popup.obj_EffectFirework = engine::Ref<engine::GameObject>(confetti);
    return root.gameObject();
}

// Hands over the builder functions and not finished popups, so nothing is created here. The names
// are the keys by which the templates are looked up later: renaming one here without its lookup
// leaves that popup unable to open.
void RegisterShellPopups(engine::Engine& engine) {
    engine::TemplateRegistry& templates = engine.templates();
    templates.Register("Popup_EndGame", BuildPopupEndGame);
    templates.Register("Popup_Revive", BuildPopupRevive);
    templates.Register("Popup_WinAll", BuildPopupWinAll);
}

}  // namespace game
