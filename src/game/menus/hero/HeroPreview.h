// The hero's turning 3D model on the appearance editor (screen 91) and the
// hero card (screen 92): one texture composed in software from the national
// kit, a skin tone, a hair colour and a pair of boots, put on the skinned
// body with a hair mesh on the head bone, playing the walk clip in a loop and
// scaled by the hero's height (and, in the editor, his weight).
//
// A missing asset is logged once and leaves the screen usable: the model is
// then simply not drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimation.h"
#include "src/game/menus/PlayerFigure.h"

class CGame;
class CM3DDevice2;
class CM3DTexture2;
class CM3DXMesh;
class CM3DXSkinMesh;
class CMutableImage;
class CRgbImage;

class CHeroPreview {
public:
    enum Config { kEditor, kPresentation };
    enum {
        kSide = playerfigure::kSide, // the composed texture is 256 x 256 RGB565
        kPitch = playerfigure::kPitch,
        kSkinTones = 5,
        kHairColours = 5,
        kBoots = 28,
        kPlainBoots = 4,
        kHairMeshes = 3,
        kHairStyles = 4,
        kHeadX = 180, kHeadY = 69,   // skin, head and hair block of the atlas
        kBootsX = 180, kBootsY = 0,
        kHairW = 76, kHairH = 234,
        kWalkClip = 1,               // entry of the player-animation names
        kRotateStep = 200,           // 1/4096 of a turn
        kRotateLimit = 4000,
        kNoMesh = -1,
    };
    // GL parameters of the composed texture.
    enum {
        kTexFormat = playerfigure::kTexFormat,
        kTexType = playerfigure::kTexType,
        kTexMinFilter = playerfigure::kTexMinFilter,
        kTexMagFilter = playerfigure::kTexMagFilter,
    };
    // Editor hair choice 0-3 to the stored hair style code.
    static const int kStyleCodeOfChoice[kHairStyles];

    // The appearance shown; values outside their ranges fall back to 0.
    struct Looks {
        int nation = 0;     // national team id
        int skin = 0;       // 0-4
        int hairColour = 0; // 0-4
        int hairCode = 0;   // stored style code 0-3
        int boots = 0;      // 0-27
    };

    explicit CHeroPreview(Config config);
    ~CHeroPreview();
    CHeroPreview(const CHeroPreview&) = delete;
    CHeroPreview& operator=(const CHeroPreview&) = delete;

    // Entry: the skin tones, the boots, the walk clip and the body with its
    // head and card slots, the clip bound to the body. Returns the clip's
    // animation set (null when the clip or the body is missing).
    CM3DXAnimationSet* LoadRes(CM3DDevice2* device);
    // Entry, after LoadRes: the buffer, the hair meshes and hair colours, the
    // kit of the nation (loaded again by the editor at every composition).
    void LoadRest(CM3DDevice2* device, int nation);
    // Composes the buffer and replaces the texture.
    void BuildPlayerTexture(const Looks& looks);
    // One frame of the model: `time` in animation units (before the period),
    // x scale and height scale in 16.16, rotation offset in 1/4096 turn.
    void DrawPlayer(CGame* game, int64_t time, int32_t xScale, int32_t scale, int rotation, int hairCode);
    // Exit: every image, mesh, texture and the buffer.
    void FreeRes();

    // Whether the model can be drawn (body, clip and texture are there).
    bool CanDraw() const;
    CM3DTexture2* GetTexture() const { return m_pTexture.get(); }
    const uint16_t* GetPixels() const { return m_pPixels.get(); }
    CM3DXSkinMesh* GetBody() const { return m_pBody.get(); }
    CM3DXAnimationSet* GetAnimationSet() const { return m_pSet; }
    // The head mesh attached in the last frame (null for none).
    CM3DXMesh* GetAttachedHead() const { return m_pAttached; }
    int GetTextureBuilds() const { return m_nBuilds; }

    // ---- the numbers of the preview ----
    static void KitFileName(int nation, char* out, int size);
    static void BootsFileName(int boots, char* out, int size);
    // Hair mesh of a stored style code (kNoMesh for none) and whether its
    // hair-colour layer is drawn.
    static int HeadMeshOfCode(int code);
    static bool HairLayerOfCode(int code);
    // Height scales in 16.16 and the editor's width factor.
    static int32_t EditorHeightScale(int cm);
    static float EditorWeightFactor(int kg);
    static int32_t EditorXScale(int cm, int kg);
    static int32_t PresentationHeightScale(int cm);
    static int RotateRight(int offset) { return offset < kRotateLimit ? offset + kRotateStep : 0; }
    static int RotateLeft(int offset) { return offset > -kRotateLimit ? offset - kRotateStep : 0; }
    // The model matrix of a configuration (column vectors, 16.16).
    static GLTmatrix ModelMatrix(Config config, int32_t xScale, int32_t scale, int rotation);
    // The animation time of a clock value: the editor's clock counts
    // milliseconds, the card's counts frames.
    static int64_t ClipTime(Config config, int clock);

private:
    static float EditorHeightFloat(int cm);

    Config m_config;
    std::unique_ptr<uint16_t[]> m_pPixels;
    std::unique_ptr<CMutableImage> m_pCanvas;
    std::unique_ptr<CRgbImage> m_pKit;
    std::unique_ptr<CRgbImage> m_pSkin[kSkinTones];
    std::unique_ptr<CRgbImage> m_pHair[kHairColours];
    std::unique_ptr<CRgbImage> m_pBoots[kBoots];
    std::unique_ptr<CM3DXMesh> m_pHairMesh[kHairMeshes];
    std::unique_ptr<CM3DXSkinMesh> m_pBody;
    std::unique_ptr<CM3DTexture2> m_pTexture;
    // The walk clip is loaded on the first entry and kept with the screen;
    // each entry binds it to the newly loaded body.
    CM3DXAnimationController m_controller;
    CM3DTextureManager m_textures;
    CM3DXAnimationSet* m_pSet = nullptr;
    CM3DXMesh* m_pAttached = nullptr;
    int m_nNation = -1;
    int m_nBuilds = 0;
    bool m_bClipLoaded = false;
    bool m_bTexturesListed = false;
};
