/*
 * Scores a goal from facts gathered during the attack that led to it. Ball and player updates
 * maintain the attacking side and the point its attack started from, while setters record the shot
 * itself. Calcuate then turns those facts into an array of bonuses, and GetTotalScore only sums
 * that array, so Calcuate has to run first and Reset must not come between them. Attack direction,
 * which decides what counts as backward and which goal is measured to, comes from the remembered
 * team manager.
 */
#include "src/game/ai/ball/GoalRatingManager.h"

#include "engine/m3d/FxMath.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/system/VarsManager.h"

std::unique_ptr<CGoalRatingManager> CGoalRatingManager::s_instance;

namespace {

// Position units per "goal rating metre" used by the distance bonuses.
const float kRatingUnit = 1228.8f;
// Middle third of the goal mouth (|z| up to 10,496 / 3) and the heights that
// split a shot into low, middle and high.
const float kMiddleThirdZ = 10496.0f / 3.0f;
const float kLowShotY = 6400.0f / 3.0f;
const float kMiddleShotY = 12800.0f / 3.0f;

// Difficulty bonus by the match's level 0..4.
const float kDifficultyBonus[] = {0.0f, 0.1f, 0.15f, 0.2f, 0.3f};
// Taken from the table's size, so the clamp in Calcuate_Difficulty_Level_Bonus follows when
// entries are added.
const int kDifficultyLevels = (int)(sizeof kDifficultyBonus / sizeof kDifficultyBonus[0]);

// Bonus by the number of opponents beaten, 0..8; more earn kDribbledMore.
const float kDribbledBonus[] = {0.0f, 0.05f, 0.15f, 0.25f, 0.35f, 0.4f, 0.5f, 0.7f, 0.9f};
const float kDribbledMore = 1.0f;

int CountBits(uint32_t v)
{
    int n = 0;
    // Each pass clears the lowest set bit, so the loop runs once per set bit: 1011 becomes 1010,
    // 1000, 0 and gives 3.
    for (; v; v &= v - 1)
        ++n;
    return n;
}

}  // namespace

CGoalRatingManager::CGoalRatingManager() { Reset(); }

CGoalRatingManager::~CGoalRatingManager() {}

// The static pointer owns the object and callers get a raw pointer, which dangles after the next
// Create or Destory.
CGoalRatingManager* CGoalRatingManager::Create()
{
    s_instance = std::make_unique<CGoalRatingManager>();
    return s_instance.get();
}

CGoalRatingManager* CGoalRatingManager::GetInstance() { return s_instance.get(); }

int CGoalRatingManager::Destory()
{
    s_instance.reset();
    return 0;
}

bool CGoalRatingManager::AttacksPlusX(int team) const
{
    CTeamManager* tm = m_pTeamManager;
    CTeam* t = tm ? tm->GetTeam(team) : nullptr;
    if (t)
        return t->m_bSide != 0;
    // Without a match the home side (0) plays toward +x.
    return team == 0;
}

void CGoalRatingManager::UpdateGetBallPosition(const M3DXVector3& position, CPlayer* player)
{
    if (!player)
        return;
    // Remembered before anything asks for the attack direction; a player without a manager leaves
    // the earlier one in place.
    if (player->m_pShare && player->m_pShare->m_pTeamManager)
        m_pTeamManager = player->m_pShare->m_pTeamManager;
    const int team = player->GetTeamID();
    if (team != m_nOwnerTeam) {
        // Reset must come first because it sets the owner team to -1. It also leaves the owner
        // player and start position alone, so both are written here. After any Reset the next
        // player on the ball takes this branch, whichever side he is on.
        Reset();
        m_nOwnerTeam = (int16_t)team;
        m_nOwnerPlayer = player->m_nSlot;
        m_vGetBallPos = position;
        return;
    }
    // Repeated touches by the same player keep the start of his run.
    if (player->m_nSlot == m_nOwnerPlayer)
        return;
    m_nOwnerPlayer = player->m_nSlot;
    // A pass backwards moves the start of the attack to its receiver; a
    // forward pass keeps it.
    CFootBall* ball = player->m_pShare ? player->m_pShare->m_pFootBall : nullptr;
    if (!ball && m_pTeamManager)
        ball = m_pTeamManager->m_pFootBall;
    // Without a ball the speed counts as 0, which is neither forward nor backward, so the start
    // stays.
    const int vx = ball ? ball->GetStatus().m_Velocity.x : 0;
    const bool plusX = player->m_pTeam ? player->m_pTeam->m_bSide != 0 : AttacksPlusX(team);
    if ((plusX && vx < 0) || (!plusX && vx > 0))
        m_vGetBallPos = position;
}

void CGoalRatingManager::UpdateFootBallPosition(const M3DXVector3& position, CTeamManager* teamManager,
                                                const _FootBallStatus* ball)
{
    if (teamManager)
        m_pTeamManager = teamManager;
    if (m_nOwnerTeam == -1 || !ball)
        return;
    // The start of the attack follows the ball back toward the own goal.
    const int x = ball->m_Position.x;
    if (AttacksPlusX(m_nOwnerTeam)) {
        // Attacking +x with the start at x 5000, a ball at 3000 pulls the start back, while one at
        // 7000 leaves it. The test reads the ball's status but the stored point is the position
        // argument, so both should describe the same moment.
        if (m_vGetBallPos.x > x)
            m_vGetBallPos = position;
    } else if (m_vGetBallPos.x < x) {
        m_vGetBallPos = position;
    }
}

// The three position vectors, the owner player and the team manager survive a reset. The -1 owner
// makes UpdateFootBallPosition ignore the ball until a player gains it.
void CGoalRatingManager::Reset()
{
    m_nOwnerTeam = -1;
    m_nShootType = SHOOT_TYPE_NONE;
    m_nPostHits = 0;
    m_uDribbledMask = 0;
    m_nOneTwo = 0;
    m_nSpecialDribble = 0;
    m_uInstantShot = 0;
    m_uDirectFreeKick = 0;
    for (float& b : m_fBonus)
        b = 0.0f;
}

M3DXVector3 CGoalRatingManager::GoalTarget() const
{
    return M3DXVector3(AttacksPlusX(m_nOwnerTeam) ? kTargetX : -kTargetX, 0, 0);
}

float CGoalRatingManager::Calcuate_Dist_To_Goal_Bonus() const
{
    const M3DXVector3 d = GoalTarget() - m_vShootPos;
    // Full 3D distance, height included. A shot from 27,648 units gives 22.5 and earns 0.4 + 2.5 *
    // 0.025 = 0.4625. The comparisons are strict, so exactly 20 still belongs to the lower band
    // and earns 0.35.
    const float g = (float)d.Length() / kRatingUnit;
    if (g > 40.0f)
        return 1.5f;
    if (g > 35.0f)
        return 1.0f + (g - 35.0f) * 0.1f;
    if (g > 30.0f)
        return 0.7f + (g - 30.0f) * 0.05f;
    if (g > 20.0f)
        return 0.4f + (g - 20.0f) * 0.025f;
    if (g > 10.0f)
        return 0.2f + (g - 10.0f) * 0.015f;
    if (g > 5.0f)
        return 0.1f + (g - 5.0f) * 0.02f;
    return 0.0f;
}

float CGoalRatingManager::Calcuate_Angle_Of_Shoot_Bonus() const
{
    const M3DXVector3 target = GoalTarget();
    // Mirrored by the attacked end, so a shooter in front of the target gets a positive value at
    // either goal.
    const int along = target.x > 0 ? target.x - m_vShootPos.x : m_vShootPos.x - target.x;
    int across = target.z - m_vShootPos.z;
    if (across < 0)
        across = -across;
    const int a = FX_Atan2Idx(along, across);
    // The index counts 65536 to a full turn, and theta grows as the shot gets tighter. An index of
    // 4096 is 22.5 degrees, so theta is 67.5 and the bonus 0.15 + 22.5 * 0.01 = 0.375.
    const float theta = 90.0f - (float)a * 360.0f / 65536.0f;
    if (theta < 45.0f)
        return 0.15f;
    if (theta < 80.0f)
        return 0.15f + (theta - 45.0f) * 0.01f;
    if (theta < 90.0f)
        return 0.5f + (theta - 80.0f) * 0.05f;
    return 1.0f;
}

float CGoalRatingManager::Calcuate_Kind_Of_Shoot_Bonus() const
{
    // Matches the whole value, so several kinds combined in one value would earn 0.
    switch (m_nShootType) {
    case SHOOT_TYPE_1: return 0.5f;
    case SHOOT_TYPE_NORMAL: return 0.1f;
    case SHOOT_TYPE_TURNING: return 0.4f;
    case SHOOT_TYPE_HALF_VOLLEY: return 0.15f;
    case SHOOT_TYPE_16: return 0.2f;
    case SHOOT_TYPE_DIVING_HEADER: return 0.25f;
    case SHOOT_TYPE_PAST_KEEPER: return 0.2f;
    case SHOOT_TYPE_128: return 0.25f;
    case SHOOT_TYPE_256: return 0.4f;
    case SHOOT_TYPE_512: return 0.5f;
    case SHOOT_TYPE_BICYCLE: return 1.0f;
    default: return 0.0f;
    }
}

int CGoalRatingManager::DifficultyLevel() const
{
    CDevice* device = m_pTeamManager ? m_pTeamManager->m_pDevice : nullptr;
    return device ? device->GetMatchInfo()->m_nDifficulty : 0;
}

float CGoalRatingManager::Calcuate_Difficulty_Level_Bonus() const
{
    // The set-up record allows a level above the table's last; it earns the
    // last entry, and a level below 0 earns nothing.
    int level = DifficultyLevel();
    if (level < 0)
        level = 0;
    if (level >= kDifficultyLevels)
        level = kDifficultyLevels - 1;
    return kDifficultyBonus[level];
}

float CGoalRatingManager::Calcuate_Nb_Post_Bonus() const
{
    if (m_nPostHits <= 0)
        return 0.0f;
    if (m_nPostHits == 1)
        return 0.2f;
    if (m_nPostHits == 2)
        return 0.4f;
    return 0.5f;
}

float CGoalRatingManager::Calcuate_Shoot_Position_Bonus() const
{
    const float z = (float)m_vShootPoint.z;
    const float y = (float)m_vShootPoint.y;
    // A central shot earns nothing at any height. Outside that third, low beats middle: at z 5000,
    // y 1000 earns 0.2, y 3000 earns 0.1 and y 5000 earns 0.4.
    if (z >= -kMiddleThirdZ && z <= kMiddleThirdZ)
        return 0.0f;
    if (y < kLowShotY)
        return 0.2f;
    if (y < kMiddleShotY)
        return 0.1f;
    return 0.4f;
}

float CGoalRatingManager::Calcuate_CPU_Dribble_Bonus() const
{
    // The setter ORs bits in, so beating the same opponent twice counts once.
    const int n = CountBits(m_uDribbledMask);
    const int count = (int)(sizeof kDribbledBonus / sizeof kDribbledBonus[0]);
    return n < count ? kDribbledBonus[n] : kDribbledMore;
}

float CGoalRatingManager::Calcuate_One_Two_Bonus() const { return m_nOneTwo ? 0.3f : 0.0f; }

float CGoalRatingManager::Calcuate_Dribble_Bonus() const { return m_nSpecialDribble ? 0.3f : 0.0f; }

float CGoalRatingManager::Calcuate_Dist_With_Ball_Bonus() const
{
    // Straight line from the attack's start to the shot, not the path run: 12,288 units earn 0.1.
    // There is no upper limit.
    const M3DXVector3 d = m_vGetBallPos - m_vShootPos;
    return (float)d.Length() * 0.01f / kRatingUnit;
}

// Unlike the one-two and special dribble flags, which stay set until Reset, this and the free kick
// flag are overwritten by their setters, so passing 0 clears them.
float CGoalRatingManager::Calcuate_Pass_Type_Bonus() const { return m_uInstantShot ? 0.5f : 0.0f; }

float CGoalRatingManager::Calcuate_Free_Kick_Bonus() const { return m_uDirectFreeKick ? 0.5f : 0.0f; }

// Facts changed afterwards don't affect the stored bonuses until this runs again. The displayed
// tenths are truncated, so 0.4625 shows as 4.
void CGoalRatingManager::Calcuate()
{
    m_fBonus[BONUS_DISTANCE] = Calcuate_Dist_To_Goal_Bonus();
    m_fBonus[BONUS_ANGLE] = Calcuate_Angle_Of_Shoot_Bonus();
    m_fBonus[BONUS_KIND] = Calcuate_Kind_Of_Shoot_Bonus();
    m_fBonus[BONUS_DIFFICULTY] = Calcuate_Difficulty_Level_Bonus();
    m_fBonus[BONUS_POSTS] = Calcuate_Nb_Post_Bonus();
    m_fBonus[BONUS_SHOT_POSITION] = Calcuate_Shoot_Position_Bonus();
    m_fBonus[BONUS_DRIBBLED] = Calcuate_CPU_Dribble_Bonus();
    m_fBonus[BONUS_ONE_TWO] = Calcuate_One_Two_Bonus();
    m_fBonus[BONUS_SPECIAL_DRIBBLE] = Calcuate_Dribble_Bonus();
    m_fBonus[BONUS_DISTANCE_WITH_BALL] = Calcuate_Dist_With_Ball_Bonus();
    m_fBonus[BONUS_FIRST_TIME] = Calcuate_Pass_Type_Bonus();
    m_fBonus[BONUS_FREE_KICK] = Calcuate_Free_Kick_Bonus();
    // The last breakdown, in tenths, on the developer screen of tuning
    // variables (clamped to their 0..100 range).
    for (int k = 0; k < kBonuses; ++k)
        VarsManager::setVarClamped(VAR_GRS_FIRST + k, (int)(m_fBonus[k] * 10.0f));
}

// Gives 4.0 right after a Reset. The total isn't capped: the other bonuses can add up to 7.3, and
// the run with the ball comes on top.
float CGoalRatingManager::GetTotalScore() const
{
    float total = 4.0f;
    for (float b : m_fBonus)
        total += b;
    return total;
}
