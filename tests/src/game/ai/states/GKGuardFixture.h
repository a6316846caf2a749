// A goalkeeper in his guarding state: side 1's keeper defends the goal at +x
// and stands on his line facing the field; the ball follows a straight path
// that the test sets entry by entry; the goalkeeper behaviours have key-frame
// records the test chooses.
#pragma once

#include <algorithm>
#include <vector>

#include "src/game/modes/DataBase.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/ai/player/KickTestFixture.h"

class GKGuardTest : public KickMatchTest {
protected:
    enum { kKeeperX = 131584, kGoalX = 135168 };

    void SetUp() override
    {
        KickMatchTest::SetUp();
        keeper = Player(1, 0);
        for (uint8_t& a : abilities)
            a = 70;
        keeper->m_pAbility = abilities;
        std::fill(db.data, db.data + _PlayerDataBase::kSize, 0);
        db.data[25] = 80;
        db.data[30] = 80;
        keeper->m_pDataBase = &db;
        // Every goalkeeper behaviour: contact frame 4, second key frame 8,
        // reach 0-3,000 from the hands, ball heights -1,000..3,000, end frame 12.
        for (int b = 150; b <= 189; ++b)
            records[b] = {4, 8, 0, 0, 30, -10, 30, 0, 12, 0};
        LoadRecords();
        Place(keeper, kKeeperX, 0);
        Face(keeper, 12);
        keeper->m_Move.m_nBehavior = 150;
        keeper->m_Move.m_nCommand = PLAYER_COMMAND_GK_WAIT;
        keeper->SetState(PLAYER_STATE_GK_GUARDMOVE, nullptr);
        Status().m_eMatchState = MATCH_STATE_NORMAL;
        PlaceBall(0, 0);
        Refresh();
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        KickMatchTest::TearDown();
    }

    struct Rec {
        int8_t key = 0, last = 0, dist = 0, clear = 0, reach = 0, low = 0, high = 0;
        uint8_t lead = 0;
        int8_t dir = 0, second = 0;
    };
    void LoadRecords()
    {
        std::vector<uint8_t> buf(4 + (size_t)kBehaviorActionCount * kKeyFrameRecordSize, 0);
        buf[0] = (uint8_t)kBehaviorActionCount;
        buf[1] = (uint8_t)(kBehaviorActionCount >> 8);
        for (int b = 0; b < kBehaviorActionCount; ++b) {
            const Rec& r = records[b];
            const uint8_t bytes[10] = {(uint8_t)r.key, (uint8_t)r.last, (uint8_t)r.dist, (uint8_t)r.clear,
                                       (uint8_t)r.reach, (uint8_t)r.low, (uint8_t)r.high, r.lead, (uint8_t)r.dir,
                                       (uint8_t)r.second};
            std::copy(bytes, bytes + 10, buf.begin() + 4 + (size_t)b * kKeyFrameRecordSize);
        }
        ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
    }

    // A straight path of `count` entries from `from`, `step` per entry; the
    // ball stands at entry `at`.
    void Path(FOOTBALLSTATE kind, const M3DXVector3& from, const M3DXVector3& step, int count, int at = 0)
    {
        ball->ResetStatus();
        for (int i = 0; i < count; ++i)
            ball->m_Trajectory[i] = from + step * i;
        ball->m_nFrameCount = count;
        ball->m_DestPos = ball->m_TargetPos = ball->m_Trajectory[count - 1];
        ball->m_nDestFrame = ball->m_nTargetFrame = count - 1;
        ball->GetStatus().m_State = kind;
        m_step = step;
        At(at);
    }
    // The ball at entry i of its path.
    void At(int i)
    {
        ball->m_nCurFrame = ball->m_nPrevFrame = i;
        ball->m_nFrameMs = ball->m_nPrevFrameMs = 0;
        _FootBallStatus& s = ball->GetStatus();
        s.m_Position = ball->m_Trajectory[i];
        s.m_PrevPosition = s.m_Position - m_step;
        Refresh();
    }
    // The keeper's direction, angle and distance to the ball, as the team
    // manager refreshes them every frame.
    void Refresh()
    {
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
                _PlayerMove& m = Player(side, slot)->m_Move;
                const M3DXVector3& b = ball->GetPosition();
                const int dx = b.x - m.m_vPos.x, dz = b.z - m.m_vPos.z;
                m.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(dx, dz);
                m.m_nBallDir = (uint16_t)CVectorHelper::DirFromDegree(m.m_nBallAngle);
                m.m_nBallDist = CVectorHelper::Distance(dx, dz);
            }
    }
    CPlayerState_GK_GuardMove& Guard() { return keeper->m_StateGKGuardMove; }
    int State() const { return keeper->m_Move.m_nState; }

    Rec records[kBehaviorActionCount];
    uint8_t abilities[CTeam::kAbilityBytes] = {};
    _PlayerDataBase db;
    CPlayer* keeper = nullptr;
    M3DXVector3 m_step;
};
