// Scenario "pad": a human plays through a scripted virtual pad. A file of
// timed key presses drives the pad of side 0 in open play; the controlled
// player starts on the ball in the opponents' half with team-mates ahead of
// him and a few defenders and the keeper of side 1 in front of the goal.
// The scenario prints what the controlled player does: his moves (state
// changes with positions), his passes and whether a team-mate takes them,
// and his shots.
//   tolvane_match --scenario pad --pad FILE [--seed N] [--summary]
//
// The pad file has one event per line: the time in milliseconds from the
// start, then what happens:
//   500 dir 4          hold direction 4 (even codes 0-14; 0 up the screen
//                      toward -z, 4 toward +x); "dir -1" or "dir none" lets go
//   1200 pass down     press the pass key (down) ... 1400 pass up  release it
//   keys: pass, shoot, long, through, longthrough, sprint, curl, slide, press
// '#' starts a comment; blank lines are skipped. Times may not go back.
//
// The team AI does not run here: the players without the pad stand and
// receive what comes to them. When a pass of the human side is taken by a
// team-mate the pad moves to him (a stand-in for the control switch of the
// team AI), so that a script can pass and then shoot.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/Keypad.h"
#include "src/system/VarsManager.h"
#include "tools/match/Scenario.h"

namespace {

enum {
    kFrameMs = 33,
    kFormation = 0,
    kAfterLastMs = 4000,      // play on after the last event
    kMaxMs = 10 * 60 * 1000,  // a script may not run longer than this
    kGoalLineX = 135168,
    kGoalHalfWidth = 9400,
    kTouchLineZ = 86016,
    kStartSlot = 8,
};

// ---- the pad file ------------------------------------------------------------------

struct PadEvent {
    // Times never fall from one event to the next; Run relies on this to walk the list with a
    // single index.
    int timeMs = 0;
    bool isDir = false;
    int dir = -1;          // for a direction event
    unsigned key = 0;      // for a key event
    bool down = false;
    // Kept only so that Apply can name the script line in its trace.
    int line = 0;
};

struct KeyName {
    const char* name;
    unsigned key;
};

// Two names may share one bit: "slide" is the shoot key and "press" the pass key, so "slide up"
// also releases a key pressed with "shoot down". A name added here also belongs in the "unknown
// key" message of LoadPadFile.
const KeyName kKeys[] = {
    {"pass", KEY_PASS},         {"shoot", KEY_SHOOT},
    {"long", KEY_LONG_PASS},    {"through", KEY_THROUGH_CHARGE},
    {"longthrough", KEY_LONG_THROUGH}, {"sprint", KEY_SPRINT},
    {"curl", KEY_CURL},         {"slide", KEY_SHOOT},
    {"press", KEY_PASS},
};

// Key bit of a 16-way direction code (even codes only).
unsigned DirKey(int dir)
{
    // The order follows the direction codes clockwise from up, so code 6 gives index 3, down and
    // right.
    static const unsigned kDirKeys[8] = {KEY_UP,   KEY_UP_RIGHT,  KEY_RIGHT, KEY_DOWN_RIGHT,
                                         KEY_DOWN, KEY_DOWN_LEFT, KEY_LEFT,  KEY_UP_LEFT};
    // A result of 0 means "no such direction": odd codes, -1 and codes above 14 all give it.
    // LoadPadFile uses that as its validity test, and in Apply a 0 changes no bit.
    return (dir >= 0 && dir <= 14 && dir % 2 == 0) ? kDirKeys[dir / 2] : 0;
}

// Accepts a word only if the whole of it is a decimal number; *out is left alone on failure.
bool ParseInt(const std::string& s, long* out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // strtol stops at the first character it can't use, so "12x" ends at the x and is refused. A
    // word without digits leaves end at its start and is refused too.
    if (!end || *end != '\0')
        return false;
    *out = v;
    return true;
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> w;
    std::string cur;
    for (char c : line) {
        // isspace is undefined for negative values, hence the cast for bytes above 127. A carriage
        // return counts as a space, so files with CRLF line ends read the same.
        if (std::isspace((unsigned char)c)) {
            if (!cur.empty())
                w.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last word has no space after it to push it when the line ends in text.
    if (!cur.empty())
        w.push_back(cur);
    return w;
}

// Reads the pad file; on a bad line writes "FILE:LINE: reason" to err and
// returns false.
bool LoadPadFile(const char* path, std::vector<PadEvent>* events, FILE* err)
{
    FILE* f = std::fopen(path, "r");
    if (!f) {
        std::fprintf(err, "pad file %s: cannot be opened\n", path);
        return false;
    }
    std::string line;
    int number = 0;
    int lastTime = 0;
    bool ok = true;
    // It captures number by reference, so the message names the line being read at the time of the
    // call.
    auto fail = [&](const char* why) {
        std::fprintf(err, "%s:%d: %s\n", path, number, why);
        ok = false;
    };
    int c = 0;
    // A last line without a newline is still handled: c is EOF but the line has text, so the body
    // runs once more and then the loop ends. Events read before a bad line stay in the vector;
    // RunPad drops them by refusing the file.
    while (ok && c != EOF) {
        line.clear();
        while ((c = std::fgetc(f)) != EOF && c != '\n')
            line += (char)c;
        if (c == EOF && line.empty())
            break;
        ++number;
        // The limit counts the whole line, comment included, because the '#' part is cut off only
        // afterwards.
        if (line.size() > 200) {
            fail("line too long");
            break;
        }
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        const std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        PadEvent e;
        e.line = number;
        long t = 0;
        // A number too large for long is clamped by strtol and then fails the upper bound here.
        if (!ParseInt(w[0], &t) || t < 0 || t > kMaxMs) {
            fail("the time must be a whole number of milliseconds from 0 to 600000");
            break;
        }
        // Equal times are allowed; such events keep their file order and are applied before the
        // same frame.
        if (t < lastTime) {
            fail("the time goes back");
            break;
        }
        lastTime = (int)t;
        e.timeMs = (int)t;
        if (w.size() != 3) {
            fail("expected: TIME dir D | TIME KEY down|up");
            break;
        }
        if (w[1] == "dir") {
            long d = 0;
            e.isDir = true;
            if (w[2] == "none") {
                e.dir = -1;
            } else if (ParseInt(w[2], &d) && (d == -1 || DirKey((int)d) != 0)) {
                e.dir = (int)d;
            } else {
                fail("a direction is an even code 0-14, -1 or none");
                break;
            }
        } else {
            const KeyName* k = nullptr;
            for (const KeyName& n : kKeys)
                if (w[1] == n.name)
                    k = &n;
            if (!k) {
                fail("unknown key (pass, shoot, long, through, longthrough, sprint, curl, slide, press)");
                break;
            }
            e.key = k->key;
            if (w[2] == "down")
                e.down = true;
            else if (w[2] == "up")
                e.down = false;
            else {
                fail("a key is followed by down or up");
                break;
            }
        }
        events->push_back(e);
    }
    std::fclose(f);
    // Run reads events.back(), so an empty script, or one with comments alone, must be refused
    // here.
    if (ok && events->empty()) {
        std::fprintf(err, "%s: no events\n", path);
        ok = false;
    }
    return ok;
}

// ---- the match ---------------------------------------------------------------------

// A headless host with one scripted keypad for the local user.
class CPadHost : public CHeadlessMatchHost {
public:
    CPadHost() : CHeadlessMatchHost(kFrameMs), m_keypad(nullptr) {}
    // Only index 0 has a keypad. The pointer leads into this object, so the host must outlive
    // whoever reads the pad.
    CKeypad* GetKeypad(int i) override { return i == 0 ? &m_keypad : nullptr; }
    CKeypad m_keypad;
};

// Swallows everything the ball reports. As SetMatchState does nothing, the ball's own requests to
// change the match state end here, and Watch has to find out by position when the ball leaves the
// pitch.
class CPadOutlet : public IFootBallOutlet {
public:
    void PlaySFX(CFootBall&, int) override {}
    void PlayStream(CFootBall&, int) override {}
    void NetHit(CFootBall&, int, int, int, int, int) override {}
    void SetMatchState(CFootBall&, int, CTeam*, int, int) override {}
};

// Drives the match frame by frame and keeps the tallies RunPad prints. SetUp must come before Run:
// it binds the first player, and Watch reads m_human without a null test.
class CPadScenario {
public:
    CPadScenario(FILE* out, bool summary, CTeamManager* tm, CFootBall* ball, CPadHost* host, CInput* pad)
        : m_out(out), m_summary(summary), m_tm(tm), m_ball(ball), m_host(host), m_pad(pad)
    {
    }

    // Stops the player as well as moving him, so that no earlier speed carries into the first
    // frame. The 16 direction codes are scaled to a full turn of 65536: code 4 becomes 4 << 12 =
    // 16384, a quarter turn.
    void Place(CPlayer* p, int x, int z, int dir)
    {
        p->SetPosition(M3DXVector3(x, 0, z));
        p->m_Move.m_vVelocity = M3DXVector3();
        p->m_Move.m_nSpeed = 0;
        p->m_Move.m_fSpeed = 0.0f;
        p->SetRotation(dir << 12);
        // Slot 0 is the keeper and gets the keeper's own waiting command and state. Players
        // without control are only placed.
        if (p->m_nControl != PLAYER_CONTROL_NONE) {
            p->SetCommand(p->m_nSlot == 0 ? PLAYER_COMMAND_GK_WAIT : PLAYER_COMMAND_WAIT, nullptr);
            p->SetState(p->m_nSlot == 0 ? PLAYER_STATE_GK_GUARDMOVE : PLAYER_STATE_WAIT, nullptr);
        }
    }

    // Side 0 attacks +x: its keeper at home, the passer on the ball past
    // halfway, team-mates ahead and wide; side 1's keeper and a back line
    // in front of its goal, the rest far away.
    void SetUp()
    {
        CTeam* home = m_tm->GetTeam(0);
        CTeam* away = m_tm->GetTeam(1);
        // Each row is x, z and direction code, indexed by slot. Row 8 is kStartSlot, so moving
        // that row moves the start of the whole script.
        static const int kHome[11][3] = {
            {-125000, 0, 4},     {-60000, -40000, 4}, {-60000, -14000, 4}, {-60000, 14000, 4},
            {-60000, 40000, 4},  {-20000, -40000, 4}, {-20000, 0, 4},      {-20000, 40000, 4},
            {30000, 0, 4},       {62000, -14000, 4},  {70000, 16000, 4},
        };
        static const int kAway[11][3] = {
            {130000, 0, 12},     {100000, -28000, 12}, {104000, -9000, 12}, {104000, 9000, 12},
            {100000, 28000, 12}, {20000, -60000, 12},  {-10000, -60000, 12}, {-10000, 60000, 12},
            {20000, 60000, 12},  {-40000, -70000, 12}, {-40000, 70000, 12},
        };
        for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
            Place(home->GetPlayer(k), kHome[k][0], kHome[k][1], kHome[k][2]);
            Place(away->GetPlayer(k), kAway[k][0], kAway[k][1], kAway[k][2]);
        }
        CPlayer* human = home->GetPlayer(kStartSlot);
        // Worked out from the player's position and direction, so the placing loop has to run
        // first. The ball goes 600 units, about a quarter of a metre, in front of him.
        const M3DXVector3 at = human->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(600, human->m_Move.m_nDir);
        m_ball->ResetStatus();
        m_ball->PutDownFootball(at.x, at.z);
        _TeamShareStatus* s = m_tm->GetShareStatus();
        // Ownership is set by hand, as nobody has played the ball yet. m_lastOwner is still null,
        // so Watch reports him as the first owner if he still has the ball after the first frame.
        s->m_pBallOwner = s->m_pLastBallOwner = human;
        Bind(human);
    }

    void Bind(CPlayer* p)
    {
        // The pad comes off the old player before the new one gets it, so one player at a time
        // follows the keys. On the first call m_human is null and nothing is released.
        if (m_human && m_human != p) {
            m_human->SetInputHandle(nullptr);
            m_human->SwitchToDefaultCommand();
        }
        p->SetInputHandle(m_pad);
        p->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        m_human = p;
        // No real state to compare with, so the next Watch reports the new player's state even if
        // it equals the old player's.
        m_lastState = -1;
    }

    double T() const { return m_timeMs / 1000.0; }

    // Team states as the team manager's possession test gives them.
    void TeamStates()
    {
        CPlayer* owner = m_tm->GetShareStatus()->m_pBallOwner;
        for (int side = 0; side < 2; ++side) {
            CTeam* t = m_tm->GetTeam(side);
            // With a loose ball, as during a pass, both sides keep the state they had; otherwise
            // the owner's side gets 1 and the other -1.
            t->m_sTeamState = owner ? (owner->m_pTeam == t ? 1 : -1) : t->m_sTeamState;
        }
    }

    // One logic step. The keys go in first so that the players act on them in this same frame;
    // grid, shared info, team states and ball are brought up to date before any player decides.
    void Frame()
    {
        m_host->m_keypad.UpdateKeyStatusRemote(m_keys);
        m_tm->GetTeam(0)->CalGridCoordinates();
        m_tm->GetTeam(1)->CalGridCoordinates();
        m_tm->UpdateInfo();
        TeamStates();
        m_ball->UpdateBallInfo();
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                CPlayer* p = m_tm->GetTeam(side)->GetPlayer(k);
                if (p->m_nControl == PLAYER_CONTROL_NONE)
                    continue;
                p->UpdatePlayerAI();
                p->UpdateFatigue();
                p->UpdatePosition();
                p->AdvanceFrame();
            }
        // The player holding the ball may have moved in the loop above, after the ball's own
        // update, so it is updated once more.
        if (m_ball->GetCapture())
            m_ball->UpdateBallInfo();
        m_host->UpdateLogicMTime();
        // Moves on before Watch, so results carry the time at the end of the frame. Keys applied
        // at 528 ms are logged as 0.53 s, and what they cause in that frame as 0.56 s.
        m_timeMs += kFrameMs;
        Watch();
    }

    void Watch()
    {
        _TeamShareStatus* s = m_tm->GetShareStatus();
        CPlayer* h = m_human;
        const int st = h->m_Move.m_nState;
        // Everything in this block happens on entering a state, so a pass or shot lasting many
        // frames is counted once.
        if (st != m_lastState) {
            m_lastState = st;
            if (st == PLAYER_STATE_RUNON || st == PLAYER_STATE_RUNTOWITHBALL || st == PLAYER_STATE_TURNON ||
                st == PLAYER_STATE_TURNONWITHBALL || st == PLAYER_STATE_RUNTO)
                ++m_moves;
            if (!m_summary)
                std::fprintf(m_out, "  t=%6.2fs #%d: %s (behaviour %d) at (%d, %d) facing %d, ball %d away%s\n", T(),
                             h->m_nSlot, PlayerStateName(st), h->GetBehavior(), h->m_Move.m_vPos.x / 256,
                             h->m_Move.m_vPos.z / 256, h->m_Move.m_nDir, h->m_Move.m_nBallDist,
                             s->m_pBallOwner == h ? ", on the ball" : "");
            if (st == PLAYER_STATE_SHORTPASS || st == PLAYER_STATE_LONGPASS) {
                ++m_passes;
                // The pass stays pending until another player owns the ball. If the passer himself
                // gets it back, it remains pending.
                m_passer = h;
                m_passAt = m_timeMs;
                // A short pass keeps its receiver in the player's own state; for a long pass it is
                // looked up per side in the shared status. Either may be null, and then the
                // message names no target.
                CPlayer* r = st == PLAYER_STATE_SHORTPASS ? h->m_StateShortPass.m_Param.m_pReceiver
                                                          : s->m_pBallReceiver[h->m_pTeam ? h->m_pTeam->m_iTeamIndex & 1 : 0];
                // The temporary string lives until the end of the whole call, so its c_str() stays
                // valid for fprintf. The same holds for the "end:" line in RunPad.
                std::fprintf(m_out, "t=%6.2fs pass: #%d plays a %s pass%s\n", T(), h->m_nSlot,
                             st == PLAYER_STATE_SHORTPASS ? "short" : "long",
                             r ? (" toward #" + std::to_string(r->m_nSlot)).c_str() : "");
            } else if (st == PLAYER_STATE_SHOOT) {
                ++m_shots;
                m_shotFrom = h->m_Move.m_vPos;
                std::fprintf(m_out, "t=%6.2fs shot: #%d shoots from (%d, %d), %d m from goal\n", T(), h->m_nSlot,
                             h->m_Move.m_vPos.x / 256, h->m_Move.m_vPos.z / 256,
                             CVectorHelper::Distance(kGoalLineX - h->m_Move.m_vPos.x, h->m_Move.m_vPos.z) / 2560);
            }
        }
        // Distance covered by the controlled player.
        if (m_lastPos.x != 0 || m_lastPos.z != 0)
            m_distance += CVectorHelper::Distance(h->m_Move.m_vPos.x - m_lastPos.x, h->m_Move.m_vPos.z - m_lastPos.z);
        m_lastPos = h->m_Move.m_vPos;

        CPlayer* owner = s->m_pBallOwner;
        // A pass in flight usually shows as owner #8, then null, then #10. The null step only
        // updates m_lastOwner; the pass is judged when the next owner appears, by comparing his
        // team with the passer's.
        if (owner != m_lastOwner) {
            if (owner) {
                std::fprintf(m_out, "t=%6.2fs ball: #%d of side %d has it\n", T(), owner->m_nSlot,
                             owner->m_pTeam ? owner->m_pTeam->m_iTeamIndex : -1);
                if (m_passer && owner != m_passer && owner->m_pTeam == m_passer->m_pTeam) {
                    ++m_completed;
                    std::fprintf(m_out, "t=%6.2fs pass completed: #%d to team-mate #%d; the pad moves to #%d\n", T(),
                                 m_passer->m_nSlot, owner->m_nSlot, owner->m_nSlot);
                    m_passer = nullptr;
                    // From here m_human is the receiver, so the script's next keys act on him.
                    Bind(owner);
                } else if (m_passer && owner->m_pTeam != m_passer->m_pTeam) {
                    std::fprintf(m_out, "t=%6.2fs pass cut out by #%d of side %d\n", T(), owner->m_nSlot,
                                 owner->m_pTeam ? owner->m_pTeam->m_iTeamIndex : -1);
                    m_passer = nullptr;
                }
            }
            m_lastOwner = owner;
        }
        // The ball leaves the pitch or goes in: reported once, then play stops.
        const M3DXVector3 b = m_ball->GetPosition();
        if (!m_ballOut && (b.x > kGoalLineX || b.x < -kGoalLineX || b.z > kTouchLineZ || b.z < -kTouchLineZ)) {
            m_ballOut = true;
            // Only the goal at +x, which side 0 attacks, counts. A ball at x 135500, z 3000 scores
            // with y 1000, but with y 7000 it is over the limit of 6000 (about 2.3 m) and is
            // reported out of play.
            const bool goal = b.x > kGoalLineX && b.z > -kGoalHalfWidth && b.z < kGoalHalfWidth && b.y < 6000;
            if (goal)
                ++m_goals;
            std::fprintf(m_out, "t=%6.2fs ball %s at (%d, %d)\n", T(), goal ? "in the goal" : "out of play",
                         b.x / 256, b.z / 256);
        }
        // Judged once, when the ball first comes within a metre of the goal line after a shot,
        // with a metre of margin beside each post: z 11000 is on target, 12500 is not. It stands
        // outside the block above so that a ball crossing the line within one frame is still
        // judged.
        if (m_shots > 0 && !m_onTargetSeen && b.x > kGoalLineX - 2560) {
            m_onTargetSeen = true;
            m_onTarget = b.z > -kGoalHalfWidth - 2560 && b.z < kGoalHalfWidth + 2560;
        }
    }

    void Apply(const PadEvent& e)
    {
        if (e.isDir) {
            // A new direction replaces the old one, so all eight are cleared first; "none" stops
            // after that. Other held keys, such as sprint, stay down.
            for (int d = 0; d <= 14; d += 2)
                m_keys &= ~DirKey(d);
            if (e.dir >= 0)
                m_keys |= DirKey(e.dir);
        } else if (e.down) {
            m_keys |= e.key;
        } else {
            m_keys &= ~e.key;
        }
        if (!m_summary)
            std::fprintf(m_out, "t=%6.2fs pad (line %d): keys 0x%x\n", T(), e.line, m_keys);
    }

    void Run(const std::vector<PadEvent>& events)
    {
        // With the last event at 1400 ms the limit is 5400, and the last frame starts at 5379.
        // Play ends sooner once the ball is out, and events still waiting are then not applied.
        const int endMs = events.back().timeMs + kAfterLastMs;
        size_t next = 0;
        while (m_timeMs <= endMs && !m_ballOut) {
            // Events take effect at the first frame start at or after their time: one at 500 waits
            // for 528. A key pressed at 500 and released at 520 is applied and undone before that
            // frame, so the players never see it.
            while (next < events.size() && events[next].timeMs <= m_timeMs)
                Apply(events[next++]);
            Frame();
        }
    }

    FILE* m_out;
    bool m_summary;
    CTeamManager* m_tm;
    CFootBall* m_ball;
    CPadHost* m_host;
    CInput* m_pad;
    CPlayer* m_human = nullptr;
    CPlayer* m_lastOwner = nullptr;
    // Null when no pass is waiting to be judged.
    CPlayer* m_passer = nullptr;
    // The keys held now, as a bit mask. It carries over from frame to frame until an event changes
    // it.
    unsigned m_keys = 0;
    int m_timeMs = 0;
    int m_lastState = -1;
    int m_moves = 0;
    int m_passes = 0;
    int m_completed = 0;
    int m_shots = 0;
    int m_goals = 0;
    int m_passAt = 0;
    bool m_ballOut = false;
    bool m_onTargetSeen = false;
    bool m_onTarget = false;
    int64_t m_distance = 0;
    // Watch takes x and z both 0 to mean that there is no earlier position, and adds no distance
    // then.
    M3DXVector3 m_lastPos;
    M3DXVector3 m_shotFrom;
};

int RunPad(int argc, char** argv, FILE* out)
{
    long seed = 1;
    bool summary = false;
    const char* padFile = nullptr;
    for (int i = 0; i < argc; ++i) {
        // An option that needs a value but comes last is passed over, so a bare "--pad" ends in
        // the refusal below.
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--pad") == 0 && i + 1 < argc)
            padFile = argv[++i];
        else if (std::strcmp(argv[i], "--summary") == 0)
            summary = true;
    }
    if (!padFile) {
        std::fprintf(stderr, "pad scenario: --pad FILE is required\n");
        // The reason goes to stderr, while out still gets a result line for whoever reads the
        // results.
        std::fprintf(out, "result: refused yes\n");
        return 2;
    }
    std::vector<PadEvent> events;
    if (!LoadPadFile(padFile, &events, stderr)) {
        std::fprintf(out, "result: refused yes\n");
        return 2;
    }

    CScenarioArchives archives;
    CPadHost host;
    SetMatchHost(&host);
    VarsManager::createAllVars();
    Math::SeedRandom((unsigned)seed);
    // The key-frame table and the clip library the presenter gives in the game.
    CScenarioClips clipSet;
    CPlayerAnimationLibrary& library = *clipSet.Library();
    const bool keyFrames = clipSet.HasKeyFrames();

    auto device = std::make_unique<CDevice>();
    auto ball = std::make_unique<CFootBall>();
    auto tm = std::make_unique<CTeamManager>();
    CPadOutlet outlet;
    ball->SetOutlet(&outlet);
    tm->m_pFootBall = ball.get();
    tm->m_pDevice = device.get();
    tm->SetupStatusAndInfo();
    _TeamShareStatus* share = tm->GetShareStatus();
    _NewMatchInfo* info = device->GetMatchInfo();
    info->m_nControlMode = CONTROL_MODE_SIDE;
    info->m_nAIType = AI_TYPE_NORMAL;
    info->m_bStoppageScenes = 0;
    // SetUp uses every player of both teams without a null test, so the teams must be filled
    // before it. The lambda gives fixed values from 60 to 94 without random numbers: s 1, k 8, a 2
    // gives 60 + 77 % 35 = 67.
    for (int side = 0; side < 2; ++side) {
        SetUpScenarioTeam(device.get(), tm->GetTeam(side), side, kFormation, &library,
                          [](int s, int k, int a) { return 60 + (k * 7 + a * 5 + s * 11) % 35; });
    }
    // Starts straight in open play in the first half, with no walk-out or kick-off.
    share->m_eMatchState = MATCH_STATE_NORMAL;
    share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;

    // The local user's pad, playing for side 0.
    CInput pad(nullptr, 0, 0, 0);

    std::fprintf(out, "pad scenario: %zu pad events from %s; side 0 (the pad) attacks +x; key frames %s\n",
                 events.size(), padFile, keyFrames ? "loaded" : "MISSING");
    CPadScenario sc(out, summary, tm.get(), ball.get(), &host, &pad);
    sc.SetUp();
    sc.Run(events);

    // Whole metres, rounded down: 25599 units count as 9 m.
    const int distM = (int)(sc.m_distance / 2560);
    {
        const M3DXVector3 b = ball->GetPosition();
        CPlayer* owner = share->m_pBallOwner;
        // Whoever holds the ball in his hands is named in preference to the owner.
        CPlayer* keeper = ball->GetCapture();
        std::fprintf(out, "end: ball at (%d, %d)%s\n", b.x / 256, b.z / 256,
                     keeper ? (" in the hands of #" + std::to_string(keeper->m_nSlot) + " of side " +
                               std::to_string(keeper->m_pTeam ? keeper->m_pTeam->m_iTeamIndex : -1))
                                  .c_str()
                            : owner ? (" with #" + std::to_string(owner->m_nSlot) + " of side " +
                                       std::to_string(owner->m_pTeam ? owner->m_pTeam->m_iTeamIndex : -1))
                                          .c_str()
                                    : "");
    }
    std::fprintf(out, "controlled player: %d moves, %d m covered; %d passes, %d to a team-mate; %d shots%s; %d goals\n",
                 sc.m_moves, distM, sc.m_passes, sc.m_completed, sc.m_shots,
                 !sc.m_shots ? "" : !sc.m_onTargetSeen ? " (short of the goal line)"
                                  : (sc.m_onTarget ? " (on target)" : " (off target)"),
                 sc.m_goals);
    // Needs both a running or turning state and at least one full metre, so turning on the spot
    // does not count as having moved.
    std::fprintf(out, "result: moved %s\n", sc.m_moves > 0 && distM > 0 ? "yes" : "no");
    std::fprintf(out, "result: passes %d\n", sc.m_passes);
    std::fprintf(out, "result: passes-to-team-mate %d\n", sc.m_completed);
    std::fprintf(out, "result: shots %d\n", sc.m_shots);
    std::fprintf(out, "result: goals %d\n", sc.m_goals);
    // The pad and the outlet were created after the teams and the ball and are destroyed before
    // them, so the pointers to them are cleared first. Bind leaves the pad with m_human alone, so
    // releasing him is enough.
    if (sc.m_human)
        sc.m_human->SetInputHandle(nullptr);
    ball->SetOutlet(nullptr);
    SetMatchHost(nullptr);
    // Success means that the script was played, not that a pass or goal came off; that is told by
    // the result lines.
    return 0;
}

MatchScenarioRegistrar reg("pad",
                           "a human plays through a scripted pad: a file of timed key presses moves the controlled "
                           "player, passes and shoots --pad FILE [--seed N] [--summary]",
                           RunPad);

}  // namespace
