#include "src/game/ai/player/PlayerCmd_GK_Wait.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"

int CPlayerCmd_GK_Wait::RushRollChance(int ability)
{
    return ability < 60 ? 80 : 80 - (80 * ability - 4800) / 39;
}

bool CPlayerCmd_GK_Wait::IsNoRushSituation(const CPlayer* player)
{
    if (!player || !player->m_pShare)
        return false;
    // The match mode in which the keeper treats every shot as a penalty is
    // the shoot-out; the shared status keeps it as the period.
    return player->m_pShare->m_eMatchState == MATCH_STATE_PENALTY ||
           player->m_pShare->m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
}

void CPlayerCmd_GK_Wait::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    m_nPhase = 0;
    UpdateCommand();
    m_nHoldCounter = -1;
    m_bNoRush = IsNoRushSituation(m_pPlayer) ? 1 : 0;
}

void CPlayerCmd_GK_Wait::UpdateCommand()
{
    CPlayer* pl = m_pPlayer;
    if (!pl)
        return;
    // 1. Wait for the state in hand to end, then guard.
    if (m_nPhase == 0) {
        if (pl->IsStateFinished()) {
            m_nPhase = 1;
            pl->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
            m_nHoldCounter = -1;
        }
        return;
    }

    // 2. The rush-out test runs every frame (it keeps the keeper's counters).
    const int r = pl->IsGKNeedRushOut();
    if (!m_bNoRush) {
        CFootBall* ball = pl->GetShareBall();
        const int kind = ball ? (int)ball->GetBallState() : 0;
        if (r == 2) {
            // A human called the keeper: straight for the ball.
            SetComplete(true);
            _CmdParam_GK_RushOut rec;
            rec.m_bGoToBall = 1;
            pl->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, &rec);
            m_nHoldCounter = -1;
        } else if (r == 1) {
            const bool block = pl->IsBlockDoor() != 0;
            const bool shot = kind == FOOTBALL_STATE_SHOOT;
            if (block && !shot && m_nHoldCounter >= 0) {
                // Keeping to the guarding position for a few frames.
                --m_nHoldCounter;
                pl->m_Move.m_vDest = pl->GetGKNeedPosition();
            } else {
                if (!block || shot)
                    m_nHoldCounter = -1;
                const int ability = pl->m_pAbility ? pl->m_pAbility[5] : 0;
                const int p = RushRollChance(ability);
                const int x = Math::Random(100);
                if (pl->m_Move.m_nState == PLAYER_STATE_GK_GUARDMOVE) {
                    if (p < x || shot || !block) {
                        SetComplete(true);
                        _CmdParam_GK_RushOut rec;
                        rec.m_bGoToBall = 0;
                        pl->SetCommand(PLAYER_COMMAND_GK_RUSHOUT, &rec);
                        pl->m_Move.m_vDest = pl->GetGKNeedPosition();
                    } else {
                        m_nHoldCounter = kHoldFrames;
                    }
                }
            }
        }
    }

    // 3. Back to guarding once another state has ended.
    if (pl->m_Move.m_nState != PLAYER_STATE_GK_GUARDMOVE && pl->IsStateFinished())
        pl->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
}
