// The goal replay and the saved replay, in the running game: the game boots
// on the sample data into a CPU-versus-CPU friendly and plays on a stepped
// clock (33 ms a frame) until the instant replay of the first goal has been
// shown. While play runs, every sample the presenter writes into its replay
// ring is copied aside as it is written (and checked to lie between the two
// captures it was mixed from); while the replay plays, each drawn frame must
// pose the ball and the players exactly as the copied sample under the
// replay cursor says, and the replayed samples must show the ball behind a
// goal line.
//
// The saved replay then goes the way of the replay screen: a record of the
// ring into a slot of the replay file in the test's save folder, read back
// into the first highlight record, applied, and played frame by frame: the
// ball must again follow the copied samples.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "src/game/ReplaySave.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/scene/ReplayRecord.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/KickOffScene.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/SteppedClockTestUtil.h"

namespace {

using matchtest::s_now;
using matchtest::SteppedClock;

enum {
    kRingFrames = CAnimationManager::kReplayFrames,
    // The goal line in render units (1/16 of a logic unit).
    kGoalLineRender = CFootBall::kGoalLineX >> 4,
    // Logic frames allowed before the first goal replay has been shown:
    // several whole matches of the shortest length.
    kFrameLimit = 60000,
    // Frames compared at the least.
    kMinCompared = 30,
    kSaveSlot = 3,
    // Open play before the test sends the ball toward a goal itself, and
    // the frames it waits between such attempts.
    kFirstPush = 600,
    kPushEvery = 240,
};

// The replay ring as this test saw it being written: the sample of each
// slot, copied when the presenter wrote it.
struct RingCopy {
    std::vector<_ReplayInfo_OneFrame> frames = std::vector<_ReplayInfo_OneFrame>(kRingFrames);
    std::vector<bool> written = std::vector<bool>(kRingFrames, false);
    int head = 0;
    int count = 0;
};

// What one run up to the end of the first goal replay found.
struct GoalRun {
    bool goal = false;            // the goal replay started
    bool replayEnded = false;     // and ran to its end
    int logicFrames = 0;
    int pushes = 0;               // times the test sent the ball at a goal
    int samplesWritten = 0;
    int samplesOutsideCaptures = 0;
    std::string firstOutside;
    int replayFrames = 0;         // frames drawn while the goal replay played
    int compared = 0;             // of them, compared with the copied ring
    int ballMismatches = 0;
    int playerMismatches = 0;
    std::string firstMismatch;
    int ringWritesDuringReplay = 0;
    int stepsSeen = 0;            // distinct cursor steps shown
    int maxAbsBallX = 0;          // among the replayed samples
    bool ballBehindGoalLine = false;
    bool ballCrossesGoalLine = false;  // one sample short of a goal line, the next beyond it
    RingCopy ringAtReplay;        // the copy when the replay started
    int liveBallAtStart[3] = {};  // the ball's render place as the replay started
    int liveBallAtEnd[3] = {};    // and once it had ended
};

int16_t Lo(int v) { return (int16_t)v; }

// The ball's render place as the ring stores it (16 bits an axis).
void RenderPlace(const CFootBall& ball, int out[3])
{
    out[0] = Lo(ball.m_RenderPos.x);
    out[1] = Lo(ball.m_RenderPos.y);
    out[2] = Lo(ball.m_RenderPos.z);
}

bool Between(int v, int a, int b)
{
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    return v >= lo - 1 && v <= hi + 1;
}

bool SameBall(const CFootBall& ball, const _ReplayInfo_OneFrame& f)
{
    return Lo(ball.m_RenderPos.x) == f.m_Ball.m_nPos[0] && Lo(ball.m_RenderPos.y) == f.m_Ball.m_nPos[1] &&
           Lo(ball.m_RenderPos.z) == f.m_Ball.m_nPos[2];
}

std::string Describe(const char* what, int step, int slot, const CFootBall& ball, const _ReplayInfo_OneFrame& f)
{
    char line[200];
    std::snprintf(line, sizeof line, "%s: step %d slot %d: ball (%d, %d, %d), sample (%d, %d, %d)", what, step, slot,
                  ball.m_RenderPos.x, ball.m_RenderPos.y, ball.m_RenderPos.z, f.m_Ball.m_nPos[0], f.m_Ball.m_nPos[1],
                  f.m_Ball.m_nPos[2]);
    return line;
}

// Players whose recorded action has a clip are posed at the recorded place.
int PlayerMismatches(CAnimationManager* presenter, const _ReplayInfo_OneFrame& f)
{
    int n = 0;
    for (int i = 0; i < _ReplayInfo_OneFrame::kPlayers; ++i) {
        const CPlayer* p = presenter->GetTablePlayer(i);
        const _ReplayPersonRecord& r = f.m_Players[i];
        if (!p || !IsReplayPlayerAction(r.m_nAction))
            continue;
        const M3DXVector3& pos = p->m_Action.m_vRenderPos;
        if (Lo(pos.x) != r.m_nX || Lo(pos.y) != r.m_nY || Lo(pos.z) != r.m_nZ || p->m_Action.m_nAction != r.m_nAction)
            ++n;
    }
    return n;
}

// Sends the ball rolling into the goal at the side of the pitch it is on:
// from 8 m out, at the near post's side of the keeper, about 20 m/s along
// the ground. The ball is taken from whoever holds it.
void RollBallTowardGoal(CFootBall* ball)
{
    const int side = ball->GetPosition().x < 0 ? -1 : 1;
    const M3DXVector3 from(side * (CFootBall::kGoalLineX - 8 * CFootBall::kUnitsPerMetre), 0, 6000);
    ball->ReleaseCapture();
    ball->SetPosition(from);
    ball->GetStatus().m_PrevPosition = from;
    ball->SetBallOutTo(FOOTBALL_STATE_DRIBBLE, side * (CFootBall::kNetBackX + 4000), 8000, 0, 2000, 60);
}

class GoalReplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string data = scenegltest::SampleDataDir();
        if (data.empty())
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        OS_SetTickSource(SteppedClock);
        m_saveDir = testsupport::MakeTempDir("goal_replay");
        ASSERT_FALSE(m_saveDir.empty());
        m_scene = std::make_unique<kickoffscene::KickOffScene>();
        ASSERT_TRUE(m_scene->Boot(data, m_saveDir));
    }
    void TearDown() override
    {
        m_scene.reset();
        OS_SetTickSource(nullptr);
        if (!m_saveDir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_saveDir, ignored);
        }
    }

    CGame* Game() const { return m_scene->Game(); }
    CAIManager* AI() const { return Game()->GetAIManager(); }

    // Copies the samples written since the last call into the ring copy.
    static void TakeNewSamples(CAnimationManager* presenter, RingCopy& copy, GoalRun& run, const int ballPrev[3],
                               const int ballCur[3])
    {
        const int head = presenter->m_nReplayHead;
        const int count = presenter->m_nReplayCount;
        if (count < copy.count) {
            // The ring was emptied (a new period): start the copy again.
            copy = RingCopy();
        }
        // At most one sample a logic frame: the write slot moved on by the
        // samples written.
        const int written = (head - copy.head + kRingFrames) % kRingFrames;
        for (int k = 0; k < written; ++k) {
            const int slot = (copy.head + k) % kRingFrames;
            copy.frames[slot] = presenter->m_ReplayRing[slot];
            copy.written[slot] = true;
            ++run.samplesWritten;
            // One sample in this logic frame: it was mixed from the capture
            // before the frame's logic and the one before that.
            if (written == 1) {
                const _ReplayBallRecord& b = copy.frames[slot].m_Ball;
                bool ok = true;
                for (int a = 0; a < 3; ++a)
                    ok = ok && Between(b.m_nPos[a], Lo(ballPrev[a]), Lo(ballCur[a]));
                if (!ok) {
                    if (run.samplesOutsideCaptures == 0) {
                        char line[200];
                        std::snprintf(line, sizeof line,
                                      "slot %d: sample (%d, %d, %d) not between (%d, %d, %d) and (%d, %d, %d)", slot,
                                      b.m_nPos[0], b.m_nPos[1], b.m_nPos[2], ballPrev[0], ballPrev[1], ballPrev[2],
                                      ballCur[0], ballCur[1], ballCur[2]);
                        run.firstOutside = line;
                    }
                    ++run.samplesOutsideCaptures;
                }
            }
        }
        copy.head = head;
        copy.count = count;
    }

    // Plays until the instant replay of the first goal has been shown to its
    // end, comparing every drawn replay frame with the copied ring.
    void PlayToFirstGoalReplay(GoalRun& run)
    {
        CGame* game = Game();
        CAnimationManager* presenter = AI()->GetAnimationManager();
        CFootBall* ball = AI()->GetFootBall();
        ASSERT_NE(presenter, nullptr);
        ASSERT_NE(ball, nullptr);
        RingCopy copy;
        copy.head = presenter->m_nReplayHead;
        copy.count = presenter->m_nReplayCount;
        // The ball's render place after the last two logic frames: the
        // capture taken at the start of a frame is the one after the
        // frame before.
        int prev[3] = {ball->m_RenderPos.x, ball->m_RenderPos.y, ball->m_RenderPos.z};
        int cur[3] = {prev[0], prev[1], prev[2]};
        std::vector<bool> stepShown(kRingFrames, false);
        bool inGoalReplay = false;
        int openPlay = 0;
        int lastX = -1;  // |x| of the ball in the last compared sample

        for (; run.logicFrames < kFrameLimit && !run.replayEnded; ++run.logicFrames) {
            s_now += 33;
            game->Update();
            if (game->GetCurrenGameState() != CGameState::GS_MATCH)
                break;
            CTeamManager* tm = AI()->GetTeamManager();
            const _TeamShareStatus* st = tm->GetShareStatus();
            if (!inGoalReplay) {
                // The samples this frame wrote came from the captures
                // before it: cur is the capture at the start of this frame.
                TakeNewSamples(presenter, copy, run, prev, cur);
                for (int a = 0; a < 3; ++a)
                    prev[a] = cur[a];
                if (AI()->m_bReplayPlaying && st->m_eMatchState == MATCH_STATE_GOAL &&
                    st->m_ePlacementState == PLACEMENT_STATE_REPLAY) {
                    inGoalReplay = true;
                    run.goal = true;
                    run.ringAtReplay = copy;
                    RenderPlace(*ball, run.liveBallAtStart);
                } else if (AI()->m_bReplayPlaying) {
                    // Another replay (a near miss): shown as the game does,
                    // not judged.
                    game->Paint();
                }
                if (!inGoalReplay) {
                    // No goal yet after a while of open play: the ball is
                    // sent into a goal (CPU sides score seldom).
                    const bool goals = tm->GetTeam(0)->m_iGoals + tm->GetTeam(1)->m_iGoals > 0;
                    if (st->m_eMatchState == MATCH_STATE_NORMAL && !AI()->m_bReplayPlaying && !goals &&
                        ++openPlay >= kFirstPush && (openPlay - kFirstPush) % kPushEvery == 0) {
                        RollBallTowardGoal(ball);
                        ++run.pushes;
                    }
                    // The logic moved the ball only when no replay plays.
                    cur[0] = ball->m_RenderPos.x;
                    cur[1] = ball->m_RenderPos.y;
                    cur[2] = ball->m_RenderPos.z;
                    continue;
                }
            }
            // The goal replay: the frame under the cursor is drawn, then the
            // cursor moves on.
            if (presenter->m_nReplayHead != copy.head || presenter->m_nReplayCount != copy.count)
                ++run.ringWritesDuringReplay;
            const int slot = presenter->m_nReplayCursor;
            const int step = presenter->m_nReplayCursorStep;
            game->Paint();
            ++run.replayFrames;
            if (!AI()->m_bReplayPlaying) {
                // The last drawn frame ended the replay and the live pose
                // came back.
                run.replayEnded = true;
                RenderPlace(*ball, run.liveBallAtEnd);
                break;
            }
            if (slot < 0 || slot >= kRingFrames || !copy.written[slot]) {
                ++run.ballMismatches;
                if (run.firstMismatch.empty())
                    run.firstMismatch = "cursor on slot " + std::to_string(slot) + " that holds no sample";
                continue;
            }
            const _ReplayInfo_OneFrame& f = copy.frames[slot];
            ++run.compared;
            if (step >= 0 && step < kRingFrames && !stepShown[step]) {
                stepShown[step] = true;
                ++run.stepsSeen;
            }
            if (!SameBall(*ball, f)) {
                ++run.ballMismatches;
                if (run.firstMismatch.empty())
                    run.firstMismatch = Describe("ball", step, slot, *ball, f);
            }
            if (PlayerMismatches(presenter, f) != 0) {
                ++run.playerMismatches;
                if (run.firstMismatch.empty())
                    run.firstMismatch = "players differ at step " + std::to_string(step);
            }
            const int x = std::abs((int)f.m_Ball.m_nPos[0]);
            if (x > run.maxAbsBallX)
                run.maxAbsBallX = x;
            if (x > kGoalLineRender)
                run.ballBehindGoalLine = true;
            if (lastX >= 0 && lastX <= kGoalLineRender && x > kGoalLineRender)
                run.ballCrossesGoalLine = true;
            lastX = x;
        }
    }

    std::unique_ptr<kickoffscene::KickOffScene> m_scene;
    std::string m_saveDir;
};

void ExpectGoalReplayShown(const GoalRun& run)
{
    ASSERT_TRUE(run.goal) << "no goal replay in " << run.logicFrames << " logic frames";
    ASSERT_TRUE(run.replayEnded) << "the goal replay did not end";
    EXPECT_EQ(run.samplesOutsideCaptures, 0) << run.firstOutside;
}

TEST_F(GoalReplay, DrawnFramesPoseTheRecordedSamples)
{
    GoalRun run;
    ASSERT_NO_FATAL_FAILURE(PlayToFirstGoalReplay(run));
    ASSERT_NO_FATAL_FAILURE(ExpectGoalReplayShown(run));
    std::printf("goal replay: shown after %d logic frames (%d pushes), %d samples written, %d frames drawn, "
                "%d compared (%d steps), furthest ball |x| %d (goal line %d)\n",
                run.logicFrames, run.pushes, run.samplesWritten, run.replayFrames, run.compared, run.stepsSeen,
                run.maxAbsBallX, (int)kGoalLineRender);
    EXPECT_GE(run.compared, kMinCompared);
    EXPECT_EQ(run.ballMismatches, 0) << run.firstMismatch;
    EXPECT_EQ(run.playerMismatches, 0) << run.firstMismatch;
    EXPECT_EQ(run.ringWritesDuringReplay, 0) << "samples were written while the replay played";
    // The whole ring is shown, oldest sample first, but for the last step:
    // reaching it ends the replay, and the last drawn frame (step count - 2)
    // is followed by the live pose coming back, so it cannot be compared.
    EXPECT_EQ(run.replayFrames, run.ringAtReplay.count - 1);
    EXPECT_EQ(run.stepsSeen, run.compared);
    EXPECT_EQ(run.compared, run.replayFrames - 1);
    // The live ball is back where it was when the replay began.
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(run.liveBallAtEnd[a], run.liveBallAtStart[a]) << "axis " << a;
    EXPECT_TRUE(run.ballCrossesGoalLine) << "no two replayed samples show the ball crossing a goal line";
    EXPECT_TRUE(run.ballBehindGoalLine) << "the replayed samples never show the ball beyond a goal line (furthest |x| "
                                        << run.maxAbsBallX << ")";
}

TEST_F(GoalReplay, SavedReplayPlaysTheSameFrames)
{
    GoalRun run;
    ASSERT_NO_FATAL_FAILURE(PlayToFirstGoalReplay(run));
    ASSERT_NO_FATAL_FAILURE(ExpectGoalReplayShown(run));
    CGame* game = Game();
    CAIManager* ai = AI();
    CAnimationManager* presenter = ai->GetAnimationManager();
    CFootBall* ball = ai->GetFootBall();
    const RingCopy& copy = run.ringAtReplay;
    // Nothing was sampled since the replay started.
    ASSERT_EQ(presenter->m_nReplayHead, copy.head);
    ASSERT_EQ(presenter->m_nReplayCount, copy.count);

    // The goal highlight the replay kept holds the same ring.
    {
        const _ReplayInHalfMatch* highlight = nullptr;
        for (int i = 0; i < CAnimationManager::kHighlights && !highlight; ++i)
            if (i < presenter->m_nGoalHighlights)
                highlight = presenter->GetHighlight(i);
        ASSERT_NE(highlight, nullptr) << "the goal replay kept no highlight";
        auto ring = std::make_unique<_ReplayRingBlock>();
        std::memcpy(ring.get(), highlight->m_Bytes + replayrec::kRing, sizeof *ring);
        EXPECT_EQ(ring->m_nCount, copy.count);
        EXPECT_EQ(ring->m_nWriteSlot, copy.head);
        int differ = 0;
        for (int s = 0; s < kRingFrames; ++s)
            if (copy.written[s] && std::memcmp(&ring->m_Frames[s].m_Ball, &copy.frames[s].m_Ball,
                                               sizeof(_ReplayBallRecord)) != 0)
                ++differ;
        EXPECT_EQ(differ, 0) << "goal highlight samples differ from the ring";
    }

    // Saved as the replay screen does: a zeroed record filled by the
    // presenter, written into a slot of the replay file.
    auto record = std::make_unique<_ReplayInHalfMatch>();
    std::memset(record.get(), 0, sizeof *record);
    presenter->SaveReplayInfo(record.get(), false);
    std::string why;
    ASSERT_TRUE(ValidateSavedReplay(record->m_Bytes, sizeof record->m_Bytes, &why)) << why;
    CReplaySave* store = game->GetReplaySave();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->SaveReplay(kSaveSlot, record.get(), replayrec::kSize), kSaveSlot);
    EXPECT_TRUE(store->GetSaveMap() & (1u << kSaveSlot));
    // The store is the file in the test's save folder.
    struct stat file {};
    ASSERT_EQ(stat((m_saveDir + "KX2011_REPLAY.REC").c_str(), &file), 0);
    EXPECT_GE((long)file.st_size, CReplaySave::SlotOffset(kSaveSlot + 1));

    // Read back into the first highlight record and applied.
    _ReplayInHalfMatch* target = presenter->GetHighlight(0);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(store->GetReplay(kSaveSlot, target, replayrec::kSize), 1);
    EXPECT_EQ(std::memcmp(target->m_Bytes, record->m_Bytes, replayrec::kSize), 0) << "the slot read back differs";
    presenter->StartReplayInHalfMatch();
    ASSERT_TRUE(presenter->ApplaySavedReplay(presenter->GetHighlight(0), true));
    ASSERT_EQ(presenter->m_nReplayCount, copy.count);

    // Played frame by frame: each drawn frame poses the copied sample
    // under the cursor.
    ai->StartReplay(0);
    ASSERT_TRUE(ai->m_bReplayPlaying);
    int compared = 0, mismatches = 0, playerMismatches = 0, behindGoalLine = 0;
    std::string first;
    for (int guard = 0; guard <= kRingFrames; ++guard) {
        const int slot = presenter->m_nReplayCursor;
        const int step = presenter->m_nReplayCursorStep;
        game->Paint();
        ASSERT_TRUE(slot >= 0 && slot < kRingFrames && copy.written[slot]) << "cursor on slot " << slot;
        const _ReplayInfo_OneFrame& f = copy.frames[slot];
        ++compared;
        if (!SameBall(*ball, f)) {
            ++mismatches;
            if (first.empty())
                first = Describe("saved replay ball", step, slot, *ball, f);
        }
        if (PlayerMismatches(presenter, f) != 0)
            ++playerMismatches;
        if (std::abs((int)f.m_Ball.m_nPos[0]) > kGoalLineRender)
            ++behindGoalLine;
        if (presenter->IsReplayCursorReachEnd())
            break;
        presenter->ForwardReplayCursor();
    }
    ai->EndReplay();
    std::printf("goal replay: saved replay in slot %d, %d frames compared, %d show the ball beyond a goal line\n",
                kSaveSlot, compared, behindGoalLine);
    EXPECT_EQ(compared, copy.count);
    EXPECT_EQ(mismatches, 0) << first;
    EXPECT_EQ(playerMismatches, 0) << "frames whose players differ from the copied samples";
    EXPECT_GT(behindGoalLine, 0);
}

}  // namespace
