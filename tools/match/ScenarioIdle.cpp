// Scenario "idle-human": the user plays the home side of a friendly and
// touches nothing but the pass key to take his side's restarts (the shoot
// key at a penalty, where the pass key does nothing). Whenever a
// player of the user's side who holds the pad has the ball at his feet in
// open play, the computer's side must come for it: its pools mark, press and
// tackle the ball owner whether he moves or not. The scenario plays from the
// kick-off until the user's side has had the ball a number of times (or a
// frame limit is reached) and prints each spell: how long the user's player
// kept the ball, when the first opponent came within 2 m of him and what the
// nearest opponent was doing at the end.
//   tolvane_match --scenario idle-human [--seed N] [--home ID] [--away ID] [--spells K] [--frames F]
//                 [--frame-ms T] [--difficulty D]
// --frame-ms sets the logic frame time (the game's frame timer feeds it; a
// drawn match on a slow machine runs far longer frames than 33 ms) and
// --difficulty the match difficulty 0-5 (the match set-up's default is 2).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Keypad.h"
#include "tools/match/MatchRunner.h"
#include "tools/match/MatchView.h"
#include "tools/match/Scenario.h"

namespace {

enum {
    kFrameMs = 33,
    kHumanSide = 0,
    kNearOwner = 2 * 2560,    // an opponent this close is at the owner (2 m)
    kDefaultSpells = 4,
    kDefaultFrames = 20000,
    kPlacementWaitsForTaker = 3,
};

struct Spell {
    int frames = 0;            // open-play frames the user's player kept the ball
    int firstNearFrame = -1;   // frame of the spell an opponent first came within 2 m
};

// The key that takes a restart: the shoot key at a penalty, where the pass
// key does nothing, else the pass key.
unsigned RestartKey(int matchState) { return matchState == MATCH_STATE_PENALTY ? KEY_SHOOT : KEY_PASS; }

class CIdleHuman {
public:
    CIdleHuman(FILE* out, CAIManager* ai, int frameMs)
        : m_out(out), m_ai(ai), m_tm(ai->GetTeamManager()), m_frameMs(frameMs)
    {
    }

    // One logic frame; returns false once the match is over.
    bool Frame(int frame, CKeypad* keypad)
    {
        // The only keys the user presses: a tap of the pass key while his
        // side waits for him to take a restart (kick-off, goal kick ...).
        const _TeamShareStatus* s = m_tm->GetShareStatus();
        const bool restart = s->m_eMatchState != MATCH_STATE_NORMAL &&
                             s->m_ePlacementState == kPlacementWaitsForTaker && s->m_pBallOwner &&
                             s->m_pBallOwner->m_pTeam == m_tm->GetTeam(kHumanSide);
        m_restartFrames = restart ? m_restartFrames + 1 : 0;
        if (m_restartFrames > m_longestRestart)
            m_longestRestart = m_restartFrames;
        const bool press = restart && m_restartFrames % 6 < 3;
        if (press && m_restartFrames % 6 == 1)
            ++m_restartTaps;
        if (keypad)
            keypad->UpdateKeyStatusRemote(press ? (unsigned)RestartKey(s->m_eMatchState) : 0u);
        PlayLogicFrame(m_ai);
        // The program moves its match camera once a frame as it draws the
        // scene; its kick-off zoom after a goal ends by itself there, and
        // until it ends the user's kick-off pass waits.
        if (CKXCamera* camera = MatchHost()->GetKXCamera())
            camera->UpdateCamera();
        const bool over = StepMatchBreak(m_tm, true);

        // The ball at the feet of the user's player (a keeper with it in his
        // hands is not challenged).
        CPlayer* owner = s->m_pBallOwner;
        const bool human = owner && owner->m_pTeam == m_tm->GetTeam(kHumanSide) && owner->m_pInput &&
                           s->m_eMatchState == MATCH_STATE_NORMAL && !m_tm->m_pFootBall->GetCapture();
        if (!human || owner != m_holder) {
            End();
            if (human) {
                m_holder = owner;
                m_spell = Spell();
                m_startFrame = frame;
            }
        }
        if (human) {
            if (m_spell.firstNearFrame < 0 && Nearest(owner, nullptr) <= kNearOwner)
                m_spell.firstNearFrame = m_spell.frames;
            ++m_spell.frames;
        }
        return !over;
    }

    // Closes the spell that is running, if any.
    void End()
    {
        if (!m_holder)
            return;
        ++m_spells;
        const CPlayer* near = nullptr;
        const int d = Nearest(m_holder, &near);
        std::fprintf(m_out,
                     "spell %d at %s: home #%d kept the ball %s; an opponent within 2 m %s; at the end the nearest, "
                     "away #%d, %d.%d m away in state %s with command %d\n",
                     m_spells, Seconds(m_startFrame).c_str(), m_holder->m_nSlot, Seconds(m_spell.frames).c_str(),
                     m_spell.firstNearFrame < 0 ? "never" : ("after " + Seconds(m_spell.firstNearFrame)).c_str(),
                     near ? near->m_nSlot : -1, d / 2560, d % 2560 * 10 / 2560,
                     PlayerStateName(near ? near->m_Move.m_nState : 0), near ? near->m_Move.m_nCommand : -1);
        if (m_spell.frames > m_longestHold)
            m_longestHold = m_spell.frames;
        m_holder = nullptr;
    }

    int Spells() const { return m_spells; }
    int RestartTaps() const { return m_restartTaps; }
    int LongestRestartFrames() const { return m_longestRestart; }
    int LongestHoldMs() const { return m_longestHold * m_frameMs; }
    int LongestHoldFrames() const { return m_longestHold; }

private:
    std::string Seconds(int frames) const
    {
        const int ms = frames * m_frameMs;
        return std::to_string(ms / 1000) + "." + std::to_string(ms / 100 % 10) + " s";
    }

    int Nearest(const CPlayer* owner, const CPlayer** who) const
    {
        int best = 0x7FFFFFFF;
        CTeam* them = m_tm->GetTeam(1 - kHumanSide);
        for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
            const CPlayer* p = them->GetPlayer(k);
            if (!p || p->m_nControl == PLAYER_CONTROL_NONE)
                continue;
            const int d = CVectorHelper::Distance(p->m_Move.m_vPos.x - owner->m_Move.m_vPos.x,
                                                  p->m_Move.m_vPos.z - owner->m_Move.m_vPos.z);
            if (d < best) {
                best = d;
                if (who)
                    *who = p;
            }
        }
        return best;
    }

    FILE* m_out;
    CAIManager* m_ai;
    CTeamManager* m_tm;
    int m_frameMs;
    CPlayer* m_holder = nullptr;
    Spell m_spell;
    int m_startFrame = 0;
    int m_restartFrames = 0;
    int m_restartTaps = 0;
    int m_longestRestart = 0;  // the most frames a restart waited for the user's key
    int m_spells = 0;
    int m_longestHold = 0;
};

int RunIdleHuman(int argc, char** argv, FILE* out)
{
    long seed = 1, home = -1, away = -1, spells = kDefaultSpells, frames = kDefaultFrames, frameMs = kFrameMs;
    long difficulty = -1;
    // Every option takes a value: the arguments come in pairs.
    for (int i = 0; i < argc; i += 2) {
        const bool hasValue = i + 1 < argc;
        long* target = nullptr;
        if (std::strcmp(argv[i], "--seed") == 0)
            target = &seed;
        else if (std::strcmp(argv[i], "--home") == 0)
            target = &home;
        else if (std::strcmp(argv[i], "--away") == 0)
            target = &away;
        else if (std::strcmp(argv[i], "--spells") == 0)
            target = &spells;
        else if (std::strcmp(argv[i], "--frames") == 0)
            target = &frames;
        else if (std::strcmp(argv[i], "--frame-ms") == 0)
            target = &frameMs;
        else if (std::strcmp(argv[i], "--difficulty") == 0)
            target = &difficulty;
        char* end = nullptr;
        if (target && hasValue)
            *target = std::strtol(argv[i + 1], &end, 10);
        if (!target || !hasValue || !end || *end != '\0') {
            std::fprintf(stderr, "idle-human scenario: bad argument %s\n", argv[i]);
            return 2;
        }
    }
    if (spells < 1 || frames < 1 || frames > kWholeMatchFrames || frameMs < 1 || frameMs > 1000 ||
        difficulty < -1 || difficulty > 5) {
        std::fprintf(stderr,
                     "idle-human scenario: --spells at least 1, --frames 1..%d, --frame-ms 1..1000, "
                     "--difficulty 0..5\n",
                     (int)kWholeMatchFrames);
        return 2;
    }
    CScenarioMatch match((uint32_t)seed, (int)frameMs, (int)home, (int)away, 0, 0, false, true);
    CDevice* device = match.AI()->GetDevice();
    if (difficulty >= 0) {
        device->GetMatchInfo()->m_nDifficulty = (int)difficulty;
        device->setAllDifficultySetting((int)difficulty);
    }
    std::fprintf(out,
                 "idle-human scenario: seed %ld; the user plays side %d and presses nothing; frames of %ld ms, "
                 "difficulty %d%s%s\n",
                 seed, kHumanSide, frameMs, device->GetMatchInfo()->m_nDifficulty,
                 match.HasMainArchive() && match.HasDatabase() ? "" : " (sample data missing)",
                 match.HasKeyFrames() ? "" : " (no key frames: no kick can be played)");
    match.View().PrintHeader(out);
    CIdleHuman sc(out, match.AI(), (int)frameMs);
    int frame = 1;
    for (; frame <= frames && sc.Spells() < spells; ++frame)
        if (!sc.Frame(frame, match.Keypad()))
            break;
    sc.End();
    std::fprintf(out, "after %d frames: %d spells of the user's side on the ball; %d taps of the pass key to take "
                 "restarts, no other key\n",
                 frame - 1, sc.Spells(), sc.RestartTaps());
    std::fprintf(out, "result: spells %d\n", sc.Spells());
    std::fprintf(out, "result: longest-hold-ms %d\n", sc.LongestHoldMs());
    std::fprintf(out, "result: longest-hold-frames %d\n", sc.LongestHoldFrames());
    std::fprintf(out, "result: longest-restart-frames %d\n", sc.LongestRestartFrames());
    return 0;
}

MatchScenarioRegistrar reg("idle-human",
                           "the user plays side 0 and presses nothing; the computer must still come for the ball "
                           "[--seed N] [--home ID] [--away ID] [--spells K] [--frames F] [--frame-ms T] "
                           "[--difficulty D]",
                           RunIdleHuman);

}  // namespace
