// The team manager's substitutions.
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

// ---- substitutions ----------------------------------------------------------------------------

int CTeamManager::FindPlayerByTeamIDAndStIndex(int side, int squadIndex)
{
    if (side != 0 && side != 1)
        return -1;
    // Searches by squadRecord, the squad index now holding the slot, and not by member, the one
    // planned for it. A result of -1 therefore also tells callers that the squad member isn't on
    // the pitch, which DoSubstitution uses to spot a player coming from the bench.
    for (int k = 0; k < CTeam::kFieldPlayers; ++k)
        if (m_Team[side].m_LineUp[k].squadRecord == squadIndex)
            return k;
    return -1;
}

// Takes a squad index, not a line-up slot. A red card or a second yellow counts as sent off; an
// index outside the squad counts as not sent off.
bool CTeamManager::IsSquadMemberSentOff(int side, int squadIndex) const
{
    if (squadIndex < 0 || squadIndex >= CTeam::kSquadSize)
        return false;
    const _CardInfo& c = m_Team[side].m_CardInfo[squadIndex];
    return c.m_bRedCard != 0 || c.m_iYellowCards > 1;
}

// Keeps the user's control in step with a planned change. DoSubstitution passes line-up entry j,
// its present squad index c, the planned squad index p, and g, the field slot p holds now or -1.
// It acts only for the user's side, in a control mode above CONTROL_MODE_SIDE, and when p is the
// hero.
void CTeamManager::HeroSubstitution(int side, int j, int c, int p, int g)
{
    _NewMatchInfo* info = MatchInfo();
    if (!info || side != CTRL_TEAM_GAMEPLAY() || info->m_nControlMode <= CONTROL_MODE_SIDE || p != info->m_nHeroSlot)
        return;
    CTeam& team = m_Team[side];
    if (info->m_nControlMode == CONTROL_MODE_HERO) {
        if (g < 1) {
            // The hero leaves: the user watches.
            info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
            // The player is looked up through m_nControlSlot, so his input handle has to go before
            // the slot is set to -1.
            if (CPlayer* q = team.GetPlayer(info->m_nControlSlot))
                q->SetInputHandle(nullptr);
            info->m_nControlSlot = -1;
        } else {
            info->m_nControlSlot = (int16_t)g;
        }
    } else if (c != 0) {
        // The hero comes on: the user controls the field slot he takes.
        info->m_nControlMode = CONTROL_MODE_HERO;
        if (j < CTeam::kFieldPlayers)
            info->m_nControlSlot = (int16_t)j;
    }
    // The mode is read again because the branches above may have changed it.
    if (info->m_nControlMode > CONTROL_MODE_SIDE && m_pInputManager && m_pInputManager->GetInputCount() > 0) {
        if (CInput* pad = m_pInputManager->GetInput(0)) {
            // The link between pad and player is held on both sides, so the old holder and the pad
            // are both cleared before a new player gets the pad. Outside hero mode the pad is left
            // without a player.
            if (CPlayer* holder = pad->GetAssociatePlayer())
                holder->SetInputHandle(nullptr);
            pad->SetAssociatePlayer(nullptr);
            if (info->m_nControlMode == CONTROL_MODE_HERO)
                if (CPlayer* q = team.GetPlayer(info->m_nControlSlot))
                    q->SetInputHandle(pad);
        }
    }
}

// Checks and announces the planned changes, those entries whose squadRecord differs from member.
// It cancels the ones a sending-off forbids, sets availability and raises the shared flags, but
// leaves squadRecord alone; RealDoSubstitution later makes the plan final. Returns true if at
// least one change survived.
bool CTeamManager::DoSubstitution(bool rebuildKits)
{
    _TeamShareStatus& s = m_ShareStatus;
    // 1. In the hero's career the computer managers plan first.
    if (TourType() == kTourHeroCareer)
        RunHeroCareerManagers();
    // Cleared on each call, so the pending flag and the side mask describe this pass alone.
    s.m_bSubstitutionPending = 0;
    s.m_bCPUSubstitution = 0;
    s.m_nSubstitutionSides = 0;
    bool made = false;
    CInput* rememberedPad = nullptr;
    int rememberedSide = -1;
    for (int side = 0; side < kSides; ++side) {
        CTeam& team = m_Team[side];
        const int squad = std::min(team.GetSquadSize(), (int)CTeam::kSquadSize);
        for (int j = 0; j < squad; ++j) {
            _LineUpEntry& e = team.m_LineUp[j];
            const int c = e.squadRecord, p = e.member;
            if (c == p)
                continue;
            // Tells a move within the pitch (0 or more) from an arrival off the bench (-1).
            const int g = FindPlayerByTeamIDAndStIndex(side, p);
            const bool cOff = IsSquadMemberSentOff(side, c);
            const bool pOff = IsSquadMemberSentOff(side, p);
            if (cOff || pOff) {
                // Finds the other end of the sent-off player's move: the entry he is planned into
                // if he is c, or the entry he holds now if he is p. The value squad means no such
                // entry was found.
                int b = squad;
                for (int k = 0; k < squad; ++k) {
                    const _LineUpEntry& f = team.m_LineUp[k];
                    if (cOff ? f.member == c : f.squadRecord == p) {
                        b = k;
                        break;
                    }
                }
                // A sent-off player may not trade places across the line between pitch and bench,
                // nor move into slot 0. If he holds slot 5 and is planned into bench entry 13,
                // then j is 5 and b is 13, and the change is cancelled, so his side can't refill
                // the place. A swap between slots 4 and 7 passes.
                const bool cancel = (b >= 11 && j < 11) || (b < 11 && j >= 11) ||
                                    (b < 11 && j < 11 && ((pOff && j == 0) || (cOff && b == 0)));
                if (cancel) {
                    // Both ends go back to their present holders. In a plain swap the other entry
                    // then shows no difference, so the loop passes over it, and the continue keeps
                    // the cancelled change out of the flags.
                    e.member = e.squadRecord;
                    if (b < squad)
                        team.m_LineUp[b].member = team.m_LineUp[b].squadRecord;
                    continue;
                }
                // Availability belongs to the field slot, so it has to follow the sent-off player.
                // If he moves from slot 7 to slot 4, slot 7 becomes available here and slot 4 is
                // taken out of play below.
                if (b < 11 && pOff && !cOff)
                    if (CPlayer* q = team.GetPlayer(b))
                        q->SetAvailable(1);
            }
            if (j <= 10) {
                CPlayer* q = team.GetPlayer(j);
                if (q) {
                    if (pOff) {
                        q->SetAvailable(0);
                        // The slot that now stands for the sent-off player is also placed far from
                        // the origin along z.
                        q->SetPosition(M3DXVector3(0, 0, 124416));
                    } else {
                        q->SetAvailable(1);
                    }
                    // With several changed slots under user control, the last one found is
                    // remembered.
                    if (q->m_pInput) {
                        rememberedPad = q->m_pInput;
                        rememberedSide = side;
                    }
                }
                // The incoming player holds no field slot, so this is a real substitution and not
                // a reshuffle of positions.
                if (g < 0) {
                    s.m_bSubstitutionPending = 1;
                } else if (!cOff) {
                    // Skipped when c is sent off. In the swap of slots 7 and 4 above, the visit to
                    // slot 7 has g equal to 4, and enabling that slot would bring the sent-off
                    // player back into play.
                    if (CPlayer* r = team.GetPlayer(g))
                        r->SetAvailable(1);
                }
            } else {
                // For a bench entry, looks for the field slot its present holder is planned into.
                // A swap between two bench entries finds none and leaves the pending flag as it
                // was.
                for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                    if (team.m_LineUp[k].member == c) {
                        s.m_bSubstitutionPending = 1;
                        // The two statics hold different kinds of number: a field slot in the
                        // first, a squad index in the second. They keep one pair, so with several
                        // changes the last one found stands.
                        CPlacementSubstitution::s_nDownPlayerId = k;
                        CPlacementSubstitution::s_nUpPlayerId = p;
                        break;
                    }
                }
            }
            HeroSubstitution(side, j, c, p, g);
            made = true;
            s.m_bSubstitutionsMade = 1;
            // One bit per side: 1 for side 0, 2 for side 1, and 3 when both change.
            s.m_nSubstitutionSides |= 1 << side;
        }
    }
    // Clears the mask only on the side where a changed field slot had an input attached.
    if (made && rememberedPad && rememberedSide >= 0)
        m_Team[rememberedSide].m_iManualSwitchMask = 0;
    if (made && rebuildKits && s.m_pAnimationManager)
        s.m_pAnimationManager->BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
    return made;
}

// Makes the plan final in two passes. The first compares squadRecord with member to record who
// went off and who came on; the second loads the new players and copies member over squadRecord.
// The order matters, since that copy erases the differences the first pass reads. With loadPlayers
// false, the changes are recorded but the line-up keeps its plan.
void CTeamManager::RealDoSubstitution(bool loadPlayers)
{
    _TeamShareStatus& s = m_ShareStatus;
    m_Substitution = _SubstitutionRecord();
    int changes = 0;
    bool changed[2] = {false, false};
    for (int side = 0; side < kSides; ++side) {
        CTeam& team = m_Team[side];
        const int squad = std::min(team.GetSquadSize(), (int)CTeam::kSquadSize);
        // Below 12 entries there is nobody on the bench, so there is nothing to record.
        if (squad >= 12) {
            // Who comes on: the players planned into a field slot who are not
            // on the pitch now, in field-slot order. A planned change may move
            // a player from one field slot to another (a bench entry planned
            // twice, a bench entry's plan passed on to another), so the player
            // who left a bench entry is not always the one coming on, nor is
            // the player planned into the slot of the one going off.
            bool onPitch[CTeam::kSquadSize] = {}, staysOn[CTeam::kSquadSize] = {};
            for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                onPitch[team.m_LineUp[k].squadRecord % CTeam::kSquadSize] = true;
                staysOn[team.m_LineUp[k].member % CTeam::kSquadSize] = true;
            }
            int comingOn[CTeam::kFieldPlayers], comers = 0, next = 0;
            // Suppose slot 4 goes from player 4 to 15, and slot 9 from player 9 to 4. Player 4 is
            // already on the pitch, so the list holds just 15.
            for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                const int m = team.m_LineUp[k].member;
                if (m != team.m_LineUp[k].squadRecord && !onPitch[m % CTeam::kSquadSize])
                    comingOn[comers++] = m;
            }
            for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                const int c = team.m_LineUp[k].squadRecord;
                // In that example player 4 stays on and is skipped at slot 4. Player 9 is planned
                // into no field slot, so slot 9 yields the pair 9 off, 15 on.
                if (c == team.m_LineUp[k].member || staysOn[c % CTeam::kSquadSize])
                    continue;
                for (int j = CTeam::kFieldPlayers; j < squad; ++j) {
                    _LineUpEntry& bench = team.m_LineUp[j];
                    // The one going off must be planned into a bench entry; if none names him,
                    // nothing is recorded for his slot.
                    if (bench.member != c)
                        continue;
                    // Leavers and arrivals are paired in field-slot order. Once the list of
                    // arrivals is used up, the bench entry's present holder is taken instead.
                    const int in = next < comers ? comingOn[next++] : bench.squadRecord;
                    bench.chosen = 1;
                    // Pairs are filed under the slot of the player going off, which may differ
                    // from the slot the newcomer takes.
                    m_Substitution.m_nPairs[side][k][0] = c;
                    m_Substitution.m_nPairs[side][k][1] = in;
                    m_Substitution.m_nLastSide = side;
                    m_Substitution.m_nLastIn = in;
                    m_Substitution.m_nLastOut = c;
                    MatchEventLog::PlayerEvent("went_off", side, (uint16_t)team.m_SquadPlayers[c % CTeam::kSquadSize].PlayerID());
                    MatchEventLog::PlayerEvent("came_on", side,
                                               (uint16_t)team.m_SquadPlayers[in % CTeam::kSquadSize].PlayerID());
                    ++changes;
                    changed[side] = true;
                    // Added per substitution, so three changes while CheckExtraTime holds raise
                    // m_nAddedTime by 18000.
                    if (CheckExtraTime())
                        s.m_nAddedTime += 6000;
                    break;
                }
            }
        }
        // Worked out again after each side from running totals, so the value after side 1 stands.
        // The both-sides test comes first because one change on each side also makes changes equal
        // to 2, which would otherwise read as several on one side.
        if (changed[0] && changed[1])
            m_nSubstitutionSummary = SUBSTITUTION_BOTH_SIDES;
        else if (changes >= 2)
            m_nSubstitutionSummary = SUBSTITUTION_SEVERAL_ONE_SIDE;
        else if (changes == 1)
            m_nSubstitutionSummary = SUBSTITUTION_SINGLE;
        else
            m_nSubstitutionSummary = SUBSTITUTION_NONE;
    }
    for (int side = 0; side < kSides; ++side) {
        CTeam& team = m_Team[side];
        const int squad = std::min(team.GetSquadSize(), (int)CTeam::kSquadSize);
        if (!loadPlayers || squad <= 0)
            continue;
        for (int k = 0; k < squad; ++k) {
            _LineUpEntry& e = team.m_LineUp[k];
            // Only field slots with a new holder are reloaded; bench entries have no player object
            // to refresh here.
            if (k < CTeam::kFieldPlayers && e.squadRecord != e.member) {
                // The injury flags are kept by squad index, so the slot takes the newcomer's flag
                // in place of that of the player he replaces.
                if (CPlayer* q = team.GetPlayer(k))
                    q->m_bInjured = (int8_t)team.m_bInjured[e.member % CTeam::kSquadSize];
                team.LoadOnePlayerData(k, e.member);
            }
        }
        // Runs over the bench too, after the side's loading is done. With squadRecord equal to
        // member everywhere, the next DoSubstitution finds no change until a new plan is made.
        for (int k = 0; k < squad; ++k)
            team.m_LineUp[k].squadRecord = team.m_LineUp[k].member;
    }
    if (m_pInputManager)
        m_pInputManager->CalculateInputCountOfTeam();
    // Ends the cycle DoSubstitution opened when it set this flag, and does so even when
    // loadPlayers is false.
    s.m_bSubstitutionsMade = 0;
}

// Maps a match state to its dead-ball pool. A result of -1 means the state has no such pool, so
// callers must test for it before using the value as a pool index.
int CTeamManager::GetPoolTypeByMatchState(MATCH_STATE s)
{
    // The dead-ball pool of match states 2 to 20.
    static const int kPoolByState[] = {
        AI_POOL_KICKOFF,      // 2 goal
        AI_POOL_KICKOFF,      // 3 kick-off
        AI_POOL_THROWIN,      // 4
        AI_POOL_GOALKICK,     // 5
        AI_POOL_CORNERKICK,   // 6
        AI_POOL_FREEKICK,     // 7
        AI_POOL_FREEKICK,     // 8
        AI_POOL_PENALTY,      // 9
        AI_POOL_HALFTIME,     // 10
        AI_POOL_CARD,         // 11
        -1,                   // 12 injury
        -1,                   // 13 between periods
        -1,                   // 14 half-time replay
        AI_POOL_ENTRANCE,     // 15
        -1,                   // 16
        AI_POOL_INTERACTION,  // 17
        -1,                   // 18 awaiting the decision
        AI_POOL_REPOSITION,   // 19
        AI_POOL_SUBSTITUTION, // 20
    };
    // Keeps the lookup inside the table, whose first row belongs to MATCH_STATE_GOAL and last to
    // MATCH_STATE_SUBSTITUTION.
    if (s < MATCH_STATE_GOAL || s > MATCH_STATE_SUBSTITUTION)
        return -1;
    // Rows are found by position: corner is state 6, so row 4 gives AI_POOL_CORNERKICK. A state
    // inserted in the enum needs a row at the same place, or every later state gets its
    // neighbour's pool.
    return kPoolByState[s - MATCH_STATE_GOAL];
}
