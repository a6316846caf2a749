// The computer's team manager: plans substitutions and formation changes at
// stoppages and sets the team's mentality from the minute and the score.
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/modes/Tournament.h"

namespace {

enum {
    kClockPerMinute = 12000,
    kLateMinute = 60,        // tired and booked players only after this minute
    kTiredFatigue = 17,
    kFormationGroups = 8,
    kFormationsPerGroup = 3,
    kManagerFormations = 24,
    kRankMargin = 5,
    kOnlineLeagueType = 19,
    kLineDefence = 1,
    kLineMidfield = 2,
    kLineAttack = 3,
};

// Change of the formation group: columns 0-1 when losing (a defender or a
// midfielder makes way for a forward), 2-3 when winning (a forward makes
// way for a defender or a midfielder); 0 is no change.
const int16_t FORMATION_CHANGE_MATRIX[kFormationGroups][4] = {
    {3, 1, 0, 0}, {5, 1, 4, -1}, {0, 0, 2, -1}, {0, 3, -3, 4},
    {-2, 0, 0, 1}, {-4, -1, 0, 0}, {0, 0, -5, -3}, {0, -4, 0, 0},
};

}  // namespace

int CTeam::CManagerDraw::Random(int a, int b) { return Math::Random(a, b); }

void CTeam::UpdateCPUTeamTactic(bool heroTeam)
{
    CManagerDraw draw;
    UpdateCPUTeamTactic(heroTeam, draw);
}

int CTeam::CPUMentality(int minute, int goalDiff, int ownRank, int opponentRank)
{
    if (minute > 75 && goalDiff >= 2)
        return opponentRank > ownRank + kRankMargin ? 3 : 4;
    int m;
    if (goalDiff > 0)
        m = 3;
    else if (goalDiff == 0)
        m = 2;
    else if (goalDiff == -1)
        m = 1;
    else
        m = minute < 75 ? 1 : 0;
    if (ownRank > opponentRank + kRankMargin)
        ++m;
    else if (opponentRank > ownRank + kRankMargin && m > 0)
        --m;
    return m;
}

void CTeam::UpdateCPUTeamTactic(bool heroTeam, CManagerDraw& draw)
{
    // 0. The online league stops managing once the user's player was sent off.
    const CTournament* tour = CTournament::GetTournament();
    if (tour && tour->GetCurTourType() == kOnlineLeagueType &&
        (m_bControlledSentOff || (m_pOpponent && m_pOpponent->m_bControlledSentOff)))
        return;

    CDevice* device = GetDevice();
    _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
    const int side = m_iTeamIndex == 1 ? 1 : 0;
    const int minute = m_pShareStatus ? (int)(m_pShareStatus->m_uMatchTime / kClockPerMinute) : 0;
    const int goalDiff = m_iGoals - (m_pOpponent ? m_pOpponent->m_iGoals : 0);
    const int maxSubs = info ? info->m_nSubstitutions : 0;
    const int subsLeft = maxSubs - m_iSubstitutions;
    int formation = info ? info->m_nFormation[side] : m_iFormation;
    if (formation < 0 || formation >= kManagerFormations)
        formation = 0;
    const int group = formation / kFormationsPerGroup;

    // 1. Candidates.
    int injured = -1, tired = -1, booked = -1, bestFatigue = 0;
    int lineCount[4] = {0, 0, 0, 0};
    for (int k = 1; k < kFieldPlayers; ++k) {
        CPlayer& p = m_Players[k];
        const int fatigue = p.GetCurrentFatigue();
        if (GetInjury(k) && draw.Random(0, 9) != 0) {
            injured = k;
        } else if (fatigue > bestFatigue && fatigue > kTiredFatigue && draw.Random(0, 9) > 4 && minute > kLateMinute) {
            tired = k;
            bestFatigue = fatigue;
        } else if (GetYellowCard(k) == 1 && draw.Random(0, 9) == 0 && minute > kLateMinute) {
            booked = k;
        }
        if (p.m_nFormationLine >= 0 && p.m_nFormationLine < 4)
            ++lineCount[p.m_nFormationLine];
    }

    // One of the players of a formation line, each in slot order drawing
    // against the players still left to draw.
    auto drawFromLine = [&](int line) {
        int c = lineCount[line];
        int chosen = -1;
        for (int k = 1; k < kFieldPlayers && c > 0; ++k) {
            if (m_Players[k].m_nFormationLine != line)
                continue;
            if (draw.Random(0, c - 1) == 0)
                chosen = k;
            else
                --c;
        }
        return chosen;
    };

    // 2. Formation change.
    int change = 0, changeOff = -1, changeOn = -1;
    if (subsLeft > 0 && minute > kLateMinute && draw.Random(0, 9) > 4) {
        if (goalDiff < 0) {
            int s = draw.Random(1, 2);
            change = FORMATION_CHANGE_MATRIX[group][s - 1];
            if (change == 0) {
                s = 3 - s;
                change = FORMATION_CHANGE_MATRIX[group][s - 1];
            }
            if (change != 0) {
                changeOff = drawFromLine(s == 1 ? kLineDefence : kLineMidfield);
                changeOn = GetBestSubRolePlayer(kLineAttack);
            }
        } else if (goalDiff > 0 && lineCount[kLineAttack] > 1) {
            int s = draw.Random(1, 2);
            change = FORMATION_CHANGE_MATRIX[group][s + 1];
            if (change == 0) {
                s = 3 - s;
                change = FORMATION_CHANGE_MATRIX[group][s + 1];
            }
            if (change != 0) {
                changeOff = drawFromLine(kLineAttack);
                changeOn = GetBestSubRolePlayer(s);
            }
        }
    }
    int newFormation = -1;
    if (change != 0) {
        int g = group + change;
        if (g < 0 || g >= kFormationGroups)
            g = group;  // the table keeps every change inside the eight groups
        newFormation = kFormationsPerGroup * g + draw.Random(0, 2);
    }

    // 3. Substitution pairs (field slot off, line-up entry on).
    struct Pair {
        int off, on;
    };
    Pair pairs[4];
    int n = 0;
    auto lineOf = [&](int slot) { return m_Players[slot].m_nFormationLine; };
    if (!heroTeam) {
        if (injured >= 0)
            pairs[n++] = {injured, GetBestSubRolePlayer(lineOf(injured))};
        if (tired >= 0)
            pairs[n++] = {tired, GetBestSubRolePlayer(lineOf(tired))};
    }
    // (The career hero's own substitution is the career's; it joins when the
    // career keeps the hero's match values.)
    if (booked >= 0)
        pairs[n++] = {booked, GetBestSubRolePlayer(lineOf(booked))};
    if (newFormation >= 0 && changeOn >= 0) {
        pairs[n++] = {changeOff, changeOn};
        if (info)
            info->m_nFormation[side] = (uint16_t)newFormation;
        LoadFormationInfo(newFormation);
    }

    // 4. Recorded for the match control to carry out at the next stoppage.
    for (int i = 0, taken = 0; i < n && taken < subsLeft; ++i) {
        if (pairs[i].off < 0 || pairs[i].on < 0)
            break;
        ++taken;
        // A bench entry already planned to come on in this round (two
        // players of one line both want its best substitute) is not planned
        // again: that would move the first player off to the second one's
        // slot instead of taking him off. The second waits for the next
        // stoppage, when the manager finds him another substitute.
        if (pairs[i].on < kSquadSize && !m_LineUp[pairs[i].on].chosen &&
            m_LineUp[pairs[i].on].member == m_LineUp[pairs[i].on].squadRecord)
            ChangeCPUPlayer(pairs[i].off, pairs[i].on);
    }

    // 5. Mentality.
    const int own = m_TeamInfo.Rank();
    const int opp = m_pOpponent ? m_pOpponent->m_TeamInfo.Rank() : own;
    SetTeamMentality(CPUMentality(minute, goalDiff, own, opp));
}
