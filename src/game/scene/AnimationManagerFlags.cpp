// Animated scenery of the match scene: the four corner flags, a row of 32
// national flags above a stand during a world cup, and photographers'
// flashes in the stands during the walk-out and after a goal; and the
// lookup of a flag picture in the flag atlases.
//
// The stadium id comes from the match set-up record (which a saved match
// restores); it is checked to lie within 0-16 before it selects a row of the
// tables below, whose rows cover stadiums 0-15. Stadium 16 has no flag
// stand and no flash spots.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/Stream.h"
#include "src/system/VarsManager.h"

namespace {

// Factor from the integer render units of the tables below to scene units. Positions stay in
// render units until ScaledAt applies it, so lifts and random shifts must be added before that
// call.
constexpr float kRenderToScene = CAnimationManager::kRenderToScene;

// The flag values split picture ids into ranges: 0-82 use their own number as the cell, 83-127 are
// moved up by 7 (83 becomes 90), and ids from 128 count from 0 in the cup atlas. The two lifts are
// in render units.
enum {
    kFlagCupIdFirst = 128,
    kFlagShiftedFirst = 83,
    kFlagShift = 7,
    kFlagUnknownCell = 115,
    kFlagColumns = 9,
    kCupColumns = 10,
    kWorldCupType = 0,
    kFlagLift = 100,
    kFlashLift = 100,
    kTouchLineSpotX = 9999,
    kFlashTurnX = 10000,
    kLinearMipmapLinear = 0x2703,
    kLinear = 0x2601,
    kBlendOne = 1,
};

const float kCornerFlagScale = 0.78125f;
const float kWorldCupFlagScale = 1.342f;
// In turns, the unit PushAndRotateZ also gets from FlashLightTurn, where a quarter turn is 0.25.
// This tilt is therefore about -116.5 degrees.
const float kWorldCupFlagTilt = -0.323486328125f;
const float kFlashScale = 4.0f;

// The corners of the pitch (render units).
const int kCorners[4][3] = {{-8448, 0, -5376}, {-8448, 0, 5376}, {8448, 0, 5376}, {8448, 0, -5376}};

// World matrix: uniform scale s with the translation (x, y, z) in render
// units.
M3DXMatrix ScaledAt(float x, float y, float z, float s)
{
    // Only the diagonal carries s, so the model is scaled about its own origin and the translation
    // is not scaled. A flag can change size without leaving its place.
    M3DXMatrix m;
    m.LoadIdentity();
    m.m0 = m.m5 = m.m10 = s;
    m.m12 = x * kRenderToScene;
    m.m13 = y * kRenderToScene;
    m.m14 = z * kRenderToScene;
    return m;
}

// Advances a flag clock by one drawn frame.
int AdvanceFlagClock(int counter, int period)
{
    // A clip that failed to load has period 0. Its clock then stays at 0 instead of growing
    // without limit.
    if (period <= 0)
        return 0;
    counter += CAnimationManager::kFlagAnimStep;
    // Subtracting the period, rather than restarting at 0, keeps the remainder so the loop does
    // not stutter. With a period of 1000, a counter of 1010 after the step becomes 10.
    if (counter >= period)
        counter -= period;
    // Catches what one subtraction cannot repair: with a period of 1000, 2500 becomes 1500, which
    // is still outside, so the clock restarts at 0. The result is in 0 to period - 1 whatever
    // counter came in.
    if (counter >= period || counter < 0)
        counter = 0;
    return counter;
}

void LookUpFlag(int id, bool small, char* file, int& cell, int& columns)
{
    // Both public lookups end here and differ only in the "_small" suffix. The cell and the column
    // count must be used together, since the two atlases differ in width: id 130 gives cell 2 of
    // 10 columns in the cup atlas, id 90 gives cell 97 of 9 columns in the other. An id is not
    // checked against an upper limit.
    const bool cup = id >= kFlagCupIdFirst;
    // The name is optional: a caller that needs just the cell passes null. A buffer that is passed
    // must hold kFlagFileNameSize bytes.
    if (file)
        std::snprintf(file, CAnimationManager::kFlagFileNameSize, "%s%s.gtx", cup ? "cup_all_MEA" : "flag_all",
                      small ? "_small" : "");
    columns = cup ? kCupColumns : kFlagColumns;
    if (cup)
        cell = id - kFlagCupIdFirst;
    else if (id >= kFlagShiftedFirst)
        cell = id + kFlagShift;
    else if (id < 0)
        cell = kFlagUnknownCell;
    else
        cell = id;
}

}  // namespace

// x, y, z of the first flag and the step between flags, stadiums 0-15.
const int16_t CAnimationManager::nWorldCupFlagPos[kFlagTableStadiums][4] = {
    {-8500, 3000, 10000, 600}, {-8000, 8100, 10500, 550}, {-8500, 4600, 9000, 600},  {-8500, 5500, 10000, 600},
    {-8500, 3000, 10000, 600}, {-8500, 3000, 10000, 600}, {-8500, 5500, 12000, 600}, {-8500, 3000, 10000, 600},
    {-8500, 5300, 10000, 600}, {-8500, 3000, 10000, 600}, {-8300, 4200, 14000, 600}, {-8500, 3000, 10000, 600},
    {-8500, 7000, 10000, 600}, {-8500, 3000, 10000, 600}, {-8500, 5000, 16500, 600}, {-8500, 3000, 10000, 600},
};

// Flash spots: four behind each goal line and four along each touch line.
const int16_t CAnimationManager::nTeamFlagPos[kFlagTableStadiums][kFlashSpots][3] = {
    // stadium 0
    {{-11152, 1086, 2615}, {-12680, 3062, 1056}, {-12069, 1524, -1360}, {-11135, 1048, -4567}, {12606, 3062, 4071}, {11104, 1086, 2485}, {12078, 1524, -889}, {11183, 1048, -4567}, {6941, 3062, 9350}, {3066, 1204, 8228}, {-1729, 3380, 10111}, {-5298, 1204, 8228}, {4278, 3142, -9572}, {1311, 1270, -8306}, {-1729, 2861, -9145}, {-5720, 1204, -8305}},
    // stadium 1
    {{-12267, 1032, 2824}, {-13948, 2909, 1140}, {-13276, 1448, -1469}, {-12249, 996, -4932}, {13867, 2909, 4397}, {12214, 1032, 2684}, {13286, 1448, -960}, {12301, 996, -4932}, {7635, 2909, 10098}, {3373, 1144, 8886}, {-1902, 3211, 10920}, {-5828, 1144, 8886}, {4706, 2985, -10338}, {1442, 1206, -8970}, {-1902, 2718, -9877}, {-6292, 1144, -8969}},
    // stadium 2
    {{-11598, 977, 2615}, {-13187, 2756, 1056}, {-12552, 1372, -1360}, {-11580, 943, -4567}, {13110, 2756, 4071}, {11548, 977, 2485}, {12561, 1372, -889}, {11630, 943, -4567}, {7219, 2756, 9350}, {3189, 1084, 8228}, {-1798, 3042, 10111}, {-5510, 1084, 8228}, {4449, 2828, -9572}, {1363, 1143, -8306}, {-1798, 2575, -9145}, {-5949, 1084, -8305}},
    // stadium 3
    {{-11821, 1086, 2746}, {-13441, 3062, 1109}, {-12793, 1524, -1428}, {-11803, 1048, -4795}, {13362, 3062, 4275}, {11770, 1086, 2609}, {12803, 1524, -933}, {11854, 1048, -4795}, {7357, 3062, 9818}, {3250, 1204, 8639}, {-1833, 3380, 10617}, {-5616, 1204, 8639}, {4535, 3142, -10051}, {1390, 1270, -8721}, {-1833, 2861, -9602}, {-6063, 1204, -8720}},
    // stadium 4
    {{-11152, 869, 2510}, {-12680, 2450, 1014}, {-12069, 1219, -1306}, {-11135, 838, -4384}, {12606, 2450, 3908}, {11104, 869, 2386}, {12078, 1219, -853}, {11183, 838, -4384}, {6941, 2450, 8976}, {3066, 963, 7899}, {-1729, 2704, 9707}, {-5298, 963, 7899}, {4278, 2514, -9189}, {1311, 1016, -7974}, {-1729, 2289, -8779}, {-5720, 963, -7973}},
    // stadium 5
    {{-10929, 923, 2667}, {-12426, 2603, 1077}, {-11828, 1295, -1387}, {-10912, 891, -4658}, {12354, 2603, 4152}, {10882, 923, 2535}, {11836, 1295, -907}, {10959, 891, -4658}, {6802, 2603, 9537}, {3005, 1023, 8393}, {-1694, 2873, 10313}, {-5192, 1023, 8393}, {4192, 2671, -9763}, {1285, 1080, -8472}, {-1694, 2432, -9328}, {-5606, 1023, -8471}},
    // stadium 6
    {{-12490, 1086, 3269}, {-14202, 3062, 1320}, {-13517, 1524, -1700}, {-12471, 1048, -5709}, {14119, 3062, 5089}, {12436, 1086, 3106}, {13527, 1524, -1111}, {12525, 1048, -5709}, {7774, 3062, 11688}, {3434, 1204, 10285}, {-1936, 3380, 12639}, {-5934, 1204, 10285}, {4791, 3142, -11965}, {1468, 1270, -10382}, {-1936, 2861, -11431}, {-6406, 1204, -10381}},
    // stadium 7
    {{-11375, 999, 2720}, {-12934, 2817, 1098}, {-12310, 1402, -1414}, {-11358, 964, -4750}, {12858, 2817, 4234}, {11326, 999, 2584}, {12320, 1402, -925}, {11407, 964, -4750}, {7080, 2817, 9724}, {3127, 1108, 8557}, {-1764, 3110, 10515}, {-5404, 1108, 8557}, {4364, 2891, -9955}, {1337, 1168, -8638}, {-1764, 2632, -9511}, {-5834, 1108, -8637}},
    // stadium 8
    {{-11710, 1053, 2772}, {-13314, 2970, 1119}, {-12672, 1478, -1442}, {-11692, 1017, -4841}, {13236, 2970, 4315}, {11659, 1053, 2634}, {12682, 1478, -942}, {11742, 1017, -4841}, {7288, 2970, 9911}, {3219, 1168, 8722}, {-1815, 3279, 10718}, {-5563, 1168, 8722}, {4492, 3048, -10146}, {1377, 1232, -8804}, {-1815, 2775, -9694}, {-6006, 1168, -8803}},
    // stadium 9
    {{-13382, 814, 3400}, {-15216, 2296, 1373}, {-14483, 1143, -1768}, {-13362, 786, -5937}, {15127, 2296, 5292}, {13325, 814, 3230}, {14494, 1143, -1156}, {13420, 786, -5937}, {8329, 2296, 12155}, {3679, 903, 10696}, {-2075, 2535, 13144}, {-6358, 903, 10696}, {5134, 2356, -12444}, {1573, 952, -10798}, {-2075, 2146, -11888}, {-6864, 903, -10796}},
    // stadium 10
    {{-12825, 977, 4053}, {-14582, 2756, 1637}, {-13879, 1372, -2108}, {-12805, 943, -7079}, {14497, 2756, 6310}, {12770, 977, 3852}, {13890, 1372, -1378}, {12860, 943, -7079}, {7982, 2756, 14492}, {3526, 1084, 12753}, {-1988, 3042, 15672}, {-6093, 1084, 12753}, {4920, 2828, -14837}, {1508, 1143, -12874}, {-1988, 2575, -14175}, {-6578, 1084, -12873}},
    // stadium 11
    {{-11152, 956, 2615}, {-12680, 2695, 1056}, {-12069, 1341, -1360}, {-11135, 922, -4567}, {12606, 2695, 4071}, {11104, 956, 2485}, {12078, 1341, -889}, {11183, 922, -4567}, {6941, 2695, 9350}, {3066, 1060, 8228}, {-1729, 2974, 10111}, {-5298, 1060, 8228}, {4278, 2765, -9572}, {1311, 1118, -8306}, {-1729, 2518, -9145}, {-5720, 1060, -8305}},
    // stadium 12
    {{-11152, 1086, 2615}, {-12680, 3062, 1056}, {-12069, 1524, -1360}, {-11135, 1048, -4567}, {12606, 3062, 4071}, {11104, 1086, 2485}, {12078, 1524, -889}, {11183, 1048, -4567}, {6941, 3062, 9350}, {3066, 1204, 8228}, {-1729, 3380, 10111}, {-5298, 1204, 8228}, {4278, 3142, -9572}, {1311, 1270, -8306}, {-1729, 2861, -9145}, {-5720, 1204, -8305}},
    // stadium 13
    {{-15613, 760, 4184}, {-17639, 2143, 1690}, {-16897, 1067, -2176}, {-15589, 734, -7307}, {17639, 2143, 6514}, {15546, 760, 3976}, {16909, 1067, -1422}, {15656, 734, -7307}, {9717, 2143, 14960}, {4292, 843, 13165}, {-2421, 2366, 16178}, {-7417, 843, 13165}, {5989, 2199, -15315}, {1835, 889, -13290}, {-2421, 2003, -14632}, {-8008, 843, -13288}},
    // stadium 14
    {{-15613, 760, 4184}, {-17639, 2143, 1690}, {-16897, 1067, -2176}, {-15589, 734, -7307}, {17639, 2143, 6514}, {15546, 760, 3976}, {16909, 1067, -1422}, {15656, 734, -7307}, {9717, 2143, 14960}, {4292, 843, 13165}, {-2421, 2366, 16178}, {-7417, 843, 13165}, {5989, 2199, -15315}, {1835, 889, -13290}, {-2421, 2003, -14632}, {-8008, 843, -13288}},
    // stadium 15
    {{-15613, 760, 4184}, {-17639, 2143, 1690}, {-16897, 1067, -2176}, {-15589, 734, -7307}, {17639, 2143, 6514}, {15546, 760, 3976}, {16909, 1067, -1422}, {15656, 734, -7307}, {9717, 2143, 14960}, {4292, 843, 13165}, {-2421, 2366, 16178}, {-7417, 843, 13165}, {5989, 2199, -15315}, {1835, 889, -13290}, {-2421, 2003, -14632}, {-8008, 843, -13288}},
};

// --- Flag pictures --------------------------------------------------------------------

void CAnimationManager::GetFlagImageIndex(const int& id, char* file, int& cell, int& columns)
{
    LookUpFlag(id, false, file, cell, columns);
}

void CAnimationManager::GetFlagImageIndexSmall(const int& id, char* file, int& cell, int& columns)
{
    LookUpFlag(id, true, file, cell, columns);
}

// Turns an id out of range into -1, so callers can test the sign. Passing this test is not enough
// to index the position tables, which have kFlagTableStadiums rows; the table readers test that
// limit as well.
int CAnimationManager::ValidStadium(int stadium) { return stadium >= 0 && stadium < kStadiums ? stadium : -1; }

// Takes plain values instead of reading the tournament itself, so the decision depends on its
// arguments and on CheckStadiumFlag alone.
bool CAnimationManager::WantWorldCupFlags(bool cup, int tourType, int stadium)
{
    // The tests run left to right, so CheckStadiumFlag is asked only about a stadium that has a
    // row in the tables. InitializeWorldCupFlag relies on this when it later indexes
    // nWorldCupFlagPos without another check.
    return cup && tourType == kWorldCupType && ValidStadium(stadium) >= 0 && stadium < kFlagTableStadiums &&
           CheckStadiumFlag(stadium) != 0;
}

// --- Tournament flags -------------------------------------------------------------------

void CAnimationManager::InitializeWorldCupFlag(CM3DTextureManager* textures)
{
    // 1. Only in a world cup, in a stadium with a flag stand.
    const CTournament* t = CTournament::GetTournament();
    const int stadium = ValidStadium(StadiumId());
    // The clip belongs to the controller, which is replaced further down. Dropping the pointer and
    // the clock values first means that no exit from this method leaves a clip pointer or a period
    // from an earlier match.
    m_pWorldCupFlagSet = nullptr;
    m_nWorldCupFlagPeriod = 0;
    m_nWorldCupFlagFrame = 0;
    // Without a tournament the arguments become false and -1, which is no world cup, so t is not
    // dereferenced when null.
    if (!WantWorldCupFlags(t && t->IsCup(), t ? t->GetCurTourType() : -1, stadium)) {
        m_bWorldCupFlagsOn = 0;
        return;
    }
    IMatchAssetLoader* loader = AssetLoader();
    // 2. The flags of ids 0-31, each cut out of its atlas.
    for (int k = 0; k < kWorldCupFlagTextures; ++k) {
        // This picture supplies the texture object and its filters. ReCreateTexture then fills the
        // same object with one cell of the atlas.
        m_pWorldCupFlagTextures[k] = loader->LoadTexture("worldcup.gtx", kLinearMipmapLinear, kLinear, MIPMAP_GL);
        // A failed load leaves a null entry and the loop goes on. The flag is still drawn later,
        // with a null texture passed to DrawSkin.
        if (!m_pWorldCupFlagTextures[k])
            continue;
        char file[kFlagFileNameSize];
        int cell = 0, columns = 1;
        // The ids used here lie below 83, so the cell equals k and the file is "flag_all.gtx" with
        // 9 columns. The initial values of cell and columns are overwritten.
        GetFlagImageIndex(k, file, cell, columns);
        // A fresh stream is opened for each flag, so every cut starts reading the atlas from its
        // beginning.
        CMemoryStream stream(file);
        m_pWorldCupFlagTextures[k]->ReCreateTexture(stream, file, cell, columns, 0, true, kLinearMipmapLinear,
                                                    kLinear, MIPMAP_GL);
    }
    // 3. The cloth and its clip.
    m_pWorldCupFlagController = std::make_unique<CM3DXAnimationController>();
    // The pointer is borrowed: the clip lives with the controller, which is why RenderWorldCupFlag
    // uses it only while the controller exists.
    m_pWorldCupFlagSet = loader->LoadAnimation(m_pWorldCupFlagController.get(), "TeamFlag.anim");
    // A missing clip gives period 0, which AdvanceFlagClock answers with a clock fixed at 0. The
    // flags are then drawn without movement.
    m_nWorldCupFlagPeriod = m_pWorldCupFlagSet ? m_pWorldCupFlagSet->GetPeriod() : 0;
    m_pWorldCupFlagMesh = loader->LoadSkinMesh("TeamFlag.smesh", m_pDevice3D, textures);
    // The mesh must be tied to the controller that holds the clip; the time set on the clip in
    // each frame is meant for this cloth.
    if (m_pWorldCupFlagMesh)
        m_pWorldCupFlagMesh->SetupAnimationControllers(m_pWorldCupFlagController.get());
    // 4. Positions along the stand.
    const int16_t* row = nWorldCupFlagPos[stadium];
    // The row runs along x, with y and z constant. In stadium 1, flag 0 stands at x -8000 and flag
    // 31 at -8000 + 31 * 550 = 9050, both at y 8100 and z 10500.
    for (int k = 0; k < kWorldCupFlagTextures; ++k)
        m_WorldCupFlagPos[k] = M3DXVector3(row[0] + k * row[3], row[1], row[2]);
    // Set last, once the positions are filled, because it is the switch RenderWorldCupFlag tests.
    // It is also set when the mesh or clip failed to load, so the drawing checks those itself.
    m_bWorldCupFlagsOn = 1;
}

void CAnimationManager::RenderWorldCupFlag()
{
    if (!m_bWorldCupFlagsOn || !m_pDevice3D)
        return;
    // 1. The clip belongs to the flags' own controller.
    CM3DXAnimationSet* set = m_pWorldCupFlagController ? m_pWorldCupFlagSet : nullptr;
    // The clock moves before the clip is set, so the first frame drawn shows one step into the
    // clip, not time 0. It also moves when the mesh is missing.
    m_nWorldCupFlagFrame = AdvanceFlagClock(m_nWorldCupFlagFrame, m_nWorldCupFlagPeriod);
    // The time is set once for the whole row: the flags share one mesh and one pose, and differ
    // only in place and picture.
    if (set)
        set->SetTime(m_nWorldCupFlagFrame);
    if (!m_pWorldCupFlagMesh)
        return;
    // 2.
    const unsigned long pass = m_pDevice3D->GetRenderState(M3DRS_PASSSTATE);
    for (int k = 0; k < kWorldCupFlagTextures; ++k) {
        const M3DXVector3& p = m_WorldCupFlagPos[k];
        // The lift is added in render units, before ScaledAt converts the position. A flag at y
        // 3000 is drawn at 3100 times kRenderToScene.
        M3DXMatrix m = ScaledAt((float)p.x, (float)(p.y + kFlagLift), (float)p.z, kWorldCupFlagScale);
        m_pDevice3D->PushAndMultWorldMatrix(&m);
        // Pushed after the world matrix, so the cloth turns about its own origin and not about the
        // centre of the pitch.
        m_pDevice3D->PushAndRotateZ(kWorldCupFlagTilt);
        // Culling is off for the cloth so that it shows from both sides. Mode 2 is then set as a
        // fixed value, not as the mode found on entry.
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 0);
        m_pWorldCupFlagMesh->DrawSkin(m_pWorldCupFlagTextures[k].get(), nullptr, nullptr);
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
        // Undoes the two pushes above, the world matrix and the tilt. The count must follow any
        // change in the pushes, or the matrices pile up from flag to flag.
        m_pDevice3D->PopMatrix(2);
    }
    m_pDevice3D->SetRenderState(M3DRS_PASSSTATE, pass);
}

// --- Corner flags -----------------------------------------------------------------------

void CAnimationManager::RenderCornerFlag()
{
    // 1-2.
    g_nCurrentLODLevel = 1;
    CM3DXSkinMesh::s_bEnvMapActive = false;
    // Here the clip is set before the clock advances, the reverse of the world cup flags, so the
    // stored frame is the one drawn now.
    if (m_pCornerFlagSet && m_pCornerFlagController)
        m_pCornerFlagSet->SetTime(m_nCornerFlagFrame);
    // Advanced before the device test, so the clock keeps running in a frame that cannot be drawn.
    m_nCornerFlagFrame = AdvanceFlagClock(m_nCornerFlagFrame, m_nCornerFlagPeriod);
    if (!m_pDevice3D)
        return;
    // 3.
    for (int k = 0; k < kCornerFlags; ++k) {
        // Visibility is worked out elsewhere and only read here. The index must follow the order
        // of kCorners, or the wrong corner would be skipped.
        if (!m_bCornerFlagInView[k])
            continue;
        M3DXMatrix m = ScaledAt((float)kCorners[k][0], (float)kCorners[k][1], (float)kCorners[k][2], kCornerFlagScale);
        m_pDevice3D->PushAndMultWorldMatrix(&m);
        // Drawn before culling is switched off, since only the cloth needs both of its sides.
        if (m_pCornerFlagMesh)
            m_pCornerFlagMesh->DrawDisplayList(0);
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 0);
        // No texture is passed here, unlike the world cup row, where each flag brings its own
        // picture.
        if (m_pCornerFlagSkin)
            m_pCornerFlagSkin->DrawSkin(nullptr, nullptr, nullptr);
        m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
        // One push per flag, so one pop; there is no tilt here as there is in the world cup row.
        m_pDevice3D->PopMatrix(1);
    }
}

// --- Flash lights -----------------------------------------------------------------------

int CAnimationManager::FlashLightCount(int matchState, int flashVar, int stadium)
{
    // Covers the setting and the table limit in one place. RenderFlashLight stops on a count of 0,
    // so PickFlashLightPosition is reached from there only with a stadium that has a row.
    if (flashVar == 0 || ValidStadium(stadium) < 0 || stadium >= kFlagTableStadiums)
        return 0;
    if (matchState == 15)
        return kFlashLightsWalkOut;
    if (matchState == 2)
        return kFlashLightsGoal;
    // Any match state other than 15 and 2 has no flashes.
    return 0;
}

M3DXVector3 CAnimationManager::PickFlashLightPosition(int stadium)
{
    // A second guard for direct callers: a stadium without a row yields a default vector instead
    // of a read outside the table.
    if (stadium < 0 || stadium >= kFlagTableStadiums)
        return M3DXVector3();
    const int k = Math::PresentationRandom(kFlashSpots - 1);
    const int16_t* spot = nTeamFlagPos[stadium][k];
    int dx = 0, dy = 0, dz = 0;
    // The size of x tells the two kinds of spot apart. In the table the touch line spots reach at
    // most 9717 and those behind a goal start at 10882, so 9999 separates them. In stadium 0,
    // (6941, 3062, 9350) is shifted along x and (-11152, 1086, 2615) along z. A new spot must
    // respect this gap.
    if (spot[0] >= -kTouchLineSpotX && spot[0] <= kTouchLineSpotX)
        dx = Math::PresentationRandom(4000) - 2000;  // along a touch line
    else
        dz = Math::PresentationRandom(4000) - 2000;  // behind a goal
    // Runs after the shift above and may replace it. Stadiums 9, 10, 13 and 14 overwrite dz, so a
    // goal spot loses its first shift and a touch line spot is moved in both x and z. The default
    // case leaves dx and dz alone and changes only the height.
    switch (stadium) {
    case 9:
        dy = Math::PresentationRandom(1000) - 1500;
        dz = Math::PresentationRandom(2000) - 2000;
        break;
    case 10:
        dy = Math::PresentationRandom(1000) - 200;
        dz = Math::PresentationRandom(2000) - 2000;
        break;
    case 13:
        dy = Math::PresentationRandom(4500) - 2000;
        dz = Math::PresentationRandom(3000) - 2000;
        break;
    case 14:
        dy = Math::PresentationRandom(2000) - 1500;
        dz = Math::PresentationRandom(3000) - 2000;
        break;
    case 15:
        // Stadium 15 replaces all three shifts, so the earlier choice between touch line and goal
        // has no influence on its result.
        dx = Math::PresentationRandom(4000) - 4000;
        dy = Math::PresentationRandom(3000) - 1000;
        dz = Math::PresentationRandom(3000) - 2000;
        break;
    default:
        dy = Math::PresentationRandom(3000) - 1500;
        break;
    }
    // The table entries are promoted to int before the addition, so a far spot such as -17639 with
    // a shift of -4000 does not overflow 16 bits.
    return M3DXVector3(spot[0] + dx, spot[1] + dy, spot[2] + dz);
}

void CAnimationManager::FlashLightTurn(const M3DXVector3& pos, char* axis, float* turns)
{
    // Decides from the final, shifted position, not from the table entry. Position (6941, 3062,
    // 9350) gives axis x and +0.25, a quarter turn; (-11152, 1086, 2615) gives axis z and -0.25. A
    // coordinate of exactly 0 counts as negative.
    const int ax = pos.x < 0 ? -pos.x : pos.x;
    if (ax <= kFlashTurnX) {
        *axis = 'x';
        *turns = pos.z <= 0 ? -0.25f : 0.25f;
    } else {
        *axis = 'z';
        *turns = pos.x <= 0 ? -0.25f : 0.25f;
    }
}

void CAnimationManager::RenderFlashLight()
{
    const int stadium = ValidStadium(StadiumId());
    const int count = FlashLightCount(CurrentMatchState(), VarsManager::getVar(kVarFlashLights), stadium);
    // Leaving here keeps the positions and states of the lights, so they continue from where they
    // stopped when flashes are wanted again.
    if (count == 0 || !m_pDevice3D)
        return;
    m3dgl::Backend& gl = m3dgl::gl();
    // 1. Additive: the texture is bound first (binding through the device
    // would choose the ordinary blend for an alpha texture).
    m_pDevice3D->SetTexture(0, m_pFlashLightTexture.get());
    gl.Enable(m3dgl::BLEND);
    // The source is weighted by its alpha and added to what is on screen, so a flash can only
    // brighten the picture behind it.
    gl.BlendFunc(m3dgl::SRC_ALPHA, kBlendOne);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    // 2. Each light alternates: one frame shown, one frame moving on.
    for (int i = 0; i < count && i < kFlashLights; ++i) {
        // State 0 means show now, state 1 means choose a new place. A light at state 0 in frame 1
        // is drawn, moves in frame 2 without being drawn, and is drawn at the new place in frame
        // 3.
        if (m_FlashLightState[i] < 1) {
            const M3DXVector3& p = m_FlashLightPos[i];
            // Rejects spots outside the view and those nearer than the minimum depth. Both tests
            // use the position before the lift is added.
            if (IsInViewFrustum(p, kFlashFrustumMargin) && GetViewDepth(p) > kFlashMinDepth) {
                M3DXMatrix m = ScaledAt((float)p.x, (float)(p.y + kFlashLift), (float)p.z, kFlashScale);
                m_pDevice3D->PushAndMultWorldMatrix(&m);
                char axis = 'x';
                float turns = 0.0f;
                FlashLightTurn(p, &axis, &turns);
                if (axis == 'x')
                    m_pDevice3D->PushAndRotateX(turns);
                else
                    m_pDevice3D->PushAndRotateZ(turns);
                // Bound through the backend and not through the device, so the additive blend set
                // above stays in force. Without a texture, name 0 is bound.
                gl.BindTexture(m3dgl::TEXTURE_2D, m_pFlashLightTexture ? m_pFlashLightTexture->GetGLName() : 0u);
                m_pDevice3D->DrawDisplayList(m_pFlashLightList.get(), 0);
                // Both branches above push exactly one turn, so with the world matrix there are
                // two entries to remove.
                m_pDevice3D->PopMatrix(2);
            }
            // Set even when the light was out of view. Otherwise a light at a hidden spot would
            // stay there and never move on.
            m_FlashLightState[i] = 1;
        } else {
            // The new place is chosen in the dark frame, before the state allows drawing, so a
            // light is not seen jumping.
            m_FlashLightPos[i] = PickFlashLightPosition(stadium);
            m_FlashLightState[i] = 0;
        }
    }
    // 3.
    gl.Disable(m3dgl::BLEND);
}
