// CFriendlyRuler: a series of friendlies. The user's team plays one match
// per round, always at home, against a fixed list of opponents; results earn
// no points, no cards are handed out at random and there is no knock-out
// stage. The careers use one for a national team's friendlies.
#pragma once

#include <vector>

#include "src/game/modes/rulers/MatchRulerBase.h"

class CFriendlyRuler : public CMatchRuler {
public:
    enum { kRounds = 8 };

    bool IsElimination() const override { return false; }
    void CalcMatchScore(unsigned) override {}
    void SetNextMatchList() override {}
    // Eight rounds: the user's team at home against entries 0-7 of the list
    // (the careers pass eight opponents, then the user's team). A shorter
    // list gives one round per entry.
    void InitMatchRecords(std::vector<uint16_t>& teams) override;
    void SetRedYellowCards() override {}
};
