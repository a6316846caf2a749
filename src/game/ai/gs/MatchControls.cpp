// The human's on-screen controls in a match: the virtual pad with its shoot,
// pass and sprint buttons, the kick power gauge over the controlled player,
// the free-kick switch button and the defending side's free-kick wall choice.
#include "src/game/ai/GSMatchPlaying.h"

#include "engine/render/ASprite.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsGL.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/TouchScreen.h"
#include "src/system/VarsManager.h"

namespace {

enum {
    kVarSprintButton = 300,  // TEST_BUTTON: the sprint-button option
    kGaugeWidth = 40,
    kGaugeHeight = 10,
    kGaugeMaxValue = 90,
    kGaugeHoldOver = 10,
    kGaugeBackFrame = 99,
    kGaugeFillFrame = 54,
    kCameraPlacement = 4,
    kCameraReplay = 11,
    kShootKey = 0x800,
    kPassKey = 0x20,
};

// Direction key -> highlight animation, clockwise from up-left.
const struct {
    unsigned key;
    int anim;
} kPadHighlights[] = {
    {0x2, 2}, {0x4, 3}, {0x8, 4}, {0x40, 5}, {0x200, 6}, {0x100, 7}, {0x80, 8}, {0x10, 9},
};

// A button: its position, and frame / animation slot in both columns.
struct Button {
    int x, y;
    int idleFrame[2];
    int touchedSlot[2];
};
const Button kShoot = {560, 394, {20, 44}, {0, 6}};
const Button kPass = {740, 394, {22, 46}, {1, 7}};
const Button kSprint = {740, 394, {48, 50}, {8, 9}};
const int kPassRaisedY = 290;

void DrawButton(CGraphics* g, ASprite* ui, const Button& b, int y, bool touched, bool second)
{
    const int col = second ? 1 : 0;
    if (touched)
        ui->PaintAndUpdateCurrentAnimation(g, b.touchedSlot[col], b.x, y, 0, 0, 0);
    else
        ui->PaintFrame(g, b.idleFrame[col], b.x, y, 0, 0, 0);
}

CTeamManager* TeamManagerOf(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

CKXCamera* CameraOf(CGame* game)
{
    if (!game)
        return nullptr;
    if (CKXCamera* c = game->GetKXCamera())
        return c;
    return game->GetAIManager() ? game->GetAIManager()->GetKXCamera() : nullptr;
}

// Input 0's player.
CPlayer* LocalPlayer(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CInputManager* inputs = ai ? ai->GetInputManager() : nullptr;
    CInput* input = inputs ? inputs->GetInput(0) : nullptr;
    return input ? input->GetAssociatePlayer() : nullptr;
}

// Is the player drawn this frame (the scene presenter keeps no per-player
// visibility yet: every player counts as visible).
bool IsPlayerVisible(CPlayer* p) { return p != nullptr; }

}  // namespace

CPlayer* CGSMatchPlaying::LocalFocusPlayer()
{
    if (m_pGame && m_pGame->GetMultiPlayerManager() && !MatchHost()->IsMultiPlayerHost())
        return nullptr;
    return LocalPlayer(m_pGame);
}

void CGSMatchPlaying::DrawVirtualPad(CGraphics* g, ASprite* ui, const PadView& v)
{
    if (!g || !ui)
        return;
    g->m_color = 0xFFFFFFFFu;
    g->EnableBatch(false);
    if (v.stickMode == 1) {
        ui->PaintFrame(g, 32, v.centreX - 67, 238 - v.centreY, 0, 0, 0);
        ui->PaintFrame(g, 33, v.knobX - 37, 271 - v.knobY, 0, 0, 0);
    } else {
        ui->PaintModule(g, 0, 29, 278, 0);
        for (const auto& h : kPadHighlights)
            if (v.heldKeys & h.key)
                ui->PaintAFrame(g, h.anim, 0, 29, 280, 0, 0, 0);
    }
    g->EnableBatch(true);

    const int m = v.matchState;
    bool shootDrawn = false;
    if (m != MATCH_STATE_CORNER && m != MATCH_STATE_KICK_OFF) {
        const bool keeperOnly = v.focusIsKeeper && !v.focusIsTaker;
        shootDrawn = !keeperOnly || (m != MATCH_STATE_PENALTY && !v.shootOutMode);
        if (shootDrawn)
            DrawButton(g, ui, kShoot, kShoot.y, v.shootTouched, v.secondColumn);
    }
    const bool passDrawn = ((shootDrawn && m != MATCH_STATE_PENALTY) ||
                            m == MATCH_STATE_CORNER || m == MATCH_STATE_KICK_OFF) && !v.shootOutMode;
    if (passDrawn)
        DrawButton(g, ui, kPass, v.sprintSetting ? kPassRaisedY : kPass.y, v.passTouched, v.secondColumn);
    if (v.sprintButton && m != MATCH_STATE_KICK_OFF && m != MATCH_STATE_CORNER && m != MATCH_STATE_FOUL_FREE_KICK &&
        m != MATCH_STATE_PENALTY && !v.shootOutMode)
        DrawButton(g, ui, kSprint, kSprint.y, v.sprintTouched, v.secondColumn);
}

void CGSMatchPlaying::RenderVirtualPad()
{
    if (VarsManager::m_bVarSettingIsActivated)
        return;
    if (CGoalRatingManager* rating = CGoalRatingManager::GetInstance())
        if (rating->GetTotalScore() > 4.0f)
            return;
    if (!m_pGame)
        return;
    ASprite* ui = m_pInterfaceSprite;
    if (!ui && m_pGame->GetMenuFactory())
        ui = m_pGame->GetMenuFactory()->GetMenuSprite(MENU_SPRITE_INTERFACE);

    PadView v;
    if (CTouchScreen* ts = m_pGame->GetTouchScreen()) {
        v.stickMode = ts->m_nControlScheme == 1 ? 1 : 0;
        // Touch points are (u, v) = (320 - y, x).
        v.centreX = ts->m_nCenterV;
        v.centreY = ts->m_nCenterU;
        v.knobX = ts->m_nKnobV;
        v.knobY = ts->m_nKnobU;
    }
    for (const auto& h : kPadHighlights)
        if (m_pGame->IsKeyHold((int)h.key))
            v.heldKeys |= h.key;
    v.shootTouched = m_pGame->IsKeyHold(kShootKey);
    v.passTouched = m_pGame->IsKeyHold(kPassKey);
    CTeamManager* tm = TeamManagerOf(m_pGame);
    _TeamShareStatus* share = tm ? tm->GetShareStatus() : nullptr;
    v.matchState = share ? share->m_eMatchState : 0;
    v.shootOutMode = MatchHost()->m_flags.penaltyShootOutMode != 0;
    if (CPlayer* p = LocalPlayer(m_pGame)) {
        v.focusIsKeeper = p->m_nSlot == 0;
        v.focusIsTaker = share && share->m_pSetPieceTaker == p;
    }
    v.sprintButton = VarsManager::getVar(kVarSprintButton) != 0;
    v.sprintSetting = v.sprintButton;
    if (CKXCamera* camera = CameraOf(m_pGame))
        v.secondColumn = camera->m_ePlayMode != 0;
    DrawVirtualPad(m_pGame->GetGraphics(), ui, v);
}

int CGSMatchPlaying::GaugeValueOf(float power)
{
    const int p = (int)power;
    return p <= 4 ? 4 : p * kGaugeMaxValue / 100;
}

int CGSMatchPlaying::GaugeFillWidth(int value)
{
    if (value < 0)
        return 0;
    if (value > kGaugeMaxValue)
        value = kGaugeMaxValue;
    return value * kGaugeWidth / kGaugeMaxValue;
}

bool CGSMatchPlaying::GaugeRefreshes(int kind, int m)
{
    if (kind == POWERGUAGE_LONG_THROUGH || kind == POWERGUAGE_SHORT_PASS)
        return false;  // immediate kicks
    if (kind == POWERGUAGE_SHOOT && (m == MATCH_STATE_CORNER || m == MATCH_STATE_THROW_IN))
        return false;
    if (kind == POWERGUAGE_THROUGH && m == MATCH_STATE_CORNER)
        return false;
    if ((kind == POWERGUAGE_LONG_PASS || kind == POWERGUAGE_SHOOT || kind == POWERGUAGE_THROUGH) &&
        (m == MATCH_STATE_KICK_OFF || m == MATCH_STATE_GOAL))
        return false;
    return true;
}

void CGSMatchPlaying::GaugeOffset(int m, int cameraMode, int viewDistance, int* dx, int* dy)
{
    *dx = 0;
    *dy = 0;
    if (cameraMode != kCameraPlacement)
        return;
    if (m == MATCH_STATE_GOAL_KICK) {
        if (viewDistance < 2800)
            *dy = 140;
    } else if (m == MATCH_STATE_OFFSIDE_FREE_KICK || m == MATCH_STATE_FOUL_FREE_KICK) {
        *dy = 30;
    } else if (m == MATCH_STATE_PENALTY) {
        *dx = 80;
        *dy = 50;
    }
}

void CGSMatchPlaying::StepPowerGauge(CPlayer* f, bool shown, bool active, const _PowerGuage* r, int m)
{
    if (shown && active && r) {
        m_pGaugePlayer = f;
        m_nGaugeHoldOver = kGaugeHoldOver;
        if (GaugeRefreshes(r->kind, m))
            m_nGaugeValue = GaugeValueOf(r->power);
        return;
    }
    if (f == m_pGaugePlayer) {
        if (--m_nGaugeHoldOver < 0)
            m_nGaugeValue = 0;
    } else {
        m_nGaugeHoldOver = -1;
        m_nGaugeValue = 0;
    }
}

void CGSMatchPlaying::DrawPowerGauge(CGraphics* g, ASprite* pauseSheet, int anchorX, int anchorY, int dx,
                                     int dy) const
{
    if (!g || !pauseSheet || m_nGaugeValue == 0)
        return;
    const int x = anchorX - 20 + dx;
    const int y = anchorY - 70 - dy;
    g->SetClip(x, y, kGaugeWidth, kGaugeHeight);
    pauseSheet->PaintFrame(g, kGaugeBackFrame, x, y, 0, 0, 0);
    g->SetClip(x, y, GaugeFillWidth(m_nGaugeValue), kGaugeHeight);
    pauseSheet->PaintFrame(g, kGaugeFillFrame, x, y, 0, 0, 0);
    g->ResetClip();
}

void CGSMatchPlaying::RenderPowerGauge(CPlayer*)
{
    CTeamManager* tm = TeamManagerOf(m_pGame);
    if (!tm)
        return;
    _TeamShareStatus* share = tm->GetShareStatus();
    const int m = share->m_eMatchState;
    switch (m) {
    case MATCH_STATE_GOAL:
    case MATCH_STATE_THROW_IN:
    case MATCH_STATE_HALF_END:
    case MATCH_STATE_BETWEEN_PERIODS:
    case MATCH_STATE_ENTRANCE:
    case MATCH_STATE_UNUSED_16:
        return;
    default:
        break;
    }
    CKXCamera* camera = CameraOf(m_pGame);
    const int cameraMode = camera ? camera->GetCameraMode() : 1;
    if (cameraMode == kCameraReplay)
        return;
    if (m == MATCH_STATE_NORMAL && share->m_nPeriod == MATCH_PERIOD_SHOOT_OUT)
        return;
    if (m == MATCH_STATE_CORNER && share->m_bSubstitutionPending)
        return;

    CPlayer* f = GetFocusPlayer();
    if (!f)
        return;
    if (m == MATCH_STATE_PENALTY && (!share->m_pBallOwner || share->m_pBallOwner->m_pTeam != f->m_pTeam))
        return;
    CAIManager* ai = m_pGame->GetAIManager();
    CFootBall* ball = ai ? ai->GetFootBall() : nullptr;
    if (f->m_nSlot == 0 && ball && ball->GetCapture() == f)
        return;

    const bool shown = (f == share->m_pBallOwner || f->IsBallReceiver()) && IsPlayerVisible(f);
    _PowerGuage r;
    bool active = false;
    if (shown && f->m_pInput && f->m_pInput->GetPowerGuage()) {
        CActionPowerGuage* gauge = f->m_pInput->GetPowerGuage();
        active = gauge->m_bCharging || gauge->m_bReady;
        gauge->GetSyncPowerGuageResult(&r);
    }
    StepPowerGauge(f, shown, active, &r, m);

    if (m_nGaugeValue == 0)
        return;
    int dir = 0, ax = 0, ay = 0;
    GetArrowAnimInfo(f, dir, ax, ay);
    int dx = 0, dy = 0;
    GaugeOffset(m, cameraMode, camera ? camera->m_nDistance : 0, &dx, &dy);
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    DrawPowerGauge(m_pGame->GetGraphics(), factory ? factory->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr, ax, ay,
                   dx, dy);
}

void CGSMatchPlaying::RenderFreekickSwitchBtn()
{
    CTeamManager* tm = TeamManagerOf(m_pGame);
    ASprite* ui = m_pInterfaceSprite;
    if (!ui && m_pGame && m_pGame->GetMenuFactory())
        ui = m_pGame->GetMenuFactory()->GetMenuSprite(MENU_SPRITE_INTERFACE);
    CGraphics* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    if (!tm || !ui || !g)
        return;
    const int type = tm->GetShareStatus()->m_nRealtimeFreeKickType;
    if (type == 0 || type == 1)
        ui->PaintAndUpdateCurrentAnimation(g, type == 0 ? 3 : 4, 400, 60, 0, 0, 0);
}

int CGSMatchPlaying::FreekickDefenceChoice(unsigned heldKeys)
{
    if (heldKeys & kShootKey)
        return 0;
    if (heldKeys & kPassKey)
        return 1;
    return 2;
}

void CGSMatchPlaying::UpdateFreekickDefence()
{
    CTeamManager* tm = TeamManagerOf(m_pGame);
    if (!tm)
        return;
    _TeamShareStatus* share = tm->GetShareStatus();
    if (share->m_eMatchState != MATCH_STATE_FOUL_FREE_KICK || tm->SideIndex(share->m_pAwardedTeam) != 1)
        return;
    unsigned held = 0;
    if (m_pGame->IsKeyHold(kShootKey))
        held |= kShootKey;
    if (m_pGame->IsKeyHold(kPassKey))
        held |= kPassKey;
    share->m_nFreeKickDefence = FreekickDefenceChoice(held);
}
