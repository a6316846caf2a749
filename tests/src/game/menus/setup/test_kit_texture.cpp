// The kit screen's shirt textures on the sample data and the headless GL
// context: each 256 x 256 texture holds the kit picture at (0, 0), skin and
// hair at (180, 69) and the boots at (180, 0), read back from GL.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DTexture2.h"
#include "engine/render/Image.h"
#include "src/game/menus/setup/StripSelectionMenu.h"
#include "src/system/Stream.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

namespace {

// RGB565 of a picture's pixel as the composition draws it.
uint16_t PictureAt(const char* name, int x, int y)
{
    CMemoryStream s(name);
    CRgbImage image(s, false);
    s.Close();
    if (x >= image.m_width || y >= image.m_height || !image.m_pixels)
        return 0;
    const uint8_t* p = image.m_pixels + ((size_t)y * image.m_width + x) * 2;
    return (uint16_t)(p[0] | p[1] << 8);
}

// The RGB565 value an 8-bit channel triple reads back as.
uint16_t To565(const uint8_t* rgba) { return (uint16_t)((rgba[0] >> 3) << 11 | (rgba[1] >> 2) << 5 | rgba[2] >> 3); }

class KitTexture : public scenegltest::SampleGlTest {
protected:
    // The texels of a texture, read through a framebuffer it is attached to.
    std::vector<uint8_t> ReadTexture(const CM3DTexture2& t)
    {
        std::vector<uint8_t> rgba((size_t)t.GetWidth() * t.GetHeight() * 4, 0);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.GetGLName(), 0);
        EXPECT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE, glCheckFramebufferStatus(GL_FRAMEBUFFER));
        glReadPixels(0, 0, t.GetWidth(), t.GetHeight(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        return rgba;
    }
};

TEST_F(KitTexture, KitSkinHairAndBootsAtTheirPositions)
{
    if (SetUpStopped())
        return;
    struct Case {
        int team, kit;
    };
    for (const Case& c : {Case{5, 0}, Case{5, 1}, Case{7, 0}, Case{170, 1}}) {
        SCOPED_TRACE(std::to_string(c.team) + (c.kit ? " B" : " A"));
        char kitName[64];
        CStripSelectionMenu::StripFileName(c.team, c.kit, kitName, sizeof kitName);
        CMutableImage canvas(256, 256, 16);
        ASSERT_TRUE(CStripSelectionMenu::ComposeStrip(c.team, c.kit, canvas)) << kitName;
        CM3DTexture2 texture(canvas.m_pixels, 256, 256, kitName, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_LINEAR,
                             GL_LINEAR, MIPMAP_NONE);
        ASSERT_NE(0u, texture.GetGLName());
        const std::vector<uint8_t> rgba = ReadTexture(texture);
        auto texel = [&](int x, int y) { return To565(&rgba[((size_t)y * 256 + x) * 4]); };
        struct Probe {
            const char* picture;
            int px, py;  // in the picture
            int tx, ty;  // in the texture
        };
        const Probe probes[] = {
            {kitName, 10, 10, 10, 10},          // sleeve
            {kitName, 70, 164, 70, 164},        // the team colour pixel on the shirt front
            {kitName, 140, 120, 140, 120},      // shirt back
            {kitName, 50, 220, 50, 220},        // shorts
            {"Texture\\Texture_SkinHair1.gtx", 15, 15, 195, 84},    // face
            {"Texture\\Texture_SkinHair1.gtx", 40, 100, 220, 169},  // arm
            {"Texture\\Texture_Shoe2.gtx", 10, 10, 190, 10},        // boots
            {"Texture\\Texture_Shoe2.gtx", 40, 50, 220, 50},        // sole
        };
        for (const Probe& p : probes)
            EXPECT_EQ(PictureAt(p.picture, p.px, p.py), texel(p.tx, p.ty))
                << p.picture << " at " << p.tx << ", " << p.ty;
        // Hair over the skin on the top of the head and the hair strip.
        for (const Probe& p : {Probe{"", 10, 45, 190, 114}, Probe{"", 30, 180, 210, 249}}) {
            const uint16_t skin = PictureAt("Texture\\Texture_SkinHair1.gtx", p.px, p.py);
            EXPECT_NE(skin, texel(p.tx, p.ty)) << "no hair at " << p.tx << ", " << p.ty;
            EXPECT_NE(0, texel(p.tx, p.ty)) << p.tx << ", " << p.ty;
        }
        // The two kits of a team differ.
        char other[64];
        CStripSelectionMenu::StripFileName(c.team, 1 - c.kit, other, sizeof other);
        EXPECT_NE(PictureAt(kitName, 70, 164), PictureAt(other, 70, 164)) << "first and second kit look alike";
    }
}

}  // namespace
