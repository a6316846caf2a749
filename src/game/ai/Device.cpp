/*
 * Runs the logic frame of a match as a fixed sequence of calls on a step interface, and keeps the
 * set-up record and lesson state that steer the sequence. The public frame methods build the step
 * object for the real match and hand it to a Run method, which holds the order and the conditions.
 * The constructor fills the record with defaults, which career and database set-up later change.
 * Lessons move on through a counter, a pending flag and a next state, shared by the training
 * methods and RunLogicFrame.
 */
#include "src/game/ai/Device.h"

#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/DeviceFrame.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/FormationPositions.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/data/DifficultySetting.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/scene/KXCamera.h"

// The first byte of a row equals its index, so rows must stay in order. Row 5, for example, starts
// in minute 89 with a goal kick at 0-0, squad slot 6 of the first team sent off, 10 minutes match
// length and difficulty 3 (stored as 4).
const uint8_t HistoryChallengeMatchInfos[kHistoryChallenges][kHistoryChallengeColumns] = {
    {0, 0, 0, 0, 0, 20, 0, 0, 1, 10, 3, 1, 2, 0},       {1, 0, 0, 0, 0, 0, 0, 0, 0, 10, 4, 1, 2, 0},
    {2, 0, 0, 1, 0, 90, 0, 0, 0, 5, 4, 0, 1, 0},        {3, 0, 10, 0, 0, 46, 0, 0, 1, 10, 4, 1, 2, 0},
    {4, 0, 0, 0, 0, 0, 0, 0, 0, 20, 4, 6, 2, 0},        {5, 6, 0, 0, 0, 89, 1, 0, 0, 10, 4, 0, 1, 0},
    {6, 7, 0, 1, 0, 108, 1, 1, 1, 5, 4, 1, 2, 0},       {7, 0, 0, 1, 1, 50, 1, 0, 3, 20, 4, 3, 4, 0},
    {8, 0, 0, 0, 0, 62, 0, 0, 2, 20, 4, 2, 3, 0},       {9, 0, 0, 0, 0, 80, 1, 0, 1, 5, 4, 0, 2, 0},
    {10, 0, 0, 0, 0, 0, 0, 0, 0, 10, 4, 2, 1, 0},       {11, 0, 0, 1, 1, 46, 0, 0, 1, 10, 4, 2, 2, 0},
    {12, 4, 0, 0, 0, 50, 0, 3, 1, 10, 4, 3, 2, 0},      {13, 0, 0, 0, 0, 0, 0, 0, 0, 10, 4, 255, 254, 0},
    {14, 0, 0, 0, 0, 46, 0, 1, 1, 10, 4, 255, 255, 0},  {15, 0, 0, 0, 0, 0, 0, 0, 0, 10, 4, 255, 255, 0},
    {16, 0, 0, 1, 0, 106, 0, 1, 1, 10, 4, 2, 2, 0},     {17, 0, 0, 1, 1, 0, 0, 0, 0, 10, 4, 255, 255, 0},
    {18, 0, 0, 0, 0, 0, 0, 0, 0, 10, 4, 255, 255, 0},   {19, 0, 0, 0, 0, 0, 0, 0, 0, 10, 4, 7, 1, 1},
    {20, 0, 0, 0, 0, 73, 1, 0, 2, 10, 4, 3, 3, 0},      {21, 0, 0, 1, 1, 0, 0, 0, 0, 10, 4, 255, 254, 0},
};

CDevice::CDevice()
    : m_nClockStep(0), m_NewMatchInfo(), m_bClient(0), m_pSoundManager(nullptr), m_nTrainingCounter(0),
      m_nNextTrainingState(TRAINING_STATE_NONE_SET), m_nWaitedTrainingState(TRAINING_STATE_NONE_SET),
      m_nTrainingState(TRAINING_STATE_OFF), m_bTrainingPending(0), m_bTutorial(0), m_nTPResult(0),
      m_bTPResultEnable(0), m_nTPStep(TP_STEP_RESET), m_pGame(nullptr)
{
    LoadFormationInfo();
    // Writing the defaults already calls MatchHost(), so the host must exist before the device is
    // constructed.
    InitializeNewMatchInfo(nullptr);
    m_bClient = 0;
    InitAIInfo();
    RegisterFormationPositions(this);
}

CDevice::~CDevice() { UnregisterFormationPositions(this); }

void CDevice::InitializeNewMatchInfo(_NewMatchInfo* info)
{
    // Null selects the device's own record, which is how the constructor calls it.
    if (!info)
        info = &m_NewMatchInfo;
    // Fields not set below stay zero, which for the control mode means that the user controls a
    // side.
    std::memset(info, 0, sizeof *info);
    // The integer division comes first, so a draw of 7421 gives 7 + 5 = 12.
    info->m_nSetupValue = (int16_t)(Math::Random(10000) / 1000 + 5);
    info->m_nAIType = AI_TYPE_PLAYERS_ONLY;
    info->m_nBallType = 13;
    info->m_nField44 = -1;
    info->m_nField46 = -1;
    info->m_nSubstitutions = 3;
    info->m_nTeamID[0] = 0;
    info->m_nTeamID[1] = 1;
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < _NewMatchInfo::kSlots; ++i) {
            // Each line-up entry starts as playing and points at the squad slot of the same
            // number, so entry 7 holds player 7.
            info->m_LineUp[side][i].m_nStatus = 2;
            info->m_LineUp[side][i].m_nSlot = (uint8_t)i;
        }
    }
    info->m_nKit[0] = 0;
    info->m_nKit[1] = 1;
    info->m_nField184 = 2;
    info->m_nField188 = 2;
    info->m_nRefereeOutrage = (uint8_t)Math::Random(49);
    info->m_bCoachProtestFlag = 1;
    info->m_bStoppageScenes = MatchHost()->GetStoppageSceneOption();
}

// --- One logic frame -------------------------------------------------------

void CDevice::RunLogicFrame(IDeviceFrameSteps& s)
{
    // Read once, so the whole frame follows one match type even if a step changes the record.
    const AI_TYPE ai = GetAIType();
    s.CalGridCoordinates(0);
    s.CalGridCoordinates(1);
    s.UpdateInfo();
    s.UpdateBallInfo();
    s.UpdatePlacement();
    if (ai == AI_TYPE_NORMAL) {
        s.UpdateRefereePool();
        for (int i = 0; i < kOfficials; ++i) {
            s.UpdateRefereeAI(i);
            s.UpdateRefereePosition(i);
        }
    }
    if (!s.IsInteractionUIHelpMode()) {
        s.UpdateCoach(0);
        s.UpdateCoach(1);
    }
    // A players-only match runs no team AI. Other types run side 0, but side 1 and the audience
    // join only in the two full match types, so in training side 1 gets player updates without
    // team AI.
    if (ai != AI_TYPE_PLAYERS_ONLY) {
        s.UpdateTeamAI(0);
        if (ai == AI_TYPE_NORMAL || ai == AI_TYPE_NO_REFEREE) {
            s.UpdateTeamAI(1);
            s.UpdateAudiences();
        }
    }
    // One player goes through all three steps before the next begins, so the order of sides and
    // slots is part of the result.
    for (int team = 0; team < 2; ++team) {
        for (int i = 0; i < kFieldPlayers; ++i) {
            s.UpdatePlayerAI(team, i);
            s.UpdateFatigue(team, i);
            s.UpdatePosition(team, i);
        }
    }
    // The incoming substitute is not among the eleven slots above and needs his own update.
    // HasSubstitute is asked only in match state 20.
    if (s.GetMatchState() == 20 && s.HasSubstitute()) {
        s.UpdateSubstitutePlayerAI();
        s.UpdateSubstitutePosition();
    }
    // The first ball update ran before the players were updated, so a captured ball is refreshed
    // here, ahead of the shoving.
    if (s.IsBallCaptured())
        s.UpdateBallInfo();
    s.ShoveAll();

    if (m_nTrainingState == TRAINING_STATE_OFF)
        return;
    // State 25 is a tutorial state too, but its script does not run here; the range starts at 26.
    if (m_nTrainingState >= TRAINING_STATE_TP_UPDATE_FIRST && m_nTrainingState <= TRAINING_STATE_TP_LAST)
        s.UpdateTPTraining();
    // The test for a set next state matters because InitTrainingState raises the pending flag
    // without choosing one. The count must exceed 60: at 60 the lesson still waits, at 61 it
    // switches.
    if (m_bTrainingPending == 1 && m_nNextTrainingState != TRAINING_STATE_NONE_SET &&
        m_nTrainingCounter > kTrainingSwitchFrames)
        s.SwitchNextTrainingState();
}

void CDevice::UpdateAI()
{
    CDeviceFrameSteps steps(this);
    RunLogicFrame(steps);
}

void CDevice::AdvanceFrame()
{
    CDeviceFrameSteps steps(this);
    RunAdvanceFrame(steps);
}

void CDevice::UpdateAIForClient()
{
    CDeviceFrameSteps steps(this);
    RunClientFrame(steps);
}

void CDevice::AdvanceFrameForClient()
{
    CDeviceFrameSteps steps(this);
    RunClientAdvanceFrame(steps);
}

void CDevice::RunAdvanceFrame(IDeviceFrameSteps& s)
{
    // Unlike the logic frame, this does not look at the match type: officials and coaches are
    // advanced in all of them.
    for (int team = 0; team < 2; ++team)
        for (int i = 0; i < kFieldPlayers; ++i)
            s.AdvancePlayer(team, i);
    for (int i = 0; i < kOfficials; ++i)
        s.AdvanceReferee(i);
    s.AdvanceCoach(0);
    s.AdvanceCoach(1);
    if (s.GetMatchState() == 20 && s.HasSubstitute())
        s.AdvanceSubstitute();
}

void CDevice::RunClientFrame(IDeviceFrameSteps& s)
{
    // The client runs no team AI, player AI or position step here, only officials and fatigue.
    for (int i = 0; i < kOfficials; ++i)
        s.UpdateRefereeAI(i);
    for (int team = 0; team < 2; ++team)
        for (int i = 0; i < kFieldPlayers; ++i)
            s.UpdateFatigue(team, i);
}

void CDevice::RunClientAdvanceFrame(IDeviceFrameSteps& s)
{
    for (int i = 0; i < kOfficials; ++i)
        s.AdvanceReferee(i);
}

// --- Match set-up ------------------------------------------------------------

void CDevice::NewMatch(AI_TYPE requested, signed char client)
{
    CDeviceFrameSteps steps(this);
    steps.NewMatch(requested, client);
}

void CDevice::InitBaLMatch()
{
    // The career of one created player: the user plays his hero when the
    // hero is in the starting line-up of the team that plays (his national
    // team on national days, else his club) and is not left out; he then
    // counts a match and an appearance in that team's season record.
    // Otherwise the user watches.
    CTournament* store = CTournament::GetTournament();
    CBecomeLegend* career = store ? store->GetBecomeLegend() : nullptr;
    // Watching is written first, so an early return below leaves a valid record with no controlled
    // slot.
    m_NewMatchInfo.m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    m_NewMatchInfo.m_nControlSlot = -1;
    if (!career)
        return;
    CBecomeLegendPlayer& hero = career->GetHero();
    const CCalendar::MATCH_TYPE type = career->GetCurMatchType();
    const bool national = type == 3 || type == 4;
    const int slot = national ? hero.m_nNationalSlot : hero.m_nClubSlot;
    const bool picked = (national ? hero.m_bInNationalLineup : hero.m_bInClubLineup) != 0;
    // Stored even when the hero is not picked; only the control slot tells whether he is played.
    m_NewMatchInfo.m_nHeroSlot = (int16_t)slot;
    if (!picked || career->m_bHeroUnavailable)
        return;
    m_NewMatchInfo.m_nControlMode = CONTROL_MODE_HERO;
    m_NewMatchInfo.m_nControlSlot = (int16_t)slot;
    // Counted on every call that finds the hero picked, so call this once per match. The
    // appearance below also needs his team to be one of the two playing.
    career->IncMatchCount();
    const int team = national ? (int)hero.m_nNationalTeam : (int)hero.m_nClubTeam;
    if (m_NewMatchInfo.m_nTeamID[0] != team && m_NewMatchInfo.m_nTeamID[1] != team)
        return;
    BaLHeroStatistic* record = national ? career->GetYearHeroRecrodsNational(career->GetCurYearSlot())
                                        : career->GetYearHeroRecrodsClub(career->GetCurYearSlot());
    if (record)
        ++record->appearances;
}

void CDevice::InitTactic()
{
    CDeviceFrameSteps steps(this);
    steps.InitTactic();
}

int CDevice::bFocusPlayerAutoFastRun(int* dir)
{
    CDeviceFrameSteps steps(this);
    return steps.FocusPlayerAutoFastRun(dir);
}

// --- Data files and difficulty --------------------------------------------------

void CDevice::LoadFormationInfo() { m_FormationData.LoadFormationInfo(); }

void CDevice::InitAIInfo() { m_AIInfo.InitAIInfo(); }

int CDevice::getDifficultySetting(int var, int level) const
{
    // The record's difficulty and control mode go along with the caller's level, so the same
    // arguments can give another value in another match.
    return MatchDifficulty::getDifficultySetting(var, level, m_NewMatchInfo.m_nDifficulty,
                                                 m_NewMatchInfo.m_nControlMode);
}

void CDevice::setDifficultySetting(int var, int level) { MatchDifficulty::setDifficultySetting(var, level); }

void CDevice::setAllDifficultySetting(int level) { MatchDifficulty::setAllDifficultySetting(level); }

void CDevice::InitTeamTacticForUser(CTeam* team)
{
    CDeviceFrameSteps steps(this);
    steps.InitTeamTacticForUser(team);
}

void CDevice::LoadSidesFromDatabase(CTeamManager* tm, const int ids[2])
{
    _NewMatchInfo* info = GetMatchInfo();
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        _TeamDataBase record;
        std::memset(&record, 0, sizeof record);
        team->LoadTeamInfo(ids[side], &record);
        int formation = record.Formation();
        // The index goes into an unsigned 16-bit field below, where -1 would turn into 65535, so
        // it is forced into range first.
        if (formation < 0 || formation >= kFormationCount)
            formation = 0;
        info->m_nTeamID[side] = (uint16_t)ids[side];
        info->m_nFormation[side] = (uint16_t)formation;
        team->m_iFormation = formation;
        LoadDefaultTeamTactic(team, formation);
    }
}

void CDevice::LoadDefaultTeamTactic(CTeam* team, int formation)
{
    CDeviceFrameSteps steps(this);
    steps.LoadDefaultTeamTactic(team, formation);
}

// --- Training ---------------------------------------------------------------------

AI_TYPE CDevice::InitTrainingState(AI_TYPE ai)
{
    // Returns the type the match should run with: the three lesson types become AI_TYPE_TRAINING,
    // others pass through unchanged.
    m_nTrainingCounter = 0;
    m_nNextTrainingState = TRAINING_STATE_NONE_SET;
    // With no next state set, this holds back both the switch in RunLogicFrame and the completion
    // checks until the flag is cleared.
    m_bTrainingPending = 1;
    switch (ai) {
    case AI_TYPE_TRAINING_8:
        m_nTrainingState = TRAINING_STATE_KIND8_FIRST;
        return AI_TYPE_TRAINING;
    case AI_TYPE_TRAINING_9:
        // The lesson goes on from its current state; the camera starts over
        // with the live play camera.
        if (m_pKXCamera) {
            m_pKXCamera->ResetStatus();
            m_pKXCamera->ResetCameraModeStack(1);
        }
        return AI_TYPE_TRAINING;
    case AI_TYPE_TRAINING_7:
        m_nTrainingState = m_NewMatchInfo.m_bFirstMatchTutorial ? TRAINING_STATE_CHOICE : TRAINING_STATE_KICK;
        return AI_TYPE_TRAINING;
    default:
        // Also ends a lesson left from an earlier match, so RunLogicFrame returns before its
        // training part.
        m_nTrainingState = TRAINING_STATE_OFF;
        return ai;
    }
}

void CDevice::SetTrainingState(_TrainingState s)
{
    // Takes effect at once and drops a switch still pending, whereas SetNextTrainingState leaves
    // the current state in place until the wait is over.
    m_nTrainingState = s;
    m_nTrainingCounter = 0;
    m_nNextTrainingState = TRAINING_STATE_NONE_SET;
    m_nWaitedTrainingState = TRAINING_STATE_NONE_SET;
    m_bTrainingPending = 0;
}

void CDevice::SetNextTrainingState(_TrainingState s)
{
    m_nNextTrainingState = s;
    m_nTrainingCounter = 0;
    m_bTrainingPending = 1;
    // Forgets the earlier wait, so IsWaitingStateComplete needs a fresh WaitTrainingStateComplete
    // call.
    m_nWaitedTrainingState = TRAINING_STATE_NONE_SET;
}

void CDevice::SwitchNextTrainingState()
{
    // The next state must be copied before it is cleared below. The counter is not restarted here,
    // unlike in SetTrainingState.
    m_nTrainingState = m_nNextTrainingState;
    m_bTrainingPending = 0;
    m_nNextTrainingState = TRAINING_STATE_NONE_SET;
    m_nWaitedTrainingState = TRAINING_STATE_NONE_SET;
}

int CDevice::WaitTrainingStateComplete(_TrainingState s)
{
    if (s != m_nTrainingState || m_bTrainingPending)
        return 0;
    // IsWaitingStateComplete accepts a state only after this mark; the counting is done here, not
    // there.
    m_nWaitedTrainingState = s;
    ++m_nTrainingCounter;
    return 1;
}

int CDevice::IsWaitingStateComplete(_TrainingState s, unsigned n)
{
    if (s == m_nTrainingState && m_nWaitedTrainingState == m_nTrainingState && !m_bTrainingPending &&
        (unsigned)m_nTrainingCounter >= n) {
        // Makes the success a single event: with n = 30, the check after the thirtieth counted
        // wait returns 1 and later ones return 0 while the flag stands.
        m_bTrainingPending = 1;
        return 1;
    }
    return 0;
}

int CDevice::IsTrainingStateComplete(_TrainingState s, unsigned n)
{
    if (s != m_nTrainingState || m_bTrainingPending)
        return 0;
    // This check does its own counting. From zero with n = 3, three calls return 0 and the fourth
    // returns 1; with n = 0 the first call succeeds.
    if ((unsigned)m_nTrainingCounter < n) {
        ++m_nTrainingCounter;
        return 0;
    }
    m_bTrainingPending = 1;
    return 1;
}

float getTimeBasedInc()
{
    const int t = MatchHost()->GetTickTimeOffset(false);
    // Ticks of 31 and 32 ms count as a full frame, and longer ones are capped at 1.0, so counters
    // do not catch up after a slow tick. A 30 ms tick gives about 0.91, a 16 ms tick about 0.48.
    if (t > 33 || (t >= 31 && t <= 35))
        return 1.0f;
    return (float)t / 33.0f;
}
