// The season calendar of the careers: 52 weeks of two match days each, and
// for every match day the competition that plays on it and that
// competition's round. Two fixed tables serve the two divisions; the careers
// select one whenever the grade of the user's club changes, and move through
// the season themselves (the calendar never moves by itself).
#pragma once

#include <cstdint>

#include "src/game/ai/match/TeamManager.h"

// The match day of a week: every week has two.
enum MATCH_DAY : int { MATCH_DAY_FIRST = 0, MATCH_DAY_SECOND = 1 };

// A position in the season: week 0-51 and its match day; (51, 1) is the last
// of the 104 match days.
struct MatchDate {
    int32_t week = 0;
    MATCH_DAY day = MATCH_DAY_FIRST;

    MatchDate() = default;
    MatchDate(int32_t w, MATCH_DAY d) : week(w), day(d) {}

    // 0 for (0, 0) up to 103 for (51, 1).
    int Index() const { return week * 2 + (int)day; }
    bool operator==(const MatchDate& o) const { return week == o.week && day == o.day; }
    bool operator!=(const MatchDate& o) const { return !(*this == o); }
    bool operator<(const MatchDate& o) const { return Index() < o.Index(); }
};

class CCalendar {
public:
    // Which competition plays on a match day.
    enum MATCH_TYPE : int {
        MATCH_LEAGUE = 0,
        MATCH_LEAGUE_CUP = 1,
        MATCH_CHAMPION_CUP = 2,
        MATCH_FRIENDLY = 3,      // national-team friendlies
        MATCH_NATIONAL_CUP = 4,  // the national team's cup
        MATCH_NONE = 5,
    };
    enum {
        kWeeks = 52,
        kDaysPerWeek = 2,
        kMatchDays = kWeeks * kDaysPerWeek,
        // Two bytes a match day: the match type, then the round index.
        kTableSize = kMatchDays * 2,
    };

    // Season in the first division (league of 20 teams, 38 rounds) and in
    // the second (12 teams, 22 rounds). Cell (week, day) is at byte
    // 4 * week + 2 * day (type) and the byte after it (round).
    static const uint8_t s_ClendarTableA[kTableSize];
    static const uint8_t s_ClendarTableB[kTableSize];

    CCalendar() = default;

    void SetGradeA() { m_pTable = s_ClendarTableA; }
    void SetGradeB() { m_pTable = s_ClendarTableB; }
    // The table in use; null before a grade is selected.
    const uint8_t* GetTable() const { return m_pTable; }

    // Whether any competition plays on the day.
    bool HasMatch(int week, MATCH_DAY day) const;
    bool HasMatch(MatchDate date) const;
    // Whether the day's cell holds the given type (MATCH_NONE on an empty day).
    bool HasMatch(MatchDate date, MATCH_TYPE type) const;
    MATCH_TYPE GetMatch(MatchDate date) const;
    // The round index of whatever competition plays on the day; 0 on an
    // empty day.
    int GetLeagueRound(MatchDate date) const;

    // Whether a date lies in the season (week 0-51, day 0 or 1).
    static bool IsValidDate(MatchDate date);

private:
    // The cell of a date; a date outside the season, or no table selected,
    // reads as an empty day (the careers restore dates from the save file).
    const uint8_t* Cell(MatchDate date) const;

    const uint8_t* m_pTable = nullptr;
};

// One match day of the season as the calendar screen shows it.
struct CalendarItem {
    // What the career reports for the day.
    CCalendar::MATCH_TYPE m_nType = CCalendar::MATCH_NONE;
    // The user's match in that competition's round; all four fields 0xFFFF
    // (-1) while not played.
    MatchResult m_result;
    // The league opponent; 0xFFFF when the career does not set one.
    uint16_t m_nOpponent = 0xFFFF;
    // 1 when the user's team plays in that competition.
    uint8_t m_bTakePart = 0;
    // 1 when that competition is over for the user without a win.
    uint8_t m_bOut = 0;

    CalendarItem();
};
