/*
 * Steps the coach interaction through its placement states on a timer. Both teams run such a pool
 * against one shared placement state, while each pool keeps its own timer. The punished side turns
 * its player to the chief referee and passes on the coach instruction; the timed steps after the
 * card belong to the other side, so the two pools do not both advance them. A foul graded as a
 * booking takes the longer path through the card and the touch wait, and each path ends in the
 * replay state.
 */
#include "src/game/ai/setpiece/PlacementInteraction.h"

#include <algorithm>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/officials/RefereePoolInteraction.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/Coach.h"

namespace {

enum { kCoachCommandCalm = 1 };

}  // namespace

int CPlacementInteraction::CoachCommandOf(int instruction)
{
    // Indexed by instruction: 3 gives command 8. The pending marker 255 falls outside the table
    // and gives 0, which SetCoachCommand takes as nothing to send.
    static const int kCommands[6] = {1, 2, 5, 8, 13, 18};
    return (instruction >= 0 && instruction < 6) ? kCommands[instruction] : 0;
}

bool CPlacementInteraction::IsPunishedSide() const
{
    const _TeamShareStatus* s = m_pTeam ? m_pTeam->m_pShareStatus : nullptr;
    // Without an awarded team this is false for both sides, so neither pool then acts as the
    // punished one.
    return s && s->m_pAwardedTeam && s->m_pAwardedTeam->m_pOpponent == m_pTeam;
}

void CPlacementInteraction::SetCoachCommand()
{
    CTeamManager* tm = m_pTeam ? m_pTeam->GetTeamManager() : nullptr;
    if (!tm)
        return;
    const int command = CoachCommandOf(tm->m_ucCoachInstruction);
    CTeam* user = tm->GetTeam(CTRL_TEAM_GAMEPLAY());
    if (!command || !user || !user->m_pCoach)
        return;
    COACH_COMMAND c;
    c.m_nCommand = command;
    user->m_pCoach->SetCommand(c);
}

void CPlacementInteraction::OnInitializeAction()
{
    if (!m_pTeam)
        return;
    CTeamManager* tm = m_pTeam->GetTeamManager();
    CPlayer* punished = CRefereePoolInteraction::GetPunishedPlayer(tm);
    if (punished && IsPunishedSide()) {
        CReferee* chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
        if (chief) {
            // From the player to the referee, so the angle turns the player toward him. The
            // heading is stored twice, as a fine angle and as a coarse direction, and both must
            // agree.
            const M3DXVector3 d = chief->m_Motion.m_vPos - punished->m_Move.m_vPos;
            const int a = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
            punished->m_Move.m_nAngle = (uint16_t)a;
            punished->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(a);
        }
    }
    // Everybody but the goalkeeper and the punished player leaves his job.
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = m_pTeam->GetPlayer(slot);
        if (p == punished || !p->m_Move.m_pPool)
            continue;
        p->m_Move.m_pPool->Remove(slot);
        ResetPlayer(p);
    }
}

void CPlacementInteraction::EndWithPlayer()
{
    CDevice* d = m_pTeam->GetDevice();
    const _NewMatchInfo* info = d ? d->GetMatchInfo() : nullptr;
    // The outrage must equal the limit exactly; without match info the scene simply ends. The
    // timer restarts only on the first branch, because the out-of-pitch state measures its own
    // duration from zero.
    if (info && info->m_bCoachProtestFlag && info->m_nRefereeOutrage == kOutrageLimit) {
        m_fTimer = 0.0f;
        SetPlacementState(PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH);
    } else {
        SetPlacementState(PLACEMENT_STATE_REPLAY);
    }
}

void CPlacementInteraction::Update()
{
    if (m_iCount <= 0 || !m_pTeam)
        return;
    if (m_pTeam->GetMatchState() != MATCH_STATE_INTERACTION) {
        Clean();
        return;
    }
    CTeamManager* tm = m_pTeam->GetTeamManager();
    CDevice* device = m_pTeam->GetDevice();
    _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
    // Without match info the grade is 0, so the foul counts as no booking and the shorter path is
    // taken.
    const int grade = info ? info->m_nLastFoulCard : 0;
    const bool booking = grade > 1;
    const bool punishedSide = IsPunishedSide();
    // Kept from before this frame's step, so the panel state can recognise an update that began
    // with a freshly reset timer.
    const float before = m_fTimer;
    m_fTimer += getTimeBasedInc();
    const float c = m_fTimer;
    switch (m_pTeam->m_pShareStatus->m_ePlacementState) {
    case PLACEMENT_STATE_WAITING:
        // The longer of the referee's walk and 91 frames: a walk of 60 still waits for 91, a walk
        // of 150 waits for 150.
        if (c > (float)std::max<int32_t>(g_nRefereeWalkFrame, kMinApproachFrames)) {
            if (!booking) {
                SetPlacementState(PLACEMENT_STATE_REPLAY);
            } else {
                m_fTimer = 0.0f;
                SetPlacementState(PLACEMENT_STATE_INTERACTION_WAIT_TOUCH);
            }
        }
        break;
    case PLACEMENT_STATE_INTERACTION_PANEL:
        if (!tm || tm->m_ucCoachInstruction == kNoInstruction)
            break;
        // The timer is past zero on later frames, which keeps the command from being sent again.
        if (before == 0.0f && punishedSide)
            SetCoachCommand();
        if (c > 1.0f) {
            CTeam* user = tm->GetTeam(CTRL_TEAM_GAMEPLAY());
            // Calm follows only a finished command. The state change below does not wait for that.
            if (user && user->m_pCoach && user->m_pCoach->IsCommandComplete()) {
                COACH_COMMAND calm;
                calm.m_nCommand = kCoachCommandCalm;
                user->m_pCoach->SetCommand(calm);
            }
            if (!booking) {
                EndWithPlayer();
            } else {
                m_fTimer = 0.0f;
                SetPlacementState(PLACEMENT_STATE_INTERACTION_CARD);
            }
        }
        break;
    case PLACEMENT_STATE_INTERACTION_CARD:
        if (!punishedSide && c > (float)g_nRefereeWalkFrame) {
            m_fTimer = 0.0f;
            SetPlacementState(PLACEMENT_STATE_INTERACTION_WAIT_TOUCH);
        }
        break;
    case PLACEMENT_STATE_INTERACTION_WAIT_TOUCH:
        if (!punishedSide && c > (float)kWithPlayerFrames)
            EndWithPlayer();
        break;
    case PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH:
        if (!punishedSide && c > (float)kWithCoachFrames) {
            if (info)
                info->m_bCoachProtestFlag = 0;
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        }
        break;
    default:
        break;
    }
}
