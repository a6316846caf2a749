/*
 * Holds the game object that owns the engine parts, the state machine and the multiplayer session.
 * Initialize builds the parts in order of dependence and requests the first state. Each Update
 * handles session notices, swaps in a requested state and then initialises or updates the current
 * one, while Paint draws it. SetGameState only records a request, so a state can ask to be
 * replaced from inside its own Update. Session callbacks likewise set flags for the next frame.
 * The rest covers the database copy in the save area, line-up and settings records, pausing, touch
 * lookup and matches started from the command line.
 */
#include "src/game/Game.h"

#include "src/game/GameSoundContext.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundManager.h"
#include "src/Online/IPhoneSocket.h"
#include "src/Online/RSSUtility.h"
#include "src/game/EngineObjects.h"
#include "src/game/GSBoot.h"
#include "src/game/GSMenu.h"
#include "src/game/GSStadium.h"
#include "src/game/GSTest.h"
#include "src/game/Global.h"
#include "src/game/MediaPlayer.h"
#include "src/game/MyAchievement.h"
#include "src/game/ReplaySave.h"
#include "src/game/ShellGlobals.h"
#include "src/game/GameMatchHost.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/modes/DataBase.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/setup/StripSelectionMenu.h"
#include "src/game/menus/setup/TeamSelectionMenu.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/Image.h"
#include "src/system/Keypad.h"
#include "src/system/Touchpad.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegendPlayer.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/StringInGame.h"
#include "src/system/VarsManager.h"

unsigned int g_uiLastTime = 0;
// The last six frame times, used as a ring by UpdateLastFrameTime. Starting at 33 ms keeps the
// first averages near a normal frame instead of near 0.
unsigned int g_uiPassTimeList[6] = {33, 33, 33, 33, 33, 33};
int g_uiBufferIndex = 0;
bool m_inPauseMenuReplay = false;

namespace {

// Width and height, indexed by the DisplayMode value in SetupScreen.
const int kScreenSize[4][2] = {{854, 480}, {480, 320}, {960, 640}, {1024, 768}};

// First row of the default key mappings: the eight outer keys of a 3 by 3
// phone keypad clockwise from the top left, then 5, 0, 10 and 11.
const int knDefaultKeyMappings[4][12] = {
    {1, 2, 3, 6, 9, 8, 7, 4, 5, 0, 10, 11},
    {7, 4, 1, 2, 3, 6, 9, 8, 5, 0, 10, 11},
    {9, 8, 7, 4, 1, 2, 3, 6, 5, 0, 10, 11},
    {3, 6, 9, 8, 7, 4, 1, 2, 5, 0, 10, 11},
};

const char kMainArchive[] = "res.pak";
const char kDbArchive[] = "res_db.pak";
const char kNewDbArchive[] = "res_new_db.pak";
const char kNewDbTemp[] = "res_new_db.pak.tmp";

// Copies the data directory's database archive into the save area under a
// temporary name, then renames it over the final name, so that a crash or a
// full disk never leaves a partial archive behind. Nothing is created when
// the source cannot be read.
bool CopyDbToSaveArea()
{
    CRawFile src;
    if (!src.Open(kDbArchive, STREAM_READ)) {
        printf("%s not found, no database copy made\n", kDbArchive);
        return false;
    }
    char tmpPath[512], finalPath[512];
    // The full paths are for std::remove and std::rename; OpenNewDB takes the bare name.
    if (!CRawFile::BuildPath(tmpPath, sizeof(tmpPath), g_saveDataPath, kNewDbTemp) ||
        !CRawFile::BuildPath(finalPath, sizeof(finalPath), g_saveDataPath, kNewDbArchive))
        return false;
    CRawFile dst;
    if (!dst.OpenNewDB(kNewDbTemp, STREAM_WRITE)) {
        printf("cannot create %s\n", tmpPath);
        return false;
    }
    // Static, so that 64 KB do not go on the stack. The function must therefore not run twice at
    // the same time.
    static unsigned char buffer[64 * 1024];
    bool ok = true;
    unsigned total = 0;
    for (;;) {
        unsigned n = src.Read(buffer, sizeof(buffer));
        if (n == 0)
            break;
        // A short write, as on a full disk, ends the copy and leads to the temporary file being
        // removed below.
        if (dst.Write(buffer, n) != n) {
            ok = false;
            break;
        }
        total += n;
    }
    // Both files are closed before the rename or removal, because some systems refuse either on an
    // open file.
    src.Close();
    dst.Close();
    // An empty source counts as a failure too, so no empty file takes the final name.
    if (!ok || total == 0) {
        std::remove(tmpPath);
        return false;
    }
    if (std::rename(tmpPath, finalPath) != 0) {
        std::remove(tmpPath);
        return false;
    }
    return true;
}

// Empty when the save area's copy of the database is a whole archive (every
// record unpacks), else what is wrong with it.
std::string NewDbDamage()
{
    CResFile copy;
    if (!copy.OpenNewDB(kNewDbArchive))
        return "not a readable archive";
    // A negative result means that no record is damaged. Records are counted from 0 here but from
    // 1 in the message, so 0 is reported as record 1.
    const int bad = copy.FindDamagedRecord();
    copy.Close();
    if (bad >= 0)
        return "record " + std::to_string(bad + 1) + " does not unpack";
    return std::string();
}

}  // namespace

// --- Multiplayer manager notifications -------------------------------------

void CGame::CMyMultiPlayerManager3::OnMsg_RestartMatch() { m_pGame->OnMPM3Msg_RestartMatch(); }
// Like the restart and host-lost notices beside it, this only sets flags in the game.
// CGame::Update acts on them at the start of its next run, outside the manager's own call.
void CGame::CMyMultiPlayerManager3::OnMsg_ChildDisconnect(unsigned short id) { m_pGame->OnMPM3Msg_ChildDisconnect(id); }
void CGame::CMyMultiPlayerManager3::OnMsg_ParentDisconnect() { m_pGame->OnMPM3Msg_ParentDisconnect(); }
void CGame::CMyMultiPlayerManager3::OpenErrorScreen(int code)
{
    CMenuFactory* menus = m_pGame ? m_pGame->GetMenuFactory() : nullptr;
    if (!menus)
        return;
    // The code is stored before the change, so it is already in place when screen 47 opens.
    menus->m_nFlow = code;
    menus->ChangeMenu(47, 0, 0, 10);
}

int CGame::CMyMultiPlayerManager3::GetShownScreenForTransport() const
{
    CMenuFactory* menus = m_pGame ? m_pGame->GetMenuFactory() : nullptr;
    // -1 stands for no menu factory, since 0 is a real screen.
    return menus ? menus->GetCurrentMenuId() : -1;
}

void CGame::CMyMultiPlayerManager3::EnterMenusForTransport()
{
    // The pending state is tested as well: asking again for a change that is already under way
    // would make SetGameState stop the music a second time.
    if (m_pGame && m_pGame->GetCurrenGameState() != CGameState::GS_MENU &&
        m_pGame->GetPendingGameState() != CGameState::GS_MENU)
        m_pGame->SetGameState(CGameState::GS_MENU);
}

std::unique_ptr<CMPM3State> CGame::CMyMultiPlayerManager3::CreateMatchStateObject(int state, int a, int b, int c)
{
    // The match states are tried first. Null means the number is not one of them, and the base
    // class then builds the state.
    std::unique_ptr<CMPM3State> obj = CreateMatchMPState(this, GetAID(), state, a, b, c);
    return obj ? std::move(obj) : CMultiPlayerManager3::CreateMatchStateObject(state, a, b, c);
}

_NewMatchInfo* CGame::CMyMultiPlayerManager3::MatchInfo() const
{
    // The record hangs on the AI manager and its device and is null while either is missing, so
    // the methods below test the result before using it.
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    return device ? device->GetMatchInfo() : nullptr;
}

void CGame::CMyMultiPlayerManager3::SetDeviceBallType(int ball)
{
    // Ball types 0-31 travel in five bits; anything else leaves the ball.
    _NewMatchInfo* info = MatchInfo();
    if (info && ball >= 0 && ball <= 31)
        info->m_nBallType = (int16_t)ball;
}

void CGame::CMyMultiPlayerManager3::SetMatchSideFields()
{
    if (_NewMatchInfo* info = MatchInfo()) {
        info->m_nField44 = 0;
        info->m_nField46 = 1;
    }
}

bool CGame::CMyMultiPlayerManager3::IsSameTeamOnBothSides()
{
    const _NewMatchInfo* info = MatchInfo();
    return info && info->m_nTeamID[0] == info->m_nTeamID[1];
}

int CGame::CMyMultiPlayerManager3::GetPackedMatchSettings()
{
    const _NewMatchInfo* info = MatchInfo();
    if (!info)
        return 0;
    MPMatchSettings s;
    s.dayNight = info->m_nNight;
    s.weather = info->m_nWeather;
    s.extraTime = info->m_nExtraTimeRule;
    CAIManager* ai = m_pGame->GetAIManager();
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    s.shootOut = tm && tm->GetShareStatus()->m_bShootOutRule ? 1 : 0;
    s.ballType = info->m_nBallType;
    return PackMatchSettings(s);
}

int CGame::CMyMultiPlayerManager3::GetStadiumId()
{
    const _NewMatchInfo* info = MatchInfo();
    return info ? info->m_nStadium : 0;
}

void CGame::CMyMultiPlayerManager3::ApplyMatchSettings(const MPMatchSettings& settings, int stadium)
{
    // The host's settings as loading starts; the fields are already cut to
    // their bits, the stadium comes from the peer and is checked.
    _NewMatchInfo* info = MatchInfo();
    if (!info)
        return;
    info->m_nNight = settings.dayNight;
    info->m_nWeather = settings.weather;
    info->m_nExtraTimeRule = settings.extraTime;
    info->m_nBallType = (int16_t)settings.ballType;
    CAIManager* ai = m_pGame->GetAIManager();
    if (CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr)
        tm->GetShareStatus()->m_bShootOutRule = settings.shootOut ? 1 : 0;
    // The number is also used for the keepers' kits below, so it is settled first. One out of
    // range leaves the stadium already set.
    if (stadium >= 0 && stadium <= kLastStadiumChoice)
        info->m_nStadium = (int16_t)stadium;
    // The keepers' kits: where the set-up names none the kit builder draws
    // them at random, which each phone would do on its own.
    int kits[2];
    // The kits follow from the two team ids and the stadium alone, so phones that agree on those
    // reach the same pair without sending it.
    SharedKeeperKits(info->m_nTeamID[0], info->m_nTeamID[1], info->m_nStadium, kits);
    info->SetShort(_NewMatchInfo::kField44, (int16_t)kits[0]);
    info->SetShort(_NewMatchInfo::kField44 + 2, (int16_t)kits[1]);
}

void CGame::CMyMultiPlayerManager3::SharedKeeperKits(int team0, int team1, int stadium, int kits[2])
{
    // The builder's own kits of three teams, else one of the five common
    // kits, the second side's another one.
    const int teams[2] = {team0, team1};
    // Take two ordinary teams, 10 and 20, in stadium 2: side 0 gets (30 + 2 + 0) % 5 = 2 and side
    // 1 gets (60 + 2 + 1) % 5 = 3. Negative ids and stadiums count as 0, so the remainder stays
    // within 0 to 4.
    for (int side = 0; side < 2; ++side) {
        const int id = teams[side];
        if (id == CAnimationManager::kKitTeamMea0)
            kits[side] = 6;
        else if (id == CAnimationManager::kKitTeamMea1)
            kits[side] = 7;
        else if (id == CAnimationManager::kKitTeam13)
            kits[side] = 8;
        else
            kits[side] = (int)(((unsigned)std::max(0, id) * 3u + (unsigned)std::max(0, stadium) + (unsigned)side) % 5u);
    }
    // With teams 10 and 18 in stadium 2 both sides come to 2, and side 1 moves on to 3. Two
    // special kits of 6 give the second side (6 + 1) % 5 = 2.
    if (kits[1] == kits[0])
        kits[1] = (kits[1] + 1) % 5;
}

CTeamManager* CGame::CMyMultiPlayerManager3::TeamManager() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

namespace {

// Layout of the line-up record: 15 words of player indices, 15 words of
// status bytes (two slots a word, the even slot high), formation, mentality,
// 11 words of formation-position offsets and the settings items.
enum {
    // Offsets are in bytes and a word takes two: 15 words from 2 end at 32, and 11 words from 66
    // end at 88. Settings item i lies at 88 + 2 * i, so item 10 is at 108.
    kRecIndices = 2,
    kRecStatus = 32,
    kRecFormation = 62,
    kRecMentality = 64,
    kRecOffsets = 66,
    kRecSettings = 88,
    kRecNight = 116,
    kRecWeather = 118,
    kLastFormation = 23,
    kRandomWeather = 3,
    kRandomNight = 2,
    kBallRandomWeatherBit = 64,
};

int SlotByte(const _MPM3Struct_SubInfo& rec, int offset, int slot)
{
    // Slots 4 and 5 share the word at offset + 4: slot 4 is its high byte, slot 5 its low byte.
    const int w = rec.Word(offset + 2 * (slot / 2));
    return (slot % 2 == 0) ? (w >> 8) & 0xFF : w & 0xFF;
}

int Item(const _MPM3Struct_SubInfo& rec, int item) { return rec.Word(kRecSettings + 2 * item); }

// A record from the other phone indexes the formation table and the squad:
// it is taken only whole.
bool UsableRecord(int side, const _MPM3Struct_SubInfo& rec)
{
    if ((side != 0 && side != 1) || rec.Word(kRecFormation) > kLastFormation)
        return false;
    // Each index is checked before anything is applied, because ApplySubInfo writes as it goes and
    // could not take back half a record.
    for (int k = 0; k < _NewMatchInfo::kSlots; ++k)
        if (SlotByte(rec, kRecIndices, k) >= CTeam::kSquadSize)
            return false;
    return true;
}

}  // namespace

void CGame::CMyMultiPlayerManager3::FillSubInfo(int side, _MPM3Struct_SubInfo* record)
{
    _NewMatchInfo* info = MatchInfo();
    if (!record || !info || (side != 0 && side != 1))
        return;
    CTeamManager* tm = TeamManager();
    CTeam* team = tm ? tm->GetTeam(side) : nullptr;
    // Before a match the set-up's line-up, during one the match's own.
    const bool inMatch = team && m_pGame->GetCurrenGameState() != CGameState::GS_MENU;
    int slot[_NewMatchInfo::kSlots];
    for (int k = 0; k < _NewMatchInfo::kSlots; ++k)
        slot[k] = inMatch ? team->m_LineUp[k].squadRecord : info->m_LineUp[side][k].m_nSlot;
    // Two squad indices go into each word, the even slot high, which is the order SlotByte reads
    // them in.
    for (int k = 0; k < _NewMatchInfo::kSlots / 2; ++k)
        record->SetWord(kRecIndices + 2 * k, (slot[2 * k] & 0xFF) << 8 | (slot[2 * k + 1] & 0xFF));
    record->SetWord(kRecFormation, info->m_nFormation[side]);
    // Without a team object the mentality comes from the set-up record, which keeps it in a
    // separate field for each side.
    record->SetWord(kRecMentality, team ? team->GetTeamMentality() : (side == 0 ? info->m_nField184 : info->m_nField188));
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        const CPlayer* p = team ? team->GetPlayer(i) : nullptr;
        // Two signed offsets share a word, the first one high. An offset of -3 travels as 0xFD,
        // and the int8_t casts in ApplySubInfo turn it back into -3. A missing player sends 0.
        const int w = p ? ((p->m_formationOffset[0] & 0xFF) << 8 | (p->m_formationOffset[1] & 0xFF)) : 0;
        record->SetWord(kRecOffsets + 2 * i, w);
    }
}

void CGame::CMyMultiPlayerManager3::ApplySubInfo(int side, const _MPM3Struct_SubInfo& record)
{
    _NewMatchInfo* info = MatchInfo();
    // Both tests come before the first write, so a refused record leaves the line-up, formation
    // and settings untouched.
    if (!info || !UsableRecord(side, record))
        return;
    CTeamManager* tm = TeamManager();
    CTeam* team = tm ? tm->GetTeam(side) : nullptr;
    info->m_nFormation[side] = (uint16_t)record.Word(kRecFormation);
    (side == 0 ? info->m_nField184 : info->m_nField188) = (int16_t)record.Word(kRecMentality);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        if (CPlayer* p = team ? team->GetPlayer(i) : nullptr) {
            const int w = record.Word(kRecOffsets + 2 * i);
            p->m_formationOffset[0] = (int8_t)(w >> 8);
            p->m_formationOffset[1] = (int8_t)w;
        }
    }
    // The match state decides here, whereas FillSubInfo goes by the game state. With a match under
    // way the index goes to the team's own line-up, otherwise to the set-up record; the status
    // byte goes to the set-up record in both cases.
    const bool inMatch = team && tm->GetShareStatus()->m_eMatchState != MATCH_STATE_NONE;
    for (int k = 0; k < _NewMatchInfo::kSlots; ++k) {
        const uint8_t index = (uint8_t)SlotByte(record, kRecIndices, k);
        if (inMatch)
            team->m_LineUp[k].squadRecord = index;
        else
            info->m_LineUp[side][k].m_nSlot = index;
        info->m_LineUp[side][k].m_nStatus = (uint8_t)SlotByte(record, kRecStatus, k);
    }
    // Outside the menus a record changes the line-up, formation, mentality and offsets, but not
    // the match settings.
    if (m_pGame->GetCurrenGameState() != CGameState::GS_MENU)
        return;
    // The host's settings travel in side 0's record only: a client takes
    // them from there and leaves side 1's items alone.
    if (m_bIsParent)
        WriteOwnSettings(record);
    else if (side == 0)
        ApplyRecordSettings(record);
    info->m_bStoppageScenes = 0;
}

void CGame::CMyMultiPlayerManager3::WriteOwnSettings(const _MPM3Struct_SubInfo& given)
{
    // The host's settings go out in side 0's record of the hub's exchange.
    const _NewMatchInfo* info = MatchInfo();
    // The record to fill belongs to the hub's state object, so there is nothing to write to in
    // another session state. The cast gives null if the object is of another class.
    CMPM3State_SubMain* st = m_nCurState == MPM3_STATE_SUB_MAIN ? dynamic_cast<CMPM3State_SubMain*>(m_pCurState) : nullptr;
    if (!info || !st)
        return;
    _MPM3Struct_SubInfo& rec = st->SideRecord(0);
    CTeamManager* tm = TeamManager();
    // The order is the one ApplyRecordSettings reads, from item 0, the match length, to item 8,
    // the substitutions less 3: five substitutions travel as 2. A random weather or night is
    // replaced by the value drawn in the given record. Changing the order breaks play with a phone
    // that uses the old one.
    const int items[] = {
        info->m_nMatchLength,
        info->m_nDifficulty,
        info->m_nWeather == kRandomWeather ? given.Word(kRecWeather) : info->m_nWeather,
        info->m_nNight == kRandomNight ? given.Word(kRecNight) : info->m_nNight,
        info->m_nExtraTimeRule,
        tm && tm->GetShareStatus()->m_bShootOutRule ? 1 : 0,
        info->m_nBallType,
        (info->m_bRuleFlag[0] ? 1 : 0) | (info->m_bRuleFlag[1] ? 2 : 0),
        info->m_nSubstitutions - 3,
    };
    for (int i = 0; i < (int)(sizeof(items) / sizeof(items[0])); ++i)
        rec.SetWord(kRecSettings + 2 * i, items[i]);
    // Item 10 is written apart from the list, which ends at item 8.
    rec.SetWord(kRecSettings + 2 * 10, m_pGame->GetMatchPlayerSwitch());
}

void CGame::CMyMultiPlayerManager3::ApplyRecordSettings(const _MPM3Struct_SubInfo& record)
{
    // Each item comes from the other phone: one outside its range leaves the
    // setting as it is.
    _NewMatchInfo* info = MatchInfo();
    if (!info)
        return;
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    const int length = Item(record, 0), difficulty = Item(record, 1);
    if (in(length, 0, 4))
        info->m_nMatchLength = length;
    if (in(difficulty, 0, 5))
        info->m_nDifficulty = difficulty;
    // If the item itself still says random, the drawn value is taken from its own word of the
    // record. The range test then refuses a draw that is not 0 to 2.
    const int weather = Item(record, 2) == kRandomWeather ? record.Word(kRecWeather) : Item(record, 2);
    if (in(weather, 0, 2))
        info->m_nWeather = weather;
    const int night = Item(record, 3) == kRandomNight ? record.Word(kRecNight) : Item(record, 3);
    if (in(night, 0, 1))
        info->m_nNight = night;
    if (in(Item(record, 4), 0, 3))
        info->m_nExtraTimeRule = Item(record, 4);
    if (CTeamManager* tm = TeamManager())
        tm->GetShareStatus()->m_bShootOutRule = Item(record, 5) != 0 ? 1 : 0;
    const int ball = Item(record, 6);
    // The random-weather bit may come on top of ball types 0 to 31: 69 is ball 5 with the bit and
    // passes, 40 is refused. The value is stored with the bit.
    if (in(ball & ~kBallRandomWeatherBit, 0, 31))
        info->m_nBallType = (int16_t)ball;
    const int rules = Item(record, 7);
    // Two flags in one number: 1 sets the first, 2 the second and 3 both.
    if (in(rules, 0, 3)) {
        info->m_bRuleFlag[0] = (rules & 1) ? 1 : 0;
        info->m_bRuleFlag[1] = (rules & 2) ? 1 : 0;
    }
    // Adding 3 undoes the host's subtraction, so 3 to 5 substitutions can arrive.
    if (in(Item(record, 8), 0, 2))
        info->m_nSubstitutions = (int16_t)(Item(record, 8) + 3);
    m_pGame->SetMatchPlayerSwitch((int8_t)Item(record, 10));
}

// --- Construction ------------------------------------------------------------

CGame::CGame()
    : m_nAIType(0), m_bRandomMatch(true), m_optionBytes{0, 0, 0, 1, 0}, m_bWatchingStoredReplay(false),
      m_nStoredReplaySlot(0), m_bHistoryChallenge(false), m_bSavedMatch(false), m_bHostLost(false),
      m_bRestartRequest(false), m_bClientLeft(false), m_bClientDisconnectPending(false), m_nNoticeCountdown(0),
      m_pMPManager(nullptr), m_pResFile(nullptr), m_pResourceManager(nullptr), m_pDisplay(nullptr),
      m_pGLRender(nullptr), m_pGLCamera(nullptr), m_pDevice(nullptr), m_pMenuFactory(nullptr),
      m_pKXCamera(nullptr), m_nScreenHeight(480), m_nScreenWidth(854), m_nLanguageIndex(-1),
      m_pNewDBResFile(nullptr), m_pAIManager(nullptr), m_bInitialized(false), m_pCurState(nullptr),
      m_nCurStateId(0), m_nPendingStateId(0), m_nPrevStateId(0), m_bStateReady(false), m_pGraphics(nullptr),
      m_pFonts{}, m_pKeypad2(nullptr), m_pKeypad3(nullptr), m_pKeypad(nullptr), m_pTouchpad(nullptr),
      m_uiLastFpsTime(0), m_nFpsFrames(0), m_nFps(30), m_nFpsModify(30), m_nFrameTime(33),
      m_uiLastRawFrameTime(33), m_pTournament(nullptr), m_pReplaySave(nullptr), m_pSoundManager(nullptr),
      m_pMediaPlayer(nullptr), m_pMyAchievement(nullptr), m_defaultKeyMapping{}, m_customKeyMapping{},
      m_pCurKeyMapping(m_defaultKeyMapping), m_pKeyConfigMgr(nullptr), m_nMatchLength(0), m_nDifficulty(0),
      m_nPlayerSwitch(0), m_bPhoneEvent(false), m_bPaused(false), m_pTouchScreen(nullptr), m_nMPFrameWord(0),
      m_nNewTeamUnlock(0), m_bPlatformFlags{g_bIsIPod, true, g_bSupportBT, g_bSupportMusicAcess},
      m_bNewsFeed(true), m_nLastLogicTime(0), m_nCurLogicTime(0), m_bLogicTimeRunning(false)
{
    // The embedded 3D camera and renderer of the 3D views.
    m_pGLCamera = EngineObjects::CreateCamera();
    // Camera and renderer exist from construction on, because the UpdateOrientation call in
    // Initialize passes them to the screen set-up.
    m_pGLRender = EngineObjects::CreateRenderer();
    (void)g_bIsIphone3GS;  // the detail flag is always on here
}

CGame::~CGame()
{
    m_bInitialized = false;
    // The current state goes first: it hands back what it lent to the match
    // objects, the camera and the menus while they all still exist.
    delete m_pCurState;
    m_pCurState = nullptr;
    // The global host is cleared only if it is still this game's own, so one installed by another
    // game object stays. The resource manager below is treated the same way.
    if (m_pMatchHost && MatchHost() == m_pMatchHost.get())
        SetMatchHost(nullptr);
    CRSSUtility::Destory();
    EngineObjects::DestroyImageFiles();
    delete m_pMenuFactory;
    m_pMenuFactory = nullptr;
    // The fonts are deleted while the canvas still exists, since InitFont registered their
    // textures with it.
    for (CFont*& f : m_pFonts) {
        delete f;
        f = nullptr;
    }
    if (GetGameResourceManager() == m_pResourceManager)
        SetGameResourceManager(nullptr);
    delete m_pResFile;
    delete m_pNewDBResFile;
    delete m_pResourceManager;
    delete m_pKXCamera;
    EngineObjects::DeleteDisplay(m_pDisplay);
    EngineObjects::DeleteCanvas(m_pGraphics);
    delete m_pAIManager;
    EngineObjects::DeleteDevice(m_pDevice);
    EngineObjects::DeleteKeypad(m_pKeypad);
    EngineObjects::DeleteKeypad(m_pKeypad2);
    EngineObjects::DeleteKeypad(m_pKeypad3);
    delete m_pMPManager;
    // The player's song plays on the sound engine: it goes first.
    delete m_pMediaPlayer;
    delete m_pSoundManager;
    // The sound manager was given a plain pointer to this context, so the context has to outlive
    // it.
    m_pSoundContext.reset();
    delete m_pTournament;
    delete m_pReplaySave;
    EngineObjects::DeleteTouchpad(m_pTouchpad);
    delete m_pMyAchievement;
    // Fonts belong to the canvas layer; none is loaded while it is absent.
    EngineObjects::FreeGlyphFonts();
    StringInGame::Free();
    EngineObjects::DeleteTouchScreen(m_pTouchScreen);
    CIPhoneSocket::Clearup();
    EngineObjects::DeleteCamera(m_pGLCamera);
    EngineObjects::DeleteRenderer(m_pGLRender);
}

// --- Initialisation ------------------------------------------------------------

void CGame::Initialize()
{
    m_bLogicTimeRunning = false;
    m_matchStart = s_startRequest;
    // The CPU choice alone makes the computer play each match. Together with a requested match it
    // applies to that friendly only, which SetGameState starts.
    m_bCpuPlaysEveryMatch = !m_matchStart.requested && m_matchStart.cpu;
    // -1 leaves the length of each match as set up, and the 0 below leaves its speed.
    m_nCpuMatchLength = m_bCpuPlaysEveryMatch ? m_matchStart.length : -1;
    m_nCpuMatchRatio = m_bCpuPlaysEveryMatch ? m_matchStart.ratio : 0;

    m_pResFile = new CResFile();
    if (!m_pResFile->Open(kMainArchive)) {
        // A missing archive does not stop the start: the pointer becomes null and the archive is
        // not added to the resource manager. The database archive is treated alike.
        delete m_pResFile;
        m_pResFile = nullptr;
    }
    // Has to run before the open below, since it makes or replaces the copy in the save area, or
    // arranges for the install's archive to be read in its place.
    SaveStartUpCheckNewDB();
    m_pNewDBResFile = new CResFile();
    if (!m_pNewDBResFile->OpenNewDB(kNewDbArchive)) {
        delete m_pNewDBResFile;
        m_pNewDBResFile = nullptr;
    }
    m_pResourceManager = new CResourceManager();
    if (m_pResFile)
        m_pResourceManager->AddResFile(m_pResFile, 1);
    if (m_pNewDBResFile)
        m_pResourceManager->AddResFile(m_pNewDBResFile, 2);
    // Made global before the image files, menus and sounds are set up, so that code loading
    // through the global manager finds both archives.
    SetGameResourceManager(m_pResourceManager);

    EngineObjects::InitializeImageFiles();
    m_pDisplay = EngineObjects::CreateDisplay();
    m_pGraphics = EngineObjects::CreateCanvas();
    UpdateOrientation();

    m_pKeypad = EngineObjects::CreateKeypad(this);
    m_pKeypad2 = EngineObjects::CreateKeypad(this);
    m_pKeypad3 = EngineObjects::CreateKeypad(this);
    m_pTouchScreen = EngineObjects::CreateTouchScreen(this);
    m_pTouchpad = EngineObjects::CreateTouchpad(this);

    m_pDevice = EngineObjects::CreateDevice(this);
    m_pKXCamera = new CKXCamera();

    // The match logic reaches the game through its host from here on.
    m_pMatchHost = std::make_unique<CGameMatchHost>(this);
    SetMatchHost(m_pMatchHost.get());
    // The match host is already installed at this point, so the AI manager can reach the game
    // while it is being built and stepped through its set-up.
    m_pAIManager = new CAIManager();
    m_pAIManager->m_pGame = this;
    m_pMyAchievement = new CMyAchievement(this);
    m_pMediaPlayer = new cMediaPlayer(0, 0);
    m_pSoundManager = new CSoundManager();
    m_pSoundContext = std::make_unique<CGameSoundContext>(this);
    m_pSoundManager->SetContext(m_pSoundContext.get());
    m_pAIManager->InitializeSoundManager(m_pSoundManager);
    // Repeats the set-up until no step is left. The sound manager is given the team manager only
    // afterwards.
    while (m_pAIManager->InitializeAIManagerByStep(m_pDevice)) {
    }
    m_pSoundManager->SetTeamManager(m_pAIManager->GetTeamManager());

    m_pMyAchievement->Initialize();
    DefaultKeyMapping();
    m_pCurKeyMapping = m_defaultKeyMapping;
    m_pSoundManager->SetVolume(66);

    m_pTournament = new CTournament();
    // The career's hero derives his abilities with the team's arithmetic.
    CBecomeLegendPlayer::SetAbilityCalculator(&CTeam::CalculatePlayerAllAbility);
    // A result of 0 means the achievements are loaded and 1 that they are written out. With other
    // results they stay as Initialize left them.
    int check = m_pTournament->SaveStartUpCheck();
    if (check == 0)
        m_pMyAchievement->Load();
    else if (check == 1)
        m_pMyAchievement->Save();
    m_nNewTeamUnlock = m_pTournament->IsNewTeamUnlock();

    m_pReplaySave = new CReplaySave("REPLAY.REC");
    m_pReplaySave->Initialize();
    m_pReplaySave->SaveStartUpCheck();

    // Comes after the start-up check because the volumes are read from the tournament's settings;
    // without a tournament or sound manager the call returns at once.
    ApplySettingVolumes();

    MainSetting& setting = m_pTournament->GetMainSetting();
    int timeType = m_pTournament->GetTimeType();
    int difficulty = m_pTournament->GetDifficultType();
    int playerSwitch = setting.playerSwitch;

    EngineObjects::ApplyTouchSettings(m_pTouchScreen, setting.accelerometer, setting.floatingStick,
                                      setting.controlScheme);

    m_nLanguageIndex = m_pTournament->GetLanguage();
    // -1 means no language has been stored. The shell's index is taken then, or 0 if that is -1
    // too, and the choice is saved so that the next start finds it.
    if (m_nLanguageIndex == -1) {
        m_nLanguageIndex = g_iLanguageIndex == -1 ? 0 : g_iLanguageIndex;
        m_pTournament->SetLanguage((char)m_nLanguageIndex);
        m_pTournament->Save();
    }
    printf("Init m_nLanguageIndex = %d\n", m_nLanguageIndex);

    // For the length and the difficulty -1 means no stored choice, and the constructor's 0 stays.
    if (timeType != -1)
        m_nMatchLength = timeType;
    if (difficulty != -1)
        m_nDifficulty = difficulty;
    SetMatchPlayerSwitch(playerSwitch);

    if (m_nLanguageIndex != -1)
        StringInGame::Load(m_nLanguageIndex);

    m_bNewsFeed = setting.newsFeed != 0;
    g_bEnableOrientation = setting.orientation != 0;

    // Only requests the first state; the first Update creates it.
    SetGameState(CGameState::GS_BRENMOOR);
    CIPhoneSocket::Startup();
    InitLogicMTime();
    // The first frame's time is measured from the end of start-up, not from
    // the program start.
    g_uiLastTime = (unsigned)GetCurMTime();
    m_bInitialized = true;
}

void CGame::ApplySettingVolumes()
{
    if (!m_pTournament || !m_pSoundManager)
        return;
    MainSetting& s = m_pTournament->GetMainSetting();
    // Stored levels are multiplied by 33 to get the engine's volume, so level 2 gives 66. A level
    // of -1 leaves the volume alone.
    if (s.musicVolume != -1)
        m_pSoundManager->SetMusicVolume((unsigned)(s.musicVolume * 33), -1);
    if (s.voiceVolume != -1)
        m_pSoundManager->SetVoiceVolume((unsigned)(s.voiceVolume * 33));
    if (s.sfxVolume != -1)
        m_pSoundManager->SetSfxVolume((unsigned)(s.sfxVolume * 33));
}

void CGame::InitFont()
{
    struct FontDef {
        const char* name;
        bool scaled;
        int spacing;  // kKeepSpacing: as loaded
    };
    // Marks fonts whose loaded spacing is kept. It lies far from the real values, because 0 and
    // small negative spacings such as -1 are in use.
    const int kKeepSpacing = 1000;
    const FontDef defs[kFontCount] = {{"menu_2011\\font_11", false, kKeepSpacing},
                                      {"font_11", false, -1},
                                      {"menu_2011\\font_11", true, -3},
                                      {"menu_2011\\font_14", true, 0},
                                      {"menu_2011\\font_16", true, -2},
                                      {"menu_2011\\font_18", true, -2},
                                      {"menu_2011\\font_18_black", true, kKeepSpacing}};
    for (int i = 0; i < kFontCount; ++i) {
        // Fonts already loaded are kept, so a repeated call fills only the gaps.
        if (m_pFonts[i])
            continue;
        CFont* f = new CFont();
        f->Load(defs[i].name, 1, defs[i].scaled ? SCALE_LEVEL_X : 1.0f);
        if (defs[i].spacing != kKeepSpacing)
            f->SetCharSpacing(defs[i].spacing);
        f->SetFontId(i);
        // Only a GL image has a texture to register with the canvas; for another kind of image the
        // cast gives null and the step is skipped.
        if (CGLImage* img = dynamic_cast<CGLImage*>(f->GetImage()))
            if (m_pGraphics)
                m_pGraphics->AddFontImages((int)img->GetTexture());
        m_pFonts[i] = f;
    }
}

int CGame::IsFileExistNewDB(const char* name)
{
    CRawFile f;
    // Existence is tested by opening, so a file that is there but cannot be read counts as missing
    // and is copied anew.
    if (!f.OpenNewDB(name, STREAM_READ))
        return 0;
    f.Close();
    return 1;
}

bool CGame::ReopenNewDBResFile()
{
    // The manager holds a pointer to the archive, which must be withdrawn before the archive is
    // deleted. If the new open fails, the game goes on without this archive and the caller gets
    // false.
    if (m_pResourceManager && m_pNewDBResFile)
        m_pResourceManager->RemoveResFile(m_pNewDBResFile);
    delete m_pNewDBResFile;
    m_pNewDBResFile = new CResFile();
    if (!m_pNewDBResFile->OpenNewDB(kNewDbArchive)) {
        delete m_pNewDBResFile;
        m_pNewDBResFile = nullptr;
        return false;
    }
    if (m_pResourceManager)
        m_pResourceManager->AddResFile(m_pNewDBResFile, 2);
    return true;
}

int CGame::SaveStartUpCheckNewDB()
{
    CRawFile::ReadNewDBFromInstall(nullptr, nullptr);
    if (IsFileExistNewDB(kNewDbArchive)) {
        // A copy that is not a whole archive (an earlier failed copy, a
        // damaged disk) is replaced.
        const std::string damage = NewDbDamage();
        if (damage.empty())
            return 1;
        printf("%s is damaged (%s), copying the database again\n", kNewDbArchive, damage.c_str());
    }
    // The new copy is unpacked as a test as well, because a source that is itself damaged would be
    // copied without a write error.
    if (CopyDbToSaveArea() && NewDbDamage().empty())
        return 1;
    // The save area is full, read-only or missing: the teams and players
    // come from the install's archive, and edits cannot be kept.
    CRawFile probe;
    if (probe.Open(kDbArchive, STREAM_READ)) {
        probe.Close();
        printf("the database copy %s cannot be made in the save area %s: the game reads %s from the data "
               "directory and keeps no edits of teams and players\n",
               kNewDbArchive, g_saveDataPath, kDbArchive);
        CRawFile::ReadNewDBFromInstall(kNewDbArchive, kDbArchive);
    }
    // The result is 1 on each path, the fallback included, so it does not tell whether edits can
    // be kept.
    return 1;
}

void CGame::SoundInitialize(bool enable)
{
    if (m_pSoundManager)
        m_pSoundManager->Initialize(enable);
}

void CGame::DefaultKeyMapping()
{
    // The default mapping takes the first row of the table. Custom entries hold -1 until
    // SetKeyMapping fills them.
    for (int i = 0; i < kKeyMappingSize; ++i) {
        m_defaultKeyMapping[i] = knDefaultKeyMappings[0][i];
        m_customKeyMapping[i] = -1;
    }
}

// --- Screen ----------------------------------------------------------------------

void CGame::SetupScreen(DisplayMode mode)
{
    int m = (int)mode;
    // An unknown mode falls back to 0, which is 854 by 480, instead of reading outside the table.
    if (m < 0 || m > 3)
        m = 0;
    m_nScreenWidth = kScreenSize[m][0];
    m_nScreenHeight = kScreenSize[m][1];
    EngineObjects::SetupScreen(this, m_pGLCamera, m_pGLRender);
}

void CGame::UpdateOrientation() { SetupScreen(GetCurrentDisplayMode()); }

void CGame::SetupLandscape(int)
{
    // The GL viewport is kept on its side: its width is the screen's height and the other way
    // round. Both must be set before UpdateOrientation runs the screen set-up.
    GL_VIEWPORT_WIDTH = g_screenHeight;
    GL_VIEWPORT_HEIGHT = g_screenWidth;
    UpdateOrientation();
}

DisplayMode CGame::GetCurrentDisplayMode() { return (DisplayMode)EngineObjects::GetDisplayMode(m_pDisplay); }

// The sideways viewport is turned back here, so the width comes from GL_VIEWPORT_HEIGHT. A value
// of 960 with a scale of 2 gives a logical width of 480.
int CGame::GetViewportWidth() const { return (int)((float)GL_VIEWPORT_HEIGHT / SCALE_LEVEL_X); }
int CGame::GetViewportHeight() const { return (int)((float)GL_VIEWPORT_WIDTH / SCALE_LEVEL_Y); }
int CGame::ScreenWidth() const { return GL_VIEWPORT_HEIGHT; }
int CGame::ScreenHeight() const { return GL_VIEWPORT_WIDTH; }

int CGame::Random(int n) { return Math::Random(0, n); }
int CGame::Random(int a, int b) { return Math::Random(a, b); }

// --- State machine and frame ------------------------------------------------------

void CGame::SetGameState(CGameState::GameState id)
{
    // A match asked for on the command line starts when the first state
    // has prepared the menus and moves on to the language or title screens.
    if (m_matchStart.requested && m_nCurStateId == CGameState::GS_BRENMOOR &&
        (id == CGameState::GS_SPLASH || id == CGameState::GS_LANGUAGE)) {
        const MatchStart start = m_matchStart;
        // Cleared before the match is set up, so the request is used once and a state change made
        // during the set-up takes the ordinary path below.
        m_matchStart.requested = false;
        m_bArgumentsMatch = true;
        StartFriendlyMatch(start.home, start.away, start.cpu, start.length, start.ratio);
        return;
    }
    // A request stops the music and sound bank 1, except when it comes from the splash state,
    // whose music plays on into the next state.
    if (m_nCurStateId != CGameState::GS_SPLASH && m_pSoundManager) {
        m_pSoundManager->StopBGM();
        m_pSoundManager->StopBankSound(1);
    }
    // The swap waits for the next Update, because the caller is often the state that would be
    // deleted. A second request before then replaces the first. Until the swap m_bStateReady is
    // false and Paint draws a black frame.
    m_nPendingStateId = id;
    m_bStateReady = false;
}

CGame::StateFactory CGame::s_pfnStateFactory = nullptr;
CGame::MatchStart CGame::s_startRequest;

CGameState* CGame::CreateGameState(CGameState::GameState id)
{
    // An installed factory replaces the whole table below, for ids it does not know as well. A
    // null result leaves the game without a state, which Update and Paint allow for.
    if (s_pfnStateFactory)
        return s_pfnStateFactory(this, id);
    switch (id) {
    case CGameState::GS_MATCH:
        return new CGSMatchPlaying(this);
    case CGameState::GS_BRENMOOR:
        return new CGSBrenmoor(this);
    case CGameState::GS_LANGUAGE:
        return new CGSLanguage(this);
    case CGameState::GS_SPLASH:
        return new CGSSplash(this);
    case CGameState::GS_VIDEO:
        return new CGSVideo(this);
    case CGameState::GS_MENU:
        return new CGSMenu(this);
    case CGameState::GS_SOUND:
        return new CGSSound(this);
    case CGameState::GS_TROPHY:
        return new CGSTrophy(this);
    case CGameState::GS_IGP:
        return new CGSIGP(this);
    case CGameState::GS_TEST:
        return new CGSTest(this);
    case CGameState::GS_STADIUM:
        return new CGSStadium(this);
    default:
        return nullptr;
    }
}

int CGame::GetCurMTime() { return OS_GetTicks(); }

int CGame::GetFpsModify()
{
    // Turns 0 into 1, so a caller can divide by the result.
    if (m_nFpsModify == 0)
        m_nFpsModify = 1;
    return m_nFpsModify;
}

void CGame::Update()
{
    m_nMPFrameWord = 0;

    // Session notices are handled before the pending state is looked at, so a state they request
    // is in place within this same frame.
    CheckRestartMatch();
    CheckChildDisconnect();
    CheckIfLostParent();
    if (m_pMPManager)
        m_pMPManager->UpdateMPManager();

    if (m_nPendingStateId != 0) {
        // The old state goes before the new one is built, so its destructor cannot undo what the
        // new constructor sets up. The current id changes only after that: the CGSMenu constructor
        // reads it to learn which state is being left.
        delete m_pCurState;
        m_nPrevStateId = m_nCurStateId;
        m_pCurState = nullptr;
        m_pCurState = CreateGameState((CGameState::GameState)m_nPendingStateId);
        if (m_nPendingStateId == CGameState::GS_TROPHY && m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(27);
        m_nCurStateId = m_nPendingStateId;
        m_nPendingStateId = 0;
        if (m_pMenuFactory) {
            if (m_nCurStateId == CGameState::GS_MATCH) {
                m_pMenuFactory->FreeResource();
            } else if (m_nCurStateId == CGameState::GS_MENU) {
                // Loaded after the state is built, because the state just deleted may have freed
                // the resources: the trophy state does so in its destructor.
                m_pMenuFactory->LoadResource();
                m_pMenuFactory->PlayMusic(true);
            }
        }
        // From here on Paint calls the state's Render, even while Initialize still has frames of
        // work ahead, so a state's Render must cope with being half set up.
        m_bStateReady = true;
    }

    if (!m_pCurState)
        return;

    EngineObjects::UpdateInput(this);

    if (m_pSoundManager)
        m_pSoundManager->Update(m_nFrameTime);

    int phase = m_pCurState->GetPhase();
    if (phase == CGameState::PHASE_RUNNING || phase == CGameState::PHASE_PAUSED) {
        if (m_nCurStateId == CGameState::GS_MATCH && m_pAIManager && m_pAIManager->IsCpuVsCpuMatch() &&
            !m_pAIManager->m_bReplayPlaying && phase == CGameState::PHASE_RUNNING) {
            // The match's ratio is the number of updates for each drawn frame. A ratio of 8 with a
            // boost of 4 runs 32, and the frame counter moves on by the same number.
            int n = m_pAIManager->GetCvCUpdateRatio();
            // The test aid's speeds above the match's own fastest multiply it.
            if (m_nCpuMatchBoost > 1)
                n *= m_nCpuMatchBoost;
            for (int i = 0; i < n; ++i)
                m_pCurState->Update();
            if (n > 0)
                m_pCurState->IncFrameCounter(n);
        } else if (m_nCurStateId == CGameState::GS_MATCH && phase == CGameState::PHASE_RUNNING &&
                   SessionMatchSteps() > 1) {
            // Each step after the first exchanges its own messages, as if the
            // phone drew that many frames: the host sends a frame per step
            // and reads the client's keys, the client sends its keys and
            // follows the newest frame. A step that ends the match or
            // pauses it ends the run.
            const int n = SessionMatchSteps();
            int done = 0;
            for (int i = 0; i < n; ++i) {
                if (i > 0) {
                    if (!m_pMPManager || m_nPendingStateId != 0 || m_pCurState->GetPhase() != CGameState::PHASE_RUNNING)
                        break;
                    m_pMPManager->UpdateMPManager();
                }
                m_pCurState->Update();
                ++done;
            }
            m_pCurState->IncFrameCounter(done);
        } else {
            m_pCurState->Update();
            m_pCurState->IncFrameCounter(1);
        }
    } else if (phase == CGameState::PHASE_FROZEN) {
        // Neither loaded nor updated.
    } else {
        // Called once a frame until it returns true, so loading can be spread over frames. The
        // first update then runs in that same frame.
        if (m_pCurState->Initialize()) {
            // The match set-up resets the speed; the speed asked for with the
            // match start applies from the first running frame.
            if (m_nCurStateId == CGameState::GS_MATCH && m_nStartCvCRatio > 0 && m_pAIManager) {
                m_pAIManager->SetCvCUpdateRatio(m_nStartCvCRatio);
                m_nStartCvCRatio = 0;
            }
            m_pCurState->Update();
        }
    }
}

void CGame::Paint()
{
    unsigned now = (unsigned)GetCurMTime();
    if (m_pCurState && m_bStateReady)
        m_pCurState->Render();
    else
        EngineObjects::DrawBlackFrame(this);
    CountFrame(now);
}

void CGame::CountUndrawnFrame() { CountFrame((unsigned)GetCurMTime()); }

void CGame::CountFrame(unsigned now)
{
    // Frames are counted until a second has passed, and the count becomes m_nFps. An empty window
    // gives 1, so the rate is not 0.
    if (now < m_uiLastFpsTime + 1000u) {
        ++m_nFpsFrames;
    } else {
        m_nFps = m_nFpsFrames == 0 ? 1 : m_nFpsFrames;
        m_uiLastFpsTime = now;
        m_nFpsFrames = 0;
    }
}

void CGame::UpdateLastFrameTime()
{
    unsigned now = (unsigned)GetCurMTime();
    unsigned raw = now - g_uiLastTime;
    // A stalled process (a debugger, a suspended window, a machine under
    // load) must not make the match leap ahead in one step: the ball and the
    // players integrate over the frame time, and a leap of seconds throws
    // them through the goal nets and the stands. Past kMaxFrameMs the match
    // slows down instead.
    if (raw > kMaxFrameMs)
        raw = kMaxFrameMs;
    // A speed of 100 is normal: 50 turns 33 ms into 16. It is applied after the cap, so a speed
    // above 100 can still go past kMaxFrameMs.
    if (VarsManager::m_pVarMngr && VarsManager::m_Vars[VAR_GLOBAL_SPEED].value != 100)
        raw = raw * (unsigned)VarsManager::m_Vars[VAR_GLOBAL_SPEED].value / 100u;
    // A fixed frame time overrides both the clock and the speed variable and leaves the average
    // untouched. The last time still moves on, so a return to measured frames does not begin with
    // a leap.
    if (m_nFixedFrameMs > 0) {
        m_uiLastRawFrameTime = (unsigned)m_nFixedFrameMs;
        m_nFrameTime = m_nFixedFrameMs;
        g_uiLastTime = now;
        return;
    }
    m_uiLastRawFrameTime = raw;
    g_uiLastTime = now;
    // The new time replaces the oldest of six, and the average smooths a single slow frame: five
    // of 33 ms and one of 60 give 225 / 6 = 37.
    g_uiPassTimeList[g_uiBufferIndex] = raw;
    g_uiBufferIndex = (g_uiBufferIndex + 1) % 6;
    unsigned sum = 0;
    for (int i = 0; i < 6; ++i)
        sum += g_uiPassTimeList[i];
    m_nFrameTime = (int)(sum / 6u);
    // At least 1 ms, so time still moves on very fast frames.
    if (m_nFrameTime == 0)
        m_nFrameTime = 1;
}

void CGame::InitLogicMTime()
{
    m_nCurLogicTime = 0;
    m_nLastLogicTime = 0;
    m_bLogicTimeRunning = true;
}

void CGame::UpdateLogicMTime()
{
    if (!m_bLogicTimeRunning)
        return;
    m_nLastLogicTime = m_nCurLogicTime;
    // Logic time adds up smoothed frame times instead of reading the clock, so it stands still in
    // frames that do not call this.
    m_nCurLogicTime += GetTickTimeOffset(false);
}

// --- Pause and resume ---------------------------------------------------------------

void CGame::Pause(bool closeConnections)
{
    m_bPaused = true;
    if (m_pSoundManager)
        m_pSoundManager->Pause(GetCurMTime());
    // The cast rests on the state id alone. Whatever builds GS_MATCH, an installed state factory
    // included, has to return a CGSMatchPlaying.
    if (m_nCurStateId == CGameState::GS_MATCH && m_pMPManager && m_pCurState &&
        static_cast<CGSMatchPlaying*>(m_pCurState)->CanPauseBeShown()) {
        if (m_pMPManager->m_bIsParent)
            m_pMPManager->SetPauseByParent(1);
        else
            m_pMPManager->SetPauseByChild(1);
        // Run once more here so that the manager handles the pause request before the connections
        // may be closed below.
        m_pMPManager->UpdateMPManager();
    }
    if (closeConnections)
        CloseAllConnections();
}

void CGame::Resume()
{
    m_bPaused = false;

    // Set by the host's own notice or by CloseAllConnections, so a session closed while pausing
    // leads to screen 47 here.
    if (m_bHostLost) {
        if (m_nCurStateId != CGameState::GS_MATCH) {
            if (m_pMenuFactory)
                m_pMenuFactory->ChangeMenu(47);
        } else {
            SetGameState(CGameState::GS_MENU);
            if (m_pMenuFactory)
                m_pMenuFactory->ChangeMenu(47);
            // Applied at once: the match must not run another frame.
            delete m_pCurState;
            m_nPrevStateId = m_nCurStateId;
            // The current id is still GS_MATCH at this point, which makes the CGSMenu constructor
            // keep screen 47. Setting the id first would let it open screen 0 instead.
            m_pCurState = CreateGameState(CGameState::GS_MENU);
            m_nCurStateId = CGameState::GS_MENU;
            // Withdraws the request that SetGameState made above; otherwise the next Update would
            // build the menu state a second time.
            m_nPendingStateId = 0;
            if (m_pMenuFactory)
                m_pMenuFactory->LoadResource();
            m_bStateReady = true;
        }
    }

    if (m_pSoundManager)
        m_pSoundManager->Resume(GetCurMTime());

    CGSMatchPlaying* match = nullptr;
    if (m_nCurStateId == CGameState::GS_MATCH && m_pCurState)
        match = static_cast<CGSMatchPlaying*>(m_pCurState);
    // A replay shown from the pause screen keeps everything as it is.
    if (m_inPauseMenuReplay)
        return;

    if (!match) {
        if (m_pSoundManager && m_nCurStateId != CGameState::GS_MATCH)
            m_pSoundManager->PlayMusic((unsigned)m_pSoundManager->m_nCurMusicId, true);
    } else if (match->GetPhase() == CGameState::PHASE_RUNNING) {
        bool skipToPhoneEvent = false;
        if (m_pAIManager && m_pAIManager->m_bReplayPlaying) {
            if (match->m_bReplay) {
                skipToPhoneEvent = true;
            } else {
                if (m_pSoundManager)
                    m_pSoundManager->StopBGM();
                match->StartReplay();
                // The flag is read again after StartReplay. If no replay is running any more, the
                // pause screen is decided on below as usual.
                if (m_pAIManager->m_bReplayPlaying)
                    skipToPhoneEvent = true;
            }
        }
        if (!skipToPhoneEvent && m_bWatchingStoredReplay)
            skipToPhoneEvent = true;
        if (!skipToPhoneEvent) {
            int screen = m_pMenuFactory ? m_pMenuFactory->GetCurrentMenuId() : -1;
            // Three cases for a running match: if it can be paused it is, and the pause screen
            // opens; if the notice on screen 47 is showing, the session's pause is lifted instead;
            // if it cannot be paused, waiting pause requests are dropped and play goes on.
            if (match->CanPauseBeShown() && screen != 47) {
                if (m_pMPManager)
                    m_pMPManager->m_nPauseRequest = 0;
                match->m_bPauseRequest = 0;
                match->DoPause();
                if (m_pMenuFactory)
                    m_pMenuFactory->ChangeMenu(1);
            } else if (match->CanPauseBeShown()) {
                ResumeMP();
            } else {
                if (m_pMPManager)
                    m_pMPManager->m_nPauseRequest = 0;
                match->m_bPauseRequest = 0;
            }
        }
    } else {
        if (m_pSoundManager && !m_pSoundManager->m_bPaused)
            m_pSoundManager->PlayMusic((unsigned)m_pSoundManager->m_nCurMusicId, true);
        int screen = m_pMenuFactory ? m_pMenuFactory->GetCurrentMenuId() : -1;
        // The bank music is resumed only for a paused match that shows screen 26.
        if (match->GetPhase() == CGameState::PHASE_PAUSED && screen == 26 && m_pSoundManager)
            m_pSoundManager->ResumeBankBGM();
    }

    if (m_pMenuFactory)
        m_pMenuFactory->m_bPhoneEvent = true;
    ApplySettingVolumes();
}

void CGame::ResumeMP()
{
    // Takes back this phone's own pause request, as host or as client, whether or not a match is
    // paused here.
    if (m_pMPManager) {
        if (m_pMPManager->m_bIsParent)
            m_pMPManager->SetPauseByParent(0);
        else
            m_pMPManager->SetPauseByChild(0);
    }
    // Only a paused match is set running again. Its phase, the AI manager and the sound are
    // released together, since a match left paused in one of them would run without the others.
    if (m_nCurStateId == CGameState::GS_MATCH && m_pCurState &&
        m_pCurState->GetPhase() == CGameState::PHASE_PAUSED) {
        CGSMatchPlaying* match = static_cast<CGSMatchPlaying*>(m_pCurState);
        match->m_bPauseRequest = 0;
        match->SetPhase(CGameState::PHASE_RUNNING);
        if (m_pAIManager)
            m_pAIManager->SetPaused(0, 0);
        if (m_pSoundManager)
            m_pSoundManager->Resume(GetCurMTime());
        EngineObjects::ResetAccelerometerReference(this);
    }
}

// --- Multiplayer glue -------------------------------------------------------------------

void CGame::InitializeMultiPlayerManager()
{
    // An earlier session is closed first so that its transport ends.
    if (m_pMPManager)
        CloseAllConnections();
    CMyMultiPlayerManager3* manager = new CMyMultiPlayerManager3(this);
    // These resets come after the old session is closed, because CloseAllConnections sets
    // m_bHostLost. Left set, it would make the next Update send the new session to screen 47.
    m_bRestartRequest = false;
    m_bClientLeft = false;
    m_bHostLost = false;
    m_nNoticeCountdown = 0;
    m_bClientDisconnectPending = false;
    m_pMPManager = manager;
    m_pMPManager->SetupAIManager(m_pAIManager);
    // Both phones must run the same game and database: the lobby compares
    // this word (game version high, database version low) with the other's.
    CTournament* tournament = CTournament::GetTournament();
    const unsigned db = tournament ? (unsigned)tournament->GetDBVer() & 0xFFFFu : 0u;
    // Game version 2 with database version 5 gives 0x00020005. Each part is cut to 16 bits, so
    // neither can spill into the other, and a missing tournament counts as database version 0.
    m_pMPManager->SetVersionWord((((unsigned)GetGameVersion() & 0xFFFFu) << 16) | db);
}

void CGame::CloseAllConnections()
{
    delete m_pMPManager;
    m_pMPManager = nullptr;
    // Marks the session as lost, which DeleteMultiPlayerManager does not do. CheckIfLostParent
    // needs a manager to act, so after this it is Resume that brings up the notice.
    m_bHostLost = true;
}

void CGame::DeleteMultiPlayerManager()
{
    delete m_pMPManager;
    m_pMPManager = nullptr;
}

void CGame::OnMPM3Msg_RestartMatch() { m_bRestartRequest = true; }

void CGame::OnMPM3Msg_ParentDisconnect()
{
    if (m_pMPManager)
        m_bHostLost = true;
}

void CGame::OnMPM3Msg_ChildDisconnect(unsigned short id)
{
    if (!m_pMPManager)
        return;
    // The session state sets the response. Up to 2 all notices are cleared. From 3 to 8 losing a
    // team leader ends the session, while another player's leaving starts a countdown of 300
    // frames. Above 8 the match goes on as long as two players remain.
    int s = m_pMPManager->m_nCurState;
    if (s <= 2) {
        m_bClientLeft = false;
        m_nNoticeCountdown = 0;
        m_bClientDisconnectPending = false;
    } else if (s <= 8) {
        if (id == m_pMPManager->GetTeamLeader(0) || id == m_pMPManager->GetTeamLeader(1)) {
            m_bClientDisconnectPending = true;
            m_nNoticeCountdown = 0;
        } else {
            m_bClientDisconnectPending = false;
            m_nNoticeCountdown = 300;
        }
        m_bClientLeft = false;
        // Overrides the choice above: fewer than two players end the session even if the one who
        // left led no team.
        if (m_pMPManager->GetValidPlayerCount() < 2) {
            m_nNoticeCountdown = 0;
            m_bClientDisconnectPending = true;
        }
    } else {
        m_nNoticeCountdown = 0;
        if (m_pMPManager->GetValidPlayerCount() >= 2) {
            m_bClientLeft = true;
            m_bClientDisconnectPending = false;
        } else {
            m_bClientLeft = false;
            m_bClientDisconnectPending = true;
        }
    }
}

void CGame::CheckRestartMatch()
{
    if (m_bRestartRequest && m_pMPManager) {
        int screen;
        // Network mode 3 goes back to choosing teams on screen 48. The other modes go back to
        // choosing sides on screen 46 and reset the player records as well.
        if (CGameNetwork::m_iNetworkMode == 3) {
            m_pMPManager->EnterMPState(MPM3_STATE_TEAM_SELECT, 0, 0, 0);
            screen = 48;
        } else {
            m_pMPManager->EnterMPState(MPM3_STATE_CHOOSE_SIDE, 0, 0, 0);
            m_pMPManager->ResetPlayerInfoWhenRestartMatch();
            screen = 46;
        }
        SetGameState(CGameState::GS_MENU);
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(screen);
    }
    // Cleared even without a manager, so an old request cannot restart a later session.
    m_bRestartRequest = false;
}

void CGame::CheckChildDisconnect()
{
    // Counts updates rather than time: the 300 set by the disconnect notice lasts 300 frames.
    if (m_nNoticeCountdown > 0)
        --m_nNoticeCountdown;
    // A client-left notice is dropped here before the manager runs again, so it stays up for one
    // frame at most unless it is raised anew.
    m_bClientLeft = false;
    if (m_bClientDisconnectPending) {
        if (m_nCurStateId == CGameState::GS_MENU) {
            if (m_pMenuFactory && m_pMenuFactory->GetCurrentMenuId() != 47)
                m_pMenuFactory->ChangeMenu(47);
        } else if (m_nCurStateId == CGameState::GS_MATCH) {
            SetGameState(CGameState::GS_MENU);
            if (m_pMenuFactory)
                m_pMenuFactory->ChangeMenu(47);
        }
        // Cleared in other states too, where neither branch applies, so the notice does not come
        // up later out of place.
        m_bClientDisconnectPending = false;
    }
}

void CGame::CheckIfLostParent()
{
    // Without a manager the flag is left as it is, because Resume still has to see it.
    if (!m_pMPManager || !m_bHostLost)
        return;
    m_bHostLost = false;
    if (m_nCurStateId == CGameState::GS_MENU) {
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(47);
    } else if (m_nCurStateId == CGameState::GS_MATCH) {
        // The screen is chosen right after the request. The menu state is built later in this same
        // Update and keeps it, since a match is being left.
        SetGameState(CGameState::GS_MENU);
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(47);
    }
}

// --- Key queries and touch lists ---------------------------------------------------------------

namespace {
// The local player's keypad: the application's, else this game's.
CKeypad* KeypadOfApp(CGame* self)
{
    CGame* app = GameApp();
    return app ? app->GetKeypad() : self->GetKeypad();
}
}  // namespace

bool CGame::IsKeyPressed(int mask)
{
    CKeypad* k = KeypadOfApp(this);
    // True if at least one of the keys in the mask is down; a mask of several keys does not ask
    // for all of them.
    return k && (k->GetKeyPressed() & (unsigned)mask) != 0;
}

bool CGame::IsKeyReleased(int mask)
{
    CKeypad* k = KeypadOfApp(this);
    return k && (k->GetKeyReleased() & (unsigned)mask) != 0;
}

bool CGame::IsKeyHold(int mask)
{
    CKeypad* k = KeypadOfApp(this);
    return k && (k->GetKeyHeld() & (unsigned)mask) != 0;
}

bool CGame::IsAnyKeyPressed()
{
    CKeypad* k = KeypadOfApp(this);
    // Only the lowest 20 bits count as keys here.
    return k && (k->GetKeyPressed() & 0xFFFFFu) != 0;
}

void CGame::ClearKeyPress()
{
    CKeypad* k = KeypadOfApp(this);
    if (!k)
        return;
    k->m_uiPressed = 0;
    k->m_uiCurKey = 0;
}

void CGame::SetKeyMapping(bool useDefault, int* mapping)
{
    if (useDefault || !mapping) {
        m_pCurKeyMapping = m_defaultKeyMapping;
        return;
    }
    // The values are copied, so the caller's array need not live on, but it must hold
    // kKeyMappingSize entries.
    for (int i = 0; i < kKeyMappingSize; ++i)
        m_customKeyMapping[i] = mapping[i];
    m_pCurKeyMapping = m_customKeyMapping;
}

int CGame::GetTouchListId()
{
    if (!m_pMenuFactory)
        return -1;
    // Ids 136 to 140 stand for states that have touch areas but no menu screen of their own.
    // Otherwise the id of the open screen is used, in a match too once its phase is 2.
    if (m_nCurStateId == CGameState::GS_LANGUAGE)
        return 136;
    if (m_nCurStateId == CGameState::GS_SOUND)
        return 137;
    if (m_nCurStateId == CGameState::GS_MATCH && m_pCurState && m_pCurState->GetPhase() != 2) {
        const bool training = m_nAIType == 7 || m_nAIType == 8;
        const bool replay = m_pAIManager && m_pAIManager->m_bReplayPlaying;
        // The device's training flag belongs to the match code; a training
        // match counts as such while it runs.
        if (replay)
            return 138;
        return training ? 140 : 139;
    }
    return m_pMenuFactory->GetCurrentMenuId();
}

stMenuTouchList* CGame::GetTouchList(int variant)
{
    const int id = GetTouchListId();
    // An id of 0 or more implies that the menu factory exists, since GetTouchListId gives -1
    // without one, so it is used here without a test.
    return id < 0 ? nullptr : m_pMenuFactory->GetTouchList(id, variant);
}

int CGame::UpdateReplayTouchpad(int variant)
{
    // The frame in which the finger lifts is let through as well, because some areas answer only
    // to the release.
    if (!m_pTouchpad || (!m_pTouchpad->IsPressed() && !m_pTouchpad->WasPressed()))
        return -1;
    stMenuTouchList* list = GetTouchList(variant);
    if (!list)
        return -1;
    const stTouchPoint p = m_pTouchpad->GetPoint();
    const bool released = !m_pTouchpad->IsPressed() && m_pTouchpad->WasPressed();
    int count = list->count;
    // A count that does not fit the array is treated as an empty list, so the loop cannot read
    // past the rectangles.
    if (count < 0 || count > stMenuTouchList::kMaxRects)
        count = 0;
    // Walks backwards, so where areas overlap the later one in the list is asked first.
    for (int i = count - 1; i >= 0; --i) {
        const stMenuTouchRect& r = list->rects[i];
        // The right and bottom edges are outside: x = 10 with a width of 20 covers 10 to 29, and
        // neighbouring areas share no point.
        if (!(r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height))
            continue;
        const int type = r.type;
        // These types answer on release. While the finger is still down they are passed over, and
        // an area beneath them may answer instead. Other types answer on each frame of the touch.
        if (type == 0 || type == 2 || type == 8 || type == 9 || type == 10) {
            if (released)
                return type;
            continue;
        }
        return type;
    }
    return -1;
}

// --- Starting a match straight away ------------------------------------------------------------

namespace {

// A whole decimal number within lo..hi.
bool ParseNumber(const char* text, int lo, int hi, int& out)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    // strtol reports overflow through errno but does not reset it on success, so an old error has
    // to be cleared first.
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    // Text after the number, as in "12a", leaves end short of the terminator and is refused. The
    // output is written only when all tests pass.
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi)
        return false;
    out = (int)v;
    return true;
}

bool IsNumber(const char* text)
{
    int v;
    return ParseNumber(text, -0x7FFFFFFF, 0x7FFFFFFF, v);
}

}  // namespace

bool CGame::ParseMatchStart(int argc, char** argv, MatchStart& out, std::string& error)
{
    out = MatchStart();
    const int lastTeam = CDataBase::kTeamCount - 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!a)
            continue;
        if (std::strcmp(a, "--match") == 0) {
            out.requested = true;
            // Two team ids may follow.
            if (i + 1 < argc && IsNumber(argv[i + 1])) {
                // Once one number follows, a second must too: "--match 3 --cpu" is an error and
                // does not take a default away team.
                if (i + 2 >= argc || !IsNumber(argv[i + 2])) {
                    error = "--match takes two team ids (home and away) or none";
                    return false;
                }
                if (!ParseNumber(argv[i + 1], 0, lastTeam, out.home) ||
                    !ParseNumber(argv[i + 2], 0, lastTeam, out.away)) {
                    error = "--match: team ids are 0.." + std::to_string(lastTeam);
                    return false;
                }
                // Steps over the two ids, which would otherwise be read as unexpected numbers.
                i += 2;
            }
        } else if (std::strcmp(a, "--cpu") == 0) {
            out.cpu = true;
        } else if (std::strcmp(a, "--length") == 0) {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], 0, 4, out.length)) {
                error = "--length needs a match length setting 0..4 (4 the shortest)";
                return false;
            }
            ++i;
        } else if (std::strcmp(a, "--ratio") == 0) {
            int r = 0;
            // A power of two shares no bit with the number below it: 8 & 7 is 0 and passes, 6 & 5
            // is 4 and is refused. The range test has already ruled out 0, which would pass this
            // one.
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], 1, kMaxCpuMatchRatio, r) || (r & (r - 1)) != 0) {
                error = "--ratio needs a speed of 1, 2, 4, 8, 16 or 32";
                return false;
            }
            out.ratio = r;
            ++i;
        } else {
            // Anything else is a mistake (a misspelt option, a third team id):
            // refused instead of starting something the user did not ask for.
            error = std::string(IsNumber(a) ? "unexpected number " : "unknown option ") + a;
            return false;
        }
    }
    // Without --match, a length or speed only means something for the
    // computer's matches.
    if (!out.requested && !out.cpu && (out.length >= 0 || out.ratio > 0)) {
        error = "--length and --ratio go with --match or --cpu";
        return false;
    }
    return true;
}

// A team id outside the table falls back to the default home or away team, and a length outside 0
// to 4 leaves the one set up. If a needed part is missing, a message is printed and no match
// starts.
void CGame::StartFriendlyMatch(int home, int away, bool cpu, int length, int ratio)
{
    // The shortcut takes the road a person takes through the screens, with
    // the choices given: the play menu's friendly, both teams, the
    // stadium and kits as they stand, then the pre-match hub, whose start
    // item starts the match.
    const int ids[2] = {(home >= 0 && home < CDataBase::kTeamCount) ? home : (int)kDefaultHome,
                        (away >= 0 && away < CDataBase::kTeamCount) ? away : (int)kDefaultAway};
    m_nAIType = AI_TYPE_NORMAL;
    m_bHistoryChallenge = false;
    m_bSavedMatch = false;
    m_bWatchingStoredReplay = false;
    m_bRandomMatch = false;

    CDevice* device = m_pAIManager ? m_pAIManager->GetDevice() : nullptr;
    CTeamManager* tm = m_pAIManager ? m_pAIManager->GetTeamManager() : nullptr;
    if (!device || !tm || !m_pMenuFactory) {
        printf("friendly match %d - %d cannot be set up\n", ids[0], ids[1]);
        return;
    }
    _NewMatchInfo* info = device->GetMatchInfo();
    // The play menu's friendly.
    m_pMenuFactory->ResetMatchSetting();
    // The team screen's choice of both teams: the set-up record's teams,
    // the plain line-ups, the formations and tactics.
    for (int side = 0; side < 2; ++side) {
        MenuTeamPanel& panel = m_pMenuFactory->GetTeamPanel(side);
        CMenuFactory::GetAreaIndexByTeamID(ids[side], panel.area, panel.index);
        CTeamSelectionMenu::LoadTeamValue(panel, ids[side]);
    }
    CTeamSelectionMenu::PrepareMatchTeams(this, m_pMenuFactory->GetTeamPanel(0), m_pMenuFactory->GetTeamPanel(1),
                                          false);
    for (int i = 0; i < _NewMatchInfo::kSlots; ++i)
        m_pMenuFactory->m_nLineUp[i] = i;
    // The stadium screen's first stadium; of the kit screen's combinations
    // the one that dresses the sides apart: the home side's first kit and
    // the away side's second, or the reverse when a team meets itself.
    info->m_nStadium = 0;
    // Only combination 2 is taken over from the kit screen; each other result becomes combination
    // 1.
    const int kits = CStripSelectionMenu::DefaultCombination(ids[0], ids[1]) == 2 ? 2 : 1;
    info->m_nKit[0] = (int16_t)CStripSelectionMenu::kStripTypes[kits][0];
    info->m_nKit[1] = (int16_t)CStripSelectionMenu::kStripTypes[kits][1];
    if (length >= 0 && length <= 4)
        info->m_nMatchLength = length;
    // The hub: its entry agrees the line-ups and loads the statistics; its
    // first item starts the match.
    m_pMenuFactory->ChangeMenu(5, 0);
    CMenu* hub = m_pMenuFactory->GetCurrentMenu();
    // The id is checked as well as the pointer, in case the change ended on another screen, where
    // item 0 would do something else.
    if (!hub || m_pMenuFactory->GetCurrentMenuId() != 5) {
        printf("friendly match %d - %d: no pre-match hub\n", ids[0], ids[1]);
        return;
    }
    // The start item is selected and confirmed as a person would do it, and the Update call lets
    // the hub act on it now instead of in the next frame.
    hub->m_nCursor = 0;
    hub->GoNext();
    hub->Update();
    if (cpu) {
        // Written after the hub has run its start item, so that nothing the hub puts into the
        // record replaces the CPU control.
        info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        info->m_nControlSlot = -1;
    }
    SetStartSpeed(cpu ? ratio : 0);
    // Moments of an earlier match are dropped, so the list begins with this one.
    m_matchMoments.clear();
    printf("friendly match %d - %d%s\n", ids[0], ids[1], cpu ? " (CPU against CPU)" : "");
}

void CGame::SetStartSpeed(int ratio)
{
    // The match's own speeds reach 8; 16 and 32 run it at 8 that many
    // times over.
    m_nStartCvCRatio = ratio > kMatchMaxRatio ? (int)kMatchMaxRatio : ratio;
    // The two factors multiply back to the ratio asked for: 32 becomes 8 with a boost of 4, 16
    // becomes 8 with 2, and 4 stays 4 with a boost of 1. CGame::Update applies both.
    m_nCpuMatchBoost = ratio > kMatchMaxRatio ? ratio / kMatchMaxRatio : 1;
}

int CGame::SessionMatchSteps() const
{
    // A result of 1 keeps Update on its ordinary one-step path. More steps need a session in which
    // the computer plays each match and a ratio above 1.
    if (!m_pMPManager || !m_bCpuPlaysEveryMatch || m_nCpuMatchRatio <= 1)
        return 1;
    // A replay is shown at normal speed.
    if (m_pAIManager && m_pAIManager->m_bReplayPlaying)
        return 1;
    return m_nCpuMatchRatio > kMaxCpuMatchRatio ? (int)kMaxCpuMatchRatio : m_nCpuMatchRatio;
}

void CGame::ApplyCpuMatchLength(_NewMatchInfo& info) const
{
    // The same range as the command line accepts; the -1 for no choice leaves the match's own
    // length.
    if (m_bCpuPlaysEveryMatch && m_nCpuMatchLength >= 0 && m_nCpuMatchLength <= 4)
        info.m_nMatchLength = m_nCpuMatchLength;
}

void CGame::ApplyCpuMatchControl(_NewMatchInfo& info)
{
    if (!m_bCpuPlaysEveryMatch)
        return;
    info.m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    info.m_nControlSlot = -1;
    // The set-up gave the user's pad to a player of his side (a competition
    // match is set up with the user on a side). The computer plays that side
    // now: the pad is taken back, or its holder would wait for a person's
    // kick at his next restart or shoot-out kick.
    if (CInputManager* inputs = m_pAIManager ? m_pAIManager->GetInputManager() : nullptr)
        for (int i = 0; i < inputs->GetInputCount(); ++i)
            if (CInput* pad = inputs->GetInput(i))
                pad->SetAssociatePlayer(nullptr);
    // With a ratio of 0 no start speed is stored, and Update leaves the match at the speed its
    // set-up chose. The message below then reports 1.
    SetStartSpeed(m_nCpuMatchRatio);
    printf("match played computer against computer (length %d, speed %d)\n", info.m_nMatchLength,
           m_nCpuMatchRatio > 0 ? m_nCpuMatchRatio : 1);
}

void CGame::ReportMatchMoment(const char* name)
{
    if (!name)
        return;
    printf("match moment %s\n", name);
    // Kept in the order reported until TakeMatchMoments collects them or a new friendly clears the
    // list.
    m_matchMoments.emplace_back(name);
}

std::vector<std::string> CGame::TakeMatchMoments()
{
    std::vector<std::string> taken;
    // Swapping with an empty list hands each moment out once and leaves the game's own list empty.
    taken.swap(m_matchMoments);
    return taken;
}

void CGame::EndMatchBreak()
{
    // Ignored outside a match, where the cast would not hold.
    if (m_nCurStateId == CGameState::GS_MATCH && m_pCurState)
        static_cast<CGSMatchPlaying*>(m_pCurState)->EndPeriodBreak();
}
