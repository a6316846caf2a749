// Kit composition: the number-frame, tint, colour and boots rules, and whole
// compositions over small pictures written by the test (kit, goalkeeper kit,
// boots, number style file), checked on the uploaded RGB565 texels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tools/lib/ImageWriter.h"

// Exercises CAnimationManager's kit code in two ways. The KitRules tests call its static rule
// functions with plain numbers, while the Kits tests write one-colour pictures to scratch data,
// run BuildPlayerTexture and read back the texels that CaptureGL copied on upload.
// BuildPlayerTexture fills the whole match, one slot or a detached texture depending on its side,
// slot and output arguments, and it stores the goalkeeper kit choice in the device's match info,
// so a later build depends on an earlier one. The fixture must load variables, link the managers
// and set the load step before a build. The colour declared here is a global that a build also
// writes.
extern uint32_t g_nPlayerColor[2];

namespace {

// Keeps the RGB565 pixels of every uploaded 256 x 256 texture.
class CaptureGL : public m3dtest::RecordingGL {
public:
    // Kept in upload order, which the tests use as an index: after a full build 0-10 are side 0's
    // players, 11 is the bench player and 12-22 are side 1's players.
    std::vector<std::vector<uint16_t>> uploads;
    void TexImage2D(unsigned target, int level, int internal, int w, int h, int border, unsigned f, unsigned type,
                    const void* p) override
    {
        // 0x8363 is GL_UNSIGNED_SHORT_5_6_5. Uploads without pixel data and smaller mip levels are
        // skipped, so one texture gives one entry. The texels are copied because GL lets the
        // caller free its buffer after the call.
        if (type == 0x8363 && p && level == 0)
            uploads.emplace_back((const uint16_t*)p, (const uint16_t*)p + (size_t)w * h);
        // Forwarding keeps the base class's own handling of the call working.
        RecordingGL::TexImage2D(target, level, internal, w, h, border, f, type, p);
    }
};

// Makes a one-colour RGB565 picture file. A negative px means no odd pixel; otherwise the texel at
// (px, py) gets its own colour, which lets a test mark the spot the team colour is read from.
std::vector<uint8_t> Solid565(int w, int h, uint32_t argb, int px = -1, int py = -1, uint32_t pixel = 0)
{
    tools::RgbaImage img(w, h, argb);
    if (px >= 0)
        img.Set(px, py, pixel);
    return tools::WriteGtx(img, tools::kGtxRgb565, false);
}

// The row width is fixed at 256 and nothing is range checked, so t must hold a 256-wide texture.
uint16_t At(const std::vector<uint16_t>& t, int x, int y) { return t[(size_t)y * 256 + x]; }

// Two hand-built teams with known ids, names and shirt numbers. The CAnimationManager is declared
// last, so it is destroyed before the device, the team manager and the GL recorder it works with.
class Kits : public ::testing::Test {
protected:
    void SetUp() override
    {
        VarsManager::createAllVars();
        // A fixed seed makes the random picks of a build, such as goalkeeper kits and boots, the
        // same on each run.
        Math::SeedRandom(7);
        tm = std::make_unique<CTeamManager>();
        device = std::make_unique<CDevice>();
        am.m_pTeamManager = tm.get();
        am.m_pDevice = device.get();
        // As after the scene's loading, which first builds the kits.
        am.m_nLoadStep = CAnimationManager::kLoadSteps;
        for (int side = 0; side < 2; ++side) {
            CTeam& t = tm->m_Team[side];
            // The strip picture is named after the id plus one: ids 1 and 2 lead to Texture_002
            // and Texture_003 below.
            t.m_iTeamID = side + 1;
            t.m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 22;
            t.m_TeamInfo.data[16] = 1;
            for (int i = 0; i < CTeam::kSquadSize; ++i) {
                _PlayerDataBase& r = t.m_SquadPlayers[i];
                // Player ids are 100 * side + i, so id 102 is squad entry 2 of side 1; the
                // saved-name test relies on this.
                r.SetIds((uint16_t)t.m_iTeamID, (int16_t)(100 * side + i));
                std::snprintf((char*)r.data + _PlayerDataBase::kName, 16, "P%d", i);
                r.data[_PlayerDataBase::kShirtNumber] = (uint8_t)(i + 1);
                r.data[32] = 5;  // no skin picture
                r.data[33] = 5;
            }
            // Field slot s shows squad entry s, so slot 0, the goalkeeper, wears shirt 1.
            for (int s = 0; s < CTeam::kFieldPlayers; ++s)
                t.m_Players[s].m_pDataBase = &t.m_SquadPlayers[s];
            device->m_NewMatchInfo.m_nKit[side] = 0;
            // -1 means that no goalkeeper kit is chosen yet. The field holds one 16-bit value per
            // side, hence the step of 2 bytes.
            device->m_NewMatchInfo.SetShort(_NewMatchInfo::kField44 + 2 * side, -1);
        }
        // Kits: side 1's kit red with the colour pixel pure red; side 2's blue.
        data.Write("Texture\\Texture_002_A.gtx", Solid565(180, 256, 0xFFFF0000, 70, 164, 0xFFF80000));
        data.Write("Texture\\Texture_003_A.gtx", Solid565(180, 256, 0xFF0000FF));
        // Nine files for goalkeeper kits 0-8. They share one green, so the texel check holds
        // whichever kit the random choice picks.
        for (char k = 'A'; k <= 'I'; ++k)
            data.Write(std::string("Texture\\Texture_gk_") + k + ".gtx", Solid565(180, 256, 0xFF00FF00));
        char name[64];
        // These 24 boots are all white and the four below are grey, so the first outfield player's
        // boots can be checked without knowing which of the 24 was picked.
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 6; ++j) {
                std::snprintf(name, sizeof name, "Texture\\Texture_Shoe_%02d_%02d.gtx", i, j);
                data.Write(name, Solid565(76, 69, 0xFFFFFFFF));
            }
        for (int i = 5; i <= 8; ++i) {
            std::snprintf(name, sizeof name, "Texture\\Texture_Shoe_%02d.gtx", i);
            data.Write(name, Solid565(76, 69, 0xFF808080));
        }
        data.Write("benchplayer_cloth_01.gtx", Solid565(180, 256, 0xFF404040));
        am.m_nBenchChoice = 1;
    }
    // Releases the textures while the GL recorder and both managers still exist.
    void TearDown() override { am.ReleaseKitsAndStaff(); }

    m3dtest::ScratchData data;
    CaptureGL gl;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CDevice> device;
    CAnimationManager am;
};

// For ordinary teams the style byte packs two kits: the low nibble is the first kit's style, the
// high nibble the second's. A style spans 99 frames, one per shirt number, so 0x52 gives 2 * 99 =
// 198 and 5 * 99 = 495. Teams 13, 170 and 171 have fixed bases; 13 uses one base for both kits.
TEST(KitRules, NumberFrameBaseBySpecialTeamsAndStyles)
{
    struct Case {
        int team, kit, style, base;
    } cases[] = {{171, 0, 0x00, 793}, {171, 1, 0x00, 893}, {170, 0, 0x00, 1193}, {170, 1, 0x00, 1292},
                 {13, 0, 0x35, 1094},  {13, 1, 0x35, 1094},  {5, 0, 0x52, 198},    {5, 1, 0x52, 495},
                 {5, 0, 0x00, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.base, CAnimationManager::KitNumberFrameBase(c.team, c.kit, c.style)) << c.team << " " << c.kit;
}

// The frame is base + number - 1, so shirt 10 on base 793 gives 802. An ordinary goalkeeper
// ignores the side's base and uses style K mod 5: for K = 7 that is 2 * 99 = 198 with shirt 1. A
// number outside 1-99 gives -1.
TEST(KitRules, ShirtNumberFrames)
{
    struct Case {
        int slot, team, kit, base, number, keeper, frame;
    } cases[] = {
        {5, 171, 0, 793, 10, 7, 802},   // team 171 first kit, shirt 10
        {3, 5, 0, 198, 7, 0, 204},      // style 2, shirt 7
        {0, 5, 0, 198, 1, 5, 0},        // ordinary keeper, K = 5: style 0
        {0, 171, 1, 893, 1, 7, 198},    // 171 second kit keeper: style 7 mod 5
        {0, 171, 0, 793, 1, 7, 793},    // 171 first kit keeper: the side's base
        {0, 13, 0, 1094, 12, 8, 1105},  // team 13 keeper
        {4, 5, 0, 0, 0, 0, -1},         // no number 0
        {4, 5, 0, 0, 100, 0, -1},       // nor above 99
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.frame, CAnimationManager::KitShirtNumberFrame(c.slot, c.team, c.kit, c.base, c.number, c.keeper))
            << c.slot << " " << c.team << " " << c.number;
}

// Style 4 takes a white name and the other ordinary styles tested a dark one. A goalkeeper's style
// is the kit modulo 5, so within 0-8 only kit 4 is white; an outfield player's follows from the
// base, 396 being 4 * 99. Teams 13, 170 and 171 have tints of their own.
TEST(KitRules, NameTints)
{
    const uint32_t W = CAnimationManager::kKitTintWhite, D = CAnimationManager::kKitTintDark;
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(k % 5 == 4 ? W : D, CAnimationManager::KitNameTint(0, 5, 0, 0, k)) << k;
    EXPECT_EQ(D, CAnimationManager::KitNameTint(3, 5, 0, 297, 0));
    EXPECT_EQ(W, CAnimationManager::KitNameTint(3, 5, 0, 396, 0));
    EXPECT_EQ(D, CAnimationManager::KitNameTint(3, 171, 0, 793, 7));
    EXPECT_EQ(W, CAnimationManager::KitNameTint(3, 171, 1, 893, 7));
    EXPECT_EQ(CAnimationManager::kKitTintRed, CAnimationManager::KitNameTint(0, 13, 0, 1094, 8));
    EXPECT_EQ(CAnimationManager::kKitTintMea, CAnimationManager::KitNameTint(2, 170, 1, 1292, 6));
    EXPECT_EQ(CAnimationManager::kKitTintRed, CAnimationManager::KitNameTint(2, 170, 0, 1193, 6));
}

TEST(KitRules, ColourAndSmallNumberContrast)
{
    // The low bits stay zero when 565 is widened, so full red is 31 * 8 = 0xF8 and full green 63 *
    // 4 = 0xFC, not 0xFF.
    EXPECT_EQ(0xFFF80000u, CAnimationManager::KitColourFrom565(0xF800));
    EXPECT_EQ(0xFF00FC00u, CAnimationManager::KitColourFrom565(0x07E0));
    EXPECT_EQ(0xFF0000F8u, CAnimationManager::KitColourFrom565(0x001F));
    EXPECT_TRUE(CAnimationManager::KitSmallNumberIsDark(0xFFFF));   // white kit
    EXPECT_FALSE(CAnimationManager::KitSmallNumberIsDark(0x0000));  // black kit
    EXPECT_FALSE(CAnimationManager::KitSmallNumberIsDark(0xF800));  // red: green too low
    EXPECT_TRUE(CAnimationManager::KitSmallNumberIsDark(0xFFE0));   // yellow
}

// Each of styles 12-14 gets a fifth of the squad, 15 and 16 get 15 percent each, rounded down, and
// 17 takes the rest. A squad of 20 gives 4, 4, 4, 3, 3 and 2. Squads below 12 are padded with
// style 17 up to 12 entries.
TEST(KitRules, BootsTableSpreadsSixStylesAndFillsShortSquads)
{
    Math::SeedRandom(3);
    for (int squad : {0, 1, 5, 11, 20, 30}) {
        int table[256];
        // -1 is no style, so an entry that was not written can be told from one that was.
        std::fill(table, table + 256, -1);
        CAnimationManager::BuildBootsStyleTable(squad, 2, table, 256);
        const int size = std::max(squad, 12);
        int count[6] = {};
        for (int i = 0; i < size; ++i) {
            ASSERT_GE(table[i], 12) << squad;
            ASSERT_LE(table[i], 17) << squad;
            // The order within the squad is random, so the styles are counted rather than compared
            // by place.
            if (i < squad)
                ++count[table[i] - 12];
            else
                EXPECT_EQ(17, table[i]) << "filler of squad " << squad;
        }
        // The entry just past the table's used part must keep its mark, which shows the fill stops
        // at size.
        EXPECT_EQ(-1, table[size]);
        const int q = squad / 5, p = squad * 15 / 100;
        EXPECT_EQ(q, count[0]);
        EXPECT_EQ(q, count[1]);
        EXPECT_EQ(q, count[2]);
        EXPECT_EQ(p, count[3]);
        EXPECT_EQ(p, count[4]);
    }
}

TEST_F(Kits, ComposesKitBootsAndTeamColour)
{
    // A team's byte sits at offset id + 3, so id 1 reads 0x21 at offset 4 and id 2 reads 0x43 at
    // offset 5.
    data.Write("PlayerNumber.bin", {0, 0, 0, 0x00, 0x21, 0x43});
    // Side -1 and slot -1 ask for both sides in full.
    am.BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
    for (int i = 0; i < 22; ++i)
        EXPECT_NE(nullptr, am.m_pKitTextures[i]) << i;
    ASSERT_NE(nullptr, am.GetBenchKitTexture(0, 0));
    // Only seat 0 gets a texture; the other seats stay null.
    for (int seat = 1; seat < 14; ++seat)
        EXPECT_EQ(nullptr, am.m_pBenchKitTextures[seat]);
    ASSERT_EQ(23u, gl.uploads.size());  // 22 players and the bench player
    const std::vector<uint16_t>& outfield = gl.uploads[1];
    EXPECT_EQ(0xF800, At(outfield, 10, 10));   // kit at (0, 0)
    EXPECT_EQ(0xFFFF, At(outfield, 180, 0));   // boots at (180, 0)
    // The boots picture is 76 x 69, so drawn at (180, 0) it ends exactly at texel (255, 68).
    EXPECT_EQ(0xFFFF, At(outfield, 255, 68));
    EXPECT_EQ(0x0000, At(outfield, 200, 200)); // nothing drew there: zeroed canvas
    EXPECT_EQ(0x07E0, At(gl.uploads[0], 10, 10));  // goalkeeper kit on slot 0
    EXPECT_EQ(0x001F, At(gl.uploads[13], 10, 10)); // side 1's kit (after side 0 and its bench)
    EXPECT_EQ(0x4208, At(gl.uploads[11], 10, 10)); // bench cloth
    // The colour comes from a 565 texel, so pure red reads back as 0xF8, or 248, in the global,
    // the getter and the per-channel array alike.
    EXPECT_EQ(0xFFF80000u, g_nPlayerColor[0]);
    EXPECT_EQ(0xFFF80000u, CAnimationManager::GetPlayerColor(0));
    EXPECT_EQ(248, am.m_nTeamColor[0]);
    EXPECT_EQ(0, am.m_nTeamColor[1]);
    // Number styles: team 1 byte 0x21 first kit -> style 1; team 2 byte 0x43 -> 3.
    EXPECT_EQ(99, am.m_nNumberFrameBase[0]);
    EXPECT_EQ(297, am.m_nNumberFrameBase[1]);
}

// Without the scene (the match runner, a test of the logic) no kit is drawn:
// no upload, no slot filled, neither random stream moved.
TEST_F(Kits, NothingIsBuiltBeforeTheSceneIsLoaded)
{
    for (int step : {0, 2}) {
        am.m_nLoadStep = step;
        Math::SeedRandom(5);
        const uint64_t rules = Math::GetRandomState();
        const uint64_t pictures = Math::GetPresentationRandomState();
        am.BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
        am.BuildPlayerTexture(nullptr, 1, 4, nullptr, nullptr);
        // A non-null marker that is never dereferenced: it shows that the refused call writes null
        // to the output instead of leaving it alone.
        CM3DTexture2* out = reinterpret_cast<CM3DTexture2*>(1);
        am.BuildPlayerTexture(nullptr, 0, 6, &tm->m_Team[0].m_Players[6], &out);
        EXPECT_EQ(nullptr, out) << step;
        EXPECT_TRUE(gl.uploads.empty()) << step;
        for (int i = 0; i < 22; ++i)
            EXPECT_EQ(nullptr, am.m_pKitTextures[i]) << step << " " << i;
        EXPECT_EQ(rules, Math::GetRandomState()) << step;
        EXPECT_EQ(pictures, Math::GetPresentationRandomState()) << step;
        EXPECT_EQ(-1, device->m_NewMatchInfo.GetShort(_NewMatchInfo::kField44)) << step;
    }
}

// The random choice comes from kits 0-5 only, and the two sides must differ. Two independent picks
// from six would match once in six, so forty seeds would almost surely expose a missing check.
TEST_F(Kits, RandomGoalkeeperKitsDifferAndAreKept)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        // The choice is kept between builds, so it has to be cleared before each seed can pick
        // again.
        device->m_NewMatchInfo.SetShort(_NewMatchInfo::kField44, -1);
        device->m_NewMatchInfo.SetShort(_NewMatchInfo::kField44 + 2, -1);
        am.BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
        const int k0 = device->m_NewMatchInfo.GetShort(_NewMatchInfo::kField44);
        const int k1 = device->m_NewMatchInfo.GetShort(_NewMatchInfo::kField44 + 2);
        ASSERT_GE(k0, 0);
        ASSERT_LE(k0, 5);
        ASSERT_GE(k1, 0);
        ASSERT_LE(k1, 5);
        ASSERT_NE(k0, k1) << "seed " << seed;
        // A second build must find the stored choices and leave them as they are.
        am.BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
        EXPECT_EQ(k0, device->m_NewMatchInfo.GetShort(_NewMatchInfo::kField44));
        EXPECT_EQ(k1, device->m_NewMatchInfo.GetShort(_NewMatchInfo::kField44 + 2));
    }
    // A stored kit outside 0-8 counts as not chosen.
    device->m_NewMatchInfo.SetShort(_NewMatchInfo::kField44, 40);
    am.BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
    EXPECT_LE(device->m_NewMatchInfo.GetShort(_NewMatchInfo::kField44), 5);
}

TEST_F(Kits, SingleSlotReplacesOnlyThatSlotAndTheBench)
{
    am.BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
    CM3DTexture2* before[22];
    std::copy(am.m_pKitTextures, am.m_pKitTextures + 22, before);
    gl.uploads.clear();
    // Side 1, slot 4 lands at index 11 + 4 = 15 of the flat texture array.
    am.BuildPlayerTexture(nullptr, 1, 4, nullptr, nullptr);
    EXPECT_EQ(2u, gl.uploads.size());
    EXPECT_NE(nullptr, am.m_pKitTextures[15]);
    for (int i = 0; i < 22; ++i) {
        // Slot 15 is left out because its new texture may or may not be given the address of the
        // old one.
        if (i != 15) {
            EXPECT_EQ(before[i], am.m_pKitTextures[i]) << i;
        }
    }
    EXPECT_NE(nullptr, am.GetBenchKitTexture(0, 0));
}

// With an output pointer the finished texture goes to the caller, who must delete it, and the
// match's own slots keep their pointers.
TEST_F(Kits, DetachedTextureTouchesNoSlot)
{
    am.BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
    CM3DTexture2* before[22];
    std::copy(am.m_pKitTextures, am.m_pKitTextures + 22, before);
    CM3DTexture2* out = nullptr;
    am.BuildPlayerTexture(nullptr, 0, 6, &tm->m_Team[0].m_Players[6], &out);
    ASSERT_NE(nullptr, out);
    EXPECT_TRUE(std::equal(before, before + 22, am.m_pKitTextures));
    std::unique_ptr<CM3DTexture2> owned(out);
    CM3DTexture2* none = reinterpret_cast<CM3DTexture2*>(1);
    // Side 5 does not exist, so the output must be set to null rather than keep its marker.
    am.BuildPlayerTexture(nullptr, 5, 6, &tm->m_Team[0].m_Players[6], &none);
    EXPECT_EQ(nullptr, none);
}

TEST_F(Kits, OddSquadsNamesAndShortNumberFileRunClean)
{
    data.Write("PlayerNumber.bin", {0, 0});  // too short: style 0
    // Both sizes are smaller than the eleven field slots, yet slot 3 must still get its texture.
    for (int squad : {0, 5}) {
        tm->m_Team[0].m_TeamInfo.data[_TeamDataBase::kPlayerCount] = (uint8_t)squad;
        tm->m_Team[1].m_TeamInfo.data[_TeamDataBase::kPlayerCount] = (uint8_t)squad;
        // A full 16-character name field without its terminating zero.
        std::memset(tm->m_Team[0].m_SquadPlayers[3].data + _PlayerDataBase::kName, 'W', 16);
        am.BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
        EXPECT_EQ(0, am.m_nNumberFrameBase[0]);
        // The name is read up to its full 16 bytes and no further, although no zero ends it.
        EXPECT_STREQ("WWWWWWWWWWWWWWWW.gtx", am.m_pKitTextures[3]->GetName());
    }
}

// Strip names use the team id plus one, then A or B for the kit; team 170's second kit adds a
// suffix. A buffer that is too small returns 0. SavePlayerName fills a 16-byte slot that always
// ends in a zero, so a 16-letter name is cut to 15.
TEST_F(Kits, StripNamesAndSavedNames)
{
    char buffer[128];
    device->m_NewMatchInfo.m_nKit[1] = 1;
    tm->m_Team[1].m_iTeamID = 170;
    ASSERT_EQ(1, am.GetPlayerStripName(1, buffer, sizeof buffer));
    EXPECT_STREQ("Texture\\Texture_171_B_MEA.gtx", buffer);
    tm->m_Team[1].m_iTeamID = 171;
    ASSERT_EQ(1, am.GetPlayerStripName(1, buffer, sizeof buffer));
    EXPECT_STREQ("Texture\\Texture_172_B.gtx", buffer);
    device->m_NewMatchInfo.m_nKit[0] = 7;  // not a kit: the first
    ASSERT_EQ(1, am.GetPlayerStripName(0, buffer, sizeof buffer));
    EXPECT_STREQ("Texture\\Texture_002_A.gtx", buffer);
    EXPECT_EQ(0, am.GetPlayerStripName(0, buffer, 8));

    // One byte more than the slot: the last 'x' is a guard that must survive each write.
    char slot[17];
    std::memset(slot, 'x', sizeof slot);
    am.SavePlayerName(0, 0xFFFF, slot);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0, slot[i]);
    EXPECT_EQ('x', slot[16]);
    std::memset(tm->m_Team[1].m_SquadPlayers[2].data + _PlayerDataBase::kName, 'N', 16);
    am.SavePlayerName(0, 102, slot);
    EXPECT_EQ(std::string(15, 'N'), std::string(slot));
    EXPECT_EQ('x', slot[16]);
    // An unknown id must empty the slot, or the name saved just before would remain.
    am.SavePlayerName(0, 4321, slot);  // nobody of this match
    EXPECT_EQ(0, slot[0]);
}

}  // namespace
