#include "src/game/ai/match/input/InputManager.h"

#include "src/game/ai/match/MatchHost.h"
#include "src/game/modes/Tournament.h"

CInputManager::CInputManager(CAIManager* owner) : m_nHumanCount{0, 0}, m_nInputCount(0), m_pOwner(owner)
{
    AllocInputManagerByUserCount();
}

CInputManager::~CInputManager() { ReleaseAllInput(); }

void CInputManager::AllocInputManagerByUserCount()
{
    // Players still bound to the old pads go back to the computer first, so
    // that none keeps a pointer to a pad deleted here.
    for (int i = 0; i < m_nInputCount; ++i)
        if (m_pInputs[i])
            m_pInputs[i]->SetAssociatePlayer(nullptr);
    ReleaseAllInput();
    // The host of a networked match has one input per valid player record;
    // every other phone only its local user.
    IMatchHost* host = MatchHost();
    int count = 1;
    if (host->HasMultiPlayerManager() && host->IsMultiPlayerHost())
        count = host->GetMultiPlayerValidPlayerCount();
    InitializeInput(count);
    CalculateInputCountOfTeam();
}

int CInputManager::PeerSide(int userIndex)
{
    // The side byte comes from the peer's player-info record: anything but
    // side 0 or 1 is not taken.
    const int side = MatchHost()->GetMultiPlayerInfoSide(userIndex);
    return (side == 0 || side == 1) ? side : 0;
}

bool CInputManager::HumanIsHomeInCompetition()
{
    // The competition ruler's home-team answer: the user's club plays at
    // home unless the ruler puts it on the away side of its match.
    IMatchRuler* ruler = CTournament::GetCurTournament();
    return !ruler || ruler->IsHomeTeam();
}

int CInputManager::LocalUserSide() const
{
    IMatchHost* host = MatchHost();
    if (host->HasMultiPlayerManager())
        return PeerSide(0);
    if (m_pDevice) {
        CTournament* t = CTournament::GetTournament();
        if (t && t->IsInTournament())
            return HumanIsHomeInCompetition() ? 0 : 1;
    }
    const IMatchHost::Flags& f = host->m_flags;
    if (f.historyChallenge && f.challengeIndex >= 0 && f.challengeIndex < DataBaseLayout::kChallengeCount)
        return kHumanHomeAway[f.challengeIndex];
    return 0;
}

void CInputManager::InitializeInput(int count)
{
    if (count < 0)
        count = 0;
    if (count > kMaxInputs)
        count = kMaxInputs;
    m_nInputCount = count;
    IMatchHost* host = MatchHost();
    for (int i = 0; i < count; ++i) {
        if (i == 0) {
            m_pInputs[0] = std::make_unique<CInput>(this, 0, 0, LocalUserSide());
            continue;
        }
        // A remote user: his AID names his keypad and his record.
        int user = 0;
        int side = 0;
        if (host->HasMultiPlayerManager()) {
            user = host->GetMultiPlayerChildAID(i - 1);
            side = PeerSide(user);
        }
        m_pInputs[i] = std::make_unique<CInput>(this, i, user, side);
    }
}

CInput* CInputManager::GetInput(int i) const
{
    if (i < 0 || i >= m_nInputCount)
        return nullptr;
    return m_pInputs[i].get();
}

void CInputManager::CalculateInputCountOfTeam()
{
    m_nHumanCount[0] = m_nHumanCount[1] = 0;
    for (int i = 0; i < m_nInputCount; ++i) {
        const CInput* in = m_pInputs[i].get();
        if (in && in->m_bActive && (in->m_nSide == 0 || in->m_nSide == 1))
            ++m_nHumanCount[in->m_nSide];
    }
}

void CInputManager::ReAllocInputManagerByUserValidState()
{
    IMatchHost* host = MatchHost();
    if (host->HasMultiPlayerManager() && host->IsMultiPlayerHost()) {
        for (int i = 0; i < m_nInputCount; ++i) {
            CInput* in = m_pInputs[i].get();
            if (!in || host->IsMultiPlayerInfoValid(in->GetUserIndex()))
                continue;
            // The user left: his player goes back to the computer and his
            // slot stays, inactive and without a side.
            in->m_bActive = 0;
            in->SetAssociatePlayer(nullptr);
            in->ModifyTeamID(-1);
        }
    }
    CalculateInputCountOfTeam();
}

void CInputManager::HandLocalSideToComputer()
{
    if (CInput* in = m_pInputs[0].get()) {
        in->m_bActive = 0;
        in->SetAssociatePlayer(nullptr);
        in->ModifyTeamID(-1);
    }
    CalculateInputCountOfTeam();
}

void CInputManager::ReleaseAllInput()
{
    for (auto& in : m_pInputs)
        in.reset();
    m_nInputCount = 0;
}
