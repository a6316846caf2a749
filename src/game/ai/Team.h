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
class CDevice;
class CFootBall;
class CInputManager;
class CStream;
class CTeamManager;
struct _TeamShareStatus;
struct _TeamFormation;
struct _TeamFormation_PlayerInfo;
enum CPU_DECIDE_TYPE : int32_t;

// The seven score items of a squad record's per-match score sheet.
enum _PlyOneMatchScoreInfoType : int32_t {
    PLY_SCORE_RUN = 0,
    PLY_SCORE_BALL_WON = 1,
    PLY_SCORE_PASS_RECEIVED = 2,
    PLY_SCORE_ASSIST = 3,
    PLY_SCORE_SHOT = 4,
    PLY_SCORE_GOAL = 5,
    PLY_SCORE_SAVE = 6,
    PLY_SCORE_COUNT = 7,
};

// Weight of each score item in the match rating.
extern const int ONE_MATCH_PLY_SCORES[PLY_SCORE_COUNT];

// The streams of the shipped database files a networked match reads
// directly, so that both phones play with the same data. Opened by name on
// first use and kept for the rest of the program; a test installs its own.
struct CMultiplayerDataFiles {
    CStream* team = nullptr;    // "db_team_MEA.bin"
    CStream* rank = nullptr;    // "TeamRank.bin"
    CStream* player = nullptr;  // "db_player_MEA.bin"
    CStream* name = nullptr;    // "db_name_MEA.bin"

    // The files in use: the installed ones, else those opened by name.
    static CMultiplayerDataFiles& Get();
    // Installs streams (null fields: open that file by name when needed);
    // Install(nullptr) goes back to the files opened by name.
    static void Install(const CMultiplayerDataFiles* files);
};


// Cards of one squad record this match.
struct _CardInfo {
    int32_t m_iYellowCards = 0;
    uint8_t m_bRedCard = 0;
};

// One line-up entry: the squad record of the player in that entry.
struct _LineUpEntry {
    uint8_t chosen = 0;       // marked by the line-up choice / bench entry used
    uint8_t squadRecord = 0;  // squad record of the player at this entry
    uint8_t member = 0;       // squad record the CPU line-up places here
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
    CPlayer* GetPlayer(int slot) { return (slot >= 0 && slot < kFieldPlayers) ? &m_Players[slot] : nullptr; }
    int GetTeamMentality() { return m_iTeamTactic[0]; }
    void SetTeamMentality(int value);
    // Tactic entry i (0-19; other indexes read 0 and are not written).
    int GetTeamTactic(int i) { return (i >= 0 && i < kTacticWords) ? m_iTeamTactic[i] : 0; }
    void SetTeamTactic(int i, int value);

    // Side mirroring: each team reasons with its own goal at -x.
    int ConvertPos(int x) const { return m_bSide ? x : -x; }
    int ConvertDir(int d) const;
    int ConvertDegree(int a) const;

    // All players available (flag) or not, without a command, in state Wait;
    // a player with a red card stays unavailable.
    void EnableAllPlayersStatus(int8_t flag);
    // State Wait for the outfield players.
    void SetPlayerDefaultState();
    // Which players take part for an AI_TYPE, where they stand, and the pads.
    void SetupPlayersAvailableStatus(AI_TYPE type, int8_t noInput);

    // ---- data loading ------------------------------------------------------
    // The team's database record (a networked match reads the shipped
    // files; an unknown team leaves out untouched there).
    static void LoadTeamInfo(int team, _TeamDataBase* out);
    static void LoadPlayerDataBase(int player, _PlayerDataBase* out, int team);
    static int GetTeamMemberIndex(int team, int slot);
    static int GetTeamMemberNumber(int team, int slot);
    // Puts squad record squadRecord into field slot slot.
    void LoadOnePlayerData(int slot, int squadRecord);
    // Loads the team's record and squad for a match; the per-match records
    // (cards, injuries, send-offs, scores, counters) start empty.
    void LoadTeamAndPlayerStatisticInfo(int team);
    // Clears the per-match squad records and counters.
    void ResetMatchRecords();

    // ---- per-match records (field slot unless said otherwise) ----------------
    void SetYellowCard(int slot);
    int GetYellowCard(int slot);
    void SetRedCard(int slot);
    uint8_t GetRedCard(int slot);
    void SetInjury(int slot);
    int8_t GetInjury(int slot);
    // Whether the player of field slot slot must leave (two yellows or red).
    bool IsPlayerNeedLeave(int slot);
    void ResetPlyScoreInOneMatch(int squadRecord, _PlyOneMatchScoreInfoType item);
    void IncOnFieldPlyScoreInfo(int slot, _PlyOneMatchScoreInfoType item);
    int GetOnFieldPlyScoreInfo(int slot, _PlyOneMatchScoreInfoType item);
    int GetPlyScoreInOneMatch(int squadRecord, _PlyOneMatchScoreInfoType item);
    // The match rating of a squad record, 550 to 1000.
    int GetPlyTotalScoreInOneMatch(int squadRecord);
    int8_t GetNewMatchFatigueStateByPlayerIndexInDB(int playerIndex);
    static int GetPlayerIndexByTeamIndex(int teamIndex) { return teamIndex * kSquadSize; }
    void LoadPlayerPalette() {}
    void SetPosition() {}
    // ORs bits into (or with 0 clears) a rectangle of the placement grid.
    void SetGridValue(int gridX, int gridZ, int radius, int bits, int dir, bool extend);
    // The squad record of field slot / line-up entry k (0 when out of range).
    int SquadRecordOf(int k) const;

    // ---- abilities ------------------------------------------------------------
    static void CalculatePlayerAllAbility(const _PlayerDataBase* rec, int (*abilities)[22], int (*extras)[9]);
    // A goalkeeper's handling: a x 3/5 + b x 2/5, rounded to the nearest whole.
    static int CalculateGoalHandlingStat(int a, int b);
    static uint8_t ClampPlyStat(uint8_t value, uint8_t min, uint8_t max);
    void CalculatePlayerExtraAbility(int squadRecord);
    void BackupPlayerAbility();
    void RestorePlayerAbility(int slot);
    void PositionReducePlayerAbility(int slot);
    void IncPlayerAbility(int slot, int amount);
    void SetInjuryPlayerAbility(int slot);
    int GetPlayerAbilityValue(int squadRecord) const;
    static void ApplyGameDifficultyToPlayerDataBase(_PlayerDataBase*) {}

    // ---- line-up ----------------------------------------------------------------
    void SetStartingLineUp();
    static void SortFormationPos(const int* flags, int* order);
    int* SelectPlayerForFormation(const int* flags, int* order, int* chosen, signed char strict);
    void ChangeCPUPlayer(int a, int b);
    int GetBestSubRolePlayer(int role);
    void UpdatePlayerStatisticBySubstitutions();
    static int GetChallengeTeamIndexInDB(int i);
    static int GetChallengeTeamIndexInOldDB(int i);
    // Squad size (byte 35 of the team record), never above 30.
    int GetSquadSize() const;

    // ---- pitch grid and zones ---------------------------------------------------
    void CalGridCoordinates();
    int PosToGrid(int coordinate) const;
    int GridToPos(int cell) const;
    int GridToPosRandom(int cell) const;
    void SetMyPosGrid(int col, int row);
    void DelMyPosGrid(int col, int row);
    void SetOpPosGrid(int col, int row, int8_t strong);
    static bool IsInPlayfield(int x, int z);
    bool IsPointInMyFBZ(int x, int z) const;
    bool IsInOpForbidden(CPlayer* p) const;
    bool IsInOpCorner(CPlayer* p) const;
    bool IsPlayerInAttackArea(CPlayer* p) const;
    bool IsPlayerInDefenceSide(CPlayer* p) const;
    int InFieldArea(int col, int row) const;
    int InFieldArea(CPlayer* p) const;
    static int InArea(int fieldArea, int formationArea);
    bool IsReceiveCrossZone(CPlayer* p) const;
    bool IsInActiveZoom(int slot, int x, int z);
    bool isPlayerInActiveZone(int slot);
    int DegreeToGoal(const M3DXVector3& point) const;
    static bool IsInZoom(int x, int y, int maxX, int maxY) { return x >= 0 && x <= maxX && y >= 0 && y <= maxY; }
    int PosClockwiseOfMe(CPlayer* p, const M3DXVector3& point) const;

    // ---- formation ----------------------------------------------------------------
    void LoadFormationInfo(int index);
    void SetDefaultPosition(int ballX, int ballZ);

    // ---- sectors, blocks and threats --------------------------------------------
    int InFormationArea(CPlayer* p, bool towardGoal);
    int GetThreatenFromPoint(bool positiveEnd, const M3DXVector3& point, int step) const;
    int GetPlayerThreaten(int slot);
    int GetPlayerBestDirection(CPlayer* p);
    bool IsPlayerInSector(int centre, int halfWidth, int range, CPlayer* p, int* outAngle, int* outDistance,
                          int8_t fromBall, const M3DXVector3* origin);
    int GetBlockPlayerInSectorByDis(int centre, int halfWidth, int range, int* count, int8_t fromBall,
                                    const M3DXVector3* origin);
    int GetBlockPlayerInSector(int centre, int halfWidth, int range, int maxOffset, int8_t fromBall,
                               const M3DXVector3* origin);
    int HaveEnemyBlock(CPU_DECIDE_TYPE type, M3DXVector3 from, M3DXVector3 to, int direction);
    int isPlayerInNextActiveZone(int slot, const _TeamFormation_PlayerInfo* info, int = 0, int = 0);
    // The nearer edge of the sector when dir lies strictly inside it, else dir.
    static int GetCloseDir(int centre, int halfWidth, int dir);
    // For a short pass: the opponent nearest the line to the player; -1
    // for any other type.
    int CheckSector(CPlayer* p, M3DXVector3 point, CPU_DECIDE_TYPE type);

    // ---- team AI frame ----------------------------------------------------------------
    void UpdateTeamAI();
    void AssignPlayerToPool();
    void AssignGetBallPlayerEX();
    void ComputeOffsidePos();
    void UpdateAIPools();
    // The human pads playing for this team.
    int GetMyTeamInputCount();
    // Touch control: the user's player asks the team-mate on the ball for a
    // pass while the pass key is held; hands the touched slot and the request
    // to the dribble pool. Run by the team AI frame before the pools.
    void UpdateTouchPass();
    // A difficulty-dependent tuning value (variables 372-446) for this team.
    int getDifficultySetting(int var);

    // ---- defence: assignment, offside trap, mark and press pools --------------------
    // The press timers kept in the shared status's assignment timers, in
    // nominal frames: ball owner standing still and not facing forward,
    // facing forward, moving and not facing forward.
    enum { kPressHoldTimer = 0, kPressForwardTimer = 1, kPressTurnTimer = 2 };
    // One frame of the defending team's work: band the dangerous attackers,
    // give them markers, run the press timers, choose the presser and his
    // assistant, cover centre backs drawn out of their zones, then the
    // offside trap.
    void AssignDefencPlayerEX();
    // The field slot of the team-mate who should mark opponent in band, -1
    // for none.
    int FindBestMarkPlayer(CPlayer* opponent, int band);
    // Fills out (ten entries, cleared by the caller) with the field slots of
    // the press candidates against owner, best first.
    void FindBestPressPlayer(CPlayer* owner, int band, int32_t* out);
    // -1 do not engage, 1 press, 2 mark the owner instead, 3 press at once.
    int CheckInPressArea(CPlayer* candidate, CPlayer* owner, int band);
    // Steps the last line up (or holds the deep players) against a ball
    // owner facing this team's goal, while team tactic 19 is 0.
    void ProcessOffsideTrap();
    // Whether a networked user plays for this team (a two-phone match).
    bool IsNetworkUserTeam() const;
    // Parts of the defence assignment: the presser and assistant against
    // owner (urgent: the press timers have run out), and the cover of centre
    // backs out of their zones (owner may be null).
    void AssignPress(CPlayer* owner, int ownerBand, bool urgent);
    void CoverCentreBacks(CPlayer* owner);
    // ---- end defence ------------------------------------------------------------------

    // ---- attack: support assignment, tactic and speech-control pools ---------------
    // The back-facing timer of the ball owner, kept in the shared status's
    // assignment timers (nominal frames).
    enum { kSupportBackFacingTimer = 3 };
    // One open-play frame of the attacking team's support: rebuilds the
    // occupancy grid m_PosGrid, then chooses special-area runs, up to two
    // seek-space runners and one close supporter and puts them into the
    // support pool (a team without the ball empties it).
    void AssignSupportPlayerEX();
    // 0 without an owner; else 4 when p stands behind the owner (lower grid
    // column), plus 2 when p lies outside the support rectangle of the
    // match camera's play preset: 0, 2, 4 or 6.
    int GetSupporterPriority(CPlayer* p, CPlayer* owner);
    // Does nothing: nothing in the match asks for a best supporter.
    void FindBestSupporter(int*) {}
    // The older support assignment (no caller in the match): waiting or
    // proposed support kinds for everybody but the owner.
    void AssignSupportPlayer();
    // Chooses a set move for the tactic pool (no caller in the match, so the
    // pool stays empty there): draws which tactics the team may use now and
    // starts the first allowed one whose players stand in their zones,
    // putting them into the pool with their target points. A running attack
    // move ends when the team loses the ball, a defending one when it wins it.
    void AssignTacticPlayer();
    // The first field slot 0-10 whose player has formation post role; -1 none.
    int GetRolePlayer(int role);
    // The match camera's play preset (0-9; 0 without a camera).
    int SupportCameraPreset() const;
    // ---- end support ------------------------------------------------------------------

    // ---- human control, send-off and set-piece roles, CPU team manager ---------------
    // The players that should hold the team's pads this frame, most
    // important first.
    struct _TeamFocusInfo {
        CPlayer* players[3] = {nullptr, nullptr, nullptr};
        int32_t maximum = 0;  // the team's human pads (never above 3 here)
        int32_t count = 0;
    };
    // The per-frame choice of who the pads hold (automatic, then on request).
    void SetupPlayerInputHandle();
    void SetupPlayerInputHandle_Auto();
    void SetupPlayerInputHandle_Manuel();
    // Moves pad `pad` (input-manager index) to player; hold starts the
    // focus hold timer. False when refused (null, same player, keeper saving).
    bool ChangeFocusPlayerTo(CPlayer* player, int pad, bool hold);
    // Ranks the outfield slots toward target: out[0] worst .. out[9] best.
    void GetNearInputPlayer(M3DXVector3* target, int* out, bool excludeHumans, bool plain);
    bool IsPlayerInFocusPlayers(CPlayer* player, const _TeamFocusInfo* list);
    bool AddNeedFocusPlayerToList(CPlayer* player, _TeamFocusInfo* list);
    int GetNearestInputHandlePlayerIndexToTargetPlayer(CPlayer* player, const _TeamFocusInfo* list, int excludedPad);
    int GetNearestInputHandlePlayerIndexToTargetPlayer_InManuelSwitchMask(CPlayer* player,
                                                                          const _TeamFocusInfo* list);
    // Input-manager index of this team's k-th pad, -1 when there are fewer.
    int GetMyTeamInputHandleByIndex(int k);
    bool IsPlayerInSwitchMask(CPlayer* player, int mask);
    void CheckToSwitchBallReceiver();
    CPlayer* FindNearestUnfocusPlayerToPosition(M3DXVector3* point, CPlayer* excluded);
    CPlayer* GetNearestPlayerToBall();
    // Set-piece taker helpers: the taking-part player nearest in slot number,
    // and the (11 - k)-th taking-part player counted down from slot 10.
    CPlayer* GetPlayerNear(int slot);
    CPlayer* GetPlayerByOffset(int k);
    void CheckNeedToManuelSwitchToNearestDefender();

    // Set-piece roles and the send-off.
    void AssignAllPlayerToPool(AI_POOL_TYPE type, signed char withKeeper, signed char respectLevel);
    void OnMatchStateChange();
    void OnPlacementStateChange();
    void AssignCardPlayer();
    void AssignThrownInPlayer();
    void AssignCornerPlayer();
    void AssignFreeKickPlayer();
    // Field slot of the nearest available player in the sector seen from
    // point, not excludeSlot and not in a pool of type (-1: any); -1 none.
    int GetPlayerByDis(M3DXVector3* point, int type, int excludeSlot, int maxDist, int centreAngle, int halfWidth);
    int GetPlayerInitalPosX(int gridX, int gridZ, signed char keepDeep);
    void PunishPlayer(int slot);
    // 1 the ball's path enters the attacked goal, 2 it passes near, else 0.
    int ShootDanger();
    int checkPlayerLastDefender(int slot);
    static float getAngleDegree(const M3DXVector3& a, const M3DXVector3& b);
    static bool isBehind(const M3DXVector3& a, const M3DXVector3& b);
    // The first available outfield slot of a formation role, -1 none.
    int RolePlayer(int role);
    // The wall of a free kick at (spotX, spotZ) for the kicking side's flag
    // (1 attacks +x): 5, 4 or 3 men when the kick is near, else 0.
    static int FreeKickWallCount(int spotX, int spotZ, bool inAttackedHalf, int kickerSide);

    // The computer's team manager: substitutions, formation and mentality.
    // The draws it makes come from Math::Random unless a test gives its own.
    struct CManagerDraw {
        virtual ~CManagerDraw() {}
        virtual int Random(int a, int b);  // a to b inclusive
    };
    void UpdateCPUTeamTactic(bool heroTeam);
    void UpdateCPUTeamTactic(bool heroTeam, CManagerDraw& draw);
    // The mentality for minute m, goal difference g and the two ranks.
    static int CPUMentality(int minute, int goalDiff, int ownRank, int opponentRank);
    // ---- end control and roles ----------------------------------------------------------

    // ---- match links ----------------------------------------------------------------
    CTeamManager* GetTeamManager() const;
    CDevice* GetDevice() const;
    CFootBall* GetBall() const;
    int GetMatchState() const;
    // The device's AI parameter word (0 without a device).
    int AIParam(int word) const;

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
    int32_t m_iFoulCount;        // fouls given against the team (DoFoul); read by the foul judgement
    // This team's designated challenger of the opposing ball owner, chosen
    // each open-play frame (null for none).
    CPlayer* m_pDesignatedChallenger = nullptr;
    // Defence data.
    // (end defence data)
    // Support data.
    // Whether seek-space runs start while the opponent plays with a human
    // pad; nothing sets it, so against a human no seek run is started.
    int8_t m_bSupportRunsVsHuman = 0;
    // (end support data)
    // Control and roles data.
    // Set when the player the user controls alone was sent off.
    uint8_t m_bControlledSentOff = 0;
    // The free kick's first and second taker (field slots, -1 none).
    int32_t m_iFreeKickTaker[2] = {-1, -1};
    // (end control and roles data)

    // The set-up screens' words (team id, record, tactic values, formation
    // and the per-slot line-up bytes), written before the match starts.
    int m_nTeamID;
    _TeamDataBase m_info;
    int m_tactics[kTacticCount];  // words 0, 11, 13, 12, 18 of the tactic
    int m_nFormation;
    bool m_bUserTactic;           // the user's tactic (true) or a default one
    bool m_bTacticReady;
    uint8_t m_slotBytes[kSquadSize];

    // ---- kick-off, staging and stoppage scenes ----
    // ---- end kick-off, staging and stoppage scenes ----

    // ---- throw-in and set-piece kick ----
    // ---- end throw-in and set-piece kick ----

    // ---- goal kick, corner, penalty ----
    // ---- end goal kick, corner, penalty ----

    // ---- free kick, celebration, reposition ----
    // ---- end free kick, celebration, reposition ----

    // ---- officials ----
    // ---- end officials ----

    // ---- referee pools ----
    // ---- end referee pools ----

    // ---- walk-out, half end, coach, substitution ----
    // ---- end walk-out, half end, coach, substitution ----

};
