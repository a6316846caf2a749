// A game booted on a data folder straight into a running CPU-versus-CPU
// friendly, drawing through its own ES 2.0 layer on the GL context that is
// current: both sides can be lined up for the kick-off and the scene filmed
// from any point. Shared by the whole-frame scene test and the scene drawing
// benchmark; the caller makes the GL context current first.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Paths.h"

namespace kickoffscene {

// Facings (16-bit turns) of the match logic: +x, -x and -z.
enum { kFacePlusX = 16384, kFaceMinusX = 49152, kFaceMinusZ = 32768 };
// Render units per metre.
const int kRenderPerMetre = 160;
// The frame's clip planes in render units: 1/16 scene unit and 20 scene
// units (512 m).
const int kNearPlane = 4096;
const int kFarPlane = 1310720;

class KickOffScene {
public:
    KickOffScene() = default;
    KickOffScene(const KickOffScene&) = delete;
    KickOffScene& operator=(const KickOffScene&) = delete;
    ~KickOffScene()
    {
        delete m_game;
        m_game = nullptr;
        CGame::SetStartRequest(CGame::MatchStart());
        if (m_gl) {
            g_pGL = m_savedGL;
            delete m_gl;
        }
        InitPathRoots();
    }

    // Boots the game on dataDir (with its saves under saveDir, both ending
    // in '/') into a friendly of the match length setting `length` (0-4,
    // 4 the shortest); true once the match runs.
    bool Boot(const std::string& dataDir, const std::string& saveDir, int length = 4)
    {
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s", dataDir.c_str());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", saveDir.c_str());
        m_savedGL = g_pGL;
        m_gl = new OpenGLES::OpenGLES2::OpenGLES20Context();
        g_pGL = m_gl;
        CGame::MatchStart start;
        start.requested = true;
        start.cpu = true;
        start.length = length;
        start.ratio = 1;
        CGame::SetStartRequest(start);
        m_game = new CGame();
        m_game->Initialize();
        for (int i = 0; i < 600 && !Running(); ++i) {
            m_game->Update();
            m_game->Paint();
        }
        return Running();
    }

    bool Running() const
    {
        if (!m_game || m_game->GetCurrenGameState() != CGameState::GS_MATCH)
            return false;
        auto* match = static_cast<CGSMatchPlaying*>(m_game->GetCurrenState());
        return match && match->GetPhase() == CGameState::PHASE_RUNNING;
    }

    CGame* Game() const { return m_game; }
    OpenGLES::OpenGLES2::OpenGLES20Context* GL() const { return m_gl; }
    CAIManager* AI() const { return m_game->GetAIManager(); }
    CTeamManager* Teams() const { return AI()->GetTeamManager(); }
    CAnimationManager* Presenter() const { return AI()->GetAnimationManager(); }

    // Both sides on their kick-off places (side 0 in the half at -x), the
    // ball on the centre spot, every player facing the other goal.
    void LineUpForKickOff()
    {
        enum { kCell = 8192 };
        CTeamManager* tm = Teams();
        tm->SetMatchState(MATCH_STATE_KICK_OFF, tm->GetTeam(0), 0, 0);
        for (int side = 0; side < 2; ++side) {
            CTeam* team = tm->GetTeam(side);
            for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
                CPlayer* p = team->GetPlayer(i);
                const M3DXVector3 pos(tm->GetPlayerInitalPosX(p), 0, team->ConvertPos(p->m_nBaseRow * kCell));
                Place(p, pos, pos.x < 0 ? kFacePlusX : kFaceMinusX);
            }
        }
        if (CFootBall* ball = AI()->GetFootBall())
            ball->m_RenderPos = M3DXVector3();
    }

    // Puts a player at a logic position with a facing, standing still
    // there for the presenter (no blend from an earlier place).
    static void Place(CPlayer* p, const M3DXVector3& logicPos, int facing)
    {
        p->SetPosition(logicPos);
        p->m_Move.m_nAngle = (uint16_t)facing;
        p->m_Action.m_vRenderPos = M3DXVector3(logicPos.x >> 4, logicPos.y >> 4, logicPos.z >> 4);
        p->m_Action.m_vPrevRenderPos = p->m_Action.m_vRenderPos;
        p->m_Action.m_nRenderAngle = (uint16_t)facing;
        p->m_Action.m_nBlendFrames = 0;
    }

    // Films target from eye (both in render units) for the next frame and
    // clears it to the background colour (RGB): the GL camera and the 3D
    // device's view (in scene units, as the match state hands it over each
    // frame), the viewport of width x height, the cleared buffers and the
    // model-view matrix with texturing and depth test on. What remains is
    // the presenter's drawing.
    void BeginFrame(const M3DXVector3& eye, const M3DXVector3& target, const float background[3], int width,
                    int height)
    {
        m_game->GetKXCamera()->ResetCameraModeStack();
        GL3DCamera* camera = m_game->GetGLCamera();
        camera->SetNearFarPlane(kNearPlane, kFarPlane);
        camera->SetLookAt(GLTvec3D{eye.x * 16, eye.y * 16, eye.z * 16},
                          GLTvec3D{target.x * 16, target.y * 16, target.z * 16});
        const float k = 1.0f / 4096.0f;
        M3DXMatrix deviceView;
        deviceView.LoadIdentity();
        deviceView.CameraLookAtRH(M3DXVector3f(eye.x * k, eye.y * k, eye.z * k),
                                  M3DXVector3f(target.x * k, target.y * k, target.z * k),
                                  M3DXVector3f(0.0f, 1.0f, 0.0f));
        m_game->GetM3DDevice2()->SetTransform(M3DTS_VIEW, &deviceView);
        m_gl->glViewport(0, 0, width, height);
        m_gl->glClearColor(background[0], background[1], background[2], 1.0f);
        m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_gl->glMatrixMode(GL_MODELVIEW);
        m_gl->glLoadIdentity();
        camera->ApplyTransform();
        m_gl->glEnable(GL_TEXTURE_2D);
        m_gl->glEnable(GL_DEPTH_TEST);
    }

private:
    CGame* m_game = nullptr;
    OpenGLES::OpenGLES2::OpenGLES20Context* m_gl = nullptr;
    OpenGLES::OpenGLESContext* m_savedGL = nullptr;
};

}  // namespace kickoffscene
