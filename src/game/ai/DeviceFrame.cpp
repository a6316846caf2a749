/*
 * Forwards the device's per-frame calls to the teams, players, officials, coaches, ball and
 * waiting substitute, and prepares a match before the first of those frames runs. The frame steps
 * look their object up through the device's links at the moment of the call and do nothing, or
 * return a neutral value, when a link is missing. NewMatch is order-dependent: it settles the kind
 * of match and the match record first, then copies that record into the two teams, and calls
 * InitTactic near its end, once formations and pad counts are known. The match record and the
 * shared status are the state that ties these steps together.
 */
#include "src/game/ai/DeviceFrame.h"

#include <cstring>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/contact/PlayerShove.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/team/AIPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachInteraction.h"

namespace {

enum {
    kChallenges = kHistoryChallenges,
    kSetupTeamSide0 = 12,        // team of side 0 when the record holds -1
    kSetupTeamSide1 = 1,         // team of side 1 when the record holds -1
    // The team ids in the record are 16 bits wide, so a stored -1 reads back as this value.
    kNoTeam = 0xFFFF,
    kClockUnitsPerMinute = 12000,
    // Three game minutes: 3 x 12,000 units.
    kChallengeFiveAddedTime = 36000,
    kSentOffX = 0,
    kSentOffZ = 0x1E600,         // beyond the touch line
    kLineUpSentOff = 6,
    kNoChallenge = 0xFF,
};


// Match-clock units added per logic frame for a match length setting (the
// clock counts 12,000 units per game minute); 30 outside the settings.
int ClockStepFromLength(int length)
{
    // The step decides how long a game minute lasts. Setting 0 adds 120 units, so a minute takes
    // 12,000 / 120 = 100 logic frames and a 45-minute half 4,500; setting 3 adds 30, which makes
    // 400 frames a minute and 18,000 a half.
    switch (length) {
    case 0: return 120;
    case 1: return 60;
    case 2: return 40;
    case 3: return 30;
    case 4: return 300;
    default: return 30;
    }
}

int LengthSettingFromMinutes(int minutes)
{
    // Turns a challenge row's minutes into the setting that ClockStepFromLength takes: 10 minutes
    // give setting 1, hence 60 units a frame. A length that is not listed is treated like 5
    // minutes.
    switch (minutes) {
    case 5: return 0;
    case 10: return 1;
    case 15: return 2;
    case 20: return 3;
    default: return 0;
    }
}

// The first match state of each kind of match, and whether it is awarded
// to team 0.
MATCH_STATE FirstMatchState(AI_TYPE ai)
{
    // These two kinds open with the entrance of the teams; the others go straight into play.
    return (ai == AI_TYPE_NORMAL || ai == AI_TYPE_TRAINING) ? MATCH_STATE_ENTRANCE : MATCH_STATE_NORMAL;
}

bool InTournament()
{
    // The store may not exist, which counts as being outside a competition.
    CTournament* t = CTournament::GetTournament();
    return t && t->IsInTournament();
}

}  // namespace

// --- Frame steps ---------------------------------------------------------------

namespace {

CTeamManager* TM(CDevice* d) { return d->m_pTeamManager; }

CPlayer* Player(CDevice* d, int team, int slot)
{
    // A missing manager, team or player ends in null, so the per-player steps need just one test.
    CTeamManager* tm = TM(d);
    CTeam* t = tm ? tm->GetTeam(team) : nullptr;
    return t ? t->GetPlayer(slot) : nullptr;
}

CReferee* Referee(CDevice* d, int i)
{
    CTeamManager* tm = TM(d);
    // The officials are reached by indexing an array, so the number is checked here: -1 and
    // kReferees both give null instead of an address outside it.
    return (tm && i >= 0 && i < CTeamManager::kReferees) ? &tm->m_Referee[i] : nullptr;
}

}  // namespace

namespace {

CTeam* Team(CDevice* d, int team)
{
    CTeamManager* tm = TM(d);
    return tm ? tm->GetTeam(team) : nullptr;
}

}  // namespace

void CDeviceFrameSteps::CalGridCoordinates(int team)
{
    if (CTeam* t = Team(m_pDevice, team))
        t->CalGridCoordinates();
}

void CDeviceFrameSteps::UpdateInfo()
{
    if (CTeamManager* tm = TM(m_pDevice))
        tm->UpdateInfo();
}

void CDeviceFrameSteps::UpdateBallInfo()
{
    if (m_pDevice->m_pFootBall)
        m_pDevice->m_pFootBall->UpdateBallInfo();
}

void CDeviceFrameSteps::UpdatePlacement()
{
    if (CTeamManager* tm = TM(m_pDevice))
        tm->UpdatePlacement();
}

void CDeviceFrameSteps::UpdateRefereePool()
{
    if (CTeamManager* tm = TM(m_pDevice))
        tm->UpdateRefereePool();
}

void CDeviceFrameSteps::UpdateRefereeAI(int official)
{
    if (CReferee* r = Referee(m_pDevice, official))
        r->UpdateRefereeAI();
}

void CDeviceFrameSteps::UpdateRefereePosition(int official)
{
    if (CReferee* r = Referee(m_pDevice, official))
        r->UpdatePosition();
}

// The coaches wait while the coach-interaction help screen is up (there is
// none in a headless match).
bool CDeviceFrameSteps::IsInteractionUIHelpMode()
{
    const CCoachInteractionManager* m = CCoachInteractionManager::GetInstance();
    return m && m->IsInteractionUIHelpMode();
}

void CDeviceFrameSteps::UpdateCoach(int team)
{
    CTeamManager* tm = TM(m_pDevice);
    CTeam* t = tm ? tm->GetTeam(team) : nullptr;
    // A team may be without a coach, so the link is tested as well as the team.
    if (t && t->m_pCoach)
        t->m_pCoach->Update();
}

void CDeviceFrameSteps::UpdateTeamAI(int team)
{
    if (CTeam* t = Team(m_pDevice, team))
        t->UpdateTeamAI();
}

void CDeviceFrameSteps::UpdateAudiences()
{
    // The close-up spectators exist once the presenter has loaded the scene.
    CTeamManager* tm = TM(m_pDevice);
    if (CAnimationManager* presenter = tm ? tm->GetShareStatus()->m_pAnimationManager : nullptr)
        presenter->UpdateAudiences();
}

void CDeviceFrameSteps::UpdatePlayerAI(int team, int slot)
{
    if (CPlayer* p = Player(m_pDevice, team, slot))
        p->UpdatePlayerAI();
}

void CDeviceFrameSteps::UpdateFatigue(int team, int slot)
{
    if (CPlayer* p = Player(m_pDevice, team, slot))
        p->UpdateFatigue();
}

void CDeviceFrameSteps::UpdatePosition(int team, int slot)
{
    if (CPlayer* p = Player(m_pDevice, team, slot))
        p->UpdatePosition();
}

int CDeviceFrameSteps::GetMatchState()
{
    CTeamManager* tm = TM(m_pDevice);
    return tm ? tm->GetShareStatus()->m_eMatchState : MATCH_STATE_NONE;
}

// The player coming on is held in a static of the substitution placement and is not looked up by
// team and slot, which is why he has update and advance steps of his own.
bool CDeviceFrameSteps::HasSubstitute() { return CPlacementSubstitution::s_pToUpPlayer != nullptr; }

void CDeviceFrameSteps::UpdateSubstitutePlayerAI()
{
    if (CPlacementSubstitution::s_pToUpPlayer)
        CPlacementSubstitution::s_pToUpPlayer->UpdatePlayerAI();
}

void CDeviceFrameSteps::UpdateSubstitutePosition()
{
    if (CPlacementSubstitution::s_pToUpPlayer)
        CPlacementSubstitution::s_pToUpPlayer->UpdatePosition();
}

// The ball hands back the player who holds it; a null holder, or no ball at all, counts as not
// captured.
bool CDeviceFrameSteps::IsBallCaptured() { return m_pDevice->m_pFootBall && m_pDevice->m_pFootBall->GetCapture(); }

void CDeviceFrameSteps::ShoveAll()
{
    if (m_pDevice->m_pPlayerShove)
        m_pDevice->m_pPlayerShove->ShoveAll();
}

void CDeviceFrameSteps::UpdateTPTraining() { m_pDevice->UpdateTPTraining(); }

void CDeviceFrameSteps::SwitchNextTrainingState() { m_pDevice->SwitchNextTrainingState(); }

void CDeviceFrameSteps::AdvancePlayer(int team, int slot)
{
    if (CPlayer* p = Player(m_pDevice, team, slot))
        p->AdvanceFrame();
}

void CDeviceFrameSteps::AdvanceReferee(int official)
{
    if (CReferee* r = Referee(m_pDevice, official))
        r->AdvanceFrame();
}

void CDeviceFrameSteps::AdvanceCoach(int team)
{
    CTeamManager* tm = TM(m_pDevice);
    CTeam* t = tm ? tm->GetTeam(team) : nullptr;
    if (t && t->m_pCoach)
        t->m_pCoach->AdvanceFrame();
}

void CDeviceFrameSteps::AdvanceSubstitute()
{
    if (CPlacementSubstitution::s_pToUpPlayer)
        CPlacementSubstitution::s_pToUpPlayer->AdvanceFrame();
}

// --- Match set-up ------------------------------------------------------------------

void CDeviceFrameSteps::NewMatch(AI_TYPE requested, signed char client)
{
    // Works on the device's match record in place: the steps below correct and complete it, then
    // hand its values to the teams, so later steps rely on what earlier ones wrote.
    CDevice* d = m_pDevice;
    _NewMatchInfo& info = d->m_NewMatchInfo;
    CTeamManager* tm = TM(d);
    IMatchHost* host = MatchHost();
    const IMatchHost::Flags& flags = host->m_flags;
    const bool continuing = flags.continuingMatch != 0;
    const bool replay = flags.watchingReplay != 0;
    // A challenge counts only with an index inside the table. With an index outside it the match
    // is set up as an ordinary one, and n falls back to 0 so that row still points at a real
    // entry.
    const bool challenge = flags.historyChallenge != 0 && flags.challengeIndex >= 0 &&
                           flags.challengeIndex < kChallenges;
    const int n = challenge ? flags.challengeIndex : 0;
    const uint8_t* row = HistoryChallengeMatchInfos[n];
    _TeamShareStatus* status = tm ? tm->GetShareStatus() : nullptr;

    // 1. Substitutions made in the screen are forgotten; unset teams.
    if (status)
        status->m_bSubstitutionsMade = 0;
    if (info.m_nTeamID[0] == kNoTeam)
        info.m_nTeamID[0] = kSetupTeamSide0;
    if (info.m_nTeamID[1] == kNoTeam)
        info.m_nTeamID[1] = kSetupTeamSide1;

    // 2. Training requests become the training type.
    info.m_nAIType = d->InitTrainingState(requested);
    // Read back from the device after the training set-up. The steps below branch on this value
    // and not on the requested one, since the two may differ.
    const AI_TYPE ai = d->GetAIType();

    // 3. A fresh shared status, keeping the shoot-out rule.
    if (tm && (continuing || ai == AI_TYPE_NORMAL || ai == AI_TYPE_TRAINING)) {
        // The rule is saved before ClearAll and written back after it, because it was chosen
        // before the match. In a challenge the table's rule then replaces it.
        const uint8_t rule = status->m_bShootOutRule;
        tm->ClearAll();
        status->m_bShootOutRule = rule;
        if (challenge)
            status->m_bShootOutRule = row[4] != 0;
    }

    // 4.
    d->m_bClient = client;

    // 5. Outside a normal match: day, level 4, clear weather, default tactics.
    if (ai != AI_TYPE_NORMAL) {
        info.m_nNight = 0;
        info.m_nDifficulty = 4;
        info.m_nWeather = 0;
        info.m_bRuleFlag[0] = info.m_bRuleFlag[1] = 0;
        for (int side = 0; side < 2 && tm; ++side) {
            CTeam* team = tm->GetTeam(side);
            // The record takes over the formation the team already has, so the tactics loaded on
            // the next line and the places loaded in step 12 belong to the same formation.
            info.m_nFormation[side] = (uint16_t)team->m_iFormation;
            LoadDefaultTeamTactic(team, info.m_nFormation[side]);
        }
        if (ai == AI_TYPE_TRAINING || ai == AI_TYPE_TRAINING_7)
            info.m_bStoppageScenes = 0;
    }

    // 6. A history challenge sets the rules and the two teams.
    const int firstSide = challenge ? kHumanHomeAway[n] : 0;
    if (challenge) {
        // The row holds minutes, the record a setting. This must be done before step 7 derives the
        // clock step from the record.
        info.m_nMatchLength = LengthSettingFromMinutes(row[9]);
        info.m_nExtraTimeRule = row[3] != 0 ? 1 : 0;
        // The table counts difficulty from 1, the record from 0: a 3 in the row becomes level 2.
        info.m_nDifficulty = row[10] - 1;
        info.m_nWeather = row[13];
        // Challenge n pairs team n with team n + 22, and firstSide says which side gets team n.
        // With n = 3 and firstSide = 1, side 1 plays as team 3 and side 0 as team 25.
        info.m_nTeamID[firstSide] = (uint16_t)n;
        info.m_nTeamID[1 - firstSide] = (uint16_t)(n + 22);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < _NewMatchInfo::kSlots; ++i)
                info.m_Squad[side][i].m_Bytes[_NewMatchSquadRecord::kChallengeFlag] = 0;
        // The row counts squad entries from 1, with 0 for nobody: a 5 marks record 4. The marks of
        // both squads are cleared first, so none is left from a challenge played earlier. Step 16
        // turns the marks into players who are sent off.
        if (row[1] != 0 && row[1] <= _NewMatchInfo::kSlots)
            info.m_Squad[firstSide][row[1] - 1].m_Bytes[_NewMatchSquadRecord::kChallengeFlag] = 1;
        if (row[2] != 0 && row[2] <= _NewMatchInfo::kSlots)
            info.m_Squad[1 - firstSide][row[2] - 1].m_Bytes[_NewMatchSquadRecord::kChallengeFlag] = 1;
    }

    // 7. The clock step of the match length.
    d->m_nClockStep = ClockStepFromLength(info.m_nMatchLength);

    // 8. Inside a competition the user plays his side; the CPU ratio resets.
    const bool inTournament = InTournament();
    if (inTournament) {
        // A become-a-legend match has its own set-up; the other competitions force side control.
        if (CTournament::GetTournament()->GetCurTourType() == CL_BECOME_LEGEND)
            d->InitBaLMatch();
        else
            info.m_nControlMode = CONTROL_MODE_SIDE;
        if (status)
            status->m_bTooFewPlayers = 0;
    }
    if (d->m_pAIManager)
        d->m_pAIManager->SetCvCUpdateRatio(1);

    // 9. The hero's own slot when the controlled slot is not a field slot.
    if (info.m_nControlMode == CONTROL_MODE_HERO && (info.m_nControlSlot < 1 || info.m_nControlSlot > 10))
        info.m_nControlSlot = info.m_nHeroSlot;

    // 10. The ball at the centre spot.
    if (CFootBall* ball = d->m_pFootBall) {
        ball->ResetStatus();
        ball->PutDownFootball(0, 0);
        // Cleared after the two calls, so whatever they leave in it does not carry over into the
        // match.
        ball->m_nFlightMs = 0;
    }

    // Without a team manager the set-up ends here, with the record, the clock step and the ball
    // already prepared. The code below can therefore use tm and status without testing them.
    if (!tm)
        return;
    CTeam* team0 = tm->GetTeam(0);
    CTeam* team1 = tm->GetTeam(1);

    // 11. Ends: team 0 plays from the side flagged 1; swapped for the second half.
    bool swapEnds = false;
    // The limit is 44 x 12,000 = 528,000 units; a match taken up again at exactly that clock still
    // keeps the first-half ends.
    if (continuing && status->m_uMatchTime > 44u * kClockUnitsPerMinute)
        swapEnds = true;
    // row[5] is the minute the challenge starts at. Minute 60 lies in the second half and 110 in
    // the second half of extra time, so both swap; 95 lies in the first half of extra time and
    // does not.
    if (challenge && !replay && ((row[5] >= 46 && row[5] <= 89) || (row[5] >= 106 && row[5] <= 120)))
        swapEnds = true;
    // The two flags are written as a pair and stay opposite, so both teams cannot be given the
    // same end.
    team0->m_bSide = swapEnds ? 0 : 1;
    team1->m_bSide = swapEnds ? 1 : 0;

    // 12. Formation places of both sides.
    if (!replay) {
        team0->LoadFormationInfo(info.m_nFormation[0]);
        team1->LoadFormationInfo(info.m_nFormation[1]);
    }

    // 14. The computer's side picks its starting line-up.
    const bool shootOut = flags.penaltyShootOutMode != 0;
    // This pick comes before step 15 copies the record's line-up into the teams. In a shoot-out
    // alone it is put off until step 17 has settled which players take part.
    if (!continuing && !challenge && !shootOut) {
        if (CTeam* cpu = tm->GetTeam(CPU_TEAM_GAMEPLAY()))
            cpu->SetStartingLineUp();
    }

    // 15. Line-ups, squads and statistics of both sides.
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        for (int i = 0; i < _NewMatchInfo::kSlots; ++i) {
            // The record may come back from a saved match: a squad slot
            // outside the squad keeps the entry's own slot.
            uint8_t& slot = info.m_LineUp[side][i].m_nSlot;
            // slot is a reference, so the correction also lands in the record, where step 16 reads
            // it again. A saved value of 200 in entry 4 becomes 4.
            if (slot >= _NewMatchInfo::kSlots)
                slot = (uint8_t)i;
            team->m_LineUp[i].squadRecord = slot;
            // No change is planned yet: the planned squad index is the current one.
            team->m_LineUp[i].member = slot;
            team->m_slotBytes[i] = info.m_SlotByte[side][i];
        }
        // Runs ahead of steps 16 and 25, so the sent-off marks and goals that those write for a
        // challenge are not wiped by it.
        team->ResetMatchRecords();
        team->m_nTeamID = info.m_nTeamID[side];
        team->LoadTeamAndPlayerStatisticInfo(info.m_nTeamID[side]);
        if (!replay) {
            for (int i = 0; i < CDevice::kFieldPlayers; ++i) {
                // Pads still tied to players from an earlier match are let go. A replay keeps its
                // links.
                if (CPlayer* p = team->GetPlayer(i))
                    p->SetInputHandle(nullptr);
            }
        }
    }

    // 16. Players of a history challenge who start the match sent off.
    if (challenge) {
        for (int side = 0; side < 2; ++side) {
            CTeam* team = tm->GetTeam(side);
            for (int i = 0; i < CDevice::kFieldPlayers; ++i) {
                // The challenge mark belongs to a squad record, while cards and players go by
                // place on the pitch, so the line-up translates between them. If record 4 is
                // marked and place 7 holds slot 4, player 7 starts sent off.
                const int slot = info.m_LineUp[side][i].m_nSlot;
                const bool flagged = slot < _NewMatchInfo::kSlots &&
                                     info.m_Squad[side][slot].m_Bytes[_NewMatchSquadRecord::kChallengeFlag] != 0;
                if (!flagged) {
                    // Cleared explicitly, so a red card from before cannot remain on a player the
                    // challenge does not mark.
                    team->m_CardInfo[i].m_bRedCard = 0;
                    continue;
                }
                info.m_LineUp[side][i].m_nStatus = kLineUpSentOff;
                team->m_CardInfo[i].m_bRedCard = 1;
                team->m_iOneMatchScore[i][0] = kLineUpSentOff;
                if (CPlayer* p = team->GetPlayer(i)) {
                    // The player object stays in the team; he is made unavailable and put outside
                    // the pitch.
                    p->SetAvailable(0);
                    p->SetPosition(M3DXVector3(kSentOffX, 0, kSentOffZ));
                }
            }
        }
    }

    // 17. Officials, who takes part, and the pads per side.
    tm->EnableAllReferee(ai == AI_TYPE_NORMAL ? 1 : 0);
    // Must follow the call for all officials, which would otherwise switch the fourth one back on
    // in a normal match.
    tm->EnableReferee(0, REFEREE_TYPE_FOURTH);
    team0->SetupPlayersAvailableStatus(ai, client);
    team1->SetupPlayersAvailableStatus(ai, client);
    // InitTactic asks for these counts to tell a team with a pad from a computer team, so they
    // have to be worked out before it runs.
    if (d->m_pInputManager)
        d->m_pInputManager->CalculateInputCountOfTeam();
    // The shoot-out's delayed pick, made after the availability of both teams has been set.
    if (!continuing && shootOut) {
        if (CTeam* cpu = tm->GetTeam(CPU_TEAM_GAMEPLAY()))
            cpu->SetStartingLineUp();
    }

    // 18. No commentary event pending; the players' statistics.
    status->m_nCommentEvent = -1;
    // Comes after step 15 has loaded the statistics of both teams. A replay skips it.
    if (!replay) {
        for (int i = 0; i < CDevice::kFieldPlayers; ++i) {
            for (int side = 0; side < 2; ++side) {
                if (CPlayer* p = tm->GetTeam(side)->GetPlayer(i))
                    p->ApplyPlayerStatistics();
            }
        }
    }

    // 20. Running, no replay.
    if (d->m_pAIManager) {
        d->m_pAIManager->SetPaused(0, 0);
        if (d->m_pAnimationManager)
            d->m_pAnimationManager->EndReplay();
        // The match screen runs a logic frame only while this flag is 0; left set, its first
        // update would go to the replay instead.
        d->m_pAIManager->m_bReplayPlaying = 0;
    }

    // 21. Every AI pool of both teams starts empty.
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        for (int i = 0; i < AI_POOL_COUNT; ++i) {
            // The pool itself is kept and just emptied, so no entry from an earlier match reaches
            // the first frame.
            if (CAIPool* pool = team->GetPool(i))
                pool->Clean();
        }
    }

    // 22. The first match played by hand while the store's first-play flag
    // (the touch-tutorial switch, cleared when the tutorial ends) is set
    // opens with the touch tutorial: outside competitions, replays, saved
    // matches taken up again, two-phone play, shoot-outs and challenges. The
    // match's loading says whether a person plays it at all.
    CTournament* store = CTournament::GetTournament();
    const bool firstPlay = store && store->GetMainSetting().touchTutorial != 0;
    if (firstPlay && !replay && !continuing && !inTournament && ai == AI_TYPE_NORMAL &&
        !host->HasMultiPlayerManager() && !shootOut && !challenge && info.m_nControlMode == CONTROL_MODE_SIDE &&
        flags.handPlayedMatch) {
        // Has to be set before InitTactic runs: it keeps the chosen difficulty from being replaced
        // by the training level.
        info.m_bFirstMatchTutorial = 1;
        // Changes the type in the device and the record but not the local ai, which stays normal.
        // Step 24 therefore still opens this match with the entrance.
        info.m_nAIType = d->InitTrainingState(AI_TYPE_TRAINING_7);
        host->m_flags.requestedAIType = AI_TYPE_TRAINING_7;
        // Step 17 set up team 1 for a normal match, so its players are gone through again under
        // the new type. Team 0 keeps what it was given there.
        team1->SetupPlayersAvailableStatus(d->GetAIType(), client);
    } else {
        // Written in the other case too, so the mark does not stay on from an earlier match.
        info.m_bFirstMatchTutorial = 0;
    }

    // 23.
    info.m_nChallenge = challenge ? (uint8_t)n : (uint8_t)kNoChallenge;

    if (!challenge) {
        // 24. The first match state, the clock, tactics and the snapshot.
        if (!continuing) {
            // A match taken up again skips this and keeps its state and period.
            tm->SetMatchState(FirstMatchState(ai), team0, 0, 0);
            status->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        }
        host->InitLogicMTime();
        InitTactic();
        if (!inTournament) {
            // The snapshot is taken after InitTactic, so it holds the tactics team 0 really starts
            // with.
            info.m_nSnapFormation = info.m_nFormation[0];
            for (int i = 0; i < CDevice::kFieldPlayers; ++i) {
                CPlayer* p = team0->GetPlayer(i);
                info.m_nSnapGridColumn[i] = p ? p->m_nBaseCol : 0;
                info.m_nSnapGridRow[i] = p ? p->m_nBaseRow : 0;
            }
            // Entry k of the snapshot belongs to tactic words[k], so entry 2 holds tactic 13 and
            // entry 3 tactic 12. InitTactic uses the same order for the database record; the order
            // must not be sorted.
            const int words[5] = {0, 11, 13, 12, 18};
            for (int k = 0; k < 5; ++k)
                info.m_SnapTactic[k].m_nValue = team0->GetTeamTactic(words[k]);
        }
    } else {
        // 25. A challenge starts from its score and minute.
        tm->GetTeam(firstSide)->m_iGoals = row[7];
        tm->GetTeam(1 - firstSide)->m_iGoals = row[8];
        host->InitLogicMTime();
        if (n == 5)
            status->m_nAddedTime = kChallengeFiveAddedTime;
        for (int side = 0; side < 2; ++side)
            info.m_nFormation[side] = (uint16_t)tm->GetTeam(side)->m_iFormation;
        // InitTactic picks the default tactics by the record's formations, so the loop above has
        // to store them first.
        InitTactic();
    }
}

void CDeviceFrameSteps::InitTactic()
{
    // Sets the difficulty first, which needs no teams, then the tactics of both sides. NewMatch
    // calls it after the record's formations and the pad counts are final.
    CDevice* d = m_pDevice;
    _NewMatchInfo& info = d->m_NewMatchInfo;
    const IMatchHost::Flags& flags = MatchHost()->m_flags;

    int level = info.m_nDifficulty;
    const int requested = flags.requestedAIType;
    if ((requested == 5 || requested == 7 || requested == 8 || requested == 9) && !info.m_bFirstMatchTutorial)
        level = 4;
    // Tested last, so it wins over the training level: a chosen level 2 becomes 4 for a training
    // request, but 5 as soon as the user does not control the whole side.
    if (info.m_nControlMode != CONTROL_MODE_SIDE)
        level = 5;
    d->setAllDifficultySetting(level);

    CTeamManager* tm = TM(d);
    if (!tm)
        return;
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        // Without an input manager both teams count as having no pad and get default tactics.
        const int humans = d->m_pInputManager ? d->m_pInputManager->GetInputCountOfTeam(side) : 0;
        // A team with a pad keeps the tactics it already has, except in a challenge or a match
        // taken up again, where both sides are loaded anew.
        if (humans < 1 || flags.historyChallenge || flags.continuingMatch) {
            std::memset(team->m_iTeamTactic, 0, sizeof team->m_iTeamTactic);
            LoadDefaultTeamTactic(team, info.m_nFormation[side]);
            // A team whose tactics were edited in the database plays them.
            const int id = info.m_nTeamID[side];
            const STeamExDatabase* ex = CDataBase::GetTeamInfo((unsigned short)id);
            // The edited tactics are laid over the defaults, so just the five listed ones change
            // and the rest keep the formation's values.
            if (ex && ex->data[STeamExDatabase::kTacticsEdited]) {
                _TeamDataBase record;
                std::memset(&record, 0, sizeof record);
                team->LoadTeamInfo(id, &record);
                const int words[_TeamDataBase::kTacticCount] = {0, 11, 13, 12, 18};
                // The record stores raw bytes; the cast restores the sign, so a stored 0xFF is
                // passed on as -1 and not as 255.
                for (int k = 0; k < _TeamDataBase::kTacticCount; ++k)
                    team->SetTeamTactic(words[k], (signed char)record.data[_TeamDataBase::kTactics + k]);
            }
        }
    }
    // Done for both teams, including one that kept its tactics above, so no player starts with an
    // override from an earlier match.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < CDevice::kFieldPlayers; ++i) {
            if (CPlayer* p = tm->GetTeam(side)->GetPlayer(i))
                std::memset(p->m_nTacticOverride, 0, sizeof p->m_nTacticOverride);
        }
    }
}

int CDeviceFrameSteps::FocusPlayerAutoFastRun(int* dir)
{
    enum { kBehaviourAutoRun = 3, kKeySprint = 0x1000000 };
    CInputManager* inputs = m_pDevice->m_pInputManager;
    CInput* input = inputs ? inputs->GetInput(0) : nullptr;
    CPlayer* p = input ? input->GetAssociatePlayer() : nullptr;
    // Reports automatic running for the player tied to the first pad, and stops doing so while the
    // sprint key is held. In that case dir is left untouched, so callers must look at the result
    // first.
    if (!p || p->GetBehavior() != kBehaviourAutoRun || input->IsKeyHold(kKeySprint))
        return 0;
    // Clearing the lowest bit leaves an even direction number: 5 becomes 4, while 4 stays 4.
    if (dir)
        *dir = CVectorHelper::DirFromDegree(p->m_Move.m_nAngle) & ~1;
    return 1;
}

void CDeviceFrameSteps::InitTeamTacticForUser(CTeam* team)
{
    if (!team)
        return;
    // Fills the team's tactic array in place. The formation number on the next line comes from the
    // team's own data, whereas LoadDefaultTeamTactic takes it from its caller.
    CFormationData::InitTeamTacticForUser(team->m_iTeamTactic);
    team->m_nFormation = team->m_info.Formation();
    team->m_bUserTactic = true;
    team->m_bTacticReady = true;
}

void CDeviceFrameSteps::LoadDefaultTeamTactic(CTeam* team, int formation)
{
    if (!team)
        return;
    m_pDevice->GetFormationData().LoadDefaultTeamTactic(team->m_iTeamTactic, formation);
    team->m_nFormation = formation;
    // Marks the tactics as defaults, the opposite of InitTeamTacticForUser; both leave the team
    // flagged as ready. Whichever of the two ran last decides the mark.
    team->m_bUserTactic = false;
    team->m_bTacticReady = true;
}
