/*
 * Plays the scene in which an official shows a card. Start turns him to the player and puts him in
 * the stand, which Update takes as the sign that the card clip has not begun. The first update
 * starts that clip and restarts the clock; later ones stage the scene, give the player his
 * reaction at frame 27 and play the sounds at the end frame. The state never completes itself, so
 * it must be ended from outside.
 */
#include "src/game/ai/officials/RefereeState_RaiseCard.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCmd_Emotion.h"
#include "src/game/ai/states/PlayerState.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KXCamera.h"

namespace {

constexpr int kCardCameraMode = 30;
constexpr int kCardCommentCode = 31;
// Players this close to the spot are moved out of the card scene.
constexpr int kClearRadius = 29999;
constexpr int kClearStep = 10;
// The booked player's reaction, in 50 ms frames after the card clip began.
constexpr int kReactionFrame = 27;
// Commentary streams and crowd effects.
constexpr int kStreamWhatsDecision = 5044;
constexpr int kStreamYellowCard = 5048;
constexpr int kStreamRedCard = 4992;
constexpr int kStreamSentOff = 4996;
constexpr int kSfxNegativeA = 76;
constexpr int kSfxCheerA = 69;
constexpr int kSfxCheerB = 70;
constexpr int kSfxExcitementA = 72;
// Player gesture kinds of the scene.
constexpr int kEmotionFoulerStands = 22;
constexpr int kEmotionVictimSteps = 14;
constexpr int kEmotionBookedA = 9;
constexpr int kEmotionBookedB = 12;

void FaceEachOther(CReferee* chief, CPlayer* f)
{
    _RefereeMotionRecord& c = chief->m_Motion;
    const int a = CVectorHelper::DegreeFromCoordinate(f->m_Move.m_vPos.x - c.m_vPos.x, f->m_Move.m_vPos.z - c.m_vPos.z);
    c.m_nAngle = (uint16_t)a;
    c.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(a);
    // Half a turn is 32768 of 65536; the mask wraps the sum, so 40000 becomes 7232.
    const int b = (a + 32768) & 0xFFFF;
    f->m_Move.m_nAngle = (uint16_t)b;
    f->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(b);
}

}  // namespace

void CRefereeState_RaiseCard::Start(void* param)
{
    CRefereeState::Start(param);
    // A null parameter leaves the player, card and victim of the last start.
    if (param) {
        const _RefereeCardParam* p = static_cast<const _RefereeCardParam*>(param);
        m_pPlayer = p->m_pPlayer;
        m_nCard = p->m_nCard;
        m_pVictim = p->m_pVictim;
    }
    m_nFrame = 0;
    m_nMilliseconds = 0;
    m_nPrevFrame = 0;
    m_bSceneStaged = 0;
    if (!m_pReferee)
        return;
    _RefereeMotionRecord& m = *m_pMotion;
    if (m_pPlayer) {
        // The angle is rebuilt from the rounded direction, so both fields agree. With no player he
        // keeps his facing.
        const int d = CVectorHelper::DirFromCoordinate(m_pPlayer->m_Move.m_vPos.x - m.m_vPos.x,
                                                       m_pPlayer->m_Move.m_vPos.z - m.m_vPos.z);
        m.m_nDir = (uint16_t)d;
        m.m_nAngle = (uint16_t)CVectorHelper::DegreeFromDir(d);
    }
    m.m_nTargetSpeed = 0;
    m.m_vVelocity = M3DXVector3();
    m_pAction->m_nTime = 0;
    m_pReferee->SetBehavior(REFEREE_BEHAVIOR_STAND);
    MatchHost()->PlayMatchStream(kStreamWhatsDecision);
}

CTeam* CRefereeState_RaiseCard::GetBookingTeam()
{
    CTeam* t = m_pReferee->GetMatchStateTeam();
    return t ? t->m_pOpponent : nullptr;
}

CPlayer* CRefereeState_RaiseCard::GetLastFouler()
{
    CTeam* t = GetBookingTeam();
    // An index outside the field slots means no fouler, and Update then starts the card clip
    // without turning anyone.
    if (!t || t->m_iCardPlayer < 0 || t->m_iCardPlayer >= CTeam::kFieldPlayers)
        return nullptr;
    return t->GetPlayer(t->m_iCardPlayer);
}

void CRefereeState_RaiseCard::StageScene()
{
    CReferee* chief = m_pReferee;
    _TeamShareStatus* s = chief->m_pShareStatus;
    if (!s)
        return;
    CKXCamera* camera = s->m_pKXCamera;
    // Update calls this again and again, so a guard is needed: with a camera its mode decides, and
    // the scene is staged again if mode 30 has been left; without one the flag decides.
    if (camera && camera->GetCameraMode() == kCardCameraMode)
        return;
    if (!camera && m_bSceneStaged)
        return;
    m_bSceneStaged = 1;
    if (camera) {
        camera->PopCameraMode();
        camera->ResetStatus();
        camera->SetCardMode();
    }
    _RefereeMotionRecord& m = *m_pMotion;
    const M3DXVector3 spot(s->m_nRestartX, 0, s->m_nRestartZ);
    // The chief is put at his stored destination, not where he stands, so m_vDest must hold his
    // place in the scene.
    const M3DXVector3 c = m.m_vDest;
    M3DXVector3 d = spot - c;
    d.y = 0;
    chief->SetRotation(CVectorHelper::DegreeFromCoordinate(d.x, d.z));
    chief->SetPosition(&c);
    CPlayer* fouler = s->m_pFoulOffender;
    if (fouler) {
        if (fouler->m_pCurState)
            fouler->m_pCurState->SetComplete(true);
        _CmdParam_Emotion e;
        e.m_nEmotion = kEmotionFoulerStands;
        e.m_nDuration = 0;
        e.m_vTarget = fouler->m_Move.m_vPos;
        fouler->SetCommand(PLAYER_COMMAND_EMOTION, &e);
        // Mirrors the chief across the spot: with the chief at x 1000 and the spot at 3000, d is
        // 2000 and the fouler lands at 5000.
        const M3DXVector3 opposite = spot + d;
        fouler->SetPosition(&opposite);
        // Read after the chief has been turned, so the fouler faces back at him; 10000 gives
        // 42767.
        const int a = (m.m_nAngle + 32767) & 0xFFFF;
        fouler->m_Move.m_nAngle = (uint16_t)a;
        fouler->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(a);
    }
    CTeamManager* tm = s->m_pTeamManager;
    if (!tm)
        return;
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        // This loop leaves slot 0 alone, and a missing team ends it at once.
        for (int slot = 1; team && slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team->GetPlayer(slot);
            if (!p || p == fouler)
                continue;
            M3DXVector3 u(p->m_Move.m_vPos.x - spot.x, p->m_Move.m_vPos.y, p->m_Move.m_vPos.z - spot.z);
            // At 29999 from the spot a player is still moved; at 30000 he stays.
            if (u.Length() > kClearRadius)
                continue;
            u.Normalize();
            const M3DXVector3 to = p->m_Move.m_vPos + u * kClearStep;
            // The fouled player leaves by a command, and only when he has no state still running;
            // otherwise he stays put. The others are moved at once.
            if (p == s->m_pFouledPlayer) {
                if (!p->m_pCurState || p->m_pCurState->IsComplete()) {
                    _CmdParam_Emotion e;
                    e.m_nEmotion = kEmotionVictimSteps;
                    e.m_vTarget = to;
                    p->SetCommand(PLAYER_COMMAND_EMOTION, &e);
                }
            } else {
                p->SetPosition(&to);
            }
        }
    }
}

void CRefereeState_RaiseCard::PlayReaction()
{
    CTeam* opposed = GetBookingTeam();
    // Index 0 also stands when neither the booking team nor the player's team is known, so the
    // crowd then reacts as if team 0 were booked.
    int t = 0;
    if (opposed)
        t = opposed->m_iTeamIndex;
    else if (m_pPlayer && m_pPlayer->m_pTeam)
        t = m_pPlayer->m_pTeam->m_iTeamIndex;
    IMatchHost* host = MatchHost();
    if (m_nCard == 0)
        host->PlayMatchStream(kStreamYellowCard);
    else
        host->PlayMatchStream(Math::PresentationRandom(100) <= 50 ? kStreamRedCard : kStreamSentOff);
    if (t == 0) {
        host->PlayMatchSFX(kSfxNegativeA + Math::PresentationRandom(1));
    } else if (Math::PresentationRandom(2) == 0) {
        host->PlayMatchSFX(m_nCard == 0 ? kSfxCheerA : kSfxCheerB);
    } else {
        host->PlayMatchSFX(kSfxExcitementA + Math::PresentationRandom(1));
    }
}

void CRefereeState_RaiseCard::Update()
{
    if (!m_pReferee)
        return;
    CReferee* chief = m_pReferee;
    _RefereeMotionRecord& m = *m_pMotion;
    m_nMilliseconds += CReferee::GetFrameTime();
    m_nPrevFrame = m_nFrame;
    m_nFrame = m_nMilliseconds / 50;
    if (m.m_nBehavior == REFEREE_BEHAVIOR_STAND) {
        // First update: the chief and the fouler face each other and the
        // card comes out.
        if (CPlayer* f = GetLastFouler())
            FaceEachOther(chief, f);
        m.m_nTargetSpeed = 0;
        m.m_vVelocity = M3DXVector3();
        chief->SetBehavior(27);
        m_nFrame = m_nMilliseconds = m_nPrevFrame = 0;
        // Two below the frame count, so a 60-frame clip has its end frame at 58.
        m_nEndFrame = chief->GetClipFrameCount(REFEREE_ACTION_SHOW_CARD) - 2;
        return;
    }
    _TeamShareStatus* s = chief->m_pShareStatus;
    if (m_nFrame == 1 && s)
        s->m_nCommentEvent = kCardCommentCode;
    StageScene();
    // The previous frame is compared because several updates can fall in one 50 ms frame: at 20 ms
    // each, both 1360 and 1380 ms are frame 27, and only the first gives the command.
    if (m_nFrame == kReactionFrame && m_nPrevFrame != kReactionFrame && m_pPlayer) {
        _CmdParam_Emotion e;
        e.m_nEmotion = Math::Random(10000) <= 5000 ? kEmotionBookedA : kEmotionBookedB;
        e.m_nDuration = 0;
        e.m_vTarget = M3DXVector3();
        m_pPlayer->SetCommand(PLAYER_COMMAND_EMOTION, &e);
    }
    if (m_nFrame >= m_nEndFrame) {
        m.m_nTargetSpeed = 0;
        m.m_vVelocity = M3DXVector3();
        // The halt is repeated on each later update, but the sounds are played only on the first
        // one in the end frame.
        if (m_nFrame == m_nEndFrame && m_nPrevFrame != m_nFrame)
            PlayReaction();
    }
    // The card is held until the card pool or another pool moves on.
}
