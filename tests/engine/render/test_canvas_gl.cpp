// The GL canvas on a headless ES 2.0 context: sprite frames and text land on
// the expected pixels, regions are batched by texture and colour with the draw
// order kept by depth, font batches come last, and full batches flush.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/GLFont.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/system/MemoryTally.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "tests/engine/render/EglFixture.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/SpriteWriter.h"


namespace {

const int kW = gltest::EglContext::kWidth;   // 854
const int kH = gltest::EglContext::kHeight;  // 480

class CanvasGL : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!gltest::EglContext::Ready()) return;
        gltest::UseSourceShaders();
        if (!g_pGL) g_pGL = new OpenGLES::OpenGLES2::OpenGLES20Context();
    }
    void SetUp() override {
        ASSERT_TRUE(gltest::EglContext::Ready());
        canvas = new CGraphicsGL();
        g_pGL->glClearColor(0, 0, 0, 1);
        g_pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        delete canvas;
        // Unbind first: Mesa keeps a deleted texture alive while it is bound.
        g_pGL->glBindTexture(GL_TEXTURE_2D, 0);
        for (CGLImage* i : images) delete i;
    }
    // An image of solid colours, uploaded the way the sprites are (bottom row first).
    CGLImage* Upload(const tools::RgbaImage& img) {
        const std::vector<uint8_t> gtx = tools::WriteGtx(img, tools::kGtxRgba8888, true);
        CGLImage* i = new CGLImage(gtx.data(), gtx.size(), false, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f, false);
        images.push_back(i);
        return i;
    }
    CGLImage* Solid(uint32_t argb, int w = 16, int h = 16) { return Upload(tools::RgbaImage(w, h, argb)); }
    // Canvas coordinates (y down) to a pixel read back from the framebuffer.
    static uint32_t Pixel(int x, int y) {
        uint8_t p[4] = {};
        glReadPixels(x, kH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
    }
    void Begin(bool batch) {
        canvas->EnableBatch(batch);
        canvas->BeginDraw2D(kH, kW);
    }

    CGraphicsGL* canvas = nullptr;
    std::vector<CGLImage*> images;
};

TEST_F(CanvasGL, SpriteFramePixels) {
    // Atlas: module 0 red 16 x 16 at (0, 0), module 1 blue 8 x 8 at (16, 0).
    tools::RgbaImage atlas(32, 16, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) atlas.Set(x, y, 0xFFFF0000);
    for (int y = 0; y < 8; ++y)
        for (int x = 16; x < 24; ++x) atlas.Set(x, y, 0xFF0000FF);
    tools::SpriteLayout L;
    L.modules = {{0, 0, 16, 16}, {16, 0, 8, 8}};
    tools::SpriteFrame f;
    f.fmodules = {{0, 0, 0, 0, false}, {1, 4, 4, 0, false}};
    L.frames = {f};
    L.ComputeFrameRects();
    const std::vector<uint8_t> bytes = tools::WriteBsprite(L);
    ASprite sprite((const char*)bytes.data(), bytes.size(), 0);
    sprite.SetCurrentImage(Upload(atlas));
    for (bool batch : {false, true}) {
        g_pGL->glClear(GL_COLOR_BUFFER_BIT);
        Begin(batch);
        sprite.PaintFrame(canvas, 0, 100, 50, 0, 0, 0);
        canvas->EndDraw2D(false);
        EXPECT_EQ(Pixel(101, 51), 0xFF0000u) << batch;
        EXPECT_EQ(Pixel(115, 65), 0xFF0000u) << batch;
        EXPECT_EQ(Pixel(106, 56), 0x0000FFu) << batch;  // module 1 at (4, 4) on top
        EXPECT_EQ(Pixel(111, 61), 0x0000FFu) << batch;
        EXPECT_EQ(Pixel(99, 50), 0x000000u) << batch;
        EXPECT_EQ(Pixel(116, 50), 0x000000u) << batch;
    }
}

TEST_F(CanvasGL, TextLinePixels) {
    // Glyph sprite: 'I' is a 3 x 10 white bar in a 5-pixel-wide module.
    tools::RgbaImage atlas(16, 16, 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 1; x < 4; ++x) atlas.Set(x, y, 0xFFFFFFFF);
    tools::SpriteLayout L;
    L.modules = {{0, 0, 5, 10}};
    for (int i = 0; i < 167; ++i) {
        tools::SpriteFrame fr;
        fr.fmodules = {{0, 0, 0, 0, false}};
        fr.rw = 5;
        fr.rh = 10;
        L.frames.push_back(fr);
    }
    const std::vector<uint8_t> bytes = tools::WriteBsprite(L);
    ASprite* sprite = new ASprite((const char*)bytes.data(), bytes.size(), 0);
    CFont font;
    font.InitFont(sprite, nullptr);
    sprite->SetCurrentImage(Upload(atlas));
    font.SetCharSpacing(1);
    font.SetFontColor(2);  // red
    Begin(true);
    char text[] = "II I";
    font.DrawString(canvas, text, 200, 100, 0);
    canvas->EndDraw2D(false);
    // Bars at x 201-203 and 207-209; after the blank (5 + 1) the third at 219-221.
    EXPECT_EQ(Pixel(202, 105), 0xFF0000u);
    EXPECT_EQ(Pixel(208, 105), 0xFF0000u);
    EXPECT_EQ(Pixel(205, 105), 0x000000u);
    EXPECT_EQ(Pixel(214, 105), 0x000000u);
    EXPECT_EQ(Pixel(220, 105), 0xFF0000u);
    EXPECT_EQ(Pixel(202, 111), 0x000000u);
    font.InitFont(nullptr, nullptr);
}

TEST_F(CanvasGL, BatchingByTextureKeepsOrder) {
    CGLImage* red = Solid(0xFFFF0000);
    CGLImage* green = Solid(0xFF00FF00);
    gltest::GlRecorder rec(gltest::GlRecorder::Forward);
    Begin(true);
    canvas->DrawRegion(red, 0, 0, 16, 16, 0, 10, 10, 0);    // A
    canvas->DrawRegion(green, 0, 0, 16, 16, 0, 18, 10, 0);  // B over A
    canvas->DrawRegion(red, 0, 0, 16, 16, 0, 26, 10, 0);    // C over B
    EXPECT_EQ(canvas->GetBatchCount(), 2);
    EXPECT_EQ(rec.Count("DrawElements"), 0);
    canvas->EndDraw2D(false);
    EXPECT_EQ(rec.Count("DrawElements"), 2);
    EXPECT_EQ(Pixel(12, 12), 0xFF0000u);
    EXPECT_EQ(Pixel(20, 12), 0x00FF00u);  // B covers A
    EXPECT_EQ(Pixel(30, 12), 0xFF0000u);  // C covers B
    // The same texture in two colours forms two batches.
    Begin(true);
    canvas->m_color = 0xFFFFFFFF;
    canvas->DrawRegion(red, 0, 0, 16, 16, 0, 10, 40, 0);
    canvas->m_color = 0x80FFFFFF;
    canvas->DrawRegion(red, 0, 0, 16, 16, 0, 30, 40, 0);
    EXPECT_EQ(canvas->GetBatchCount(), 2);
    canvas->EndDraw2D(false);
}

TEST_F(CanvasGL, FontBatchesDrawLast) {
    CGLImage* red = Solid(0xFFFF0000);
    CGLImage* glyphs = Solid(0xFF0000FF);
    EXPECT_TRUE(canvas->AddFontImages((int)glyphs->GetTexture()));
    EXPECT_FALSE(canvas->AddFontImages((int)glyphs->GetTexture()));
    // Without batching the calls keep their order: text first, then the panel over it.
    Begin(false);
    canvas->DrawRegion(glyphs, 0, 0, 16, 16, 0, 50, 50, 0);
    canvas->DrawRegion(red, 0, 0, 16, 16, 0, 50, 50, 0);
    canvas->EndDraw2D(false);
    EXPECT_EQ(Pixel(55, 55), 0xFF0000u);
    // With batching the font batch is drawn after the others; the depth test
    // still keeps the later panel on top where they overlap, while a glyph
    // drawn after the panel shows.
    g_pGL->glClear(GL_COLOR_BUFFER_BIT);
    Begin(true);
    canvas->DrawRegion(red, 0, 0, 16, 16, 0, 100, 50, 0);
    canvas->DrawRegion(glyphs, 0, 0, 16, 16, 0, 108, 50, 0);
    canvas->EndDraw2D(false);
    EXPECT_EQ(Pixel(112, 55), 0x0000FFu);
    EXPECT_EQ(Pixel(102, 55), 0xFF0000u);
    EXPECT_TRUE(canvas->RemoveFontImages((int)glyphs->GetTexture()));
    EXPECT_FALSE(canvas->RemoveFontImages((int)glyphs->GetTexture()));
}

TEST_F(CanvasGL, FullBatchesFlushInsteadOfOverflowing) {
    CGLImage* red = Solid(0xFFFF0000, 4, 4);
    gltest::GlRecorder rec(gltest::GlRecorder::Forward);
    Begin(true);
    // 600 quads of one texture and colour: one flush at the 513th.
    for (int i = 0; i < 600; ++i) canvas->DrawRegion(red, 0, 0, 4, 4, 0, (i % 100) * 8, (i / 100) * 8, 0);
    EXPECT_EQ(rec.Count("DrawElements"), 1);
    canvas->EndDraw2D(false);
    EXPECT_EQ(rec.Count("DrawElements"), 2);
    EXPECT_EQ(Pixel(1, 1), 0xFF0000u);      // first quad
    EXPECT_EQ(Pixel(793, 41), 0xFF0000u);   // last quad
    // 40 colours: the 33rd (texture, colour) pair flushes the 32 collected.
    rec.Clear();
    Begin(true);
    for (int i = 0; i < 40; ++i) {
        canvas->m_color = 0xFF000000u | (unsigned)(i + 1);
        canvas->DrawRegion(red, 0, 0, 4, 4, 0, i * 8, 100, 0);
    }
    EXPECT_EQ(rec.Count("DrawElements"), 32);
    EXPECT_EQ(canvas->GetBatchCount(), 8);
    canvas->EndDraw2D(false);
    EXPECT_EQ(rec.Count("DrawElements"), 40);
}

TEST_F(CanvasGL, FillsClipAndColour) {
    Begin(false);
    canvas->SetClip(-10, 0, 60, 40);  // the GL canvas keeps a negative left edge
    EXPECT_EQ(canvas->m_clipLeft, -10);
    canvas->m_color = 0xFF00FF00;
    canvas->FillRect(0, 0, 100, 100);
    canvas->ResetClip();
    EXPECT_EQ(canvas->m_clipRight, 854);
    EXPECT_EQ(canvas->m_clipBottom, 480);
    canvas->EndDraw2D(false);
    EXPECT_EQ(Pixel(10, 10), 0x00FF00u);
    EXPECT_EQ(Pixel(49, 39), 0x00FF00u);
    EXPECT_EQ(Pixel(51, 10), 0x000000u);
    EXPECT_EQ(Pixel(10, 41), 0x000000u);
    // BeginDraw2D resets the colour; DrawRegionWithVertex leaves it white.
    canvas->m_color = 0xFF123456;
    Begin(false);
    EXPECT_EQ(canvas->m_color, 0xFFFFFFFFu);
    canvas->m_color = 0xFF123456;
    canvas->DrawRegionWithVertex(Solid(0xFFFFFFFF), 0, 0, 16, 16, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(canvas->m_color, 0xFFFFFFFFu);
    canvas->EndDraw2D(false);
}

TEST_F(CanvasGL, TransformFiveOnThisCanvas) {
    // 2 x 1 source: left texel red, right texel blue. Code 5 here shows the top
    // row along the left edge running upwards: red at the bottom, blue at the top.
    tools::RgbaImage img(2, 1);
    img.Set(0, 0, 0xFFFF0000);
    img.Set(1, 0, 0xFF0000FF);
    const std::vector<uint8_t> gtx = tools::WriteGtx(img, tools::kGtxRgba8888, true);
    CGLImage* tex = new CGLImage(gtx.data(), gtx.size(), false, 0x2600 /* nearest */, 0x2600, MIPMAP_NONE, 1.0f, false);
    images.push_back(tex);
    Begin(false);
    canvas->DrawRegion(tex, 0, 0, 2, 1, 5, 300, 300, 0);  // drawn 1 wide, 2 high
    canvas->EndDraw2D(false);
    // Filtering may mix a little of the neighbour texel in.
    EXPECT_GT((Pixel(300, 301) >> 16) & 255, 200u);
    EXPECT_LT(Pixel(300, 301) & 255, 40u);
    EXPECT_GT(Pixel(300, 300) & 255, 200u);
    EXPECT_LT((Pixel(300, 300) >> 16) & 255, 40u);
}

// Paletted and PVRTC files upload through the CPU expansion when Mesa lacks
// the extensions: the palette's 0xF81F entry is transparent, PVRTC colours survive.
TEST_F(CanvasGL, PalettedAndPvrtcUploads) {
    tools::RgbaImage pic(16, 16, 0xFFFF0000);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) pic.Set(x, y, 0);  // right half transparent
    for (tools::GtxFormat fmt : {tools::kGtxPalette8, tools::kGtxPalette4}) {
        const std::vector<uint8_t> gtx = tools::WriteGtx(pic, fmt, true);
        CGLImage* img = new CGLImage(gtx.data(), gtx.size(), false, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f, false);
        images.push_back(img);
        ASSERT_FALSE(img->IsNull());
        EXPECT_EQ(img->m_bpp, fmt == tools::kGtxPalette8 ? 8 : 4);
        Begin(false);
        canvas->m_color = 0xFF00FF00;
        canvas->FillRect(0, 0, 100, 100);
        canvas->m_color = 0xFFFFFFFF;
        canvas->DrawRegion(img, 0, 0, 16, 16, 0, 20, 20, 0);
        canvas->EndDraw2D(false);
        EXPECT_EQ(Pixel(22, 25), 0xFF0000u) << fmt;
        EXPECT_EQ(Pixel(33, 25), 0x00FF00u) << fmt;
    }
    tools::RgbaImage blue(32, 32, 0xFF2040C0);
    for (bool two : {false, true}) {
        const std::vector<uint8_t> pvr = tools::WritePvr(blue, two, false);
        CGLImage* img = new CGLImage(pvr.data(), pvr.size(), false, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f, true);
        images.push_back(img);
        ASSERT_FALSE(img->IsNull());
        EXPECT_EQ(img->GetWidth(), 32);
        EXPECT_EQ(img->m_bpp, two ? 2 : 4);
        Begin(false);
        canvas->DrawRegion(img, 0, 0, 32, 32, 0, 200, 200, 0);
        canvas->EndDraw2D(false);
        const uint32_t p = Pixel(216, 216);
        EXPECT_NEAR((int)((p >> 16) & 255), 0x20, 10) << two;
        EXPECT_NEAR((int)((p >> 8) & 255), 0x40, 10) << two;
        EXPECT_NEAR((int)(p & 255), 0xC0, 10) << two;
    }
    // A file cut short gives a null image of size 0.
    const std::vector<uint8_t> gtx = tools::WriteGtx(pic, tools::kGtxRgba8888, true);
    CGLImage cut(gtx.data(), gtx.size() - 5, false, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f, false);
    EXPECT_TRUE(cut.IsNull());
    EXPECT_EQ(cut.GetWidth(), 0);
    CGLImage scaled(gtx.data(), gtx.size(), false, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 2.0f, false);
    EXPECT_EQ(scaled.GetWidth(), 8);
}

// The generated sample data: every sheet the screens use loads with the frame
// and animation numbers they name, and the fonts draw legible text.
TEST_F(CanvasGL, GeneratedSpritesAndFonts) {
    const char* dir = std::getenv("TOLVANE_DATA_DIR");
    struct stat st;
    if (!dir || stat((std::string(dir) + "/res.pak").c_str(), &st) != 0) GTEST_SKIP() << "no sample data";
    InitPathRoots();
    CResFile res;
    ASSERT_EQ(res.Open("res.pak"), 1);
    CResourceManager mgr;
    mgr.AddResFile(&res, 1);
    SetGameResourceManager(&mgr);
    struct Need {
        const char* name;
        int frames, anims;
    };
    const Need needs[] = {{"menu_2011\\MenuBG", 22, 14},  {"menu_2011\\MenuBG_01", 42, 1},
                          {"menu_2011\\MenuBG_02", 8, 8},  {"menu_2011\\Interface", 38, 5},
                          {"Interface", 38, 5},             {"menu_select", 1, 5},
                          {"flag_select", 29, 4},           {"menu_2011\\pause", 1, 1},
                          {"menu_2011\\Interface_VKB", 1, 1}, {"menu_2011\\Interface_Replay", 1, 1},
                          {"menu_2011\\Interface_Light", 1, 1}, {"menu_2011\\Interface_Ball", 1, 1},
                          {"menu_2011\\MenuBG_Settings2", 1, 1}, {"menu_2011\\MenuBG_Settings4", 1, 1},
                          {"menu_2011\\MenuBG_Settings6", 1, 1}, {"Interface_Cups", 1, 1},
                          {"menu_2011\\font_11", 167, 0}, {"font_11", 167, 0},
                          {"menu_2011\\font_14", 167, 0}, {"menu_2011\\font_16", 167, 0},
                          {"menu_2011\\font_18", 167, 0}, {"menu_2011\\font_18_black", 167, 0}};
    for (const Need& n : needs) {
        ASprite s(n.name, 1.0f, 1, false);
        EXPECT_GE(s.GetFrameCount(), n.frames) << n.name;
        EXPECT_GE(s.GetAnimationCount(), n.anims) << n.name;
        ASSERT_NE(s.GetCurrentImage(), nullptr) << n.name;
        EXPECT_GT(s.GetCurrentImage()->GetWidth(), 0) << n.name;
    }
    CFont font;
    font.Load("menu_2011\\font_14", 4, 1.0f);
    font.SetFontId(3);
    Begin(true);
    char text[] = "Tolvane 2011";
    font.DrawString(canvas, text, 20, 20, 0);
    canvas->EndDraw2D(false);
    int lit = 0;
    for (int y = 18; y < 40; ++y)
        for (int x = 18; x < 140; ++x) lit += Pixel(x, y) > 0x808080u;
    EXPECT_GT(lit, 60);
    font.UpdateStringSizeEN(text, true);
    EXPECT_GT(font.GetMeasuredWidth(), 60);
    EXPECT_LT(font.GetMeasuredWidth(), 140);

    CGLFontAR ar;
    ar.Init();
    EXPECT_GT(ar.GetStyle(1).glyphCount, 200);
    EXPECT_NE(ar.GetStyle(1).image, nullptr);
    ar.Free();
    CImageFileManager::Initialize();
    CImage* a = CImageFileManager::GetImage(IMAGE_FILE_ALPHAFLAG);
    EXPECT_EQ(a, CImageFileManager::GetImage(IMAGE_FILE_ALPHAFLAG));
    EXPECT_GT(a->GetWidth(), 0);
    CImageFileManager::RemoveImage(IMAGE_FILE_ALPHAFLAG);
    CImageFileManager::Destory();
    SetGameResourceManager(nullptr);
}

}  // namespace

// A named image not drawn for a while shrinks to one texel under its GL name
// (the texture tally drops by its size) and its next draw loads it again from
// the file, on the same pixels; an image drawn every pass is left alone.
TEST_F(CanvasGL, IdleImageGivesItsStorageBackAndDrawsAgain) {
    char tmpl[] = "/tmp/canvas_idle_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = std::string(tmpl) + "/";
    tools::RgbaImage red(32, 16, 0xFFFF0000);
    const std::vector<uint8_t> gtx = tools::WriteGtx(red, tools::kGtxRgba8888, true);
    FILE* f = std::fopen((dir + "idle.gtx").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(gtx.data(), 1, gtx.size(), f), gtx.size());
    std::fclose(f);

    CGLImage* idle = Upload(red);
    idle->SetSource("idle.gtx", false);
    CGLImage* busy = Solid(0xFF00FF00);
    busy->SetSource("busy.gtx", false);  // never needs loading: it stays drawn

    auto draw = [&]() {
        g_pGL->glClear(GL_COLOR_BUFFER_BIT);
        Begin(false);
        canvas->DrawRegion_NoClip_NoTranslat(idle, 0, 0, 32, 16, 0, 100, 50, 0);
        canvas->EndDraw2D(false);
    };
    draw();
    EXPECT_EQ(Pixel(110, 55), 0xFF0000u);
    const int64_t before = memtally::Held(memtally::kTextures);

    for (int pass = 0; pass < 128; ++pass) {
        CGLImage::NextDrawPass(40);
        busy->TextureForDraw();
    }
    EXPECT_TRUE(idle->IsParked());
    EXPECT_FALSE(busy->IsParked());
    EXPECT_EQ(memtally::Held(memtally::kTextures), before - (32 * 16 * 4 - 4));

    // The file is found under the module folder, as the resources are.
    const std::string modulePath = g_moudlePath;
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", dir.c_str());
    draw();
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", modulePath.c_str());
    EXPECT_FALSE(idle->IsParked());
    EXPECT_EQ(Pixel(110, 55), 0xFF0000u);
    EXPECT_EQ(Pixel(131, 65), 0xFF0000u);
    EXPECT_EQ(Pixel(133, 55), 0x000000u);
    EXPECT_EQ(memtally::Held(memtally::kTextures), before);

    std::remove((dir + "idle.gtx").c_str());
    rmdir(tmpl);
}

// Images loaded whole from a game file (plain or bottom row first) hold no
// texel storage until their first draw and may give it back without being
// told their name; ParkIdle parks at once what was not drawn in the last
// passes and keeps what was, and a parked image draws the same pixels again.
// An image made from bytes that are no game file holds its storage throughout.
TEST_F(CanvasGL, GameFileImagesParkBeforeALoadAndDrawTheSamePixelsAgain) {
    char tmpl[] = "/tmp/canvas_park_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = std::string(tmpl) + "/";
    // Red above green: a flip shows as swapped halves.
    tools::RgbaImage art(32, 16, 0xFFFF0000);
    art.FillRect(0, 8, 32, 8, 0xFF00FF00);
    const std::vector<uint8_t> gtx = tools::WriteGtx(art, tools::kGtxRgba8888, true);
    FILE* f = std::fopen((dir + "art.gtx").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(gtx.data(), 1, gtx.size(), f), gtx.size());
    std::fclose(f);
    // The canvas reads its shaders on its first draw, under the module
    // folder as it is; the file is then found under its new folder.
    Begin(false);
    canvas->DrawRegion_NoClip_NoTranslat(Solid(0xFF0000FF), 0, 0, 16, 16, 0, 0, 0, 0);
    canvas->EndDraw2D(false);
    const std::string modulePath = g_moudlePath;
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", dir.c_str());
    SetGameResourceManager(nullptr);

    struct Case {
        bool flip;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.flip ? "bottom row first" : "top row first");
        auto load = [&]() {
            CMemoryStream s("art.gtx");
            return std::make_unique<CGLImage>(s, c.flip, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f);
        };
        const int64_t empty = memtally::Held(memtally::kTextures);
        std::unique_ptr<CGLImage> oldImage = load(), recentImage = load();
        CGLImage* old = oldImage.get();
        CGLImage* recent = recentImage.get();
        ASSERT_FALSE(old->IsNull());
        EXPECT_EQ(old->GetWidth(), 32);
        EXPECT_EQ(old->GetHeight(), 16);
        EXPECT_TRUE(old->IsParked());
        EXPECT_EQ(memtally::Held(memtally::kTextures), empty + 2 * 4);
        std::vector<uint8_t> bytes = gtx;
        CMemoryStream unnamed(bytes.data(), (int)bytes.size());
        std::unique_ptr<CGLImage> plainImage =
            std::make_unique<CGLImage>(unnamed, c.flip, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f);
        CGLImage* plain = plainImage.get();
        EXPECT_FALSE(plain->IsParked());
        EXPECT_EQ(memtally::Held(memtally::kTextures), empty + 2 * 4 + 32 * 16 * 4);

        auto draw = [&](CGLImage* image) {
            g_pGL->glClear(GL_COLOR_BUFFER_BIT);
            Begin(false);
            canvas->DrawRegion_NoClip_NoTranslat(image, 0, 0, 32, 16, 0, 100, 50, 0);
            canvas->EndDraw2D(false);
            return std::vector<uint32_t>{Pixel(110, 52), Pixel(110, 62)};
        };
        const std::vector<uint32_t> first = draw(old);
        EXPECT_NE(first[0], first[1]);
        draw(plain);
        draw(recent);  // this pass and the one before keep their images
        const int64_t before = memtally::Held(memtally::kTextures);
        CGLImage::ParkIdle(2);
        EXPECT_TRUE(old->IsParked());
        EXPECT_FALSE(recent->IsParked());
        EXPECT_FALSE(plain->IsParked());
        EXPECT_EQ(memtally::Held(memtally::kTextures), before - (32 * 16 * 4 - 4));

        EXPECT_EQ(draw(old), first);
        EXPECT_FALSE(old->IsParked());
        EXPECT_EQ(memtally::Held(memtally::kTextures), before);
        EXPECT_EQ(draw(recent), first);
        // Unbind first: Mesa keeps a deleted texture alive while it is bound.
        g_pGL->glBindTexture(GL_TEXTURE_2D, 0);
    }

    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", modulePath.c_str());
    std::remove((dir + "art.gtx").c_str());
    rmdir(tmpl);
}
