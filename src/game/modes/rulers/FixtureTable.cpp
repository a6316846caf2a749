/*
 * Builds fixture tables and checks finished ones. The builder validates the fixed rounds,
 * completes the first half either by relabelling the circle pairing or by a backtracking search,
 * and then appends that half with the sides exchanged. The search knows only who meets whom, so
 * home and away are assigned after it returns. The two checks take any table and do not depend on
 * how it was made.
 */
#include "src/game/modes/rulers/FixtureTable.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace FixtureTable {

namespace {

// Whether a round pairs every position 0..n-1 exactly once.
bool PairsEveryPosition(int n, const FixtureRound& round)
{
    if ((int)round.size() != n / 2)
        return false;
    std::vector<char> seen((size_t)n, 0);
    for (const FixturePair& p : round) {
        // The range tests come first because they guard the indexes into seen. With n/2 pairs and
        // no position repeated, n different positions are covered, so no separate test for a
        // missing one is needed.
        if (p.home >= n || p.away >= n || p.home == p.away || seen[p.home] || seen[p.away])
            return false;
        seen[p.home] = seen[p.away] = 1;
    }
    return true;
}

// Completes a single round robin after its fixed rounds: each further round
// is filled by a depth-first search that always pairs next the position with
// the fewest partners left, trying those partners fewest-options first.
class RoundRobinSearch {
public:
    RoundRobinSearch(int n, const FixtureRounds& fixed)
        : m_n(n), m_met((size_t)n, std::vector<char>((size_t)n, 0)), m_fixed((int)fixed.size())
    {
        for (const FixtureRound& round : fixed)
            for (const FixturePair& p : round)
                m_met[p.home][p.away] = m_met[p.away][p.home] = 1;
        // Rows are indexed by the absolute round number and -1 marks an unpaired position. The
        // rows of the fixed rounds stay at -1 and are cut off by Run.
        m_partner.assign((size_t)(n - 1), std::vector<int>((size_t)n, -1));
    }

    // The pairings of rounds fixed..n-2 as partner lists; empty when the
    // search gives up.
    std::vector<std::vector<int>> Run()
    {
        if (!FillRound(m_fixed))
            return {};
        return std::vector<std::vector<int>>(m_partner.begin() + m_fixed, m_partner.end());
    }

private:
    int Options(int r, int v) const
    {
        int count = 0;
        for (int w = 0; w < m_n; ++w)
            if (w != v && m_partner[(size_t)r][(size_t)w] < 0 && !m_met[(size_t)v][(size_t)w])
                ++count;
        return count;
    }

    // Places one pair per call and recurses on the same round until everybody is paired, then
    // moves to the next. Success leaves the pairings in m_partner; on failure every pair tried
    // here has been taken back.
    bool FillRound(int r)
    {
        if (r == m_n - 1)
            return true;
        std::vector<int>& partner = m_partner[(size_t)r];
        int best = -1, bestCount = INT_MAX;
        for (int v = 0; v < m_n; ++v) {
            if (partner[(size_t)v] >= 0)
                continue;
            const int count = Options(r, v);
            // A position without a possible partner can't be paired later in this round either, so
            // the branch ends before anything is placed.
            if (count == 0)
                return false;
            if (count < bestCount) {
                best = v;
                bestCount = count;
            }
        }
        // Nobody was left unpaired, so the round is complete.
        if (best < 0)
            return FillRound(r + 1);
        std::vector<std::pair<int, int>> candidates;
        for (int w = 0; w < m_n; ++w)
            if (w != best && partner[(size_t)w] < 0 && !m_met[(size_t)best][(size_t)w])
                candidates.push_back({Options(r, w), w});
        // Equal option counts are ordered by position, which keeps the search, and with it the
        // table, the same in every run.
        std::sort(candidates.begin(), candidates.end());
        for (const std::pair<int, int>& c : candidates) {
            const int w = c.second;
            // The budget is shared by the whole search and is not refilled on backtracking. Once
            // it is used up, each further attempt fails too, so the recursion unwinds quickly.
            if (--m_budget < 0)
                return false;
            partner[(size_t)best] = w;
            partner[(size_t)w] = best;
            m_met[(size_t)best][(size_t)w] = m_met[(size_t)w][(size_t)best] = 1;
            if (FillRound(r))
                return true;
            // Both partner entries and both met flags must be cleared, or Options would count
            // wrongly for the next candidate.
            partner[(size_t)best] = partner[(size_t)w] = -1;
            m_met[(size_t)best][(size_t)w] = m_met[(size_t)w][(size_t)best] = 0;
        }
        return false;
    }

    int m_n;
    std::vector<std::vector<char>> m_met;
    std::vector<std::vector<int>> m_partner;
    int m_fixed;
    long m_budget = 20000000;
};

}  // namespace

FixtureRounds CircleRoundRobin(int n)
{
    FixtureRounds rounds;
    if (n < 2 || n % 2)
        return rounds;
    const int m = n - 1;
    for (int k = 0; k < m; ++k) {
        FixtureRound round;
        // The team that stays put is at home every other round.
        if (k % 2 == 0)
            round.push_back({(uint16_t)m, (uint16_t)k});
        else
            round.push_back({(uint16_t)k, (uint16_t)m});
        for (int i = 1; i < n / 2; ++i) {
            // Adding m keeps the remainder from going negative: k = 0, i = 1, m = 3 gives b = 2.
            // The two positions add up to 2k modulo m, and m is odd, so a pair turns up in one
            // round only.
            const int a = (k + i) % m, b = (k - i + m) % m;
            if ((i + k) % 2)
                round.push_back({(uint16_t)a, (uint16_t)b});
            else
                round.push_back({(uint16_t)b, (uint16_t)a});
        }
        rounds.push_back(round);
    }
    return rounds;
}

FixtureRounds BuildDoubleRoundRobin(int n, const std::vector<FixtureRound>& firstRounds)
{
    if (n < 2 || n % 2)
        return {};
    const int half = n - 1;
    FixtureRounds fixed(firstRounds.begin(), firstRounds.begin() + std::min((int)firstRounds.size(), half));
    std::vector<std::vector<char>> met((size_t)n, std::vector<char>((size_t)n, 0));
    for (const FixtureRound& round : fixed) {
        // This also proves that the positions are in range before they index met.
        if (!PairsEveryPosition(n, round))
            return {};
        for (const FixturePair& p : round) {
            // Sides don't matter here: 1-2 in one fixed round and 2-1 in another are refused,
            // because the return match belongs to the second half.
            if (met[p.home][p.away])
                return {};
            met[p.home][p.away] = met[p.away][p.home] = 1;
        }
    }

    FixtureRounds rounds;
    if (fixed.size() <= 1) {
        // The circle method, labelled so that its first round is the fixed
        // one: the first pair's home team stays put and its away team is
        // 0; pair i's teams are i and -i.
        std::vector<int> position((size_t)n);
        for (int i = 0; i < n; ++i)
            position[(size_t)i] = i;
        if (!fixed.empty()) {
            const FixtureRound& first = fixed[0];
            // For n = 4 and a fixed round 2-1, 0-3 the labels become position[3] = 2, position[0]
            // = 1, position[1] = 0 and position[2] = 3, so the circle's first round 3-0, 1-2 turns
            // into 2-1, 0-3.
            position[(size_t)half] = first[0].home;
            position[0] = first[0].away;
            for (int i = 1; i < n / 2; ++i) {
                position[(size_t)i] = first[(size_t)i].home;
                position[(size_t)(half - i)] = first[(size_t)i].away;
            }
        }
        for (const FixtureRound& circle : CircleRoundRobin(n)) {
            FixtureRound round;
            for (const FixturePair& p : circle)
                round.push_back({(uint16_t)position[p.home], (uint16_t)position[p.away]});
            rounds.push_back(round);
        }
        // The labels reproduce the pairs, but the circle swaps the sides of pairs with even i in
        // round 0, so the fixed round is put back as given.
        if (!fixed.empty())
            rounds[0] = fixed[0];
    } else {
        RoundRobinSearch search(n, fixed);
        const std::vector<std::vector<int>> found = search.Run();
        if (found.empty())
            return {};
        rounds = fixed;
        // Home and away of the found rounds: the team with fewer home matches
        // so far is at home; on a tie the lower position in even rounds.
        std::vector<int> homes((size_t)n, 0);
        for (const FixtureRound& round : fixed)
            for (const FixturePair& p : round)
                ++homes[p.home];
        for (size_t k = 0; k < found.size(); ++k) {
            FixtureRound round;
            for (int v = 0; v < n; ++v) {
                const int w = found[k][(size_t)v];
                // Each match is listed from both sides; it is handled once, at its lower position
                // v.
                if (w < v)
                    continue;
                // k counts from the first found round, not from the start of the season.
                bool vHome = homes[(size_t)v] != homes[(size_t)w] ? homes[(size_t)v] < homes[(size_t)w] : (k % 2 == 0);
                const int h = vHome ? v : w, a = vHome ? w : v;
                ++homes[(size_t)h];
                round.push_back({(uint16_t)h, (uint16_t)a});
            }
            rounds.push_back(round);
        }
    }

    // The second half: the same rounds with home and away exchanged.
    for (int r = 0; r < half; ++r) {
        FixtureRound back;
        for (const FixturePair& p : rounds[(size_t)r])
            back.push_back({p.away, p.home});
        // The pairs keep their order, which IsMirrored relies on. Appending may move the stored
        // rounds, so it waits until the loop over rounds[r] has ended.
        rounds.push_back(back);
    }
    return rounds;
}

bool IsDoubleRoundRobin(int n, const FixtureRounds& rounds)
{
    if (n < 2 || n % 2 || (int)rounds.size() != 2 * (n - 1))
        return false;
    std::vector<char> met((size_t)n * (size_t)n, 0);
    for (const FixtureRound& round : rounds) {
        if (!PairsEveryPosition(n, round))
            return false;
        for (const FixturePair& p : round) {
            // Ordered pairs have separate cells: for n = 4, 1-2 is cell 6 and 2-1 is cell 9. The
            // rounds hold n(n-1) matches, 12 here, so without a repeat every ordered pair has been
            // met.
            char& m = met[(size_t)p.home * (size_t)n + p.away];
            if (m)
                return false;
            m = 1;
        }
    }
    return true;
}

bool IsMirrored(const FixtureRounds& rounds)
{
    if (rounds.size() % 2)
        return false;
    const size_t half = rounds.size() / 2;
    for (size_t r = 0; r < half; ++r) {
        const FixtureRound& a = rounds[r];
        const FixtureRound& b = rounds[r + half];
        if (a.size() != b.size())
            return false;
        // Pairs are compared by index, so a second half with the right matches in another order is
        // not accepted.
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].home != b[i].away || a[i].away != b[i].home)
                return false;
    }
    return true;
}

}  // namespace FixtureTable
