/*
 * Takes a player who has lost the ball through a reaction in the Foul state and holds him in this
 * command until it ends. OnCommand picks the reaction from the other player's tackle or, without a
 * parameter, from his own movement. UpdateCommand completes the command when the state has
 * finished or the 40 counted updates have run out.
 */
#include "src/game/ai/player/PlayerCmd_LoseBallInertia.h"

#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"

namespace {

enum {
    kStumbleFrames = 40,
    kFarFromOther = 4000,
    kFarFromBall = 4000,
    // Reactions handed to the Foul state.
    kReactionStaggerFast = 3,
    kReactionStagger = 2,
    kReactionStaggerFastTurned = 6,
    kReactionStaggerTurned = 7,
    kReactionStand = 8,
    kReactionSlowDown = 9,
    // Behaviours of a standing or covering player, and of running ones.
    kBehaviorStand = 0,
    kBehaviorCover = 6,
    kBehaviorRun = 2,
    kBehaviorFastRun = 3,
};

}  // namespace

void CPlayerCmd_LoseBallInertia::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_nFrames = kStumbleFrames;
    _State_Param_Foul rec;
    if (param) {
        const _CmdParam_LoseBallInertia& in = *static_cast<const _CmdParam_LoseBallInertia*>(param);
        m_bSlide = in.m_bSlide;
        m_pOther = in.m_pOther;
        m_bFlag = in.m_bFlag;
        m_nFoulDir = in.m_nDir;
        int reaction;
        M3DXVector3 d = m_pOther ? m_pOther->m_Move.m_vPos - m_pMove->m_vPos : M3DXVector3();
        // An opponent more than 4000 away causes no tackle reaction: the player slows down if
        // moving and stands otherwise. With no opponent given, the distance is not tested.
        if (m_pOther && d.Length() > kFarFromOther)
            reaction = m_pMove->m_nSpeed != 0 ? kReactionSlowDown : kReactionStand;
        else
            reaction = m_bSlide ? m_pPlayer->GetSlideTackleReaction(m_nFoulDir) : m_pPlayer->GetTackleReaction();
        if (m_pPlayer->m_pCurState && !m_pPlayer->m_pCurState->IsComplete())
            m_pPlayer->m_pCurState->SetComplete(true);
        rec.m_nReaction = reaction;
        rec.m_pFouler = m_pOther;
        rec.m_bMild = m_bFlag;
        rec.m_bSlide = (int8_t)(m_bSlide ? 1 : 0);
        rec.m_nDir = m_nFoulDir;
        rec.m_bNoCall = m_bFlag;
        rec.m_bSendingOff = 0;
        m_pPlayer->SetState(PLAYER_STATE_FOUL, &rec);
        return;
    }
    // Stumbling by his own momentum.
    m_bSlide = 0;
    m_pOther = nullptr;
    m_bFlag = 0;
    m_nFoulDir = -1;
    // A turn with the ball is allowed to finish; UpdateCommand gives the reaction afterwards.
    if (m_pMove->m_nState == PLAYER_STATE_TURNONWITHBALL)
        return;
    const int behavior = m_pMove->m_nBehavior;
    int reaction;
    // The order matters: behaviour 2 at running speed with the ball 5000 away only slows down,
    // while at 3000 it gets reaction 6.
    if (behavior == kBehaviorStand || behavior == kBehaviorCover || m_pMove->m_nSpeed < m_pMove->m_nSpeedWalk)
        reaction = kReactionStand;
    else if (m_pMove->m_nBallDist >= kFarFromBall)
        reaction = kReactionSlowDown;
    else if (behavior == kBehaviorRun || behavior == kBehaviorFastRun)
        reaction = kReactionStaggerFastTurned;
    else
        reaction = kReactionStaggerTurned;
    rec.m_nReaction = reaction;
    // With no opponent involved, the player is entered as his own fouler and the no-call flag is
    // set.
    rec.m_pFouler = m_pPlayer;
    rec.m_bMild = 1;
    rec.m_bSlide = 0;
    rec.m_nDir = -1;
    rec.m_bNoCall = 1;
    rec.m_bSendingOff = 0;
    m_pPlayer->SetState(PLAYER_STATE_FOUL, &rec);
}

void CPlayerCmd_LoseBallInertia::UpdateCommand()
{
    if (m_nFrames == 0) {
        SetComplete(true);
        return;
    }
    // A run with the ball is cut short, unlike a turn, so the test below can move on to the
    // reaction.
    if (m_pMove->m_nState == PLAYER_STATE_RUNTOWITHBALL && m_pPlayer->m_pCurState)
        m_pPlayer->m_pCurState->SetComplete(true);
    if (m_pPlayer->IsStateFinished()) {
        const int state = m_pMove->m_nState;
        // This is the delayed reaction. It sets the Foul state, so when that finishes the test
        // fails and the command completes.
        if (state == PLAYER_STATE_TURNONWITHBALL || state == PLAYER_STATE_RUNTOWITHBALL) {
            const _TeamShareStatus* share = m_pPlayer->m_pShare;
            // With the ball loose, the last owner stands in.
            CPlayer* owner = share ? (share->m_pBallOwner ? share->m_pBallOwner : share->m_pLastBallOwner) : nullptr;
            _State_Param_Foul rec;
            rec.m_nReaction = m_pMove->m_nSpeed <= m_pMove->m_nSpeedRun ? kReactionStaggerFast : kReactionStagger;
            rec.m_pFouler = owner;
            rec.m_bMild = m_pOther ? m_bFlag : 1;
            rec.m_bSlide = 0;
            rec.m_nDir = m_nFoulDir;
            rec.m_bNoCall = rec.m_bMild;
            rec.m_bSendingOff = 0;
            m_pPlayer->SetState(PLAYER_STATE_FOUL, &rec);
            return;
        }
        SetComplete(true);
    }
    --m_nFrames;
}
