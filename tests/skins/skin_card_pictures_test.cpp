// The skin cards' pictures on the real shell: made once per skin under an offscreen context and
// reused by later showings and by a popup built again, redrawn for another season's trousers,
// not blank, and left as swatches where there is no context.

#include <algorithm>
#include <set>

#include "platform/render/gpu_context.h"
#include "platform/render/offscreen_context.h"
#include "tests/skins/skin_fixture.h"
#include "tests/support/offscreen_renderer.h"
#include "tests/support/texture_readback.h"

namespace game::test {
namespace {

constexpr int kHairLocked = 1;  // a hair the fresh record does not own

class SkinCardPicturesTest : public SkinPopupTest {
  public:
    void SetUp() override {
        SkinPopupTest::SetUp();
        SkinCardPictures::ForgetAll();
    }
    void TearDown() override {
        SkinPopupTest::TearDown();  // the engine, with its GL objects, before the context
        SkinCardPictures::ForgetAll();
        context.reset();
    }

    // An offscreen context and a renderer for the run launched next.
    void WithContext() {
        context = std::make_unique<engine::OffscreenContext>(540, 960);
        ASSERT_TRUE(context->ok()) << context->error();
        beforeUi = [this](engine::Engine& e) { InstallOffscreenRenderer(e, *context); };
    }

    // The cards of both tabs.
    std::vector<Card_Skin*> Cards() {
        std::vector<Card_Skin*> cards;
        for (const auto* list : {&popup()->listSkins_Hair, &popup()->listSkins_Body}) {
            for (const auto& card : *list)
                cards.push_back(card.Get());
        }
        return cards;
    }
    int CardsWithPictures() {
        int n = 0;
        for (Card_Skin* card : Cards())
            n += card->image_Avatar->sprite ? 1 : 0;
        return n;
    }
    std::set<const engine::Texture*> Pictures() {
        std::set<const engine::Texture*> pictures;
        for (Card_Skin* card : Cards())
            pictures.insert(card->image_Avatar->sprite.get());
        return pictures;
    }

    std::unique_ptr<engine::OffscreenContext> context;
};

TEST_F(SkinCardPicturesTest, EachSkinIsDrawnOnceAndKeptForLaterShowingsAndPopups) {
    WithContext();
    Launch();
    const int skins = static_cast<int>(GameManager::ins->listSkins_Hair.size() +
                                       GameManager::ins->listSkins_Body.size());
    // A few a frame: not all at once on the frame the popup opened.
    EXPECT_LT(SkinCardPictures::drawnCount(), skins);
    Run(1.0);
    EXPECT_EQ(SkinCardPictures::drawnCount(), skins);
    EXPECT_EQ(CardsWithPictures(), skins);
    const std::set<const engine::Texture*> first = Pictures();
    EXPECT_EQ(static_cast<int>(first.size()), skins) << "one picture per skin";
    EXPECT_EQ(running->world().Find("SkinCardFigure"), nullptr)
        << "the figure is gone once every picture is made";

    // Shown again: nothing is drawn, the cards keep their pictures.
    popup()->Btn_Close();
    Run(0.2);
    nav().ShowPopup_Skin();
    Run(0.5);
    EXPECT_EQ(SkinCardPictures::drawnCount(), skins);
    EXPECT_EQ(Pictures(), first);

    // The home scene again (as after a game): a new popup finds the pictures made before.
    ASSERT_TRUE(running->LoadSceneNow(std::string(kSceneHome)));
    Run(0.1);
    nav().ShowPopup_Skin();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(CardsWithPictures(), skins) << "at once, from the kept pictures";
    Run(0.5);
    EXPECT_EQ(SkinCardPictures::drawnCount(), skins);
    EXPECT_EQ(Pictures(), first);
}

TEST_F(SkinCardPicturesTest, AnotherSeasonsTrousersRedrawTheOutfitsAndHairs) {
    WithContext();
    Launch();
    Run(1.0);
    const int skins = SkinCardPictures::drawnCount();
    ASSERT_GT(skins, 0);
    popup()->Btn_Close();
    ++save().victoryAllCount;  // the next season's uniform: every picture shows other trousers
    nav().ShowPopup_Skin();
    Run(1.0);
    EXPECT_EQ(SkinCardPictures::drawnCount(), 2 * skins);
}

TEST_F(SkinCardPicturesTest, APictureShowsTheFigureAndALockedOneIsDimmedNotGreyed) {
    WithContext();
    withStage = true;  // the home camera and light
    Launch();
    Run(1.0);
    const Popup_Skin& p = *popup();
    for (const bool hair : {true, false}) {
        SCOPED_TRACE(hair ? "hair" : "outfit");
        const Card_Skin& card = *(hair ? p.listSkins_Hair : p.listSkins_Body)[0];
        ASSERT_TRUE(card.image_Avatar->sprite);
        const engine::Texture& picture = *card.image_Avatar->sprite;
        const std::vector<std::uint8_t> rgba = ReadTexture(picture);
        const int covered = CoveredPixels(rgba);
        const int all = picture.width() * picture.height();
        // The figure fills a good part of its picture and the rest shows the card.
        EXPECT_GT(covered, all / 10);
        EXPECT_LT(covered, all * 9 / 10);
        // Lit from the front, as on the stage: a figure lit from behind shows mostly its
        // ambient side (a brightest channel of about 60 on the tracksuit's green).
        long brightest = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            if (rgba[i + 3] > 127) brightest += std::max({rgba[i], rgba[i + 1], rgba[i + 2]});
        }
        EXPECT_GT(brightest / std::max(1, covered), 90);
        // A picture is shown in its own colours.
        EXPECT_EQ(card.image_Avatar->color, (engine::Vec4{1, 1, 1, 1}));
    }
    const Card_Skin& locked = *p.listSkins_Hair[kHairLocked];
    ASSERT_TRUE(locked.image_Avatar->sprite);
    EXPECT_TRUE(Active(locked.obj_Lock));
    EXPECT_FALSE(Active(p.listSkins_Hair[0]->obj_Lock));
    const engine::Vec4 dimmed = locked.image_Avatar->color;
    EXPECT_LT(dimmed.r, 1.0f);
    EXPECT_GT(dimmed.r, 0.5f) << "a locked skin still shows what it looks like";
}

TEST_F(SkinCardPicturesTest, WithoutAContextTheCardsKeepTheirSwatches) {
    ASSERT_FALSE(engine::GpuContext::alive());
    Launch();
    Run(1.0);
    EXPECT_EQ(SkinCardPictures::drawnCount(), 0);
    EXPECT_EQ(CardsWithPictures(), 0);
    const Card_Skin& card = *popup()->listSkins_Hair[0];
    EXPECT_EQ(card.image_Avatar->color, card.iconColor) << "the owned swatch in its colour";
    ASSERT_NE(popup()->pictures.Get(), nullptr);
    EXPECT_GT(popup()->pictures->waiting(), 0) << "asked for, to be drawn under a context";
}

}  // namespace
}  // namespace game::test
