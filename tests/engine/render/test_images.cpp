// Image readers against the project's writers: ".gtx" in every pixel format,
// ".pvr" with PVRTC data, palette conversion, row order and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/Image.h"
#include "engine/render/PvrtcCodec.h"
#include "tests/TestSupport.h"
#include "tools/lib/ImageWriter.h"

namespace {

tools::RgbaImage TestPicture(int w, int h) {
    tools::RgbaImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned r = (unsigned)(x * 255 / (w - 1)), g = (unsigned)(y * 255 / (h - 1));
            const unsigned b = ((x / 8 + y / 8) & 1) ? 200 : 40;
            img.Set(x, y, 0xFF000000u | (r << 16) | (g << 8) | b);
        }
    return img;
}

TEST(Images, SetSizeCodes) {
    CMutableImage img(1, 1, 8);
    img.SetSize(100, 64, 200);
    EXPECT_EQ(img.m_sizeCode, 0xFF);
    img.SetSize(64, 64, 128);
    EXPECT_EQ(img.m_sizeCode, 0x67);
    EXPECT_EQ(img.m_width, 64);
    EXPECT_EQ(img.m_pitch, 128);
}

TEST(Images, PaletteConversionToRgb5551) {
    EXPECT_EQ(Rgb565ToRgb5551(0xF81F), 0xFFFE);
    EXPECT_EQ(Rgb565ToRgb5551(0x07E0), 0x07C1);
    EXPECT_EQ(Rgb565ToRgb5551(0x001F), 0x003F);
    EXPECT_EQ(Rgb565ToRgb5551(0xF800), 0xF801);
}

TEST(Images, TextureParserFormatsAndSizes) {
    const tools::RgbaImage pic = TestPicture(16, 8);
    struct Case {
        tools::GtxFormat fmt;
        unsigned upload;
        int bpp, pitch;
        size_t bytes;
    };
    const Case cases[] = {
        {tools::kGtxAlpha8, kGL_ALPHA, 8, 16, 128},
        {tools::kGtxRgba8888, kGL_RGBA, 32, 64, 512},
        {tools::kGtxRgb888, kGL_RGB, 24, 48, 384},
        {tools::kGtxRgb565, kGL_RGB, 16, 32, 256},
        {tools::kGtxRgba4444, kGL_RGBA, 16, 32, 256},
        {tools::kGtxPalette4, kGL_PALETTE4_RGB5_A1_OES, 4, 8, 64 + 32},
        {tools::kGtxPalette8, kGL_PALETTE8_RGB5_A1_OES, 8, 16, 128 + 512},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = tools::WriteGtx(pic, c.fmt, false);
        GtxTexture t;
        ASSERT_TRUE(ParseGtxTexture(file.data(), file.size(), false, &t)) << c.fmt;
        EXPECT_EQ(t.uploadFormat, c.upload) << c.fmt;
        EXPECT_EQ(t.bpp, c.bpp) << c.fmt;
        EXPECT_EQ(t.pitch, c.pitch) << c.fmt;
        EXPECT_EQ(t.data.size(), c.bytes) << c.fmt;
        // One byte short is refused; so is any truncation of the header.
        EXPECT_FALSE(ParseGtxTexture(file.data(), file.size() - 1, false, &t)) << c.fmt;
        EXPECT_FALSE(ParseGtxTexture(file.data(), 11, false, &t));
    }
}

// Parsing in place gives the texels the copying parser gives, for every
// format and row order, inside the file's own bytes and without a copy; a
// short file is refused and left as it was.
TEST(Images, InPlaceParseMatchesTheCopyInsideTheFile) {
    const tools::RgbaImage pic = TestPicture(16, 8);
    const tools::GtxFormat formats[] = {tools::kGtxAlpha8,    tools::kGtxRgba8888, tools::kGtxRgb888,
                                        tools::kGtxRgb565,    tools::kGtxRgba4444, tools::kGtxPalette4,
                                        tools::kGtxPalette8};
    for (const tools::GtxFormat fmt : formats) {
        for (const bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << "format " << fmt << (flip ? " flipped" : ""));
            const std::vector<uint8_t> file = tools::WriteGtx(pic, fmt, false);
            GtxTexture copy;
            ASSERT_TRUE(ParseGtxTexture(file.data(), file.size(), flip, &copy));
            std::vector<uint8_t> own = file;
            GtxTexture inPlace;
            ASSERT_TRUE(ParseGtxTextureInPlace(own.data(), own.size(), flip, &inPlace));
            EXPECT_TRUE(inPlace.data.empty());
            EXPECT_EQ(inPlace.Texels(), own.data() + 12);
            EXPECT_EQ(inPlace.uploadFormat, copy.uploadFormat);
            EXPECT_EQ(inPlace.pitch, copy.pitch);
            ASSERT_EQ(inPlace.TexelBytes(), copy.TexelBytes());
            EXPECT_TRUE(std::equal(copy.data.begin(), copy.data.end(), inPlace.Texels()));
            EXPECT_EQ(copy.Texels(), copy.data.data());

            std::vector<uint8_t> shortFile(file.begin(), file.end() - 1);
            const std::vector<uint8_t> kept = shortFile;
            EXPECT_FALSE(ParseGtxTextureInPlace(shortFile.data(), shortFile.size(), flip, &inPlace));
            EXPECT_EQ(shortFile, kept);
        }
    }
}

TEST(Images, PalettedFlipKeepsPaletteAndExpandsExactly) {
    tools::RgbaImage pic(4, 2);
    pic.Set(0, 0, 0xFFFF0000);
    pic.Set(1, 0, 0x00000000);  // transparent
    pic.Set(0, 1, 0xFF00FF00);
    std::vector<uint8_t> file = tools::WriteGtx(pic, tools::kGtxPalette8, false);
    GtxTexture plain, flipped;
    ASSERT_TRUE(ParseGtxTexture(file.data(), file.size(), false, &plain));
    ASSERT_TRUE(ParseGtxTexture(file.data(), file.size(), true, &flipped));
    EXPECT_TRUE(std::equal(plain.data.begin(), plain.data.begin() + 512, flipped.data.begin()));
    EXPECT_TRUE(std::equal(plain.data.begin() + 512, plain.data.begin() + 516, flipped.data.begin() + 516));
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(ExpandPaletted(plain.uploadFormat, 4, 2, plain.data.data(), plain.data.size(), &rgba));
    EXPECT_EQ(rgba[0], 255);  // red, opaque
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[4 + 3], 0);  // the 0xF81F entry is transparent
    EXPECT_EQ(rgba[16 + 1], 255);
    EXPECT_FALSE(ExpandPaletted(plain.uploadFormat, 4, 2, plain.data.data(), 515, &rgba));
}

TEST(Images, RgbImageRowOrderAndChannels) {
    tools::RgbaImage pic(2, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) pic.Set(x, y, 0x80000000u | (unsigned)(y << 16) | (unsigned)(x << 8) | 0x33);
    // Stored top row first; the 32-bit reader reverses the rows and swaps R and B.
    const std::vector<uint8_t> file = tools::WriteGtx(pic, tools::kGtxRgba8888, false);
    CRgbImage img(file.data(), file.size(), false);
    ASSERT_EQ(img.m_width, 2);
    ASSERT_EQ(img.m_bpp, 32);
    EXPECT_EQ(img.m_hasAlpha, 1);
    const uint32_t* px = (const uint32_t*)img.m_pixels;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(px[y * 2 + x], pic.Get(x, 2 - y)) << x << "," << y;
    CRgbImage flipped(file.data(), file.size(), true);
    EXPECT_EQ(((const uint32_t*)flipped.m_pixels)[0], pic.Get(0, 0));

    const std::vector<uint8_t> f565 = tools::WriteGtx(pic, tools::kGtxRgb565, false);
    CRgbImage i565(f565.data(), f565.size(), false);
    EXPECT_EQ(i565.m_bpp, 16);
    EXPECT_EQ(i565.m_hasAlpha, 0);
    EXPECT_EQ(CImage::GetImageType(f565.data(), f565.size()), 1);
    const std::vector<uint8_t> f8 = tools::WriteGtx(pic, tools::kGtxPalette8, false);
    EXPECT_EQ(CImage::GetImageType(f8.data(), f8.size()), 0);
    const std::vector<uint8_t> fa = tools::WriteGtx(pic, tools::kGtxAlpha8, false);
    EXPECT_EQ(CImage::GetImageType(fa.data(), fa.size()), 4);
}

TEST(Images, IndexedImageAndMask) {
    std::vector<uint16_t> pals(512, 0);
    pals[1] = 0x1234;
    pals[256 + 1] = 0x4321;
    const std::vector<uint8_t> idx = {0, 1, 1, 0, 2, 3};
    const std::vector<uint8_t> file = tools::WriteGtxIndexed(3, 2, pals, idx);
    CIndexedImage img(file.data(), file.size());
    ASSERT_EQ(img.m_width, 3);
    EXPECT_EQ(img.m_paletteCount, 2);
    EXPECT_EQ(img.m_palettes[257], 0x4321);
    EXPECT_EQ(img.m_pixels[4], 2);
    img.SetPaletteColor(0xFF0000, 5);
    EXPECT_EQ(img.m_palettes[5], 0xF800);
    const unsigned short more[2] = {7, 8};
    img.MergePal(511, more, 2);  // the second entry would be past the palettes
    EXPECT_EQ(img.m_palettes[511], 7);
    EXPECT_TRUE(img.LoadMaskBitmap(file.data(), file.size()));
    EXPECT_EQ(img.m_mask[5], 3);
    // A short file gives an empty image.
    CIndexedImage bad(file.data(), file.size() - 1);
    EXPECT_EQ(bad.m_width, 0);
    EXPECT_EQ(bad.m_pixels, nullptr);
}

TEST(Images, PvrHeaderAndLevelSizes) {
    EXPECT_EQ(PvrtcLevel0Size(8, 8, false), 32u);
    EXPECT_EQ(PvrtcLevel0Size(8, 8, true), 32u);
    EXPECT_EQ(PvrtcLevel0Size(64, 32, false), 16u * 8 * 8);
    EXPECT_EQ(PvrtcLevel0Size(64, 32, true), 8u * 8 * 8);
    const tools::RgbaImage pic = TestPicture(32, 16);
    for (bool two : {false, true}) {
        const std::vector<uint8_t> file = tools::WritePvr(pic, two, true);
        PvrFile pvr;
        ASSERT_TRUE(ParsePvr(file.data(), file.size(), &pvr));
        EXPECT_EQ(pvr.width, 32u);
        EXPECT_EQ(pvr.height, 16u);
        EXPECT_EQ(pvr.bitCount, two ? 2u : 4u);
        EXPECT_EQ(pvr.glFormat, two ? (unsigned)kGL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG
                                    : (unsigned)kGL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG);
        EXPECT_EQ(pvr.data.size(), PvrtcLevel0Size(32, 16, two));
        EXPECT_FALSE(ParsePvr(file.data(), file.size() - 1, &pvr));
    }
}

// Mean absolute error per channel of our decoder on our encoder's output.
double PvrtcError(const tools::RgbaImage& pic, bool two) {
    const std::vector<uint8_t> enc = tools::EncodePvrtc(pic, two);
    std::vector<uint8_t> dec;
    EXPECT_TRUE(PvrtcDecode(enc.data(), enc.size(), pic.width, pic.height, two, &dec));
    double sum = 0;
    for (size_t i = 0; i < pic.px.size(); ++i) sum += std::abs((int)pic.px[i] - (int)dec[i]);
    return sum / (double)pic.px.size();
}

TEST(Images, PvrtcRoundTripStaysWithinError) {
    // Smooth gradients with a coarse checker: 4 bpp within 8 levels of 255 on
    // average per channel, 2 bpp within 16.
    const tools::RgbaImage pic = TestPicture(64, 64);
    const double e4 = PvrtcError(pic, false);
    const double e2 = PvrtcError(pic, true);
    EXPECT_LT(e4, 8.0);
    EXPECT_LT(e2, 16.0);
    RecordProperty("pvrtc4_mean_abs_error", std::to_string(e4));
    RecordProperty("pvrtc2_mean_abs_error", std::to_string(e2));

    // A flat translucent colour survives closely.
    tools::RgbaImage flat(16, 16, 0x80336699);
    EXPECT_LT(PvrtcError(flat, false), 10.0);

    // Too little data, or a non-power-of-two block grid, is refused.
    std::vector<uint8_t> rgba;
    const std::vector<uint8_t> enc = tools::EncodePvrtc(pic, false);
    EXPECT_FALSE(PvrtcDecode(enc.data(), enc.size() - 1, 64, 64, false, &rgba));
    EXPECT_FALSE(PvrtcDecode(enc.data(), enc.size(), 48, 64, false, &rgba));
}

TEST(Images, PvrtcPartialBlocksDecodeTheTopLeftOfThePaddedGrid) {
    // A side that is not a whole number of blocks is padded up: the data holds
    // whole blocks and the picture is the top-left part of their decode.
    EXPECT_EQ(PvrtcLevel0Size(30, 30, false), PvrtcLevel0Size(32, 32, false));
    EXPECT_EQ(PvrtcLevel0Size(60, 30, true), PvrtcLevel0Size(64, 32, true));
    EXPECT_EQ(PvrtcLevel0Size(129, 128, false), 33u * 32 * 8);
    EXPECT_EQ(PvrtcLevel0Size(64, 67, false), 16u * 17 * 8);
    EXPECT_EQ(PvrtcLevel0Size(3, 5, true), 2u * 2 * 8);
    struct Case {
        bool two;
        int fullW, fullH, w, h;
    };
    const Case cases[] = {
        {false, 32, 32, 30, 30}, {false, 32, 16, 29, 13}, {true, 64, 32, 60, 30},
        {true, 64, 16, 57, 16},  {false, 8, 8, 5, 7},
    };
    for (const Case& c : cases) {
        const tools::RgbaImage pic = TestPicture(c.fullW, c.fullH);
        const std::vector<uint8_t> enc = tools::EncodePvrtc(pic, c.two);
        std::vector<uint8_t> full, part;
        ASSERT_TRUE(PvrtcDecode(enc.data(), enc.size(), c.fullW, c.fullH, c.two, &full));
        ASSERT_TRUE(PvrtcDecode(enc.data(), enc.size(), c.w, c.h, c.two, &part)) << c.w << "x" << c.h;
        ASSERT_EQ(part.size(), (size_t)c.w * c.h * 4);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(part[((size_t)y * c.w + x) * 4 + k], full[((size_t)y * c.fullW + x) * 4 + k])
                        << c.w << "x" << c.h << " at " << x << "," << y;
    }
}

TEST(Images, PvrWithSidesOffTheBlockGridIsRefusedOrDecodedSafely) {
    // The sample textures with a side moved off the block grid: the kit's
    // width set to 129, the hair's height to 67. Their data holds the blocks
    // of the old size only, so the reader refuses them; the decoder refuses
    // their sizes even with enough data, as 33 or 17 blocks cannot be in the
    // twiddled order.
    struct Case {
        const char* file;
        uint32_t width, height;
    };
    const Case cases[] = {{"player-width-129.pvr", 129, 128}, {"hair-height-67.pvr", 64, 67}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = testsupport::ReadFile(TOLVANE_FUZZ_REGRESSIONS "/fuzz_pvr/" +
                                                                std::string(c.file));
        ASSERT_GT(file.size(), 52u) << c.file;
        PvrFile pvr;
        EXPECT_FALSE(ParsePvr(file.data(), file.size(), &pvr)) << c.file;
        EXPECT_EQ(pvr.width, c.width);
        EXPECT_EQ(pvr.height, c.height);
        std::vector<uint8_t> rgba;
        EXPECT_FALSE(PvrtcDecode(file.data() + 52, file.size() - 52, (int)c.width, (int)c.height, false, &rgba));
        std::vector<uint8_t> padded(file.begin() + 52, file.end());
        padded.resize(PvrtcLevel0Size(c.width, c.height, false));
        EXPECT_FALSE(PvrtcDecode(padded.data(), padded.size(), (int)c.width, (int)c.height, false, &rgba));
        EXPECT_FALSE(PvrtcDecode(padded.data(), padded.size(), (int)c.width, (int)c.height, true, &rgba));
    }
    // 9 x 8 at 4 bpp needs 3 x 2 blocks: refused, however much data there is.
    const std::vector<uint8_t> blocks(6 * 8, 0x5A);
    std::vector<uint8_t> rgba;
    EXPECT_FALSE(PvrtcDecode(blocks.data(), blocks.size(), 9, 8, false, &rgba));
    // A header whose padded grid is a power of two is read and decoded whole.
    std::vector<uint8_t> file = tools::WritePvr(TestPicture(32, 32), false, false);
    file[8] = 30;
    file[4] = 29;
    PvrFile pvr;
    ASSERT_TRUE(ParsePvr(file.data(), file.size(), &pvr));
    EXPECT_EQ(pvr.data.size(), 8u * 8 * 8);
    EXPECT_TRUE(PvrtcDecode(pvr.data.data(), pvr.data.size(), 30, 29, false, &rgba));
    EXPECT_EQ(rgba.size(), 30u * 29 * 4);
}

TEST(Images, RejectsImplausibleHeaders) {
    std::vector<uint8_t> huge = tools::WriteGtxRaw(0x1908, 0x1401, 5000, 5000, 0, std::vector<uint8_t>(64, 0));
    GtxTexture t;
    EXPECT_FALSE(ParseGtxTexture(huge.data(), huge.size(), false, &t));
    std::vector<uint8_t> zero = tools::WriteGtxRaw(0x1908, 0x1401, 0, 4, 0, {});
    EXPECT_FALSE(ParseGtxTexture(zero.data(), zero.size(), false, &t));
    std::vector<uint8_t> unknown = tools::WriteGtxRaw(0x1234, 0x1401, 4, 4, 0, std::vector<uint8_t>(64, 0));
    EXPECT_FALSE(ParseGtxTexture(unknown.data(), unknown.size(), false, &t));
    CRgbImage r(unknown.data(), unknown.size(), false);
    EXPECT_EQ(r.m_pixels, nullptr);
}

}  // namespace
