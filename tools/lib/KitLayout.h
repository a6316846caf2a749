// Layout of a person's 256 x 256 kit texture: where the player mesh samples
// shirt, shorts, socks, boots, skin and hair, and where the kit composition
// paints the pictures that fill them. The player meshes (PlayerModel) map
// their UVs onto these rectangles and the kit, skin, hair, boots, referee and
// bench pictures (gen_scene_people) are drawn to fill them, so both sides
// read the layout from here.
//
// Composition (pixel coordinates of the 256 x 256 canvas, top row y = 0):
//   kit picture (kKitW x kKitH)       at (0, 0)
//   boots picture (kBootsW x kBootsH) at (180, 0)
//   skin, then hair (kSkinW x kSkinH) at (180, 69)
//   shirt number                      centred on (141, 121)   (back of the shirt)
//   small number                      right edge x = 96, top y = 230 (front of the shorts)
//   name                              centred on x = 141, top y = 78 (back of the shirt)
//   team colour test pixel            (70, 164)                (front of the shirt)
// A referee's face picture (kSkinW x 256) is drawn at (180, 0): its top
// kBootsH rows are his shoes, the rest his skin and hair.
//
// The canvas is uploaded with row 0 first, so texel row y lies at v = y / 256
// and the meshes use u = x / 256, v = y / 256.
#pragma once

namespace tools {
namespace kit {

enum {
    kAtlas = 256,
    kKitW = 180,
    kKitH = 256,
    kBootsX = 180,
    kBootsY = 0,
    kBootsW = 76,
    kBootsH = 69,
    kSkinX = 180,
    kSkinY = 69,
    kSkinW = 76,
    kSkinH = 187,
    kNumberCX = 141,
    kNumberCY = 121,
    kSmallNumberRight = 96,
    kSmallNumberTop = 230,
    kNameCX = 141,
    kNameTop = 78,
    kColourX = 70,
    kColourY = 164,
};

// A rectangle of the atlas in pixels, [x0, x1) x [y0, y1).
struct Rect {
    int x0, y0, x1, y1;
    int W() const { return x1 - x0; }
    int H() const { return y1 - y0; }
};

// Kit picture regions (inside [0, 180) x [0, 256)).
constexpr Rect kSleeve = {0, 0, 100, 34};        // upper arms; cuff trim in the bottom rows
constexpr Rect kShoulder = {0, 36, 100, 46};     // top of the shirt (shoulders, collar)
constexpr Rect kLongSleeve = {0, 48, 100, 62};   // goalkeeper's forearms
constexpr Rect kSock = {104, 0, 180, 60};        // calves
constexpr Rect kShirtSide = {0, 64, 12, 176};    // flanks of the shirt
constexpr Rect kShirtFront = {12, 64, 100, 176}; // holds the team colour test pixel
constexpr Rect kShirtBack = {104, 64, 178, 176}; // name and number, centred on x = 141
constexpr Rect kShortsFront = {0, 180, 100, 256};// small number on its right half
constexpr Rect kShortsBack = {104, 180, 180, 256};

// Boots picture regions (atlas coordinates).
constexpr Rect kBootUpper = {180, 0, 256, 40};
constexpr Rect kBootSole = {180, 42, 256, 56};
constexpr Rect kBootTop = {180, 58, 256, 69};

// Skin and hair regions (atlas coordinates).
constexpr Rect kFace = {180, 69, 218, 107};
constexpr Rect kHeadBack = {218, 69, 256, 107};
constexpr Rect kHeadTop = {180, 107, 218, 133};
constexpr Rect kHeadSide = {218, 107, 256, 133};
constexpr Rect kNeck = {180, 135, 256, 149};
constexpr Rect kArm = {180, 151, 256, 209};
constexpr Rect kHand = {180, 211, 256, 239};
constexpr Rect kHairCap = {180, 240, 256, 256};  // hair colour only: the hair meshes sample it

// Number sprite: frame ranges of the special number sets (frame of shirt
// number n = first + n - 1). Below kStyleFrames the frame of number n in
// style s is s * 99 + n - 1.
enum {
    kNumberStyles = 8,                 // styles 0-7 for the ordinary teams
    kStyleFrames = kNumberStyles * 99, // 792
    kNumberFrameCount = 1391,          // up to team 170's second set (1,292 + 98)
};

}  // namespace kit
}  // namespace tools
