// The team manager's offside lines and offside calls.
#include "src/game/ai/match/TeamManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "src/game/ai/Device.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/FormationPositions.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "src/game/ai/setpiece/PlacementEntrance.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachCommand.h"
#include "src/game/scene/CoachInteraction.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/modes/DataBase.h"
#include "src/system/VarsManager.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/officials/RefereePoolCard.h"
#include "src/game/ai/officials/RefereePoolCorner.h"
#include "src/game/ai/officials/RefereePoolDecision.h"
#include "src/game/ai/officials/RefereePoolEntrance.h"
#include "src/game/ai/officials/RefereePoolFreeKick.h"
#include "src/game/ai/officials/RefereePoolGoalKick.h"
#include "src/game/ai/officials/RefereePoolHalfEnd.h"
#include "src/game/ai/officials/RefereePoolInteraction.h"
#include "src/game/ai/officials/RefereePoolKickOff.h"
#include "src/game/ai/officials/RefereePoolNormal.h"
#include "src/game/ai/officials/RefereePoolPenalty.h"
#include "src/game/ai/officials/RefereePoolReposition.h"
#include "src/game/ai/officials/RefereePoolSubstitution.h"
#include "src/game/ai/officials/RefereePoolThrowIn.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCommand.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/modes/Tournament.h"

#include "src/game/ai/match/TeamManagerHelpers.h"

using namespace team_manager_helpers;

// ---- offside --------------------------------------------------------------------------------

bool CTeamManager::IsPlayerOffside(CPlayer* p, signed char keepLine)
{
    // Positions are compared through the side's own ConvertPos, so the same tests serve both
    // directions of play. A player is offside when he is not behind the passer and stands more
    // than kOffsideMargin past the opponents' deepest available player.
    _TeamShareStatus& s = m_ShareStatus;
    if (s.m_eMatchState == MATCH_STATE_CORNER || s.m_eMatchState == MATCH_STATE_THROW_IN)
        return false;
    if (!p || !p->m_pTeam)
        return false;
    CTeam& own = *p->m_pTeam;
    CTeam* opp = own.m_pOpponent;
    // Without a passer nobody can be offside.
    CPlayer* passer = s.m_pBallOwner ? s.m_pBallOwner : s.m_pLastBallOwner;
    if (!passer || !opp)
        return false;
    const int px = own.ConvertPos(p->m_Move.m_vPos.x);
    const int bx = own.ConvertPos(passer->m_Move.m_vPos.x);
    if (px < bx)
        return false;
    // The line starts at 0, so opponents whose converted x is negative cannot pull it below that.
    // Slot 0 is not counted. With defenders at 1200 and 3000 the line is 3000, and only a player
    // past 3000 + kOffsideMargin is offside.
    int line = 0;
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* d = opp->GetPlayer(slot);
        if (!IsAvailable(d))
            continue;
        line = std::max(line, own.ConvertPos(d->m_Move.m_vPos.x));
    }
    if (px <= line + kOffsideMargin)
        return false;
    // The line is stored only when somebody is offside; otherwise the old value stays. The second
    // ConvertPos turns it back to pitch coordinates, which relies on the conversion being its own
    // inverse.
    if (keepLine)
        s.m_nOffsideLineX = own.ConvertPos(line);
    return true;
}

// Rebuilds the list of offside players of one side, indexed by slot. The list is cleared before
// the early returns, so a call that is not allowed to judge leaves it empty rather than stale.
void CTeamManager::FindAllOffsidePlayer(CTeam* side)
{
    _TeamShareStatus& s = m_ShareStatus;
    ClearPotentialOffsidePlayerList();
    if (!side || GetAIType() != AI_TYPE_NORMAL || s.m_eMatchState != MATCH_STATE_NORMAL || !s.m_pLastBallOwner)
        return;
    // UpdatePlacement writes this state at its own pace, so it can still name the restart just
    // after the match state has become normal. That keeps a ball coming straight from a throw-in,
    // goal kick or corner free of offside.
    const int driver = s.m_eDriverMatchState;
    if (driver == MATCH_STATE_THROW_IN || driver == MATCH_STATE_GOAL_KICK || driver == MATCH_STATE_CORNER) {
        s.m_nLastOffsideCheck = -1;
        return;
    }
    bool any = false;
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = side->GetPlayer(slot);
        if (!IsAvailable(p) || p == s.m_pLastBallOwner)
            continue;
        if (IsPlayerOffside(p, 1)) {
            s.m_pOffsidePlayers[slot] = p;
            any = true;
        }
    }
    // The mark ties the list to a moment: the replay head when there is an animation manager, the
    // frame counter otherwise, and -1 when nobody was offside.
    s.m_nLastOffsideCheck = any ? (m_pAnimationManager ? m_pAnimationManager->m_nReplayHead : s.m_nFrameCounter) : -1;
}

bool CTeamManager::IsInOffsidePlayerList(CPlayer* p)
{
    if (!p)
        return false;
    for (CPlayer* q : m_ShareStatus.m_pOffsidePlayers)
        if (q && q == p)
            return true;
    return false;
}

void CTeamManager::ClearPotentialOffsidePlayerList()
{
    for (CPlayer*& q : m_ShareStatus.m_pOffsidePlayers)
        q = nullptr;
}
