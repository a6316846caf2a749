// One side of a match: the eleven players on the pitch, the side's
// orientation, its tactic settings, its per-match squad records, the pitch
// grids its AI works on, the human-control switching state and the 21 AI
// pools that give the players their jobs. The team manager owns the two
// teams for the whole program run and reuses them for every match.
#pragma once

#include <cstdint>
#include <memory>

#include "src/game/ai/match/AIType.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerStatistic.h"
#include "src/game/ai/team/AIPool.h"
#include "src/game/modes/DataBase.h"

class CCoach;
class CInputManager;
struct _TeamShareStatus;


// Cards of one squad record this match.
struct _CardInfo {
    int32_t m_iYellowCards = 0;
    uint8_t m_bRedCard = 0;
};

// One line-up entry: the squad record of the player in that entry.
struct _LineUpEntry {
    uint8_t squadRecord = 0;
    uint8_t reserved[2] = {0, 0};
};

class CTeam {
public:
    enum {
        kFieldPlayers = 11,
        kSquadSize = 30,
        kScoreItems = 7,
        kAbilityBytes = 23,
        kTacticWords = 20,
        kDefenceLines = 6,
        kGridRows = 21,
        kGridColumns = 33,
        kTacticCount = 5,           // the set-up screens' tactic values
        kEmptyDefenceLine = 147456, // x of a defence line that holds nobody
    };

    CTeam();
    virtual ~CTeam();
    CTeam(const CTeam&) = delete;
    CTeam& operator=(const CTeam&) = delete;

    // Links the team into the match as team index (0 or 1).
    void SetupStatusAndInfo(_TeamShareStatus* status, int index);
    // The player in field slot 0-10 (0 = goalkeeper); null for other slots.
    CPlayer* GetPlayer(int slot);
    int GetTeamMentality();
    void SetTeamMentality(int value);
    // Tactic entry i (0-19; other indexes read 0 and are not written).
    int GetTeamTactic(int i);
    void SetTeamTactic(int i, int value);

    // Side mirroring: each team reasons with its own goal at -x.
    int ConvertPos(int x) const;
    int ConvertDir(int d) const;
    int ConvertDegree(int a) const;

    // All players available (flag) or not, without a command, in state Wait;
    // a player with a red card stays unavailable.
    void EnableAllPlayersStatus(int8_t flag);
    // State Wait for the outfield players.
    void SetPlayerDefaultState();
    // Which players take part for an AI_TYPE, where they stand, and the pads.
    void SetupPlayersAvailableStatus(AI_TYPE type, int8_t noInput);

    // Copies the team's database record into out (zero for unknown ids).
    void LoadTeamInfo(int team, _TeamDataBase* out);
    // Loads the team's record and squad for a match; the per-match records
    // (cards, injuries, send-offs, scores, counters) start empty.
    void LoadTeamAndPlayerStatisticInfo(int team);
    // Clears the per-match squad records and counters.
    void ResetMatchRecords();

    // The pool of a type (0-20); null for other values.
    CAIPool* GetPool(int type) { return (type >= 0 && type < AI_POOL_COUNT) ? m_pAIPool[type].get() : nullptr; }

    _CardInfo m_CardInfo[kSquadSize];
    uint8_t m_bInjured[kSquadSize];
    uint8_t m_bSentOff[kSquadSize];
    int32_t m_iOneMatchScore[kSquadSize][kScoreItems];
    _TeamDataBase m_TeamInfo;
    _PlayerStatistic m_PlayerStatistic[kSquadSize];
    uint8_t m_PlayerAbility[kSquadSize][kAbilityBytes];
    _PlayerDataBase m_SquadPlayers[kSquadSize];
    std::unique_ptr<CAIPool> m_pAIPool[AI_POOL_COUNT];  // owned, by AI_POOL_TYPE
    int32_t m_iDefenceLineX[kDefenceLines];
    int8_t m_PosGrid[kGridRows][kGridColumns];
    int32_t m_iDribbleDecideFlag;
    int32_t m_iSupportState;
    int32_t m_iTeamTactic[kTacticWords];
    CPlayer m_Players[kFieldPlayers];
    _TeamShareStatus* m_pShareStatus;
    std::unique_ptr<CCoach> m_pCoach;  // owned
    CInputManager* m_pInputManager;
    CTeam* m_pOpponent;
    int8_t m_bSide;
    int32_t m_iTeamIndex;
    int32_t m_iTeamID;
    // From here to the end the constructor clears everything.
    int16_t m_sTeamState;
    int16_t m_sTeamStateEx;
    int32_t m_iOffsideLineX;
    int8_t m_PositionGrid[kGridColumns][kGridRows];
    CPlayer* m_pLastFocusPlayer;
    uint8_t m_bFocusChanged;
    int32_t m_iManualSwitchMask;
    int16_t m_sYellowCardCount;
    int32_t m_iRedCardCount;
    int32_t m_iGoals;
    int32_t m_iSubstitutions;
    _LineUpEntry m_LineUp[kSquadSize];
    int32_t m_iCardPlayer;
    int32_t m_iLastCardRed;
    int32_t m_iFormation;
    int8_t m_bCornerSide;
    uint8_t m_bKeeperRushFlag;   // read by the goalkeeper's rush-out test
    uint8_t m_bSupportFlag;      // read by the support assignment
    int32_t m_iFoulCount;        // read by the foul state

    // The set-up screens' words (team id, record, tactic values, formation
    // and the per-slot line-up bytes), written before the match starts.
    int m_nTeamID;
    _TeamDataBase m_info;
    int m_tactics[kTacticCount];  // words 0, 11, 13, 12, 18 of the tactic
    int m_nFormation;
    bool m_bUserTactic;           // the user's tactic (true) or a default one
    bool m_bTacticReady;
    uint8_t m_slotBytes[kSquadSize];
};
