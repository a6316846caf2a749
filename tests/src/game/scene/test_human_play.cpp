// The human plays a friendly through the on-screen controls only. The game
// boots on the sample data into a human-versus-computer friendly at length
// setting 0 (the match clock at 120 times real time, which leaves the
// scripted play time for its pushes and its shot before full time) and runs
// on a stepped clock (33 ms a frame); the test
// touches the screen where the match HUD puts its virtual stick and its pass
// and shoot buttons, exactly as the window hands finger touches to the game,
// and reads the match's own records:
//  - the human's kick-off waits for the pass button and the tap on it plays
//    the pass (a pass event of the human side, kicked by the controlled
//    player);
//  - the stick moves the controlled player the way it is pushed, on the
//    pitch and on the screen as the broadcast camera films it;
//  - with the stick and the shoot button the human carries the ball up the
//    pitch and shoots (a shot in the human side's match record, by the
//    player the shoot button belonged to).
// The links from the touch controls to the match (g_inputHooks) that the
// game leaves unset are given stand-ins for the length of the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/m3d/GL3DCamera.h"
#include "src/game/EngineObjects.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/modes/Tournament.h"
#include "src/system/InputHooks.h"
#include "src/system/TouchScreen.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/KickOffScene.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/SteppedClockTestUtil.h"

namespace {

using matchtest::Projected;
using matchtest::s_now;

// Where the finger first lands on the stick (landscape pixels, x right, y
// down): inside the stick's area whether it floats or not.
const int kStickX = 133, kStickY = 377;
// How far the finger pushes the stick from its middle (pixels): past the
// dead zone, short of the sprint ring.
const int kPush = 55;
// Finger ids of the stick and of the two buttons.
enum { kStickFinger = 1, kPassFinger = 2, kShootFinger = 3 };

// Pitch (logic units, 2,560 a metre): the goal line, and how near it the
// human shoots: anywhere in the far third or so, since the computer side's
// tackles stop most carriers well before the area.
const int kGoalLineX = 135168;
const int kShootRange = 40 * 2560;

bool IsPassState(int s)
{
    return s == FOOTBALL_STATE_PASS || s == FOOTBALL_STATE_LONG_PASS || s == FOOTBALL_STATE_THROUGH_PASS ||
           s == FOOTBALL_STATE_LONG_PASS_FIRST || s == FOOTBALL_STATE_CROSS || s == FOOTBALL_STATE_PASS_10;
}

bool IsShotState(int s)
{
    return s == FOOTBALL_STATE_SHOOT || s == FOOTBALL_STATE_LOB_SHOOT || s == FOOTBALL_STATE_OVERHEAD;
}

// A finger on the landscape screen, delivered as the window delivers it.
void Finger(EngineObjects::TouchPhase phase, int x, int y, int id)
{
    EngineObjects::Touch(phase, (short)(320 - y), (short)x, id);
}

// A point of the screen (landscape pixels).
struct Spot {
    int x = 0, y = 0;
};

// The middle of a control's touch rectangle as the touch controls keep it
// this frame; the pass button's part above the sprint button when the two
// overlap.
Spot ControlSpot(int type)
{
    const short* r = TouchRegiion[type];
    int y1 = r[3];
    if (type == TOUCH_B && TouchRegiion[TOUCH_SPRINT][1] > r[1] && TouchRegiion[TOUCH_SPRINT][1] <= y1)
        y1 = TouchRegiion[TOUCH_SPRINT][1] - 1;
    return Spot{(r[0] + r[2]) / 2, (r[1] + y1) / 2};
}

// The links from the touch controls to the match that the game leaves
// unset get stand-ins here (the game's current state, the match state and
// the stick's exact angle for the local pad); returns the names of those
// that were missing.
std::string FillMissingInputHooks()
{
    std::string missing;
    if (!g_inputHooks.gameState) {
        g_inputHooks.gameState = [](CGame* game) { return game ? game->GetCurrenGameState() : 0; };
        missing += " gameState";
    }
    if (!g_inputHooks.matchState) {
        g_inputHooks.matchState = [](CGame* game) {
            CAIManager* ai = game ? game->GetAIManager() : nullptr;
            CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
            return tm ? (int)tm->GetShareStatus()->m_eMatchState : -1;
        };
        missing += " matchState";
    }
    if (!g_inputHooks.padSetDegree) {
        g_inputHooks.padSetDegree = [](CGame* game, int angle) {
            CAIManager* ai = game ? game->GetAIManager() : nullptr;
            CInputManager* inputs = ai ? ai->GetInputManager() : nullptr;
            if (CInput* in = inputs ? inputs->GetInput(0) : nullptr)
                in->SetDegree(angle);
        };
        missing += " padSetDegree";
    }
    return missing;
}

struct Kick {
    const CPlayer* kicker = nullptr;
    int ballState = 0;
};

// A human-versus-computer friendly run in-process, frame by frame.
class HumanMatch {
public:
    ~HumanMatch()
    {
        m_game.reset();
        CGame::SetStartRequest(CGame::MatchStart());
        if (m_gl)
            g_pGL = m_savedGL;
        m_gl.reset();
        InitPathRoots();
    }

    bool Boot(const std::string& dataDir, const std::string& saveDir)
    {
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s", dataDir.c_str());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", saveDir.c_str());
        m_savedGL = g_pGL;
        m_gl = std::make_unique<OpenGLES::OpenGLES2::OpenGLES20Context>();
        g_pGL = m_gl.get();
        CGame::MatchStart start;
        start.requested = true;
        start.cpu = false;
        start.length = 0;
        CGame::SetStartRequest(start);
        m_game = std::make_unique<CGame>();
        m_game->Initialize();
        // The menus that lead into the match move on as they are drawn.
        for (int i = 0; i < 600 && !Running(); ++i) {
            s_now += 33;
            m_game->Update();
            m_game->Paint();
        }
        if (!Running())
            return false;
        m_lastKicks = Ball()->GetStatus().m_nKickCounter;
        return true;
    }

    bool Running() const
    {
        if (!m_game || m_game->GetCurrenGameState() != CGameState::GS_MATCH)
            return false;
        auto* match = static_cast<CGSMatchPlaying*>(m_game->GetCurrenState());
        return match && match->GetPhase() == CGameState::PHASE_RUNNING;
    }

    // One frame of 33 ms; the kick it saw, if any, in *kick.
    bool Step(Kick* kick = nullptr)
    {
        s_now += 33;
        m_game->Update();
        // The game draws every frame; this match draws only where drawing
        // moves the match on: replays, and the camera's zoom at a kick-off
        // after a goal, which a human's tap on the pass button waits out.
        if (AI() && (AI()->m_bReplayPlaying ||
                     (AI()->GetKXCamera() && AI()->GetKXCamera()->GetCameraMode() == CAMERAMODE_KICKOFF_ZOOM)))
            m_game->Paint();
        ++m_frames;
        m_game->TakeMatchMoments();
        if (!Running() || !AI() || !Teams() || !Ball())
            return false;
        const int kicks = Ball()->GetStatus().m_nKickCounter;
        if (kick)
            *kick = Kick();
        if (kicks != m_lastKicks) {
            m_lastKicks = kicks;
            const _TeamShareStatus* s = Share();
            // The player who let the ball go: the last owner, else the last
            // kicker.
            if (kick) {
                kick->kicker = s->m_pLastBallOwner ? s->m_pLastBallOwner : s->m_pLastKicker;
                kick->ballState = Ball()->GetBallState();
            }
        }
        return true;
    }

    CGame* Game() const { return m_game.get(); }
    CAIManager* AI() const { return m_game->GetAIManager(); }
    CTeamManager* Teams() const { return AI() ? AI()->GetTeamManager() : nullptr; }
    CFootBall* Ball() const { return AI() ? AI()->GetFootBall() : nullptr; }
    _TeamShareStatus* Share() const { return Teams()->GetShareStatus(); }
    OpenGLES::OpenGLES2::OpenGLES20Context* GL() const { return m_gl.get(); }
    int Frames() const { return m_frames; }

    // The player the local pad steers.
    CPlayer* Controlled() const
    {
        CInputManager* inputs = AI() ? AI()->GetInputManager() : nullptr;
        CInput* in = inputs ? inputs->GetInput(0) : nullptr;
        return in ? in->GetAssociatePlayer() : nullptr;
    }

    // Shots in the match record of a side.
    int Shots(int side) const
    {
        const CTeam* team = Teams()->GetTeam(side);
        int n = 0;
        for (int r = 0; r < CTeam::kSquadSize; ++r)
            n += team->m_iOneMatchScore[r][PLY_SCORE_SHOT];
        return n;
    }

    bool OpenPlay() const
    {
        return Running() && Share()->m_eMatchState == MATCH_STATE_NORMAL && !AI()->m_bReplayPlaying;
    }

private:
    std::unique_ptr<CGame> m_game;
    std::unique_ptr<OpenGLES::OpenGLES2::OpenGLES20Context> m_gl;
    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
    int m_lastKicks = 0;
    int m_frames = 0;
};

// The stick under one finger: pushed by (dx, dy) pixels from its middle, or
// let go.
class Stick {
public:
    void Push(int dx, int dy)
    {
        if (!m_down) {
            Finger(EngineObjects::TOUCH_BEGAN, kStickX, kStickY, kStickFinger);
            m_down = true;
        }
        Finger(EngineObjects::TOUCH_MOVED, kStickX + dx, kStickY + dy, kStickFinger);
        m_x = kStickX + dx;
        m_y = kStickY + dy;
    }
    // Pushes toward a pitch direction (x right on the screen, z down).
    void PushToward(int wx, int wz)
    {
        const double n = std::sqrt((double)wx * wx + (double)wz * wz);
        if (n < 1.0) {
            Release();
            return;
        }
        Push((int)std::lround(kPush * wx / n), (int)std::lround(kPush * wz / n));
    }
    void Release()
    {
        if (m_down)
            Finger(EngineObjects::TOUCH_ENDED, m_x, m_y, kStickFinger);
        m_down = false;
    }

private:
    bool m_down = false;
    int m_x = kStickX, m_y = kStickY;
};

// A logic position through the broadcast camera's view and the projection
// the frame is drawn with.
Projected Project(HumanMatch& m, const M3DXVector3& pos)
{
    auto* match = static_cast<CGSMatchPlaying*>(m.Game()->GetCurrenState());
    match->UpdateCamera();
    m.Game()->GetGLCamera()->ApplyTransform();
    const float* proj = m.GL()->getMatrixStack().getProjectionMatrix();
    const M3DXMatrix view = m.Game()->GetKXCamera()->GetViewMatrix();
    return matchtest::ProjectPoint(view, proj, pos);
}

TEST(HumanPlay, TouchesPassMoveAndShoot)
{
    const std::string data = scenegltest::SampleDataDir();
    if (data.empty())
        GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
    ASSERT_TRUE(gltest::EglContext::Ready());
    matchtest::SteppedClockScope clock;

    const InputHooks savedHooks = g_inputHooks;
    struct HooksBack {
        InputHooks saved;
        ~HooksBack() { g_inputHooks = saved; }
    } hooksBack{savedHooks};

    HumanMatch m;
    ASSERT_TRUE(m.Boot(data, testsupport::MakeTempDir("human_play")));
    // The match is set up: what it left unset of the touch controls' links
    // is filled in.
    const std::string missing = FillMissingInputHooks();
    if (!missing.empty())
        std::printf("input hooks left unset by the game, stand-ins used:%s\n", missing.c_str());
    const int human = CTRL_TEAM_GAMEPLAY();
    ASSERT_TRUE(human == 0 || human == 1);

    // ---- The kick-off: the human's taker waits for the pass button.
    int frames = 0;
    while (frames < 4000) {
        ASSERT_TRUE(m.Step()) << "the match stopped before the kick-off";
        ++frames;
        const _TeamShareStatus* s = m.Share();
        if (s->m_eMatchState == MATCH_STATE_KICK_OFF && s->m_pBallOwner && s->m_pBallOwner == m.Controlled())
            break;
    }
    CPlayer* taker = m.Controlled();
    ASSERT_NE(taker, nullptr) << "no kick-off by the human side in " << frames << " frames";
    ASSERT_EQ(taker->m_pTeam->m_iTeamIndex, human);
    std::printf("kick-off ready after %d frames: side %d #%d\n", frames, human, taker->m_nSlot);
    // The buttons as the touch controls place them in this match; each spot
    // is taken by its own button.
    CTouchScreen* touch = m.Game()->GetTouchScreen();
    ASSERT_NE(touch, nullptr);
    const Spot passSpot = ControlSpot(TOUCH_B), shootSpot = ControlSpot(TOUCH_A);
    ASSERT_EQ(touch->GetTouchType(TouchPoint{(short)(320 - passSpot.y), (short)passSpot.x}), TOUCH_B);
    ASSERT_EQ(touch->GetTouchType(TouchPoint{(short)(320 - shootSpot.y), (short)shootSpot.x}), TOUCH_A);
    std::printf("pass button at (%d, %d), shoot button at (%d, %d)\n", passSpot.x, passSpot.y, shootSpot.x,
                shootSpot.y);
    // Untouched, nothing is kicked.
    for (int i = 0; i < 90; ++i) {
        Kick k;
        ASSERT_TRUE(m.Step(&k));
        ASSERT_EQ(k.kicker, nullptr) << "the human's kick-off went off by itself";
    }
    // A tap on the pass button (down, up two frames later) plays the pass.
    Kick pass;
    for (int i = 0; i < 30 && !pass.kicker; ++i) {
        if (i == 0)
            Finger(EngineObjects::TOUCH_BEGAN, passSpot.x, passSpot.y, kPassFinger);
        if (i == 2)
            Finger(EngineObjects::TOUCH_ENDED, passSpot.x, passSpot.y, kPassFinger);
        ASSERT_TRUE(m.Step(&pass));
    }
    ASSERT_EQ(pass.kicker, taker) << "the tap on the pass button did not kick off";
    EXPECT_TRUE(IsPassState(pass.ballState)) << "ball state " << pass.ballState;
    std::printf("pass: side %d #%d, ball state %d\n", human, taker->m_nSlot, pass.ballState);

    // ---- The stick: each push moves the controlled player that way, on the
    // pitch (right +x, up -z) and on the screen.
    struct Push {
        const char* name;
        int dx, dy;  // pixels on the screen, y down
    };
    const Push kPushes[] = {{"right", kPush, 0}, {"left", -kPush, 0}, {"up", 0, -kPush}, {"down", 0, kPush}};
    const int kSettleFrames = 35, kPushFrames = 15;
    // A push moves the player at least this far (logic units).
    const int kMinMove = 2560;
    Stick stick;
    int tried[4] = {}, right[4] = {}, seen[4] = {}, screenRight[4] = {};
    int round = 0;
    // A stoppage the human's side restarts (his keeper's goal kick, a throw)
    // waits for his pass button, as in the game: after two seconds out of
    // play the button is tapped, and again every three seconds.
    int outOfPlay = 0;
    for (int guard = 0; guard < 3000 && round < 32; ++guard) {
        if (!m.OpenPlay()) {
            stick.Release();
            ++outOfPlay;
            if (outOfPlay % 90 == 60)
                Finger(EngineObjects::TOUCH_BEGAN, passSpot.x, passSpot.y, kPassFinger);
            if (outOfPlay % 90 == 62)
                Finger(EngineObjects::TOUCH_ENDED, passSpot.x, passSpot.y, kPassFinger);
            ASSERT_TRUE(m.Step());
            continue;
        }
        if (outOfPlay % 90 >= 60 && outOfPlay % 90 < 62)
            Finger(EngineObjects::TOUCH_ENDED, passSpot.x, passSpot.y, kPassFinger);
        outOfPlay = 0;
        const int d = round % 4;
        const Push& push = kPushes[d];
        CPlayer* p = m.Controlled();
        if (!p) {
            ASSERT_TRUE(m.Step());
            continue;
        }
        // The player turns and gets going first (a dribbler holds his course
        // a moment before he turns); then the move is measured. A player
        // brought down by a foul lies there whatever the stick says: such a
        // push tells nothing of the stick and is not judged.
        auto steerable = [&m, p]() {
            return m.OpenPlay() && m.Controlled() == p &&
                   !(p->m_pCurState && p->m_pCurState->GetState() == PLAYER_STATE_FOUL);
        };
        if (!steerable()) {
            stick.Release();
            ASSERT_TRUE(m.Step());
            continue;
        }
        bool valid = true;
        for (int i = 0; i < kSettleFrames && valid; ++i) {
            stick.Push(push.dx, push.dy);
            ASSERT_TRUE(m.Step());
            valid = steerable();
        }
        const M3DXVector3 from = p->m_Move.m_vPos;
        for (int i = 0; i < kPushFrames && valid; ++i) {
            stick.Push(push.dx, push.dy);
            ASSERT_TRUE(m.Step());
            valid = steerable();
        }
        stick.Release();
        ++round;
        if (!valid)
            continue;
        const M3DXVector3 to = p->m_Move.m_vPos;
        // Both places as the camera films them now.
        const Projected sFrom = Project(m, from);
        const Projected sTo = Project(m, to);
        const int mx = to.x - from.x, mz = to.z - from.z;
        // Pushed sideways: +x or -x; up and down: -z or +z.
        const int along = push.dx != 0 ? (push.dx > 0 ? mx : -mx) : (push.dy > 0 ? mz : -mz);
        const int across = push.dx != 0 ? mz : mx;
        const double sx = sTo.x - sFrom.x, sy = sTo.y - sFrom.y;
        const double sAlong = push.dx != 0 ? (push.dx > 0 ? sx : -sx) : (push.dy > 0 ? -sy : sy);
        ++tried[d];
        if (along >= kMinMove && along > std::abs(across))
            ++right[d];
        // On the screen, judged while the player is in the picture.
        if (sFrom.InPicture() && sTo.InPicture()) {
            ++seen[d];
            if (sAlong > 0)
                ++screenRight[d];
        }
        std::printf("push %-5s #%d (%d, %d) -> (%d, %d): moved %d along, %d across; screen (%.2f, %.2f) -> "
                    "(%.2f, %.2f)\n",
                    push.name, p->m_nSlot, from.x, from.z, to.x, to.z, along, across, sFrom.x, sFrom.y, sTo.x, sTo.y);
    }
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(kPushes[d].name);
        // A push may meet a tackle or a fall: two in three must go the
        // pushed way.
        ASSERT_GE(tried[d], 2) << "too few pushes of the stick could be judged";
        EXPECT_GE(right[d] * 3, tried[d] * 2) << right[d] << " of " << tried[d] << " pushes moved the player that way";
        ASSERT_GE(seen[d], 1) << "no push of the stick was filmed";
        EXPECT_GE(screenRight[d] * 3, seen[d] * 2)
            << screenRight[d] << " of " << seen[d] << " pushes filmed moved the player that way on the screen";
    }

    // ---- The shot: the human carries the ball toward the goal with the
    // stick, chases it when it is not his, and holds and lets go the shoot
    // button within shooting range.
    const int shotsBefore = m.Shots(human);
    int shootHeld = -1;          // frames the shoot button has been held, -1 up
    const CPlayer* shooter = nullptr;
    int releasedAt = -1000;      // frame the shoot button was let go
    const CPlayer* shotBy = nullptr;
    int shotFrame = -1;
    int tapDown = -1;  // loop turn the pass button was touched
    for (int guard = 0; guard < 12000 && !shotBy; ++guard) {
        Kick k;
        const bool playing = m.OpenPlay();
        CPlayer* p = m.Controlled();
        if (shootHeld >= 0) {
            if (++shootHeld >= 8 || !playing) {
                Finger(EngineObjects::TOUCH_ENDED, shootSpot.x, shootSpot.y, kShootFinger);
                shootHeld = -1;
                releasedAt = m.Frames();
            }
        } else if (playing && p) {
            const _TeamShareStatus* s = m.Share();
            const M3DXVector3 at = p->m_Move.m_vPos;
            const int goalX = p->m_pTeam->m_bSide ? kGoalLineX : -kGoalLineX;
            if (s->m_pBallOwner == p) {
                const int ownX = p->m_pTeam->ConvertPos(at.x);
                if (ownX >= kGoalLineX - kShootRange && std::abs(at.z) < kShootRange) {
                    stick.PushToward(goalX - at.x, -at.z);
                    Finger(EngineObjects::TOUCH_BEGAN, shootSpot.x, shootSpot.y, kShootFinger);
                    shootHeld = 0;
                    shooter = p;
                } else {
                    stick.PushToward(goalX - at.x, -at.z / 2);
                }
            } else {
                const M3DXVector3 ball = m.Ball()->GetPosition();
                stick.PushToward(ball.x - at.x, ball.z - at.z);
            }
        } else {
            stick.Release();
            // The half-time break goes on as its screen's go-on would.
            if (m.Running() && m.Share()->m_eMatchState == MATCH_STATE_BETWEEN_PERIODS)
                static_cast<CGSMatchPlaying*>(m.Game()->GetCurrenState())->EndPeriodBreak();
            // A set piece of the human side waits for the pass button.
            const _TeamShareStatus* s = m.Share();
            if (p && (s->m_pBallOwner == p || s->m_pSetPieceTaker == p) && guard % 45 == 0)
                tapDown = guard;
        }
        if (tapDown == guard)
            Finger(EngineObjects::TOUCH_BEGAN, passSpot.x, passSpot.y, kPassFinger);
        if (tapDown >= 0 && tapDown + 2 == guard)
            Finger(EngineObjects::TOUCH_ENDED, passSpot.x, passSpot.y, kPassFinger);
        if (guard % 600 == 0) {
            const _TeamShareStatus* s = m.Share();
            std::printf("frame %d: state %d, ball owner side %d, controlled #%d at (%d, %d)\n", m.Frames(),
                        s->m_eMatchState, s->m_pBallOwner ? s->m_pBallOwner->m_pTeam->m_iTeamIndex : -1,
                        p ? p->m_nSlot : -1, p ? p->m_Move.m_vPos.x : 0, p ? p->m_Move.m_vPos.z : 0);
        }
        if (!m.Step(&k)) {
            stick.Release();
            if (!m.Running() && m.Game()->GetCurrenGameState() != CGameState::GS_MATCH)
                break;
            continue;
        }
        if (k.kicker && k.kicker->m_pTeam && k.kicker->m_pTeam->m_iTeamIndex == human && IsShotState(k.ballState) &&
            k.kicker == shooter && m.Frames() - releasedAt <= 30) {
            shotBy = k.kicker;
            shotFrame = m.Frames();
        }
    }
    stick.Release();
    ASSERT_NE(shotBy, nullptr) << "no shot of the human side after the shoot button";
    EXPECT_GT(m.Shots(human), shotsBefore) << "the shot is not in the human side's match record";
    std::printf("shot: side %d #%d at frame %d (%d frames after the shoot button was let go)\n", human,
                shotBy->m_nSlot, shotFrame, shotFrame - releasedAt);
}

// The match fills the touch controls' links to it when it is set up (turn
// on once the game does: the test above stands in for them meanwhile).
TEST(HumanPlay, MatchLinksTheTouchControls)
{
    const std::string data = scenegltest::SampleDataDir();
    if (data.empty())
        GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
    ASSERT_TRUE(gltest::EglContext::Ready());
    matchtest::SteppedClockScope clock;
    HumanMatch m;
    ASSERT_TRUE(m.Boot(data, testsupport::MakeTempDir("human_play_links")));
    ASSERT_NE(g_inputHooks.gameState, nullptr);
    ASSERT_NE(g_inputHooks.matchState, nullptr);
    ASSERT_NE(g_inputHooks.padSetDegree, nullptr);
    EXPECT_EQ(g_inputHooks.gameState(m.Game()), CGameState::GS_MATCH);
    EXPECT_EQ(g_inputHooks.matchState(m.Game()), m.Share()->m_eMatchState);
}

}  // namespace
