// The messages of a networked match on hostile data: the first bytes pick
// the match state (entrance, kick-off, placement, penalty, half end,
// result, card or open play), the role (host or client), the mode and the
// three arguments the state is entered with; the rest is cut into messages
// (a length byte, then the bytes) that reach the state as from its peer or
// from itself, with an update after each. Every size, code and index is
// checked before use: the match's pointers must stay inside the match.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/ai/player/Player.h"

namespace {

class FuzzManager : public CMultiPlayerManager3 {
public:
    int SendData(const char*, int, int) override { return 0; }
};

const int kStates[] = {9, 11, 12, 13, 14, 15, 16, 17};

CAIManager* Match()
{
    static CHeadlessMatchHost host;
    static std::unique_ptr<CAIManager> ai;
    if (!ai) {
        SetMatchHost(&host);
        ai = std::make_unique<CAIManager>();
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
    }
    return ai.get();
}

bool InMatch(CTeamManager* tm, const CPlayer* p)
{
    if (!p)
        return true;
    for (int side = 0; side < 2; ++side)
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
            if (tm->GetTeam(side)->GetPlayer(slot) == p)
                return true;
    return false;
}

int Word(const uint8_t* d) { return (int)(int16_t)(uint16_t)(d[0] | (d[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    CAIManager* ai = Match();
    CTeamManager* tm = ai->GetTeamManager();
    const int state = kStates[data[0] & 7];
    const bool host = (data[0] >> 3) & 1;
    CGameNetwork::m_iNetworkMode = 1 + ((data[0] >> 4) % 3);
    FuzzManager m;
    m.m_pAIManager = ai;
    for (int k = 0; k < 2; ++k) {
        m.GetPlayerRecord(k)->valid = 1;
        m.GetPlayerRecord(k)->team = (int8_t)((data[1] >> (2 * k)) & 3) - 1;
        m.GetPlayerRecord(k)->playerNo = data[7];
    }
    const int aid = host ? 0 : (CGameNetwork::m_iNetworkMode == 3 ? 2 : 1);
    std::unique_ptr<CMPM3State> st = CreateMatchMPState(&m, aid, state, Word(data + 1), Word(data + 3), Word(data + 5));
    if (!st)
        __builtin_trap();
    std::vector<uint8_t> msg;
    size_t at = 8;
    while (at < size) {
        const uint8_t head = data[at++];
        const size_t n = (size_t)(head & 0x7F) * 8;
        const size_t take = n < size - at ? n : size - at;
        msg.assign(data + at, data + at + take);
        at += take;
        const int from = (head & 0x80) ? aid : (host ? 1 : 0);
        st->OnReceivedData(from, msg.empty() ? nullptr : msg.data(), (int)msg.size());
        st->UpdateMPMState();
        const _TeamShareStatus* s = tm->GetShareStatus();
        if (!InMatch(tm, s->m_pBallOwner) || !InMatch(tm, s->m_pLastBallOwner) ||
            !InMatch(tm, s->m_pPotentialPlayer) || !InMatch(tm, s->m_pSetPieceTaker) ||
            !InMatch(tm, s->m_pFoulOffender))
            __builtin_trap();
        if (s->m_pAwardedTeam && s->m_pAwardedTeam != tm->GetTeam(0) && s->m_pAwardedTeam != tm->GetTeam(1))
            __builtin_trap();
        if (s->m_nPeriod < 0 || s->m_nPeriod > 5 || s->m_ePlacementState < 0 || s->m_ePlacementState > 12)
            __builtin_trap();
        for (int i = 0; i < 10; ++i)
            if (s->m_nShootOutResults[i] < -1 || s->m_nShootOutResults[i] > 1)
                __builtin_trap();
    }
    CGameNetwork::m_iNetworkMode = 1;
    return 0;
}
