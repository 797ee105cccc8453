// UI quad batching and the wipe's coverage.
#include "platform/render/ui_quads.h"

#include <gtest/gtest.h>

#include "platform/render/sprites.h"
#include "platform/render/wipe.h"

using namespace engine;

namespace {
const glm::vec4 kWhite{1.0f};
}

TEST(UiQuads, QuadsShareBatchesUntilTheClipChanges) {
    UiQuads ui;
    ui.Clear(1080, 1920);
    // Rounded shapes, sprites and glyphs can share one batch, as the kind travels with the
    // vertices. Three quads at six indices each make 18.
    ui.Rounded({10, 10, 100, 50}, kWhite, 12);
    ui.Sprite({200, 10, 64, 64}, *SpriteId("star"), kWhite);
    ui.Glyph({300, 10, 20, 30}, {0, 0}, {0.1f, 0.1f}, kWhite);
    ui.PushClip({0, 500, 1080, 400});
    ui.Rounded({20, 600, 100, 50}, kWhite, 8);
    ui.Rounded({20, 700, 100, 50}, kWhite, 8);
    ui.PushClip({0, 650, 540, 1000});  // nested: intersects with the outer viewport
    ui.Rounded({20, 700, 100, 50}, kWhite, 8);
    ui.PopClip();
    ui.Rounded({20, 800, 100, 50}, kWhite, 8);
    ui.PopClip();
    ui.Rounded({20, 1500, 100, 50}, kWhite, 8);

    const auto& b = ui.batches();
    ASSERT_EQ(b.size(), 5u);
    EXPECT_FALSE(b[0].clipped);
    EXPECT_EQ(b[0].indexCount, 18u);
    EXPECT_TRUE(b[1].clipped);
    EXPECT_EQ(b[1].indexCount, 12u);
    EXPECT_EQ(b[1].clip, (Rect{0, 500, 1080, 400}));
    // The inner clip spans y from 650 to 1650 and the outer one 500 to 900, so 650 to 900 remains,
    // 250 high. The width is the narrower 540.
    EXPECT_EQ(b[2].clip, (Rect{0, 650, 540, 250}));
    // The clip is the same as in the second batch, but the quad gets a new batch, because merging
    // it back would change the drawing order.
    EXPECT_EQ(b[3].clip, b[1].clip) << "popping the inner clip goes back to the outer one";
    EXPECT_FALSE(b[4].clipped);
    EXPECT_EQ(ui.quadCount(), 8u);
    EXPECT_EQ(ui.indices().size(), 48u);
    // Batches must follow each other in the index buffer without gaps or overlap.
    for (size_t i = 1; i < b.size(); ++i)
        EXPECT_EQ(b[i].firstIndex, b[i - 1].firstIndex + b[i - 1].indexCount);
}

TEST(UiQuads, DropsWhatCannotShow) {
    UiQuads ui;
    ui.Clear(1080, 1920);
    ui.PushClip({0, 0, 500, 500});
    ui.Rounded({600, 600, 100, 100}, kWhite, 0);      // outside the clip
    ui.Rounded({10, 10, 100, 100}, {1, 1, 1, 0}, 0);  // fully transparent
    ui.Rounded({10, 10, 0, 100}, kWhite, 0);          // no area
    ui.PopClip();
    ui.Rounded({-300, 10, 100, 100}, kWhite, 0);                                     // off screen
    ui.Wipe({0, 0, 1920, 1920}, {0, 0, 0, 1}, 1.0f, {0.5f, 0.5f}, wipe::kSoftness);  // open wipe
    EXPECT_EQ(ui.quadCount(), 0u);
    EXPECT_TRUE(ui.batches().empty());
    // The same wipe at radius 0.3 is kept, so it was the open radius that removed the one before,
    // not its size or colour.
    ui.Wipe({0, 0, 1920, 1920}, {0, 0, 0, 1}, 0.3f, {0.5f, 0.5f}, wipe::kSoftness);
    EXPECT_EQ(ui.quadCount(), 1u);
}

TEST(UiQuads, ClearKeepsCapacity) {
    UiQuads ui;
    ui.Clear(100, 100);
    for (int i = 0; i < 100; ++i) ui.Rounded({0, 0, 10, 10}, kWhite, 0);
    const UiVertex* before = ui.vertices().data();
    ui.Clear(100, 100);
    for (int i = 0; i < 100; ++i) ui.Rounded({0, 0, 10, 10}, kWhite, 0);
    // An unchanged address means the second round, with the same number of quads, did not
    // reallocate. The old pointer is compared but never read through.
    EXPECT_EQ(ui.vertices().data(), before) << "a steady UI reuses its buffers";
}

TEST(Sprites, KeysAreKnownAndDistinctShapesHaveDistinctIds) {
    for (std::string_view key : SpriteKeys()) EXPECT_TRUE(SpriteId(key).has_value()) << key;
    // Two keys may name one shape, as here, so ids are not unique per key. Lookup is also
    // case-sensitive, so callers must pass lower-case keys.
    EXPECT_EQ(SpriteId("face"), SpriteId("smile"));
    EXPECT_NE(SpriteId("star"), SpriteId("heart"));
    EXPECT_FALSE(SpriteId("Star").has_value());
}

struct WipeCase {
    const char* name;
    float radius;
    glm::vec2 centre;
    glm::vec2 point;
    float coverage;  // expected: 0 visible, 1 hidden
};

TEST(Wipe, CoverageMatchesTheMaterial) {
    // The radius is not simply compared with the distance. At 1 everything is visible, even a
    // point about 4.24 from the centre, and at 0 even the centre itself is hidden. In between,
    // distance decides: 0.03 lies inside a radius of 0.1 and 0.2 lies outside it.
    const WipeCase cases[] = {
        {"open, at a corner", 1.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, 0.0f},
        {"open, centre far outside", 1.0f, {3.0f, -2.0f}, {0.0f, 1.0f}, 0.0f},
        {"nearly open, centre at a corner, far edge", 0.98f, {0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f},
        {"closed, at the centre", 0.0f, {0.5f, 0.5f}, {0.5f, 0.5f}, 1.0f},
        {"closed, anywhere", 0.0f, {0.3f, 0.7f}, {0.9f, 0.1f}, 1.0f},
        {"half, at the centre", 0.5f, {0.5f, 0.5f}, {0.5f, 0.5f}, 0.0f},
        {"0.4, at a corner", 0.4f, {0.5f, 0.5f}, {1.0f, 1.0f}, 1.0f},
        {"small circle around the player", 0.1f, {0.2f, 0.6f}, {0.2f, 0.63f}, 0.0f},
        {"just outside it", 0.1f, {0.2f, 0.6f}, {0.2f, 0.8f}, 1.0f},
    };
    for (const WipeCase& c : cases)
        EXPECT_NEAR(wipe::Coverage(c.point, c.radius, c.centre), c.coverage, 1e-5f) << c.name;
}

TEST(Wipe, EdgeIsSoftAndMonotonic) {
    float last = 0.0f;
    bool sawBetween = false;
    for (int i = 0; i <= 200; ++i) {
        // The samples walk right from the centre to a distance of 0.5 in steps of 0.0025, fine
        // enough to land several times within the soft edge near 0.2. Coverage may only rise on
        // the way, apart from rounding.
        float d = 0.5f * static_cast<float>(i) / 200.0f;
        float c = wipe::Coverage({0.5f + d, 0.5f}, 0.2f, {0.5f, 0.5f});
        EXPECT_GE(c, last - 1e-6f);
        if (c > 0.05f && c < 0.95f) sawBetween = true;
        last = c;
    }
    EXPECT_TRUE(sawBetween) << "the edge fades instead of cutting";
    EXPECT_FLOAT_EQ(last, 1.0f);
}
