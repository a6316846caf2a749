// Sprite layouts written by the project's writer and read back by ASprite:
// both frame-module layouts, painting, animation timing, bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/NullCanvas.h"
#include "tools/lib/SpriteWriter.h"

namespace {

class RegionRecorder : public NullCanvas {
public:
    struct Call {
        int sx, sy, w, h, code, x, y;
        unsigned palette;
    };
    std::vector<Call> calls;
    void DrawRegion(CImage*, int sx, int sy, int w, int h, int code, int x, int y, unsigned palette) override {
        calls.push_back({sx, sy, w, h, code, x, y, palette});
    }
};

tools::SpriteLayout SampleLayout() {
    tools::SpriteLayout L;
    for (int i = 0; i < 262; ++i) L.modules.push_back({i % 16 * 4, 8, 16, 10});
    L.modules[3] = {32, 40, 0, 10};  // zero width: never drawn
    tools::SpriteFrame f0;
    f0.fmodules.push_back({0, 10, 0, 0, false});
    f0.fmodules.push_back({261, -3, 4, 2, false});
    tools::SpriteFrame f1;
    f1.fmodules.push_back({0, 5, 6, 1 | 4, true});  // places frame 0
    tools::SpriteFrame f2;
    f2.fmodules.push_back({3, 0, 0, 0, false});
    L.frames = {f0, f1, f2};
    L.frames[0].cl = -2;
    L.frames[0].cb = 7;
    L.ComputeFrameRects();
    tools::SpriteAnim a0;
    a0.aframes = {{0, 3, 0, 0, 0}, {1, 2, 4, -4, 2}};
    L.anims = {a0};
    return L;
}

ASprite* Parse(const std::vector<uint8_t>& bytes) {
    ASprite* s = new ASprite((const char*)bytes.data(), bytes.size(), 0);
    static CMutableImage img(64, 64, 16);
    s->SetCurrentImage(&img);
    return s;
}

TEST(Sprites, BothFrameModuleLayoutsRoundTrip) {
    for (bool six : {true, false}) {
        tools::BspriteOptions opt;
        opt.sixByteFModules = six;
        opt.collisionRects = true;
        tools::SpriteLayout L = SampleLayout();
        if (!six) {  // 4-byte records: 8-bit module numbers
            L.modules.resize(200);
            L.frames[0].fmodules[1].module = 199;
        }
        const std::vector<uint8_t> bytes = tools::WriteBsprite(L, opt);
        ASprite s((const char*)bytes.data(), bytes.size(), 0);
        ASSERT_EQ(s.GetModuleCount(), (int)L.modules.size()) << six;
        ASSERT_EQ(s.GetFrameCount(), 3) << six;
        EXPECT_EQ(s.GetFModules(0), 2);
        EXPECT_EQ(s.GetFrameModuleX(0, 1), -3);
        EXPECT_EQ(s.GetFrameModuleY(0, 1), 4);
        EXPECT_EQ(s.GetFrameModuleWidth(0, 1), 16);
        EXPECT_EQ(s.GetFrameCollisionLeft(0), -2);
        EXPECT_EQ(s.GetFrameCollisionBottom(0), 7);
        EXPECT_EQ(s.GetFrameWidth(0), L.frames[0].rw);
        EXPECT_EQ(s.GetAFrames(0), 2);
        EXPECT_EQ(s.GetAnimFrame(0, 1), 1);
        EXPECT_EQ(s.GetAFrameTime(0, 0), 3);
    }
}

TEST(Sprites, CompactVersionAndZeroPrefix) {
    tools::SpriteLayout L = SampleLayout();
    L.modules.resize(4);
    L.frames[0].fmodules[1].module = 2;
    tools::BspriteOptions compact;
    compact.compactVersion = true;
    std::vector<uint8_t> a = tools::WriteBsprite(L, compact);
    // Header 8 bytes + 4 modules of exactly 8 bytes; frame rectangles 1 byte each.
    ASSERT_EQ(a[0] | (a[1] << 8), 0x03DF);
    ASSERT_EQ(a[2] | (a[3] << 8), 0x430);
    ASprite sa((const char*)a.data(), a.size(), 0);
    EXPECT_EQ(sa.GetModuleWidth(2), 16);
    EXPECT_EQ(sa.GetFrameHeight(0), L.frames[0].rh);

    tools::BspriteOptions plain;
    std::vector<uint8_t> b = tools::WriteBsprite(L, plain);
    // Outside the compact version the module records start with a zero byte and
    // the frame rectangles take 16 bits per value.
    EXPECT_EQ(b.size(), a.size() + 4 + 3 * 4);
    ASprite sb((const char*)b.data(), b.size(), 0);
    EXPECT_EQ(sb.GetFrameCount(), 3);
    EXPECT_EQ(sb.GetModuleWidth(3), 0);
    // A record that starts with a non-zero byte has no prefix: drop module 1's.
    std::vector<uint8_t> c = b;
    ASSERT_EQ(c[8 + 9], 0);      // module 1's prefix
    ASSERT_NE(c[8 + 9 + 1], 0);  // its x begins with a non-zero byte
    c.erase(c.begin() + 8 + 9);
    ASprite sc((const char*)c.data(), c.size(), 0);
    EXPECT_EQ(sc.GetFrameCount(), 3);
    EXPECT_EQ(sc.GetModuleWidth(1), 16);
    EXPECT_EQ(sc.GetFrameModuleX(0, 1), -3);
}

TEST(Sprites, FlagsToTransformIsInverseOfCanvasTable) {
    const int expected[8] = {0, 2, 1, 3, 5, 7, 4, 6};  // index: fx | fy << 1 | rot << 2
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(ASprite::FlagsToTransform(f), expected[f]);
        const int flags = CGraphics::TransformToFlag(ASprite::FlagsToTransform(f));
        // The canvas flags: 1 mirrors left-right, 2 top-bottom, 4 quarter turn.
        EXPECT_EQ(flags & 4, f & 4);
    }
}

TEST(Sprites, PaintingOffsetsFlipsAndNesting) {
    ASprite* s = Parse(tools::WriteBsprite(SampleLayout()));
    s->SetCurrentPalette(2);
    RegionRecorder g;
    s->PaintFrame(&g, 0, 100, 50, 0, 0, 0);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].x, 110);
    EXPECT_EQ(g.calls[0].y, 50);
    EXPECT_EQ(g.calls[0].code, 0);
    EXPECT_EQ(g.calls[0].palette, 2u);
    EXPECT_EQ(g.calls[1].code, 1);  // flip vertically
    EXPECT_EQ(g.calls[1].sx, 261 % 16 * 4);
    g.calls.clear();
    s->PaintFrame(&g, 0, 100, 50, ASprite::FLIP_X, 0, 0);
    EXPECT_EQ(g.calls[0].x, 100 - 10 - 16);
    EXPECT_EQ(g.calls[0].code, 2);
    g.calls.clear();
    // Frame 1 places frame 0 at (5, 6) flipped and rotated.
    s->PaintFrame(&g, 1, 0, 0, 0, 0, 0);
    ASSERT_EQ(g.calls.size(), 2u);
    EXPECT_EQ(g.calls[0].code, ASprite::FlagsToTransform(1 | 4));
    EXPECT_EQ(g.calls[0].x, 5 - 10 - 16);
    g.calls.clear();
    s->PaintFrame(&g, 2, 0, 0, 0, 0, 0);  // zero-width module
    s->PaintFrame(&g, 7, 0, 0, 0, 0, 0);  // no such frame
    s->PaintModule(&g, 999, 0, 0, 0);
    s->PaintAFrame(&g, 3, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(g.calls.empty());
    delete s;
}

TEST(Sprites, AnimationTiming) {
    for (bool loop : {false, true}) {
        ASprite* s = Parse(tools::WriteBsprite(SampleLayout()));
        RegionRecorder g;
        s->SetCurrentAnimation(0, loop);
        std::vector<int> shown;
        for (int call = 1; call <= 7; ++call) {
            shown.push_back(s->GetCurrentAnimationFrame());
            s->PaintAndUpdateCurrentAnimation(&g, 0, 0, 0, 0, 0);
            if (call == 5) {
                EXPECT_EQ(s->IsAnimationDone(), !loop);
            }
        }
        const std::vector<int> once = {0, 0, 0, 1, 1, 1, 1};
        const std::vector<int> looped = {0, 0, 0, 1, 1, 0, 0};
        EXPECT_EQ(shown, loop ? looped : once);
        EXPECT_EQ(s->IsAnimationDone(), !loop);
        delete s;
    }
    ASprite empty;
    RegionRecorder g;
    EXPECT_EQ(empty.PaintAndUpdateCurrentAnimation(&g, 0, 0, 0, 0, 0), -1);
    empty.PaintFrame(&g, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(g.calls.empty());
}

TEST(Sprites, RectangleQueries) {
    ASprite* s = Parse(tools::WriteBsprite(SampleLayout()));
    int r[4];
    s->GetModuleRect(r, 0, 256, 512);
    EXPECT_EQ(r[2], 256 + 16 * 256);
    s->GetFrameRect(r, 0, 0, 0, 0, 0, 0);
    const int rx = s->GetFrameWidth(0);
    EXPECT_EQ(r[2] - r[0], 256 * rx);
    delete s;
}

TEST(Sprites, BadLayoutsGiveEmptySprite) {
    const std::vector<uint8_t> good = tools::WriteBsprite(SampleLayout());
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        ASprite s((const char*)good.data(), cut, 0);
        EXPECT_TRUE(s.IsNull()) << cut;
    }
    // A frame whose frame-module range runs past the block.
    tools::SpriteLayout L = SampleLayout();
    std::vector<uint8_t> bytes = tools::WriteBsprite(L);
    // Find frame 0's count byte: after header (8), modules (262 x 9), F count (2), F x 6, N count (2).
    const size_t frames = 8 + 262 * 9 + 2 + 4 * 6 + 2;
    bytes[frames] = 200;
    ASprite bad((const char*)bytes.data(), bytes.size(), 0);
    EXPECT_TRUE(bad.IsNull());
}

// Frames that place frames many times over: `fanout` records per frame,
// `frames` frames deep, the last one (or every one, with `cycle`) leading back.
tools::SpriteLayout Nested(int frames, int fanout, bool cycle) {
    tools::SpriteLayout L;
    L.modules.push_back({0, 0, 16, 16});
    for (int f = 0; f < frames; ++f) {
        tools::SpriteFrame fr;
        fr.fmodules.push_back({0, 1, 1, 0, false});
        const int next = f + 1 < frames ? f + 1 : (cycle ? 0 : -1);
        for (int i = 0; i < fanout && next >= 0; ++i) fr.fmodules.push_back({next, i % 5, i % 3, i & 3, true});
        L.frames.push_back(fr);
    }
    L.ComputeFrameRects();
    tools::SpriteAnim a;
    a.aframes = {{0, 1, 0, 0, 0}};
    L.anims = {a};
    return L;
}

// Paints frame 0, animation 0 through a slot and every record of frame 0 on
// its own; true when no single call draws more than the budget allows and no
// call does more work than the budget allows: every record read takes one
// from the budget and enters at most one nested frame, so a call reads at
// most the budget's records (one more to find it spent) and enters one frame
// more than that.
void ExpectBoundedPaint(const std::vector<uint8_t>& bytes, const std::string& what) {
    ASprite* s = Parse(bytes);
    ASSERT_FALSE(s->IsNull()) << what;
    const uint64_t kCallWork = 2 * (uint64_t)ASprite::kPaintBudget + 2;
    RegionRecorder g;
    uint64_t before = s->PaintVisits();
    s->PaintFrame(&g, 0, 0, 0, 0, 0, 0);
    EXPECT_LE(g.calls.size(), (size_t)ASprite::kPaintBudget) << what;
    EXPECT_LE(s->PaintVisits() - before, kCallWork) << what << ": records and frames visited by PaintFrame";
    g.calls.clear();
    s->SetCurrentAnimation(0, true);
    before = s->PaintVisits();
    s->PaintAndUpdateCurrentAnimation(&g, 0, 0, ASprite::FLIP_X, 0, 0);
    EXPECT_LE(g.calls.size(), (size_t)ASprite::kPaintBudget) << what;
    EXPECT_LE(s->PaintVisits() - before, kCallWork) << what << ": records and frames visited by the animation";
    g.calls.clear();
    int calls = 0;
    before = s->PaintVisits();
    for (int i = 0; i < s->GetFModules(0) && i < 4; ++i, ++calls) s->PaintFModule(&g, 0, i, 0, 0, 0, 0, 0);
    EXPECT_LE(g.calls.size(), 4u * ASprite::kPaintBudget) << what;
    EXPECT_LE(s->PaintVisits() - before, calls * kCallWork) << what << ": records and frames visited by PaintFModule";
    ::testing::Test::RecordProperty("paint_visits_" + what, std::to_string(s->PaintVisits()));
    delete s;
}

TEST(Sprites, NestedFramesPaintInBoundedTime) {
    // Without a bound these cost fanout^9 module paints (nesting stops at 8).
    struct Case {
        const char* name;
        int frames, fanout;
        bool cycle;
    };
    const Case cases[] = {
        {"self_12", 1, 12, true},      // a frame placing itself 12 times
        {"self_254", 1, 254, true},    // ... 254 times
        {"pair_254", 2, 254, true},    // two frames placing each other
        {"chain_9x254", 9, 254, false},  // no cycle: nine levels of 254
    };
    for (const Case& c : cases) ExpectBoundedPaint(tools::WriteBsprite(Nested(c.frames, c.fanout, c.cycle)), c.name);
}

TEST(Sprites, FuzzTimeOutInputsPaintInBoundedTime) {
    const std::string dir = TOLVANE_FUZZ_REGRESSIONS "/fuzz_bsprite/";
    for (const char* name : {"self-nested-12", "mutual-nested-255", "chain-9x255"}) {
        const std::vector<uint8_t> bytes = testsupport::ReadFile(dir + name);
        ASSERT_FALSE(bytes.empty()) << dir + name;
        ExpectBoundedPaint(bytes, name);
    }
}

TEST(Sprites, NestingWithinTheBudgetPaintsEverything) {
    // Frame 0 places frame 1 n times; frame 1 holds 255 modules. 15 copies
    // (3,840 records) are painted whole; of 17 the first 16 (4,096 records)
    // are painted and the paint stops there.
    for (int copies : {1, 15, 17}) {
        tools::SpriteLayout L;
        L.modules.push_back({0, 0, 4, 4});
        tools::SpriteFrame outer, inner;
        for (int i = 0; i < copies; ++i) outer.fmodules.push_back({1, i * 10, 0, 0, true});
        for (int i = 0; i < 255; ++i) inner.fmodules.push_back({0, i, 0, 0, false});
        L.frames = {outer, inner};
        L.ComputeFrameRects();
        ASprite* s = Parse(tools::WriteBsprite(L));
        RegionRecorder g;
        s->PaintFrame(&g, 0, 0, 0, 0, 0, 0);
        if (copies * 256 <= ASprite::kPaintBudget) {
            EXPECT_EQ(g.calls.size(), (size_t)copies * 255) << copies;
        } else {
            EXPECT_EQ(g.calls.size(), (size_t)ASprite::kPaintBudget - ASprite::kPaintBudget / 256) << copies;
            EXPECT_EQ(g.calls.back().x, (ASprite::kPaintBudget / 256 - 1) * 10 + 254);
        }
        // Each paint call has a budget of its own.
        g.calls.clear();
        s->PaintFrame(&g, 1, 0, 0, 0, 0, 0);
        EXPECT_EQ(g.calls.size(), 255u);
        delete s;
    }
}

}  // namespace
