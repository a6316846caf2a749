// CPlayer: condition, fatigue, injury, run speeds and tactic slots.
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerStatistic.h"
#include "src/system/VarsManager.h"

namespace {

// Tuning variables of the run speeds: minimum and maximum of each speed.
enum {
    kVarStatSpeedMin = 232,  // "STAT_SPD_MIN"
    // Each speed takes two consecutive numbers, minimum then maximum; UpdateRunSpeeds reads the
    // maximum as the number plus one.
    kVarRunSpeed = 233,      // "RUN_SPD_MIN", "RUN_SPD_MAX"
    kVarFastSpeed = 235,
    kVarFastBallSpeed = 237,
    kVarRunLowSpeed = 239,
    kVarWalkSpeed = 241,
    kVarStepSpeed = 243,
    kVarBackPercent = 245,   // "BACK_PERCENT"
    kVarCPUSpeed = 379,      // "CPU Speed(%)"
};

enum {
    kAbilitySpeed = 2,
    kAbilityStamina = 6,
    kSkillNoExhaustion = 54,  // database byte: the exhaustion penalty does not apply
    kHeartRateByte = 31,
    kExhausted = 75,
    kExhaustedInjuryChance = 50,
    kExhaustionPenalty = -12,
    kRedCardSpeedScoreItem = 0,
    kPeriodBeforeMatch = 0,
    kPeriodShootOut = 5,
    kConditionNormal = 2,
    kOpenPlay = 1,
};

// AI types (AI_TYPE) tested here.
enum {
    kAINormal = 0,
    kAINoInjury = 1,
    kAITraining5 = 5,
    kAITraining7 = 7,
    kAITraining8 = 8,
};

// Fatigue limits by stamina 60, 70, 80, 90, 100.
const int kStaminaStep[5] = {60, 70, 80, 90, 100};
// Paired by index with kStaminaStep; GetFatigueLimit interpolates between neighbours, so both
// tables must keep the same length and order.
const int kStaminaLimit[5] = {30000, 38500, 47000, 55500, 64000};

// Fatigue totals whose crossing re-applies the abilities.
const int kFatigueThresholds[4] = {81, 78, 76, 74};

}  // namespace

// Gives -1 when there is no team, the slot is off the field or the line-up entry lies outside the
// squad, so callers must test the result before indexing.
int CPlayer::SquadRecord() const
{
    if (!m_pTeam || m_nSlot < 0 || m_nSlot >= CTeam::kFieldPlayers)
        return -1;
    const int r = m_pTeam->m_LineUp[m_nSlot].squadRecord;
    return r < CTeam::kSquadSize ? r : -1;
}

// Without ability data each ability reads as 0, which leads to the lowest fatigue limit and the
// minimum speeds.
int CPlayer::AbilityByte(int index) const { return m_pAbility ? m_pAbility[index] : 0; }

int CPlayer::DifficultyValue(int var) const
{
    // m_pTeam->GetDevice() spelt out: read for every player every frame, and
    // it is defined in another file, where no call of it from here can be
    // inlined.
    const _TeamShareStatus* share = m_pTeam ? m_pTeam->m_pShareStatus : nullptr;
    const CTeamManager* tm = share ? share->m_pTeamManager : nullptr;
    // The team's difficulty setting needs a device; until the whole chain exists, the plain tuning
    // variable is used.
    return (tm && tm->m_pDevice) ? m_pTeam->getDifficultySetting(var) : VarsManager::getVar(var);
}

int CPlayer::AIType() const
{
    CDevice* device = m_pTeam ? m_pTeam->GetDevice() : nullptr;
    // With no device the player counts as being in a normal match, so fatigue and injuries apply.
    return device ? (int)device->GetAIType() : kAINormal;
}

int CPlayer::MatchLengthSetting() const
{
    CDevice* device = m_pTeam ? m_pTeam->GetDevice() : nullptr;
    return device ? device->GetMatchInfo()->m_nMatchLength : 0;
}

void CPlayer::SetupPlayerDataBaseAndStatistic(int squadRecord)
{
    // The squad record comes from the line-up; one outside the squad leaves
    // the player's links as they were.
    if (!m_pTeam || squadRecord < 0 || squadRecord >= CTeam::kSquadSize)
        return;
    // The links point into the team's own arrays; the player does not own them.
    m_pStatistic = &m_pTeam->m_PlayerStatistic[squadRecord];
    m_pDataBase = &m_pTeam->m_SquadPlayers[squadRecord];
    m_pAbility = m_pTeam->m_PlayerAbility[squadRecord];
    const int period = m_pShare ? m_pShare->m_nPeriod : kPeriodBeforeMatch;
    // The one-match scores are reset only before the match and at the shoot-out, so linking a
    // player during play keeps what he has collected. A missing share status counts as before the
    // match.
    if (period == kPeriodBeforeMatch || period == kPeriodShootOut)
        for (int item = 0; item < PLY_SCORE_COUNT; ++item)
            m_pTeam->ResetPlyScoreInOneMatch(squadRecord, (_PlyOneMatchScoreInfoType)item);
}

// Rebuilds the abilities from the restored values and applies position, condition or injury, and
// exhaustion on top, in that order. The speeds come last because they are computed from the
// resulting speed ability.
void CPlayer::ApplyPlayerStatistics()
{
    const int slot = m_nSlot;
    if (m_pTeam && slot >= 0 && slot < CTeam::kFieldPlayers) {
        // The changes below are relative, so they must start from restored values or they would
        // add up with each call.
        m_pTeam->RestorePlayerAbility(slot);
        // Out of position: only in open play, when the registered positions
        // share nothing with the place of his field slot.
        CTeamManager* tm = m_pShare ? m_pShare->m_pTeamManager : nullptr;
        CDevice* device = m_pTeam->GetDevice();
        if (tm && device && m_pDataBase && GetShareMatchState() == kOpenPlay) {
            const int side = GetTeamID() == 1 ? 1 : 0;
            int formation = device->GetMatchInfo()->m_nFormation[side];
            // An unknown formation number falls back to the first one, which keeps the lookup
            // below in range.
            if (formation < 0 || formation >= kFormationCount)
                formation = 0;
            int flags[CTeam::kFieldPlayers] = {};
            tm->GetPlyDetailPosFlagFromTeamFormation(
                flags, const_cast<_TeamFormation*>(device->GetTeamFormationInfo(formation)));
            // The flags are stored low byte first: bytes 0x34 and 0x12 give 0x1234. The shift
            // binds tighter than the bitwise or, so it moves the second byte only.
            const int registered = m_pDataBase->data[_PlayerDataBase::kPositionFlags] |
                                   m_pDataBase->data[_PlayerDataBase::kPositionFlags + 1] << 8;
            if (!tm->CheckPlyPositionRole(registered, flags[slot]))
                m_pTeam->PositionReducePlayerAbility(slot);
        }
        // A player without statistics is treated as being in normal condition, which changes no
        // ability.
        const int condition = m_pStatistic ? m_pStatistic->m_iCondition : kConditionNormal;
        switch (condition) {
        case 4: m_pTeam->IncPlayerAbility(slot, 6); break;
        case 3: m_pTeam->IncPlayerAbility(slot, 3); break;
        case 1: m_pTeam->IncPlayerAbility(slot, -3); break;
        case 0: m_pTeam->IncPlayerAbility(slot, -6); break;
        default:
            if (m_bInjured)
                m_pTeam->SetInjuryPlayerAbility(slot);
            break;
        }
    }
    // Exhaustion holds from a fatigue of 75 on (a total that jumps past 75
    // or rises further keeps the penalty).
    const bool skilled = m_pDataBase && m_pDataBase->data[kSkillNoExhaustion];
    // The injury chance rises for a skilled player too; only the ability penalty is waived for
    // him.
    if (GetCurrentFatigue() >= kExhausted) {
        if (!skilled && m_pTeam && slot >= 0 && slot < CTeam::kFieldPlayers)
            m_pTeam->IncPlayerAbility(slot, kExhaustionPenalty);
        m_nInjuryChance = kExhaustedInjuryChance;
    } else if (m_nInjuryChance > 100) {
        m_nInjuryChance = 100;
    }
    m_Move.m_nBackPercent = (uint16_t)VarsManager::getVar(kVarBackPercent);
    UpdateRunSpeeds();
}

// Interpolates linearly between the table entries: stamina 75 lies halfway from 38500 to 47000 and
// gives 42750. Values up to 59 share the lowest limit.
int CPlayer::GetFatigueLimit(int stamina)
{
    if (stamina <= 59)
        return kStaminaLimit[0];
    // The cap keeps b + 1 inside the table: 99 uses entries 3 and 4 and gives 63150, so the last
    // entry itself is never reached.
    if (stamina > 99)
        stamina = 99;
    const int b = (stamina - 60) / 10;
    return kStaminaLimit[b] + (stamina - kStaminaStep[b]) * (kStaminaLimit[b + 1] - kStaminaLimit[b]) / 10;
}

// Adds the three parts kept in the statistics: running, actions and rest. The rest part is
// negative after a break, so adding it lowers the total. The sum is cut to a whole number.
int CPlayer::GetCurrentFatigue() const
{
    if (!m_pStatistic)
        return 0;
    return (int)((float)m_pStatistic->m_iRunFatigue + m_pStatistic->m_fActionFatigue +
                 (float)m_pStatistic->m_iRestRecovery);
}

// Recomputes the running fatigue from the collected run score instead of adding to it, and returns
// the total. A slow player, a sent-off one or a match type other than normal keeps the stored
// value.
int CPlayer::UpdateFatigue()
{
    UpdateRunSpeeds();
    if (!m_pTeam || !m_pStatistic || m_nSlot < 0 || m_nSlot >= CTeam::kFieldPlayers)
        return GetCurrentFatigue();
    if (m_pTeam->GetRedCard(m_nSlot))
        return GetCurrentFatigue();
    // Counted before the speed test, so slow frames also enter the score used by the next
    // recomputation.
    m_pTeam->IncOnFieldPlyScoreInfo(m_nSlot, PLY_SCORE_RUN);
    if (m_Move.m_nSpeed < (int)m_Move.m_nSpeedRun - 100)
        return GetCurrentFatigue();
    if (AIType() != kAINormal)
        return GetCurrentFatigue();
    const int limit = GetFatigueLimit(AbilityByte(kAbilityStamina));
    const int64_t run = m_pTeam->GetOnFieldPlyScoreInfo(m_nSlot, PLY_SCORE_RUN);
    // A run score of 60000 with a limit of 30000 gives 50, which match length 1 then halves to 25.
    // The product is formed in 64 bits so that it does not overflow.
    int fatigue = (int)(25 * run / limit);
    switch (MatchLengthSetting()) {
    case 1: fatigue /= 2; break;
    case 2: fatigue /= 3; break;
    case 3: fatigue /= 4; break;
    case 4: fatigue = fatigue * 5 / 2; break;
    default: break;
    }
    const int before = GetCurrentFatigue();
    m_pStatistic->m_iRunFatigue = fatigue;
    const int after = GetCurrentFatigue();
    if (!(m_pDataBase && m_pDataBase->data[kSkillNoExhaustion])) {
        // Passing 74 means reaching 75, where exhaustion begins. A jump from 74 to 77 passes two
        // thresholds, but one rebuild covers both, hence the break. ApplyPlayerStatistics does not
        // call back into this method.
        for (int threshold : kFatigueThresholds) {
            if (before <= threshold && after > threshold) {
                ApplyPlayerStatistics();
                break;
            }
        }
    }
    return GetCurrentFatigue();
}

void CPlayer::IncreaseFatigue(int amount)
{
    const int ai = AIType();
    if (ai == kAITraining5 || ai == kAITraining7 || ai == kAITraining8 || !m_pStatistic)
        return;
    // The scaled amount stays a fraction, so small actions in match lengths with a factor below 1
    // still add up instead of being rounded away.
    float scaled = (float)amount;
    switch (MatchLengthSetting()) {
    case 1: scaled *= 0.5f; break;
    // Two thirds here, whereas UpdateFatigue divides by three for the same match length.
    case 2: scaled = scaled * 2.0f / 3.0f; break;
    case 3: scaled *= 0.25f; break;
    case 4: scaled *= 2.5f; break;
    default: break;
    }
    m_pStatistic->m_fActionFatigue += scaled;
}

void CPlayer::RecoverFatigueAfterRest(int half)
{
    if (m_pStatistic) {
        switch (half) {
        // The recovery is subtracted from a separate part, so a later recomputation of the running
        // fatigue does not undo it.
        case 1: m_pStatistic->m_iRestRecovery -= 6; break;
        case 2: m_pStatistic->m_iRestRecovery -= 3; break;
        case 3: m_pStatistic->m_iRestRecovery -= 2; break;
        default: break;
        }
    }
    UpdateFatigue();
}

// Draws whether the player is injured and stores the result, replacing the earlier one. The exempt
// match types clear the flag without a draw.
bool CPlayer::CheckInjury(int chance)
{
    const int ai = AIType();
    if (ai == kAITraining7 || ai == kAITraining8 || ai == kAITraining5 || ai == kAINoInjury) {
        m_bInjured = 0;
        return false;
    }
    // The player's own chance and the one passed in are added and held to 0 to 100: 50 and 70
    // count as 100.
    int total = m_nInjuryChance + chance;
    if (total < 0)
        total = 0;
    if (total > 100)
        total = 100;
    m_bInjured = Math::Random(0, 100) <= total ? 1 : 0;
    if (m_bInjured)
        ApplyPlayerStatistics();
    return m_bInjured != 0;
}

// Derives the speeds from the speed ability, going from each minimum to its maximum. The fast
// speeds are kept unscaled in the base fields, and UpdatePlayerRunSpeeds turns them into the
// values used in play.
void CPlayer::UpdateRunSpeeds()
{
    _PlayerMove& m = m_Move;
    if (!VarsManager::isInited()) {
        m.m_nSpeedRunLow = m.m_nSpeedWalk = m.m_nSpeedStep = m.m_nSpeedRun = 0;
        m_nBaseSpeedFast = m_nBaseSpeedFastBall = 0;
    } else {
        const int t = VarsManager::getVar(kVarStatSpeedMin);
        int over = AbilityByte(kAbilitySpeed) - t;
        if (over < 0)
            over = 0;
        // A minimum at or above 100 would divide by zero or less: the
        // ability above it is then taken whole.
        const int span = 100 - t > 0 ? 100 - t : 1;
        // With a minimum of 50, ability 75 gives 0.5, so a speed ranging from 100 to 200 becomes
        // 150. An ability at or below the minimum gives 0.
        const float f = (float)over / (float)span;
        auto speed = [f](int var) {
            const int lo = VarsManager::getVar(var), hi = VarsManager::getVar(var + 1);
            return (uint16_t)(int)((float)lo + (float)(hi - lo) * f);
        };
        m.m_nSpeedRun = speed(kVarRunSpeed);
        m_nBaseSpeedFast = speed(kVarFastSpeed);
        m_nBaseSpeedFastBall = speed(kVarFastBallSpeed);
        m.m_nSpeedRunLow = speed(kVarRunLowSpeed);
        m.m_nSpeedWalk = speed(kVarWalkSpeed);
        m.m_nSpeedStep = speed(kVarStepSpeed);
    }
    UpdatePlayerRunSpeeds();
}

void CPlayer::UpdatePlayerRunSpeeds()
{
    // The side's scaling applies to the unscaled fast speeds, so calling this
    // again in the same frame does not scale them twice. Speeds never
    // computed from an ability are left as they were set.
    if (m_nBaseSpeedFast == 0 && m_nBaseSpeedFastBall == 0)
        return;
    m_Move.m_nSpeedFast = m_nBaseSpeedFast;
    m_Move.m_nSpeedFastBall = m_nBaseSpeedFastBall;
    // Slot 0 keeps the unscaled fast speeds.
    if (m_nSlot == 0)
        return;
    const int percent = DifficultyValue(kVarCPUSpeed);
    // A base of 300 at 90 percent gives 270; the division drops the fraction.
    m_Move.m_nSpeedFast = (uint16_t)(m_nBaseSpeedFast * percent / 100);
    m_Move.m_nSpeedFastBall = (uint16_t)(m_nBaseSpeedFastBall * percent / 100);
}

// The index kTacticOverrides itself selects the player's own tactic; lower ones look for an
// override and then ask the team. Other indexes give 0.
int CPlayer::GetPlayerTactic(int slot)
{
    if (slot == kTacticOverrides)
        return m_nOwnTactic;
    if (slot < 0 || slot > kTacticOverrides)
        return 0;
    if (m_nTacticOverride[slot] != 0)
        return m_nTacticOverride[slot] - 1;
    return m_pTeam ? m_pTeam->GetTeamTactic(slot) : 0;
}

void CPlayer::SetPlayerTactic(int slot, int value)
{
    // The value is stored as given, so for an override the caller passes the tactic plus one, or 0
    // to return to the team's choice.
    if (slot == kTacticOverrides)
        m_nOwnTactic = value;
    else if (slot >= 0 && slot < kTacticOverrides)
        m_nTacticOverride[slot] = value;
}

uint8_t CPlayer::GetPlySubstitutionIdx()
{
    // The fallback of 0 cannot be told from squad record 0, unlike the -1 of SquadRecord.
    if (!m_pTeam || m_nSlot < 0 || m_nSlot >= CTeam::kFieldPlayers)
        return 0;
    return m_pTeam->m_LineUp[m_nSlot].squadRecord;
}

// Half of the value is fixed and the other half follows the percentage: 100 at 50 percent gives
// 75. An odd value loses 1 in the halving, so 101 at 100 percent gives 100.
int CPlayer::MakeValuePercent(int value, int percent) { return value / 2 + (value / 2) * percent / 100; }

// Combines the last digit with a band taken from the tens: 85 gives 5 + 40 = 45. The bands begin
// just above a multiple of ten, so 90 still belongs to band 40 and gives 40, while 91 gives 51.
int CPlayer::GetPlayerHeartBeatMaxDes()
{
    const int v = m_pDataBase ? m_pDataBase->data[kHeartRateByte] : 0;
    if (v >= 100)
        return v % 10;
    int band = 0;
    if (v > 90)
        band = 50;
    else if (v > 80)
        band = 40;
    else if (v > 70)
        band = 30;
    else if (v > 60)
        band = 20;
    else if (v > 50)
        band = 10;
    return v % 10 + band;
}

int CPlayer::GetPlayerShooeStyle(_PlayerDataBase*, int index, int* styles)
{
    // The index is not checked here, so the caller must keep it within the table.
    return styles ? styles[index] : 0;
}
