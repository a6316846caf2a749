// The two teams of a match with their players, and the team manager that
// holds them. This version keeps what the front end reads and writes before
// a match: team ids and database records, the tactic values, the formation,
// the players' formation offsets and the per-slot line-up bytes; the team AI
// and the players' behaviour are added later.
#pragma once

#include <cstdint>

#include "src/game/modes/DataBase.h"

class CPlayer {
public:
    CPlayer() : m_formationOffset{0, 0} {}
    // Offset of the player from his formation place (x, z).
    int32_t m_formationOffset[2];
};

class CTeam {
public:
    enum { kFieldPlayers = 11, kSquadSize = 30, kTacticCount = 5 };

    CTeam();

    // The player in field slot 0-10 (0 = goalkeeper); null for other slots.
    CPlayer* GetPlayer(int slot);
    // Copies the team's database record into out (zero for unknown ids).
    void LoadTeamInfo(int team, _TeamDataBase* out);
    // Loads the team's record and its players' statistics into this team.
    void LoadTeamAndPlayerStatisticInfo(int team);

    int m_nTeamID;
    _TeamDataBase m_info;
    // The team's tactic values (words 0, 11, 13, 12, 18 of the tactic).
    int m_tactics[kTacticCount];
    int m_nFormation;
    // Set once the user's tactic (true) or a default tactic (false) is set up.
    bool m_bUserTactic;
    bool m_bTacticReady;
    uint8_t m_slotBytes[kSquadSize];

private:
    CPlayer m_players[kFieldPlayers];
};

class CTeamManager {
public:
    CTeamManager();
    CTeam* GetTeam(int side) { return (side == 0 || side == 1) ? &m_teams[side] : nullptr; }

    // A flag byte the front end clears before a friendly match.
    uint8_t m_ucMatchFlag;

private:
    CTeam m_teams[2];
};
