#include "src/game/ai/states/PlayerState_Emotion.h"

#include "src/game/ai/player/Player.h"

void CPlayerState_Emotion::Start(void* param)
{
    CPlayerState::Start(param);
    if (!param)
        return;
    const _State_Param_Emotion& rec = *static_cast<const _State_Param_Emotion*>(param);
    m_nKind = rec.m_nKind;
    m_nMode = rec.m_nMode;
    m_nSpeed = rec.m_nSpeed;
    m_nFrameLimit = rec.m_nFrameLimit;
    m_vStartPos = m_pMotion->m_vPos;
    const int behavior = BehaviorOfKind(m_nKind);
    if (behavior >= 0)
        m_pPlayer->SetBehavior(behavior, 1);
}

int CPlayerState_Emotion::BehaviorOfKind(int kind) const
{
    const bool slow = m_pMotion->m_nSpeed < m_pMotion->m_nSpeedWalk;
    switch (kind) {
    case 1:
    case 3:
    case 4: return kBehaviorEmotion;
    case 7: return kBehaviorCelebration2;
    case 8: return kBehaviorCelebration1;
    case 9:
    case 10:
    case 13: return kBehaviorPose;
    case 11: {
        const int now = m_pMotion->m_nBehavior;
        return (now == kBehaviorInjuredFall || now == kBehaviorInjuredLying) ? -1 : kBehaviorInjuredFall;
    }
    case 12: return kBehaviorAngry;
    case 14: return slow ? kBehaviorWalk : kBehaviorSlowDown;
    case 15:
    case 16:
    case 17: return slow ? kBehaviorEmotionWalk + kind - 15 : kBehaviorSlowDown;
    case 18:
    case 19: return kBehaviorStandPose + kind - 18;
    case 20:
    case 21: return kBehaviorStandPose2 + kind - 20;
    case 22: return kBehaviorFreeKickStand;
    default: break;
    }
    if (kind >= 23 && kind <= 66)
        return kind + 231;
    if (kind >= 67 && kind <= 106)
        return kind + 239;
    return -1;  // the behaviour stays as it is
}

void CPlayerState_Emotion::Update() {}

void CPlayerState_Emotion::Initialize(CPlayer* player) { CPlayerState::Initialize(player); }
