// The toolkit's list view on a headless engine: cell places, the springs at the ends, coasting
// to a halt, snapping with either layout direction, and lists that fit their window.

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "tests/ui/ui_fixture.h"
#include "ui/my_scroll_view.h"

namespace game {
namespace {

constexpr float kStep = 1.0f / 90.0f;

TEST(ScrollViewPlaces, CellsAreCentredOnTheOriginFromThePositiveEnd) {
    struct Case {
        int n;
        float pitch;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {0, 120, {}},
        {1, 120, {0}},
        {2, 120, {60, -60}},
        {3, 120, {120, 0, -120}},
        {4, 120, {180, 60, -60, -180}},
        {5, 50, {100, 50, 0, -50, -100}},
    };
    // Cell i sits at ((n - 1) / 2 - i) x pitch, so four cells start at 1.5 x 120 = 180. These
    // values are exact in floating point, which lets the vectors be compared with plain equality.
    for (const Case& c : cases) {
        EXPECT_EQ(MyScrollView::Places(c.n, c.pitch), c.expected) << c.n << " cells";
    }
}

// A horizontal list of `cells` cells of 100 x 80 with a gap of 20 in a window `window` wide.
class ScrollViewTest : public engine::test::UiTest {
  protected:
    // The pitch is 100 + 20 = 120, so n cells are n x 120 - 20 long. Every call builds its own
    // canvas and view, and tests that loop destroy the list and run a frame before making the
    // next.
    MyScrollView& Make(int cells, float window, int fillOrigin, bool snap) {
        engine.templates().Register("Cell", [](engine::World& w) -> engine::GameObject& {
            engine::GameObject& cell = w.CreateObject("Cell");
            cell.AddComponent<engine::RectTransform>().sizeDelta = {100, 80};
            return cell;
        });
        engine::Canvas& canvas = engine::ui::CreateCanvas(world(), "C");
        engine::RectTransform& view =
            engine::ui::CreateElement(world(), "View", canvas.transform(), {0, 0}, {window, 100});
        // This size is only a start: Init() sets the content's width from the number of cells.
        engine::RectTransform& content =
            engine::ui::CreateElement(world(), "Content", view.transform(), {0, 0}, {10, 10});
        MyScrollView& list = view.gameObject().AddComponent<MyScrollView>();
        // The content, template, spacing and fill origin have to be in place before Init(), which
        // creates the cells and lays them out from them.
        list.content = engine::Ref<engine::RectTransform>(content);
        list.prefabItem = engine.templates().Get("Cell");
        list.spacing = 20;
        list.fillOrigin = fillOrigin;
        list.IsSnap = snap;
        list.OnStageChange = [this](int index) { reported.push_back(index); };
        list.Init(cells);
        return list;
    }
    // A drag of `amount` units over `frames` frames, then the release.
    void Fling(MyScrollView& list, float amount, int frames) {
        // The handlers are called directly and the movement goes through DragBy() in list units,
        // so no screen positions are involved. No frame runs after OnEndDrag(), which lets a test
        // look at the state right at release.
        list.OnPointerDown({});
        list.OnBeginDrag({});
        for (int i = 0; i < frames; ++i) {
            list.DragBy(amount / static_cast<float>(frames), kStep);
            RunFrames(1);
        }
        list.OnEndDrag({});
    }
    // The cell the list shows in its centre (the one with the greatest closeness).
    static int Centred(const MyScrollView& list) {
        int best = -1;
        float closest = -1e9f;
        for (int i = 0; i < static_cast<int>(list.listPosition.size()); ++i) {
            // A cell's distance from the window's centre is the list position plus its place,
            // mirrored by the fill origin. Dividing by 240 does not change which cell wins; on a
            // tie the lower index stays, and an empty list gives -1.
            const float place = static_cast<float>(list.fillOrigin) * list.listPosition[i].x;
            const float closeness = 1.0f - std::abs(list.Position() + place) / 240.0f;
            if (closeness > closest) {
                closest = closeness;
                best = i;
            }
        }
        return best;
    }
    std::vector<int> reported;
};

TEST_F(ScrollViewTest, InitNamesTheCellsAndPutsThemAtTheirPlaces) {
    for (const int fillOrigin : {-1, 1}) {
        MyScrollView& list = Make(3, 200, fillOrigin, false);
        ASSERT_EQ(list.cells.size(), 3u);
        EXPECT_EQ(list.cells[0]->gameObject().name(), "Cell (0)");
        EXPECT_FLOAT_EQ(list.sizePerItem, 120.0f);
        EXPECT_FLOAT_EQ(list.content->sizeDelta.x, 340.0f);
        // The limit is half of what sticks out of the window: (340 - 200) / 2 = 70.
        EXPECT_FLOAT_EQ(list.Limit(), 70.0f);
        const float first =
            list.cells[0]->GetComponent<engine::RectTransform>()->anchoredPosition.x;
        EXPECT_FLOAT_EQ(first, 120.0f * static_cast<float>(fillOrigin));
        world().Destroy(list.gameObject());
        RunFrames(1);
    }
}

TEST_F(ScrollViewTest, AShortListSpringsBackToItsStart) {
    for (const int fillOrigin : {-1, 1}) {
        MyScrollView& list = Make(2, 600, fillOrigin, false);  // 220 long in a 600 window
        // The limit is negative for a short list: (220 - 600) / 2 = -190. With fill origin -1 the
        // rest position is -190, which puts the first cell's centre at -250 and its left edge at
        // -300, flush with the window's edge.
        const float rest = static_cast<float>(fillOrigin) * -list.Limit();
        Fling(list, 150, 10);
        RunFrames(180);
        EXPECT_NEAR(list.Position(), rest, 0.2f) << "fill origin " << fillOrigin;
        EXPECT_FALSE(list.isScrolling);
        world().Destroy(list.gameObject());
        RunFrames(1);
    }
}

TEST_F(ScrollViewTest, AListThatFitsItsWindowHasAFiniteNormalizedPosition) {
    // Three cells are 340 long: a window of 340 fits them exactly; one of 500 is longer.
    for (const float window : {340.0f, 500.0f}) {
        MyScrollView& list = Make(3, window, -1, false);
        EXPECT_LE(list.Limit(), 0.0f);
        // A list that fits has no travel to take a share of, so the answer is 0, not NaN or
        // infinity. Setting 0.7 below likewise leaves the list at its start: 0 for the window of
        // 340 and -80 for 500.
        EXPECT_FLOAT_EQ(list.NormalizedPosition(), 0.0f) << window;
        list.SetNormalizedPosition(0.7f);
        EXPECT_TRUE(std::isfinite(list.Position())) << window;
        EXPECT_FLOAT_EQ(list.Position(), -1.0f * -list.Limit());
        Fling(list, -90, 6);
        RunFrames(120);
        EXPECT_TRUE(std::isfinite(list.Position()));
        EXPECT_NEAR(list.Position(), -1.0f * -list.Limit(), 0.2f);
        world().Destroy(list.gameObject());
        RunFrames(1);
    }
}

TEST_F(ScrollViewTest, ALongListStopsCoastingAndStaysWithinItsEnds) {
    MyScrollView& list = Make(9, 300, -1, false);  // 1060 long: limit 380
    Fling(list, -60, 4);
    EXPECT_TRUE(list.isInertia);
    int frames = 0;
    // The cap of 900 frames, ten seconds, makes a list that never halts fail the test where it
    // would otherwise hang.
    while (list.isScrolling && frames < 900) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_FALSE(list.isScrolling) << "the coasting comes to a halt";
    EXPECT_LT(frames, 900);
    RunFrames(120);
    EXPECT_LE(std::abs(list.Position()), list.Limit() + 0.2f);
    const float normalized = list.NormalizedPosition();
    EXPECT_GE(normalized, 0.0f);
    EXPECT_LE(normalized, 1.0f);
}

TEST_F(ScrollViewTest, ASnappingListSettlesOnTheCellItReportsWithEitherFillOrigin) {
    for (const int fillOrigin : {-1, 1}) {
        // The vector is shared by the lists of both passes, so it is emptied before the single
        // report is counted.
        reported.clear();
        MyScrollView& list = Make(5, 300, fillOrigin, true);
        list.curIndex = 2;
        list.SetPosition(list.CentringPosition(2));
        // The same leftward fling moves towards higher indices with fill origin -1 and towards
        // lower ones with 1, so the test only asks that the index has changed.
        Fling(list, -600, 6);
        int frames = 0;
        while (list.isScrolling && frames < 900) {
            RunFrames(1);
            ++frames;
        }
        // The extra frames would also expose a second report arriving after the list has halted.
        RunFrames(120);
        ASSERT_EQ(reported.size(), 1u) << "reported once, fill origin " << fillOrigin;
        EXPECT_EQ(reported.front(), list.curIndex);
        EXPECT_NE(list.curIndex, 2) << "the fling moved it";
        EXPECT_EQ(Centred(list), list.curIndex)
            << "the cell in the middle is the one reported, fill origin " << fillOrigin;
        EXPECT_NEAR(list.Position(), list.CentringPosition(list.curIndex), 0.2f);

        // A tap on a cell takes the list there.
        list.LefpToStage(4);
        RunFrames(180);
        // Centring the last cell goes past the ends that hold a free list: its place is 240 from
        // the middle, while the limit here is (580 - 300) / 2 = 140.
        EXPECT_EQ(Centred(list), 4) << "fill origin " << fillOrigin;
        EXPECT_EQ(reported.back(), 4);
        world().Destroy(list.gameObject());
        RunFrames(1);
    }
}

TEST_F(ScrollViewTest, StagesStepWithinTheList) {
    MyScrollView& list = Make(3, 300, -1, true);
    list.PreviousStage();
    EXPECT_TRUE(reported.empty()) << "already at the first";
    list.NextStage();
    list.NextStage();
    list.NextStage();
    // The third step is at the last cell and reports nothing. No frames are run, so the reports
    // are made inside the calls themselves.
    EXPECT_EQ(reported, (std::vector<int>{1, 2}));
    // This reports the current index again even though it has not changed, hence three reports in
    // all.
    list.UpdateCellState();
    EXPECT_EQ(reported.back(), 2);
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(ScrollViewTest, RemovingACellFadesItAndSlidesTheOthers) {
    MyScrollView& list = Make(3, 300, -1, false);
    MyScrollViewEffect& effect = list.gameObject().AddComponent<MyScrollViewEffect>();
    effect.scrollView = engine::Ref<MyScrollView>(list);
    bool done = false;
    effect.RemoveIndex(0, [&done] { done = true; });
    RunFrames(90 * 2);
    EXPECT_TRUE(done);
    ASSERT_EQ(list.cells.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const float x = list.cells[i]->GetComponent<engine::RectTransform>()->anchoredPosition.x;
        // The places are worked out afresh for two cells: {120, 0, -120} becomes {60, -60}. With
        // fill origin -1 the remaining cells slide from 0 and 120 to -60 and 60.
        EXPECT_NEAR(x, -list.listPosition[i].x, 0.01f) << i;
    }
    EXPECT_FLOAT_EQ(list.listPosition[0].x, 60.0f);
}

}  // namespace
}  // namespace game
