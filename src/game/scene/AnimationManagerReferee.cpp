// The officials' looks: one kit colour for all four that clashes with
// neither side's kit, one of three faces each, one composed texture per
// official, the appearance record that a two-phone match hands over, and
// the card in the chief referee's hand.
#include <cstdio>
#include <memory>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KitPictures.h"

namespace {

// Each colour is one bit, so a set of allowed colours fits in an int and a clashing colour can be
// masked out.
enum {
    kBlack = 1,
    kBlue = 2,
    kYellow = 4,
    kAllColours = kBlack | kBlue | kYellow,
    kFaceX = 180,
    kClassFirstKit = 12,
    kClassSecondKit = 14,
};

// The colour class of the kit a side wears.
int KitClass(const CAIBase& links, int side)
{
    if (!links.m_pTeamManager)
        return 0;
    // A missing device, or any kit number other than 1, counts as the first kit.
    int kit = links.m_pDevice ? links.m_pDevice->m_NewMatchInfo.m_nKit[side] : 0;
    if (kit != 1)
        kit = 0;
    return links.m_pTeamManager->m_Team[side].m_TeamInfo.data[kit == 1 ? kClassSecondKit : kClassFirstKit];
}

bool ValidLook(int v) { return v >= 0 && v < CAnimationManager::kRefereeLooks; }

}  // namespace

// Both sides follow one rule: classes 1 and 5 rule out blue, 6 rules out black, 8 rules out
// yellow, other classes nothing. The first side gives the starting set and the second takes its
// colour away. Classes 1 and 6 give 5 & ~1 = 4, yellow alone.
int CAnimationManager::RefereeColourMask(int class0, int class1)
{
    int mask;
    switch (class0) {
    case 1:
    case 5:
        mask = kBlack | kYellow;
        break;
    case 6:
        mask = kBlue | kYellow;
        break;
    case 8:
        mask = kBlack | kBlue;
        break;
    default:
        mask = kAllColours;
        break;
    }
    int removed = 0;
    switch (class1) {
    case 1:
    case 5:
        removed = kBlue;
        break;
    case 6:
        removed = kBlack;
        break;
    case 8:
        removed = kYellow;
        break;
    default:
        break;
    }
    // Two classes remove at most two of the three colours.
    return mask & ~removed;
}

// Returns 0 for black, 1 for blue, 2 for yellow, the index into RefereeColors. r must not be
// negative, or the remainder could be too. With blue and yellow left, r = 37 gives 37 % 2 + 1 = 2,
// yellow; with all three left it gives 1, blue.
int CAnimationManager::RefereeKitFromMask(int mask, int r)
{
    switch (mask) {
    case kBlack:
        return 0;
    case kBlue:
        return 1;
    case kYellow:
        return 2;
    case kBlack | kBlue:
        return r % 2;
    case kBlack | kYellow:
        return (r % 2) * 2;
    case kBlue | kYellow:
        return r % 2 + 1;
    default:
        return r % 3;
    }
}

// Draws up to 59 give face 0, 60 to 79 face 1 and higher ones face 2, so an even draw favours the
// first face.
int CAnimationManager::RefereeFaceFromDraw(int d)
{
    if (d <= 59)
        return 0;
    if (d <= 79)
        return 1;
    return 2;
}

void CAnimationManager::SetRefereeAppearance()
{
    const int mask = RefereeColourMask(KitClass(*this, 0), KitClass(*this, 1));
    // With a single colour left no random number is drawn, since RefereeKitFromMask ignores r in
    // that case.
    const bool single = mask == kBlack || mask == kBlue || mask == kYellow;
    m_nRefereeAppearance = RefereeKitFromMask(mask, single ? 0 : Math::PresentationRandom(100));
    for (int i = 0; i < kRefereeOfficials; ++i)
        m_nRefereeFace[i] = RefereeFaceFromDraw(Math::PresentationRandom(0, 100));
}

void CAnimationManager::GetRefereeAppearance(short* record) const
{
    if (!record)
        return;
    // The caller's array needs kRefereeOfficials + 1 entries: the faces first, the kit last, as
    // ApplyRefereeAppearance reads them.
    for (int i = 0; i < kRefereeOfficials; ++i)
        record[i] = (short)m_nRefereeFace[i];
    record[kRefereeOfficials] = (short)m_nRefereeAppearance;
}

bool CAnimationManager::ApplyRefereeAppearance(const short* record)
{
    if (!record)
        return false;
    // Every entry, the kit included, is checked before one is stored, so a refused record leaves
    // the present looks as they were.
    for (int i = 0; i <= kRefereeOfficials; ++i)
        if (!ValidLook(record[i])) {
            std::fprintf(stderr, "referee appearance: value %d of entry %d is not a look; record ignored\n",
                         (int)record[i], i);
            return false;
        }
    for (int i = 0; i < kRefereeOfficials; ++i)
        m_nRefereeFace[i] = record[i];
    m_nRefereeAppearance = record[kRefereeOfficials];
    return true;
}

void CAnimationManager::BuildRefereeTexture()
{
    // The array holds owning raw pointers. Each old texture is freed through a unique_ptr after
    // its entry is nulled, so a rebuild does not leak.
    for (CM3DTexture2*& t : m_pRefereeTexture) {
        std::unique_ptr<CM3DTexture2> old(t);
        t = nullptr;
    }
    CMutableImage image(kKitCanvasSide, kKitCanvasSide, 16);
    CGraphics565 g;
    g.SetImage(&image);
    g.m_tint = kKitTintWhite;
    auto draw = [&g](CImage* picture, int x) {
        if (picture && picture->m_width > 0)
            g.DrawRegion(picture, 0, 0, picture->m_width, picture->m_height, 0, x, 0, 0);
    };

    char name[48];
    const int kit = ValidLook(m_nRefereeAppearance) ? m_nRefereeAppearance : 0;
    std::snprintf(name, sizeof name, "Arbitre%s_cloth.gtx", RefereeColors[kit]);
    kitpics::Picture cloth = kitpics::LoadPicture(name);
    for (int i = 0; i < kRefereeOfficials; ++i) {
        const int face = ValidLook(m_nRefereeFace[i]) ? m_nRefereeFace[i] : 0;
        std::snprintf(name, sizeof name, "%s_face.gtx", RefereeColors[face]);
        kitpics::Picture facePicture = kitpics::LoadPicture(name);
        // One canvas serves the officials in turn. The face is painted first and the shared cloth
        // over it, so the cloth wins where they overlap.
        draw(facePicture.get(), kFaceX);
        draw(cloth.get(), 0);
        m_pRefereeTexture[i] = std::make_unique<CM3DTexture2>(image.m_pixels, kKitCanvasSide, kKitCanvasSide,
                                                              "Player.gtx", (int)kGL_RGB,
                                                              (int)kGL_UNSIGNED_SHORT_5_6_5, 0x2703, 0x2601, MIPMAP_GL)
                                   .release();
    }
}

void CAnimationManager::SetRefereeCardType(int card)
{
    m_nRefereeCard = card != 0 ? 1 : 0;
    m_pRefereeCardList.reset();
    if (m_pDevice3D)
        m_pDevice3D->SetTexture(0, nullptr);
    struct CardVertex {
        float x, y, z;
        uint32_t colour;
    };
    // A white quad centred on the origin, about 0.029 wide and 0.049 high. Without a device the
    // display list is still created, but stays unbuilt.
    CardVertex v[4] = {{-0.0146484375f, 0.0244140625f, 0.0f, 0xFFFFFFFFu},
                       {0.0146484375f, 0.0244140625f, 0.0f, 0xFFFFFFFFu},
                       {0.0146484375f, -0.0244140625f, 0.0f, 0xFFFFFFFFu},
                       {-0.0146484375f, -0.0244140625f, 0.0f, 0xFFFFFFFFu}};
    m_pRefereeCardList = std::make_unique<CM3DXDisplayList>();
    if (m_pDevice3D)
        m_pDevice3D->BuildPrimitive(m_pRefereeCardList.get(), M3DPT_QUADLIST, 0, 1, M3DFVF_XYZD, v);
}
