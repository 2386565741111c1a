// The settings popup against the real shell: volumes, vibration, closing and the cheat panel.

#include <cmath>
#include <optional>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/input/scripted_input.h"
#include "shell/core/debug_tools.h"
#include "shell/core/sound.h"
#include "shell/ui_kit.h"
#include "tests/settings/settings_fixture.h"

namespace game::test {
namespace {

// Goes through GameManager::ins, so it can be used only once Launch has built the run-long
// managers.
SoundManager& Sound() {
    auto* sound = GameManager::ins->soundManager.Get();
    EXPECT_NE(sound, nullptr);
    return *sound;
}

// The two volumes differ from each other, so sliders wired to the wrong field would show. Both
// vibration indicators are checked because exactly one of them may be lit.
TEST_F(SettingsTest, ShowingReflectsTheRecordWithoutWritingIt) {
    Launch([](GameSave& s) {
        s.volumeMusic = 30;
        s.volumeSound = 70;
        s.isVibrate = false;
    });
    Popup_Settings& popup = OpenSettings();
    ASSERT_TRUE(Shows(popup));
    EXPECT_FLOAT_EQ(popup.slider_Music->value(), 30.0f);
    EXPECT_FLOAT_EQ(popup.slider_Sound->value(), 70.0f);
    EXPECT_FALSE(Active(popup.obj_Vibration_On));
    EXPECT_TRUE(Active(popup.obj_Vibration_Off));
    // Setting a slider while the popup fills itself in could send the same change notice as a
    // drag; these lines check that opening leaves the record as it was.
    EXPECT_EQ(save().volumeMusic, 30);
    EXPECT_EQ(save().volumeSound, 70);
    EXPECT_FALSE(Active(popup.obj_Cheat));  // not a marketing build
}

TEST_F(SettingsTest, MusicSliderWritesTheRecordAndTheMusicAtOnce) {
    Launch([](GameSave& s) { s.volumeMusic = 80; });
    Popup_Settings& popup = OpenSettings();
    engine::AudioSource* music = Sound().GetComponent<engine::AudioSource>();
    ASSERT_NE(music, nullptr);
    const float base = Sound().dataMusic.volume;
    // Both ends of the range and one value with a fraction, since the record holds whole numbers.
    for (float value : {0.0f, 55.6f, 100.0f}) {
        SCOPED_TRACE(value);
        popup.slider_Music->SetValue(value);  // as a drag does: notifies the popup
        // Read back from the slider instead of taken from the loop, so the test holds whether the
        // slider keeps 55.6 (the cast gives 55) or rounds it first (56).
        const int expected = static_cast<int>(popup.slider_Music->value());
        EXPECT_EQ(save().volumeMusic, expected);
        // The popup is still open here, so a matching stored value shows that the slider saves by
        // itself, unlike the vibration toggle, which waits for the popup to close.
        EXPECT_EQ(Stored().volumeMusic, expected);
        // The setting is a percentage of the music's own base volume: 0 silences it, 100 gives the
        // base unchanged. The source must follow without the music being started again.
        EXPECT_NEAR(music->volume, base * static_cast<float>(expected) * 0.01f, 1e-5f);
    }
}

TEST_F(SettingsTest, SoundSliderAppliesToTheNextSound) {
    Launch([](GameSave& s) { s.volumeSound = 100; });
    Popup_Settings& popup = OpenSettings();
    SoundObject* click = Sound().sound_Click.Get();
    ASSERT_NE(click, nullptr);
    ASSERT_FALSE(click->listDataSound.empty());
    // The clip's own volume is the full level that the slider's percentage scales down from.
    const float base = click->listDataSound[0].volume;
    for (float value : {40.0f, 0.0f, 90.0f}) {
        SCOPED_TRACE(value);
        popup.slider_Sound->SetValue(value);
        EXPECT_EQ(save().volumeSound, static_cast<int>(value));
        EXPECT_EQ(Stored().volumeSound, static_cast<int>(value));
        // The click has to be played before its source is looked at, because a sound takes up the
        // setting when it starts. A slider at 40 then gives 0.4 of the base volume.
        Sound().PlayClick();
        ASSERT_NE(click->source(), nullptr);
        EXPECT_NEAR(click->source()->volume, base * value * 0.01f, 1e-5f);
    }
}

TEST_F(SettingsTest, VibrationToggleFlipsTheRecordAndItsIndicator) {
    // Both starting states are run, so an indicator that merely stays on or off cannot pass.
    for (bool initial : {true, false}) {
        SCOPED_TRACE(initial);
        Launch([initial](GameSave& s) { s.isVibrate = initial; });
        Popup_Settings& popup = OpenSettings();
        EXPECT_EQ(Active(popup.obj_Vibration_On), initial);
        // Two presses bring the record back to where it began; the third, further down, leaves it
        // flipped so that the save on closing has a change to write.
        popup.BtnVibration();
        EXPECT_EQ(save().isVibrate, !initial);
        EXPECT_EQ(Active(popup.obj_Vibration_On), !initial);
        EXPECT_EQ(Active(popup.obj_Vibration_Off), initial);
        popup.BtnVibration();
        EXPECT_EQ(save().isVibrate, initial);
        EXPECT_EQ(Active(popup.obj_Vibration_On), initial);
        EXPECT_EQ(Active(popup.obj_Vibration_Off), !initial);
        // Closing saves the flip.
        popup.BtnVibration();
        popup.BtnClose();
        EXPECT_FALSE(Shows(popup));
        EXPECT_EQ(Stored().isVibrate, !initial);
        // Each pass needs a shell and a data folder of its own, so the fixture is cycled by hand.
        // The closing SetUp also leaves a valid folder for the TearDown that gtest runs after the
        // last pass.
        TearDown();
        SetUp();
    }
}

TEST_F(SettingsTest, BackKeyClosesAndSavesTheSettings) {
    Launch([](GameSave& s) { s.isVibrate = true; });
    Popup_Settings& popup = OpenSettings();
    ASSERT_TRUE(Shows(popup));
    popup.BtnVibration();
    ASSERT_TRUE(Stored().isVibrate);  // a flip alone is not saved yet
    // The back key must do all that the close button does: hide the popup, clear isOpened and
    // write the record. The stored value goes from true to false only if that save happens.
    PressBack();
    EXPECT_FALSE(Shows(popup));
    EXPECT_FALSE(popup.isOpened);
    EXPECT_FALSE(Stored().isVibrate);
}

TEST_F(SettingsTest, CheatPanelShowsTheRecordInMarketingBuilds) {
    marketing = true;
    Launch([](GameSave& s) {
        s.victoryAllCount = 2;
        s.level = 1;
        s.gold = 1234;
    });
    // Set before the popup opens, because the popup copies it into a toggle when shown. That
    // toggle is toggle_AllSkins, which mirrors isHideUI in spite of its name and so must come up
    // on.
    GameManager::ins->isHideUI = true;
    Popup_Settings& popup = OpenSettings();
    ASSERT_TRUE(Active(popup.obj_Cheat));
    // Seasons are shown counted from one while victoryAllCount counts from zero, so 2 reads as
    // "3".
    EXPECT_EQ(popup.inputField_Season->text, "3");
    EXPECT_EQ(popup.inputField_Money->text, "1234");
    ASSERT_TRUE(popup.dropdown_Level);
    const auto& catalogue = GameManager::ins->listMiniGame;
    ASSERT_EQ(popup.dropdown_Level->options.size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        // The options follow the catalogue's order, which is what lets a dropdown index stand for
        // a level.
        EXPECT_EQ(popup.dropdown_Level->options[i], NameOf(catalogue[i]));
    }
    EXPECT_EQ(popup.dropdown_Level->value, 1);
    EXPECT_TRUE(popup.toggle_AllSkins->isOn());
}

TEST_F(SettingsTest, SeasonCheat) {
    marketing = true;
    Launch([](GameSave& s) {
        s.victoryAllCount = 3;
        s.level = 2;
        s.piggyBank = 500;
    });
    Popup_Settings& popup = OpenSettings();
    const int length = static_cast<int>(GameManager::ins->listMiniGame.size());
    // The season here is the victoryAllCount expected afterwards, counted from zero, not the
    // number typed.
    struct Case {
        const char* typed;
        int season;
        bool piggyKept;
    };
    // A typed number is stored less one: "4" gives 3 and "1" gives 0. "40" stops at the upper
    // limit of 18. The smallest int must end at 0 although taking one from it would overflow. Text
    // that is not wholly a number changes nothing. The piggy bank survives only where the season
    // stays at 3, its value before the cheat.
    const Case cases[] = {
        {"4", 3, true},   {"1", 0, false}, {"40", 18, false}, {"-2147483648", 0, false},
        {"abc", 3, true}, {"", 3, true},   {"2x", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Put back for every case, since the case before may have moved the season and emptied the
        // piggy bank.
        save().victoryAllCount = 3;
        save().piggyBank = 500;
        save().totalLevel = 7;
        popup.inputField_Season->SetText(c.typed);
        popup.CheatSeason();
        EXPECT_EQ(save().victoryAllCount, c.season);
        EXPECT_EQ(save().piggyBank, c.piggyKept ? 500 : 0);
        const bool parsed = std::string(c.typed) != "abc" && std::string(c.typed) != "" &&
                            std::string(c.typed) != "2x";
        // The total is the level plus the full rounds played: with three mini-games and level 2,
        // "4" gives 2 + 3 * 3 = 11 and "40" gives 2 + 18 * 3 = 56. Unparsed text leaves the 7 set
        // above.
        EXPECT_EQ(save().totalLevel, parsed ? 2 + c.season * length : 7);
    }
}

TEST_F(SettingsTest, GoldCheatIsClampedAndSavedAtOnce) {
    marketing = true;
    Launch([](GameSave& s) { s.gold = 100; });
    Popup_Settings& popup = OpenSettings();
    struct Case {
        const char* typed;
        int added;
    };
    // The amount is held between 0 and 99999. Spaces around a number are accepted, but a fraction
    // or a word adds nothing.
    const Case cases[] = {{"-5", 0}, {"250000", 99999}, {" 42 ", 42}, {"4.5", 0}, {"lots", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Gold carries over from case to case, so each check is relative: 100 stays 100 after
        // "-5", then becomes 100099 and then 100141.
        const int before = save().gold;
        popup.inputField_Money->SetText(c.typed);
        popup.CheatMoney();
        EXPECT_EQ(save().gold, before + c.added);
        EXPECT_EQ(Stored().gold, before + c.added);
    }
}

TEST_F(SettingsTest, LevelSkinsAndHideUICheats) {
    marketing = true;
    Launch([](GameSave& s) {
        s.victoryAllCount = 1;
        s.level = 0;
    });
    Popup_Settings& popup = OpenSettings();
    const int length = static_cast<int>(GameManager::ins->listMiniGame.size());
    // With a single entry the last level would equal the starting level 0 and the cheat would
    // prove nothing.
    ASSERT_GE(length, 2);
    popup.dropdown_Level->Select(length - 1);
    popup.CheatLevel();
    EXPECT_EQ(save().level, length - 1);
    // One finished season adds one full round: with three mini-games this is 2 + 3 = 5.
    EXPECT_EQ(save().totalLevel, length - 1 + length);
    popup.dropdown_Level->Select(length + 5);  // past the end: the last entry
    EXPECT_EQ(popup.dropdown_Level->value, length - 1);

    // A disabled toggle locks the unlock-all cheat.
    popup.toggle_AllSkins->SetEnabled(false);
    popup.CheatUnlockAllSkins();
    bool anyLocked = false;
    for (const Skin_Save& s : save().listSkins_Hair)
        anyLocked |= !s.isUnlock;
    // Shows that the disabled toggle held the cheat back, and that the loops below have something
    // left to unlock.
    ASSERT_TRUE(anyLocked);
    popup.toggle_AllSkins->SetEnabled(true);
    popup.CheatUnlockAllSkins();
    for (const Skin_Save& s : save().listSkins_Hair)
        EXPECT_TRUE(s.isUnlock) << s.keyID;
    for (const Skin_Save& s : save().listSkins_Body)
        EXPECT_TRUE(s.isUnlock) << s.keyID;

    // The link between toggle and state is checked in both directions: the cheat moves the toggle,
    // and the toggle moves the state.
    const bool hidden = GameManager::ins->isHideUI;
    popup.CheatHideUI();
    EXPECT_EQ(GameManager::ins->isHideUI, !hidden);
    EXPECT_EQ(popup.toggle_AllSkins->isOn(), !hidden);
    popup.toggle_AllSkins->SetIsOn(hidden);  // tapping the toggle flips the state back
    EXPECT_EQ(GameManager::ins->isHideUI, hidden);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// "Save last game replay": shown only with the debug tools on; a press runs the executable's
// saver once and shows what it said, in green when saved and in pink when not.
TEST_F(SettingsTest, SaveLastGameReplayShowsWithTheDebugToolsAndTellsWhatItDid) {
    // One row is one opening of the popup: how the debug tools and the saver are set, then whether
    // the button shows, how often the saver runs and what the notice says.
    struct Case {
        const char* what;
        bool tools;
        std::optional<debug_tools::Outcome> saver;  // none: the run keeps no recording
        bool shown;
        int calls;
        std::string notice;
    };
    const Case cases[] = {
        {"saved", true, debug_tools::Outcome{true, "Replay saved in replays/\na.jsonl"}, true, 1,
         "Replay saved in replays/\na.jsonl"},
        {"refused", true, debug_tools::Outcome{false, "Could not save: no level has finished yet"},
         true, 1, "Could not save: no level has finished yet"},
        {"no recording", true, std::nullopt, true, 0,
         "Could not save: this run keeps no recording"},
        {"tools off", false, debug_tools::Outcome{true, "Replay saved: replays/b.jsonl"}, false, 0,
         ""},
    };
    Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        debug_tools::SetEnabled(c.tools);
        int calls = 0;
        // Cleared first so that the case without a recording does not inherit the saver of the
        // case before.
        debug_tools::SetReplaySaver({});
        if (c.saver) {
            // Counts into this pass's local variable by reference, so the saver must be replaced
            // or cleared before a later press could call it.
            debug_tools::SetReplaySaver([&calls, outcome = *c.saver] {
                ++calls;
                return outcome;
            });
        }
        Popup_Settings& popup = OpenSettings();
        ASSERT_TRUE(Shows(popup));
        EXPECT_EQ(Active(popup.obj_SaveReplay), c.shown);
        // The same popup is opened again and again in one launch, so the notice of the case before
        // must be gone by now.
        EXPECT_FALSE(Active(popup.obj_ReplayNotice));
        EXPECT_EQ(popup.txt_ReplayNotice->text, "");
        if (c.shown) {
            // Pressed by element name through the input system, which also proves that the button
            // is wired to its handler.
            running->Get<engine::ScriptedInput>()->ClickElement("BtnSaveReplay");
            Run(0.1);
        } else {
            popup.BtnSaveReplay();  // a stray call of a hidden button does nothing either
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Active(popup.obj_ReplayNotice), c.shown);
        EXPECT_EQ(popup.txt_ReplayNotice->text, c.notice);
        if (c.saver && c.shown) {
            EXPECT_EQ(popup.txt_ReplayNotice->color,
                      c.saver->ok ? palette::kGreen : palette::kPink);
        }
        popup.BtnClose();
        Run(0.5);
    }
    // These settings live outside the fixture and TearDown does not reset them, so they are put
    // back here for the tests that follow.
    debug_tools::SetReplaySaver({});
    debug_tools::SetEnabled(false);
}

}  // namespace
}  // namespace game::test
