/*
 * Turns match events and competition results into trophies, held as one bit per trophy in a bronze
 * and a gold mask, next to counters such as goals and streaks. Goals, match ends and competition
 * updates read the game through the hooks, choose a tier and end in SetAchievement, which also
 * marks a first win as new for the display. Load fills the record from the tournament store's
 * block, and WriteToStore serialises it back with the new masks placed in reserved bytes. EndMatch
 * saves by itself; awards made elsewhere stay in memory until a save or the next EndMatch.
 * ResetMatchGoals has to run between matches, because the goals per slot belong to one match.
 */
#include "src/game/MyAchievement.h"

#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "src/system/SafeFile.h"
#include "src/system/Stream.h"

// Indexed by tier and then by trophy id, so the column order must follow AchievementType. Trophy
// 2, for example, is worth 10 points in bronze and 20 in gold.
const unsigned char kAchievementPoints[2][ACHIEVEMENT_COUNT] = {
    // bronze
    {5,  20, 10, 5,  10, 15, 20, 30, 40, 10, 10, 10, 5,  10, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20,
     20, 20, 10, 10, 15, 20, 10, 10, 10, 15, 20, 30, 40, 20, 5,  10, 10, 10, 15, 10, 10, 20, 10, 10},
    // gold
    {5,  30, 20, 15, 20, 25, 30, 40, 60, 20, 20, 20, 15, 20, 40, 30, 40, 30, 30, 30, 40, 30, 40, 30,
     30, 30, 20, 20, 25, 30, 10, 10, 10, 15, 20, 30, 60, 30, 15, 20, 20, 20, 25, 20, 20, 40, 20, 20},
};

namespace {

// The low 48 bits set, one for each trophy id from 0 to 47.
const uint64_t kTrophyBits = (1ULL << ACHIEVEMENT_COUNT) - 1;

// Goal counts of trophies 3 to 8.
const int kGoalThresholds[6] = {10, 50, 100, 250, 500, 1000};

// Trophy of each goal-type bit 0 to 10.
const int kGoalTypeTrophy[11] = {37, 46, 38, 43, 39, 40, 47, 44, 41, 42, 1};

// The constant is 64 bits wide because ids reach 47, beyond the width of an int. The id must
// already be in range, as a shift by a negative amount is undefined.
uint64_t Bit(int id) { return 1ULL << id; }

// Writes the store's trophy block into the save file: the store patches its
// header in place through its journal, so a kill at any moment leaves either
// the old block or the new one.
void SaveTrophyBlock(CTournament* store) { store->SaveSetting(); }

int CountBits(uint64_t v)
{
    // Clearing the lowest set bit on each pass makes the loop run once per set bit: 1011 becomes
    // 1010, 1000 and 0, which gives 3.
    int n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

uint64_t GetU64(const unsigned char* p)
{
    // Starts at the highest byte, so the first byte in memory ends up lowest: 01 02 followed by
    // six zero bytes gives 0x0201, or 513, on a host of any byte order.
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

uint32_t GetU32(const unsigned char* p)
{
    // Each byte is widened to unsigned before its shift; a plain byte would promote to int, and
    // shifting one of 0x80 or more by 24 would run into the sign bit.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

int32_t GetI32(const unsigned char* p)
{
    // The bits are copied rather than converted, so FF FF FF FF comes back as -1 and PutI32
    // reverses it exactly.
    uint32_t u = GetU32(p);
    int32_t v;
    std::memcpy(&v, &u, 4);
    return v;
}

void PutU64(unsigned char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i, v >>= 8)
        p[i] = (unsigned char)v;
}

void PutU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i, v >>= 8)
        p[i] = (unsigned char)v;
}

void PutI32(unsigned char* p, int32_t v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutU32(p, u);
}

// Counters come from the save file: never step past INT_MAX.
void AddSaturating(int32_t* counter, int n)
{
    // The sum is taken in 64 bits, so INT32_MAX + 1 is still exact when it is clamped. The lower
    // clamp matters for negative amounts.
    int64_t v = (int64_t)*counter + n;
    if (v > INT32_MAX)
        v = INT32_MAX;
    if (v < INT32_MIN)
        v = INT32_MIN;
    *counter = (int32_t)v;
}

}  // namespace

// --- Record block ------------------------------------------------------------

void CMyAchievement::ReadBlock(const unsigned char* b, Record* r, uint64_t* pending)
{
    std::memset(r, 0, sizeof(*r));
    for (int t = 0; t < 2; ++t) {
        // Only trophies 0 to 47 exist; other bits of a damaged file are dropped.
        r->owned[t] = GetU64(b + 8 * t) & kTrophyBits;
        // The 32-bit pairs hold bronze first and gold four bytes later: the goal counts lie at 20
        // and 24, the win streaks at 28 and 32.
        r->goalCount[t] = GetI32(b + 20 + 4 * t);
        r->winStreak[t] = GetI32(b + 28 + 4 * t);
        r->cleanSheetStreak[t] = GetI32(b + 36 + 4 * t);
        r->stadiums[t] = GetU32(b + 44 + 4 * t);
    }
    std::memcpy(r->reserved16, b + 16, sizeof(r->reserved16));
    std::memcpy(r->reserved52, b + 52, sizeof(r->reserved52));
    r->footballs = GetU32(b + 60);
    r->leagueScore = GetI32(b + 64);
    std::memcpy(r->reserved68, b + 68, sizeof(r->reserved68));
    r->training[0] = b[276];
    r->training[1] = b[277];
    // These 16 bytes have also been copied into reserved68 above, so a caller that passes null
    // still keeps them, and WriteBlock puts them back unchanged.
    if (pending) {
        pending[0] = GetU64(b + kPendingOffset) & kTrophyBits;
        pending[1] = GetU64(b + kPendingOffset + 8) & kTrophyBits;
    }
}

// The mirror of ReadBlock: every offset here must match the one there. It takes no pending masks,
// since they travel inside reserved68, and it fills all 278 bytes, so the target must be at least
// that large.
void CMyAchievement::WriteBlock(const Record& r, unsigned char* b)
{
    for (int t = 0; t < 2; ++t) {
        PutU64(b + 8 * t, r.owned[t]);
        PutI32(b + 20 + 4 * t, r.goalCount[t]);
        PutI32(b + 28 + 4 * t, r.winStreak[t]);
        PutI32(b + 36 + 4 * t, r.cleanSheetStreak[t]);
        PutU32(b + 44 + 4 * t, r.stadiums[t]);
    }
    std::memcpy(b + 16, r.reserved16, sizeof(r.reserved16));
    std::memcpy(b + 52, r.reserved52, sizeof(r.reserved52));
    PutU32(b + 60, r.footballs);
    PutI32(b + 64, r.leagueScore);
    std::memcpy(b + 68, r.reserved68, sizeof(r.reserved68));
    b[276] = r.training[0];
    b[277] = r.training[1];
}

// --- Construction and persistence ---------------------------------------------

CMyAchievement::CMyAchievement(CGame* game)
    : m_bNewAchievement(false), m_nReturnScreen(0), m_bViewAll(false), m_bComeback(false), m_newMask{0, 0},
      m_pGame(game), m_savedMask{0, 0}, m_pHooks(nullptr)
{
    std::memset(&m_record, 0, sizeof(m_record));
    std::memset(m_matchGoals, 0, sizeof(m_matchGoals));
}

CMyAchievement::~CMyAchievement() {}

void CMyAchievement::Initialize() {}

void CMyAchievement::SetHooks(CTrophyHooks* hooks) { m_pHooks = hooks; }

// The game's own tournament comes first and the global one is the fallback. The result can still
// be null, so callers test it before touching the block.
CTournament* CMyAchievement::Store() const
{
    CTournament* store = m_pGame ? m_pGame->GetTournament() : nullptr;
    return store ? store : CTournament::GetTournament();
}

// Copies the owned masks to the globals. A method that changes the owned masks has to call this
// afterwards, or readers of the globals see old trophies.
void CMyAchievement::MirrorMasks()
{
    g_trophyBronze = m_record.owned[0];
    g_trophyGold = m_record.owned[1];
}

void CMyAchievement::Load()
{
    CTournament* store = Store();
    if (store) {
        uint64_t pending[2];
        ReadBlock(store->GetAchievementBlock(), &m_record, pending);
        // Trophies won before the last exit and never shown are shown at the
        // next trophy display.
        m_newMask[0] |= pending[0] & m_record.owned[0];
        // Pending bits count only for trophies that are owned: pending 110 with owned 010 leaves
        // just trophy 1 to show. The bits are added to the mask, so trophies already marked as new
        // stay marked.
        m_newMask[1] |= pending[1] & m_record.owned[1];
        if (m_newMask[0] | m_newMask[1])
            m_bNewAchievement = true;
    }
    m_savedMask[0] = m_record.owned[0];
    m_savedMask[1] = m_record.owned[1];
    MirrorMasks();
}

void CMyAchievement::WriteToStore()
{
    CTournament* store = Store();
    if (store) {
        // The pending trophies go into the record's reserved bytes; while the
        // developer view runs the new-trophy masks are not real and the
        // bytes keep their last value.
        if (!m_bViewAll) {
            // This must come before WriteBlock, which copies reserved68 into the block. The
            // subtraction turns the block offset into an index within reserved68, so bronze goes
            // to its bytes 0 to 7 and gold to 8 to 15.
            PutU64(m_record.reserved68 + (kPendingOffset - 68), m_newMask[0]);
            PutU64(m_record.reserved68 + (kPendingOffset - 68) + 8, m_newMask[1]);
        }
        WriteBlock(m_record, store->GetAchievementBlock());
        SaveTrophyBlock(store);
    }
    m_savedMask[0] = m_record.owned[0];
    m_savedMask[1] = m_record.owned[1];
    MirrorMasks();
}

void CMyAchievement::Save() { WriteToStore(); }

// The owned trophies are written too: a trophy won in a match must not be
// lost when the program ends before the trophy display has run.
void CMyAchievement::SaveLastRecord() { WriteToStore(); }

// --- Trophies -------------------------------------------------------------------

bool CMyAchievement::GetAchievement(AchievementType id, bool tier) const
{
    // Keeps the shift in Bit within the 48 trophies; an id outside them reads as not owned.
    if ((int)id < 0 || (int)id >= ACHIEVEMENT_COUNT)
        return false;
    return (m_record.owned[tier ? 1 : 0] & Bit(id)) != 0;
}

void CMyAchievement::SetAchievement(AchievementType id, bool tier)
{
    if ((int)id < 0 || (int)id >= ACHIEVEMENT_COUNT)
        return;
    int t = tier ? 1 : 0;
    // Only the first win marks the trophy as new. Awarding an owned trophy again changes nothing,
    // which lets the callers test their conditions repeatedly without checking ownership first.
    if (!(m_record.owned[t] & Bit(id))) {
        m_newMask[t] |= Bit(id);
        m_bNewAchievement = true;
        m_record.owned[t] |= Bit(id);
    }
    MirrorMasks();
}

int CMyAchievement::CalcTotalPoint(bool tier) const
{
    // The same trophies are worth different sums in each tier: owning 0 and 2 gives 5 + 10 = 15 in
    // bronze and 5 + 20 = 25 in gold.
    int t = tier ? 1 : 0;
    int sum = 0;
    for (int id = 0; id < ACHIEVEMENT_COUNT; ++id)
        if (m_record.owned[t] & Bit(id))
            sum += kAchievementPoints[t][id];
    return sum;
}

// Goal and EndMatch use this to keep network matches out of the counters and trophies.
bool CMyAchievement::InNetworkSession() const { return CGameNetwork::m_iNetworkMode != 0; }

bool CMyAchievement::MatchTier()
{
    CTrophyHooks* h = Hooks();
    // Difficulties 3 to 5 count as gold and 0 to 2 as bronze. Training (AI type 5) is bronze at
    // any difficulty.
    return h->GetMatchDifficulty() > 2 && h->GetAIType() != 5;
}

void CMyAchievement::CountGoal(bool tier) { AddSaturating(&m_record.goalCount[tier ? 1 : 0], 1); }

// Each tier's chain is tested on its own count, bronze first, so a tier's
// threshold is never hidden by the other tier resting on one.
void CMyAchievement::AwardGoalThresholds()
{
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 6; ++i) {
            // An exact match is enough because CountGoal adds one at a time and this runs after
            // each goal. At 50 goals i is 1, which gives trophy 4. A tier still resting on its
            // threshold is awarded again without effect.
            if (m_record.goalCount[t] == kGoalThresholds[i]) {
                SetAchievement((AchievementType)(ACHIEVEMENT_GOALS_10 + i), t != 0);
                break;
            }
        }
    }
}

void CMyAchievement::AwardGoalTypes(unsigned flags, int bits, bool tier)
{
    // Bit b of the flags picks entry b of the table: flags of 5 have bits 0 and 2 set and award
    // trophies 37 and 38. The bit count must not exceed the table's 11 entries.
    for (int b = 0; b < bits; ++b)
        if (flags & (1u << b))
            SetAchievement((AchievementType)kGoalTypeTrophy[b], tier);
}

void CMyAchievement::CountSlotGoal(int slot, bool tier)
{
    // Drops the -1 that the hooks return for a scorer without a squad slot, and anything else
    // outside the 30 counters.
    if (slot < 0 || slot >= kSquadSlots)
        return;
    // Stops at the top of the 16-bit counter instead of wrapping to 0.
    if (m_matchGoals[slot] < 0xFFFF)
        ++m_matchGoals[slot];
    if (m_matchGoals[slot] == 3)
        SetAchievement(ACHIEVEMENT_HAT_TRICK, tier);
}

int CMyAchievement::GetMatchGoals(int slot) const
{
    return (slot >= 0 && slot < kSquadSlots) ? m_matchGoals[slot] : 0;
}

void CMyAchievement::Goal(CPlayer* scorer, unsigned flags)
{
    // Leaves before anything is counted, so goals in network matches do not move the stored totals
    // either.
    if (InNetworkSession())
        return;
    CTrophyHooks* h = Hooks();
    bool tier = MatchTier();
    CountGoal(tier);
    // Training goals add to the bronze count but do not award trophy 0 here. Otherwise both tiers
    // are tested on their stored counts, so a tier that gained goals earlier gets its trophy now,
    // whatever the tier of this match.
    if (h->GetAIType() != 5) {
        if (m_record.goalCount[1] != 0)
            SetAchievement(ACHIEVEMENT_GOAL, true);
        if (m_record.goalCount[0] != 0)
            SetAchievement(ACHIEVEMENT_GOAL, false);
    }
    AwardGoalThresholds();
    // Without a scorer the goal still counts towards the totals and goal types; only the hat-trick
    // count is skipped.
    if (scorer)
        CountSlotGoal(h->GetScorerSquadSlot(scorer), tier);
    AwardGoalTypes(flags, 11, tier);
}

void CMyAchievement::Goal(int slot, unsigned flags)
{
    // Stricter than the scorer form: only AI type 0 passes, where the other form also counts goals
    // of other AI types.
    if (Hooks()->GetAIType() != 0 || InNetworkSession())
        return;
    bool tier = MatchTier();
    CountGoal(tier);
    int aiType = m_pGame ? m_pGame->m_nAIType : 0;
    if (aiType != 5 && aiType != 7 && aiType != 8 && aiType != 9) {
        // Same rule as the scorer form: every tier with goals has trophy 0.
        if (m_record.goalCount[1] != 0)
            SetAchievement(ACHIEVEMENT_GOAL, true);
        if (m_record.goalCount[0] != 0)
            SetAchievement(ACHIEVEMENT_GOAL, false);
    }
    AwardGoalThresholds();
    CountSlotGoal(slot, tier);
    // Ten bits, not eleven: flag bit 10, which maps to trophy 1, is ignored in this form.
    AwardGoalTypes(flags, 10, tier);
}

void CMyAchievement::ResetMatchGoals()
{
    // Without this, goals from an earlier match would carry over, and a player with two of them
    // would complete a hat-trick with his first goal of the next.
    std::memset(m_matchGoals, 0, sizeof(m_matchGoals));
    // A comeback belongs to one match.
    m_bComeback = false;
}

void CMyAchievement::EndMatch(int ownGoals, int conceded)
{
    CTrophyHooks* h = Hooks();
    if (h->GetAIType() == 0 && !InNetworkSession()) {
        bool tier = MatchTier();
        int t = tier ? 1 : 0;

        // Any controlled team other than 1 is read as side 0, so human and 1 - human are always
        // valid side numbers.
        int human = h->GetControlledTeam() == 1 ? 1 : 0;
        int64_t mine = h->GetPossessionTally(human);
        int64_t theirs = h->GetPossessionTally(1 - human);
        int64_t total = mine + theirs;
        // Whole percent, rounded down, and zero when nothing was tallied. The trophy needs 66:
        // tallies of 131 and 69 give 13100 / 200 = 65, which is not enough.
        int64_t possession = total > 0 ? mine * 100 / total : 0;
        if (possession > 65)
            SetAchievement(ACHIEVEMENT_POSSESSION, tier);

        // The streak freezes once it reaches 5, so later conceded goals no longer reset it. Before
        // that, a single conceded goal sets it back to 0. Each tier keeps its own streak.
        if (m_record.cleanSheetStreak[t] < 5) {
            if (conceded == 0) {
                ++m_record.cleanSheetStreak[t];
                if (m_record.cleanSheetStreak[t] == 5)
                    SetAchievement(ACHIEVEMENT_CLEAN_SHEETS, tier);
            } else {
                m_record.cleanSheetStreak[t] = 0;
            }
        }

        bool won = ownGoals > conceded;
        // Works like the clean sheets, with a limit of 10. A draw is not a win, so it resets an
        // unfinished streak as a defeat does.
        if (m_record.winStreak[t] < 10) {
            if (won) {
                ++m_record.winStreak[t];
                if (m_record.winStreak[t] == 10)
                    SetAchievement(ACHIEVEMENT_WIN_STREAK, tier);
            } else {
                m_record.winStreak[t] = 0;
            }
        }

        // The stadium counts whatever the result. It has to be recorded before the check, so that
        // the match just played can complete the set.
        SetStadiumPlayed(h->GetStadium(), tier);
        CheckStadiumPlayed();

        if (won) {
            int period = h->GetPeriod();
            int rule = h->GetExtraTimeRule();
            // Needs a win that ended in period 3 or 4 under one of the three extra-time rules; a
            // match decided in the shoot-out has period 5 and goes to the next test.
            if (rule >= 1 && rule <= 3 && (period == 3 || period == 4))
                SetAchievement(ACHIEVEMENT_EXTRA_TIME, tier);
            if (period == 5) {
                // The difference of the two tallies must be exactly one more than half the kick
                // count, rounded down: a kick count of 8 or 9 asks for 5.
                int64_t goals = (int64_t)h->GetTeamGoalCount(human) - h->GetSecondGoalTally(human);
                if (goals == (int64_t)(h->GetShootOutKickCount() / 2) + 1)
                    SetAchievement(ACHIEVEMENT_SHOOT_OUT, tier);
            }
            if (m_bComeback) {
                SetAchievement(ACHIEVEMENT_COMEBACK, tier);
                m_bComeback = false;
            }
        }
        // Comes last so that the trophies won in this very match are already in the mask it
        // counts.
        CheckKingTrophy(tier);
    }
    m_bComeback = false;
    // Runs for every kind of match, including those the block above skips, so awards made since
    // the last save are written as well.
    SaveLastRecord();
}

void CMyAchievement::CheckKingTrophy(bool tier)
{
    if (GetAchievement(ACHIEVEMENT_KING, tier))
        return;
    // Trophy 36 is known to be missing here, so 47 owned trophies mean that all the others are
    // there.
    if (CountBits(m_record.owned[tier ? 1 : 0] & kTrophyBits) == ACHIEVEMENT_COUNT - 1)
        SetAchievement(ACHIEVEMENT_KING, tier);
}

// --- Stadiums, balls, training, online league -------------------------------------

void CMyAchievement::SetStadiumPlayed(int stadium, bool tier)
{
    // Keeps the shift inside the 32-bit mask.
    if (stadium >= 0 && stadium < 32)
        m_record.stadiums[tier ? 1 : 0] |= 1u << stadium;
}

bool CMyAchievement::StadiumTrophyDue(bool tier) const
{
    // Only the 17 lowest bits count. A stadium number from 17 to 31 is recorded in the mask but
    // does not bring the trophy closer.
    uint32_t counted = m_record.stadiums[tier ? 1 : 0] & ((1u << KX2011_STADIUM_COUNT) - 1);
    return CountBits(counted) == 15;
}

void CMyAchievement::CheckStadiumPlayed()
{
    // Both tiers are tested on their own masks, so stadiums played in bronze matches do not help
    // the gold trophy.
    for (int t = 0; t < 2; ++t)
        if (StadiumTrophyDue(t != 0))
            SetAchievement(ACHIEVEMENT_STADIUMS, t != 0);
}

void CMyAchievement::SetFootballPlayed(int ball)
{
    // One mask serves both tiers, unlike the stadiums. Ball numbers outside 0 to 31 are ignored.
    if (ball >= 0 && ball < 32)
        m_record.footballs |= 1u << ball;
}

void CMyAchievement::SetTrainingFinished(int course, bool finished)
{
    // Passing false clears a course again, but a trophy already won for both courses stays owned.
    if (course == 0 || course == 1)
        m_record.training[course] = finished ? 1 : 0;
}

void CMyAchievement::UpdateTraining()
{
    // Training has no tier of its own: once both courses are finished, the gold and the bronze
    // trophy are given together.
    if (m_record.training[0] && m_record.training[1]) {
        SetAchievement(ACHIEVEMENT_TRAINING, true);
        SetAchievement(ACHIEVEMENT_TRAINING, false);
    }
}

void CMyAchievement::SubmitKXLeagueScore(int points)
{
    // The points are added to the stored score, so the levels below are tested on the running
    // total and not on this submission alone.
    AddSaturating(&m_record.leagueScore, points);
    int total = m_record.leagueScore;
    static const struct {
        int above;
        int id;
    } kLevels[] = {{199, 35}, {99, 34}, {49, 33}};
    // The limits are exclusive and the loop does not stop at the first hit, so a higher total also
    // brings the lower trophies: 120 passes 99 and 49 and awards 34 and 33, but not 35.
    for (const auto& l : kLevels) {
        if (total > l.above) {
            SetAchievement((AchievementType)l.id, true);
            SetAchievement((AchievementType)l.id, false);
        }
    }
    SetAchievement(ACHIEVEMENT_ONLINE_SUBMIT, true);
    SetAchievement(ACHIEVEMENT_ONLINE_SUBMIT, false);
}

// --- Competitions ------------------------------------------------------------------

bool CMyAchievement::NoCards(CTrophyRuler* ruler)
{
    // A single red or yellow card on any listed player is enough to fail.
    for (const CTrophyRuler::CardsInfo& c : ruler->GetMyPlayerCardsInjurInfo())
        if (c.red || c.yellow)
            return false;
    return true;
}

void CMyAchievement::UnbeatenCheck(CTrophyRuler* ruler, bool tier)
{
    int me = ruler->GetMyTeamId();
    for (const CTrophyRuler::MatchResult& r : ruler->GetMyResults()) {
        // Stays -1 for a draw, so draws do not break an unbeaten run.
        int loser = -1;
        if (r.goals0 > r.goals1)
            loser = r.team1;
        else if (r.goals1 > r.goals0)
            loser = r.team0;
        // The first test is needed because a ruler without a team answers -1, which would
        // otherwise match the -1 of a draw.
        if (loser >= 0 && loser == me)
            return;
    }
    SetAchievement(ACHIEVEMENT_UNBEATEN, tier);
}

void CMyAchievement::CheckChampionTrophyInLeagueMode(CTrophyRuler* ruler, bool tier)
{
    if (!ruler)
        return;
    int type = Hooks()->GetCurTourType();
    // A grade B win in types 6 to 10 leaves at once and so skips the unbeaten check too. The other
    // paths all go on to it.
    if (type >= 6 && type <= 10) {
        if (ruler->IsGradeB())
            return;
        SetAchievement(ACHIEVEMENT_LEAGUE_CHAMPION, tier);
    } else if (type == 16) {
        SetAchievement((AchievementType)18, tier);
    } else {
        SetAchievement(ACHIEVEMENT_LEAGUE_CHAMPION, tier);
    }
    UnbeatenCheck(ruler, tier);
}

void CMyAchievement::CheckFairPlayTrophyInCupMode(bool tier)
{
    CTrophyHooks* h = Hooks();
    int type = h->GetCurTourType();
    // Only types 0 to 5 qualify here; the caller can therefore call it after any win. Testing
    // ownership first avoids building the card list for nothing.
    if (type < 0 || type >= 6 || GetAchievement(ACHIEVEMENT_FAIR_PLAY, tier))
        return;
    CTrophyRuler* ruler = h->GetCurTournament();
    if (ruler && NoCards(ruler))
        SetAchievement(ACHIEVEMENT_FAIR_PLAY, tier);
}

void CMyAchievement::UpdateAchievementInCupMode()
{
    CTrophyHooks* h = Hooks();
    CTrophyRuler* ruler = h->GetCurTournament();
    if (!ruler)
        return;
    int type = h->GetCurTourType();
    // The tier comes from the competition's difficulty, not from MatchTier, with the same border:
    // 3 and above is gold.
    bool tier = ruler->GetDifficult() > 2;

    if (ruler->IsWin()) {
        if (type == 0)
            SetAchievement((AchievementType)14, tier);
        else if (type == 1)
            SetAchievement((AchievementType)16, tier);
        else if (type >= 2 && type <= 5)
            SetAchievement((AchievementType)15, tier);
        else if (type >= 6 && type <= 16)
            CheckChampionTrophyInLeagueMode(ruler, tier);
        CheckFairPlayTrophyInCupMode(tier);
    }

    // Types 18 and 19 consist of component rulers and are judged by result codes below; for the
    // others the win above is all there is.
    if (type != 18 && type != 19)
        return;
    CTrophyRuler* league = ruler->GetTypeRuler(0);
    // A ruler that keeps the default answers has round 0 of -1, which never match, so its season
    // never counts as ended.
    bool seasonEnd = league && league->GetCurRound() == league->GetTotalRound();

    if (type == 18) {
        if (!seasonEnd)
            return;
        // A season can report several codes, and each is judged by itself, so one season's end can
        // award several trophies.
        for (int code : ruler->GetResultInfos()) {
            if (code == 1) {
                SetAchievement((AchievementType)16, tier);
            } else if (code >= 6 && code <= 15) {
                SetAchievement(ACHIEVEMENT_LEAGUE_CHAMPION, tier);
                UnbeatenCheck(league, tier);
            } else if (code == 27) {
                SetAchievement((AchievementType)19, tier);
            }
        }
        if (!GetAchievement(ACHIEVEMENT_FAIR_PLAY, tier) &&
            (GetAchievement((AchievementType)16, tier) || GetAchievement((AchievementType)19, tier))) {
            // The cards are read from the second component, not from the league whose rounds
            // decided the season's end.
            CTrophyRuler* cup = ruler->GetTypeRuler(1);
            if (cup && NoCards(cup))
                SetAchievement(ACHIEVEMENT_FAIR_PLAY, tier);
        }
        return;
    }

    // Zi r Azerez: season awards at the season's end, player awards after
    // every match.
    if (seasonEnd) {
        for (int code : ruler->GetResultInfos()) {
            // Codes without a trophy leave this at -1 and are passed over.
            int id = -1;
            switch (code) {
            case 0: id = 14; break;
            case 1: id = 16; break;
            case 20: id = 22; break;
            case 21: id = 23; break;
            case 22: id = 24; break;
            case 23: id = 25; break;
            case 27: id = 19; break;
            default:
                if (code >= 6 && code <= 15)
                    id = ACHIEVEMENT_LEAGUE_CHAMPION;
                break;
            }
            if (id >= 0)
                SetAchievement((AchievementType)id, tier);
        }
    }
    if (!GetAchievement((AchievementType)26, tier) && ruler->CheckManOfMatch())
        SetAchievement((AchievementType)26, tier);
    // Both trophies need the same list, so it is fetched when either is missing; an owned one is
    // simply awarded again without effect.
    if (!GetAchievement((AchievementType)27, tier) || !GetAchievement((AchievementType)28, tier)) {
        std::vector<int> best = ruler->GetBest11();
        for (int id : best) {
            if (id == kCareerPlayerId) {
                SetAchievement((AchievementType)27, tier);
                break;
            }
        }
        int bestPlayer = ruler->GetBestPlayer();
        // The best player is a position in the list and not a player id, so it is checked against
        // the list's size before use. An answer of -1 means none.
        if (bestPlayer >= 0 && bestPlayer < (int)best.size() && best[bestPlayer] == kCareerPlayerId)
            SetAchievement((AchievementType)28, tier);
    }
    if (!GetAchievement((AchievementType)29, tier)) {
        // Prepares the list and must come before it is read. Only the first entry wins the trophy.
        ruler->InitPromisingYounger();
        std::vector<int> young = ruler->GetPromisingYounger();
        if (!young.empty() && young[0] == kCareerPlayerId)
            SetAchievement((AchievementType)29, tier);
    }
}

// --- Trophy display ------------------------------------------------------------------

void CMyAchievement::ResetNewAchievement()
{
    m_newMask[0] = m_newMask[1] = 0;
    m_bNewAchievement = false;
}

void CMyAchievement::ResetNewAchievement(AchievementType id, bool tier)
{
    int n = (int)id;
    if (n < 0)
        return;
    if (n >= ACHIEVEMENT_COUNT)
        n = ACHIEVEMENT_COUNT - 1;
    // Clears the given trophy and every lower id in that tier: for id 3 the mask is 16 - 1 = 15,
    // bits 0 to 3. For 47 it covers all 48 bits. Ownership and the other tier are untouched.
    m_newMask[tier ? 1 : 0] &= ~((2ULL << n) - 1);
}

int CMyAchievement::CheatViewTrophies()
{
    // With this flag set, WriteToStore leaves the pending bytes alone, so the filled masks below
    // never reach the save file as trophies still to be shown. The owned masks do not change.
    m_bViewAll = true;
    m_newMask[0] = m_newMask[1] = kTrophyBits;
    m_bNewAchievement = true;
    return 1;
}
