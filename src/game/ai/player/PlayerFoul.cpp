// CPlayer: the referee's side of a foul (card decision, booking, commentary,
// whistle and restart), the reactions of a tackled player, and the end and
// the per-frame animation of a pull-and-resist struggle with the ball owner.
#include <initializer_list>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/AIType.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerNameSound.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"

// Set by the quick stops of a card or an injury in DoFoul; the plain quick free kick and the
// pending decisions leave it as it was.
CPlayer* CPlayer::pFoulPlayer = nullptr;

namespace {

// Commentary phrases of a foul.
enum {
    PH_TEAM_FOUL_A = 4907,
    PH_TEAM_FOUL_B = 4908,
    PH_PENALTY_CALL = 4929,
    PH_FROM_BEHIND = 4764,
    PH_FOULED_BY = 4845,
    PH_OWN_HALF = 4793,
    PH_FOUL_BY_A = 4785,
    PH_FOUL_BY_B = 4786,
    PH_KEEPER_FOUL = 4844,
    PH_CLOSE_A = 4918,
    PH_CLOSE_B = 4993,
    PH_CLOSE_NAME = 4783,
    PH_CLOSE_C = 4841,
    PH_CLOSE_D = 4842,
};

// Effect slots.
enum {
    SFX_WHISTLE = 25,
    SFX_CROWD_HOME_A = 76,
    SFX_CROWD_HOME_B = 77,
    SFX_CROWD_AWAY_A = 69,
    SFX_CROWD_AWAY_B = 70,
    SFX_CROWD_AWAY_C = 71,
};

enum {
    kReadingA = 462,  // the three readings of a recorded name
    kReadingB = 463,
    kReadingC = 464,
    kTeamNameBase = 2919,
    // Scene codes of the shared status's commentary event.
    kSceneInjuryPenalty = 5,
    kSceneFreeKick = 7,
    kSceneYellowInArea = 11,
    kSceneRedInArea = 13,
    kFarFromBall = 4000,   // beyond it a knock-off becomes a stagger
    kCloseDirSectors = 2,  // victim's facing within this of the tackle line
};

void Stream(int slot) { MatchHost()->PlayMatchStream(slot); }

// The stream entry of a team's recorded name, -1 when none.
int TeamEntry(const CTeam* t)
{
    // Both a missing team and a missing name end in -1, and DoFoul then drops the phrase instead
    // of playing a wrong entry.
    if (!t)
        return -1;
    const char* name = CDataBase::GetTeamName((unsigned short)t->m_iTeamID);
    return name ? MatchHost()->FindTeamNameSound(name, 0) : -1;
}

// Needs the share status, so a player without one is no owner.
bool IsOwnerOf(const CPlayer* p) { return p && p->m_pShare && p->m_pShare->m_pBallOwner == p; }

// Truncating halving of a signed sum (C's division rounds toward zero).
int Half(int v) { return v / 2; }

}  // namespace

// The order of the steps matters: the card is settled before the commentary that speaks of it, and
// the booking writes a scene code that the restart may then overwrite. The restart comes before
// the crowd and the closing phrase.
void CPlayer::DoFoul(FOUL_TYPE type, CPlayer* victim)
{
    if (!m_pShare || !victim || !m_pTeam)
        return;
    _TeamShareStatus& s = *m_pShare;
    CTeamManager* tm = s.m_pTeamManager;
    CDevice* device = m_pTeam->GetDevice();
    // 1. Only a foul in open play of a normal match on a player who reacts.
    if (!device || device->GetAIType() != AI_TYPE_NORMAL)
        return;
    // The victim must already be in the foul state, so his reaction has to be started before this
    // call.
    if (GetShareMatchState() != MATCH_STATE_NORMAL || victim->m_Move.m_nState != PLAYER_STATE_FOUL)
        return;
    // 2. The victim is recorded; a team-mate's foul goes no further.
    s.m_pFouledPlayer = victim;
    // The victim stays recorded, but no offender, card, restart or foul count follows.
    if (victim->m_pTeam == m_pTeam)
        return;
    // 3.
    m_pTeam->m_iCardPlayer = m_nSlot;
    s.m_pFoulOffender = this;

    // 4. Card decision.
    _NewMatchInfo* info = device->GetMatchInfo();
    // This tests where the offender stands and decides between penalty and free kick. The victim's
    // position is tested separately for the scene of a card.
    const bool inOwnArea = IsInForbiddenZone(1);
    // A type outside the known range is treated as an ordinary foul.
    int t = type;
    if (t < FOUL_TYPE_ORDINARY || t > FOUL_TYPE_RED)
        t = FOUL_TYPE_ORDINARY;
    // The replacement type is neither yellow nor red, so the booking step passes the goalkeeper
    // by, whatever type was asked for.
    if (m_nSlot == 0) {
        // A goalkeeper is never booked.
        t = FOUL_TYPE_CARD_IN_AREA;
        info->m_nLastFoulCard = t;
    } else if ((t == FOUL_TYPE_CARD_IN_AREA && inOwnArea) || t == FOUL_TYPE_YELLOW) {
        // A first offence is a yellow. A player who already has one is sent off, except for a
        // standing tackle outside his own area, which gets no card. A red that was asked for does
        // not come through here and stays red.
        if (m_pTeam->GetYellowCard(m_nSlot) == 0)
            t = FOUL_TYPE_YELLOW;
        else if (m_Move.m_nState == PLAYER_STATE_TACKLE && !inOwnArea)
            t = FOUL_TYPE_CARD_IN_AREA;
        else
            t = FOUL_TYPE_RED;
        info->m_nLastFoulCard = t;
    } else {
        info->m_nLastFoulCard = t;
    }
    // The victim's position, not the offender's, is where play restarts.
    const int x = victim->m_Move.m_vPos.x;
    const int z = victim->m_Move.m_vPos.z;

    // 5. Commentary before the card.
    const int foulerName = PlayerNameStreamEntry(this);
    // Negative when there is no recording of the name, so phrases built around it are skipped.
    const int victimName = PlayerNameStreamEntry(victim);
    bool general = false;
    if (t == FOUL_TYPE_ORDINARY) {
        if (Math::PresentationRandom(100) > 60) {
            const int team = TeamEntry(m_pTeam);
            if (team >= 0)
                PlayMatchConcat({PH_TEAM_FOUL_A, team + kTeamNameBase, PH_TEAM_FOUL_B});
        } else {
            general = true;
        }
    } else {
        // The penalty call replaces the general phrase. A red card without that call gets neither.
        if (inOwnArea && Math::PresentationRandom(100) > 20)
            Stream(PH_PENALTY_CALL);
        else
            general = t != FOUL_TYPE_RED;
    }
    if (general) {
        const int draw = Math::PresentationRandom(100);
        // Once a slide tackle has drawn above 60 this branch is final: if the card or the angle
        // does not fit, no general phrase is spoken.
        if (m_Move.m_nState == PLAYER_STATE_SLIDETACKLE && draw > 60) {
            if (t == FOUL_TYPE_YELLOW || t == FOUL_TYPE_RED) {
                // The line runs from the offender to the victim. A victim facing along it has his
                // back to the tackle: with the line at 4 and his facing at 5 the difference is one
                // step, which is within the two allowed.
                const int line = CVectorHelper::DirFromCoordinate(x - m_Move.m_vPos.x, z - m_Move.m_vPos.z);
                const int diff = CVectorHelper::DirDiff(victim->m_Move.m_nDir, line);
                if (diff >= -kCloseDirSectors && diff <= kCloseDirSectors)
                    Stream(PH_FROM_BEHIND);
            }
        } else if (m_Move.m_nState != PLAYER_STATE_SLIDETACKLE && draw > 60) {
            if (victimName >= 0 && foulerName >= 0)
                PlayMatchConcat({victimName + kReadingB, PH_FOULED_BY, foulerName + kReadingA});
        } else if (m_Move.m_nGridCol < 0 && Math::PresentationRandom(100) < 30) {
            if (victimName >= 0)
                PlayMatchConcat({victimName + kReadingB, PH_OWN_HALF});
        } else if (foulerName >= 0) {
            PlayMatchConcat({PH_FOUL_BY_A, foulerName + kReadingC, PH_FOUL_BY_B});
        }
    }

    // 6. Card.
    const bool pointInArea = m_pTeam->IsPointInMyFBZ(x, z);
    // The scene code depends on the victim's spot lying in the offender's area.
    if (t == FOUL_TYPE_YELLOW) {
        m_pTeam->SetYellowCard(m_nSlot);
        if (pointInArea)
            s.m_nCommentEvent = kSceneYellowInArea;
    } else if (t == FOUL_TYPE_RED) {
        m_pTeam->SetRedCard(m_nSlot);
        if (pointInArea)
            s.m_nCommentEvent = kSceneRedInArea;
    }
    // 7. Injury.
    if (victim->m_bInjured && victim->m_pTeam)
        victim->m_pTeam->SetInjury(victim->m_nSlot);

    // 8. Restart; the kick goes to the victim's team.
    IMatchHost* host = MatchHost();
    // Without stoppage scenes, or on a device without the high-quality setting, play goes straight
    // to the restart state.
    const bool quick = !info->m_bStoppageScenes || !host->m_flags.highQualityDevice;
    CTeam* kicker = victim->m_pTeam;
    const bool card = t == FOUL_TYPE_YELLOW || t == FOUL_TYPE_RED;
    // Parks the restart and enters the decision state. The record is filled before SetMatchState
    // so that the new state finds it complete.
    auto pending = [&](MATCH_STATE next, int px, int pz) {
        if (!tm)
            return;
        tm->m_PendingDecision.m_eNextState = next;
        tm->m_PendingDecision.m_pTeam = kicker;
        tm->m_PendingDecision.m_nX = px;
        tm->m_PendingDecision.m_nZ = pz;
        tm->SetMatchState(MATCH_STATE_DECISION, kicker, 0, 0);
    };
    // Whistles and enters the restart at once. Outside the area the free-kick scene replaces a
    // card scene set above; inside, -1 keeps it, which is what the card case passes.
    auto quickStop = [&](int areaScene) {
        pFoulPlayer = this;
        host->PlayMatchSFX(SFX_WHISTLE);
        if (!inOwnArea) {
            s.m_nCommentEvent = kSceneFreeKick;
            if (tm)
                tm->SetMatchState(MATCH_STATE_FOUL_FREE_KICK, kicker, x, z);
        } else {
            if (areaScene >= 0)
                s.m_nCommentEvent = areaScene;
            if (tm)
                tm->SetMatchState(MATCH_STATE_PENALTY, kicker, x, z);
        }
    };
    // A card outranks an injury: when both apply, the restart goes through the card state and the
    // injury has already been entered with the team.
    if (card) {
        if (quick)
            quickStop(-1);
        else
            pending(MATCH_STATE_CARD, x, z);
    } else if (victim->m_bInjured) {
        if (quick)
            quickStop(kSceneInjuryPenalty);
        else
            pending(MATCH_STATE_INJURY, x, z);
    } else if (!inOwnArea) {
        // Same as the quick stop outside the area, but pFoulPlayer is not set.
        if (quick) {
            host->PlayMatchSFX(SFX_WHISTLE);
            s.m_nCommentEvent = kSceneFreeKick;
            if (tm)
                tm->SetMatchState(MATCH_STATE_FOUL_FREE_KICK, kicker, x, z);
        } else {
            pending(MATCH_STATE_FOUL_FREE_KICK, x, z);
        }
    } else {
        // A penalty without card or injury waits for the decision even when quick is set, and it
        // carries -1, -1 in place of the victim's position.
        pending(MATCH_STATE_PENALTY, -1, -1);
    }

    // 9. Crowd.
    const int r = Math::PresentationRandom(100);
    // The crowd answers according to the offender's team index. For the other team a draw below 33
    // plays two sounds together, one up to 65 plays the second of them alone, and a higher one
    // plays the third.
    if (m_pTeam->m_iTeamIndex == 0) {
        host->PlayMatchSFX(r < 50 ? SFX_CROWD_HOME_A : SFX_CROWD_HOME_B);
    } else if (r < 33) {
        host->PlayMatchSFX(SFX_CROWD_AWAY_A);
        host->PlayMatchSFX(SFX_CROWD_AWAY_B);
    } else {
        host->PlayMatchSFX(r <= 65 ? SFX_CROWD_AWAY_B : SFX_CROWD_AWAY_C);
    }
    // 10.
    ++m_pTeam->m_iFoulCount;
    // 11. Closing commentary.
    if (m_nSlot == 0) {
        Stream(PH_KEEPER_FOUL);
    } else {
        // One draw picks one phrase. In the range 60 to 79 a missing name recording means silence,
        // not another phrase.
        const int c = Math::PresentationRandom(100);
        if (c < 30)
            Stream(PH_CLOSE_A);
        else if (c < 60)
            Stream(PH_CLOSE_B);
        else if (c < 80) {
            if (foulerName >= 0)
                PlayMatchConcat({PH_CLOSE_NAME, foulerName + kReadingA});
        } else if (c < 90)
            Stream(PH_CLOSE_C);
        else
            Stream(PH_CLOSE_D);
    }
}

int CPlayer::GetTackleReaction()
{
    // At running speed or below the reaction is fixed and no random number is drawn.
    if (m_Move.m_nSpeed <= (int)m_Move.m_nSpeedRun)
        return 3;
    // Two abilities of 80 give (160 - 100) / 2 = 30, which must reach the draw for reaction 2. A
    // sum below 100 turns negative and loses to a draw from 0 up.
    const int t = Half(AbilityByte(3) + AbilityByte(4) - 100);
    return t >= Math::Random(100) ? 2 : 1;
}

int CPlayer::GetSlideTackleReaction(int dir)
{
    // The number of sixteenths between the tackle's direction and his facing, without its sign;
    // above 2 he cannot get reaction 5.
    int d = CVectorHelper::DirDiff(dir, m_Move.m_nDir);
    if (d < 0)
        d = -d;
    const int s = AbilityByte(3) + AbilityByte(4);
    // Above running speed he gets 1, 2 or 5, otherwise 3 or 5. A failed first draw leads to a
    // second one on another pair of abilities, which separates 1 from 2.
    if (m_Move.m_nSpeed > (int)m_Move.m_nSpeedRun) {
        if (Half(s - 100) < Math::Random(100))
            return Half(AbilityByte(4) + AbilityByte(1) - 100) < Math::Random(100) ? 1 : 2;
        if (d > 2)
            return 2;
        // With abilities adding up to 160 the value is 80 - 75 = 5, so a draw above 5 gives
        // reaction 5. Stronger players get 2 more often.
        return Half(s) - 75 < Math::Random(25) ? 5 : 2;
    }
    // The draw stands first in the condition, so it is taken even when the angle alone would
    // decide; swapping the two would change the sequence of random numbers.
    if (Half(s - 80) < Math::Random(100) || d > 2)
        return 3;
    return Half(s) - 75 < Math::Random(25) ? 5 : 3;
}

void CPlayer::DoLoseBallOrStaggerByPullAndResist(CPlayer* player, CPlayer* other, int action)
{
    if (!player)
        return;
    // The ball distance is that of the player the method is called on, not of the one who is made
    // to react.
    if (m_Move.m_nBallDist > kFarFromBall && (action == 6 || action == 7))
        action = 9;
    // A player already reacting to a foul keeps that reaction, and also the ball if he has it.
    if (player->m_Move.m_nCommand == PLAYER_COMMAND_FOUL)
        return;
    // The ball is given up before the command changes, while he is still its owner.
    if (IsOwnerOf(player))
        player->LoseBall();
    // The struggle time collected by UpdateStrugglePullAndResist starts again from zero.
    player->m_Move.m_fPullResist = 0.0f;
    player->CancelCurrentCommand();
    _CmdParam_Foul rec;
    rec.m_bSlide = 0;
    rec.m_pOther = other;
    // The reaction is handed over ready-made in m_nReaction.
    rec.m_bReactionGiven = 1;
    rec.m_nReaction = action;
    rec.m_bFlag = 0;
    rec.m_nDir = 0;
    rec.m_bFlag2 = 0;
    player->SetCommand(PLAYER_COMMAND_FOUL, &rec);
}

void CPlayer::UpdateStrugglePullAndResist()
{
    // A lock of 0 means that there is no struggle; the goalkeeper takes no part.
    if (GetShareMatchState() != MATCH_STATE_NORMAL || m_nSlot == 0 || m_Move.m_nShoveLock == 0)
        return;
    // Only the running states show the struggle; in other states neither the time nor the
    // behaviour moves on.
    const int st = m_Move.m_nState;
    if (st != PLAYER_STATE_RUNON && st != PLAYER_STATE_RUNTO && st != PLAYER_STATE_RUNTOWITHBALL)
        return;
    const int cmd = m_Move.m_nCommand;
    if (cmd == PLAYER_COMMAND_FOUL || cmd == PLAYER_COMMAND_LOSEBALLINERTIA)
        return;
    // The time also grows under lock 5, for which the behaviour is left alone.
    m_Move.m_fPullResist += getTimeBasedInc();
    // Only the low byte picks the side; higher bits of m_nShoveWork are ignored.
    const bool side = (m_Move.m_nShoveWork & 0xFF) != 0;
    switch (m_Move.m_nShoveLock) {
    case 1:
    case 2:
    case 3:
        SetBehavior(side ? 9 : 10, 1);
        break;
    case 5:
        break;
    default:
        SetBehavior(side ? 7 : 8, 1);
        break;
    }
}
