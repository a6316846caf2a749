// Two linked teams with a scripted ball, a recording match host and a
// key-frame table filled by the test: the ground for the ball-contact,
// possession and field tests of a player.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../team/TeamTestFixture.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"

// A host that keeps every sound cue the match gives and knows a few
// recorded names: the name "Name<k>" has recording index k and its stream
// entry is 1000 + 10 k.
class RecordingMatchHost : public CHeadlessMatchHost {
public:
    struct Cue {
        char kind;               // 'e' effect, 's' stream, 'c' sequence
        std::vector<int> slots;
    };
    void PlayMatchSFX(int id) override { cues.push_back({'e', {id}}); }
    void PlayMatchStream(int slot) override { cues.push_back({'s', {slot}}); }
    void PlayMatchConcat(const int* slots, int count) override
    {
        cues.push_back({'c', std::vector<int>(slots, slots + count)});
    }
    int FindSurnameSound(const char* name) override
    {
        const std::string s(name);
        if (s.rfind("Name", 0) != 0 || s.size() < 5)
            return -1;
        return std::atoi(s.c_str() + 4);
    }
    int GetSurnameStreamOffset(int index) override { return 1000 + 10 * index; }
    int FindTeamNameSound(const char*, int) override { return teamSound; }

    std::vector<Cue> cues;
    int teamSound = -1;
};

class ContactTest : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        SetMatchHost(&host);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        ClearKeyFrameInfo();
        Math::SeedRandom(1);
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        SetMatchHost(nullptr);
    }

    CPlayer* P(int team, int slot) { return (team == 0 ? t0 : t1)->GetPlayer(slot); }

    // Stands a player at (x, z) facing direction dir, with his ball relation
    // taken from the ball's current position.
    void Stand(CPlayer* p, int x, int z, int dir)
    {
        p->SetPosition(M3DXVector3(x, 0, z));
        p->SetRotation(dir * 4096);
        p->m_Move.m_vVelocity = M3DXVector3();
        UpdateBallRelation(p);
    }
    void UpdateBallRelation(CPlayer* p)
    {
        const M3DXVector3 d = ball.GetPosition() - p->m_Move.m_vPos;
        p->m_Move.m_nBallDist = M3DXVector3(d.x, 0, d.z).Length();
        p->m_Move.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(d.x, d.z);
        p->m_Move.m_nBallDir = (uint16_t)CVectorHelper::DirFromCoordinate(d.x, d.z);
    }

    // The ball at rest at p.
    void BallAt(const M3DXVector3& p)
    {
        ball.ResetStatus();
        ball.m_Status.m_Position = p;
        ball.m_Status.m_PrevPosition = p;
    }

    // The ball flying as state s along path, one entry per 50 ms, now at
    // its first entry.
    void BallPath(FOOTBALLSTATE s, const std::vector<M3DXVector3>& path)
    {
        ball.ResetStatus();
        const int n = (int)path.size();
        for (int i = 0; i < n; ++i)
            ball.m_Trajectory[i] = path[i];
        ball.m_nFrameCount = n;
        ball.m_nCurFrame = 0;
        ball.m_nPrevFrame = 0;
        ball.m_nFrameMs = 0;
        ball.m_nPrevFrameMs = 0;
        ball.m_nDestFrame = n - 1;
        ball.m_DestPos = path[n - 1];
        ball.m_Status.m_State = s;
        ball.m_Status.m_Position = path[0];
        ball.m_Status.m_PrevPosition = path[0];
        if (n > 1)
            ball.m_Status.m_Velocity = path[1] - path[0];
    }

    // One key-frame record in file units (distances and heights in
    // hundreds): key, last, distance, clearance, reach, low, high, lead,
    // direction, second frame.
    struct KeyRecord {
        int behavior;
        int8_t key, last, dist, clearance, reach, low, high;
        uint8_t lead;
        int8_t dir, second;
    };
    void LoadKeyFrames(const std::vector<KeyRecord>& records)
    {
        const int count = kBehaviorActionCount;
        std::vector<uint8_t> buf(4 + (size_t)count * kKeyFrameRecordSize, 0);
        buf[0] = (uint8_t)count;
        buf[1] = (uint8_t)(count >> 8);
        for (const KeyRecord& r : records) {
            uint8_t* b = buf.data() + 4 + (size_t)r.behavior * kKeyFrameRecordSize;
            const int8_t bytes[10] = {r.key, r.last, r.dist, r.clearance, r.reach, r.low, r.high, (int8_t)r.lead,
                                      r.dir, r.second};
            for (int i = 0; i < 10; ++i)
                b[i] = (uint8_t)bytes[i];
        }
        ASSERT_EQ(1, LoadKeyFrameInfoFromBuffer(buf.data(), buf.size()));
    }

    // Sets an AI parameter word of the device (the support links are not in
    // "ai.bin", so a test writes the words directly).
    void SetAIParam(int word, int value)
    {
        const_cast<int*>(device->m_AIInfo.GetAIParamBlock())[word] = value;
    }

    RecordingMatchHost host;
};
