// What the one-player career tests share: the small database of the club
// manager career tests (every team 0-405 holds a squad), a hero set up for
// a club and a nation, and the season driven day by day.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "tests/src/game/modes/career/MasterLeagueTestSupport.h"

// The career with its date and season index reachable.
class TestLegend : public CBecomeLegend {
public:
    using CComposeMatchRuler::m_curDate;
    using CComposeMatchRuler::m_nSeasonIndex;
};

class LegendTest : public MasterLeagueTest {
protected:
    enum { kNation = 10 };

    // The hero of a club and a nation; his league is the club's.
    static void SetHero(CBecomeLegend& c, uint16_t club, uint8_t nation, bool international)
    {
        CBecomeLegendPlayer& h = c.GetHero();
        h.m_nNation = nation;
        h.m_nNationalTeam = nation;
        h.m_nClubTeam = club;
        h.m_nChosenLeague = (uint8_t)(GetLeagueTypeFromeId(club) - 1);
        h.m_bNationalPlayer = international ? 1 : 0;
        h.m_nAge = 16;
    }

    static void Start(CBecomeLegend& c, uint16_t club, uint8_t nation = kNation, bool international = false)
    {
        SetHero(c, club, nation, international);
        c.InitTeams(club, CL_BECOME_LEGEND);
    }

    // The first date of round r of a competition in the career's calendar.
    static MatchDate DateOf(const CBecomeLegend& c, CCalendar::MATCH_TYPE type, int r)
    {
        for (int w = 0; w < CCalendar::kWeeks; ++w)
            for (int d = 0; d < 2; ++d) {
                const MatchDate date(w, (MATCH_DAY)d);
                if (c.GetCalendarType(date) == type && c.GetMatchRound(date) == r)
                    return date;
            }
        ADD_FAILURE() << "no date for round " << r << " of type " << (int)type;
        return MatchDate();
    }

    static std::vector<uint16_t> Ids(const std::vector<TeamSortItem>& table)
    {
        std::vector<uint16_t> ids;
        for (const TeamSortItem& t : table)
            ids.push_back(t.teamId);
        return ids;
    }

    // Plays the season from the current day to its last: the user's match
    // of a day is won 2-1 and recorded in the component of the day, every
    // other match is simulated by the round's close. Answers the number of
    // days visited (bounded, so a day that never moves on fails the test).
    static int PlaySeason(CBecomeLegend& c)
    {
        int days = 0;
        for (; days < 2 * CCalendar::kMatchDays; ++days) {
            if (c.HasMatch()) {
                IMatchRuler* r = c.GetCurTypeRuler();
                if (r && c.HasMyMatch() && r->HasMatch() && c.IsMyMatchPending()) {
                    const uint32_t m = r->GetCurMatch();
                    const uint16_t home = (uint16_t)m, away = (uint16_t)(m >> 16);
                    const bool mineHome = home == r->GetMyTeamId();
                    r->SetCurMatchRecord(Result(home, away, mineHome ? 2 : 1, mineHome ? 1 : 2));
                    MatchStatisticsInfo info;
                    r->SetCurMatchStatisticsInfo(info);
                    c.IncRound();
                } else {
                    c.GotoNextRound();
                }
            }
            if (!c.GoToNextMatchDay())
                return days + 1;
        }
        return days;
    }
};
