// Sample data of the coaches: three coach bodies, each at three levels of
// detail on the player rig; their suit-and-face textures in several colour
// variants with the angry, arguing and encouraging overlays; and the 27
// coach clips under "coach_act\\", each borrowing a player motion of its
// kind (the match plays only the stand-idle one).
//
// The textures follow the player's kit layout (KitLayout.h), since the
// bodies are the player meshes: the kit area becomes the suit, the boots
// area black shoes, the skin and hair area the coach's head and hands. The
// expression overlays are whole pictures of which the match copies the
// 87 x 65 region at (169, 172); in this layout that region holds the hands
// and forearms, which the overlays tint.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/KitLayout.h"
#include "tools/lib/PlayerModel.h"

namespace {

using tools::RgbaImage;
namespace kit = tools::kit;
namespace model = tools::model;

const char* const kActNames[27] = {
    "argue.anim",         "argue_1.anim",       "backward.anim",      "clap.anim",
    "complain_walkBackward.anim", "forward.anim", "fury_stand.anim",  "fury_walkbackward.anim",
    "glad_walkbackward.anim", "goal.anim",      "goal_1.anim",        "handback.anim",
    "handup.anim",        "silence.anim",       "sit_1.anim",         "sit_2.anim",
    "stable.anim",        "standup.anim",       "stand_idle.anim",    "turn180.anim",
    "turn90.anim",        "vociferate.anim",    "walk.anim",          "walkBackward.anim",
    "walkForward.anim",   "PV_27_coach_handclasp_01.anim", "PV_27_coach_handclasp_02.anim",
};

// The player clip whose motion a coach clip borrows.
std::string SourceClip(const std::string& name)
{
    if (name == "sit_1.anim")
        return "act\\sit1.anim";
    if (name == "sit_2.anim")
        return "act\\sit2.anim";
    if (name.find("alk") != std::string::npos || name == "forward.anim" || name == "backward.anim")
        return "act\\001_WALK.anim";
    if (name.find("handclasp") != std::string::npos)
        return "act\\" + name;
    if (name == "clap.anim")
        return "act\\PV_27_coach_handclasp_01.anim";
    return "act\\000_WAIT.anim";
}

// Suit colours of the three coach models' texture variants (up to six).
const uint32_t kSuit[3][6] = {
    {0xFF1C2238, 0xFF2E2E30, 0xFF3A2A1E, 0, 0, 0},
    {0xFF101014, 0xFF24344E, 0, 0, 0, 0},
    {0xFF303848, 0xFF4A4A50, 0xFF1E2A1E, 0xFF5A1E24, 0xFF202020, 0xFF6A5A44},
};
const int kVariants[3] = {3, 2, 6};
const uint32_t kSkin[3] = {0xFFE0B898, 0xFFB88A64, 0xFF8A5E40};
const uint32_t kHair[3] = {0xFF505050, 0xFF2A1E14, 0xFFB4B4B4};

void Fill(RgbaImage& img, const kit::Rect& r, uint32_t c) { img.FillRect(r.x0, r.y0, r.W(), r.H(), c); }

RgbaImage CoachPicture(int model, int variant)
{
    const uint32_t suit = kSuit[model][variant];
    RgbaImage img(kit::kAtlas, kit::kAtlas, 0xFF000000);
    img.FillRect(0, 0, kit::kKitW, kit::kKitH, suit);
    // A white shirt and a tie down the front of the jacket.
    img.FillRect(kit::kShirtFront.x0 + 30, kit::kShirtFront.y0, 28, 60, 0xFFF2F2F2);
    img.FillRect(kit::kShirtFront.x0 + 41, kit::kShirtFront.y0 + 4, 6, 50, 0xFF8C1A1A);
    // Trousers a shade darker than the jacket.
    const uint32_t dark = 0xFF000000 | ((suit & 0xFEFEFE) >> 1);
    Fill(img, kit::kShortsFront, dark);
    Fill(img, kit::kShortsBack, dark);
    Fill(img, kit::kSock, dark);
    // Black shoes.
    img.FillRect(kit::kBootsX, kit::kBootsY, kit::kBootsW, kit::kBootsH, 0xFF141414);
    // Head, neck and hands in the skin tone, hair on top.
    img.FillRect(kit::kSkinX, kit::kSkinY, kit::kSkinW, kit::kSkinH, kSkin[model]);
    Fill(img, kit::kHeadTop, kHair[model]);
    Fill(img, kit::kHeadBack, kHair[model]);
    Fill(img, kit::kHairCap, kHair[model]);
    // Eyes and mouth on the face.
    img.FillRect(kit::kFace.x0 + 10, kit::kFace.y0 + 12, 4, 3, 0xFF202020);
    img.FillRect(kit::kFace.x0 + 24, kit::kFace.y0 + 12, 4, 3, 0xFF202020);
    img.FillRect(kit::kFace.x0 + 13, kit::kFace.y0 + 26, 12, 2, 0xFF7A3030);
    return img;
}

// An expression overlay: the first texture variant with the region the
// match copies tinted by the mood.
RgbaImage OverlayPicture(int model, uint32_t tint)
{
    RgbaImage img = CoachPicture(model, 0);
    for (int y = 172; y < 172 + 65; ++y)
        for (int x = 169; x < 169 + 87; ++x)
            img.Blend(x, y, tint);
    return img;
}

bool GenCoach(gendata::GenContext& ctx)
{
    static const char* const kLevelSuffix[3] = {"_lower", "", "_high"};
    static const int kLevelLod[3] = {1, 2, 4};
    for (int m = 0; m < 3; ++m) {
        const std::string n = std::to_string(m + 1);
        const std::string base = "Coach" + n + "_01.gtx";
        for (int level = 0; level < 3; ++level) {
            model::BodyStyle style;
            style.lod = kLevelLod[level];
            ctx.res.Add("Coach" + n + kLevelSuffix[level] + ".smesh", model::PlayerSmesh(base, style));
        }
        for (int v = 0; v < kVariants[m]; ++v)
            ctx.res.Add("Coach" + n + "_0" + std::to_string(v + 1) + ".gtx",
                        tools::WriteGtx(CoachPicture(m, v), tools::kGtxRgb565, false));
        ctx.res.Add("Coach" + n + "_Angry.gtx", tools::WriteGtx(OverlayPicture(m, 0x80D02020), tools::kGtxRgb565, false));
        ctx.res.Add("Coach" + n + "_Argue.gtx", tools::WriteGtx(OverlayPicture(m, 0x80603080), tools::kGtxRgb565, false));
        ctx.res.Add("Coach" + n + "_Encourage.gtx",
                    tools::WriteGtx(OverlayPicture(m, 0x6020C040), tools::kGtxRgb565, false));
    }
    for (const char* name : kActNames) {
        const model::ClipDef* source = model::FindClip(SourceClip(name));
        if (!source)
            source = &model::Clips().front();
        model::ClipDef clip = *source;
        clip.file = std::string("coach_act\\") + name;
        ctx.res.Add(clip.file, model::ClipAnim(clip));
    }
    return true;
}

}  // namespace

static gendata::StepRegistrar reg("coach", 325, GenCoach);
