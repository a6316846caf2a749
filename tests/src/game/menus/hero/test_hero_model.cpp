// The hero's turning model, his looks, his card and his growth through the
// menu factory on the headless GL context: the composed texture's layers
// (pixel probes) and GL parameters, the height, weight and turn numbers, a
// drawn frame of the model, the looks' rows and what forward registers, the
// card's rolls and list, and spending growth points.
#include <GLES2/gl2.h>

#include <sys/stat.h>

#include <cmath>
#include <set>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DTexture2.h"
#include "engine/render/ASprite.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/hero/BALPlayerGrowthMenu.h"
#include "src/game/menus/hero/BALPlayerStyleMenu.h"
#include "src/game/menus/hero/BALShowPlayerMenu.h"
#include "src/game/menus/hero/HeroPreview.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/Stream.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglContext.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using Style = CBALPlayerStyleMenu;

// RGB565 of a picture's pixel.
uint16_t PictureAt(const char* name, int x, int y)
{
    // Reads the source picture itself, so the tests compare the composed texture with the real
    // asset and not with stored numbers. A position past the picture or a depth other than 16 bits
    // gives 0.
    CMemoryStream s(name);
    CRgbImage image(s, false);
    s.Close();
    if (x >= image.m_width || y >= image.m_height || !image.m_pixels || image.m_bpp != 16)
        return 0;
    // Two bytes a pixel with no padding between rows, low byte first: the bytes 0x1F and 0xF8 give
    // 0xF81F.
    const uint8_t* p = image.m_pixels + ((size_t)y * image.m_width + x) * 2;
    return (uint16_t)(p[0] | p[1] << 8);
}

// ---- numbers without a screen -------------------------------------------------------

TEST(HeroPreviewNumbers, HeightWeightScalesAndTurns)
{
    struct Scale {
        int cm;
        int32_t editor, card;
    };
    // Scales are 16.16 fixed point, so 1630272 / 65536 is about 24.88. The editor's scale is flat
    // up to 155 cm and from 205 cm on; the card's is already at its lowest at 160 cm and at its
    // highest at 196 cm.
    const Scale scales[] = {
        {150, 1455104, 883456}, {155, 1455104, 883456}, {160, 28 * 3326 * 16, 883456},
        {180, 1630272, 17 * 3683 * 16}, {195, 28 * 3874 * 16, 17 * 4009 * 16},
        {196, 28 * 3890 * 16, 1096432}, {205, 1805888, 1096432}, {210, 1805888, 1096432},
    };
    for (const Scale& s : scales) {
        EXPECT_EQ(CHeroPreview::EditorHeightScale(s.cm), s.editor) << s.cm;
        EXPECT_EQ(CHeroPreview::PresentationHeightScale(s.cm), s.card) << s.cm;
    }
    struct Weight {
        int kg;
        float factor;
    };
    // Weight acts in steps, not smoothly: 49 kg still gives 0.8 and 50 kg gives 0.9, 109 kg gives
    // 1.1 and 110 kg gives 1.2. From 130 kg on the factor stays at 1.3.
    for (const Weight& w : {Weight{40, 0.8f}, Weight{49, 0.8f}, Weight{50, 0.9f}, Weight{80, 1.0f},
                            Weight{109, 1.1f}, Weight{110, 1.2f}, Weight{130, 1.3f}, Weight{150, 1.3f}}) {
        EXPECT_FLOAT_EQ(CHeroPreview::EditorWeightFactor(w.kg), w.factor) << w.kg;
        EXPECT_EQ(CHeroPreview::EditorXScale(180, w.kg), (int32_t)(24.8759765625f * w.factor * 65536.0f)) << w.kg;
    }
    // At 80 kg the factor is 1.0, so width and height scale are equal to the last bit and the
    // model keeps its proportions.
    EXPECT_EQ(CHeroPreview::EditorXScale(180, 80), CHeroPreview::EditorHeightScale(180));
    // Turning: steps of 200, past either end back to 0.
    EXPECT_EQ(CHeroPreview::RotateRight(0), 200);
    // 4000 itself can still be reached; only the step beyond it returns to 0. Turning left mirrors
    // this at -4000.
    EXPECT_EQ(CHeroPreview::RotateRight(3800), 4000);
    EXPECT_EQ(CHeroPreview::RotateRight(4000), 0);
    EXPECT_EQ(CHeroPreview::RotateLeft(0), -200);
    EXPECT_EQ(CHeroPreview::RotateLeft(-4000), 0);
    // The editor's clock counts milliseconds, the card's frames.
    EXPECT_EQ(CHeroPreview::ClipTime(CHeroPreview::kEditor, 33), 1024);
    // A frame is 1024 units long and lasts 33 ms in the editor: 50 * 1024 / 33 gives 1551 after
    // cutting off. The card multiplies its frame count directly, so 3 frames give 3072.
    EXPECT_EQ(CHeroPreview::ClipTime(CHeroPreview::kEditor, 50), 1551);
    EXPECT_EQ(CHeroPreview::ClipTime(CHeroPreview::kPresentation, 3), 3072);
}

TEST(HeroPreviewNumbers, WidthStaysOnTheScreenAxisWhateverTheTurn)
{
    // 150 kg makes the x scale 1.3 times the height scale, so mixing up the two would show in the
    // row lengths.
    const int32_t h = CHeroPreview::EditorHeightScale(180), w = CHeroPreview::EditorXScale(180, 150);
    for (int rotation : {-4000, -1400, 0, 600, 4000}) {
        const GLTmatrix m = CHeroPreview::ModelMatrix(CHeroPreview::kEditor, w, h, rotation);
        // The translation sits in elements 12 to 14, in 16.16 fixed point: -262144 is -4.0. It
        // must be the same at every turn, so the figure rotates on the spot.
        EXPECT_EQ(m.m[12], 81264);
        EXPECT_EQ(m.m[13], -128450);
        EXPECT_EQ(m.m[14], -262144);
        // Row 0 of the 3 x 3 part is the x scale times a unit row.
        const double row0 = std::sqrt((double)m.m[0] * m.m[0] + (double)m.m[4] * m.m[4] + (double)m.m[8] * m.m[8]);
        const double row1 = std::sqrt((double)m.m[1] * m.m[1] + (double)m.m[5] * m.m[5] + (double)m.m[9] * m.m[9]);
        // One percent of slack covers the rounding of the fixed-point turn.
        EXPECT_NEAR(row0 / w, 1.0, 0.01) << rotation;
        EXPECT_NEAR(row1 / h, 1.0, 0.01) << rotation;
    }
    // The card has its own place for the model, nearer than the editor's: z is -196608, or -3.0,
    // against -4.0.
    const GLTmatrix card = CHeroPreview::ModelMatrix(CHeroPreview::kPresentation, h, h, 0);
    EXPECT_EQ(card.m[12], 71434);
    EXPECT_EQ(card.m[13], -104857);
    EXPECT_EQ(card.m[14], -196608);
}

TEST(HeroPreviewNumbers, FileNamesAndHairStyles)
{
    char name[64];
    struct Boots {
        int index;
        const char* file;
    };
    // The first four boots are files 05 to 08; from index 4 on they come in groups of six. For 27,
    // 27 - 4 = 23, which is group 3 and entry 5, and counting from 1 this gives 04_06.
    for (const Boots& b : {Boots{0, "Texture\\Texture_Shoe_05.gtx"}, Boots{3, "Texture\\Texture_Shoe_08.gtx"},
                           Boots{4, "Texture\\Texture_Shoe_01_01.gtx"}, Boots{10, "Texture\\Texture_Shoe_02_01.gtx"},
                           Boots{27, "Texture\\Texture_Shoe_04_06.gtx"}}) {
        CHeroPreview::BootsFileName(b.index, name, sizeof name);
        EXPECT_STREQ(name, b.file);
    }
    CHeroPreview::KitFileName(0, name, sizeof name);
    EXPECT_STREQ(name, "Texture\\Texture_001_A.gtx");
    // Choice -> code -> head mesh and hair-colour layer.
    const int mesh[4] = {CHeroPreview::kNoMesh, 0, 1, CHeroPreview::kNoMesh};
    // Both tables are indexed by the choice in the menu, while the functions take the code behind
    // it. Choice 1 has code 3, which wears mesh 0 and keeps its hair layer; only choice 3, code 2,
    // goes without the layer.
    const bool layer[4] = {true, true, true, false};
    const int code[4] = {0, 3, 1, 2};
    for (int choice = 0; choice < 4; ++choice) {
        EXPECT_EQ(CHeroPreview::kStyleCodeOfChoice[choice], code[choice]);
        EXPECT_EQ(CHeroPreview::HeadMeshOfCode(code[choice]), mesh[choice]) << choice;
        EXPECT_EQ(CHeroPreview::HairLayerOfCode(code[choice]), layer[choice]) << choice;
    }
}

// ---- the screens -----------------------------------------------------------------------

class HeroModel : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        // Without the game's data the test is skipped, not failed. This returns before the context
        // is made, so TearDown has to cope with m_gl being empty.
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !*data)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        // The global context pointer is saved first and replaced before the base set-up, so
        // whatever that set-up creates already goes through this fixture's ES 2 context.
        m_savedGL = g_pGL;
        m_gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        g_pGL = m_gl.get();
        EditorFixture::SetUp();
        CTournament* t = CTournament::GetTournament();
        ASSERT_NE(t, nullptr);
        t->EnterTournament(CL_BECOME_LEGEND);
        t->CreateTypeTournament(CL_BECOME_LEGEND);
        ASSERT_NE(Career(), nullptr);
        Career()->RegistPlayerName("Hero");
        // Nation 5 decides the kit picture, and the texture test builds its expected file name
        // from the same number.
        Career()->RegistPlayerNation(5);
    }
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
        // The base fixture goes down while the context still exists. The old pointer is put back
        // before the object is destroyed, so g_pGL never points at a dead context; after a skipped
        // set-up it was never changed and is left alone.
        if (m_gl) {
            g_pGL = m_savedGL;
            m_gl.reset();
        }
    }
    CBecomeLegend* Career() { return CTournament::GetTournament()->GetBecomeLegend(); }
    CBecomeLegendPlayer& Hero() { return Career()->GetHero(); }
    // A tap of one frame at (x, y), and the frame that lifts it.
    void Tap(int x, int y)
    {
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        Frame();
    }
    void TapRecord(int type, int value)
    {
        int x = 0, y = 0;
        // If no such touch record exists, the helper returns here instead of tapping at (0, 0).
        ASSERT_TRUE(RectOf(type, value, x, y)) << type << " " << value;
        Tap(x, y);
    }
    // A finger put down at (x, y) and moved by (dx, dy) a frame for n frames.
    void Drag(int x, int y, int dx, int dy, int n)
    {
        // Here (dx, dy) is the distance for each frame, not for the whole drag: Drag(600, 200, 6,
        // 0, 4) ends at x = 624. The tests below need this because several limits apply to a
        // single frame's move.
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        for (int i = 1; i <= n; ++i) {
            Touch(EngineObjects::TOUCH_MOVED, x + dx * i, y + dy * i);
            Frame();
        }
        Touch(EngineObjects::TOUCH_ENDED, x + dx * n, y + dy * n);
        Frame();
    }
    Style* Looks()
    {
        // Every entry puts the rows back to their defaults, so a test that wants other looks sets
        // them after this call.
        Show(91);
        return Current<Style>();
    }

    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    // Owns the context; g_pGL only borrows the pointer between SetUp and TearDown.
    std::unique_ptr<OpenGLES::OpenGLESContext> m_gl;
};

TEST_F(HeroModel, ComposedTextureLayersAndGlParameters)
{
    Style* s = Looks();
    ASSERT_NE(s, nullptr);
    const CHeroPreview& p = s->m_preview;
    ASSERT_NE(p.GetPixels(), nullptr);
    ASSERT_NE(p.GetTexture(), nullptr);
    char kit[64];
    CHeroPreview::KitFileName(5, kit, sizeof kit);
    // The composed picture is 256 pixels wide with one 16-bit value per pixel, the same format
    // PictureAt returns.
    auto texel = [&](int x, int y) { return p.GetPixels()[y * 256 + x]; };
    // A pixel of the source picture (px, py) and the place (tx, ty) where it must appear in the
    // composed texture.
    struct Probe {
        std::string picture;
        int px, py, tx, ty;
    };
    auto check = [&](const std::vector<Probe>& probes) {
        for (const Probe& q : probes)
            EXPECT_EQ(texel(q.tx, q.ty), PictureAt(q.picture.c_str(), q.px, q.py))
                << q.picture << " at " << q.tx << ", " << q.ty;
    };
    // Defaults: skin 1, boots 0 (Texture_Shoe_05), hair colour 0 drawn.
    check({{kit, 10, 10, 10, 10}, {kit, 70, 164, 70, 164}, {kit, 50, 220, 50, 220},
           {"Texture\\Texture_SkinHair1.gtx", 15, 15, 195, 84}, {"Texture\\Texture_SkinHair1.gtx", 40, 100, 220, 169},
           {"Texture\\Texture_Shoe_05.gtx", 10, 10, 190, 10}, {"Texture\\Texture_Shoe_05.gtx", 40, 50, 220, 50}});
    // Skin pixel (10, 45) lands on (190, 114), where the hair is drawn over it. A different value
    // there shows that the hair layer came after the skin; without a hair layer, further down, the
    // same place must show the skin.
    const uint16_t skinTop = PictureAt("Texture\\Texture_SkinHair1.gtx", 10, 45);
    EXPECT_NE(texel(190, 114), skinTop) << "no hair over the head";
    // Skin 3, boots 27 and hair choice 3 (no hair layer): the editor
    // composes again after each change.
    s->m_nValue[Style::kSkin] = 2;
    // The values are written directly, so no key step triggers a rebuild and BuildPlayerTexture is
    // called by hand. Skin value 2 uses picture 3, as the files count from 1.
    s->m_nValue[Style::kBoots] = 27;
    s->m_nValue[Style::kHairStyle] = 3;
    const int builds = p.GetTextureBuilds();
    s->BuildPlayerTexture();
    // One call composes the texture exactly once.
    EXPECT_EQ(p.GetTextureBuilds(), builds + 1);
    check({{kit, 10, 10, 10, 10}, {"Texture\\Texture_SkinHair3.gtx", 15, 15, 195, 84},
           {"Texture\\Texture_SkinHair3.gtx", 10, 45, 190, 114}, {"Texture\\Texture_Shoe_04_06.gtx", 10, 10, 190, 10}});

    // The texture: 256 x 256, its name and filters.
    CM3DTexture2* t = p.GetTexture();
    EXPECT_EQ(t->GetWidth(), 256);
    EXPECT_EQ(t->GetHeight(), 256);
    EXPECT_STREQ(t->GetName(), "Player.gtx");
    // glGetTexParameteriv asks about the bound texture, so the model's own has to be bound first.
    glBindTexture(GL_TEXTURE_2D, t->GetGLName());
    GLint minFilter = 0, magFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    // Trilinear minification is asked for; on GL ES 2 the engine's textures
    // minify linearly.
    EXPECT_EQ(CHeroPreview::kTexMinFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(HeroModel, OneFrameDrawsAFigureBesideTheRows)
{
    Style* s = Looks();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->m_preview.CanDraw());
    const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
    // Draws the model alone on a black screen and counts the pixels that are not black, along with
    // the leftmost and rightmost of them. With nothing drawn it returns 0 and leaves minX at w and
    // maxX at -1.
    auto countFigure = [&](int& minX, int& maxX) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        s->Draw3D();
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        glFinish();
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int n = 0;
        minX = w;
        maxX = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const unsigned char* q = &rgba[((size_t)y * w + x) * 4];
                // Alpha is left out because the clear already sets it to 1 everywhere.
                if (q[0] | q[1] | q[2]) {
                    ++n;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
            }
        return n;
    };
    // Errors left from loading are taken out first, so the check after the drawing reports only
    // what the drawing caused.
    while (glGetError() != GL_NO_ERROR) {
    }
    int minX = 0, maxX = 0;
    const int narrow = countFigure(minX, maxX);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    EXPECT_GT(narrow, 1500) << "no figure drawn";
    EXPECT_GE(minX, 427) << "the figure belongs to the right panel";
    EXPECT_TRUE(s->m_preview.GetAttachedHead() == nullptr) << "choice 0 has no head mesh";
    // Heavier is wider; the position row hides the model.
    s->m_nValue[Style::kWeight] = 70;  // 150 kg
    const int wide = countFigure(minX, maxX);
    EXPECT_GT(wide, narrow);
    s->m_nCursor = Style::kPosition;
    // The position row shows the pitch in place of the figure, so not one pixel may be drawn. The
    // cursor goes back to 0 afterwards to bring the model back.
    EXPECT_EQ(countFigure(minX, maxX), 0);
    s->m_nCursor = 0;
    s->m_nValue[Style::kHairStyle] = 1;
    // The counts are not needed here; the frame is drawn so that the new hair choice is in use
    // before the head is checked.
    countFigure(minX, maxX);
    EXPECT_TRUE(s->m_preview.GetAttachedHead() != nullptr) << "choice 1 wears hair mesh 0";
}

TEST_F(HeroModel, MissingAssetsLeaveTheLooksUsable)
{
    // Without a device the body cannot load; a nation without a kit picture
    // leaves the kit out.
    Career()->RegistPlayerNation(250);
    CMenu* menu = m_f->m_pMenus[91];
    ASSERT_NE(menu, nullptr);
    CM3DDevice2* device = menu->m_pDevice;
    // Taken away before the screen is entered, because that is when the body would be loaded. The
    // pointer is kept and put back at the end, as the menu belongs to the factory and outlives
    // this test's use of it.
    menu->m_pDevice = nullptr;
    Style* s = Looks();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->m_preview.CanDraw());
    for (int i = 0; i < 5; ++i)
        Frame();
    // Both cursors are set so that the row counts as already selected; a step on a newly reached
    // row could merely select it.
    s->m_nCursor = s->m_nLastCursor = Style::kSkin;
    s->OnItemMoveRight();
    EXPECT_EQ(s->m_nValue[Style::kSkin], 1);
    editortest::WordsRecorder* card = RecordAt(92);
    // Going forward still has to work without a model: the card is opened with flow 22 as usual.
    s->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 92);
    EXPECT_EQ(card->m_words.flow, 22);
    menu->m_pDevice = device;
}

// The card's scroll bar keeps to its column left of the personal data: the
// up and down buttons at the ends of the bar and the thumb between them at
// both ends of its travel, on the card (92), the growth screen (96) and the
// club history (99).
TEST_F(HeroModel, ScrollBarsKeepToTheirColumn)
{
    m_f->m_nFlow = 23;
    Show(92);
    ASSERT_EQ(m_f->GetCurrentMenuId(), 92);
    ASprite* itf = m_f->GetMenuSprite(MENU_SPRITE_INTERFACE);
    ASSERT_NE(itf, nullptr);
    // Frames 40, 41 and 42 are used below as the up button, the down button and the thumb.
    ASSERT_GT(itf->GetFrameCount(), 42);
    int x0 = 0, y0 = 0;
    m_f->GetReferencePoint(92, 0, x0, y0);
    struct Box {
        int left, top, right, bottom;
    };
    // The sprite works in 1/256 pixel, so positions are multiplied on the way in and the rectangle
    // is divided on the way out.
    auto box = [&](int frame, int x, int y) {
        int r[4] = {};
        itf->GetFrameRect(r, frame, x * 256, y * 256, 0, 0, 0);
        return Box{r[0] / 256, r[1] / 256, r[2] / 256, r[3] / 256};
    };
    struct Bar {
        int line, column, up, upY, downY, thumbX, thumbTop, thumbLowest;
    };
    // The bar's line, the first column of text right of it, the buttons'
    // x and y, the thumb's x and the two ends of its travel.
    const Bar bars[] = {
        {x0 + 37, x0 + 70, x0 + 15, y0 + 25, 382, x0 + 24, y0 + 58, y0 + 58 + (253 - y0)},
        {418, 466, 395, 106, 393, 404, 141, 141 + 10 * 18},
        // The club history (99), at the right edge, scrolls 15 seasons.
        {774, 854, 752, 160, 410, 760, 194, 194 + 4 * 15},
    };
    for (const Bar& b : bars) {
        const Box up = box(40, b.up, b.upY), down = box(41, b.up, b.downY);
        const Box high = box(42, b.thumbX, b.thumbTop), low = box(42, b.thumbX, b.thumbLowest);
        // Each part has to reach over both sides of the bar's line, and the minimum height keeps
        // an empty frame from passing.
        for (const Box& k : {up, down, high, low}) {
            EXPECT_LT(k.left, b.line) << "the bar's line runs through each part";
            EXPECT_GT(k.right, b.line);
            EXPECT_LE(k.right, b.column) << "nothing reaches the text right of the bar";
            EXPECT_GT(k.bottom - k.top, 8);
        }
        // One pixel of overlap is allowed between the thumb and a button at either end.
        EXPECT_LE(up.bottom, high.top + 1) << "the thumb starts below the up button";
        EXPECT_LE(low.bottom, down.top + 1) << "the thumb ends above the down button";
    }
}

TEST_F(HeroModel, LooksStartFromDefaultsAndStepThroughTheirLists)
{
    Style* s = Looks();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_nCursor, 0);
    EXPECT_EQ(s->HeightCm(), 180);
    EXPECT_EQ(s->WeightKg(), 80);
    // The text ids of the seven rows after height and weight, each at its default value 0.
    const int texts[] = {1537, 1320, 9, 1863, 1868, 1872, 1901};
    for (int r = Style::kFoot; r < Style::kRows; ++r)
        EXPECT_EQ(s->ValueText(r), texts[r - Style::kFoot]) << r;
    EXPECT_TRUE(s->m_bShowNext && s->m_bShowBack);
    EXPECT_EQ(s->m_nNextLabel, 2u);
    // Stepping with the row selected; values wrap.
    struct Step {
        int row, from, right, expected;
    };
    const Step steps[] = {
        {Style::kHeight, 180, 0, 179}, {Style::kHeight, 179, 1, 180}, {Style::kHeight, 210, 1, 150},
        {Style::kHeight, 150, 0, 210}, {Style::kWeight, 80, 0, 79},   {Style::kWeight, 150, 1, 40},
        {Style::kWeight, 40, 0, 150},
    };
    for (const Step& st : steps) {
        // The lists begin with the default, not with the smallest value, so the starting index is
        // searched by value. Height wraps from 210 to 150 and weight from 150 to 40.
        int* list = st.row == Style::kHeight ? s->m_nHeights : s->m_nWeights;
        const int n = Style::kBaLPlayerPropertyItems[st.row];
        int index = 0;
        while (index < n && list[index] != st.from)
            ++index;
        // A value missing from the list stops the test before index n is stored in the row.
        ASSERT_LT(index, n);
        s->m_nValue[st.row] = index;
        // With both cursors on the row the next step changes the value instead of only selecting
        // the row.
        s->m_nCursor = s->m_nLastCursor = st.row;
        if (st.right)
            s->OnItemMoveRight();
        else
            s->OnItemMoveLeft();
        EXPECT_EQ(st.row == Style::kHeight ? s->HeightCm() : s->WeightKg(), st.expected) << st.from;
    }
    s->m_nValue[Style::kHeight] = s->m_nValue[Style::kWeight] = 0;
    // A tap on another row's arrow selects it and changes nothing; the next
    // tap changes it.
    s->m_nCursor = 0;
    TapRecord(TOUCH_RIGHT, Style::kBoots);
    EXPECT_EQ(s->m_nCursor, Style::kBoots);
    EXPECT_EQ(s->m_nValue[Style::kBoots], 0);
    TapRecord(TOUCH_RIGHT, Style::kBoots);
    EXPECT_EQ(s->m_nValue[Style::kBoots], 1);
    TapRecord(TOUCH_LEFT, Style::kBoots);
    TapRecord(TOUCH_LEFT, Style::kBoots);
    // Two taps take the boots from 1 to 0 and then round to 27, the last of the 28 pairs.
    EXPECT_EQ(s->m_nValue[Style::kBoots], 27);
    // Page records turn the model.
    TapRecord(TOUCH_PAGE_DOWN, 0);
    EXPECT_EQ(s->m_nRotation, 200);
    TapRecord(TOUCH_PAGE_UP, 0);
    TapRecord(TOUCH_PAGE_UP, 0);
    // One step back to 0 and another to -200, so the turn does not stop at 0.
    EXPECT_EQ(s->m_nRotation, -200);
}

TEST_F(HeroModel, DraggingTurnsTheModelOnlyForMovesOverFivePixels)
{
    Style* s = Looks();
    ASSERT_NE(s, nullptr);
    Drag(600, 200, 5, 0, 6);
    // The finger moved 30 pixels in all, but only 5 in each frame, so the limit applies to one
    // frame's move and not to the sum.
    EXPECT_EQ(s->m_nRotation, 0);
    Drag(600, 200, 6, 0, 4);
    // Each frame that passes the limit turns by one step of 200, whatever the distance: four
    // frames of 6 pixels give 800, and two frames of -40 take only 400 off again.
    EXPECT_EQ(s->m_nRotation, 800);
    Drag(700, 200, -40, 0, 2);
    EXPECT_EQ(s->m_nRotation, 400);
    // Outside the model area no drag starts.
    Drag(300, 200, 20, 0, 3);
    EXPECT_EQ(s->m_nRotation, 400);
}

TEST_F(HeroModel, PositionMarkerIsDraggedOntoAnotherPosition)
{
    Style* s = Looks();
    ASSERT_NE(s, nullptr);
    s->m_nCursor = Style::kPosition;
    // player_pos holds each marker's corner relative to the pitch; adding 16 to both gives the
    // point the finger aims at.
    auto centre = [](int i, int& x, int& y) {
        x = Style::kPitchX + Style::player_pos[i][1] + 16;
        y = Style::kPitchY + Style::player_pos[i][2] + 16;
    };
    int x0, y0, x3, y3, x9, y9;
    centre(0, x0, y0);
    centre(3, x3, y3);
    centre(9, x9, y9);
    // From marker 0 onto marker 3.
    Drag(x0, y0, x3 - x0, y3 - y0, 1);
    EXPECT_EQ(s->m_nValue[Style::kPosition], 3);
    // The row keeps a marker index, while the hero is registered with a position value: index 3
    // becomes 16.
    EXPECT_EQ(Style::ConvPos(3), 16);
    // A drag cannot start on another marker.
    Drag(x9, y9, x0 - x9, y0 - y9, 1);
    // Position 3 is selected at this point, so a finger put down on marker 9 picks nothing up,
    // even though it is lifted on marker 0.
    EXPECT_EQ(s->m_nValue[Style::kPosition], 3);
    // Released between markers: the old position stays.
    Drag(x3, y3, 0, -30, 1);
    EXPECT_EQ(s->m_nValue[Style::kPosition], 3);
}

TEST_F(HeroModel, ForwardRegistersTheLooksAndBackDiscardsThem)
{
    struct Case {
        int style, code;
    };
    // The two choices have codes that differ from their own numbers, so registering the choice in
    // place of the code would be noticed.
    for (const Case& c : {Case{2, 1}, Case{1, 3}}) {
        Style* s = Looks();
        ASSERT_NE(s, nullptr);
        // Indexes into the rows' lists, not values: height 5 is 180 + 5 = 185 cm, weight 10 is 80
        // + 10 = 90 kg, and position 9 is registered as 4096.
        const int values[Style::kRows] = {5, 10, 1, 3, 9, 2, c.style, 4, 27};
        for (int r = 0; r < Style::kRows; ++r)
            s->m_nValue[r] = values[r];
        editortest::WordsRecorder* card = RecordAt(92);
        TapRecord(TOUCH_NEXT, 0);
        // The button needs some frames before the screen changes; the limit of 20 ends the wait if
        // it never does.
        for (int i = 0; i < 20 && m_f->GetCurrentMenuId() == 91; ++i)
            Frame();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), 92);
        EXPECT_EQ(card->m_words.flow, 22);
        const CBecomeLegendPlayer& h = Hero();
        EXPECT_EQ(h.m_nHeight, 185);
        EXPECT_EQ(h.m_nWeight, 90);
        EXPECT_EQ(h.m_nLook1, 1);
        EXPECT_EQ(h.m_nLook2, 3);
        EXPECT_EQ(h.m_nPositions, 4096);
        EXPECT_EQ(h.m_nLook3, 2);
        EXPECT_EQ(h.m_nLook4, c.code);
        EXPECT_EQ(h.m_nLook5, 4);
        EXPECT_EQ(h.m_nLook6, 27);
    }
    Style* s = Looks();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->HeightCm(), 180) << "coming back starts from the defaults";
    // Index 20 would be 200 cm. Going back must not register it, so the hero keeps the 185 cm from
    // the last forward step.
    s->m_nValue[Style::kHeight] = 20;
    editortest::WordsRecorder* nation = RecordAt(127);
    s->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 127);
    EXPECT_EQ(nation->m_words.flow, 20);
    EXPECT_EQ(Hero().m_nHeight, 185);
}

// ---- the card --------------------------------------------------------------------------

TEST_F(HeroModel, CardRollsAbilitiesOnlyInTheCreationFlow)
{
    Career()->RegistPlayerOtherInfo(180, 75, 0, 1, 0x0400, 0, 0, 0, 0);
    // Returns a copy of the 22 abilities, so earlier rolls stay comparable after the hero's own
    // have changed.
    auto abilities = [&] { return std::vector<uint8_t>(Hero().m_abilities, Hero().m_abilities + 22); };
    std::vector<std::vector<uint8_t>> rolls;
    for (int i = 0; i < 3; ++i) {
        m_f->m_nFlow = 22;
        Show(92);
        rolls.push_back(abilities());
    }
    // Three rolls are compared, so two equal ones in a row by chance do not fail the test.
    EXPECT_TRUE(rolls[0] != rolls[1] || rolls[1] != rolls[2]) << "each entry rolls again";
    auto* card = Current<CBALShowPlayerMenu>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->m_bShowNext && card->m_bShowBack);
    EXPECT_TRUE(card->m_preview.CanDraw());
    m_f->m_nFlow = 23;
    Show(92);
    // Flow 23 only displays the hero, so the last roll has to survive the visit.
    EXPECT_EQ(abilities(), rolls[2]);
    EXPECT_FALSE(card->m_bShowNext);
    // Flow 23: next does nothing, back goes to the hub.
    card->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 92);
    RecordAt(95);
    card->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 95);
    // Another flow: next and back are inert.
    m_f->m_nFlow = 40;
    Show(92);
    card->GoNext();
    card->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 92);
    EXPECT_EQ(abilities(), rolls[2]);
    m_f->m_nFlow = 22;
    Show(92);
    RecordAt(93);
    card->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 93);
    // Accepting the card from the creation flow opens screen 93 with flow 21.
    EXPECT_EQ(m_f->m_nFlow, 21);
}

TEST_F(HeroModel, CardListScrollsByFingerAndKeepsItsPlace)
{
    m_f->m_nFlow = 23;
    Show(92);
    auto* card = Current<CBALShowPlayerMenu>();
    ASSERT_NE(card, nullptr);
    // Without skills the list scrolls six lines. Each skill held adds one, so all seven make 6 + 7
    // = 13.
    EXPECT_EQ(card->ScrollLimit(), 6);
    for (int i = 0; i < 10; ++i)
        card->OnItemMoveUp();
    EXPECT_EQ(card->m_nScroll, 6);
    card->m_nScroll = 3;
    Drag(200, 400, 0, -13, 5);
    // Five frames of 13 pixels make 65 in all and still move nothing: one frame has to cover 14
    // pixels. Two frames of 14 then scroll from 3 to 5.
    EXPECT_EQ(card->m_nScroll, 3);
    Drag(200, 400, 0, -14, 2);
    EXPECT_EQ(card->m_nScroll, 5);
    Drag(200, 100, 0, 14, 1);
    EXPECT_EQ(card->m_nScroll, 4);
    // Kept across visits.
    Show(95);
    Show(92);
    EXPECT_EQ(card->m_nScroll, 4);
    // With all seven skills the list runs to 13; a later hero with none
    // finds the scroll within his shorter list.
    for (int k = 0; k < 7; ++k)
        Hero().m_ownedSP[k] = 1;
    // Another screen is opened in between, so that returning to 92 is a real entry and the list is
    // built again with the skills just set.
    Show(95);
    Show(92);
    EXPECT_EQ(card->ScrollLimit(), 13);
    card->m_nScroll = 13;
    for (int k = 0; k < 7; ++k)
        Hero().m_ownedSP[k] = 0;
    Show(95);
    Show(92);
    // The kept scroll of 13 is cut to the new limit of 6 on entry; otherwise the list would start
    // past its last line.
    EXPECT_EQ(card->m_nScroll, 6);
    for (int i = 0; i < 3; ++i)
        Frame();
    // Colours are ARGB with full alpha. 70 is still coloured, while 69 falls below the lowest
    // grade and is white.
    struct Grade {
        int value;
        unsigned argb;
    };
    for (const Grade& g : {Grade{95, 0xFFB10000u}, Grade{90, 0xFFEB3434u}, Grade{80, 0xFFE76B11u},
                           Grade{70, 0xFF00A000u}, Grade{69, 0xFFFFFFFFu}})
        EXPECT_EQ(CBALShowPlayerMenu::GradeColour(g.value), g.argb) << g.value;
}

// ---- growth ----------------------------------------------------------------------------

class HeroGrowth : public HeroModel {
protected:
    // Gives the hero known numbers before screen 96 opens, since the menu works on its own copy
    // until it is left. Every skill is held and he is already a national player, so leaving brings
    // no news unless a test changes that.
    CBALPlayerGrowthMenu* Growth(int points)
    {
        Career()->RegistPlayerOtherInfo(180, 75, 0, 1, 0x0400, 0, 0, 0, 0);
        Hero().m_nGrowthPoints = points;
        for (int i = 0; i < 22; ++i) {
            Hero().m_abilities[i] = 50;
            Hero().m_growthSpent[i] = 10;
        }
        Hero().m_bNationalPlayer = 1;
        for (int k = 0; k < 7; ++k)
            Hero().m_ownedSP[k] = 1;
        Show(96);
        return Current<CBALPlayerGrowthMenu>();
    }
};

TEST_F(HeroGrowth, PointsRaiseProgressAndLevelAndCanBeTakenBack)
{
    CBALPlayerGrowthMenu* g = Growth(1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->m_nCursor, -1);
    // One more point completes the hundred: progress goes from 99 back to 0 and the level from 50
    // to 51.
    g->m_nProgress[0] = 99;
    g->m_nLevel[1] = 99;
    g->m_nCursor = 0;
    g->OnItemMoveRight();
    EXPECT_EQ(g->m_nLevel[0], 51);
    EXPECT_EQ(g->m_nProgress[0], 0);
    EXPECT_EQ(g->m_nPoints, 0);
    g->OnItemMoveRight();  // no points left
    EXPECT_EQ(g->m_nProgress[0], 0);
    // Not from another ability.
    g->m_nCursor = 2;
    // Only points spent during this visit can be taken back. Ability 2 got none, so its 10 points
    // from earlier stay.
    g->OnItemMoveLeft();
    EXPECT_EQ(g->m_nProgress[2], 10);
    EXPECT_EQ(g->m_nPoints, 0);
    g->m_nCursor = 0;
    g->OnItemMoveLeft();
    // Taking the point back also undoes the level: 51 with progress 0 becomes 50 with progress 99
    // again.
    EXPECT_EQ(g->m_nLevel[0], 50);
    EXPECT_EQ(g->m_nProgress[0], 99);
    EXPECT_EQ(g->m_nPoints, 1);
    g->OnItemMoveLeft();  // nothing spent left
    EXPECT_EQ(g->m_nProgress[0], 99);
    // Level 99 refuses points.
    g->m_nCursor = 1;
    g->OnItemMoveRight();
    EXPECT_EQ(g->m_nLevel[1], 99);
    EXPECT_EQ(g->m_nProgress[1], 10);
    EXPECT_EQ(g->m_nPoints, 1);
    // The scroll moves the rows over the abilities.
    g->m_nScroll = 18;
    // The cursor counts visible rows, so the ability is scroll + row: 18 + 3 = 21, the last of the
    // 22.
    g->m_nCursor = 3;
    g->OnItemMoveRight();
    EXPECT_EQ(g->m_nProgress[21], 11);
}

TEST_F(HeroGrowth, OneFrameTapStepsOnceAndAHeldButtonRepeats)
{
    CBALPlayerGrowthMenu* g = Growth(20);
    ASSERT_NE(g, nullptr);
    TapRecord(TOUCH_RIGHT, 1);
    EXPECT_EQ(g->m_nProgress[1], 11);
    EXPECT_EQ(g->m_nPoints, 19);
    int x = 0, y = 0;
    ASSERT_TRUE(RectOf(TOUCH_RIGHT, 2, x, y));
    Touch(EngineObjects::TOUCH_BEGAN, x, y);
    // Each held frame spends one point, and the frame of the lift adds none: progress goes from 10
    // to 13.
    for (int i = 0; i < 3; ++i)
        Frame();
    Touch(EngineObjects::TOUCH_ENDED, x, y);
    Frame();
    EXPECT_EQ(g->m_nProgress[2], 13);
    TapRecord(TOUCH_LEFT, 2);
    EXPECT_EQ(g->m_nProgress[2], 12);
    // 20 points less one for the tap and three for the held button leave 16; the point taken back
    // makes 17.
    EXPECT_EQ(g->m_nPoints, 17);
}

TEST_F(HeroGrowth, SwipeSwitchesThePageAfterTenFrames)
{
    CBALPlayerGrowthMenu* g = Growth(0);
    ASSERT_NE(g, nullptr);
    // 35 pixels are one short of a swipe, so the page stays at 0 even after the twelve frames a
    // turn would need.
    Drag(600, 200, 35, 0, 1);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_EQ(g->m_nPage, 0);
    Drag(600, 200, 36, 0, 1);
    EXPECT_FALSE(g->m_bSettled);
    for (int i = 0; i < 12; ++i)
        Frame();
    EXPECT_TRUE(g->m_bSettled);
    // A swipe to the right goes one page back, and from page 0 it wraps round to page 2.
    EXPECT_EQ(g->m_nPage, 2);
    // The list drag scrolls one ability per 14 pixels.
    Drag(200, 380, 0, -14, 3);
    EXPECT_EQ(g->m_nScroll, 3);
}

TEST_F(HeroGrowth, LeavingWritesOrDiscardsTheVisit)
{
    CBALPlayerGrowthMenu* g = Growth(5);
    ASSERT_NE(g, nullptr);
    g->m_nCursor = 0;
    g->OnItemMoveRight();
    RecordAt(95);
    g->GoBack();
    Settle();
    // The points were spent in the menu's copy only, so after going back the hero still has all 5.
    EXPECT_EQ(Hero().m_nGrowthPoints, 5);
    EXPECT_EQ(Hero().m_growthSpent[0], 10);
    // Forward with nothing new: the hub.
    g = Growth(5);
    g->m_nCursor = 0;
    g->OnItemMoveRight();
    g->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 95);
    // Going forward writes the copy to the hero: one point fewer in hand, one more spent on
    // ability 0.
    EXPECT_EQ(Hero().m_nGrowthPoints, 4);
    EXPECT_EQ(Hero().m_growthSpent[0], 11);
    // A call-up and a new skill at once: the popup with flow 33.
    g = Growth(5);
    // Changed after the screen was entered, so that both the call-up and the skills are new when
    // the menu is left.
    Hero().m_bNationalPlayer = 0;
    for (int k = 0; k < 7; ++k)
        Hero().m_ownedSP[k] = 0;
    // The highest level in every ability meets the conditions for both kinds of news at once.
    for (int i = 0; i < 22; ++i)
        g->m_nLevel[i] = 99;
    RecordAt(101);
    g->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 101);
    EXPECT_EQ(m_f->m_nFlow, 33);
    EXPECT_EQ(Hero().m_bNationalPlayer, 1);
    EXPECT_EQ(Hero().m_ownedSP[0], 1);
}

// The three screens drawn whole and kept as pictures (build/artifacts/hero_model).
TEST_F(HeroGrowth, ScreensAreDrawnAndKept)
{
    const std::string dir = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_model";
    // The parent has to be made before its subfolder. The results are not checked because the
    // folders may already exist; if one is really missing, writing the picture fails instead.
    mkdir(TOLVANE_ARTIFACTS_DIR, 0755);
    mkdir(dir.c_str(), 0755);
    // Runs a few frames, reads the screen back, writes it as a PNG and checks that it is not
    // blank.
    auto shot = [&](const std::string& name) {
        for (int i = 0; i < 3; ++i)
            Frame();
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        glFinish();
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(dir + "/" + name + ".png", rgba, w, h, 4, true)) << name;
        std::set<uint32_t> colours;
        // A step of 16 bytes looks at every fourth pixel, which is enough to tell a drawn screen
        // from an empty one.
        for (size_t i = 0; i < rgba.size(); i += 16)
            colours.insert((uint32_t)rgba[i] << 16 | (uint32_t)rgba[i + 1] << 8 | rgba[i + 2]);
        EXPECT_GT(colours.size(), 20u) << name;
    };
    CBALPlayerGrowthMenu* g = Growth(12);
    ASSERT_NE(g, nullptr);
    shot("96_growth");
    Style* s = Looks();
    ASSERT_NE(s, nullptr);
    s->m_nValue[Style::kHairStyle] = 1;
    s->m_nValue[Style::kSkin] = 3;
    // The looks were set directly, so the texture is composed by hand before the picture is taken.
    s->BuildPlayerTexture();
    shot("91_looks");
    s->m_nCursor = Style::kPosition;
    shot("91_looks_position");
    m_f->m_nFlow = 23;
    Show(92);
    shot("92_card");
    // The creation flow rolls the abilities; the list scrolled to its end
    // shows the held skills after them.
    m_f->m_nFlow = 22;
    // The skills are set before the card is entered, so its scroll limit already includes them.
    Hero().m_ownedSP[1] = Hero().m_ownedSP[4] = 1;
    Show(92);
    shot("92_card_created");
    CBALShowPlayerMenu* card = Current<CBALShowPlayerMenu>();
    ASSERT_NE(card, nullptr);
    card->m_nScroll = card->ScrollLimit();
    shot("92_card_created_scrolled");
    // The card keeps its scroll between visits, so it is put back to the top at the end.
    card->m_nScroll = 0;
}

}  // namespace
