// Constants, sound slots and small helpers shared by the team manager's files.
#pragma once

#include <cstdint>
#include <cstring>

#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/Tournament.h"

namespace team_manager_helpers {

// Column of a history challenge's row holding the goals the other side may
// score before the challenge is lost (a signed byte; 0 or less: no limit).
const int kChallengeGoalLimitColumn = 12;

// Clock units of one game minute and the regular end of each period.
const uint32_t kClockPerMinute = 12000;
const uint32_t kPeriodEndMinute[4] = {45, 90, 105, 120};

// Penalty areas: |z| below 50,432 and x from 92,160 to the goal line.
const int kAreaHalfWidth = 50432;
const int kAreaFrontX = 92160;
const int kGoalLineX = 135168;

// The longest recent-tackle countdown (frames) the match runs down; a
// longer one is dropped at once.
const int kRecentTackleLimit = 200;

// The middle of the pitch where a period may always end.
const int kWhistleMiddleX = 58368;
const int kWhistleStandingMs = 3000;
const int kWhistleStallDistance = 40960;

// Offside: a player must be more than half a metre past the line.
const int kOffsideMargin = 1280;
// Free kicks beyond this x toward the attacked goal count as near the goal.
const int kNearGoalFreeKickX = 90112;

// The picture-in-picture window of a coach interaction (screen pixels).
const int kPipLeft = 240, kPipRight = 431, kPipTop = 160, kPipBottom = 287;

// Injury stoppage: frames the scene waits without a touch.
const int kInjuryWaitFrames = 180;
// Shoot-out: frames after a kick's state change before it is judged.
const int kShootOutJudgeFrames = 60;

// Sound slots of the match control.
enum {
    SFX_WHISTLE_FINAL = 24,
    SFX_WHISTLE = 25,
    SFX_WHISTLE_CARD = 26,
    SFX_WHISTLE_PERIOD = 27,
    SFX_WHISTLE_OUT = 28,
    SFX_OWNER_IN_AREA_A = 69,
    SFX_OWNER_IN_AREA_B = 70,
    SFX_OWNER_PAST_30M = 71,
    SFX_GOAL_SIDE0_A = 77,
    SFX_GOAL_SIDE0_B = 82,
    SFX_GOAL_SIDE1_A = 80,
    SFX_GOAL_SIDE1_B = 79,
    SFX_CHANT = 84,
    NOISE_BUSY_TO_QUIET = 29,
    NOISE_QUIET_TO_BUSY = 81,
    STREAM_RESTART = 4761,
    STREAM_SHOT_OUT_A = 4904,
    STREAM_SHOT_OUT_B = 4920,
    STREAM_SHOT_OUT_C = 4770,
    STREAM_OFFSIDE_A = 4834,
    STREAM_OFFSIDE_B = 4919,
    STREAM_GOAL_KICK_AFTER_SHOT = 4905,
    STREAM_GOAL_KICK = 4868,
    STREAM_GOAL_KICK_TEAM = 4869,
    STREAM_KICK_OFF = 4889,
    STREAM_KICK_OFF_TEAM_A = 4890,
    STREAM_KICK_OFF_TEAM_B = 4891,
    STREAM_SECOND_HALF = 4882,
    STREAM_BEHIND_A = 4751,
    STREAM_BEHIND_B = 4752,
    STREAM_SUBSTITUTION = 5014,
    STREAM_SUBSTITUTION_A = 5015,
    STREAM_SUBSTITUTION_B = 5016,
    STREAM_SUBSTITUTION_C = 5017,
    STREAM_SUBSTITUTION_TEAM = 5018,
    STREAM_RED_CARD_TEAM = 4750,
    STREAM_RED_CARD_PLAYER = 4995,
    STREAM_NAME_CALL = 5020,
    STREAM_TEAM_NAME_BASE = 2919,
    STREAM_SURNAME_BASE = 462,
    MUSIC_PERIOD_BREAK = 3,
    MUSIC_MATCH_OVER = 5,
    SOUND_GROUP_MUSIC = 1,
    SOUND_GROUP_VOICE = 3,
};

// Ambience stream of stadiums 0..15.
const int kStadiumSoundIndex[16] = {2910, 2914, 2904, 2909, 2906, 2907, 2915, 2911,
                                    2905, 2908, 2912, 2917, 2917, 2916, 2913, 2918};

// Keys of the dead-ball driver.
const int kKeyConfirmA = 1;
const int kKeyConfirmB = 7;
const int kKeySkipEntrance = 134217728;  // bit 27

// Coach commands given by the match control.
const int COACH_COMMAND_GOAL = 11;
const int COACH_COMMAND_REACT_TO_DECISION = 19;
const int COACH_COMMAND_END = 15;  // the coach turns back to his bench

// Competition types.
const int kTourWorldCup = 0;

// Tuning variable: every period ends as soon as open play runs.
const int kVarForceEnd = 344;

// A team name's recording in one of the sound director's forms 0..2; any
// other form has no recordings.
inline int TeamSound(const char* name, int form)
{
    if (!name || form < 0 || form > 2)
        return -1;
    return MatchHost()->FindTeamNameSound(name, form);
}

// A touch that began this frame (x, y receive its point).
inline bool NewTouch(int& x, int& y)
{
    x = y = 0;
    return MatchHost()->IsTouchBegan(x, y);
}

inline bool InTournament()
{
    CTournament* t = CTournament::GetTournament();
    return t && t->IsInTournament();
}

inline int TourType()
{
    CTournament* t = CTournament::GetTournament();
    return t ? t->GetCurTourType() : -1;
}

// The career of one created player: the user's own side has a computer
// manager for the hero's moves.
const int kTourHeroCareer = 19;

inline bool IsAvailable(const CPlayer* p) { return p && p->m_nControl != PLAYER_CONTROL_NONE; }

// The human pads playing for a side.
inline int HumanPads(CTeam& team) { return team.GetMyTeamInputCount(); }

// A player's surname recording index, -1 when none.
inline int SurnameSound(const CPlayer* p)
{
    if (!p || !p->m_pDataBase)
        return -1;
    // The stored name may fill its 16 characters without a terminator.
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    std::memcpy(name, p->m_pDataBase->Name(), sizeof name - 1);
    return MatchHost()->FindSurnameSound(name);
}

// Bit of a formation base entry (column x, row z).
inline int DetailFlagFromBase(int x, int z)
{
    int lane = z < -5 ? 0 : (z <= 5 ? 1 : 2);
    static const int kTable[5][3] = {
        {0x4, 0x8, 0x2},
        {0x20, 0x40, 0x10},
        {0x100, 0x200, 0x80},
        {0x800, 0x1000, 0x400},
        {0x800, 0x2000, 0x400},
    };
    int line;
    if (x < -9)
        line = 0;
    else if (x <= -4)
        line = 1;
    else if (x <= 3)
        line = 2;
    else if (x <= 9)
        line = 3;
    else
        line = 4;
    return kTable[line][lane];
}

const int kGroupKeeper = 0x1;
const int kGroupDefence = 0x403E;
const int kGroupMidfield = 0x3C0;
const int kGroupAttack = 0xBC00;

// A tuning variable as a side sees it (the difficulty variables hold the
// running match's row).
inline int DifficultyVar(CTeam& team, int var) { return team.getDifficultySetting(var); }

// The restart of the pending decision.
struct PendingRestart {
    CTeam* side;
    int x;
    int z;
};

// The farthest a restart spot from the peer may lie from the centre spot
// (twice the goal line's distance: the whole stadium).
constexpr int kPeerSpotLimit = 2 * 135168;
// The slot of a foul word that names nobody (any slot above 30 does).
constexpr int kNoFoulSlotWord = 31;

}  // namespace team_manager_helpers
