// Roster transfers of the tournament store: moving players between the
// team rosters of the database while every roster stays a valid line-up.
//
// A team's first 11 list slots are its starters in formation order, the
// slots after them its substitutes. A departing starter is replaced by the
// substitute whose positions fit his formation slot best. Every list keeps
// its 30 slots: a departure closes the lists up and refills the tail with
// 0xFFFF and shirt 255. In the careers the per-slot records of the user's
// team (morale, cards and injuries) move with the roster.
#include <algorithm>
#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/RulerRecords.h"

using namespace DataBaseLayout;

const int CTournament::TransferSubFindup[kTransferPositionRows][4] = {
    {1, 1, 1, 1},           {8, 4, 2, 64},           {2, 8, 16, 2},         {4, 8, 32, 4},
    {16, 2, 128, 16},       {32, 4, 256, 32},        {64, 8, 512, 64},      {128, 16, 1024, 128},
    {256, 32, 2048, 256},   {512, 64, 4096, 512},    {4096, 8192, 512, 4096}, {1024, 8192, 128, 1024},
    {2048, 8192, 256, 2048}, {8192, 2048, 1024, 4096},
};

namespace {

const IFormationPositions* s_formationPositions = nullptr;

enum {
    kMinSquadKept = 16,  // a transfer never takes a squad below this
    kOrderSlots = kRosterSlots,
    kLastOrderPosition = kRosterSlots - 1,
    kFormationChosen = 1,  // strategy item value: the user's formation, -1 the team's own
    kCareerMasterLeague = 18,
    kCareerBecomeLegend = 19,
};

// Index of the highest set bit, -1 for none.
int PositionIndex(int flags)
{
    for (int b = 15; b >= 0; --b)
        if (flags & (1 << b))
            return b;
    return -1;
}

// The text index of a player's main position (detailed): the goalkeeper 3,
// otherwise 6 + the highest detailed bit, -1 for none. The same rule as the
// match's position texts.
int DetailedPositionText(int flags)
{
    if (flags & 1)
        return 3;
    for (int b = 15; b >= 1; --b)
        if (flags & (1 << b))
            return b + 6;
    return -1;
}

// The six per-slot vectors of a career's own team, each possibly absent.
struct SlotRecords {
    std::vector<MoraleEnergy>* morale[ICareerRoster::kClubComponents] = {};
    std::vector<PlayerCardsInjuryInfo>* cards[ICareerRoster::kClubComponents] = {};

    explicit SlotRecords(ICareerRoster* career)
    {
        if (!career)
            return;
        for (int c = 0; c < ICareerRoster::kClubComponents; ++c) {
            morale[c] = career->GetSlotMorale(c);
            cards[c] = career->GetSlotCards(c);
        }
    }

    template <typename T>
    static void Remove(std::vector<T>* v, int at, int from, const T& filler)
    {
        // Entry at takes entry from, which is removed; a filler record closes
        // the tail so the vector keeps its length. Nothing happens when an
        // index is outside the vector (a component without records).
        if (!v || at < 0 || from < 0 || at >= (int)v->size() || from >= (int)v->size())
            return;
        (*v)[(size_t)at] = (*v)[(size_t)from];
        v->erase(v->begin() + from);
        v->push_back(filler);
    }

    // Entry at takes entry from, which is removed (from == at: entry at is
    // removed).
    void Move(int at, int from)
    {
        MoraleEnergy noMorale;
        noMorale.m_nPlayerID = kMoraleFillerID;
        PlayerCardsInjuryInfo noCards;
        noCards.m_nReserved = -1;
        for (int c = 0; c < ICareerRoster::kClubComponents; ++c) {
            Remove(morale[c], at, from, noMorale);
            Remove(cards[c], at, from, noCards);
        }
    }

    // A newcomer in slot: a random morale and no cards or injuries.
    void Arrive(int slot)
    {
        for (int c = 0; c < ICareerRoster::kClubComponents; ++c) {
            if (morale[c] && slot >= 0 && slot < (int)morale[c]->size())
                (*morale[c])[(size_t)slot].m_nMorale = (uint8_t)Math::Random(kMinMorale, kMaxMorale);
            if (cards[c] && slot >= 0 && slot < (int)cards[c]->size()) {
                PlayerCardsInjuryInfo& r = (*cards[c])[(size_t)slot];
                r.m_bRedCard = 0;
                r.m_nYellowCards = 0;
                r.m_bInjured = 0;
            }
        }
    }
};

// The user's squad order (values 44-73 of the strategy item): position k
// names the list slot of the k-th player. An order never set (first entry
// -1) is the list order, and is stored as such before it is changed.
int32_t* SquadOrder(SingleRuleStrategyItem* item)
{
    if (!item)
        return nullptr;
    int32_t* order = item->values + SingleRuleStrategyItem::kSquadOrder;
    if (order[0] < 0)
        for (int k = 0; k < kOrderSlots; ++k)
            order[k] = k;
    return order;
}

// The order position holding list slot, -1 when none.
int OrderPositionOf(const int32_t* order, int slot)
{
    for (int k = 0; k < kOrderSlots; ++k)
        if (order[k] == slot)
            return k;
    return -1;
}

}  // namespace

void CTournament::SetFormationPositions(const IFormationPositions* source) { s_formationPositions = source; }

const IFormationPositions* CTournament::GetFormationPositions() { return s_formationPositions; }

int CTournament::TransferConvertPos(int index)
{
    static const int kRows[kTransferPositionRows] = {0, 2, 3, 1, 4, 5, 6, 7, 8, 9, 11, 12, 10, 13};
    return (index >= 0 && index < kTransferPositionRows) ? kRows[index] : 0;
}

ICareerRoster* CTournament::GetCareerRoster()
{
    if (m_nCurType != kCareerMasterLeague && m_nCurType != kCareerBecomeLegend)
        return nullptr;
    return m_pCurRuler ? m_pCurRuler->GetCareerRoster() : nullptr;
}

int CTournament::RosterCount(int team) const
{
    const STeamExDatabase* t = TeamRecord(team);
    if (!t || team >= (int)m_teamPlayerIds.size() || team >= (int)m_teamShirts.size())
        return 0;
    // The count comes from the database or the save file: never past the lists.
    const int lists = (int)std::min(m_teamPlayerIds[team].size(), m_teamShirts[team].size());
    return std::min((int)t->data[STeamExDatabase::kPlayerCount], std::min(lists, (int)kRosterSlots));
}

int CTournament::FindRosterSlot(int team, int player) const
{
    if (player < 0 || player >= NOBODYID)
        return -1;
    const int count = RosterCount(team);
    for (int s = 0; s < count; ++s)
        if (m_teamPlayerIds[team][s] == player)
            return s;
    return -1;
}

bool CTournament::TeamFormationPositions(int team, int formation, FormationPositions& out)
{
    std::memset(&out, 0, sizeof out);
    if (formation < 0) {
        _TeamDataBase info;
        std::memset(&info, 0, sizeof info);
        LoadTeamInfo(team, &info);
        formation = info.Formation();
    }
    if (!s_formationPositions || !s_formationPositions->GetFormationPositions(formation, out)) {
        std::memset(&out, 0, sizeof out);
        return false;
    }
    return true;
}

int CTournament::TransferFindSub(int team, int player, bool byOrder)
{
    const int count = RosterCount(team);
    const int slot = FindRosterSlot(team, player);
    if (slot < 0)
        return -1;
    const std::vector<unsigned short>& ids = m_teamPlayerIds[team];

    // The player's place (list slot, or order position) and the formation.
    const int32_t* order = nullptr;
    int place = slot;
    int formation = -1;
    if (byOrder) {
        ICareerRoster* career = GetCareerRoster();
        SingleRuleStrategyItem* item = career ? career->GetRosterStrategyItem() : nullptr;
        if (item) {
            order = SquadOrder(item);
            place = OrderPositionOf(order, slot);
            if (place < 0)
                return -1;
            formation = item->values[kFormationChosen];
        }
    }
    FormationPositions f;
    TeamFormationPositions(team, formation, f);
    // Only the starters have a formation slot; anyone else is matched as a
    // goalkeeper rather than read past the formation.
    const int flag = place < kStarterSlots ? f.flags[place] : 0;
    const int row = TransferConvertPos(PositionIndex(flag));

    for (int c = 0; c < 4; ++c) {
        const int mask = TransferSubFindup[row][c];
        if (c > 0 && mask == TransferSubFindup[row][0])
            continue;
        for (int k = kStarterSlots; k < kRosterSlots; ++k) {
            const int s = order ? order[k] : k;
            if (s < 0 || s >= count || ids[s] == NOBODYID)
                break;
            if (GetPlayerInfo(ids[s])->PositionFlags() & mask)
                return k;
        }
    }
    return count - 1;
}

int CTournament::TeamReleasePlayerWithSwitchOrder(int team, int player, bool byOrder)
{
    const int slot = FindRosterSlot(team, player);
    if (slot < 0)
        return 0;
    const int count = RosterCount(team);
    std::vector<unsigned short>& ids = m_teamPlayerIds[team];
    std::vector<unsigned char>& shirts = m_teamShirts[team];

    ICareerRoster* career = GetCareerRoster();
    SlotRecords records(career && career->GetRosterTeamId() == team ? career : nullptr);
    SingleRuleStrategyItem* item = career && byOrder ? career->GetRosterStrategyItem() : nullptr;
    int32_t* order = SquadOrder(item);
    const int place = order ? OrderPositionOf(order, slot) : -1;

    // Slot `at` takes the player of slot `from`, which leaves the lists.
    auto closeUp = [&](int at, int from) {
        ids[(size_t)at] = ids[(size_t)from];
        shirts[(size_t)at] = shirts[(size_t)from];
        ids.erase(ids.begin() + from);
        shirts.erase(shirts.begin() + from);
        ids.push_back(NOBODYID);
        shirts.push_back(kEmptyShirt);
    };
    // Order position k leaves the order; the list slot it named has left the
    // lists, so the later slots are one lower.
    auto dropOrderPosition = [&](int k, int listSlot) {
        for (int j = k; j < kLastOrderPosition; ++j)
            order[j] = order[j + 1];
        for (int j = 0; j < kLastOrderPosition; ++j)
            if (order[j] > listSlot)
                --order[j];
        order[kLastOrderPosition] = kLastOrderPosition;
    };

    if (place < 0) {
        // By list slot (outside a career, or without the user's order).
        if (slot >= kStarterSlots) {
            closeUp(slot, slot);
            records.Move(slot, slot);
        } else {
            const int sub = TransferFindSub(team, player, false);
            if (sub < 0 || sub >= count)
                return 0;
            closeUp(slot, sub);
            records.Move(slot, sub);
        }
    } else if (place >= kStarterSlots) {
        dropOrderPosition(place, slot);
        closeUp(slot, slot);
        records.Move(place, place);
    } else {
        const int w = TransferFindSub(team, player, true);
        const int u = (w >= 0 && w < kOrderSlots) ? order[w] : -1;
        if (u < 0 || u >= count)
            return 0;
        closeUp(slot, u);
        records.Move(place, w);
        // The substitute's old order position leaves the order too, so that
        // every position still names the player it named before.
        dropOrderPosition(w, u);
    }
    STeamExDatabase* t = TeamRecord(team);
    t->data[STeamExDatabase::kPlayerCount] = (uint8_t)(count - 1);
    return 1;
}

int CTournament::ReleaseToNoneById(int team, int player)
{
    if (!TeamReleasePlayerWithSwitchOrder(team, player, true))
        return 0;
    m_freeAgents.push_back((unsigned short)player);
    std::stable_sort(m_freeAgents.begin(), m_freeAgents.end(),
                     [this](unsigned short a, unsigned short b) { return PlayerNameComp(a, b); });
    return 1;
}

bool CTournament::TransferAllowed(int from, int to) const
{
    return TeamRecord(from) && TeamRecord(to) && RosterCount(from) > kMinSquadKept && RosterCount(to) < kRosterSlots;
}

void CTournament::MovePlayer(int from, int to, int slot, bool newcomerRecords)
{
    const int player = m_teamPlayerIds[from][slot];
    const int toCount = RosterCount(to);
    m_teamPlayerIds[to][toCount] = (unsigned short)player;
    m_teamShirts[to][toCount] = m_teamShirts[from][slot];
    TeamRecord(to)->data[STeamExDatabase::kPlayerCount] = (uint8_t)(toCount + 1);
    if (newcomerRecords && m_nCurType == kCareerMasterLeague) {
        ICareerRoster* career = GetCareerRoster();
        if (career && career->GetRosterTeamId() == to)
            SlotRecords(career).Arrive(toCount);
    }

    TeamReleasePlayerWithSwitchOrder(from, player, false);
    if (player < (int)m_players.size())
        m_players[(size_t)player].SetCurTeam(to);
    CalcuatePlayerNumber(to);
}

int CTournament::TransferPlayerByIndex(int from, int to, int slot)
{
    if (!TransferAllowed(from, to) || slot < 0 || slot >= RosterCount(from) ||
        m_teamPlayerIds[from][slot] == NOBODYID)
        return 0;
    MovePlayer(from, to, slot, false);
    return 1;
}

int CTournament::TransferPlayerByID(int from, int to, int player)
{
    if (!TransferAllowed(from, to))
        return 0;
    const int slot = FindRosterSlot(from, player);
    if (slot < 0)
        return 0;
    MovePlayer(from, to, slot, true);
    return 1;
}

int CTournament::TransferPlayerByID(int to, int player)
{
    if (player < 0 || player >= (int)m_players.size())
        return 0;
    return TransferPlayerByID(m_players[(size_t)player].CurTeam(), to, player);
}

int CTournament::BaLFindSubHeroUpPlayerDown(int heroPositions, int team)
{
    FormationPositions f;
    TeamFormationPositions(team, -1, f);
    const int hero = 1 << TransferConvertPos(PositionIndex(heroPositions));
    for (int c = 0; c < 4; ++c)
        for (int i = 1; i < kStarterSlots; ++i)
            if (hero & TransferSubFindup[TransferConvertPos(PositionIndex(f.flags[i]))][c])
                return i;

    // No slot fits: by the hero's line, the first slot of that line in the
    // formation (the digits come from data: anything but a digit counts 0).
    auto digit = [&](int i) { return (f.digits[i] >= 0 && f.digits[i] <= 9) ? f.digits[i] : 0; };
    const int t = DetailedPositionText(heroPositions);
    int s = 10;
    if (t >= 16 && t <= 21)
        s = digit(0) + digit(1);
    else if (t >= 12 && t <= 15)
        s = digit(0);
    else if (t >= 7 && t <= 11)
        s = 1;
    // Always a starting outfield slot.
    return std::max(1, std::min(s, kStarterSlots - 1));
}
