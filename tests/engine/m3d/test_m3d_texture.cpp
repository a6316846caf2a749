// Textures and the texture manager: names, colour key, PVR level sizes, the
// manual mip chain, atlas cuts, refusal of bad headers, lookup by name.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/render/PvrtcCodec.h"
#include "src/system/Stream.h"
#include "tests/engine/m3d/M3DTestUtil.h"

using m3dtest::RecordingGL;

namespace {

// Low byte first: 0x1908 is written as 08 19.
void Put16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}
void Put32(std::vector<uint8_t>& b, unsigned v) {
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
}

// Builds a header of six 16-bit fields and then the data. The number of data bytes is independent
// of the width and height, so a test can write a file whose header promises more than it holds.
std::vector<uint8_t> Gtx(unsigned format, unsigned type, int w, int h, size_t dataBytes, uint8_t fill = 0x40) {
    std::vector<uint8_t> b;
    Put16(b, format);
    Put16(b, type);
    Put16(b, (unsigned)w);
    Put16(b, (unsigned)h);
    Put16(b, 0);
    Put16(b, 0);
    b.insert(b.end(), dataBytes, fill);
    return b;
}

// Builds a 52-byte header, padded with zeros, in which height comes before width. dataSize is what
// the header claims and actual is what is written, so the two can disagree.
std::vector<uint8_t> Pvr(int w, int h, unsigned mips, unsigned flags, unsigned dataSize, size_t actual) {
    std::vector<uint8_t> b;
    Put32(b, 52);
    Put32(b, (unsigned)h);
    Put32(b, (unsigned)w);
    Put32(b, mips);
    Put32(b, flags);
    Put32(b, dataSize);
    Put32(b, 4);  // bits per pixel
    while (b.size() < 52) b.push_back(0);
    b.insert(b.end(), actual, 0x5A);
    return b;
}

TEST(M3DTexture, ColourKeyPalette) {
    // The key colour loses its alpha, other colours get alpha 1. R5G6B5 becomes R5G5B5A1: green
    // drops its lowest bit, so 0x07E0 turns into 0x07C0 plus the alpha bit, 0x07C1, while 0xF81F
    // turns into 0xF83E with the alpha bit clear.
    EXPECT_EQ(0xF83E, M3DColourKeyPaletteEntry(0xF81F));
    EXPECT_EQ(0xFFFF, M3DColourKeyPaletteEntry(0xFFFF));
    EXPECT_EQ(0x0001, M3DColourKeyPaletteEntry(0x0000));
    EXPECT_EQ(0x07C1, M3DColourKeyPaletteEntry(0x07E0));
}

TEST(M3DTexture, PvrLevelsAndNames) {
    RecordingGL gl;
    m3dtest::ScratchData data;
    // 256 x 256, 4 bpp, 8 further levels: 32768, 8192, 2048, 512, 128, 32, 32, 32, 32.
    const unsigned total = 32768 + 8192 + 2048 + 512 + 128 + 32 * 4;
    // Level 0 takes 256 * 256 / 2 = 32768 bytes. A level is stored as at least 8 x 8 pixels, or 32
    // bytes, so the sizes stop shrinking at the sixth. The 0x8000 flag is what gives the texture
    // alpha.
    data.Write("pvr\\snow.pvr", Pvr(256, 256, 8, 0x19 | 0x8000, total, total));
    CM3DTexture2 t("pvr\\snow.pvr", false, 0x2703, 0x2601, MIPMAP_GL, false);
    // The name is the part after the backslash.
    EXPECT_STREQ("snow.pvr", t.GetName());
    EXPECT_TRUE(t.HasAlpha());
    EXPECT_EQ((std::vector<int>{32768, 8192, 2048, 512, 128, 32, 32, 32, 32}), gl.compressedSizes);
    EXPECT_TRUE(gl.Has("CompressedTexImage2D(0,0x8c02,256x256,32768)"));
    EXPECT_TRUE(gl.Has("TexParameteri(0x2801,0x2703)"));  // stored levels: filters as given

    // A header promising more than the file holds uploads what is there.
    gl.compressedSizes.clear();
    // After level 0 there are 100 bytes left and level 1 needs 8192, so the upload ends after one
    // level.
    data.Write("short.pvr", Pvr(256, 256, 8, 0x19, total, 32768 + 100));
    CM3DTexture2 s("short.pvr", false, 0x2703, 0x2601, MIPMAP_GL, false);
    EXPECT_EQ((std::vector<int>{32768}), gl.compressedSizes);
    // Pixel types other than PVRTC: a GL name and no image.
    gl.compressedSizes.clear();
    data.Write("other.pvr", Pvr(16, 16, 0, 0x12, 64, 64));
    CM3DTexture2 o("other.pvr", false, 0x2703, 0x2601, MIPMAP_GL, false);
    EXPECT_TRUE(gl.compressedSizes.empty());
    EXPECT_FALSE(o.HasAlpha());
    EXPECT_NE(0xFFFFFFFFu, o.GetGLName());
    // A name without a backslash is kept whole; a missing file has no image.
    CM3DTexture2 m("missing.gtx", false, 0x2703, 0x2601, MIPMAP_GL, false);
    EXPECT_STREQ("missing.gtx", m.GetName());
    // 0xFFFFFFFF stands for having no GL name.
    EXPECT_EQ(0xFFFFFFFFu, m.GetGLName());
}

TEST(M3DTexture, GtxUploadsAndRefusals) {
    RecordingGL gl;
    m3dtest::ScratchData data;
    // 256 palette entries of 2 bytes and 4 * 2 one-byte indices make 520 bytes, the size expected
    // in the upload.
    data.Write("pal.gtx", Gtx(0x8B97, 0x1401, 4, 2, 512 + 8));
    data.Write("rgba.gtx", Gtx(0x1908, 0x1401, 2, 2, 16));
    // 65535 * 65535 * 4 is about 17.2 billion bytes, more than 32 bits can hold, so the size check
    // has to survive a product of this size.
    data.Write("huge.gtx", Gtx(0x1908, 0x1401, 65535, 65535, 16));
    // 8 * 8 pixels of 3 bytes need 192 bytes, but the file holds 100.
    data.Write("trunc.gtx", Gtx(0x1907, 0x1401, 8, 8, 100));
    CM3DTexture2 pal("pal.gtx", true, 0x2703, 0x2601, MIPMAP_GL, true);
    EXPECT_TRUE(gl.Has("CompressedTexImage2D(0,0x8b99,4x2,520)"));
    EXPECT_FALSE(pal.HasAlpha());
    gl.calls.clear();
    CM3DTexture2 rgba("rgba.gtx", false, 0x2703, 0x2601, MIPMAP_GL, false);
    EXPECT_TRUE(rgba.HasAlpha());
    // ES 2.0: GL_LINEAR_MIPMAP_LINEAR minification becomes GL_LINEAR.
    EXPECT_TRUE(gl.Has("TexParameteri(0x2801,0x2601)"));
    EXPECT_TRUE(gl.Has("TexImage2D(0,2x2)"));
    EXPECT_TRUE(gl.Has("DrawArrays(1,0,2)"));  // warm-up draw
    // Cleared once for both bad files, so the zero count below covers the pair.
    gl.calls.clear();
    CM3DTexture2 huge("huge.gtx", false, 0x2703, 0x2601, MIPMAP_GL, false);
    CM3DTexture2 trunc("trunc.gtx", false, 0x2703, 0x2601, MIPMAP_GL, false);
    EXPECT_EQ(0, gl.Count("TexImage2D"));
    EXPECT_EQ(0, huge.GetWidth());
}

TEST(M3DTexture, ContextsWithoutCompressedFormatsGetRGBA) {
    RecordingGL gl;
    // The recorder now reports no compressed formats, which forces the decoding paths.
    gl.extensions = false;
    m3dtest::ScratchData data;
    // Paletted: palette entry 1 is pure red (R5G6B5), every index 1.
    std::vector<uint8_t> pal = Gtx(0x8B97, 0x1401, 2, 2, 0);
    // Full red in R5G6B5, 0xF800, must widen to 255 and not to 248.
    for (int i = 0; i < 256; ++i) Put16(pal, i == 1 ? 0xF800 : 0);
    pal.insert(pal.end(), 4, 1);
    data.Write("pal.gtx", pal);
    CM3DTexture2 t("pal.gtx", false, 0x2703, 0x2601, MIPMAP_GL, false);
    EXPECT_EQ(0, gl.Count("CompressedTexImage2D"));
    ASSERT_EQ(1u, gl.texImagePixels.size());
    EXPECT_EQ((std::vector<unsigned char>{255, 0, 0, 255}),
              std::vector<unsigned char>(gl.texImagePixels[0].begin(), gl.texImagePixels[0].begin() + 4));
    // PVRTC: level 0 decoded by the rendering layer, a single RGBA upload
    // with filters that need no mip levels.
    gl.calls.clear();
    gl.texImagePixels.clear();
    const unsigned total = 32768 + 8192;
    // The file holds two levels but one is uploaded. The mipmap filter asked for would leave such
    // a texture incomplete in GL, hence the switch to 0x2601.
    data.Write("t.pvr", Pvr(256, 256, 1, 0x19, total, total));
    CM3DTexture2 p("t.pvr", false, 0x2703, 0x2601, MIPMAP_GL, false);
    EXPECT_EQ(0, gl.Count("CompressedTexImage2D"));
    EXPECT_TRUE(gl.Has("TexImage2D(0,256x256)"));
    EXPECT_TRUE(gl.Has("TexParameteri(0x2801,0x2601)"));
    EXPECT_EQ(1, p.GetUploadedLevelCount());
    // The same fill byte as Pvr writes, so this equals level 0 of the file.
    std::vector<uint8_t> level0(32768, 0x5A), expect;
    ASSERT_TRUE(PvrtcDecode(level0.data(), level0.size(), 256, 256, false, &expect));
    ASSERT_EQ(1u, gl.texImagePixels.size());
    EXPECT_EQ(expect, std::vector<uint8_t>(gl.texImagePixels[0].begin(), gl.texImagePixels[0].end()));
}

TEST(M3DTexture, ManualMipChain) {
    RecordingGL gl;
    std::vector<uint8_t> px(256 * 256 * 4, 200);
    TextureHeader h{0x1908, 0x1401, 256, 256, 0, 0};
    CM3DTexture2 t(px.data(), 1, 1, "x", 0x1908, 0x1401, 0x2601, 0x2601, MIPMAP_NONE);
    // The constructor has already uploaded an image, so the records are emptied before the call
    // under test.
    gl.texImageLevels.clear();
    gl.texImagePixels.clear();
    t.GenerateManualMipMapsAndLoadToGL((char*)px.data(), h);
    // Halving 256 down to 1 gives nine levels, 0 to 8.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}), gl.texImageLevels);
    EXPECT_EQ(200, gl.texImagePixels[1][0]);
    for (int level = 5; level <= 8; ++level) {
        const std::vector<unsigned char>& l = gl.texImagePixels[level];
        ASSERT_FALSE(l.empty());
        // The image is 200 throughout, so averaging alone would give 200, as at level 1. From
        // level 5 on, the colour is replaced by 255 with an alpha of 114.
        EXPECT_EQ(255, l[0]);
        EXPECT_EQ(114, l[3]);
    }
    // Not square: no CPU levels, never a read past the image.
    gl.texImageLevels.clear();
    TextureHeader wide{0x1908, 0x1401, 256, 4, 0, 0};
    std::vector<uint8_t> small(256 * 4 * 4, 1);
    t.GenerateManualMipMapsAndLoadToGL((char*)small.data(), wide);
    EXPECT_EQ((std::vector<int>{0}), gl.texImageLevels);
}

TEST(M3DTexture, AtlasCuts) {
    RecordingGL gl;
    // 9 columns of 72-pixel cells: cell 10 is column 1, row 1, cut from x = 74.
    const int w = 9 * 72, h = 2 * 50;
    std::vector<uint8_t> file = Gtx(0x1908, 0x1401, w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A pixel stores its own coordinates, x in two bytes and y in one, so the cut shows
            // where it was taken from.
            file.push_back((uint8_t)x);
            file.push_back((uint8_t)(x >> 8));
            file.push_back((uint8_t)y);
            file.push_back(255);
        }
    unsigned char one[4] = {};
    CM3DTexture2 t(one, 1, 1, "flag", 0x1908, 0x1401, 0x2601, 0x2601, MIPMAP_NONE);
    gl.texImagePixels.clear();
    CMemoryStream s(file.data(), (int)file.size());
    t.ReCreateTexture(s, "flag", 10, 9, 0, false, 0x2703, 0x2601, MIPMAP_GL);
    ASSERT_EQ(1u, gl.texImagePixels.size());
    const std::vector<unsigned char>& cut = gl.texImagePixels[0];
    ASSERT_EQ(64u * 32u * 4u, cut.size());
    EXPECT_EQ(74, cut[0]);
    // Row 1 starts at y = 50, and the cut begins 2 pixels inside the cell, as it does in x (72 + 2
    // = 74). The last of its 32 rows is therefore 52 + 31 = 83.
    EXPECT_EQ(52, cut[2]);
    EXPECT_EQ(52 + 31, cut[(31 * 64) * 4 + 2]);
    // A cell beyond the atlas is skipped.
    gl.texImagePixels.clear();
    CMemoryStream s2(file.data(), (int)file.size());
    // Cell 40 would be in row 40 / 9 = 4, but the atlas has rows 0 and 1.
    t.ReCreateTexture(s2, "flag", 40, 9, 0, true, 0x2703, 0x2601, MIPMAP_GL);
    EXPECT_TRUE(gl.texImagePixels.empty());
}

TEST(M3DTextureManager, LookupLoadingAndOwnership) {
    RecordingGL gl;
    m3dtest::ScratchData data;
    CM3DTextureManager mgr;
    // Adding registers the name without creating a texture, so both lookups give null until the
    // load steps have run.
    mgr.AddTextureToManager("a.gtx");
    EXPECT_EQ(1, mgr.GetTextureCount());
    EXPECT_EQ(nullptr, mgr.GetTextureFromIndex(0));
    EXPECT_EQ(nullptr, mgr.GetTextureFromName("a.gtx"));
    mgr.AddTextureToManager("dir\\Kit.gtx");
    mgr.AddTextureToManager("c.gtx");
    // One step loads one entry and returns 1; 0 means nothing is left.
    EXPECT_EQ(1, mgr.LoadTextureManagerStep());
    EXPECT_EQ(1, mgr.LoadTextureManagerStep());
    EXPECT_EQ(1, mgr.LoadTextureManagerStep());
    EXPECT_EQ(0, mgr.LoadTextureManagerStep());
    // The lookup ignores case, folder and extension, so this finds dir\Kit.gtx.
    CM3DTexture2* kit = mgr.GetTextureFromName("KIT.pvr");
    ASSERT_NE(nullptr, kit);
    EXPECT_STREQ("Kit.gtx", kit->GetName());
    EXPECT_EQ(kit, mgr.GetTextureFromName("kit.gtxA"));
    EXPECT_EQ(nullptr, mgr.GetTextureFromName(""));
    // An unknown name falls back to the first texture, whereas an empty name gives null.
    EXPECT_EQ(mgr.GetTextureFromIndex(0), mgr.GetTextureFromName("xyz"));
    EXPECT_EQ(nullptr, mgr.GetTextureFromIndex(3));
    EXPECT_EQ(nullptr, mgr.GetTextureFromIndex(-1));

    unsigned char px[4] = {};
    CM3DTexture2* foreign = new CM3DTexture2(px, 1, 1, "f", 0x1908, 0x1401, 0x2601, 0x2601, MIPMAP_NONE);
    mgr.Detach(foreign);  // not in the list: nothing happens
    EXPECT_EQ(3, mgr.GetTextureCount());
    {
        // The inner scope destroys the second manager while mgr still holds the texture taken over
        // from it.
        CM3DTextureManager other;
        other.Attach(foreign);
        mgr.AddTextureManager(&other);
    }
    // Deleting `other` did not delete the moved texture.
    EXPECT_EQ(foreign, mgr.GetTextureFromIndex(3));
    // Must come before the delete, otherwise the list would keep a dangling pointer.
    mgr.Detach(foreign);
    EXPECT_EQ(3, mgr.GetTextureCount());
    delete foreign;
}

}  // namespace
