// The hero's registration, first offers, transfers and national call-up.
#include "src/game/modes/career/BecomeLegend.h"

#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/rulers/TeamGroup.h"

namespace {

enum {
    kFullSquad = 30,
    kFirstChallengeTeam = DataBaseLayout::kTeamCount,  // challenge teams follow the main table
};

// The store (null before the game made one).
CTournament* Store() { return CTournament::GetTournament(); }

}  // namespace

const uint16_t CBecomeLegend::kFlagIndexGroups[16][3] = {
    {0, 1, 36},   {0, 37, 12},  {0, 49, 14},  {0, 63, 12},  {0, 75, 9},   {0, 84, 44},
    {0, 128, 42}, {0, 170, 42}, {0, 212, 40}, {0, 252, 36}, {0, 288, 16}, {0, 304, 20},
    {0, 324, 20}, {0, 344, 16}, {0, 360, 18}, {0, 378, 29},
};

// Rows 1-4, 6-7 and 10-11 are the same.
#define ROW_1 {65, 65, 0, 70, 70, 0, 0, 75, 75, 70, 0, 0, 80, 70, 0, 0, 0, 70, 70, 0, 0, 0}
#define ROW_6 {75, 0, 70, 70, 75, 0, 0, 75, 75, 70, 0, 0, 75, 70, 0, 0, 0, 0, 0, 0, 0, 0}
#define ROW_10 {75, 0, 70, 75, 75, 75, 0, 75, 80, 75, 70, 0, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0}

const uint8_t CBecomeLegend::BaLNationalTeamStandard[CBecomeLegendPlayer::kPositionRows]
                                                    [CBecomeLegendPlayer::kAbilities] = {
    {0, 75, 0, 0, 0, 0, 75, 0, 65, 70, 0, 80, 70, 70, 75, 0, 0, 75, 75, 0, 0, 0},
    ROW_1,
    ROW_1,
    ROW_1,
    ROW_1,
    {65, 70, 65, 0, 75, 0, 70, 0, 0, 70, 0, 75, 80, 80, 70, 0, 0, 70, 70, 0, 0, 0},
    ROW_6,
    ROW_6,
    {70, 60, 75, 70, 80, 70, 0, 65, 70, 70, 0, 0, 70, 80, 0, 0, 0, 60, 60, 0, 0, 0},
    {75, 0, 80, 75, 80, 75, 0, 70, 70, 75, 70, 0, 70, 70, 0, 0, 0, 0, 0, 0, 0, 0},
    ROW_10,
    ROW_10,
    {80, 0, 75, 70, 70, 80, 75, 75, 75, 75, 75, 0, 70, 0, 70, 0, 0, 0, 0, 0, 0, 0},
};

#undef ROW_1
#undef ROW_6
#undef ROW_10

void CBecomeLegend::ChooseLeague(int n) { m_hero.m_nChosenLeague = (uint8_t)n; }

void CBecomeLegend::GenFirstOffer(int& a, int& b, int& c)
{
    a = Math::Random(5, 7);
    b = Math::Random(8, 10);
    c = Math::Random(11, 12);
}

void CBecomeLegend::RegistPlayerName(const char* name) { m_hero.RegistPlayerName(name); }

void CBecomeLegend::RegistPlayerNation(unsigned char nation) { m_hero.RegistPlayerNation(nation); }

void CBecomeLegend::RegistPlayerOtherInfo(unsigned char height, unsigned char weight, unsigned char look1,
                                          unsigned char look2, unsigned short positions, unsigned char look3,
                                          unsigned char look4, unsigned char look5, unsigned char look6)
{
    m_hero.RegistPlayerOtherInfo(height, weight, look1, look2, positions, look3, look4, look5, look6);
    m_hero.m_bTemplate = 0;
    m_hero.m_nTemplateTeam = 0;
    m_hero.m_nTemplateSlot = 0;
}

void CBecomeLegend::BaLPlayerGenRandAbility() { m_hero.BaLPlayerGenRandAbility(); }

void CBecomeLegend::LoadTemplatePlayer(int team, int slot, _PlayerDataBase* out)
{
    std::memset(out, 0, sizeof *out);
    CTournament* store = Store();
    if (!store)
        return;
    if (team < kFirstChallengeTeam) {
        CDataBase::LoadPlayerDataBase(store->GetTeamMemberIndex(team, slot), out, team);
        return;
    }
    // The store holds the challenge players team after team, eleven each:
    // player k belongs to challenge team k / 11. It answers them only while
    // a challenge is being played, so one is marked as playing for this one
    // read and the mark put back afterwards.
    const int c = team - kFirstChallengeTeam;
    if (slot < 0 || slot >= DataBaseLayout::kChallengeTeamPlayers || c >= store->GetChallengeTeamCount())
        return;
    const int index = c * DataBaseLayout::kChallengeTeamPlayers + slot;
    const int playing = store->GetPlayingChallenge();
    store->SetPlayingChallenge(0);
    CDataBase::LoadPlayerDataBase(index, out, team);
    store->SetPlayingChallenge(playing);
}

void CBecomeLegend::CreateTemplateHero(int team, int slot)
{
    m_hero.m_bTemplate = 1;
    m_hero.m_nTemplateTeam = team;
    m_hero.m_nTemplateSlot = slot;

    _PlayerDataBase p;
    LoadTemplatePlayer(team, slot, &p);
    const uint8_t* d = p.data;
    // The name field has no NUL when it is full: the hero keeps 15 of it.
    char name[CBecomeLegendPlayer::kNameSize] = {};
    std::memcpy(name, d + _PlayerDataBase::kName, CBecomeLegendPlayer::kNameSize - 1);
    m_hero.RegistPlayerName(name);
    m_hero.RegistPlayerNation(d[_PlayerDataBase::kNation]);
    m_hero.HeroCopyTemplateAbility(&p);
    m_hero.RegistPlayerOtherInfo(d[_PlayerDataBase::kHeight], d[_PlayerDataBase::kWeight], d[_PlayerDataBase::kLook1],
                                 d[_PlayerDataBase::kLook2], DataBaseLayout::GetU16(d + _PlayerDataBase::kPositionFlags),
                                 d[_PlayerDataBase::kLooksHigh], d[_PlayerDataBase::kLooksLow], d[32], 0);
    // The player's skill bits 0-2 and 4-7 are the hero's SP 0-6.
    static const int kSkillBytes[CBecomeLegendPlayer::kSkills] = {0, 1, 2, 4, 5, 6, 7};
    for (int s = 0; s < CBecomeLegendPlayer::kSkills; ++s) {
        const uint8_t on = d[_PlayerDataBase::kSkills + kSkillBytes[s]] != 0;
        m_hero.m_ownedSP[s] = on;
        m_hero.m_newSP[s] = on;
    }
    m_hero.AssignSPFromArray();
    if (CTournament* store = Store())
        store->DelBaLHeroFromTeam(true);
}

int CBecomeLegend::TransCheckPlayer() const
{
    const int r = m_hero.m_nClubAverage;
    if (r >= 70)
        return 0;
    if (r >= 66)
        return 1;
    if (r >= 61)
        return 2;
    if (r == 60)
        return 3;
    return 4;
}

int CBecomeLegend::TransCheckTeam(int team) const
{
    // The group row of league type L is L - 1; d is the club's place in
    // the league's id range minus one (the first club -1).
    const int row = GetLeagueTypeFromeId((unsigned short)team) - 1;
    if (row < 0 || row >= 16)
        return 4;
    const int d = team - kFlagIndexGroups[row][1];
    if (d < 6)
        return 0;
    if (d < 11)
        return 1;
    if (d < 16)
        return 2;
    if (d < 21)
        return 3;
    return 4;
}

void CBecomeLegend::DoTransfer(int team)
{
    _TeamDataBase info;
    std::memset(&info, 0, sizeof info);
    CDataBase::LoadTeamInfo(team, &info);
    if (info.PlayerCount() >= kFullSquad) {
        m_hero.m_bTransferAccepted = 0;
        return;
    }
    if (team == m_hero.m_nClubTeam) {
        m_hero.m_bTransferAccepted = 1;
        return;
    }
    if (TransCheckTeam(team) < TransCheckPlayer()) {
        m_hero.m_bTransferAccepted = 0;
        return;
    }
    // The ratings and score sums start again at the new club; the growth
    // points stay.
    m_hero.m_nClubAverage = 0;
    m_hero.m_nClubScoreSum = 0;
    m_hero.m_nNationalAverage = 0;
    m_hero.m_nNationalScoreSum = 0;
    int slot = -1;
    if (CTournament* store = Store()) {
        store->DelBaLHeroFromTeam(false);
        slot = store->InsertBaLHeroToTeam(team, false, false);
    }
    m_hero.m_nClubTeam = team;
    m_hero.m_nClubSlot = (uint8_t)slot;
    m_hero.m_bTransferAccepted = 1;
}

bool CBecomeLegend::JoinNationalTeamTest()
{
    if (m_hero.m_bNationalPlayer)
        return false;
    // The highest position bit among bits 14 to 0.
    int p = 0;
    for (int b = 14; b >= 0 && !p; --b)
        if (m_hero.m_nPositions & (1 << b))
            p = 1 << b;
    const int r = CBecomeLegendPlayer::ConvertPosInDifferentTable(p);
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i)
        if (m_hero.m_abilities[i] < BaLNationalTeamStandard[r][i])
            return false;
    m_callUpDate = m_curDate;
    return true;
}

bool CBecomeLegend::GetNewSPTest()
{
    bool gained = false;
    for (int s = 0; s < CBecomeLegendPlayer::kSkills; ++s) {
        bool met = true;
        for (int i = 0; i < CBecomeLegendPlayer::kAbilities && met; ++i)
            met = m_hero.m_abilities[i] >= CBecomeLegendPlayer::BaLHeroSpecialSkillStandard[s][i];
        if (met && !m_hero.m_ownedSP[s]) {
            m_hero.m_ownedSP[s] = 1;
            m_hero.m_newSP[s] = 1;
            gained = true;
        }
    }
    return gained;
}
