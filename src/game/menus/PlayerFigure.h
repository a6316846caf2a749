// Pieces shared by the screens that show a player of the match in 3D on a
// menu (the hero's preview, the game over screen): reading the pictures of
// the composed texture, drawing them on the RGB565 canvas, making the
// 256 x 256 player texture, loading the close-up body with its head and
// card slots, and the 3D pass around one draw of the body.
//
// A missing asset is logged once per name and answered with null, so that
// a screen without it stays usable and leaves the model out.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/FixedMatrix.h"

class CGame;
class GL3DCamera;
template <typename P, int B>
class CGraphicsT;
typedef CGraphicsT<unsigned short, 16> CGraphics565;
class CM3DDevice2;
class CM3DTexture2;
class CM3DXAnimationController;
class CM3DXSkinMesh;
class CRgbImage;

namespace playerfigure {

enum {
    kSide = 256,          // the composed texture is 256 x 256 RGB565
    kPitch = kSide * 2,
    kTexFormat = 6407,    // GL_RGB
    kTexType = 33635,     // GL_UNSIGNED_SHORT_5_6_5
    kTexMinFilter = 9987, // GL_LINEAR_MIPMAP_LINEAR
    kTexMagFilter = 9729, // GL_LINEAR
};

// Says once per screen and asset name that the asset is missing.
void LogMissing(const char* who, const char* name);

// The 16-bit picture of that name, or null (logged) when it is missing.
std::unique_ptr<CRgbImage> LoadImage(const char* who, const char* name);

// Draws the top-left w x h of the image (no more than the image has) at
// (x, y) of the canvas; nothing for a null image.
void DrawPart(CGraphics565& g, CRgbImage* image, int w, int h, int x, int y);

// The player texture "Player.gtx" made from a 256 x 256 RGB565 buffer, with
// mipmaps, trilinear minification and linear magnification.
std::unique_ptr<CM3DTexture2> MakeTexture(const uint16_t* pixels);

// The close-up body "Player4.smesh" loaded on the device, with the head slot
// on "Bip01_Head" and the card slot on "Bip01_R_Hand"; bound to the
// controller when one is given. Null (logged) without a device or a body.
std::unique_ptr<CM3DXSkinMesh> LoadBody(const char* who, CM3DDevice2* device, CM3DXAnimationController* controller);

// The 3D pass around one draw of a body, for the lifetime of the object:
// the game's camera set to the menu camera (field of view 21, eye at
// (0, 0.3, 1) looking at the origin) and given back as it was at the end;
// the depth buffer cleared, back faces culled, the renderer's 3D pass begun
// with perspective correction, the model-view matrix pushed and multiplied
// by `model`; at the end the matrix popped, the pass ended and the buffers
// swapped. Nothing is begun without a GL context or a renderer.
class DrawPass {
public:
    DrawPass(CGame* game, const GLTmatrix& model);
    ~DrawPass();
    DrawPass(const DrawPass&) = delete;
    DrawPass& operator=(const DrawPass&) = delete;
    bool Ready() const { return m_bReady; }

private:
    CGame* m_pGame;
    std::unique_ptr<GL3DCamera> m_pSaved;
    bool m_bReady = false;
};

}  // namespace playerfigure
