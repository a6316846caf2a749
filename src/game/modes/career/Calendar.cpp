/*
 * Looks up which competition plays on a date, and which of its rounds, in one of two constant byte
 * tables. The queries read through Cell, which turns a date into a pointer to a two-byte cell and
 * substitutes an empty day when it cannot. Selecting a grade only changes the table pointer, so
 * the same date can then answer differently: (3, 1) is league round 2 in the first table and empty
 * in the second. Within each table a competition's rounds start at 0 and rise by one in date
 * order, which any edit of a row has to preserve.
 */
#include "src/game/modes/career/Calendar.h"

namespace {

// Short names for the table rows below.
constexpr uint8_t L = CCalendar::MATCH_LEAGUE;
constexpr uint8_t LC = CCalendar::MATCH_LEAGUE_CUP;
constexpr uint8_t CC = CCalendar::MATCH_CHAMPION_CUP;
constexpr uint8_t FR = CCalendar::MATCH_FRIENDLY;
constexpr uint8_t NC = CCalendar::MATCH_NATIONAL_CUP;
// An empty day has to be written out as NO (5). A zeroed cell would read as league round 0,
// because MATCH_LEAGUE is 0.
constexpr uint8_t NO = CCalendar::MATCH_NONE;

} // namespace

// First division: 38 league rounds, two of them in each of weeks 26 and 27.
// Both tables share the cells of the league cup (5 rounds), the champions
// cup (13), the national friendlies (8) and the national cup (7).
const uint8_t CCalendar::s_ClendarTableA[CCalendar::kTableSize] = {
    // week: day 0 (type, round), day 1 (type, round)
    /*  0 */ NO, 0, NO, 0,
    /*  1 */ NO, 0, L, 0,
    /*  2 */ NO, 0, L, 1,
    /*  3 */ LC, 0, L, 2,
    /*  4 */ NO, 0, L, 3,
    /*  5 */ NO, 0, NO, 0,
    /*  6 */ FR, 0, FR, 1,
    /*  7 */ NO, 0, L, 4,
    /*  8 */ CC, 0, L, 5,
    /*  9 */ CC, 1, L, 6,
    /* 10 */ NO, 0, NO, 0,
    /* 11 */ FR, 2, FR, 3,
    /* 12 */ NO, 0, L, 7,
    /* 13 */ CC, 2, L, 8,
    /* 14 */ NO, 0, L, 9,
    /* 15 */ CC, 3, L, 10,
    /* 16 */ NO, 0, L, 11,
    /* 17 */ CC, 4, L, 12,
    /* 18 */ CC, 5, L, 13,
    /* 19 */ NO, 0, L, 14,
    /* 20 */ NO, 0, L, 15,
    /* 21 */ NO, 0, L, 16,
    /* 22 */ NO, 0, L, 17,
    /* 23 */ NO, 0, L, 18,
    /* 24 */ NO, 0, NO, 0,
    /* 25 */ NO, 0, L, 19,
    /* 26 */ L, 20, L, 21,
    /* 27 */ L, 22, L, 23,
    /* 28 */ NO, 0, L, 24,
    /* 29 */ LC, 1, L, 25,
    /* 30 */ NO, 0, NO, 0,
    /* 31 */ FR, 4, FR, 5,
    /* 32 */ NO, 0, L, 26,
    /* 33 */ CC, 6, L, 27,
    /* 34 */ CC, 7, L, 28,
    /* 35 */ NO, 0, L, 29,
    /* 36 */ LC, 2, L, 30,
    /* 37 */ NO, 0, L, 31,
    /* 38 */ CC, 8, L, 32,
    /* 39 */ CC, 9, L, 33,
    /* 40 */ LC, 3, L, 34,
    /* 41 */ CC, 10, L, 35,
    /* 42 */ CC, 11, L, 36,
    /* 43 */ LC, 4, L, 37,
    /* 44 */ NO, 0, CC, 12,
    /* 45 */ NO, 0, FR, 6,
    /* 46 */ NO, 0, FR, 7,
    /* 47 */ NO, 0, NO, 0,
    /* 48 */ NC, 0, NC, 1,
    /* 49 */ NC, 2, NC, 3,
    /* 50 */ NC, 4, NC, 5,
    /* 51 */ NO, 0, NC, 6,
};

// Second division: 22 league rounds, never two in one week.
const uint8_t CCalendar::s_ClendarTableB[CCalendar::kTableSize] = {
    // week: day 0 (type, round), day 1 (type, round)
    /*  0 */ NO, 0, NO, 0,
    /*  1 */ NO, 0, L, 0,
    /*  2 */ NO, 0, L, 1,
    /*  3 */ LC, 0, NO, 0,
    /*  4 */ NO, 0, L, 2,
    /*  5 */ NO, 0, NO, 0,
    /*  6 */ FR, 0, FR, 1,
    /*  7 */ NO, 0, L, 3,
    /*  8 */ CC, 0, NO, 0,
    /*  9 */ CC, 1, L, 4,
    /* 10 */ NO, 0, NO, 0,
    /* 11 */ FR, 2, FR, 3,
    /* 12 */ NO, 0, L, 5,
    /* 13 */ CC, 2, L, 6,
    /* 14 */ NO, 0, NO, 0,
    /* 15 */ CC, 3, L, 7,
    /* 16 */ NO, 0, L, 8,
    /* 17 */ CC, 4, NO, 0,
    /* 18 */ CC, 5, L, 9,
    /* 19 */ NO, 0, L, 10,
    /* 20 */ NO, 0, NO, 0,
    /* 21 */ NO, 0, L, 11,
    /* 22 */ NO, 0, NO, 0,
    /* 23 */ NO, 0, L, 12,
    /* 24 */ NO, 0, NO, 0,
    /* 25 */ NO, 0, L, 13,
    /* 26 */ NO, 0, L, 14,
    /* 27 */ NO, 0, NO, 0,
    /* 28 */ NO, 0, L, 15,
    /* 29 */ LC, 1, L, 16,
    /* 30 */ NO, 0, NO, 0,
    /* 31 */ FR, 4, FR, 5,
    /* 32 */ NO, 0, NO, 0,
    /* 33 */ CC, 6, L, 17,
    /* 34 */ CC, 7, NO, 0,
    /* 35 */ NO, 0, L, 18,
    /* 36 */ LC, 2, L, 19,
    /* 37 */ NO, 0, NO, 0,
    /* 38 */ CC, 8, L, 20,
    /* 39 */ CC, 9, NO, 0,
    /* 40 */ LC, 3, NO, 0,
    /* 41 */ CC, 10, L, 21,
    /* 42 */ CC, 11, NO, 0,
    /* 43 */ LC, 4, NO, 0,
    /* 44 */ NO, 0, CC, 12,
    /* 45 */ NO, 0, FR, 6,
    /* 46 */ NO, 0, FR, 7,
    /* 47 */ NO, 0, NO, 0,
    /* 48 */ NC, 0, NC, 1,
    /* 49 */ NC, 2, NC, 3,
    /* 50 */ NC, 4, NC, 5,
    /* 51 */ NO, 0, NC, 6,
};

bool CCalendar::IsValidDate(MatchDate date)
{
    // Both parts are signed integers underneath, so a negative week or a day other than 0 and 1 is
    // possible and has to be refused here.
    return date.week >= 0 && date.week < kWeeks && (date.day == MATCH_DAY_FIRST || date.day == MATCH_DAY_SECOND);
}

const uint8_t* CCalendar::Cell(MatchDate date) const
{
    // Static because callers get a pointer to it, which must outlive the call. It has both bytes,
    // so reading the round is valid too.
    static const uint8_t s_empty[2] = {NO, 0};
    // Checked before the pointer arithmetic, which would otherwise leave the table or start from
    // null.
    if (!m_pTable || !IsValidDate(date))
        return s_empty;
    // For (26, 1) the offset is 4 * 26 + 2 = 106; bytes 106 and 107 of the first table hold L and
    // 21.
    return m_pTable + 4 * date.week + 2 * (int)date.day;
}

bool CCalendar::HasMatch(int week, MATCH_DAY day) const
{
    return HasMatch(MatchDate(week, day));
}

bool CCalendar::HasMatch(MatchDate date) const
{
    return Cell(date)[0] != NO;
}

bool CCalendar::HasMatch(MatchDate date, MATCH_TYPE type) const
{
    // Asking for MATCH_NONE is also true for a date outside the season, since Cell answers those
    // with the empty cell.
    return Cell(date)[0] == (uint8_t)type;
}

CCalendar::MATCH_TYPE CCalendar::GetMatch(MatchDate date) const
{
    return (MATCH_TYPE)Cell(date)[0];
}

int CCalendar::GetLeagueRound(MatchDate date) const
{
    // A 0 is ambiguous: (3, 0) is round 0 of the league cup, while (0, 0) is an empty day. Check
    // the type first where the difference matters.
    return Cell(date)[1];
}

CalendarItem::CalendarItem()
{
    // Team ids and goals are both set to 0xFFFF, so a fresh item can't be taken for a goalless
    // draw.
    m_result.m_nTeamID[0] = m_result.m_nTeamID[1] = 0xFFFF;
    m_result.m_nGoals[0] = m_result.m_nGoals[1] = 0xFFFF;
}
