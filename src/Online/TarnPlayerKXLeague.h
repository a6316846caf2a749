// Online-league component of the online library: submits a league result
// (league function 101, reported as 601) and fetches a page of the ranking
// (112, reported as 612) into a ranking table.
#pragma once

#include <cstdint>

#include "src/Online/TarnPlayerWebComponent.h"

struct stKXRankingItem {
    int32_t rank;    // 0 for an empty entry
    char name[16];   // at most 15 characters
    int32_t score;
    int32_t team;
    char country[4]; // at most 3 characters
};
static_assert(sizeof(stKXRankingItem) == 32, "a ranking entry is 32 bytes");

// The visible page of the ranking and the user's own entry, as the online
// league ruler holds them.
struct KXLeagueRankingTable {
    enum { kEntries = 10 };
    stKXRankingItem entries[kEntries];
    stKXRankingItem user;
};

class TarnPlayerKXLeague : public TarnPlayerWebComponent {
public:
    enum { kSubmit = 101, kRanking = 112, kAnswerOffset = 500, kLeagueTokenSize = 64 };

    TarnPlayerKXLeague();
    ~TarnPlayerKXLeague() override;

    void OnUpdateSuccess(int id) override;

    void sendSubmitKXLeageuScore(unsigned short team, const char* teamName, int score);
    void sendGetKXLeagueRandking(int x, int team, const char* country);

    // The table the answers fill: the component's own until the league ruler
    // hands over its table (not owned; null restores the own one).
    void SetRankingTable(KXLeagueRankingTable* table) { m_table = table ? table : &m_ownTable; }
    KXLeagueRankingTable* GetRankingTable() { return m_table; }

private:
    // Reads one six-token entry; false when its first token is empty.
    bool ReadEntry(stKXRankingItem* entry);

    KXLeagueRankingTable m_ownTable {};
    KXLeagueRankingTable* m_table = &m_ownTable;
};
