// The match state's load stages (their chaining within a frame, the sound
// stage's wait, the texture names, the weather and stadium tables) and the
// continue-match snapshot written to and read from the save file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/MatchSnapshot.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "src/system/Stream.h"
#include "tests/TestSupport.h"

namespace {

// Reads a little-endian 32-bit value from bytes, whatever the host's alignment or byte order: 00
// 60 FF FF gives 0xFFFF6000, which is -40960. The bytes are widened to uint32_t before shifting,
// since a byte of 0x80 or more shifted by 24 would overflow an int. There is no bounds check, so
// the caller must make sure that off + 3 lies inside the buffer.
int32_t Word(const uint8_t* b, int off)
{
    return (int32_t)((uint32_t)b[off] | ((uint32_t)b[off + 1] << 8) | ((uint32_t)b[off + 2] << 16) |
                     ((uint32_t)b[off + 3] << 24));
}

// --- tables -------------------------------------------------------------------------------------

TEST(MatchLoadingTables, WindAndTemperatureByWeatherWithUnknownWeatherAsClear)
{
    // The row holds lowest and highest wind, then lowest and highest temperature. Weathers 3, -1
    // and 1000 must give the same numbers as weather 0, so a bad value still yields a usable row.
    struct Case {
        int weather;
        int row[4];
    } cases[] = {
        {0, {1, 4, 10, 30}}, {1, {1, 4, 5, 20}}, {2, {1, 4, -10, 0}},
        {3, {1, 4, 10, 30}}, {-1, {1, 4, 10, 30}}, {1000, {1, 4, 10, 30}},
    };
    for (const Case& c : cases) {
        const signed char* row = CGSMatchPlaying::WindTempRow(c.weather);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.row[i], row[i]) << "weather " << c.weather << " column " << i;
    }
}

TEST(MatchLoadingTables, CrowdStreamPerStadiumAndNoneOutsideTheTable)
{
    // The order follows no formula, so the whole table is written out. Stadiums 11 and 12 share
    // stream 2917.
    const int expected[16] = {2910, 2914, 2904, 2909, 2906, 2907, 2915, 2911,
                              2905, 2908, 2912, 2917, 2917, 2916, 2913, 2918};
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ(expected[s], CGSMatchPlaying::StadiumSoundStream(s)) << s;
    // Stadium 16 has no crowd stream although StadiumTextureNames knows textures for it, so
    // callers must be ready for -1 there.
    EXPECT_EQ(-1, CGSMatchPlaying::StadiumSoundStream(16));
    EXPECT_EQ(-1, CGSMatchPlaying::StadiumSoundStream(-1));
}

TEST(MatchLoadingTables, HistoryChallengePeriodByStartingMinute)
{
    // Pairs of minute and period, taken on both sides of the changes at 45, 90, 105 and 120. A
    // minute that equals a limit already belongs to the later period: 44 gives 1 and 45 gives 2.
    const int cases[][2] = {{0, 1}, {44, 1}, {45, 2}, {46, 2}, {89, 2}, {90, 3}, {104, 3},
                            {105, 4}, {119, 4}, {120, 5}, {200, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], CGSMatchPlaying::ChallengePeriod(c[0])) << "minute " << c[0];
}

TEST(MatchLoadingTables, StadiumTextureNames)
{
    using V = std::vector<std::string>;
    // The lists are compared as vectors, so the order of the names counts as well. For the old
    // stadiums night wins over weather: stadium 12 in rain is "_Dark" by day but "_night" at
    // night. Stadium 0 at night shows that the newer sets carry no night suffix. A stadium outside
    // the table gives an empty list.
    struct Case {
        const char* what;
        int stadium, weather, night;
        V names;
    } cases[] = {
        {"old stadium by day", 8, 0, 0, {"stadiumold\\stadium_08A.gtx", "stadiumold\\stadium_08B.gtx"}},
        {"old stadium in rain", 12, 1, 0, {"stadiumold\\stadium_12A_Dark.gtx", "stadiumold\\stadium_12B_Dark.gtx"}},
        {"old stadium in snow", 8, 2, 0, {"stadiumold\\stadium_08A_Dark.gtx", "stadiumold\\stadium_08B_Dark.gtx"}},
        {"old stadium at night", 12, 1, 1,
         {"stadiumold\\stadium_12A_night.gtx", "stadiumold\\stadium_12B_night.gtx"}},
        {"new stadium without spots", 7, 0, 0,
         {"pvr\\Stadium_07A.pvr", "pvr\\Stadium_07B.pvr", "mea\\Stadium_07C_noe.pvr", "pvr\\Stadium_07F.pvr"}},
        {"spots O append K", 0, 0, 1,
         {"pvr\\Stadium_00A.pvr", "pvr\\Stadium_00B.pvr", "mea\\Stadium_00C_noe.pvr", "pvr\\Stadium_00F.pvr",
          "pvr\\Stadium_00K.pvr"}},
        {"stadium 14: K replaces B", 14, 0, 0,
         {"pvr\\Stadium_14A.pvr", "pvr\\Stadium_14K.pvr", "mea\\Stadium_14C_noe.pvr", "pvr\\Stadium_14F.pvr"}},
        {"stadium 3 from mea with its own C", 3, 0, 0,
         {"mea\\Stadium_03A.pvr", "mea\\Stadium_03B.pvr", "mea\\Stadium_03c.pvr", "mea\\Stadium_03F.pvr",
          "mea\\Stadium_03K.pvr"}},
        {"stadium 4 from mea", 4, 0, 0,
         {"mea\\Stadium_04A.pvr", "mea\\Stadium_04B.pvr", "mea\\Stadium_04c.pvr", "mea\\Stadium_04F.pvr"}},
        {"stadium 16: A and D", 16, 0, 0, {"pvr\\Stadium_16A.pvr", "pvr\\Stadium_16D.pvr"}},
        {"no stadium 17", 17, 0, 0, {}},
        {"no stadium -1", -1, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.names, CGSMatchPlaying::StadiumTextureNames(c.stadium, c.weather, c.night)) << c.what;
    EXPECT_EQ(14, CGSMatchPlaying::kPropTextureCount);
    // The first and last entries are pinned together with the count, so an entry added or dropped
    // in the middle shows up as a moved end.
    EXPECT_STREQ("pvr\\Cage.pvr", CGSMatchPlaying::kPropTextures[0]);
    EXPECT_STREQ("Glasses1.gtx", CGSMatchPlaying::kPropTextures[13]);
}

TEST(MatchLoadingTables, CommentBannerSheetPerLanguage)
{
    // The two lookups differ outside the first languages: index 6 falls back to English for the
    // sheet but names the Chinese picture in CommentImageName. Negative indices fall back to
    // English for the sheet too.
    EXPECT_EQ("feizi_EN", CGSMatchPlaying::CommentSheetName(0));
    EXPECT_EQ("feizi_SP", CGSMatchPlaying::CommentSheetName(4));
    EXPECT_EQ("feizi_AR", CGSMatchPlaying::CommentSheetName(5));
    EXPECT_EQ("feizi_EN", CGSMatchPlaying::CommentSheetName(6));
    EXPECT_EQ("feizi_EN", CGSMatchPlaying::CommentSheetName(-3));
    EXPECT_STREQ("feizi_CN", CGSMatchPlaying::CommentImageName(6));
    EXPECT_STREQ("feizi_JP", CGSMatchPlaying::CommentImageName(14));
    EXPECT_STREQ("feizi_KO", CGSMatchPlaying::CommentImageName(16));
    EXPECT_STREQ("feizi_AR", CGSMatchPlaying::CommentImageName(5));
    EXPECT_STREQ("feizi_EN", CGSMatchPlaying::CommentImageName(2));
}

// --- stage chaining (a game without window, match objects or menus) -------------------------

// Runs Initialize once per frame until loading ends; the frame it ended in.
int FramesToLoad(CGSMatchPlaying& state, std::vector<int>* stages = nullptr)
{
    // The cap lies well above the 6 + 207 = 213 frames that the longest load here takes, so a
    // stage that never finishes gives -1 instead of a hang.
    for (int frame = 1; frame <= 400; ++frame) {
        const bool done = state.Initialize();
        // Recorded after the call and before the exit, so stages[0] is the stage reached at the
        // end of frame 1 and the final frame has an entry as well.
        if (stages)
            stages->push_back(state.GetLoadStage());
        if (done)
            return frame;
    }
    return -1;
}

TEST(MatchLoadingStages, StagesChainWithinAFrameAndTheSoundStageCompletesOnCall207)
{
    CGame game;
    // A new game starts as the random demo match, which ends the state stage in one call; clearing
    // the flag selects the six-step path tested here.
    game.m_bRandomMatch = false;
    // The wait counter is static and outlives a state object, so a count left by another test
    // would shorten this one's 207 calls.
    CGSMatchPlaying::s_nSoundWait = 0;
    CGSMatchPlaying state(&game);
    std::vector<int> stages;
    const int frames = FramesToLoad(state, &stages);
    // Frames 1-6: the six steps of the state stage; in frame 6 the texture
    // stage and the first mesh call follow at once. Frame 7: the second mesh
    // call, the others, the matrices and the sound stage's first call. The
    // sound stage answers on its 207th call: frame 6 + 207.
    ASSERT_EQ(6 + CGSMatchPlaying::kSoundWaitCalls, frames);
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(0, stages[f]) << "frame " << f + 1;
    // Frame 6 stops in stage 2 because the meshes need two calls. Frame 7 makes the second one and
    // runs on to stage 5, the sound stage, which holds the state there until its wait is over.
    EXPECT_EQ(2, stages[5]);
    EXPECT_EQ(5, stages[6]);
    EXPECT_EQ(CGameState::PHASE_RUNNING, state.GetPhase());
    EXPECT_EQ(6, state.m_nStateCalls);
    EXPECT_EQ(2, state.m_nMeshCalls);
    // The wait starts again for the next match.
    EXPECT_EQ(0, CGSMatchPlaying::s_nSoundWait);
}

TEST(MatchLoadingStages, SoundStageAnswersNoEarlierThanItsCall207)
{
    CGame game;
    CGSMatchPlaying::s_nSoundWait = 0;
    CGSMatchPlaying state(&game);
    // Calls 1 to 206 must answer false. LoadingProgress gives the number of calls made so far, so
    // in this stage progress follows the sound wait.
    for (int call = 1; call < CGSMatchPlaying::kSoundWaitCalls; ++call) {
        ASSERT_FALSE(state.InitiaSound()) << "call " << call;
        EXPECT_EQ(call, state.LoadingProgress());
    }
    EXPECT_TRUE(state.InitiaSound());
    // The finishing call also puts the static counter back to zero; otherwise the next load would
    // begin with its wait already used up.
    EXPECT_EQ(0, CGSMatchPlaying::s_nSoundWait);
}

TEST(MatchLoadingStages, TheRandomDemoMatchEndsTheStateStageInOneCall)
{
    CGame game;
    ASSERT_TRUE(game.m_bRandomMatch);
    CGSMatchPlaying::s_nSoundWait = 0;
    CGSMatchPlaying state(&game);
    std::vector<int> stages;
    // The single state call happens in frame 1, which also reaches the first mesh call. The sound
    // stage is first called in frame 2, so loading ends in frame 1 + 207 = 208.
    ASSERT_EQ(1 + CGSMatchPlaying::kSoundWaitCalls, FramesToLoad(state, &stages));
    EXPECT_EQ(2, stages[0]);
    EXPECT_EQ(1, state.m_nStateCalls);
}

// --- on a booted game: the snapshot in the save file ------------------------------------------

class MatchLoadingGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        m_save = testsupport::MakeTempDir("match_loading");
        ASSERT_FALSE(m_save.empty());
        // Set after InitPathRoots and before the game is created, so the temporary folder is the
        // save location in force while the game starts and a player's own save file stays
        // untouched.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        CGame::MatchStart start;
        start.requested = true;
        start.cpu = true;
        start.length = 4;
        // The request is static, so it has to be in place before the game that should act on it is
        // created and initialised.
        CGame::SetStartRequest(start);
        m_game = new CGame();
        m_game->Initialize();
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // Match() and TM() without checking them first. TearDown still runs.
        ASSERT_TRUE(RunUntilRunning());
    }
    void TearDown() override
    {
        delete m_game;
        m_game = nullptr;
        // The start request and the continuing flag live outside the game object and survive its
        // deletion. Both are cleared here so that the next test does not begin with them set.
        CGame::SetStartRequest(CGame::MatchStart());
        MatchHost()->m_flags.continuingMatch = 0;
        InitPathRoots();
    }
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    bool RunUntilRunning()
    {
        // Two waits, each with its own cap: up to 120 frames to enter the match state, then up to
        // 400 for it to finish loading.
        for (int i = 0; i < 120 && m_game->GetCurrenGameState() != CGameState::GS_MATCH; ++i)
            Frame();
        // Match() is asked again every frame, because it turns null when the game leaves the match
        // state; the loop then ends and the result is false.
        for (int i = 0; i < 400 && Match() && Match()->GetPhase() != CGameState::PHASE_RUNNING; ++i)
            Frame();
        return Match() && Match()->GetPhase() == CGameState::PHASE_RUNNING;
    }
    // The cast is valid only while the match state is the current one, hence the check of the
    // state id first. Callers ask again after running frames instead of keeping the pointer.
    CGSMatchPlaying* Match()
    {
        return m_game->GetCurrenGameState() == CGameState::GS_MATCH
                   ? static_cast<CGSMatchPlaying*>(m_game->GetCurrenState())
                   : nullptr;
    }
    CTeamManager* TM() { return m_game->GetAIManager()->GetTeamManager(); }
    _NewMatchInfo* Info() { return m_game->GetAIManager()->GetDevice()->GetMatchInfo(); }
    std::string SavePath()
    {
        char path[1024];
        CRawFile::BuildPath(path, sizeof path, g_saveDataPath, CTournament::kSaveFileName);
        return path;
    }
    // A missing file yields an empty vector, which the size checks in the tests then catch. Binary
    // mode keeps the bytes and their offsets unchanged.
    std::vector<uint8_t> SaveFile()
    {
        std::ifstream in(SavePath(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void WriteSaveFile(const std::vector<uint8_t>& bytes)
    {
        // Truncating matters: without it a shortened copy would leave the old tail in place and
        // the short-file cases would still read a full snapshot.
        std::ofstream out(SavePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }
    // A match in the second half at 2 - 1 with a booking and a throw-in spot.
    void PlayIntoTheSecondHalf()
    {
        // The live match runs a little before its values are set. No frame runs between the
        // settings below and the caller's SaveMatch, so play cannot alter them.
        for (int i = 0; i < 30; ++i)
            Frame();
        _TeamShareStatus* s = TM()->GetShareStatus();
        s->m_eMatchState = MATCH_STATE_NORMAL;
        s->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        s->m_nPeriod = MATCH_PERIOD_SECOND_HALF;
        // Match time counts 12000 units to a minute, so this is 756000, minute 63, which fits the
        // second half.
        s->m_uMatchTime = 63 * 12000;
        TM()->GetTeam(0)->m_iGoals = 2;
        TM()->m_GoalRecords[0][1].m_nScorer = 4321;
        TM()->GetTeam(1)->m_iGoals = 1;
        TM()->GetTeam(1)->m_CardInfo[3].m_iYellowCards = 1;
        TM()->GetFigures(1).m_nCorners = 5;
        // The x of -40960 is followed through the tests: it is stored as the ball's position and
        // becomes the x of the throw-in on resuming. The z of 12288 is not kept for the restart.
        m_game->GetAIManager()->GetFootBall()->PutDownFootball(-40960, 12288);
    }

    std::string m_save;
    CGame* m_game = nullptr;
};

TEST_F(MatchLoadingGame, SnapshotIsWrittenAt513WithItsBriefAt5841AndRoundTrips)
{
    PlayIntoTheSecondHalf();
    const uint16_t home = Info()->m_nTeamID[0];
    const uint16_t away = Info()->m_nTeamID[1];
    const std::vector<uint8_t> before = SaveFile();
    // The comparison below reads the first 512 bytes of both files, so they must exist; hence
    // ASSERT and not EXPECT.
    ASSERT_GE(before.size(), 512u);

    Match()->SaveMatch();
    const std::vector<uint8_t> file = SaveFile();
    // The brief is five 32-bit words at 5841, so the file must reach 5841 + 5 * 4 = 5861 bytes
    // before any of them is read.
    ASSERT_GE(file.size(), (size_t)(5841 + 20));
    // The header before the snapshot is kept.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 512, file.begin()));
    // Offsets below count from this block: match status at 972, team 0 at 1900, team 1 at 3608. A
    // team takes 1708 bytes, so 3608 + 1708 = 5316 is where the ball follows. The status keeps its
    // state at 528 and its time at 552, and a team keeps its goals at 784.
    const uint8_t* block = file.data() + 513;
    EXPECT_EQ(home, (uint16_t)(block[_NewMatchInfo::kTeam0] | (block[_NewMatchInfo::kTeam0 + 1] << 8)));
    EXPECT_EQ(MATCH_STATE_NORMAL, Word(block, 972 + 528));
    EXPECT_EQ(63 * 12000, Word(block, 972 + 552));
    EXPECT_EQ(2, Word(block, 1900 + 784));
    EXPECT_EQ(1, Word(block, 3608 + 784));
    EXPECT_EQ(-40960, Word(block, 5316));
    // The brief repeats time, both team ids and both scores in that order. They must agree with
    // the block, since a brief that differs makes the load refuse the snapshot.
    const uint8_t* brief = file.data() + 5841;
    EXPECT_EQ(63 * 12000, Word(brief, 0));
    EXPECT_EQ(home, Word(brief, 4));
    EXPECT_EQ(away, Word(brief, 8));
    EXPECT_EQ(2, Word(brief, 12));
    EXPECT_EQ(1, Word(brief, 16));

    // Spoil the live match, then read the snapshot back.
    TM()->GetTeam(0)->m_iGoals = 0;
    TM()->m_GoalRecords[0][1].m_nScorer = 0xFFFF;
    TM()->GetTeam(1)->m_CardInfo[3].m_iYellowCards = 0;
    TM()->GetShareStatus()->m_uMatchTime = 5;
    // Picks an id that surely differs from the saved one, so finding home again proves that the
    // load restored it.
    Info()->m_nTeamID[0] = (uint16_t)(home == 1 ? 2 : 1);
    Match()->LoadMatch();
    // SnapshotRefusal is null when the last load was accepted and otherwise gives a reason.
    EXPECT_EQ(nullptr, Match()->SnapshotRefusal());
    EXPECT_EQ(home, Info()->m_nTeamID[0]);
    EXPECT_EQ(2, TM()->GetTeam(0)->m_iGoals);
    EXPECT_EQ(4321, TM()->m_GoalRecords[0][1].m_nScorer);
    EXPECT_EQ(1, TM()->GetTeam(1)->m_CardInfo[3].m_iYellowCards);
    EXPECT_EQ(5, TM()->GetFigures(1).m_nCorners);
    EXPECT_EQ(63u * 12000u, TM()->GetShareStatus()->m_uMatchTime);
    // The status's links are this program's match objects, not stored ones.
    EXPECT_EQ(TM(), TM()->GetShareStatus()->m_pTeamManager);

    // Resuming: a throw-in for team 1 at the saved x on the touch line.
    Match()->SetMatchContinueState();
    // The match was saved in normal play but resumes as a dead ball: the saved x is kept, z moves
    // from 12288 to 86016 on the line, and the placement is pending so that the players are set up
    // first.
    const _TeamShareStatus* s = TM()->GetShareStatus();
    EXPECT_EQ(MATCH_STATE_THROW_IN, s->m_eMatchState);
    EXPECT_EQ(TM()->GetTeam(1), s->m_pAwardedTeam);
    EXPECT_EQ(-40960, s->m_nRestartX);
    EXPECT_EQ(86016, s->m_nRestartZ);
    EXPECT_EQ(PLACEMENT_STATE_PENDING, s->m_ePlacementState);
    MatchHost()->m_flags.continuingMatch = 0;
}

TEST_F(MatchLoadingGame, ContinuingResumesTheSavedMatchThroughTheLoadStages)
{
    PlayIntoTheSecondHalf();
    Match()->SaveMatch();
    m_game->m_bSavedMatch = true;
    m_game->SetGameState(CGameState::GS_MATCH);
    // The old match is already running, and RunUntilRunning would accept it at once if it were
    // still current. One frame is run first so that the requested change can take effect.
    Frame();
    ASSERT_TRUE(RunUntilRunning());
    // Both the game's request and the host's flag are used up by the load, so a later match does
    // not resume the same snapshot.
    EXPECT_FALSE(m_game->m_bSavedMatch);
    EXPECT_EQ(0, MatchHost()->m_flags.continuingMatch);
    EXPECT_EQ(nullptr, Match()->SnapshotRefusal());
    EXPECT_EQ(2, TM()->GetTeam(0)->m_iGoals);
    EXPECT_EQ(1, TM()->GetTeam(1)->m_iGoals);
    EXPECT_EQ(MATCH_PERIOD_SECOND_HALF, TM()->GetShareStatus()->m_nPeriod);
    EXPECT_EQ(MATCH_STATE_THROW_IN, TM()->GetShareStatus()->m_eMatchState);
    EXPECT_EQ(-40960, TM()->GetShareStatus()->m_nRestartX);
}

TEST_F(MatchLoadingGame, ShortCorruptOrForeignSnapshotsAreRefusedAndTheSaveFileIsKept)
{
    PlayIntoTheSecondHalf();
    Match()->SaveMatch();
    const std::vector<uint8_t> good = SaveFile();
    ASSERT_GE(good.size(), (size_t)(5841 + 20));
    // Each case damages its own copy of the good file. The short file ends 4000 bytes into the
    // block, inside team 1. The layout case changes the last word of team 1, 3608 + 1704, and the
    // brief case claims 7 home goals where the snapshot has 2. The lambdas capture nothing, so
    // they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(std::vector<uint8_t>&);
    } cases[] = {
        {"short file", [](std::vector<uint8_t>& f) { f.resize(513 + 4000); }},
        {"header only", [](std::vector<uint8_t>& f) { f.resize(512); }},
        {"weather 9", [](std::vector<uint8_t>& f) { f[513 + _NewMatchInfo::kWeather] = 9; }},
        {"period 7", [](std::vector<uint8_t>& f) { f[513 + 972 + 544] = 7; }},
        {"goals 60", [](std::vector<uint8_t>& f) { f[513 + 1900 + 784] = 60; }},
        {"another layout", [](std::vector<uint8_t>& f) { f[513 + 3608 + 1704] = 2; }},
        {"brief of another match", [](std::vector<uint8_t>& f) { f[5841 + 12] = 7; }},
        {"zeroed slot", [](std::vector<uint8_t>& f) { std::fill(f.begin() + 513, f.begin() + 5861, 0); }},
    };
    const uint16_t home = Info()->m_nTeamID[0];
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        WriteSaveFile(bad);
        // Live goals are set to 0 while the snapshot holds 2, so a load that copied part of the
        // data before refusing would be noticed.
        TM()->GetTeam(0)->m_iGoals = 0;
        Info()->m_nTeamID[0] = home;
        Match()->LoadMatch();
        EXPECT_NE(nullptr, Match()->SnapshotRefusal()) << c.what;
        EXPECT_EQ(0, TM()->GetTeam(0)->m_iGoals) << c.what;
        EXPECT_EQ(home, Info()->m_nTeamID[0]) << c.what;
        EXPECT_EQ(0, MatchHost()->m_flags.continuingMatch) << c.what;
        // Nothing of the save file is lost or changed by the refusal.
        EXPECT_EQ(bad, SaveFile()) << c.what;
    }

    // Through the load stages: the refused match starts fresh.
    std::vector<uint8_t> bad = good;
    // A value out of range in the match settings, with the rest of the snapshot and the brief left
    // intact.
    bad[513 + _NewMatchInfo::kDifficulty] = 17;
    WriteSaveFile(bad);
    m_game->m_bSavedMatch = true;
    m_game->SetGameState(CGameState::GS_MATCH);
    Frame();
    ASSERT_TRUE(RunUntilRunning());
    // The reason can still be read after loading has finished, while the request flag is cleared
    // as it is after a successful resume, so the refused snapshot is not tried again.
    EXPECT_NE(nullptr, Match()->SnapshotRefusal());
    EXPECT_FALSE(m_game->m_bSavedMatch);
    EXPECT_EQ(0, TM()->GetTeam(0)->m_iGoals);
    EXPECT_EQ(0, TM()->GetTeam(1)->m_iGoals);
    EXPECT_NE(MATCH_STATE_THROW_IN, TM()->GetShareStatus()->m_eMatchState);
    EXPECT_EQ(bad, SaveFile());
}

TEST_F(MatchLoadingGame, TheStoreRefusesSizesBeyondItsSlots)
{
    CTournament* store = CTournament::GetTournament();
    ASSERT_NE(nullptr, store);
    // One byte more than a snapshot, filled with a non-zero pattern so that stray writes would
    // show in the file comparison.
    std::vector<uint8_t> big(MatchSnapshot::kSize + 1, 0x55);
    const std::vector<uint8_t> before = SaveFile();
    // Refused sizes are one byte over either slot and zero; a null source is refused as well.
    // Saving answers false, while the loads below answer 0, a count of bytes.
    EXPECT_FALSE(store->SaveMatch(big.data(), (int)big.size()));
    EXPECT_FALSE(store->SaveMatchBrief(big.data(), MatchBrief::kSize + 1));
    EXPECT_FALSE(store->SaveMatch(big.data(), 0));
    EXPECT_FALSE(store->SaveMatch(nullptr, 10));
    EXPECT_EQ(before, SaveFile());
    EXPECT_EQ(0, store->LoadMatch(big.data(), (int)big.size()));
    EXPECT_EQ(0, store->LoadMatchBrief(big.data(), MatchBrief::kSize + 1));
    // A fresh file: its snapshot area is zero.
    std::vector<uint8_t> buf(MatchSnapshot::kSize, 0x55);
    // A full read returns the number of bytes. The buffer was filled with 0x55, so zeros in it can
    // only have come from the load.
    EXPECT_EQ((int)MatchSnapshot::kSize, store->LoadMatch(buf.data(), (int)buf.size()));
    EXPECT_EQ(std::vector<uint8_t>(MatchSnapshot::kSize, 0), buf);
}

TEST_F(MatchLoadingGame, LoadingSetsWindAndTemperatureFromTheWeatherRow)
{
    const _NewMatchInfo* info = Info();
    const signed char* row = CGSMatchPlaying::WindTempRow(info->m_nWeather);
    // Both ends of the row's ranges are allowed values. The weather is read from the loaded match,
    // so the test holds for whichever row was chosen.
    EXPECT_GE((int)info->m_nWind, row[0]);
    EXPECT_LE((int)info->m_nWind, row[1]);
    EXPECT_GE((int)info->m_nTemperature, row[2]);
    EXPECT_LE((int)info->m_nTemperature, row[3]);
    EXPECT_EQ(6, Match()->m_nStateCalls);
}

}  // namespace
