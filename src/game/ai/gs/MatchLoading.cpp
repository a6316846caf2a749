// The match state's six load stages, the random demo match and the
// continue-match snapshot.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/MathRandom.h"
#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/Image.h"
#include "engine/murv/src/SoundManager.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/GSMenu.h"
#include "src/game/Game.h"
#include "src/game/MyAchievement.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"

#include <algorithm>
#include <iterator>
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementReposition.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/Global.h"
#include "src/game/Profile.h"
#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/CoachInteraction.h"
#include "src/game/scene/Fireworks.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/TouchScreen.h"
#include "src/system/VarsManager.h"

int CGSMatchPlaying::s_nSoundWait = 0;

const signed char CGSMatchPlaying::kWindTemp[3][4] = {
    {1, 4, 10, 30},   // clear
    {1, 4, 5, 20},    // rain
    {1, 4, -10, 0},   // snow
};

const int CGSMatchPlaying::kStadiumSoundIndex[kStadiumSoundCount] = {
    2910, 2914, 2904, 2909, 2906, 2907, 2915, 2911, 2905, 2908, 2912, 2917, 2917, 2916, 2913, 2918,
};

const char* const CGSMatchPlaying::kPropTextures[kPropTextureCount] = {
    "pvr\\Cage.pvr",        "pvr\\CornerFlag.pvr",   "pvr\\camera_1.pvr",    "pvr\\camera_2.pvr",
    "pvr\\reporter1.pvr",   "pvr\\reporter2.pvr",    "pvr\\cameraman_3.pvr", "pvr\\camera_big.pvr",
    "pvr\\referee_flag.pvr", "pvr\\s_chair.pvr",     "pvr\\Security1.pvr",   "pvr\\Security2.pvr",
    "benchplayer_n1.gtx",   "Glasses1.gtx",
};

namespace {

enum {
    kRandomTeamMax = 207,          // random match: team ids 0..207
    kStadiumMax = 15,              // random match: stadiums 0..15
    kLoadingMultiplayerState = 8,  // the session's Loading state
    kMusicBankCompetition = 1,
    kSfxShootOut = 49,
    kClockPerMinute = 12000,
    kGoalKickX = 120064,
    kGoalKickZ = 45568,
    kLineUpMirror = 30,
    kMenuLoading = 128,
    kPitchHalfLength = 135168,  // logic units from the halfway line to a goal line
};

// Properties of the stadium numbers that name their textures. They belong
// to the stadium scene, which does not provide them yet; these follow its
// table: stadiums 8 and 12 are old-style, every stadium has the C and F
// parts, floodlight spots O on 0, 1, 2, 5, 6, 9, 10, 13, 14, 15 and P on
// 3 and 10.
bool StadiumIsNew(int s) { return (s >= 0 && s <= 7) || (s >= 9 && s <= 11) || (s >= 13 && s <= 16); }
bool StadiumHasMeshF(int) { return true; }
bool StadiumHasMeshO(int s)
{
    return s == 0 || s == 1 || s == 2 || s == 5 || s == 6 || s == 9 || s == 10 || s == 13 || s == 14 || s == 15;
}
bool StadiumHasMeshP(int s) { return s == 3 || s == 10; }

std::string Format(const char* pattern, const char* folder, int stadium, const char* ext)
{
    char name[128];
    std::snprintf(name, sizeof name, pattern, folder, stadium, ext);
    return name;
}

std::string FormatLetter(const char* folder, int stadium, char letter, const char* ext)
{
    char name[128];
    std::snprintf(name, sizeof name, "%sStadium_%02d%c.%s", folder, stadium, letter, ext);
    return name;
}

CTeamManager* Teams(CAIManager* ai) { return ai ? ai->GetTeamManager() : nullptr; }

// Every player of both sides gets command 1 (stand and wait for the restart).
void StopAllPlayers(CTeamManager* tm)
{
    if (!tm)
        return;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            if (CPlayer* p = tm->GetTeam(side)->GetPlayer(i))
                p->SetCommand((PLAYER_COMMAND)1, nullptr);
}

// The two-phone loading handshake: this phone's confirmation, and whether
// every phone has confirmed. The session has no transport yet, so this
// phone is the only one that must confirm.
// The last load stage of a two-phone match: this phone says once that it
// has loaded, and the stage stays unfinished until both phones have.
bool ConfirmLoading(CMultiPlayerManager3* mp, bool& confirmed)
{
    if (!mp || !mp->m_pCurState || mp->m_nCurState != MPM3_STATE_LOADING)
        return true;
    auto* loading = static_cast<CMPM3State_Loading*>(mp->m_pCurState);
    if (!confirmed) {
        loading->SetConfirmed();
        confirmed = true;
    }
    return loading->HadAllPlayerConfirmed();
}

// What the scene presenter asks of the game: the multiplayer session, the
// clock, the frame-rate modifier, the profiler, the ball meshes and the
// incoming substitute.
class CGamePresenterHost : public IScenePresenterHost {
public:
    CGame* m_pGame = nullptr;
    bool HasMultiPlayerManager() override { return CMultiPlayerManager3::GetMultiPlayerManager3() != nullptr; }
    unsigned GetCurMTime() override { return m_pGame ? (unsigned)m_pGame->GetCurMTime() : 0u; }
    void SetFpsModify(int value) override
    {
        if (m_pGame)
            m_pGame->SetFpsModify(value);
    }
    void ProfileBegin(const char* name) override
    {
        if (CProfile* profile = GetProfile())
            profile->Begin(name);
    }
    void ProfileEnd(const char* name) override
    {
        if (CProfile* profile = GetProfile())
            profile->End(name);
    }
    bool GetBallNameByIndex(char* out, int ball, int highDetail) override
    {
        return CMenuFactory::GetBallNameByIndex(out, ball, highDetail);
    }
    CPlayer* GetIncomingSubstitute() override { return CPlacementSubstitution::s_pToUpPlayer.get(); }
    CM3DTexture2* GetIncomingSubstituteKit() override { return CPlacementSubstitution::s_pPlayerTexture.get(); }
};

}  // namespace

// --- pure rules -------------------------------------------------------------------

const signed char* CGSMatchPlaying::WindTempRow(int weather)
{
    return kWindTemp[(weather >= 0 && weather <= 2) ? weather : 0];
}

int CGSMatchPlaying::StadiumSoundStream(int stadium)
{
    return (stadium >= 0 && stadium < kStadiumSoundCount) ? kStadiumSoundIndex[stadium] : -1;
}

int CGSMatchPlaying::ChallengePeriod(int m)
{
    if (m <= 44)
        return 1;
    if (m <= 89)
        return 2;
    if (m <= 104)
        return 3;
    if (m <= 119)
        return 4;
    return 5;
}

std::vector<std::string> CGSMatchPlaying::StadiumTextureNames(int s, int weather, int night)
{
    std::vector<std::string> out;
    if (s < 0 || s >= kStadiums)
        return out;
    if (!StadiumIsNew(s)) {
        const char* folder = "stadiumold\\";
        const char* a;
        const char* b;
        if (night) {
            a = "%sstadium_%02dA_night.%s";
            b = "%sstadium_%02dB_night.%s";
        } else if (weather == 1 || weather == 2 || weather == 3) {
            a = "%sstadium_%02dA_Dark.%s";
            b = "%sstadium_%02dB_Dark.%s";
        } else {
            a = "%sstadium_%02dA.%s";
            b = "%sstadium_%02dB.%s";
        }
        out.push_back(Format(a, folder, s, "gtx"));
        out.push_back(Format(b, folder, s, "gtx"));
        return out;
    }
    std::string letters = s == 16 ? "AD" : "ABCF";
    if (!StadiumHasMeshF(s))
        letters.pop_back();
    if (StadiumHasMeshO(s) || StadiumHasMeshP(s)) {
        const size_t b = letters.find('B');
        if (s == 14 && b != std::string::npos)
            letters[b] = 'K';
        else
            letters.push_back('K');
    }
    const bool mea = s == 3 || s == 4;
    for (char l : letters) {
        if (l == 'C') {
            if (mea)
                out.push_back(s == 3 ? "mea\\Stadium_03c.pvr" : "mea\\Stadium_04c.pvr");
            else
                out.push_back(Format("%sStadium_%02dC_noe.%s", "mea\\", s, "pvr"));
        } else {
            out.push_back(FormatLetter(mea ? "mea\\" : "pvr\\", s, l, "pvr"));
        }
    }
    return out;
}

std::string CGSMatchPlaying::CommentSheetName(int language)
{
    // The two-letter table covers languages 0..5; other languages use the
    // English sheet.
    static const char* const kLetters[6] = {"EN", "FR", "DE", "IT", "SP", "AR"};
    return std::string("feizi_") + ((language >= 0 && language < 6) ? kLetters[language] : "EN");
}

const char* CGSMatchPlaying::CommentImageName(int language)
{
    switch (language) {
    case 5: return "feizi_AR";
    case 6: return "feizi_CN";
    case 14: return "feizi_JP";
    case 16: return "feizi_KO";
    default: return "feizi_EN";
    }
}

// --- stage 1: state -------------------------------------------------------------------

bool CGSMatchPlaying::InitiaState()
{
    void (*saver)() = g_currentScreenSaver ? g_platformPages.enableScreenSaver : g_platformPages.disableScreenSaver;
    if (saver)
        saver();
    ++m_nStateCalls;

    CAIManager* ai = m_pGame->GetAIManager();
    CTeamManager* tm = Teams(ai);
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CAnimationManager* presenter = ai ? ai->GetAnimationManager() : nullptr;
    CM3DDevice2* device3D = m_pGame->GetM3DDevice2();

    switch (m_nStateCalls) {
    case 1:
        if (m_pGame->IsInitialized())
            m_pGame->UpdateOrientation();
        if (ai && ai->GetInputManager())
            ai->GetInputManager()->AllocInputManagerByUserCount();
        if (m_pGame->m_bRandomMatch)
            InitRandomMatch();
        // The random match chooses its stadium first.
        if (m_pKXCamera) {
            const _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
            m_pKXCamera->LoadEntranceCameraPos(info ? info->m_nStadium : 0);
        }
        if (m_pGame->m_bRandomMatch)
            return true;
        if (tm)
            tm->GetShareStatus()->m_eMatchState = MATCH_STATE_NORMAL;
        return false;
    case 2:
        if (presenter) {
            // The presenter asks the game through one host for the program's life.
            static CGamePresenterHost s_presenterHost;
            s_presenterHost.m_pGame = m_pGame;
            presenter->SetHost(&s_presenterHost);
            presenter->Initialize(device3D, 0);
        }
        return false;
    case 3:
        if (presenter)
            presenter->Initialize2(device3D);
        return false;
    case 4:
        if (presenter)
            presenter->Initialize3(device3D);
        return false;
    case 5:
        if (presenter)
            presenter->Initialize4(device3D);
        return false;
    default:
        break;
    }

    // Call 6: the match set-up.
    CGoalRatingManager::Create();
    const IMatchHost::Flags& flags = MatchHost()->m_flags;
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    m_bSnapshotLoaded = false;
    if (device) {
        _NewMatchInfo& info = *device->GetMatchInfo();
        if (!m_pGame->m_bSavedMatch) {
            // The menu factory's panels hold the chosen teams; an empty or
            // unknown choice leaves the set-up record's teams.
            for (int side = 0; side < 2 && factory; ++side) {
                const int id = factory->m_panels[side].team;
                if (id >= 0 && id < DataBaseLayout::kTeamCount)
                    info.m_nTeamID[side] = (uint16_t)id;
            }
        } else {
            LoadMatch();
            if (!m_bSnapshotLoaded) {
                // Refused: the match starts fresh from the set-up record.
                m_pGame->m_bSavedMatch = false;
                MatchHost()->m_flags.continuingMatch = 0;
            }
            for (int side = 0; side < 2 && factory; ++side)
                factory->m_panels[side].team = info.m_nTeamID[side];
        }
        const signed char client = (mp && !mp->m_bIsParent) ? 1 : 0;
        // The developer's "--cpu" start: an ordinary match on this device
        // is played computer against computer at the length asked for (a
        // competition's set-up would give the user his side); a saved match
        // taken up again keeps its own length.
        const bool cpuPlays = !mp && m_pGame->m_nAIType == AI_TYPE_NORMAL && m_pGame->CpuPlaysEveryMatch();
        // In a two-phone session the aid gives the host's own side to the
        // computer; the client keeps his side, and both play the length
        // asked for. A speed-up asked for runs as more match steps per drawn
        // frame on both phones, each step with its own messages.
        const bool cpuSession = mp && m_pGame->CpuPlaysEveryMatch();
        if ((cpuPlays || cpuSession) && !m_bSnapshotLoaded)
            m_pGame->ApplyCpuMatchLength(info);
        // Only a match a person plays may open with the first-match tutorial,
        // and not the one the program's arguments asked for.
        const bool argumentsMatch = m_pGame->TakeArgumentsMatch();
        MatchHost()->m_flags.handPlayedMatch =
            (!m_pGame->CpuPlaysEveryMatch() && !m_pGame->m_bWatchingStoredReplay && !argumentsMatch) ? 1 : 0;
        device->NewMatch((AI_TYPE)m_pGame->m_nAIType, client);
        MatchHost()->m_flags.handPlayedMatch = 0;
        // The first-match tutorial the set-up opened runs as the lessons do:
        // the game asks for them until the tutorial turns into the match.
        if (info.m_bFirstMatchTutorial)
            m_pGame->m_nAIType = MatchHost()->m_flags.requestedAIType;
        if (cpuPlays)
            m_pGame->ApplyCpuMatchControl(info);
        if (cpuSession && mp->m_bIsParent && ai && ai->GetInputManager()) {
            ai->GetInputManager()->HandLocalSideToComputer();
            printf("session match: the host's side is played by the computer (length %d)\n", info.m_nMatchLength);
        }
        // The touch-pad tutorial starts at its first lesson on the match
        // the set-up just made.
        if (m_pGame->m_nAIType == AI_TYPE_9)
            device->StartTouchPadTutorial(TRAINING_STATE_TP_FIRST);
        if (m_bSnapshotLoaded && tm) {
            // The new-match set-up starts the records empty: the saved
            // records of both sides go back in after it.
            ApplyMatchTeamBlock(m_Snapshot.team[0], *tm, 0);
            ApplyMatchTeamBlock(m_Snapshot.team[1], *tm, 1);
        }
        if (!mp) {
            const signed char* row = WindTempRow(info.m_nWeather);
            info.m_nWind = (uint16_t)m_pGame->Random(row[0], row[1]);
            info.m_nTemperature = (int16_t)m_pGame->Random(row[2], row[3]);
        }
        // What the match is played with, for a person or a script to read.
        printf("match set-up: teams %d %d stadium %d kits %d %d weather %d night %d length %d ball %d\n",
               info.m_nTeamID[0], info.m_nTeamID[1], info.m_nStadium, info.m_nKit[0], info.m_nKit[1],
               info.m_nWeather, info.m_nNight, info.m_nMatchLength, info.m_nBallType & 0x3F);
    }
    const bool shootOut = flags.penaltyShootOutMode != 0;
    if (shootOut && tm) {
        tm->GetShareStatus()->m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
        tm->SetMatchState(MATCH_STATE_PENALTY, tm->GetTeam(0), -1, -1);
    }
    if (CTouchScreen* touch = m_pGame->GetTouchScreen())
        touch->ClearAll();
    CTournament* store = CTournament::GetTournament();
    if (VarsManager::m_pVarMngr)
        VarsManager::setVarClamped(kTestButtonVar,
                                   shootOut ? 0 : (store ? store->GetMainSetting().sprintButton : 0));
    return true;
}

void CGSMatchPlaying::InitRandomMatch()
{
    CAIManager* ai = m_pGame->GetAIManager();
    CTeamManager* tm = Teams(ai);
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!device || !tm)
        return;
    _NewMatchInfo& info = *device->GetMatchInfo();
    info.m_nDifficulty = 0;
    for (int i = 0; i < kLineUpMirror; ++i) {
        info.m_LineUp[0][i].m_nSlot = (uint8_t)i;
        info.m_LineUp[1][i].m_nSlot = (uint8_t)i;
    }
    info.m_nTeamID[0] = (uint16_t)Math::Random(0, kRandomTeamMax);
    info.m_nTeamID[1] = (uint16_t)Math::Random(0, kRandomTeamMax);
    tm->GetTeam(0)->m_iFormation = 0;
    tm->GetTeam(1)->m_iFormation = 1;
    info.m_nFormation[0] = 0;
    info.m_nFormation[1] = 1;
    device->NewMatch((AI_TYPE)m_pGame->m_nAIType, 0);
    info.m_nStadium = (int16_t)Math::Random(kStadiumMax);
    info.m_nWeather = 0;
    info.m_nNight = Math::Random(0, 1);
    const signed char* row = WindTempRow(0);
    info.m_nWind = (uint16_t)m_pGame->Random(row[0], row[1]);
    info.m_nTemperature = (int16_t)m_pGame->Random(row[2], row[3]);
}

// --- stage 2: textures ------------------------------------------------------------------

bool CGSMatchPlaying::InitiaTexture()
{
    CAIManager* ai = m_pGame->GetAIManager();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
    const int stadium = info ? info->m_nStadium : 0;
    CM3DTextureManager* textures = m_pTextureManager;

    // The menus' art gives its storage back while the match loads and runs
    // (the loading screen keeps what it draws); each image loads again when
    // it is next drawn.
    CGLImage::ParkIdle(2);

    // Textures are made only with a 3D device (not in the runner or tests).
    if (textures && info && m_pGame->GetM3DDevice2() && textures->GetTextureCount() == 0) {
        for (const std::string& name : StadiumTextureNames(stadium, info->m_nWeather, info->m_nNight))
            textures->AddTextureToManager(name.c_str());
        // The environment map: only the slot chosen by "ENVMAP_ID".
        if (CAnimationManager* presenter = ai->GetAnimationManager()) {
            const int chosen = VarsManager::m_pVarMngr ? VarsManager::getVar(kEnvMapVar) : 0;
            for (int i = 0; i < CAnimationManager::kRimLightTextures; ++i) {
                delete presenter->m_pRimLightTextures[i];
                presenter->m_pRimLightTextures[i] = nullptr;
            }
            if (chosen >= 0 && chosen < CAnimationManager::kRimLightTextures) {
                char name[64];
                std::snprintf(name, sizeof name, "pvr\\RimLight%02d.pvr", chosen);
                presenter->m_pRimLightTextures[chosen] = new CM3DTexture2(name, false, 0x2703, 0x2601, MIPMAP_NONE, false);
            }
        }
        for (const char* prop : kPropTextures)
            textures->AddTextureToManager(prop);
        textures->LoadTextureManager();
        // Goalkeeper gloves 1 to 4, known to the scene as "gloves1.pvr".
        char gloves[32];
        std::snprintf(gloves, sizeof gloves, "pvr\\gloves%d.pvr", 1 + Math::PresentationRandom(0, 3));
        CM3DTexture2* glove = new CM3DTexture2(gloves, false, 0x2601, 0x2601, MIPMAP_NONE, false);
        glove->SetName("gloves1.pvr");
        textures->Attach(glove);
    }
    m_pStadium16Texture = (stadium == 16 && textures) ? textures->GetTextureFromName("Stadium_16D.pvr") : nullptr;
    m_PlayGround.SetStadium16Texture(m_pStadium16Texture);
    return true;
}

// --- stage 3: meshes ---------------------------------------------------------------------

bool CGSMatchPlaying::InitiaMeshData()
{
    ++m_nMeshCalls;
    CAIManager* ai = m_pGame->GetAIManager();
    if (m_nMeshCalls == 1) {
        CDevice* device = ai ? ai->GetDevice() : nullptr;
        const _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
        if (info && m_pGame->GetM3DDevice2()) {
            // The giant screens show both sides' flags and short names.
            m_PlayGround.SetGiantScreenTeams(CDataBase::GetTeamAbbrName(info->m_nTeamID[0]),
                                             CDataBase::GetTeamAbbrName(info->m_nTeamID[1]), info->m_nTeamID[0] + 1,
                                             info->m_nTeamID[1] + 1);
            m_PlayGround.Initialize(m_pGame->GetM3DDevice2(), m_pKXCamera, m_pTextureManager, info->m_nStadium,
                                    (WEATHERPARTIAL_TYPE)info->m_nWeather, (DAYNIGHT_TYPE)info->m_nNight);
        }
        return false;
    }
    return !ai || ai->LoadMeshAndTexture(m_pTextureManager) == 0;
}

// --- stage 4: the rest ---------------------------------------------------------------------

bool CGSMatchPlaying::InitiaOthers()
{
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    CAIManager* ai = m_pGame->GetAIManager();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const bool graphics = m_pGame->GetGraphics() != nullptr;

    // The crowd in the teams' colours.
    if (m_PlayGround.IsInitialized())
        m_PlayGround.BuildAudienceTextures();

    // HUD sheets (drawn only where a canvas exists).
    if (factory && graphics && !factory->GetMenuSprite(MENU_SPRITE_REPLAY))
        factory->SetMenuSprite(new ASprite("menu_2011\\Interface_Replay", SCALE_LEVEL_X, 1, false), MENU_SPRITE_REPLAY);
    if (graphics) {
        const int language = m_pGame->GetLanguageIndex();
        if (!m_pCommentSheet) {
            m_pCommentSheet.reset(new ASprite());
            m_pCommentSheet->LoadSprite(CommentSheetName(language).c_str(), 1.0f);
            m_pCommentSheet->LoadImage(CommentImageName(language), 1.0f, 1, false);
        }
        if (!m_pPadButtonSheet) {
            m_pPadButtonSheet.reset(new ASprite("PadButton", 1.0f, 1, false));
            static const int kPad[][2] = {{0, 0}, {1, 1}, {2, 19}, {3, 18}, {4, 20},
                                          {6, 23}, {7, 24}, {8, 25}, {9, 26}};
            for (const auto& a : kPad)
                m_pPadButtonSheet->SetCurrentAnimation(a[0], a[1], true);
        }
    }
    if (ASprite* pause = factory ? factory->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr) {
        static const int kPause[][2] = {{0, 23}, {1, 24}, {2, 18}, {3, 19}, {4, 13}, {5, 14},
                                        {6, 0},  {7, 5},  {8, 11}, {9, 12}, {10, 9}};
        for (const auto& a : kPause)
            pause->SetCurrentAnimation(a[0], a[1], true);
    }
    ASprite* replay = factory ? factory->GetMenuSprite(MENU_SPRITE_REPLAY) : nullptr;
    if (replay) {
        for (int i = 0; i < 10; ++i)
            replay->SetCurrentAnimation(i, i, true);
        replay->SetCurrentAnimation(10, 17, false);
        replay->SetCurrentAnimation(11, 11, true);
        replay->SetCurrentAnimation(12, 13, true);
    }

    if (CMyAchievement* trophies = m_pGame->GetMyAchievement())
        trophies->ResetMatchGoals();

    if (m_pGame->m_nAIType == 7 || m_pGame->m_nAIType == 8) {
        m_bTraining = 1;
        UpdateTrainingText();
    }

    // Half-time replays: none shown yet, replays allowed.
    m_bHalfReplayShown = 0;
    m_bHalfReplayContinue = 1;
    CAnimationManager* presenter = ai ? ai->GetAnimationManager() : nullptr;
    if (m_pGame->m_bWatchingStoredReplay && presenter) {
        // The replay screen read the chosen slot into the first highlight.
        presenter->StartReplayInHalfMatch();
        presenter->ApplaySavedReplay(presenter->GetHighlight(0), true);
    }
    if (replay)
        replay->SetCurrentAnimation(10, 3, true);

    // Screen drops, and rain or snow by the match's weather.
    InitWeather(device ? device->GetMatchInfo()->m_nWeather : 0);

    // The on-screen pad, buttons and free-kick switch draw from the pad sheet.
    m_pInterfaceSprite = m_pPadButtonSheet.get();
    // A new match has spoken none of its time and score remarks yet.
    std::fill(std::begin(m_timeCommentDone), std::end(m_timeCommentDone), 0);

    if (m_pKXCamera && device) {
        CTournament* store = CTournament::GetTournament();
        if (store) {
            const MainSetting& s = store->GetMainSetting();
            m_pKXCamera->SetCameraPlayMode(static_cast<CAMERA_PLAY_MODE>(
                device->GetControlMode() == CONTROL_MODE_HERO ? s.cameraModeMatch1 : s.cameraMode));
        }
    }
    // The walk-out's fireworks (their clock comes through the camera's links)
    // and the coach interaction of the stoppages.
    CFireworksManager::Initialize(m_pKXCamera);
    CCoachInteractionManager::Initialize();
    if (CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance())
        interaction->SetPIPDrawFlag(&CPlacementReposition::s_bIsDrawPIP);
    return true;
}

// --- stage 5: transforms ---------------------------------------------------------------------

bool CGSMatchPlaying::InitiaMatrix()
{
    M3DXMatrix world;
    world.LoadIdentity();
    m_matView.LoadIdentity();
    m_matView.CameraLookAtRH(M3DXVector3f(0.0f, 0.0244f, 0.0244f), M3DXVector3f(0.0f, 0.0f, 0.0f),
                             M3DXVector3f(0.0f, 1.0f, 0.0f));
    if (CM3DDevice2* device3D = m_pGame->GetM3DDevice2()) {
        device3D->SetTransform(M3DTS_WORLD, &world);
        device3D->SetTransform(M3DTS_VIEW, &m_matView);
    }
    if (GL3DCamera* camera = m_pGame->GetGLCamera()) {
        camera->SetLookAt(GLTvec3D{0, 1600, 1600}, GLTvec3D{0, 0, 0});
        camera->ComputeMatrix();
    }
    M3DXFillBoneNameMap();
    return true;
}

// --- stage 6: sound and the start of play -------------------------------------------------

bool CGSMatchPlaying::InitiaSound()
{
    if (s_nSoundWait < kSoundWaitCalls - 1) {
        ++s_nSoundWait;
        return false;
    }
    CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager();
    if (mp && mp->m_nCurState == kLoadingMultiplayerState) {
        if (!ConfirmLoading(mp, m_bLoadConfirmed))
            return false;
    }
    s_nSoundWait = 0;

    CMenuFactory* factory = m_pGame->GetMenuFactory();
    if (CMenu* loading = factory ? factory->GetMenu(kMenuLoading) : nullptr)
        loading->OnExit();
    CSoundManager* sound = m_pGame->GetSoundManager();
    if (sound)
        sound->StopAll();

    CAIManager* ai = m_pGame->GetAIManager();
    CTeamManager* tm = Teams(ai);
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
    const IMatchHost::Flags& flags = MatchHost()->m_flags;
    const bool tutorial = info && info->m_bFirstMatchTutorial;
    const int challenge = flags.challengeIndex;
    const bool inChallenge = m_pGame->m_bHistoryChallenge && challenge >= 0 && challenge < kHistoryChallenges;

    if (inChallenge && !m_pGame->m_bWatchingStoredReplay) {
        if (sound) {
            sound->StartBankBGM();
            if (!tutorial) {
                CTournament* store = CTournament::GetTournament();
                const bool cup0 = store && store->IsInTournament() && store->GetCurTourType() == 0;
                sound->PlayMusic(cup0 ? (unsigned)kMusicBankCompetition : (unsigned)Math::PresentationRandom(0, 1), true);
            }
            const int stadium = info ? info->m_nStadium : -1;
            if (stadium >= 0 && stadium <= 14)
                sound->PlayStream(StadiumSoundStream(stadium), 0);
        }
        if (tm) {
            const uint8_t* row = HistoryChallengeMatchInfos[challenge];
            const int minute = row[5];
            const uint32_t clock = (uint32_t)minute * kClockPerMinute;
            _TeamShareStatus* s = tm->GetShareStatus();
            StopAllPlayers(tm);
            s->m_uMatchTime = clock;
            s->m_nPeriod = ChallengePeriod(minute);
            tm->GetFigures(0).m_nPossessionBooking = (int32_t)clock;
            tm->GetFigures(1).m_nPossessionBooking = (int32_t)clock;
            if (m_pKXCamera)
                m_pKXCamera->ResetCameraModeStack(1);
            const int challengeSide = kHumanHomeAway[challenge];
            if (row[6] == 0) {
                CTeam* side = (minute == 0 || minute == 90) ? tm->GetTeam(0) : tm->GetTeam(challengeSide);
                tm->SetMatchState(MATCH_STATE_KICK_OFF, side, -1, -1);
            } else {
                CTeam* side = tm->GetTeam(challengeSide);
                tm->SetMatchState(MATCH_STATE_GOAL_KICK, side, side->m_bSide == 0 ? kGoalKickX : -kGoalKickX,
                                  kGoalKickZ);
            }
            s->m_uMatchTime = clock;
        }
    }

    if (flags.penaltyShootOutMode && sound)
        sound->PlaySFX(kSfxShootOut, 1, 0);
    if (sound)
        sound->ClearSoundList();

    if (m_pGame->m_bSavedMatch) {
        SetMatchContinueState();
        if (sound)
            sound->StartBankBGM();
        m_pGame->m_bSavedMatch = false;
        MatchHost()->m_flags.continuingMatch = 0;
    } else if (m_pGame->m_nAIType != 0 && !tutorial && tm) {
        tm->SetMatchState(MATCH_STATE_KICK_OFF, tm->GetTeam(0), 0, 0);
    }
    return true;
}

// --- continue-match snapshot -----------------------------------------------------------------

void CGSMatchPlaying::LoadMatch()
{
    m_bSnapshotLoaded = false;
    m_pSnapshotRefusal = nullptr;
    CTournament* store = CTournament::GetTournament();
    CAIManager* ai = m_pGame->GetAIManager();
    CTeamManager* tm = Teams(ai);
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!store || !tm || !device) {
        m_pSnapshotRefusal = "no store or match objects";
        return;
    }
    std::vector<uint8_t> block(MatchSnapshot::kSize, 0);
    const int got = store->LoadMatch(block.data(), MatchSnapshot::kSize);
    uint8_t briefBytes[MatchBrief::kSize] = {};
    const bool haveBrief = store->LoadMatchBrief(briefBytes, MatchBrief::kSize) == MatchBrief::kSize;
    MatchBrief brief;
    brief.Read(briefBytes);
    MatchSnapshot loaded;
    const MatchSnapshot::Result r = loaded.Read(block.data(), (size_t)(got < 0 ? 0 : got), haveBrief ? &brief : nullptr);
    if (r != MatchSnapshot::kOk) {
        // The stored bytes stay as they are; only this match starts fresh.
        m_pSnapshotRefusal = MatchSnapshot::ResultText(r);
        printf("the saved match cannot be continued (%s); a new match starts\n", m_pSnapshotRefusal);
        return;
    }
    m_Snapshot = loaded;
    *device->GetMatchInfo() = loaded.info;
    // The status keeps nothing of the live match's objects: its pointer
    // slots stay those of this program's match objects.
    _TeamShareStatus* status = tm->GetShareStatus();
    _TeamShareStatus restored = loaded.status;
    restored.m_pTeamManager = status->m_pTeamManager;
    restored.m_pFootBall = status->m_pFootBall;
    restored.m_pAnimationManager = status->m_pAnimationManager;
    restored.m_pKXCamera = status->m_pKXCamera;
    *status = restored;
    ApplyMatchTeamBlock(loaded.team[0], *tm, 0);
    ApplyMatchTeamBlock(loaded.team[1], *tm, 1);
    m_bSnapshotLoaded = true;
    // The new-match set-up keeps state, period and clock of a continued match.
    MatchHost()->m_flags.continuingMatch = 1;
}

void CGSMatchPlaying::SaveMatch()
{
    CTournament* store = CTournament::GetTournament();
    CAIManager* ai = m_pGame->GetAIManager();
    CTeamManager* tm = Teams(ai);
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!store || !tm || !device)
        return;
    MatchSnapshot s;
    s.info = *device->GetMatchInfo();
    s.status = *tm->GetShareStatus();
    CaptureMatchTeamBlock(*tm, 0, s.team[0]);
    CaptureMatchTeamBlock(*tm, 1, s.team[1]);
    if (CFootBall* ball = ai->GetFootBall())
        s.ball = ball->GetPosition();
    std::vector<uint8_t> block(MatchSnapshot::kSize, 0);
    s.Write(block.data());
    uint8_t brief[MatchBrief::kSize];
    s.Brief().Write(brief);
    if (store->SaveMatch(block.data(), MatchSnapshot::kSize))
        store->SaveMatchBrief(brief, MatchBrief::kSize);
}

void CGSMatchPlaying::SetMatchContinueState()
{
    CTeamManager* tm = Teams(m_pGame->GetAIManager());
    if (!tm)
        return;
    StopAllPlayers(tm);
    // The saved ball x, kept on the touch line's length.
    int x = m_bSnapshotLoaded ? m_Snapshot.ball.x : 0;
    const int limit = kPitchHalfLength;
    x = x < -limit ? -limit : x > limit ? limit : x;
    tm->SetMatchState(MATCH_STATE_THROW_IN, tm->GetTeam(1), x, kTouchLineZ);
    tm->SetPlacementState(PLACEMENT_STATE_PENDING);
}
