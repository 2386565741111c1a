/*
 * Plays short call sequences into a RecordingDraw2D and reads back the list it keeps, so no
 * picture has to be compared. Draw, push and pop calls all join one list in call order, which is
 * why the tests pick out entries by index. The clip stack is folded into the entries as they are
 * recorded, while text measuring goes to the loaded font and needs one to be there.
 */
#include <gtest/gtest.h>

#include "platform/render/font.h"
#include "platform/render/recording_draw2d.h"
#include "platform/render/texture.h"

namespace engine::test {
namespace {

TEST(RecordingDraw2DTest, RecordsCallsInOrderWithTheirArguments) {
    RecordingDraw2D draw;
    const auto texture = Texture::Solid({1, 0, 0, 1});
    const Vec2 triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
    TextStyle style;
    style.align = TextAlign::UpperRight;
    style.color = {0, 1, 0, 1};

    draw.Quad({1, 2, 3, 4}, {0.5f, 0.5f, 0.5f, 1}, texture.get(), {0, 0, 0.5f, 0.5f});
    draw.Triangles(triangle, {}, {1, 1, 0, 1});
    draw.Text("Score", {10, 20, 100, 40}, style);

    ASSERT_EQ(draw.calls().size(), 3u);
    const RecordedDraw& quad = draw.calls()[0];
    EXPECT_EQ(quad.kind, Draw2DCall::Quad);
    EXPECT_EQ(quad.rect.width, 3);
    EXPECT_EQ(quad.texture, texture.get());
    EXPECT_EQ(quad.uv.width, 0.5f);
    const RecordedDraw& tri = draw.calls()[1];
    EXPECT_EQ(tri.kind, Draw2DCall::Triangles);
    ASSERT_EQ(tri.positions.size(), 3u);
    EXPECT_EQ(tri.positions[1], Vec2(10, 0));
    EXPECT_TRUE(tri.uvs.empty());
    const RecordedDraw& text = draw.calls()[2];
    EXPECT_EQ(text.kind, Draw2DCall::Text);
    EXPECT_EQ(text.text, "Score");
    EXPECT_EQ(text.style.align, TextAlign::UpperRight);
    // Text takes no colour argument, so the recorded colour has to come from the style.
    EXPECT_EQ(text.color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(draw.Count(Draw2DCall::Quad), 1);

    draw.Clear();
    EXPECT_TRUE(draw.calls().empty());
}

TEST(RecordingDraw2DTest, NestedClipsIntersectAndPopRestores) {
    RecordingDraw2D draw;
    draw.PushClip({0, 0, 100, 100});
    draw.PushClip({50, 50, 100, 100});
    draw.Quad({60, 60, 10, 10}, {1, 1, 1, 1});
    draw.PopClip();
    draw.Quad({0, 0, 10, 10}, {1, 1, 1, 1});
    draw.PopClip();
    draw.Quad({0, 0, 10, 10}, {1, 1, 1, 1});

    const auto& calls = draw.calls();
    // Pushes and pops are recorded too: push, push, quad, pop, quad, pop, quad. The quads are
    // therefore entries 2, 4 and 6.
    ASSERT_EQ(calls.size(), 7u);
    const Rect inner = calls[2].clip;
    EXPECT_TRUE(calls[2].clipped);
    // On each axis 0..100 meets 50..150, which leaves 50..100: start 50, length 50.
    EXPECT_EQ(inner.x, 50);
    EXPECT_EQ(inner.y, 50);
    EXPECT_EQ(inner.width, 50);
    EXPECT_EQ(inner.height, 50);
    EXPECT_EQ(calls[4].clip.width, 100);
    EXPECT_FALSE(calls[6].clipped);
    EXPECT_EQ(draw.clipDepth(), 0);
    // Disjoint clips intersect to nothing, not to a negative size.
    const Rect none = RecordingDraw2D::Intersect({0, 0, 10, 10}, {20, 20, 5, 5});
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
}

TEST(RecordingDraw2DTest, MeasuresWithTheRealFont) {
    RecordingDraw2D draw;
    TextStyle style;
    style.size = 30.0f;
    const Vec2 narrow = draw.MeasureText("iiii", style, 0);
    const Vec2 wide = draw.MeasureText("WWWW", style, 0);
    ASSERT_NE(Font::Get(), nullptr);
    // The estimate would give both the same width; real metrics do not.
    EXPECT_LT(narrow.x * 2.0f, wide.x);
    // One word fits with 5 to spare and two do not, so the text breaks at the space: the width
    // stays that of one word and the height grows by a line.
    const Vec2 wrapped = draw.MeasureText("WWWW WWWW", style, wide.x + 5.0f);
    EXPECT_NEAR(wrapped.x, wide.x, 0.5f);
    EXPECT_GT(wrapped.y, wide.y * 1.5f);
}

}  // namespace
}  // namespace engine::test
