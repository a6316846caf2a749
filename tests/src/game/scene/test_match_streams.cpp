// The rules and the presentation draw random numbers from streams of their
// own. The game boots on the sample data, from one seed, into a CPU-versus-
// CPU friendly and plays it on a stepped clock (33 ms a frame), twice: once
// as it is, once with more commentary and sound variant choices than the
// match asks for. What the rules decide (every player's and the ball's place
// and state, the match and placement states, the clock) is hashed each
// frame; the two plays must agree frame for frame, walk-out, kick-off and
// open play included. When a commentary line drew from the rules' numbers,
// one line more or less played another match.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/GameSoundContext.h"
#include "src/game/ai/ball/FootBall.h"
#include "tests/TestSupport.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/KickOffScene.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/SteppedClockTestUtil.h"

namespace {

using matchtest::s_now;

// Frames played after the boot: the walk-out, the kick-off and open play.
const int kFrames = 2400;
// Every this many frames the talkative play asks for the extra sounds.
const int kTalkEvery = 20;

void Mix(uint64_t& h, int64_t v)
{
    for (int i = 0; i < 8; ++i) {
        h ^= (uint64_t)((v >> (8 * i)) & 0xFF);
        h *= 1099511628211ull;
    }
}

void MixVector(uint64_t& h, const M3DXVector3& v)
{
    Mix(h, v.x);
    Mix(h, v.y);
    Mix(h, v.z);
}

// What the rules decided in the frame just played.
uint64_t RulesHash(CAIManager* ai)
{
    uint64_t h = 14695981039346656037ull;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (!tm)
        return h;
    const _TeamShareStatus* s = tm->GetShareStatus();
    Mix(h, s->m_eMatchState);
    Mix(h, s->m_ePlacementState);
    Mix(h, s->m_nPeriod);
    Mix(h, (int64_t)s->m_uMatchTime);
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        Mix(h, team->m_iGoals);
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            const CPlayer* p = team->GetPlayer(i);
            if (!p)
                continue;
            MixVector(h, p->m_Move.m_vPos);
            Mix(h, p->m_Move.m_nState);
            Mix(h, p->m_Move.m_nAngle);
        }
    }
    if (CFootBall* ball = ai->GetFootBall())
        MixVector(h, ball->GetPosition());
    return h;
}

struct Play {
    std::vector<uint64_t> hashes;
    int openPlayFrames = 0;  // frames in open play
    uint64_t presentationDraws = 0;  // extra draws asked for
};

Play PlayFromSeed(const std::string& data, const std::string& save, uint32_t seed, bool talkative)
{
    Play play;
    s_now = 1000;
    Math::SeedRandom(seed);
    kickoffscene::KickOffScene scene;
    if (!scene.Boot(data, save))
        return play;
    CGame* game = scene.Game();
    CGameSoundContext sound(game);
    for (int frame = 0; frame < kFrames; ++frame) {
        s_now += 33;
        game->Update();
        if (game->GetAIManager() && game->GetAIManager()->m_bReplayPlaying)
            game->Paint();
        if (game->GetCurrenGameState() != CGameState::GS_MATCH)
            break;
        CAIManager* ai = game->GetAIManager();
        if (!ai || !ai->GetTeamManager())
            continue;
        play.hashes.push_back(RulesHash(ai));
        if (ai->GetTeamManager()->GetShareStatus()->m_eMatchState == MATCH_STATE_NORMAL)
            ++play.openPlayFrames;
        if (talkative && frame % kTalkEvery == 0) {
            // A verdict line and three sound variant choices, as a match
            // with more commentary would ask for.
            static_cast<CGSMatchPlaying*>(game->GetCurrenState())->GetMatchResultComments();
            for (int k = 0; k < 3; ++k)
                sound.Random(9);
            play.presentationDraws += 4;
        }
    }
    return play;
}

TEST(MatchStreams, MoreCommentaryAndSoundLeaveTheRulesMatchUnchanged)
{
    const std::string data = scenegltest::SampleDataDir();
    if (data.empty())
        GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
    ASSERT_TRUE(gltest::EglContext::Ready());
    matchtest::SteppedClockScope clock;
    const std::string save = testsupport::MakeTempDir("match_streams");

    const Play quiet = PlayFromSeed(data, save, 11, false);
    const Play talkative = PlayFromSeed(data, save, 11, true);
    ASSERT_EQ((size_t)kFrames, quiet.hashes.size()) << "the quiet match did not run its frames";
    ASSERT_EQ(quiet.hashes.size(), talkative.hashes.size());
    EXPECT_GT(quiet.openPlayFrames, 300) << "the frames should reach open play";
    EXPECT_GT(talkative.presentationDraws, 0u);
    size_t first = 0;
    while (first < quiet.hashes.size() && quiet.hashes[first] == talkative.hashes[first])
        ++first;
    EXPECT_EQ(quiet.hashes.size(), first) << "the matches part at frame " << first << " of " << kFrames;
}

}  // namespace
