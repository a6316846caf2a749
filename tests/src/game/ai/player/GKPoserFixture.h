// A keeper in goal with a scripted bone source: the finger and toe points of
// every pose come from a small table instead of a skinned mesh, and every
// pose asked for is recorded.
#pragma once

#include <map>
#include <vector>

#include "src/game/ai/player/GKBonePoser.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/states/PlayerState_GK_Save.h"
#include "tests/src/game/ai/player/ContactFixture.h"

class TableBonePoser : public IGKBonePoser {
public:
    struct Pose {
        M3DXVector3 left, right, toe;
    };
    struct Call {
        int behavior;
        int bone;
        int time;
    };
    M3DXVector3 BonePoint(CPlayer& keeper, BONE_PATCH_FRAME bone, int time, float) override
    {
        calls.push_back({keeper.GetBehavior(), (int)bone, time});
        const auto it = poses.find(keeper.GetBehavior());
        const Pose& p = it != poses.end() ? it->second : fallback;
        if (bone == BONE_PATCH_L_FINGER)
            return p.left;
        if (bone == BONE_PATCH_R_FINGER)
            return p.right;
        return p.toe;
    }
    std::map<int, Pose> poses;
    Pose fallback{M3DXVector3(-10, 100, -20), M3DXVector3(30, 120, -40), M3DXVector3(5, 3, -50)};
    std::vector<Call> calls;
};

class KeeperTest : public ContactTest {
protected:
    enum { kGoalX = 135168 };
    void SetUp() override
    {
        ContactTest::SetUp();
        keeper = P(0, 0);
        keeper->m_pGKBonePoser = &poser;
        t0->m_bSide = 1;  // attacks +x: his goal is at -x
        t1->m_bSide = 0;
        keeper->m_Move.m_nSpeedRun = 600;
        keeper->m_Move.m_nSpeedRunLow = 300;
        share->m_pBallOwner = nullptr;
    }
    void TearDown() override
    {
        keeper->m_pGKBonePoser = nullptr;
        ContactTest::TearDown();
    }
    // The keeper on his line at z, facing the field (+x).
    void KeeperAt(int x, int z)
    {
        Stand(keeper, x, z, 4);
    }
    // A ball flying in a straight line from `from` to `to` over n entries.
    void StraightShot(const M3DXVector3& from, const M3DXVector3& to, int n, FOOTBALLSTATE s = FOOTBALL_STATE_SHOOT)
    {
        std::vector<M3DXVector3> path;
        for (int i = 0; i < n; ++i)
            path.push_back(M3DXVector3(from.x + (to.x - from.x) * i / (n - 1), from.y + (to.y - from.y) * i / (n - 1),
                                       from.z + (to.z - from.z) * i / (n - 1)));
        BallPath(s, path);
    }

    TableBonePoser poser;
    CPlayer* keeper = nullptr;
};
