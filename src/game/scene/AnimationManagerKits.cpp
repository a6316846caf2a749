// Kit textures: every player's texture is composed on a 256 x 256 RGB565
// canvas from the side's kit picture (or the goalkeeper kit), boots, skin and
// hair, the shirt number from the number sprite, a small number and the name,
// and uploaded once. The same pass derives each side's team colour and number
// style, and composes the bench player's texture.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KitFiles.h"
#include "src/game/scene/KitPictures.h"
#include "src/system/Stream.h"

// Colour of each side (0xFFRRGGBB), as the last composition found it.
uint32_t g_nPlayerColor[2] = {0, 0};

namespace {

using kitpics::Picture;
using kitpics::LoadPicture;
using kitpics::PixelAt;

// Three kinds of values: pixel positions on the canvas, measured from its top left; byte offsets
// into the team, player and number style data; and font settings. The positions have to fit the
// layout of the kit pictures and the offsets the layout of the records, so neither can be changed
// on its own.
enum {
    kKitX = 0,
    kBootsX = 180,
    kSkinX = 180,
    kSkinY = 69,
    kNumberCentreX = 141,
    kNumberCentreY = 121,
    kSmallNumberRight = 96,
    kSmallNumberTop = 230,
    kNameCentreX = 141,
    kNameTop = 78,
    kColourPixelX = 70,
    kColourPixelY = 164,
    kAnchorHCentre = 1,
    kAnchorRight = 8,
    kTeamRecordClass0 = 12,
    kTeamRecordClass1 = 14,
    kTeamRecordBootsFlag = 16,
    kPlayerSkin = 32,
    kPlayerHairColour = 33,
    kPlayerHairStyle = 34,
    kHairStyleBald = 2,
    kNumberFileOffset = 3,
    kKitSpacing = -1,
    kCommonFontId = 1,
    kTeamFontSizeClass = 2,
    kSquadTableMax = 256,
    kKitBuildLoadStep = 3,  // the scene loading's step that first builds the kits
};

// These two teams use their own name fonts and the "_MEA" goalkeeper pictures.
bool IsMeaTeam(int id) { return id == CAnimationManager::kKitTeamMea0 || id == CAnimationManager::kKitTeamMea1; }

// Kit a side wears (0 first, 1 second); anything else counts as the first.
int KitWorn(const CAIBase& links, int side)
{
    // The side indexes m_nKit unchecked, so callers must pass 0 or 1.
    if (!links.m_pDevice)
        return 0;
    const int k = links.m_pDevice->m_NewMatchInfo.m_nKit[side];
    return (k == 0 || k == 1) ? k : 0;
}

// A sprite font over a software picture: the layout of `name` and the
// picture `name`.gtx as its drawing image.
struct CanvasFont {
    // The font draws through the sprite, and the sprite draws from the picture, both by plain
    // pointer. The three are kept together so that they live equally long.
    std::unique_ptr<ASprite> sprite;
    Picture picture;
    CFont font;

    bool Load(const char* name, int fontId)
    {
        sprite = std::make_unique<ASprite>();
        sprite->LoadSprite(name, 1.0f);
        char file[160];
        std::snprintf(file, sizeof file, "%s.gtx", name);
        picture = LoadPicture(file);
        // A false result lets the caller choose another font. When the picture is missing, Draw
        // does nothing, so text is left out and the composition goes on.
        if (sprite->IsNull() || !picture)
            return false;
        font.InitFont(sprite.get(), nullptr);
        sprite->SetCurrentImage(picture.get());
        font.SetCharSpacing(kKitSpacing);
        font.SetFontId(fontId);
        return true;
    }
    void Draw(CGraphics* g, const char* text, int x, int y, int anchor)
    {
        if (sprite && picture)
            font.DrawStringEN(g, text, x, y, anchor, false, false);
    }
};

// The pictures shared by both sides' passes of one composition.
struct SharedPictures {
    std::unique_ptr<ASprite> numbers;
    Picture numberPicture;
    // After 3 leading bytes there is one byte per team id: the low four bits hold the style of the
    // first kit, the high four that of the second.
    std::vector<uint8_t> numberStyles;  // "PlayerNumber.bin"
    Picture skinReference;
    Picture skin[CAnimationManager::kKitSkinTones];
    Picture hair[CAnimationManager::kKitHairColours];
    Picture boots[CAnimationManager::kKitBootsPictures];
    Picture plainBoots[CAnimationManager::kKitPlainBoots];
    CanvasFont common;
};

// The drawing canvas of one side's pass, zeroed when made.
struct KitCanvas {
    // The graphics object keeps a pointer to this image. A copied canvas would go on drawing into
    // the original, so it should stay where it was made.
    CMutableImage image{CAnimationManager::kKitCanvasSide, CAnimationManager::kKitCanvasSide, 16};
    CGraphics565 g;
    KitCanvas()
    {
        g.SetImage(&image);
        // White is the resting tint. Code that changes it for a text must set it back, or the
        // pictures drawn next would inherit it.
        g.m_tint = CAnimationManager::kKitTintWhite;
    }
    uint16_t Pixel(int x, int y) const { return PixelAt(&image, x, y); }
    void Draw(CImage* picture, int x, int y)
    {
        // A missing or empty picture is skipped, so one absent file costs its own layer and not
        // the whole texture.
        if (picture && picture->m_width > 0)
            g.DrawRegion(picture, 0, 0, picture->m_width, picture->m_height, 0, x, y, 0);
    }
    // Draws a picture over a region of another picture's size.
    void DrawSized(CImage* picture, const CImage* size, int x, int y)
    {
        if (!picture || !size)
            return;
        // The smaller of the two sizes is taken on each axis. A picture of 256 x 256 with a size
        // picture of 180 x 200 is cut to its top left 180 x 200 pixels, and a smaller picture is
        // not stretched.
        const int w = std::min<int>(picture->m_width, size->m_width);
        const int h = std::min<int>(picture->m_height, size->m_height);
        if (w > 0 && h > 0)
            g.DrawRegion(picture, 0, 0, w, h, 0, x, y, 0);
    }
    // The caller becomes the owner of the returned texture and must store it or pass it to
    // DeleteTexture.
    CM3DTexture2* Upload(const char* name)
    {
        return std::make_unique<CM3DTexture2>(image.m_pixels, CAnimationManager::kKitCanvasSide,
                                              CAnimationManager::kKitCanvasSide, name, (int)kGL_RGB,
                                              (int)kGL_UNSIGNED_SHORT_5_6_5, 0x2703, 0x2601, MIPMAP_GL)
            .release();
    }
};

void DeleteTexture(CM3DTexture2*& t)
{
    // Takes the pointer by reference so that the owner's copy is cleared too. A null pointer is
    // accepted and nothing happens.
    std::unique_ptr<CM3DTexture2> owned(t);
    t = nullptr;
}

void LoadSharedPictures(SharedPictures& s)
{
    s.numbers = std::make_unique<ASprite>();
    s.numbers->LoadSprite("number_10", 1.0f);
    s.numberPicture = LoadPicture("number_10.gtx");
    s.numbers->SetCurrentImage(s.numberPicture.get());
    {
        // The block closes the stream as soon as the bytes are read. The read is limited to 64 KB.
        CMemoryStream f("PlayerNumber.bin");
        ReadWholeStream(f, &s.numberStyles, 64u << 10);
    }
    s.skinReference = LoadPicture("Texture\\Texture_SkinHair1.gtx");
    char name[96];
    for (int i = 0; i < CAnimationManager::kKitSkinTones; ++i) {
        // Skin files are numbered from 1 and the array from 0, so tone 0 is "Texture_SkinHair1".
        // The hair files below are numbered from 0 and need no offset.
        std::snprintf(name, sizeof name, "%s%d%s", "Texture\\Texture_SkinHair", i + 1, ".gtx");
        s.skin[i] = LoadPicture(name);
    }
    for (int i = 0; i < CAnimationManager::kKitHairColours; ++i) {
        std::snprintf(name, sizeof name, "%s%d%s", "Texture_SkinHair_", i, ".gtx");
        s.hair[i] = LoadPicture(name);
    }
}

void LoadBootsPictures(SharedPictures& s)
{
    char name[96];
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 6; ++j) {
            std::snprintf(name, sizeof name, "Texture\\Texture_Shoe_%02d_%02d.gtx", i, j);
            // Groups of six pictures in a row: file 02_03 goes to (2 - 1) * 6 + (3 - 1) = 8.
            // BuildBootsStyleTable counts in the same way, with 6 * group as its base, so both
            // must change together.
            s.boots[(i - 1) * 6 + (j - 1)] = LoadPicture(name);
        }
    for (int i = 0; i < CAnimationManager::kKitPlainBoots; ++i) {
        // The plain boots continue the file numbering at 05, so entry 0 comes from
        // "Texture_Shoe_05".
        std::snprintf(name, sizeof name, "Texture\\Texture_Shoe_%02d.gtx", i + 5);
        s.plainBoots[i] = LoadPicture(name);
    }
}

// The name of a record, at most 16 characters, always terminated.
void RecordName(const _PlayerDataBase& r, char (&out)[CAnimationManager::kKitNameChars + 1])
{
    const char* name = r.Name();
    // The search for the end is limited, so a name that fills its field without a terminator is
    // not read past 16 characters.
    const size_t n = strnlen(name, CAnimationManager::kKitNameChars);
    std::memcpy(out, name, n);
    out[n] = '\0';
}

}  // namespace

const char* const CAnimationManager::RefereeColors[kRefereeLooks] = {"Black", "Blue", "Yellow"};

// A side other than 0 or 1 gives 0, as does a side whose kit has not been composed yet.
uint32_t CAnimationManager::GetPlayerColor(int side) { return (side == 0 || side == 1) ? g_nPlayerColor[side] : 0; }

// Finds the first frame of a side's number style; KitShirtNumberFrame adds the number to it. Three
// teams have fixed bases and ignore the style byte. For the others, a byte of 0x21 means style 1
// for the first kit and style 2 for the second.
int CAnimationManager::KitNumberFrameBase(int teamId, int kit, int styleByte)
{
    const bool second = kit == 1;
    if (teamId == kKitTeamMea1)
        return second ? 893 : 793;
    if (teamId == kKitTeamMea0)
        return second ? 1292 : 1193;
    if (teamId == kKitTeam13)
        return 1094;
    const int style = second ? (styleByte >> 4) & 15 : styleByte & 15;
    return kKitNumberFramesPerStyle * style;
}

int CAnimationManager::KitShirtNumberFrame(int slot, int teamId, int kit, int base, int number, int goalkeeperKit)
{
    // The sprite has frames for 1 to 99 only. The caller takes -1 as no large number.
    if (number < 1 || number > 99)
        return -1;
    if (slot != 0)
        return base + number - 1;
    // In these cases the goalkeeper wears the number style of the team. With base 793, number 10
    // gives frame 802.
    if (teamId == kKitTeam13 || teamId == kKitTeamMea0 || (teamId == kKitTeamMea1 && kit == 0))
        return base + number - 1;
    // Other goalkeepers take the style from their own kit, and base is ignored. The remainder
    // folds higher kits onto the first five styles: kit 7 uses style 2.
    return (number - 1) + (goalkeeperKit % 5) * kKitNumberFramesPerStyle;
}

uint32_t CAnimationManager::KitNameTint(int slot, int teamId, int kit, int base, int goalkeeperKit)
{
    uint32_t tint = kKitTintWhite;
    // Sets the general rule first: goalkeeper kits with remainder 0-3 and outfield styles with a
    // base below 396 get a dark name, the rest a white one. The team tests that follow override it
    // for the goalkeeper as well.
    if ((slot == 0 && goalkeeperKit % 5 < 4) || (slot != 0 && base < 396))
        tint = kKitTintDark;
    if (teamId == kKitTeamMea1)
        tint = kit == 1 ? kKitTintWhite : kKitTintDark;
    else if (teamId == kKitTeam13)
        tint = kKitTintRed;
    else if (teamId == kKitTeamMea0)
        tint = kit == 1 ? kKitTintMea : kKitTintRed;
    return tint;
}

uint32_t CAnimationManager::KitColourFrom565(uint16_t c)
{
    // Moves each 565 channel to the top of its byte and leaves the low bits 0. White, 0xFFFF,
    // therefore becomes 0xFFF8FCF8 and not 0xFFFFFFFF.
    return 0xFF000000u | (uint32_t)(c >> 11) << 19 | (uint32_t)((c >> 5) & 63) << 10 | (uint32_t)(c & 31) << 3;
}

bool CAnimationManager::KitSmallNumberIsDark(uint16_t c)
{
    // Compares the channels in place, without shifting. Green must exceed 50 of 63, and red or
    // blue must exceed 25 of 31. White passes and gets dark digits; pure green, 0x07E0, fails on
    // red and blue and keeps white ones.
    return (c & 0x7E0) > 0x640 && ((c & 0xF800) > 0xC800 || (c & 31) > 25);
}

// Shares six boot styles of one group among a squad in fixed proportions, then shuffles them. For
// 25 players q is 5 and p is 3: five entries each of the first three styles, three each of the
// next two, and the remaining four get the last style.
void CAnimationManager::BuildBootsStyleTable(int squad, int group, int* table, int capacity)
{
    const int n = std::max(0, std::min(squad, capacity));
    // Small squads are padded with the last style up to a minimum size, because the callers read
    // fixed entries whatever the squad size. Entries beyond this size are not written.
    const int size = std::min(std::max(n, (int)kKitBootsTableMin), capacity);
    const int base = 6 * group;
    const int q = n / 5;
    const int p = n * 15 / 100;
    for (int i = 0; i < size; ++i) {
        int style = base + 5;
        if (i < n) {
            if (i < q)
                style = base;
            else if (i < 2 * q)
                style = base + 1;
            else if (i < 3 * q)
                style = base + 2;
            else if (i < 3 * q + p)
                style = base + 3;
            else if (i < 3 * q + 2 * p)
                style = base + 4;
        }
        table[i] = style;
    }
    // A squad of one or none has nothing to shuffle (and no modulus).
    if (n <= 1)
        return;
    for (int i = 0; i < n; ++i) {
        // Adding n before the remainder also brings a negative result down to -n into 0 to n - 1.
        // Only the first n entries are swapped, so the proportions stay and the padding stays at
        // the end.
        const int j = (Math::PresentationRandom(n) + n) % n;
        std::swap(table[i], table[j]);
    }
}

int CAnimationManager::GetPlayerStripName(int team, char* buffer, int size)
{
    // On a bad argument or without teams the result is 0 and the buffer is left as it was.
    if (!buffer || size <= 0 || (team != 0 && team != 1) || !m_pTeamManager)
        return 0;
    const int id = m_pTeamManager->m_Team[team].m_iTeamID;
    return kit_files::KitTextureName(id, KitWorn(*this, team), buffer, size) ? 1 : 0;
}

void CAnimationManager::SwapPlayerTexture(int team, int a, int b)
{
    if ((team != 0 && team != 1) || a < 0 || a >= kKitFieldSlots || b < 0 || b >= kKitFieldSlots)
        return;
    // Only the pointers change places, so no picture is loaded or composed. Both slots belong to
    // the same side, and ownership stays with the array.
    std::swap(m_pKitTextures[team * kKitFieldSlots + a], m_pKitTextures[team * kKitFieldSlots + b]);
}

void CAnimationManager::SavePlayerName(int, int playerId, char* slot)
{
    if (!slot)
        return;
    // Cleared first, so an unknown player leaves an empty name. The copy below stops one byte
    // short of the slot, and this zero then ends the text.
    std::memset(slot, 0, kKitNameSlot);
    if (playerId == 0xFFFF || !m_pTeamManager)
        return;
    // Both squads are searched and the first match wins. The id is narrowed to signed 16 bits for
    // the comparison.
    for (const CTeam& t : m_pTeamManager->m_Team)
        for (const _PlayerDataBase& r : t.m_SquadPlayers)
            if (r.PlayerID() == (int16_t)playerId) {
                const char* name = r.Name();
                std::memcpy(slot, name, strnlen(name, kKitNameSlot - 1));
                return;
            }
}

void CAnimationManager::CheckPlayerIndex(int team, const int* oldLineUp, const int* newLineUp)
{
    if ((team != 0 && team != 1) || !oldLineUp || !newLineUp)
        return;
    // Each changed slot is a separate call that loads the shared pictures again, so the cost grows
    // with the number of changes. Both arrays must hold kKitFieldSlots entries.
    for (int slot = 0; slot < kKitFieldSlots; ++slot)
        if (oldLineUp[slot] != newLineUp[slot])
            BuildPlayerTexture(nullptr, team, slot, nullptr, nullptr);
}

// Works in three modes. With a player it composes one detached texture for the kit of team and
// slot and hands it to the caller through out. Without a player, a valid team and slot rebuild
// that one texture. Any other team or slot, such as -1, rebuilds the whole array. In every mode
// that gets past the early returns, both sides' kit data and the bench texture are renewed as
// well.
void CAnimationManager::BuildPlayerTexture(_TeamSubstitution* sub, int team, int slot, CPlayer* player,
                                           CM3DTexture2** out)
{
    const bool validSlot = (team == 0 || team == 1) && slot >= 0 && slot < kKitFieldSlots;
    const bool detached = player != nullptr;
    const bool single = !detached && validSlot;
    // Cleared before the early returns, so the caller never reads an old pointer when nothing is
    // composed.
    if (out && detached)
        *out = nullptr;
    if (!m_pTeamManager || (detached && !validSlot))
        return;
    // A match whose scene was never loaded (the match runner, the tests)
    // draws no kits: nothing would show them.
    if (m_nLoadStep < kKitBuildLoadStep)
        return;

    // 1. Release what is rebuilt.
    if (single) {
        // The old textures go before the new ones are made, so the two sets do not occupy memory
        // together.
        DeleteTexture(m_pKitTextures[team * kKitFieldSlots + slot]);
    } else if (!detached) {
        for (CM3DTexture2*& t : m_pKitTextures)
            DeleteTexture(t);
    }

    // 2. Shared pictures.
    SharedPictures shared;
    LoadSharedPictures(shared);
    for (int side = 0; side < kKitSides; ++side) {
        const int id = m_pTeamManager->m_Team[side].m_iTeamID;
        const size_t at = (size_t)kNumberFileOffset + (size_t)std::max(0, id);
        // A team id beyond the end of the file, or a file that failed to load, falls back to style
        // 0.
        const int styleByte = at < shared.numberStyles.size() ? shared.numberStyles[at] : 0;
        m_nNumberFrameBase[side] = KitNumberFrameBase(id, KitWorn(*this, side), styleByte);
    }
    // Drawn once per composition, so both sides take their boots from the same group.
    const int bootsGroup = Math::PresentationRandom(0, 3);
    LoadBootsPictures(shared);
    shared.common.Load("font_11", kCommonFontId);

    // Lives outside the loop because side 1 has to compare its choice with that of side 0.
    int keeperKit[kKitSides] = {0, 0};
    const int numberFrames = shared.numbers->GetFrameCount();

    // 3. Per side.
    for (int side = 0; side < kKitSides; ++side) {
        CTeam& t = m_pTeamManager->m_Team[side];
        const int id = t.m_iTeamID;
        const int kit = KitWorn(*this, side);

        CanvasFont teamFont;
        bool hasTeamFont = false;
        if (IsMeaTeam(id)) {
            hasTeamFont = teamFont.Load(id == kKitTeamMea1 ? "menu_2011\\font_11_sa" : "menu_2011\\font_11_eg",
                                        kTeamFontSizeClass);
        }

        const int squad = t.m_TeamInfo.data[_TeamDataBase::kPlayerCount];
        // Starts without values. BuildBootsStyleTable fills the squad or its minimum size,
        // whichever is larger, so the entries read below must lie within that.
        int boots[kSquadTableMax];
        BuildBootsStyleTable(squad, bootsGroup, boots, kSquadTableMax);

        // Goalkeeper kit: kept in the match set-up once chosen.
        _NewMatchInfo* info = m_pDevice ? &m_pDevice->m_NewMatchInfo : nullptr;
        const int stored = info ? info->GetShort(_NewMatchInfo::kField44 + 2 * side) : -1;
        int other = info ? info->GetShort(_NewMatchInfo::kField44 + 2 * (1 - side)) : -1;
        if (stored >= 0 && stored < kKitGoalkeeperKits) {
            keeperKit[side] = stored;
        } else if (id == kKitTeamMea0) {
            keeperKit[side] = 6;
        } else if (id == kKitTeamMea1) {
            keeperKit[side] = 7;
        } else if (id == kKitTeam13) {
            keeperKit[side] = 8;
        } else {
            keeperKit[side] = Math::PresentationRandom(5);
            // Redraws until the two goalkeepers differ. Side 0 is finished by then, and if it
            // holds one of the fixed kits 6 to 8 the loop does not run.
            if (side == 1)
                while (keeperKit[1] == keeperKit[0])
                    keeperKit[1] = Math::PresentationRandom(5);
        }
        // Stores the choice so that later compositions keep it. If either entry is missing, side 0
        // writes its own and clears the other, which makes side 1 choose again: (-1, 3) becomes
        // (2, -1), then for example (2, 4). Once both are stored, nothing is written.
        if (info && (stored < 0 || stored >= kKitGoalkeeperKits || other < 0 || other >= kKitGoalkeeperKits)) {
            if (side == 0)
                other = -1;
            info->SetShort(_NewMatchInfo::kField44, (int16_t)keeperKit[0]);
            info->SetShort(_NewMatchInfo::kField44 + 2, (int16_t)(side == 0 ? other : keeperKit[1]));
        }
        const int K = keeperKit[side];

        char name[96];
        GetPlayerStripName(side, name, sizeof name);
        Picture kitPicture = LoadPicture(name);
        // The kit number becomes a letter: 0 is A, 6 is G.
        if (IsMeaTeam(id))
            std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c_MEA.gtx", 'A' + K);
        else
            std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c.gtx", 'A' + K);
        Picture keeperPicture = LoadPicture(name);

        // Read from the kit picture and not from the canvas, so it does not depend on which slots
        // are composed.
        g_nPlayerColor[side] = KitColourFrom565(PixelAt(kitPicture.get(), kColourPixelX, kColourPixelY));

        // One canvas serves all slots of the side and is not cleared between them. Each slot
        // therefore has to paint its skin, boots and kit again over the previous player.
        KitCanvas canvas;
        const int bootsFlag = t.m_TeamInfo.data[kTeamRecordBootsFlag];
        // Returns a pointer borrowed from the shared pictures. A team whose boots flag is 0 gets
        // random plain boots, the hero included. Otherwise the hero's styles 0-3 are plain boots
        // and 4-27 the coloured ones, so style 10 is boots[6]. A style outside the range falls
        // back to boots[0].
        auto bootsPicture = [&](const _PlayerDataBase& r, int style) -> CImage* {
            const bool hero = r.PlayerID() == kKitHeroPlayerId && m_nHeroBootsStyle >= 0;
            const int s = hero ? m_nHeroBootsStyle : style;
            if (bootsFlag == 0)
                return shared.plainBoots[Math::PresentationRandom(0, 3)].get();
            if (s > 27 || s < 0)
                return shared.boots[0].get();
            if (hero)
                return s < 4 ? shared.plainBoots[s].get() : shared.boots[s - 4].get();
            return s < kKitBootsPictures ? shared.boots[s].get() : shared.boots[0].get();
        };
        auto drawFace = [&](const _PlayerDataBase& r) {
            const int skin = r.data[kPlayerSkin];
            const int hair = r.data[kPlayerHairColour];
            if (skin < kKitSkinTones)
                canvas.Draw(shared.skin[skin].get(), kSkinX, kSkinY);
            // Hair is painted over the skin at the same position, so it must come second. Bald
            // players keep the bare skin picture.
            if (hair < kKitHairColours && r.data[kPlayerHairStyle] != kHairStyleBald)
                canvas.Draw(shared.hair[hair].get(), kSkinX, kSkinY);
        };

        // 4. Field slots.
        for (int s = 0; s < kKitFieldSlots; ++s) {
            if ((single || detached) && (side != team || s != slot))
                continue;
            CPlayer* p = detached ? player : &t.m_Players[s];
            _PlayerDataBase blank{};
            // A player without a record is composed from a blank one instead of being skipped, so
            // the slot still gets a texture.
            const _PlayerDataBase& r = p->m_pDataBase ? *p->m_pDataBase : blank;

            drawFace(r);
            canvas.Draw(bootsPicture(r, boots[s]), kBootsX, 0);
            // The kit must be down before the numbers and the name, which are painted on it, and
            // before the pixel test for the small number.
            canvas.Draw(s == 0 ? keeperPicture.get() : kitPicture.get(), kKitX, 0);

            const int number = r.data[_PlayerDataBase::kShirtNumber];
            const int frame = KitShirtNumberFrame(s, id, kit, m_nNumberFrameBase[side], number, K);
            // Rejects the -1 of KitShirtNumberFrame as well as a frame the loaded sprite does not
            // have.
            if (frame >= 0 && frame < numberFrames) {
                const int w = shared.numbers->GetFrameWidth(frame);
                const int h = shared.numbers->GetFrameHeight(frame);
                // Centres the frame by its own size: a frame 40 pixels wide starts at 141 - 20 =
                // 121.
                shared.numbers->PaintFrame(&canvas.g, frame, kNumberCentreX - w / 2, kNumberCentreY - h / 2, 0, 0, 0);
            }

            // Tests the kit colour at the point the digits are anchored to, after the kit is drawn
            // and before any digit covers it.
            if (KitSmallNumberIsDark(canvas.Pixel(kSmallNumberRight, kSmallNumberTop)))
                canvas.g.m_tint = kKitTintDark;
            char text[8];
            std::snprintf(text, sizeof text, "%d", number);
            shared.common.Draw(&canvas.g, text, kSmallNumberRight, kSmallNumberTop, kAnchorRight);
            canvas.g.m_tint = kKitTintWhite;

            char playerName[kKitNameChars + 1];
            RecordName(r, playerName);
            // Reset to white after the name, since the next slot's pictures are drawn with the
            // same graphics object.
            canvas.g.m_tint = KitNameTint(s, id, kit, m_nNumberFrameBase[side], K);
            if (hasTeamFont)
                teamFont.Draw(&canvas.g, playerName, kNameCentreX, kNameTop, kAnchorHCentre);
            else
                shared.common.Draw(&canvas.g, playerName, kNameCentreX, kNameTop, kAnchorHCentre);
            canvas.g.m_tint = kKitTintWhite;

            // The split colour is renewed only when slot 1 is composed. A rebuild of another
            // single slot leaves the stored values alone.
            if (s == 1) {
                const uint32_t c = g_nPlayerColor[side];
                m_nTeamColor[side * 3 + 0] = (int32_t)((c >> 16) & 255);
                m_nTeamColor[side * 3 + 1] = (int32_t)((c >> 8) & 255);
                m_nTeamColor[side * 3 + 2] = (int32_t)(c & 255);
            }

            char textureName[kKitNameChars + 8];
            std::snprintf(textureName, sizeof textureName, "%s.gtx", playerName);
            CM3DTexture2* texture = canvas.Upload(textureName);
            // The texture of a detached player does not enter the array. Without an out pointer
            // nobody would own it, so it is deleted at once.
            if (detached) {
                if (out)
                    *out = texture;
                else
                    DeleteTexture(texture);
                break;
            }
            // The slot was emptied in step 1, so no texture is lost by this assignment.
            m_pKitTextures[side * kKitFieldSlots + s] = texture;
        }

        // 6. The bench player (side 0, seat 0 only).
        char cloth[48];
        std::snprintf(cloth, sizeof cloth, "benchplayer_cloth_%02d.gtx", m_nBenchChoice);
        Picture clothPicture = LoadPicture(cloth);
        // Frees every seat of the side, although only seat 0 of side 0 gets a new texture below.
        for (int seat = 0; seat < kKitBenchSeats; ++seat)
            DeleteTexture(m_pBenchKitTextures[side * kKitBenchSeats + seat]);
        if (side == 0) {
            const int squadSize = std::min(squad, (int)CTeam::kSquadSize);
            // A substitution names the squad entry itself. Otherwise the first line-up entry after
            // the field slots is used, provided the squad is larger than the field.
            int index = sub ? reinterpret_cast<const uint8_t*>(sub)[38]
                            : (squadSize > kKitFieldSlots ? t.m_LineUp[kKitFieldSlots].squadRecord : 0);
            // An index outside the squad falls back to the first player, so the reference below
            // stays inside the array.
            if (index < 0 || index >= CTeam::kSquadSize)
                index = 0;
            const _PlayerDataBase& r = t.m_SquadPlayers[index];
            drawFace(r);
            canvas.Draw(bootsPicture(r, boots[kKitBenchBootsEntry]), kBootsX, 0);
            // The cloth is cut to the size of the goalkeeper picture, which keeps it within the
            // area a kit occupies on the canvas.
            canvas.DrawSized(clothPicture.get(), keeperPicture.get(), kKitX, 0);
            canvas.Draw(shared.skinReference.get(), kSkinX, kSkinY);
            m_pBenchKitTextures[0] = canvas.Upload("benchPlayer.gtx");
        }
    }
}
