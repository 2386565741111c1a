// The catalogue look table and PlayerSkinManager on procedural humanoids.

#include "common/humanoid_setup.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "shell/skins/skin_looks.h"
#include "tests/skins/skin_fixture.h"

namespace game::test {
namespace {

using engine::RigColorSlot;

TEST(SkinLookTable, EveryShippedKeyHasALookOfItsOwn) {
    // Both catalogues go through the same check; the main colour is the hair's own colour for
    // hairs and the shirt's for outfits.
    for (const bool hair : {true, false}) {
        const auto catalogue = hair ? DefaultHairCatalogue() : DefaultBodyCatalogue();
        std::vector<engine::Vec4> seen;
        for (const Data_Skin& skin : catalogue) {
            SCOPED_TRACE(skin.keyID);
            engine::Vec4 colour;
            if (hair) {
                HairSkinLook look;
                EXPECT_TRUE(HairLookOf(skin.keyID, look));
                colour = look.color;
            } else {
                BodySkinLook look;
                EXPECT_TRUE(BodyLookOf(skin.keyID, look));
                colour = look.shirt;
            }
            // Skins must be told apart on the figure: no two entries share their main colour.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), colour), 0);
            seen.push_back(colour);
        }
    }
    HairSkinLook unknown;
    EXPECT_FALSE(HairLookOf("hair_unknown", unknown));
}

TEST(SkinLookTable, NumbersHaveThreeDigitsAndUniformsFollowTheSeason) {
    // Shorter numbers are padded with zeros on the left, and numbers of three digits stay as they
    // are.
    const std::pair<int, const char*> numbers[] = {
        {7, "007"}, {42, "042"}, {456, "456"}, {999, "999"}};
    for (const auto& [number, text] : numbers)
        EXPECT_EQ(SkinNumberText(number), text);
    // Third season (count 2) with three uniforms wears uniform 2, the fourth uniform 0.
    const std::pair<int, int> seasons[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 1}};
    // The season wraps around the number of uniforms, so season 7 with three uniforms gives 7 % 3
    // = 1.
    for (const auto& [season, index] : seasons)
        EXPECT_EQ(UniformIndex(season, 3), index);
    EXPECT_NE(UniformColor(0), UniformColor(1));
}

class SkinFigureTest : public SkinPopupTest {
  public:
    void TearDown() override {
        // The engine goes first, so no figure is left alive when the static hooks are cleared.
        SkinPopupTest::TearDown();
        // Some cases install the renderer's part hooks; none may leak into the next test.
        engine::HumanoidRig::SetPartVisualFactory(nullptr);
        engine::HumanoidRig::SetPartRecolorHook(nullptr);
    }
    // A figure with a fixed look, its fields set before it wakes as a scene builder would.
    PlayerSkinManager& Figure(int hair, int body, int number,
                              const std::function<void(PlayerSkinManager&)>& more = {}) {
        engine::World& w = running->world();
        // The figure wakes as this function returns, so the caller can read its look and labels
        // straight away, without running a frame.
        engine::World::AwakeBatch batch(w);
        engine::GameObject& root = engine::HumanoidRig::Build(w, nullptr, {}, "Figure");
        PlayerSkinManager& manager = root.AddComponent<PlayerSkinManager>();
        // A value of -1 for hair, body or number leaves it unfixed, and the manager settles it
        // when it wakes.
        manager.idFixedHair = hair;
        manager.idFixedBody = body;
        manager.stt = number;
        // Runs last, so a test can add to or replace the values set above.
        if (more) more(manager);
        return manager;
    }
    // Returns the rig's own look by reference, so call it again after a change of skin rather than
    // keeping a copy.
    static const engine::HumanoidLook& LookOf(PlayerSkinManager& m) {
        return m.gameObject().GetComponent<engine::HumanoidRig>()->look();
    }
};

TEST_F(SkinFigureTest, TheCatalogueLookIsWornByTheHumanoid) {
    struct Case {
        int hair, body, season;
    };
    // Hair 13 and outfit 20 are the highest indices that the size checks in Launch guarantee.
    const Case cases[] = {{0, 0, 0}, {5, 2, 2}, {13, 20, 3}, {10, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hair) + "/" + std::to_string(c.body));
        // The season goes into the record before the home scene opens; the trousers' colour
        // depends on it and not on the outfit.
        Launch([&](GameSave& s) { s.victoryAllCount = c.season; });
        const Data_Skin& hairSkin = GameManager::ins->listSkins_Hair[c.hair];
        const Data_Skin& bodySkin = GameManager::ins->listSkins_Body[c.body];
        HairSkinLook hair;
        BodySkinLook body;
        ASSERT_TRUE(HairLookOf(hairSkin.keyID, hair));
        ASSERT_TRUE(BodyLookOf(bodySkin.keyID, body));
        PlayerSkinManager& m = Figure(c.hair, c.body, 42);
        const engine::HumanoidLook& look = LookOf(m);
        EXPECT_EQ(look.color(RigColorSlot::Hair), hair.color);
        EXPECT_EQ(look.hairStyle, hair.style);
        EXPECT_EQ(look.color(RigColorSlot::Shirt), body.shirt);
        EXPECT_EQ(look.color(RigColorSlot::Shoes), body.shoes);
        // The skin tone comes from the outfit's entry, not from the hair's.
        EXPECT_EQ(look.color(RigColorSlot::Skin), SkinTone(bodySkin.idColorSkin));
        EXPECT_EQ(look.color(RigColorSlot::Pants), UniformColor(c.season));
        EXPECT_EQ(look.number, 42);
        ASSERT_TRUE(m.txt_STT_Back && m.txt_STT_Font);
        EXPECT_EQ(m.txt_STT_Back->text(), "042");
        EXPECT_EQ(m.txt_STT_Font->text(), "042");
        // Launch does not close an earlier run, so each case ends its own and prepares a new
        // folder. The SetUp after the last case is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(SkinFigureTest, TryingOnLeavesTheWornSkinsAndReloadPutsThemBack) {
    Launch();
    PlayerSkinManager& m = Figure(1, 4, 5);
    // The -1 leaves the outfit alone. Trying on changes what is shown, hair 3, while idSkin_Hair
    // stays at 1, and that is the value ReloadSkin goes back to.
    m.WearSkin_Force(3, -1);
    EXPECT_EQ(m.shownHair(), 3);
    EXPECT_EQ(m.shownBody(), 4);
    EXPECT_EQ(m.idSkin_Hair, 1);
    HairSkinLook bun;
    HairLookOf(GameManager::ins->listSkins_Hair[3].keyID, bun);
    EXPECT_EQ(LookOf(m).hairStyle, bun.style);
    m.ReloadSkin();
    EXPECT_EQ(m.shownHair(), 1);
}

TEST_F(SkinFigureTest, TheUserWearsTheSavedSkinsAndNumber) {
    // These values are written before the home scene is built, so the figure finds them when it
    // wakes.
    Launch([](GameSave& s) {
        s.idSkin_Hair = 6;
        s.idSkin_Body = 9;
        s.user_number = 7;
    });
    EXPECT_EQ(home().idSkin_Hair, 6);
    EXPECT_EQ(home().idSkin_Body, 9);
    EXPECT_EQ(home().stt, 7);
    EXPECT_EQ(home().txt_STT_Back->text(), "007");
}

TEST_F(SkinFigureTest, AnAiContestantNeverWearsThePlayersNumber) {
    Launch();
    // Seeding, drawing once and seeding again reveals the number the figure is about to draw.
    // Giving the player that same number forces the clash, and the figure then takes 999 instead.
    engine::Random::InitState(1234);
    const int drawn = engine::Random::Range(1, 999);
    save().user_number = drawn;
    engine::Random::InitState(1234);
    // Hair and outfit are fixed at 0, which leaves the number as the value to be drawn.
    PlayerSkinManager& m = Figure(0, 0, -1);
    EXPECT_EQ(m.stt, 999);
    EXPECT_EQ(m.txt_STT_Back->text(), "999");
    // Another draw that misses the player's number keeps it.
    save().user_number = drawn == 1 ? 2 : 1;
    // The same seed gives the same draw, but the player's number now differs from it, so the
    // figure keeps what it drew.
    engine::Random::InitState(1234);
    EXPECT_EQ(Figure(0, 0, -1).stt, drawn);
}

TEST_F(SkinFigureTest, AnAiBodyIsDrawnFromTheHairsGender) {
    Launch();
    const auto& hairs = GameManager::ins->listSkins_Hair;
    // The outfit is random, so one lucky draw would prove little; thirty figures make a pick from
    // the wrong list likely to show.
    for (int round = 0; round < 30; ++round) {
        PlayerSkinManager& m = Figure(-1, -1, -1, [](PlayerSkinManager& f) { f.idSkin_Hair = 2; });
        // The check below holds only while hair 2 belongs to a woman, so a reordered catalogue
        // stops the test here.
        ASSERT_FALSE(hairs[2].isMan);
        const auto& ids = DataManager::ins->list_IDBodyWoman;
        EXPECT_NE(std::find(ids.begin(), ids.end(), m.idSkin_Body), ids.end());
    }
}

TEST_F(SkinFigureTest, OutlinesFollowTheWornPartsAndReloadOutline) {
    // Installed before Launch so that the figures are built with mesh renderers to outline.
    // TearDown removes the hooks again.
    InstallHumanoidVisuals();
    Launch();
    PlayerSkinManager& m = Figure(0, 0, 3, [](PlayerSkinManager& f) {
        f.isAddOutline = true;
        f.isOutlineOn = true;
        f.idMaterialOutline = 3;
    });
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(m.list_Outlines.empty());
    auto all = [&](bool on, int colour) {
        for (const auto& r : m.list_Outlines) {
            ASSERT_TRUE(r);
            EXPECT_EQ(r->outline(), on);
            EXPECT_EQ(r->outlineColorIndex(), colour);
        }
    };
    all(true, 3);
    // Changes both the switch and the colour, so the later check can tell this state from the one
    // the figure woke with.
    m.ReloadOutline(false, 5);
    all(false, 5);
    // A new hair style brings new parts; they are outlined too.
    const std::size_t before = m.list_Outlines.size();
    m.WearSkin_Force(2, -1);
    std::vector<engine::MeshRenderer*> hair;
    m.gameObject()
        .GetComponent<engine::HumanoidRig>()
        ->hairSlot()
        ->gameObject()
        .GetComponentsInChildren(hair, true);
    // Guards the loop that follows: with no hair renderers it would check nothing.
    ASSERT_FALSE(hair.empty());
    for (auto* r : hair) {
        EXPECT_NE(std::find_if(m.list_Outlines.begin(), m.list_Outlines.end(),
                               [r](const auto& ref) { return ref.Get() == r; }),
                  m.list_Outlines.end());
    }
    // The new hair's parts take the state last set by ReloadOutline, off with colour 5, and not
    // the starting on with colour 3.
    all(false, 5);
    EXPECT_GT(before, 0u);
}

}  // namespace
}  // namespace game::test
