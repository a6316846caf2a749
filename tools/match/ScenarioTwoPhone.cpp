// The "two-phone" scenario: one match played by a host and a client in two
// processes over loopback UDP, through the real transport and a relay in
// this (the parent) process that drops and reorders datagrams.
//   tolvane_match --scenario two-phone [--seed N] [--home ID] [--away ID]
//       [--drop PCT] [--reorder PCT] [--frame-us U] [--port-base P]
//       [--peer forged|silent|leaves]
// The host's sides are both computer-controlled; the client's pad is driven
// by a fixed pattern of keys. Both play the shortest match length, one frame
// every U microseconds (2,000 by default: the match runs about sixteen times
// faster than on a phone, on both sides alike). The host, after the final
// whistle, keeps sending its result for a while; the client ends once it has
// shown the result.
//
// Printed at the end: the score on each phone, the datagrams the relay
// dropped and reordered, the bytes each way per second of open play (at 30
// frames a second), the client's lag behind the host in frames, and how
// many of its own updates the client took at most to show a frame it had
// received (its catch-up). The lag in frames follows how the machine
// shares its time between the two processes and the relay; the catch-up
// does not: the client moves its shown frame at least halfway to the
// newest it holds on every update, so a frame received is shown (to within
// two frame periods) after a number of updates that grows with the
// logarithm of the distance only. Exit status 0 when both phones saw the
// match end with the same score.
//
// With --peer the client turns bad once the host plays open play:
//   forged  the relay puts forged datagrams in place of the client's (the
//           client's address and valid headers, contents no phone sends);
//   silent  the relay drops everything the client sends;
//   leaves  the client's player leaves the game on purpose (the leave
//           message, then the client's program ends).
// Each phone then reports how its link ended ("lost" or "left") and when,
// counted from the moment the client turned bad. Exit status 0 when the
// host saw the link lost (forged, silent) no sooner than its receive time-
// out, and the client then saw the host go too, or when the host saw the
// player leave (leaves).
#include <arpa/inet.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Keypad.h"
#include "tools/match/Scenario.h"

namespace {

enum { kFrameMs = 33, kBreakFrames = 30, kResultFrames = 90, kMaxWallSeconds = 240 };

// What the two children tell the parent (shared memory made before the fork).
struct Shared {
    std::atomic<int> hostDone{0};
    std::atomic<int> playingSerial{0};   // Playing states the host entered
    std::atomic<uint32_t> hostTime{0};   // host time of its latest frame
    int score[2][2] = {{-1, -1}, {-1, -1}};  // [phone][side]
    int fullTime[2] = {0, 0};
    long long openPlayBytes[2] = {0, 0};  // sent by each phone during open play
    long long openPlayFrames[2] = {0, 0};
    long long lagSum = 0;
    long long lagSamples = 0;
    int lagMax = 0;
    // The client's catch-up: the most client updates a received frame
    // waited to be shown, and the largest distance (ms of host time) from
    // the shown frame to the newest received one.
    int catchUpUpdatesMax = 0;
    int catchUpGapMaxMs = 0;
    int keyWordsSeen = 0;
    int error[2] = {0, 0};
    // Peer modes: when the client turned bad (steady-clock ms, 0 not yet),
    // and how each phone's link ended: 0 not, 1 lost, 2 the other player left.
    std::atomic<long long> badSinceMs{0};
    int linkEnded[2] = {0, 0};
    long long linkEndedAfterMs[2] = {-1, -1};
    int receiveTimeOutMs[2] = {0, 0};
};

enum PeerMode { kPeerPlays = 0, kPeerForged, kPeerSilent, kPeerLeaves };

struct Options {
    uint32_t seed = 3;
    int home = -1, away = -1;
    int dropPct = 5, reorderPct = 5;
    int frameUs = 2000;
    int portBase = 0;
    int peer = kPeerPlays;
};

long long SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool ParseOptions(int argc, char** argv, Options& o, FILE* out)
{
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(out, "two-phone: %s needs a value\n", a.c_str());
            return false;
        }
        if (a == "--peer") {
            const std::string m = argv[++i];
            if (m == "forged")
                o.peer = kPeerForged;
            else if (m == "silent")
                o.peer = kPeerSilent;
            else if (m == "leaves")
                o.peer = kPeerLeaves;
            else {
                std::fprintf(out, "two-phone: bad peer mode %s\n", m.c_str());
                return false;
            }
            continue;
        }
        const long v = std::strtol(argv[++i], nullptr, 10);
        if (a == "--seed")
            o.seed = (uint32_t)v;
        else if (a == "--home")
            o.home = (int)v;
        else if (a == "--away")
            o.away = (int)v;
        else if (a == "--drop" && v >= 0 && v <= 50)
            o.dropPct = (int)v;
        else if (a == "--reorder" && v >= 0 && v <= 50)
            o.reorderPct = (int)v;
        else if (a == "--frame-us" && v >= 0 && v <= 100000)
            o.frameUs = (int)v;
        else if (a == "--port-base" && v >= 1024 && v <= 65000)
            o.portBase = (int)v;
        else {
            std::fprintf(out, "two-phone: bad option %s %s\n", a.c_str(), argv[i]);
            return false;
        }
    }
    return true;
}

int BindLoopback(int port)
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)port);
    if (s < 0 || bind(s, (sockaddr*)&a, sizeof a) != 0) {
        if (s >= 0)
            close(s);
        return -1;
    }
    return s;
}

sockaddr_in Loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t)port);
    return a;
}

// The match's view of the program around it on one phone.
class CTwoPhoneHost : public CHeadlessMatchHost {
public:
    CTwoPhoneHost(bool host, CMultiPlayerManager3* mgr)
        : CHeadlessMatchHost(kFrameMs), m_local(nullptr), m_remote(nullptr), m_host(host), m_mgr(mgr)
    {
    }
    CKXCamera* GetKXCamera() override { return &m_camera; }
    CKeypad* GetKeypad(int i) override { return i == 0 ? &m_local : i == 1 ? &m_remote : nullptr; }
    bool HasMultiPlayerManager() const override { return true; }
    bool IsMultiPlayerHost() const override { return m_host; }
    void EnterMPState(int state, int a, int b, int c) override
    {
        if (m_host)
            m_mgr->EnterMPState(state, a, b, c);
    }
    int GetCurrentMPState() const override { return m_mgr->m_pCurState ? m_mgr->m_pCurState->GetState() : -1; }
    int GetMPOwnAIDForAI() const override { return m_mgr->GetAIDForAI(); }

    CKXCamera m_camera;
    CKeypad m_local;
    CKeypad m_remote;

private:
    bool m_host;
    CMultiPlayerManager3* m_mgr;
};

// A manager that makes the match's states and counts what it sends.
class CCountingManager : public CMultiPlayerManager3 {
public:
    std::unique_ptr<CMPM3State> CreateMatchStateObject(int state, int a, int b, int c) override
    {
        std::unique_ptr<CMPM3State> obj = CreateMatchMPState(this, GetAID(), state, a, b, c);
        return obj ? std::move(obj) : CMultiPlayerManager3::CreateMatchStateObject(state, a, b, c);
    }
    int SendData(const char* data, int size, int aid) override
    {
        if (m_nCurState == MPM3_STATE_PLAYING)
            m_nOpenPlayBytes += size + kNetHeaderSize;
        return CMultiPlayerManager3::SendData(data, size, aid);
    }
    bool IsMatchRunning() override { return true; }
    // How the link to the other phone ended: 1 lost, 2 its player left.
    void OnMsg_ChildDisconnect(unsigned short) override { NoteLinkEnded(); }
    void OnMsg_ParentDisconnect() override { NoteLinkEnded(); }
    long long m_nOpenPlayBytes = 0;
    int m_nLinkEnded = 0;

private:
    void NoteLinkEnded()
    {
        if (!m_nLinkEnded)
            m_nLinkEnded = PeerLeft() ? 2 : 1;
    }
};

// A phone's link ended: what and when, for the parent.
void NoteLinkEnd(Shared* sh, int phone, const CCountingManager& mgr)
{
    sh->linkEnded[phone] = mgr.m_nLinkEnded;
    const long long since = sh->badSinceMs.load();
    sh->linkEndedAfterMs[phone] = since ? SteadyMs() - since : -1;
    sh->receiveTimeOutMs[phone] = mgr.GetReceiveTimeOut();
}

void Pace(std::chrono::steady_clock::time_point& next, int frameUs)
{
    next += std::chrono::microseconds(frameUs);
    std::this_thread::sleep_until(next);
}

// The client's pad: a direction that turns every second and a tap now and then.
unsigned PadKeys(int frame)
{
    static const unsigned kDirs[4] = {0x4, 0x40, 0x100, 0x10};
    unsigned keys = kDirs[(frame / 30) % 4];
    if (frame % 45 == 0)
        keys |= 0x1000;
    return keys;
}

int RunHost(const Options& o, const CNetworkSettings& s, Shared* sh)
{
    CScenarioMatch match(o.seed, kFrameMs, o.home, o.away, 0, 4, false, false);
    CAIManager* ai = match.AI();
    CTeamManager* tm = ai->GetTeamManager();
    CCountingManager mgr;
    CTwoPhoneHost host(true, &mgr);
    SetMatchHost(&host);
    mgr.SetSettings(s);
    mgr.SetupAIManager(ai);
    if (mgr.StartHost() != 0)
        return 3;
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    // Wait for the client.
    while (mgr.GetValidPlayerCount() < 2) {
        mgr.UpdateMPManager();
        Pace(next, 1000);
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20))
            return 4;
    }
    for (int k = 0; k < 2; ++k) {
        mgr.GetPlayerRecord(k)->team = (int8_t)k;
        mgr.GetPlayerRecord(k)->playerNo = 0xFF;
    }
    // Loading is over on both phones: the walk-out begins.
    mgr.EnterMPState(MPM3_STATE_ENTRANCE, 0, 0, 0);
    int breakFrames = 0, afterEnd = 0;
    bool over = false;
    // With a bad peer the host stays on after the match (as a phone waits on
    // its statistics for the other) until its link ends.
    while (afterEnd < kResultFrames || o.peer != kPeerPlays) {
        mgr.UpdateMPManager();
        if (mgr.m_nLinkEnded) {
            NoteLinkEnd(sh, 0, mgr);
            SetMatchHost(nullptr);
            return 0;
        }
        if (!over) {
            ai->Update(1);
            _TeamShareStatus* st = tm->GetShareStatus();
            if (st->m_eMatchState == MATCH_STATE_HALF_TIME_REPLAY)
                tm->SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
            if (st->m_eMatchState == MATCH_STATE_BETWEEN_PERIODS && ++breakFrames >= kBreakFrames) {
                breakFrames = 0;
                if (tm->CanEndMatch())
                    over = true;
                else
                    tm->ResumeAfterBreak();
            }
        } else {
            ++afterEnd;
            host.UpdateLogicMTime();  // the phone's clock goes on after the match
        }
        if (mgr.m_nCurState == MPM3_STATE_PLAYING) {
            ++sh->openPlayFrames[0];
            auto* playing = static_cast<CMPM3State_Playing*>(mgr.m_pCurState);
            if (playing && playing->m_bStarted) {
                sh->hostTime.store((uint32_t)(host.GetCurMTime() - playing->m_nStartTime));
                sh->playingSerial.store(mgr.GetStateObjectsCreated(MPM3_STATE_PLAYING));
                if (playing->m_KeyWord[1])
                    ++sh->keyWordsSeen;
            }
        }
        Pace(next, o.frameUs);
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(kMaxWallSeconds))
            return 5;
    }
    sh->openPlayBytes[0] = mgr.m_nOpenPlayBytes;
    sh->score[0][0] = tm->GetTeam(0)->m_iGoals;
    sh->score[0][1] = tm->GetTeam(1)->m_iGoals;
    sh->fullTime[0] = 1;
    sh->hostDone.store(1);
    SetMatchHost(nullptr);
    return 0;
}

// The client's catch-up in one spell of open play it entered.
struct CatchUp {
    int spell = -1;
    int updates = 0;
    uint32_t lastNewest = 0;
    int staleUpdates = 0;  // in a row, showing a frame past the newest
    // The frames received and not yet shown (host time, the client update
    // that received them), oldest first.
    std::deque<std::pair<uint32_t, int>> waiting;
};

// After a client update in open play: the frames received in it join the
// waiting ones, those the shown frame has come to within two frame periods
// leave, and the oldest still waiting says how many updates it waited. The
// host's clock going back is a new spell on the host whose announcement
// the client did not get: what waited belongs to the old one, and every
// update that still shows a frame past the newest counts as one waited.
void NoteCatchUp(const CMPM3State_Playing& playing, int spell, CatchUp& c, Shared* sh)
{
    if (spell != c.spell) {
        c = CatchUp();
        c.spell = spell;
    }
    const uint32_t newest = playing.m_pNewest->hostTime;
    const uint32_t shown = playing.m_pShown->hostTime;
    if (newest < c.lastNewest)
        c.waiting.clear();
    c.lastNewest = newest;
    c.staleUpdates = shown > newest ? c.staleUpdates + 1 : 0;
    sh->catchUpUpdatesMax = std::max(sh->catchUpUpdatesMax, c.staleUpdates);
    std::deque<std::pair<uint32_t, int>>& waiting = c.waiting;
    const int updates = c.updates;
    if (waiting.empty() ? newest > shown : newest > waiting.back().first)
        waiting.emplace_back(newest, updates);
    const uint32_t near = shown + 2u * (uint32_t)playing.FramePeriodMs();
    while (!waiting.empty() && waiting.front().first <= near)
        waiting.pop_front();
    if (!waiting.empty())
        sh->catchUpUpdatesMax = std::max(sh->catchUpUpdatesMax, updates - waiting.front().second + 1);
    if (newest > shown)
        sh->catchUpGapMaxMs = std::max(sh->catchUpGapMaxMs, (int)(newest - shown));
    ++c.updates;
}

int RunClient(const Options& o, const CNetworkSettings& s, int listenPort, Shared* sh)
{
    CScenarioMatch match(o.seed, kFrameMs, o.home, o.away, 0, 4, false, false);
    CAIManager* ai = match.AI();
    CTeamManager* tm = ai->GetTeamManager();
    ai->GetDevice()->m_bClient = 1;
    CCountingManager mgr;
    CTwoPhoneHost host(false, &mgr);
    SetMatchHost(&host);
    mgr.SetSettings(s);
    mgr.SetupAIManager(ai);
    const auto start = std::chrono::steady_clock::now();
    int r = -1;
    for (int attempt = 0; attempt < 50 && r != 0; ++attempt) {
        r = mgr.StartConnect("127.0.0.1", listenPort);
        if (r != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (r != 0)
        return 3;
    mgr.m_nLinkEnded = 0;  // the attempts before the host listened
    for (int k = 0; k < 2; ++k) {
        mgr.GetPlayerRecord(k)->team = (int8_t)k;
        mgr.GetPlayerRecord(k)->playerNo = 0xFF;
    }
    auto next = std::chrono::steady_clock::now();
    int frame = 0, resultFrames = 0, openPlayFrames = 0;
    CatchUp catchUp;
    while (resultFrames < 30) {
        host.m_local.UpdateKeyStatusRemote(PadKeys(frame++));
        mgr.UpdateMPManager();
        if (mgr.m_nLinkEnded) {
            NoteLinkEnd(sh, 1, mgr);
            SetMatchHost(nullptr);
            return 0;
        }
        // A player who leaves: a while into open play, the leave message
        // and the end of the program.
        if (o.peer == kPeerLeaves && mgr.m_nCurState == MPM3_STATE_PLAYING && ++openPlayFrames == 60) {
            sh->badSinceMs.store(SteadyMs());
            mgr.SendLeave();
            SetMatchHost(nullptr);
            return 0;
        }
        ai->Update(1);
        tm->UpdatePlacementForClient();
        if (mgr.m_nCurState == MPM3_STATE_PLAYING) {
            ++sh->openPlayFrames[1];
            auto* playing = static_cast<CMPM3State_Playing*>(mgr.m_pCurState);
            if (playing && playing->m_bStarted &&
                sh->playingSerial.load() == mgr.GetStateObjectsCreated(MPM3_STATE_PLAYING)) {
                const int lag = ((int)sh->hostTime.load() - (int)playing->m_pShown->hostTime) / kFrameMs;
                if (lag >= 0) {
                    sh->lagSum += lag;
                    ++sh->lagSamples;
                    if (lag > sh->lagMax)
                        sh->lagMax = lag;
                }
            }
            if (playing && playing->m_bStarted)
                NoteCatchUp(*playing, mgr.GetStateObjectsCreated(MPM3_STATE_PLAYING), catchUp, sh);
        }
        if (mgr.m_nCurState == MPM3_STATE_RESULT && sh->hostDone.load()) {
            auto* result = static_cast<CMPM3State_Result*>(mgr.m_pCurState);
            if (result && result->RatingsArrived())
                ++resultFrames;
        }
        Pace(next, o.frameUs);
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(kMaxWallSeconds))
            return 5;
        if (mgr.GetFlowErrorCode() != 0 && !sh->hostDone.load())
            return 6;
    }
    sh->openPlayBytes[1] = mgr.m_nOpenPlayBytes;
    sh->score[1][0] = tm->GetTeam(0)->m_iGoals;
    sh->score[1][1] = tm->GetTeam(1)->m_iGoals;
    sh->fullTime[1] = mgr.m_nCurState == MPM3_STATE_RESULT;
    SetMatchHost(nullptr);
    return 0;
}

// Forwards datagrams between the two phones, dropping and holding back some.
struct Relay {
    int toHostSock;    // the host sends here; forwards to the client from the other socket
    int toClientSock;  // the client sends here
    std::mt19937 rng;
    int dropPct, reorderPct;
    // The client's datagrams once it turned bad: forged in their place, or none.
    int peer = kPeerPlays;
    bool bad = false;
    long long forged = 0, silenced = 0;
    long long dropped = 0, reordered = 0, passed = 0;
    long long bytes[2] = {0, 0};  // host to client, client to host
    std::vector<uint8_t> held[2];
    bool holding[2] = {false, false};

    void Pump(int from, int out, const sockaddr_in& dest, int dir)
    {
        uint8_t buf[4096];
        for (;;) {
            const ssize_t n = recv(from, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0)
                return;
            bytes[dir] += n;
            if (bad && dir == 1 && peer == kPeerSilent) {
                ++silenced;
                continue;
            }
            if (bad && dir == 1 && peer == kPeerForged && n >= kNetHeaderSize) {
                // The client's header (size, index, clocks) with contents no
                // phone sends: a type outside every message's, random bytes.
                const int payload = 2 + (int)(rng() % 300);
                PutU32(buf, 0, (uint32_t)payload);
                for (int k = 0; k < payload; ++k)
                    buf[kNetHeaderSize + k] = (uint8_t)rng();
                PutU16(buf, kNetHeaderSize, 25 + (int)(rng() % 60000));
                sendto(out, buf, (size_t)(kNetHeaderSize + payload), 0, (const sockaddr*)&dest, sizeof dest);
                ++forged;
                continue;
            }
            const int roll = (int)(rng() % 100);
            if (roll < dropPct) {
                ++dropped;
                continue;
            }
            if (!holding[dir] && roll < dropPct + reorderPct) {
                held[dir].assign(buf, buf + n);
                holding[dir] = true;
                ++reordered;
                continue;
            }
            sendto(out, buf, (size_t)n, 0, (const sockaddr*)&dest, sizeof dest);
            ++passed;
            if (holding[dir]) {
                sendto(out, held[dir].data(), held[dir].size(), 0, (const sockaddr*)&dest, sizeof dest);
                holding[dir] = false;
            }
        }
    }
};

int RunTwoPhone(int argc, char** argv, FILE* out)
{
    Options o;
    if (!ParseOptions(argc, argv, o, out))
        return 2;
    const int base = o.portBase ? o.portBase : 40000 + (int)(getpid() % 2000) * 8;
    // Ports: hand-shake base, search base+1 (host) and base+2 (client),
    // host data base+3, client data base+4, relay base+5 (host side) and
    // base+6 (client side).
    CNetworkSettings hs, cs;
    hs.broadcastAddr = cs.broadcastAddr = "127.0.0.1";
    hs.listenPort = cs.listenPort = base;
    hs.searchPort = base + 1;
    cs.searchPort = base + 2;
    hs.hostDataPort = base + 3;
    hs.childDataPort = base + 5;   // the host sends to the relay
    cs.hostDataPort = base + 6;    // the client sends to the relay
    cs.childDataPort = base + 4;
    Relay relay;
    relay.toHostSock = BindLoopback(base + 5);
    relay.toClientSock = BindLoopback(base + 6);
    if (relay.toHostSock < 0 || relay.toClientSock < 0) {
        std::fprintf(out, "two-phone: relay ports %d and %d are taken\n", base + 5, base + 6);
        return 3;
    }
    relay.rng.seed(o.seed);
    relay.dropPct = o.dropPct;
    relay.reorderPct = o.reorderPct;
    relay.peer = o.peer;

    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED)
        return 3;
    Shared* sh = new (mem) Shared();
    std::fflush(out);
    const pid_t hostPid = fork();
    if (hostPid == 0)
        _exit(RunHost(o, hs, sh));
    const pid_t clientPid = fork();
    if (clientPid == 0)
        _exit(RunClient(o, cs, base, sh));

    const sockaddr_in toClient = Loopback(cs.childDataPort);
    const sockaddr_in toHost = Loopback(hs.hostDataPort);
    int status[2] = {-1, -1};
    int running = 2;
    while (running > 0) {
        // The client turns bad a while into the host's first open play.
        if (!relay.bad && (o.peer == kPeerForged || o.peer == kPeerSilent) && sh->playingSerial.load() >= 1 &&
            sh->hostTime.load() >= 2000) {
            relay.bad = true;
            sh->badSinceMs.store(SteadyMs());
        }
        relay.Pump(relay.toHostSock, relay.toClientSock, toClient, 0);
        relay.Pump(relay.toClientSock, relay.toHostSock, toHost, 1);
        for (int k = 0; k < 2; ++k) {
            if (status[k] != -1)
                continue;
            int st = 0;
            if (waitpid(k == 0 ? hostPid : clientPid, &st, WNOHANG) > 0) {
                status[k] = WIFEXITED(st) ? WEXITSTATUS(st) : 100;
                --running;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    close(relay.toHostSock);
    close(relay.toClientSock);

    const double perSecond = 1000.0 / kFrameMs;
    std::fprintf(out, "two-phone seed %u: drop %d%% reorder %d%%, frame every %d us\n", o.seed, o.dropPct,
                 o.reorderPct, o.frameUs);
    std::fprintf(out, "host exit %d, client exit %d\n", status[0], status[1]);
    std::fprintf(out, "score host %d-%d client %d-%d\n", sh->score[0][0], sh->score[0][1], sh->score[1][0],
                 sh->score[1][1]);
    std::fprintf(out, "relay: %lld passed, %lld dropped, %lld reordered; bytes host->client %lld, client->host %lld\n",
                 relay.passed, relay.dropped, relay.reordered, relay.bytes[0], relay.bytes[1]);
    for (int k = 0; k < 2; ++k) {
        const double bps = sh->openPlayFrames[k] ? (double)sh->openPlayBytes[k] / (double)sh->openPlayFrames[k] * perSecond : 0;
        std::fprintf(out, "open play %s->%s: %lld bytes in %lld frames, %.0f bytes per second at %.0f frames a second\n",
                     k == 0 ? "host" : "client", k == 0 ? "client" : "host", sh->openPlayBytes[k],
                     sh->openPlayFrames[k], bps, perSecond);
    }
    std::fprintf(out, "client lag behind the host: mean %.2f frames, max %d frames (%lld samples)\n",
                 sh->lagSamples ? (double)sh->lagSum / (double)sh->lagSamples : 0.0, sh->lagMax, sh->lagSamples);
    std::fprintf(out, "client catch-up: a received frame shown within %d of its updates (largest distance %d ms)\n",
                 sh->catchUpUpdatesMax, sh->catchUpGapMaxMs);
    std::fprintf(out, "host frames that carried a client key word: %d\n", sh->keyWordsSeen);
    const bool same = sh->score[0][0] == sh->score[1][0] && sh->score[0][1] == sh->score[1][1] && sh->score[0][0] >= 0;
    const bool ok = status[0] == 0 && status[1] == 0 && same && sh->fullTime[0] && sh->fullTime[1];
    const long long opf = sh->openPlayFrames[0] ? sh->openPlayFrames[0] : 1;
    std::fprintf(out, "result: host-goals %d-%d\nresult: client-goals %d-%d\n", sh->score[0][0], sh->score[0][1],
                 sh->score[1][0], sh->score[1][1]);
    std::fprintf(out, "result: dropped %lld\nresult: reordered %lld\nresult: host-bytes-per-frame %lld\n",
                 relay.dropped, relay.reordered, sh->openPlayBytes[0] / opf);
    std::fprintf(out, "result: lag-max-frames %d\nresult: key-frames %d\n", sh->lagMax, sh->keyWordsSeen);
    std::fprintf(out, "result: catch-up-updates %d\nresult: catch-up-gap-ms %d\n", sh->catchUpUpdatesMax,
                 sh->catchUpGapMaxMs);
    if (o.peer != kPeerPlays) {
        static const char* const kModes[] = {"plays", "forged", "silent", "leaves"};
        static const char* const kEnds[] = {"none", "lost", "left"};
        std::fprintf(out, "relay: %lld forged, %lld silenced\n", relay.forged, relay.silenced);
        std::fprintf(out, "result: peer %s\n", kModes[o.peer]);
        for (int k = 0; k < 2; ++k) {
            const char* phone = k == 0 ? "host" : "client";
            const int end = sh->linkEnded[k] >= 0 && sh->linkEnded[k] <= 2 ? sh->linkEnded[k] : 0;
            std::fprintf(out, "result: %s-link %s\nresult: %s-after-ms %lld\nresult: %s-timeout-ms %d\n", phone,
                         kEnds[end], phone, sh->linkEndedAfterMs[k], phone, sh->receiveTimeOutMs[k]);
        }
        // The host judges the bad client: a link that carried nothing valid
        // is given up, but not before the receive time-out; a player who
        // left is reported as such. A client that kept running hears the
        // host go in turn.
        bool judged = status[0] == 0 && sh->badSinceMs.load() != 0;
        if (o.peer == kPeerLeaves) {
            judged = judged && sh->linkEnded[0] == 2 && status[1] == 0;
        } else {
            // (Less one second: the host's idle time counts from the start
            // of the update that read the client's last message.)
            judged = judged && sh->linkEnded[0] == 1 && sh->linkEndedAfterMs[0] >= sh->receiveTimeOutMs[0] - 1000 &&
                     status[1] == 0 && sh->linkEnded[1] == 1;
        }
        std::fprintf(out, "%s\n", judged ? "the host saw the bad peer go" : "FAILED");
        munmap(mem, sizeof(Shared));
        return judged ? 0 : 1;
    }
    std::fprintf(out, "%s\n", ok ? "same result on both phones" : "FAILED");
    munmap(mem, sizeof(Shared));
    return ok ? 0 : 1;
}

MatchScenarioRegistrar s_reg("two-phone", "a host and a client process over a lossy loopback relay", RunTwoPhone);

}  // namespace
