// A player linked to a shared status and a ball, without team or match.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        share.m_pFootBall = &ball;
        share.m_eMatchState = MATCH_STATE_NORMAL;
        p = std::make_unique<CPlayer>();
        p->Initialize(&share, nullptr);
        p->m_nSlot = 5;
        p->SetAvailable(1);
        p->m_Move.m_nSpeedWalk = 100;
        p->m_Move.m_nSpeedRun = 250;
        p->m_Move.m_nSpeedFast = 320;
    }

    _TeamShareStatus share;
    CFootBall ball;
    std::unique_ptr<CPlayer> p;
};
