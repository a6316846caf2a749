/*
 * Stages a substitution as a short touch-line scene and applies the new line-up when the scene
 * ends. OnInitializeAction picks the change from the team manager's pairs, builds a separate
 * CPlayer for the incoming man, gives both men their clips and draws a variant. Update then runs
 * one timer through the WAITING and SUBSTITUTING placement states and moves the focus between the
 * two men at fixed frames. EndScene closes it when the incoming clip is done or the time limit has
 * passed. The scene data are static, so the pools of both sides share them.
 */
#include "src/game/ai/setpiece/PlacementSubstitution.h"

#include <cstring>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"

int32_t CPlacementSubstitution::s_nTeamId = 0;
int32_t CPlacementSubstitution::s_nDownPlayerId = CPlacementSubstitution::kNoPlayer;
int32_t CPlacementSubstitution::s_nUpPlayerId = CPlacementSubstitution::kNoPlayer;
int32_t CPlacementSubstitution::s_PV_Type = 2;
CPlayer* CPlacementSubstitution::s_pToDownPlayer = nullptr;
// This figure is owned here, while s_pToDownPlayer is borrowed from the team. s_FocusPlayer may
// point at either man, so the figure should be dropped through ReleaseFigure, which clears the
// focus with it.
std::unique_ptr<CPlayer> CPlacementSubstitution::s_pToUpPlayer;
CPlayer* CPlacementSubstitution::s_FocusPlayer = nullptr;
std::unique_ptr<CM3DTexture2> CPlacementSubstitution::s_pPlayerTexture;
M3DXVector3 CPlacementSubstitution::vecPos;
_PlayerStatistic CPlacementSubstitution::s_PlayerStatistic;

// The figure's m_pDataBase points at this object rather than at the squad array, so it has to
// outlive the figure.
_PlayerDataBase ToUpPlayerDataBase = {};

namespace {

enum {
    kStreamSubstitution = 5014,        // "vfx_substitution_1"
    kStreamSubstitutionIn = 5015,      // "vfx_substitution_2"
    kStreamSubstitutionA = 5016,       // "vfx_substitution_3_01"
    kStreamSubstitutionB = 5017,       // "vfx_substitution_3_02"
    kStreamSubstitutionTeam = 5018,    // "vfx_substitution_4"
    kStreamTeamNameBase = 2919,
    kNameFalling = 462,
    kNameRising = 463,
    kFourthOffsetX = 8192,
    kFourthOffsetZ = 7680,
};

// Behaviours of the three variants: outgoing and incoming player.
const int kOutBehavior[CPlacementSubstitution::kVariants] = {277, 279, 281};
const int kInBehavior[CPlacementSubstitution::kVariants] = {278, 280, 282};

// The window is half open and one frame wide: for n = 10 it holds 10.0 and 10.9 but not 11.0.
// Callers set the timer to n + 1 once they have acted, which closes the window behind them.
bool InWindow(float t, int n) { return t >= (float)n && t < (float)(n + 1); }

// The recording index of a squad member's surname, -1 when he has none or
// the index names nobody of the squad.
int SurnameSound(const CTeam& team, int squad)
{
    if (squad < 0 || squad >= team.GetSquadSize() || squad >= CTeam::kSquadSize)
        return -1;
    // One byte longer than the name field and zero-filled, so the copied name is terminated even
    // when it fills the whole field.
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    std::memcpy(name, team.m_SquadPlayers[squad].data + _PlayerDataBase::kName, sizeof name - 1);
    return MatchHost()->FindSurnameSound(name);
}

}  // namespace

CPlacementSubstitution::~CPlacementSubstitution()
{
    ReleaseFigure();
    s_pToDownPlayer = nullptr;
    s_FocusPlayer = nullptr;
}

void CPlacementSubstitution::ReleaseFigure()
{
    // The comparison has to come before the reset; afterwards the focus would point at a destroyed
    // player. A focus on the outgoing man is kept.
    if (s_FocusPlayer && s_FocusPlayer == s_pToUpPlayer.get())
        s_FocusPlayer = nullptr;
    s_pToUpPlayer.reset();
    s_pPlayerTexture.reset();
}

CTeamManager* CPlacementSubstitution::TeamManager() const { return m_pTeam ? m_pTeam->GetTeamManager() : nullptr; }

// The running state and command are marked complete first, so that the clip does not wait behind
// them; a player without a state is put into WAIT. The kind fixes the behaviour that Update later
// tests for: kind 46 plays 46 + 231 = 277, the first entry of kOutBehavior.
void CPlacementSubstitution::SetPlayerEmotion(CPlayer* player, int emotionKind, M3DXVector3 point)
{
    if (!player)
        return;
    if (player->m_pCurState)
        player->m_pCurState->SetComplete(true);
    else
        player->SetState(PLAYER_STATE_WAIT, nullptr);
    if (player->m_pCurCommand)
        player->m_pCurCommand->SetComplete(true);
    _CmdParam_Emotion rec;
    rec.m_nEmotion = emotionKind;
    rec.m_nDuration = 0;
    rec.m_vTarget = point;
    player->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
}

// A slot counts as changed when its two squad indices differ. If no slot differs on either side,
// the three ids keep their earlier values, which is why BuildFigure has to cope with kNoPlayer.
void CPlacementSubstitution::ChooseChange(CTeamManager* tm)
{
    for (int side = 0; side < CTeamManager::kSides; ++side) {
        for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
            const int32_t* pair = tm->m_Substitution.m_nPairs[side][k];
            if (pair[0] == pair[1])
                continue;
            s_nTeamId = side;
            s_nDownPlayerId = pair[0];
            s_nUpPlayerId = pair[1];
            break;  // the first changed slot of the side; side 1's replaces side 0's
        }
    }
}

void CPlacementSubstitution::BuildFigure(CTeamManager* tm)
{
    // The old figure goes first, so the early returns below leave no figure rather than that of an
    // earlier change.
    ReleaseFigure();
    CTeam* team = tm->GetTeam(s_nTeamId);
    if (!team)
        return;
    const int squad = team->GetSquadSize();
    // Before the first change of a run the index is 65535: there is nobody
    // to show, so a blank record and no figure.
    if (s_nUpPlayerId < 0 || s_nUpPlayerId >= squad || s_nUpPlayerId >= CTeam::kSquadSize) {
        ToUpPlayerDataBase = _PlayerDataBase{};
        return;
    }
    // A copy of the squad record, so the figure's data stay the same when the line-up is changed.
    ToUpPlayerDataBase = team->m_SquadPlayers[s_nUpPlayerId];
    s_PlayerStatistic = _PlayerStatistic{};
    s_pToUpPlayer = std::make_unique<CPlayer>();
    CPlayer* figure = s_pToUpPlayer.get();
    _TeamShareStatus* share = tm->GetShareStatus();
    figure->Initialize(share, share->m_pAnimationManager);
    figure->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    figure->m_nControl = PLAYER_CONTROL_CPU;
    figure->m_pDataBase = &ToUpPlayerDataBase;
    figure->m_pAbility = team->m_PlayerAbility[s_nUpPlayerId];
    // A provisional slot; OnInitializeAction replaces it with the slot planned for him before the
    // kit is built.
    figure->m_nSlot = 10;
    figure->m_pTeam = team;
    figure->m_pOpTeam = team->m_pOpponent;
    // The figure gets a blank record of its own, so nothing counted for it lands in a real
    // player's statistics.
    figure->m_pStatistic = &s_PlayerStatistic;
}

void CPlacementSubstitution::OnInitializeAction()
{
    if (!m_pTeam || m_pTeam->m_iTeamIndex != 0)
        return;
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    tm->GetShareStatus()->m_bSubstitutionPending = 0;
    // The call with false comes before ChooseChange reads the pairs. The call with true, which
    // applies the line-up, is left to EndScene, so the outgoing man is still on the field during
    // the scene.
    tm->RealDoSubstitution(false);
    ChooseChange(tm);
    BuildFigure(tm);
    CTeam* team = tm->GetTeam(s_nTeamId);
    if (!team)
        team = m_pTeam;
    // The figure's field slot: the slot planned for the incoming player.
    int a = 0;
    // The planned occupant of a slot is in member, the current one in squadRecord. The incoming
    // man is therefore sought by member here and the outgoing man by squadRecord further down; in
    // both searches slot 0 stands when nothing matches.
    for (int k = 0; k < CTeam::kFieldPlayers; ++k)
        if (team->m_LineUp[k].member == s_nUpPlayerId) {
            a = k;
            break;
        }
    // The figure's kit, composed apart from the 22 slot textures.
    s_pPlayerTexture.reset();
    vecPos = M3DXVector3(0, 0, kPointZ);
    if (CPlayer* figure = s_pToUpPlayer.get()) {
        figure->SetPosition(vecPos);
        figure->m_nSlot = (int16_t)a;
        if (CAnimationManager* presenter = tm->m_ShareStatus.m_pAnimationManager) {
            CM3DTexture2* kit = nullptr;
            presenter->BuildPlayerTexture(nullptr, s_nTeamId, a, figure, &kit);
            // The presenter hands the texture back through a raw pointer, and the unique_ptr takes
            // ownership at once. If none was made, kit is still null and the holder stays empty.
            s_pPlayerTexture.reset(kit);
        }
    }
    // The outgoing player: the slot whose current player is leaving.
    int b = 0;
    for (int k = 0; k < CTeam::kFieldPlayers; ++k)
        if (team->m_LineUp[k].squadRecord == s_nDownPlayerId) {
            b = k;
            break;
        }
    s_pToDownPlayer = team->GetPlayer(b);
    s_FocusPlayer = s_pToDownPlayer;
    m_fTimer = 0.0f;
    // The variant decides who is in focus first and when it changes. Variant 0 goes from the
    // outgoing to the incoming man at frame 59; variant 1 starts on the incoming man, turns to the
    // outgoing one at 40 and back at 120; variant 2 stays on the outgoing man until 200.
    s_PV_Type = Math::Random(0, 2);
    CPlayer* up = s_pToUpPlayer.get();
    switch (s_PV_Type) {
    case 0:
        SetPlayerEmotion(s_pToDownPlayer, OutgoingKind(0), vecPos);
        SetPlayerEmotion(up, IncomingKind(0), vecPos);
        s_FocusPlayer = s_pToDownPlayer;
        m_nTimeLimit = kShortTimeLimit;
        break;
    case 1: {
        SetPlayerEmotion(s_pToDownPlayer, OutgoingKind(1), vecPos);
        SetPlayerEmotion(up, IncomingKind(1), vecPos);
        // Without a figure the focus falls back to the outgoing man, so the scene does not open
        // with a null focus.
        s_FocusPlayer = up ? up : s_pToDownPlayer;
        m_nTimeLimit = kLongTimeLimit;
        if (CReferee* fourth = tm->GetReferee(REFEREE_TYPE_FOURTH)) {
            // With vecPos at (0, 0, 86016) the fourth official stands at x = -8192 and z = 93696,
            // to the side of the substitution point and beyond it.
            const M3DXVector3 p(vecPos.x - kFourthOffsetX, vecPos.y, vecPos.z + kFourthOffsetZ);
            fourth->SetPosition(&p);
            fourth->m_nAppearance = 0;
            fourth->SetCommand(REFEREE_COMMAND_WAIT, nullptr);
            fourth->SetState(REFEREE_STATE_WAIT, nullptr);
        }
        break;
    }
    default:
        m_nTimeLimit = kLongTimeLimit;
        SetPlayerEmotion(s_pToDownPlayer, OutgoingKind(2), vecPos);
        SetPlayerEmotion(up, IncomingKind(2), vecPos);
        s_FocusPlayer = s_pToDownPlayer;
        break;
    }
}

// One draw serves all the choices. With both names usable, 0 to 39 gives the sentence that names
// the incoming man first, 40 to 69 the one that starts with the outgoing man, and higher draws the
// general one. The team sentence needs a draw of at most 59, so it is reached only when the names
// cannot be used.
void CPlacementSubstitution::Announce(CTeamManager* tm)
{
    IMatchHost* host = MatchHost();
    const _SubstitutionRecord& last = tm->m_Substitution;
    const CTeam* team = tm->GetTeam(last.m_nLastSide == 1 ? 1 : 0);
    const int xIn = SurnameSound(*team, last.m_nLastIn);
    const int xOut = SurnameSound(*team, last.m_nLastOut);
    // A recording index of 0 is a name like any other.
    const bool named = xIn >= 0 && xOut >= 0 && tm->m_nSubstitutionSummary == SUBSTITUTION_SINGLE;
    const int r = Math::PresentationRandom(100);
    if (r <= 39 && named) {
        PlayMatchConcat({kStreamSubstitutionA, host->GetSurnameStreamOffset(xIn) + kNameRising, kStreamSubstitutionB,
                         host->GetSurnameStreamOffset(xOut) + kNameFalling});
        return;
    }
    if (r <= 69 && named) {
        PlayMatchConcat({host->GetSurnameStreamOffset(xOut) + kNameRising, kStreamSubstitutionIn,
                         host->GetSurnameStreamOffset(xIn) + kNameFalling});
        return;
    }
    const char* name = CDataBase::GetTeamName((unsigned short)team->m_iTeamID);
    const int t = name ? host->FindTeamNameSound(name, 0) : -1;
    if (t >= 0 && r <= 59 && tm->m_nSubstitutionSummary != SUBSTITUTION_BOTH_SIDES)
        PlayMatchConcat({kStreamSubstitutionTeam, t + kStreamTeamNameBase});
    else
        host->PlayMatchStream(kStreamSubstitution);
}

// Once the placement state is FINISHED neither stage of Update runs again, so the line-up is
// applied once per scene.
void CPlacementSubstitution::EndScene(CTeamManager* tm)
{
    SetPlacementState(PLACEMENT_STATE_FINISHED);
    tm->GetShareStatus()->m_bSubstitutionPending = 0;
    tm->RealDoSubstitution(true);
}

void CPlacementSubstitution::Update()
{
    if (!m_pTeam)
        return;
    // This test stands before the side test, so the pools of both sides are cleaned when the match
    // leaves the substitution state.
    if (m_pTeam->GetMatchState() != MATCH_STATE_SUBSTITUTION) {
        Clean();
        return;
    }
    if (m_pTeam->m_iTeamIndex == 1)
        return;
    CTeamManager* tm = TeamManager();
    if (!tm)
        return;
    _TeamShareStatus& s = *tm->GetShareStatus();
    m_fTimer += getTimeBasedInc();
    if (InWindow(m_fTimer, kCommentaryFrame)) {
        // Moving the timer to 11 keeps the commentary from starting again on the next tick.
        m_fTimer = (float)(kCommentaryFrame + 1);
        Announce(tm);
    }
    const int v = Clamp(s_PV_Type);
    CPlayer* up = s_pToUpPlayer.get();
    // Behaviour test of the focus player; without a figure there is no
    // clip to wait for, and the scene runs on its timer alone.
    auto in = [](CPlayer* f, int behavior) { return !f || f->GetBehavior() == behavior; };
    // Unlike the test above, this one is false for a null player: a missing figure passes as being
    // in its clip but not as having finished it, which leaves the ending to the time limit.
    auto clipDone = [](CPlayer* f) { return f && f->IsStateFinished(); };
    const bool overTime = m_fTimer > (float)m_nTimeLimit;
    if (s.m_ePlacementState == PLACEMENT_STATE_WAITING) {
        const int switchAt[kVariants] = {59, 40, 20};
        const int focusBehavior = v == 1 ? kInBehavior[1] : kOutBehavior[v];
        // Both conditions must hold on the same tick. If the focus player is not yet in his clip
        // when the window passes, the change of stage is missed and the time limit of 300 or 600
        // frames ends the scene.
        if (in(s_FocusPlayer, focusBehavior) && InWindow(m_fTimer, switchAt[v])) {
            m_fTimer = (float)(switchAt[v] + 1);
            SetPlacementState(PLACEMENT_STATE_SUBSTITUTING);
            if (v == 0)
                s_FocusPlayer = up;
            else if (v == 1)
                s_FocusPlayer = s_pToDownPlayer;
        } else if (overTime) {
            // The outgoing clip never reached its cue: the scene still ends
            // at its time limit.
            EndScene(tm);
            return;
        }
    }
    if (s.m_ePlacementState != PLACEMENT_STATE_SUBSTITUTING || m_pTeam->GetMatchState() != MATCH_STATE_SUBSTITUTION)
        return;
    // Comparing the focus with the outgoing man makes this step wait until the change at frame 40
    // has been made, and keeps it from running again once the focus has moved on.
    if (v == 1 && in(s_FocusPlayer, kOutBehavior[1]) && s_FocusPlayer == s_pToDownPlayer && InWindow(m_fTimer, 120)) {
        m_fTimer = 121.0f;
        s_FocusPlayer = up;
    }
    if (v == 2 && in(s_FocusPlayer, kOutBehavior[2]) && s_FocusPlayer == s_pToDownPlayer && InWindow(m_fTimer, 200)) {
        m_fTimer = 201.0f;
        s_FocusPlayer = up;
    }
    const bool incomingShown = s_FocusPlayer == up && in(s_FocusPlayer, kInBehavior[v]);
    const bool pendingClear = s.m_bSubstitutionPending == 0;
    // Variant 2 also waits until no change is pending; the other variants end with the incoming
    // clip alone.
    const bool clipEnd = incomingShown && clipDone(s_FocusPlayer) && (v != 2 || pendingClear);
    // At the time limit the scene ends whatever its clips or a change that
    // became pending meanwhile (which waits for the next stoppage).
    if (clipEnd || m_fTimer > (float)m_nTimeLimit)
        EndScene(tm);
}
