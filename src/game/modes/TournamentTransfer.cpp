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
#include "src/game/modes/career/BecomeLegend.h"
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

// The base positions (goalkeeper, defence, midfield, attack) a player's
// detailed position flags belong to, as the match groups them.
int BasePositions(int flags)
{
    enum { kKeeper = 0x1, kDefence = 0x403E, kMidfield = 0x3C0, kAttack = 0xBC00 };
    int out = flags & kKeeper;
    for (int group : {kDefence, kMidfield, kAttack})
        if (flags & group)
            out |= group;
    return out;
}

// The per-slot vectors of a career's team: those of the club's components
// (league, league cup, champions cup) or of the national team's
// (friendlies, national cup); each possibly absent.
struct SlotRecords {
    enum { kMaxComponents = ICareerRoster::kClubComponents };
    int n = 0;
    std::vector<MoraleEnergy>* morale[kMaxComponents] = {};
    std::vector<PlayerCardsInjuryInfo>* cards[kMaxComponents] = {};

    explicit SlotRecords(ICareerRoster* career, bool national = false)
    {
        if (!career)
            return;
        static const int kClub[] = {0, 1, 2};
        static const int kNational[] = {ICareerRoster::kFriendlyComponent, ICareerRoster::kNationalCupComponent};
        const int* components = national ? kNational : kClub;
        n = national ? 2 : 3;
        for (int i = 0; i < n; ++i) {
            morale[i] = career->GetSlotMorale(components[i]);
            cards[i] = career->GetSlotCards(components[i]);
        }
    }

    template <typename T>
    static bool Has(const std::vector<T>* v, int slot)
    {
        return v && slot >= 0 && slot < (int)v->size();
    }

    template <typename T>
    static void Remove(std::vector<T>* v, int at, int from, const T& filler)
    {
        // Entry at takes entry from, which is removed; a filler record closes
        // the tail so the vector keeps its length. Nothing happens when an
        // index is outside the vector (a component without records).
        if (!Has(v, at) || !Has(v, from))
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
        for (int i = 0; i < n; ++i) {
            Remove(morale[i], at, from, noMorale);
            Remove(cards[i], at, from, noCards);
        }
    }

    // A newcomer in slot: a random morale and no cards or injuries. With
    // onlyWithMorale, a component whose morale vector is empty is skipped.
    void Arrive(int slot, bool onlyWithMorale = false)
    {
        for (int i = 0; i < n; ++i) {
            if (onlyWithMorale && (!morale[i] || morale[i]->empty()))
                continue;
            if (Has(morale[i], slot))
                (*morale[i])[(size_t)slot].m_nMorale = (uint8_t)Math::Random(kMinMorale, kMaxMorale);
            if (Has(cards[i], slot)) {
                PlayerCardsInjuryInfo& r = (*cards[i])[(size_t)slot];
                r.m_bRedCard = 0;
                r.m_nYellowCards = 0;
                r.m_bInjured = 0;
            }
        }
    }

    // Slot to takes the morale byte and the card and injury bytes of slot
    // from, which then gets those of a newcomer.
    void Hand(int to, int from)
    {
        for (int i = 0; i < n; ++i) {
            if (Has(morale[i], to) && Has(morale[i], from))
                (*morale[i])[(size_t)to].m_nMorale = (*morale[i])[(size_t)from].m_nMorale;
            if (Has(cards[i], to) && Has(cards[i], from)) {
                PlayerCardsInjuryInfo& a = (*cards[i])[(size_t)to];
                const PlayerCardsInjuryInfo& b = (*cards[i])[(size_t)from];
                a.m_bRedCard = b.m_bRedCard;
                a.m_nYellowCards = b.m_nYellowCards;
                a.m_bInjured = b.m_bInjured;
            }
        }
        Arrive(from);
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

const std::vector<unsigned short>& CTournament::GetRosterIds(int team) const
{
    static const std::vector<unsigned short> kNone;
    return (team >= 0 && team < (int)m_teamPlayerIds.size()) ? m_teamPlayerIds[team] : kNone;
}

const std::vector<unsigned char>& CTournament::GetRosterShirts(int team) const
{
    static const std::vector<unsigned char> kNone;
    return (team >= 0 && team < (int)m_teamShirts.size()) ? m_teamShirts[team] : kNone;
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
        // The user's order belongs to the career's own team alone.
        ICareerRoster* career = GetCareerRoster();
        SingleRuleStrategyItem* item =
            career && career->GetRosterTeamId() == team ? career->GetRosterStrategyItem() : nullptr;
        if (item) {
            order = SquadOrder(item);
            place = OrderPositionOf(order, slot);
            if (place < 0)
                return -1;
            formation = item->values[kFormationChosen];
        }
    }
    // The user's formation comes from the save file: one the formations do
    // not know stands for the team's own.
    FormationPositions f;
    if (!TeamFormationPositions(team, formation, f) && formation >= 0)
        TeamFormationPositions(team, -1, f);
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
    const bool ownTeam = career && career->GetRosterTeamId() == team;
    SlotRecords records(ownTeam ? career : nullptr);
    // The user's order belongs to the career's own team alone.
    SingleRuleStrategyItem* item = ownTeam && byOrder ? career->GetRosterStrategyItem() : nullptr;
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

// The hero's operations.

int CTournament::BaLHeroJoinMainLineup(bool national)
{
    CBecomeLegendPlayer* hero = GetBecomeLegend() ? &GetBecomeLegend()->GetHero() : nullptr;
    if (!hero)
        return 0;
    const int team = national ? hero->m_nNationalTeam : hero->m_nClubTeam;
    const int e = FindRosterSlot(team, kHeroPlayerId);
    if (e < 0)
        return 0;
    const int s = BaLFindSubHeroUpPlayerDown(hero->m_nPositions, team);
    std::vector<unsigned short>& ids = m_teamPlayerIds[team];
    std::vector<unsigned char>& shirts = m_teamShirts[team];
    ids[(size_t)e] = ids[(size_t)s];
    ids[(size_t)s] = kHeroPlayerId;
    std::swap(shirts[(size_t)e], shirts[(size_t)s]);
    (national ? hero->m_bInNationalLineup : hero->m_bInClubLineup) = 1;
    return s;
}

void CTournament::ClearRosterSlot(int team, int slot, int basePositions)
{
    std::vector<unsigned short>& ids = m_teamPlayerIds[team];
    std::vector<unsigned char>& shirts = m_teamShirts[team];
    const int last = RosterCount(team) - 1;
    auto move = [&](int to, int from) {
        ids[(size_t)to] = ids[(size_t)from];
        shirts[(size_t)to] = shirts[(size_t)from];
    };
    int sub = -1;
    if (basePositions)
        for (int k = kStarterSlots; k <= last && sub < 0; ++k)
            if (ids[(size_t)k] != NOBODYID && (BasePositions(GetPlayerInfo(ids[(size_t)k])->PositionFlags()) & basePositions))
                sub = k;
    if (sub >= 0) {
        move(slot, sub);
        move(sub, last);
    } else {
        move(slot, last);
    }
    ids[(size_t)last] = NOBODYID;
    shirts[(size_t)last] = kEmptyShirt;
    TeamRecord(team)->data[STeamExDatabase::kPlayerCount] = (uint8_t)last;
}

int CTournament::TemplatePlayer() const
{
    const CBecomeLegendPlayer* hero = GetBecomeLegend() ? &GetBecomeLegend()->GetHero() : nullptr;
    if (!hero || hero->m_nTemplateSlot < 0 || hero->m_nTemplateSlot >= kRosterSlots ||
        hero->m_nTemplateTeam < 0 || hero->m_nTemplateTeam >= (int)m_teamPlayerIds.size())
        return NOBODYID;
    return m_teamPlayerIds[(size_t)hero->m_nTemplateTeam][(size_t)hero->m_nTemplateSlot];
}

void CTournament::DelBaLHeroFromTeam(bool national)
{
    CBecomeLegendPlayer* hero = GetBecomeLegend() ? &GetBecomeLegend()->GetHero() : nullptr;
    if (!hero)
        return;
    const int m = TemplatePlayer();
    const CPlayerInfo* model = GetPlayerInfo((unsigned short)m);
    const int base = m == NOBODYID ? 0 : BasePositions(model->PositionFlags());

    if (!national) {
        const int team = hero->m_nClubTeam;
        const int slot = hero->m_nClubSlot;
        // Only a slot that holds the hero is cleared.
        if (slot >= RosterCount(team) || m_teamPlayerIds[(size_t)team][(size_t)slot] != kHeroPlayerId)
            return;
        ClearRosterSlot(team, slot, hero->m_bInClubLineup ? base : 0);
        return;
    }

    // The national team: the slot of the model player, or of a player with
    // an id next to his and the same nation, birth date and abilities.
    if (m == NOBODYID)
        return;
    const int team = model->data[CPlayerInfo::kNation];
    const int count = RosterCount(team);
    if (count <= 0)
        return;
    auto sameRecord = [&](const CPlayerInfo* p) {
        return p->data[CPlayerInfo::kNation] == model->data[CPlayerInfo::kNation] &&
               std::memcmp(p->data + 8, model->data + 8, 2) == 0 &&
               std::memcmp(p->data + 13, model->data + 13, 4) == 0 &&
               std::memcmp(p->data + 18, model->data + 18, 7) == 0;
    };
    int slot = -1;
    for (int k = 0; k < count && slot < 0; ++k) {
        const int id = m_teamPlayerIds[(size_t)team][(size_t)k];
        if (id == m || ((id == m + 1 || id == m - 1) && sameRecord(GetPlayerInfo((unsigned short)id))))
            slot = k;
    }
    if (slot < 0)
        return;
    hero->m_bNationalPlayer = 0;
    hero->m_bInNationalLineup = 0;
    ClearRosterSlot(team, slot, slot < kStarterSlots ? base : 0);
}

int CTournament::InsertBaLHeroToTeam(int team, bool intoLineup, bool national)
{
    CBecomeLegendPlayer* hero = GetBecomeLegend() ? &GetBecomeLegend()->GetHero() : nullptr;
    if (!hero || !TeamRecord(team))
        return -1;
    const int count = RosterCount(team);
    if (count >= kRosterSlots)
        return kTeamFull;
    std::vector<unsigned short>& ids = m_teamPlayerIds[team];
    std::vector<unsigned char>& shirts = m_teamShirts[team];
    // The club's records, or the national team's (friendlies and national
    // cup, both records from the same component).
    SlotRecords records(GetCareerRoster(), national);
    uint8_t& inLineup = national ? hero->m_bInNationalLineup : hero->m_bInClubLineup;

    int slot = count;
    if (intoLineup) {
        slot = BaLFindSubHeroUpPlayerDown(hero->m_nPositions, team);
        ids[(size_t)count] = ids[(size_t)slot];
        shirts[(size_t)count] = shirts[(size_t)slot];
        ids[(size_t)slot] = kHeroPlayerId;
        inLineup = 1;
        records.Hand(count, slot);
    } else {
        ids[(size_t)count] = kHeroPlayerId;
        shirts[(size_t)count] = kEmptyShirt;
        inLineup = 0;
        records.Arrive(count, true);
    }
    TeamRecord(team)->data[STeamExDatabase::kPlayerCount] = (uint8_t)(count + 1);
    CalcuatePlayerNumber(team);
    return slot;
}

int CTournament::InsertTemplateHeroToOriginalTeam(int team, int slot)
{
    if (!GetBecomeLegend() || slot < 0 || slot >= RosterCount(team))
        return -1;
    std::vector<unsigned short>& ids = m_teamPlayerIds[team];
    std::vector<unsigned char>& shirts = m_teamShirts[team];
    const int player = ids[(size_t)slot];
    if (player == NOBODYID)
        return -1;
    if (slot >= kStarterSlots) {
        ids[(size_t)slot] = kHeroPlayerId;
        return slot;
    }
    const int s = TransferFindSub(team, player, false);
    if (s < 0)
        return -1;
    ids[(size_t)slot] = ids[(size_t)s];
    ids[(size_t)s] = kHeroPlayerId;
    std::swap(shirts[(size_t)slot], shirts[(size_t)s]);
    return s;
}

void CTournament::InsertTemplateHeroToOtherTeam(int team)
{
    if (!GetBecomeLegend())
        return;
    const int m = TemplatePlayer();
    if (m != NOBODYID)
        TeamReleasePlayerWithSwitchOrder(GetBecomeLegend()->GetHero().m_nTemplateTeam, m, false);
    InsertBaLHeroToTeam(team, false, false);
}
