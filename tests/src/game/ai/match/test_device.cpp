// The match device: the set-up record's defaults byte for byte, the order of
// one logic frame per kind of match (through a recording set of frame steps),
// the training hand-over, the frame-time factor and the training requests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"

namespace {

// Writes the low byte first, whatever the machine's own byte order; -1 becomes FF FF and 13
// becomes 0D 00. The caller must leave room for two bytes at the offset.
void PutShort(std::vector<uint8_t>& b, int off, int v)
{
    b[off] = (uint8_t)(v & 0xFF);
    b[off + 1] = (uint8_t)((v >> 8) & 0xFF);
}

// Four bytes, lowest first, so 2 becomes 02 00 00 00. The cast to unsigned keeps the shifts well
// defined for negative values.
void PutInt(std::vector<uint8_t>& b, int off, int v)
{
    for (int i = 0; i < 4; ++i)
        b[off + i] = (uint8_t)(((uint32_t)v >> (8 * i)) & 0xFF);
}

// Lets a test choose the one default that comes from the host instead of from the table or the
// random draws.
class OptionHost : public CHeadlessMatchHost {
public:
    uint8_t GetStoppageSceneOption() const override { return m_option; }
    uint8_t m_option = 0;
};

// The 972 bytes InitializeNewMatchInfo must write, built from the defaults
// table with the two random draws made in record order from the same seed.
std::vector<uint8_t> ExpectedDefaults(uint32_t seed, uint8_t option)
{
    // Seeding here leaves the generator advanced by two draws, so a caller must seed again before
    // running the real code.
    Math::SeedRandom(seed);
    // The draw is cut down to whole thousands and moved up by 5: a draw of 7321 gives 7 + 5 = 12.
    const int setup = Math::Random(10000) / 1000 + 5;
    // This has to stay the second draw. Exchanging the two would give both fields different values
    // for the same seed.
    const int outrage = Math::Random(49);
    // Starts from zeros, so a byte not set below is expected to be zero and not just left alone.
    std::vector<uint8_t> b(972, 0);
    PutShort(b, 0, setup);
    PutInt(b, 16, 1);
    PutShort(b, 42, 13);
    PutShort(b, 44, -1);
    PutShort(b, 46, -1);
    PutShort(b, 48, 3);
    PutShort(b, 50, 0);
    PutShort(b, 52, 1);
    // Two line-ups of 30 two-byte entries, at offsets 60 and 120. Each entry is a 2 followed by
    // its own index; the last one of the second line-up fills bytes 178 and 179, right before the
    // field at 180.
    for (int i = 0; i < 30; ++i) {
        b[60 + 2 * i] = 2;
        b[60 + 2 * i + 1] = (uint8_t)i;
        b[120 + 2 * i] = 2;
        b[120 + 2 * i + 1] = (uint8_t)i;
    }
    PutShort(b, 180, 0);
    PutShort(b, 182, 1);
    PutInt(b, 184, 2);
    PutInt(b, 188, 2);
    b[740] = (uint8_t)outrage;
    b[742] = 1;
    // The host's option is copied as it is, which is why the test runs with both 0 and 1.
    b[743] = option;
    return b;
}

}  // namespace

TEST(DeviceSetupRecord, DefaultsAreWrittenByteForByte)
{
    OptionHost host;
    // Registered before the record is filled, because one of its bytes is read through the host.
    SetMatchHost(&host);
    CDevice device;
    for (uint8_t option : {0, 1}) {
        host.m_option = option;
        for (uint32_t seed : {1u, 7u, 12345u, 0xDEADBEEFu}) {
            const std::vector<uint8_t> expected = ExpectedDefaults(seed, option);
            _NewMatchInfo info;
            // Fills the record with a pattern first, so that a byte the function forgets to write
            // shows up as a difference instead of passing as a lucky zero.
            std::memset(&info, 0xA5, sizeof info);
            // Repeats the seed, because building the expected bytes has already used up its draws.
            Math::SeedRandom(seed);
            device.InitializeNewMatchInfo(&info);
            // Compares the whole record, gaps between named fields included. It stops the test at
            // the first mismatch, as the range checks below would add nothing.
            ASSERT_EQ(0, std::memcmp(expected.data(), info.Bytes(), 972)) << "seed " << seed;
            EXPECT_GE(info.m_nSetupValue, 5);
            EXPECT_LE(info.m_nSetupValue, 15);
            EXPECT_LE(info.m_nRefereeOutrage, 49);
        }
    }
    // A null record means the device's own.
    Math::SeedRandom(3);
    device.InitializeNewMatchInfo(nullptr);
    // The host still holds the last option of the loop, so it is read from there instead of being
    // written out again.
    const std::vector<uint8_t> own = ExpectedDefaults(3, host.m_option);
    EXPECT_EQ(0, std::memcmp(own.data(), device.GetMatchInfo()->Bytes(), 972));
    // The host is a local object, so the global pointer is cleared before it goes out of scope.
    SetMatchHost(nullptr);
}

TEST(DeviceSetupRecord, NamedFieldsSitAtTheirOffsets)
{
    _NewMatchInfo info;
    // Clears the record, so that a non-zero byte found below can only come from the assignments.
    std::memset(&info, 0, sizeof info);
    // Four different bytes show both the place and the byte order: 04 must be at offset 16 and 01
    // at 19.
    info.m_nAIType = 0x01020304;
    info.m_nTeamID[1] = 0xBEEF;
    info.m_nFormation[0] = 23;
    // The last entry of the second line-up. Its slot is the second byte of the pair, hence offset
    // 120 + 2 * 29 + 1 = 179.
    info.m_LineUp[1][29].m_nSlot = 0x5A;
    info.m_Squad[1][0].m_Bytes[4] = 0x77;
    info.m_SlotByte[1][29] = 0x66;
    info.m_nChallenge = 0xFF;
    // The last field of the record: four bytes at 968 end exactly at its size of 972. The negative
    // value also checks that the reading keeps the sign.
    info.m_SnapTactic[4].m_nExtra = -2;
    const uint8_t* b = info.Bytes();
    EXPECT_EQ(0x04, b[16]);
    EXPECT_EQ(0x01, b[19]);
    EXPECT_EQ(0xEF, b[52]);
    EXPECT_EQ(0xBE, b[53]);
    EXPECT_EQ(23, info.GetShort(54));
    EXPECT_EQ(0x5A, b[120 + 59]);
    EXPECT_EQ(0x77, b[432 + 4]);
    EXPECT_EQ(0x66, b[702 + 29]);
    EXPECT_EQ(0xFF, b[744]);
    EXPECT_EQ(-2, info.GetInt(968));
}

namespace {

// Records every frame step; the answers it gives are set by the test.
class RecordingSteps : public IDeviceFrameSteps {
public:
    void CalGridCoordinates(int team) override { Log("grid" + std::to_string(team)); }
    void UpdateInfo() override { Log("info"); }
    void UpdateBallInfo() override { Log("ball"); }
    void UpdatePlacement() override { Log("placement"); }
    void UpdateRefereePool() override { Log("refpool"); }
    void UpdateRefereeAI(int i) override { Log("refai" + std::to_string(i)); }
    void UpdateRefereePosition(int i) override { Log("refpos" + std::to_string(i)); }
    // The questions return their scripted answers without being logged, so the expected lists hold
    // only steps that do work and do not depend on how often a question is asked.
    bool IsInteractionUIHelpMode() override { return helpMode; }
    void UpdateCoach(int team) override { Log("coach" + std::to_string(team)); }
    void UpdateTeamAI(int team) override { Log("teamai" + std::to_string(team)); }
    void UpdateAudiences() override { Log("crowd"); }
    void UpdatePlayerAI(int team, int slot) override { Log(P("ai", team, slot)); }
    void UpdateFatigue(int team, int slot) override { Log(P("fat", team, slot)); }
    void UpdatePosition(int team, int slot) override { Log(P("pos", team, slot)); }
    int GetMatchState() override { return matchState; }
    bool HasSubstitute() override { return substitute; }
    void UpdateSubstitutePlayerAI() override { Log("subai"); }
    void UpdateSubstitutePosition() override { Log("subpos"); }
    bool IsBallCaptured() override { return captured; }
    void ShoveAll() override { Log("shove"); }
    void UpdateTPTraining() override { Log("tp"); }
    void SwitchNextTrainingState() override { Log("switch"); }
    void AdvancePlayer(int team, int slot) override { Log(P("adv", team, slot)); }
    void AdvanceReferee(int i) override { Log("refadv" + std::to_string(i)); }
    void AdvanceCoach(int team) override { Log("coachadv" + std::to_string(team)); }
    void AdvanceSubstitute() override { Log("subadv"); }

    // Static, so the expected lists can build their entries with the same formatting. Slot 3 of
    // team 1 gives "ai1.3" for the AI step.
    static std::string P(const char* what, int team, int slot)
    {
        return std::string(what) + std::to_string(team) + "." + std::to_string(slot);
    }
    void Log(const std::string& s) { calls.push_back(s); }

    std::vector<std::string> calls;
    bool helpMode = false;
    // The default answers describe a plain frame: no help mode, no substitute and a free ball. A
    // test changes only what it is about.
    int matchState = 1;
    bool substitute = false;
    bool captured = false;
};

struct FrameCase {
    int aiType;
    bool referees;
    std::vector<std::string> teamPart;  // what follows the coaches
};

// The calls one frame must make, in order.
std::vector<std::string> ExpectedFrame(const FrameCase& c, bool coaches)
{
    // Builds the part shared by the logic frames, up to the last player. What follows the players
    // differs from test to test, so the caller appends it.
    std::vector<std::string> e = {"grid0", "grid1", "info", "ball", "placement"};
    if (c.referees) {
        e.push_back("refpool");
        // Each official thinks and then moves before the next one is handled, instead of all AI
        // first and all moves after.
        for (int i = 0; i < 4; ++i) {
            e.push_back("refai" + std::to_string(i));
            e.push_back("refpos" + std::to_string(i));
        }
    }
    // In help mode the coaches are left out, and only they.
    if (coaches) {
        e.push_back("coach0");
        e.push_back("coach1");
    }
    e.insert(e.end(), c.teamPart.begin(), c.teamPart.end());
    for (int team = 0; team < 2; ++team) {
        // The three steps of one player stay together, and the whole first team is done before the
        // second begins.
        for (int i = 0; i < 11; ++i) {
            e.push_back(RecordingSteps::P("ai", team, i));
            e.push_back(RecordingSteps::P("fat", team, i));
            e.push_back(RecordingSteps::P("pos", team, i));
        }
    }
    return e;
}

// Type 0 alone runs the officials. Types 0 and 4 update both teams and the crowd, types 5 and 3
// only the first team, and type 1 goes straight on to the players.
const FrameCase kFrameCases[] = {
    {0, true, {"teamai0", "teamai1", "crowd"}},
    {1, false, {}},
    {4, false, {"teamai0", "teamai1", "crowd"}},
    {5, false, {"teamai0"}},
    {3, false, {"teamai0"}},
};

}  // namespace

TEST(DeviceLogicFrame, StepsRunInTheOrderOfEachKindOfMatch)
{
    CDevice device;
    for (const FrameCase& c : kFrameCases) {
        // Each kind of match runs with help mode off and on, to show that the mode affects the
        // coaches in the same way everywhere.
        for (bool help : {false, true}) {
            device.GetMatchInfo()->m_nAIType = c.aiType;
            RecordingSteps steps;
            steps.helpMode = help;
            device.RunLogicFrame(steps);
            std::vector<std::string> expected = ExpectedFrame(c, !help);
            // Body contact comes after all 22 players have moved, so it works on their final
            // positions for the frame.
            expected.push_back("shove");
            EXPECT_EQ(expected, steps.calls) << "AI type " << c.aiType << " help " << help;
        }
    }
}

TEST(DeviceLogicFrame, SubstituteAndHeldBallComeAfterThePlayers)
{
    CDevice device;
    device.GetMatchInfo()->m_nAIType = 0;
    struct Case {
        int state;
        bool substitute;
        bool captured;
        std::vector<std::string> tail;
    };
    // The substitute needs both state 20 and a substitute present; one without the other adds
    // nothing. A held ball is updated a second time once the players have moved, and before body
    // contact. With both conditions true the substitute comes first.
    const Case cases[] = {
        {20, true, false, {"subai", "subpos", "shove"}},
        {20, false, false, {"shove"}},
        {1, true, false, {"shove"}},
        {1, false, true, {"ball", "shove"}},
        {20, true, true, {"subai", "subpos", "ball", "shove"}},
    };
    for (const Case& c : cases) {
        RecordingSteps steps;
        steps.matchState = c.state;
        steps.substitute = c.substitute;
        steps.captured = c.captured;
        device.RunLogicFrame(steps);
        std::vector<std::string> expected = ExpectedFrame(kFrameCases[0], true);
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(expected, steps.calls) << "state " << c.state;
    }
}

TEST(DeviceLogicFrame, TrainingStepsEndTheFrame)
{
    CDevice device;
    // Type 5 is used for all cases, so only the training fields decide what follows body contact.
    device.GetMatchInfo()->m_nAIType = 5;
    struct Case {
        int state;
        int pending;
        int next;
        int counter;
        std::vector<std::string> tail;
    };
    // A switch needs a pending flag, a next state other than 0 and a counter above 60, so 61
    // switches and 60 does not. States 26 and 41 run the tutorial step as well, and in state 41 it
    // comes before the switch.
    const Case cases[] = {
        {1, 1, 4, 100, {}},               // no training: nothing after body contact
        {3, 1, 4, 61, {"switch"}},
        {3, 1, 4, 60, {}},                // the counter must exceed 60
        {3, 0, 4, 61, {}},                // nothing pending
        {3, 1, 0, 61, {}},                // no next state
        {26, 0, 0, 0, {"tp"}},            // touch-pad tutorial
        {41, 1, 4, 99, {"tp", "switch"}},
        {25, 0, 0, 0, {}},                // state 25 is set up, not updated
    };
    for (const Case& c : cases) {
        // The device is shared by the cases, so all four training fields are set again each time
        // and nothing carries over.
        device.m_nTrainingState = (_TrainingState)c.state;
        device.m_bTrainingPending = (int8_t)c.pending;
        device.m_nNextTrainingState = (_TrainingState)c.next;
        device.m_nTrainingCounter = c.counter;
        RecordingSteps steps;
        device.RunLogicFrame(steps);
        // Takes as many calls from the end as the case expects. For an empty tail this comparison
        // is always true, and the check on the next lines does the work.
        const std::vector<std::string> tail(steps.calls.end() - (long)c.tail.size(), steps.calls.end());
        EXPECT_EQ(c.tail, tail) << "state " << c.state;
        // The call just before the tail must be body contact. This catches an extra step in
        // between, and for an empty tail it proves that body contact was the last call.
        EXPECT_EQ("shove", steps.calls[steps.calls.size() - c.tail.size() - 1]) << "state " << c.state;
    }
}

TEST(DeviceLogicFrame, AdvanceAndClientFrames)
{
    CDevice device;
    // Players of both teams first, then the four officials and the two coaches, with no thinking
    // steps among them.
    std::vector<std::string> advance;
    for (int team = 0; team < 2; ++team)
        for (int i = 0; i < 11; ++i)
            advance.push_back(RecordingSteps::P("adv", team, i));
    for (int i = 0; i < 4; ++i)
        advance.push_back("refadv" + std::to_string(i));
    advance.push_back("coachadv0");
    advance.push_back("coachadv1");
    for (int state : {1, 20}) {
        RecordingSteps steps;
        steps.matchState = state;
        // A substitute is present in both states, so only the match state decides whether it is
        // advanced.
        steps.substitute = true;
        device.RunAdvanceFrame(steps);
        std::vector<std::string> expected = advance;
        if (state == 20)
            expected.push_back("subadv");
        EXPECT_EQ(expected, steps.calls) << "state " << state;
    }

    // The client runs the officials' AI and the players' fatigue only.
    RecordingSteps client;
    device.RunClientFrame(client);
    std::vector<std::string> expected = {"refai0", "refai1", "refai2", "refai3"};
    for (int team = 0; team < 2; ++team)
        for (int i = 0; i < 11; ++i)
            expected.push_back(RecordingSteps::P("fat", team, i));
    // Comparing the full list also proves what is absent: no positions, no ball and no body
    // contact.
    EXPECT_EQ(expected, client.calls);
    RecordingSteps clientAdvance;
    device.RunClientAdvanceFrame(clientAdvance);
    EXPECT_EQ((std::vector<std::string>{"refadv0", "refadv1", "refadv2", "refadv3"}), clientAdvance.calls);
}

TEST(DeviceTiming, TimeBasedIncrement)
{
    CHeadlessMatchHost host;
    SetMatchHost(&host);
    struct Case {
        int ms;
        float expected;
    };
    // From 31 ms upward the factor is 1, even at 120 ms, so a slow frame never makes a step
    // larger. Shorter frames give the time divided by 33: 16 ms gives about 0.48. There is a small
    // jump, as 30 ms gives about 0.91 and 31 ms already gives 1.
    const Case cases[] = {{31, 1.0f}, {33, 1.0f}, {35, 1.0f}, {50, 1.0f}, {120, 1.0f},
                          {28, 28.0f / 33.0f}, {30, 30.0f / 33.0f}, {16, 16.0f / 33.0f}};
    for (const Case& c : cases) {
        host.SetFrameTime(c.ms);
        EXPECT_FLOAT_EQ(c.expected, getTimeBasedInc()) << c.ms << " ms";
    }
    host.SetFrameTime(28);
    // 28 / 33 is about 0.848, which rounds to the 0.85 given here.
    EXPECT_NEAR(0.85f, getTimeBasedInc(), 0.01f);
    SetMatchHost(nullptr);
}

TEST(DeviceTraining, RequestsBecomeTheTrainingType)
{
    CDevice device;
    struct Case {
        int requested;
        int tutorialFlag;
        int before;
        int returned;
        int state;
    };
    // Requests 0, 1, 4 and 5 come back unchanged and set state 1. Requests 7, 8 and 9 all come
    // back as type 5 and differ in the state: 7 gives 2 with the tutorial flag and 3 without it, 8
    // gives 11, and 9 keeps the state 13 that was there before.
    const Case cases[] = {
        {0, 0, 9, 0, 1},  {1, 0, 9, 1, 1}, {4, 0, 9, 4, 1}, {5, 0, 9, 5, 1},
        {7, 1, 9, 5, 2},  {7, 0, 9, 5, 3}, {8, 0, 9, 5, 11}, {9, 0, 13, 5, 13},
    };
    for (const Case& c : cases) {
        device.m_nTrainingState = (_TrainingState)c.before;
        // Counter, next state and pending flag start with the opposite of what is expected, so the
        // checks below can only pass if the call itself sets them.
        device.m_nTrainingCounter = 44;
        device.m_nNextTrainingState = (_TrainingState)6;
        device.m_bTrainingPending = 0;
        device.GetMatchInfo()->m_bFirstMatchTutorial = (uint8_t)c.tutorialFlag;
        EXPECT_EQ(c.returned, device.InitTrainingState((AI_TYPE)c.requested)) << c.requested;
        EXPECT_EQ(c.state, device.GetTrainingState()) << c.requested;
        EXPECT_EQ(0, device.m_nTrainingCounter);
        EXPECT_EQ(0, device.m_nNextTrainingState);
        EXPECT_EQ(1, device.m_bTrainingPending);
    }
}

TEST(DeviceTraining, LessonCompletion)
{
    CDevice device;
    // Completion is only counted for the current state, so the state is entered before the first
    // touch.
    device.SetTrainingState((_TrainingState)4);
    // Two touches are counted, the third completes.
    EXPECT_EQ(0, device.IsTrainingStateComplete((_TrainingState)4, 2));
    EXPECT_EQ(0, device.IsTrainingStateComplete((_TrainingState)4, 2));
    EXPECT_EQ(1, device.IsTrainingStateComplete((_TrainingState)4, 2));
    EXPECT_EQ(0, device.IsTrainingStateComplete((_TrainingState)4, 2));  // pending now
    // Another state is not counted.
    device.SetTrainingState((_TrainingState)5);
    // Waiting for a state other than the current one is refused.
    EXPECT_EQ(0, device.WaitTrainingStateComplete((_TrainingState)6));
    EXPECT_EQ(0, device.IsWaitingStateComplete((_TrainingState)5, 0));
    // The wait is accepted now that the states match, and the next call can then report completion
    // and leave the switch pending.
    EXPECT_EQ(1, device.WaitTrainingStateComplete((_TrainingState)5));
    EXPECT_EQ(1, device.IsWaitingStateComplete((_TrainingState)5, 1));
    EXPECT_EQ(1, device.m_bTrainingPending);
    device.SetNextTrainingState((_TrainingState)6);
    // Performs the pending switch: the next state becomes the current one and the pending flag is
    // cleared.
    device.SwitchNextTrainingState();
    EXPECT_EQ(6, device.GetTrainingState());
    EXPECT_EQ(0, device.m_bTrainingPending);
}

TEST(DeviceData, AccessorsStayInsideTheirTables)
{
    CDevice device;
    // Indices arrive from menus and from saved set-up records: outside the
    // tables they answer record 0 or 0, never memory beyond.
    EXPECT_EQ(device.GetTeamFormationInfo(0), device.GetTeamFormationInfo(24));
    EXPECT_EQ(device.GetTeamFormationInfo(0), device.GetTeamFormationInfo(-1));
    // Index 23 must be a record of its own; otherwise an accessor that always answered record 0
    // would pass the two checks above.
    EXPECT_NE(device.GetTeamFormationInfo(0), device.GetTeamFormationInfo(23));
    // One index past the end for the rows and one before the start for the columns, so both
    // directions are covered.
    EXPECT_EQ(0, device.GetRowGridLine(4));
    EXPECT_EQ(0, device.GetColumnGridLine(-1));
}

// The device is the store's source of formation positions while it lives:
// the slot flags the teams use and the line digits of the formation's name.
TEST(DeviceData, FormationPositionsForTheStore)
{
    // The device reads the generated formations from the sample archive.
    char savedRoot[sizeof g_moudlePath];
    // The root path and the resource manager are globals shared with other tests, so both are kept
    // here and put back at the end.
    std::memcpy(savedRoot, g_moudlePath, sizeof savedRoot);
    CResourceManager* savedManager = GetGameResourceManager();
    const char* data = std::getenv("TOLVANE_DATA_DIR");
    // Skipping here needs no restoring, as nothing has been changed yet. Ruling out an empty value
    // also keeps the look at the last character below inside the string.
    if (!data || !data[0])
        GTEST_SKIP() << "TOLVANE_DATA_DIR not set";
    // Adds the closing slash only if it is missing: "data" and "data/" both become "data/".
    std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s%s", data, data[std::strlen(data) - 1] == '/' ? "" : "/");
    CResFile archive;
    CResourceManager manager;
    if (!archive.Open("res.pak")) {
        // The root has already been changed at this point, so this way out has to put it back.
        std::memcpy(g_moudlePath, savedRoot, sizeof savedRoot);
        GTEST_SKIP() << "no sample res.pak";
    }
    manager.AddResFile(&archive, 1);
    // Installed before the device is created, because the device reads its formations from this
    // manager.
    SetGameResourceManager(&manager);

    EXPECT_EQ(nullptr, CTournament::GetFormationPositions());
    {
        // The inner block sets the lifetime of the device: there is no source before it, one
        // inside it and none after it.
        CDevice device;
        // The sample formations are there (a digit, not the empty record's 0).
        ASSERT_GE(device.GetTeamFormationInfo(0)->m_cDefenders, '1');
        ASSERT_LE(device.GetTeamFormationInfo(0)->m_cDefenders, '9');
        const IFormationPositions* source = CTournament::GetFormationPositions();
        ASSERT_NE(nullptr, source);
        // A team manager of its own, without the rest of the match, used only to turn a formation
        // into position flags for comparison.
        auto teams = std::make_unique<CTeamManager>();
        for (int formation = 0; formation < kFormationCount; ++formation) {
            FormationPositions got;
            ASSERT_TRUE(source->GetFormationPositions(formation, got));
            // A copy is passed on, so the device's own record cannot be changed by the conversion.
            _TeamFormation f = *device.GetTeamFormationInfo(formation);
            int flags[11] = {};
            teams->GetPlyDetailPosFlagFromTeamFormation(flags, &f);
            for (int i = 0; i < 11; ++i)
                EXPECT_EQ(flags[i], got.flags[i]) << formation << " " << i;
            // The record keeps the line sizes as characters and the store expects numbers: '4' -
            // '0' gives 4.
            EXPECT_EQ(f.m_cDefenders - '0', got.digits[0]);
            EXPECT_EQ(f.m_cMidfielders - '0', got.digits[1]);
            EXPECT_EQ(f.m_cForwards - '0', got.digits[2]);
        }
        FormationPositions none;
        // The first index past the table and a negative one must both be refused, instead of
        // falling back to record 0 as GetTeamFormationInfo does.
        EXPECT_FALSE(source->GetFormationPositions(kFormationCount, none));
        EXPECT_FALSE(source->GetFormationPositions(-1, none));
    }
    // The destroyed device must have withdrawn itself as the source, or the store would keep a
    // dangling pointer.
    EXPECT_EQ(nullptr, CTournament::GetFormationPositions());
    // The earlier manager is put back before the local one goes out of scope, and the archive is
    // detached while both still exist.
    SetGameResourceManager(savedManager);
    manager.RemoveResFile(&archive);
    std::memcpy(g_moudlePath, savedRoot, sizeof savedRoot);
}
