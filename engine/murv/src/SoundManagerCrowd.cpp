// The crowd of a match: a chain of busy and quiet crowd recordings joined by
// transition recordings, chosen from the match situation, and every forty
// seconds or so a chant or ambience recording that suits the home team. All
// of it plays in the effects group through PlaySFX.
#include <algorithm>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"

namespace {

enum {
    kMatchStateKickOff = 3,
    kMatchStatePenalty = 9,
    kMatchStateHalfEnd = 10,
    kMatchStateBetweenPeriods1 = 13,
    kMatchStateBetweenPeriods2 = 14,
    kMatchStateEntrance = 15,
    kPeriodShootOut = 5,
    kClockMinute86 = 1032000,  // 12,000 clock units per game minute
    kChantVolumeArg = 90,
};

bool IsCrowdSegment(int id)
{
    return id == CSoundManager::kCrowdBusyLoop || id == CSoundManager::kCrowdQuietLoop ||
           id == CSoundManager::kCrowdBusyToQuiet || id == CSoundManager::kCrowdQuietToBusy;
}

// Segments after which the crowd is busy, and after which it is quiet.
bool EndsBusy(int id) { return id == CSoundManager::kCrowdBusyLoop || id == CSoundManager::kCrowdQuietToBusy; }
bool EndsQuiet(int id) { return id == CSoundManager::kCrowdQuietLoop || id == CSoundManager::kCrowdBusyToQuiet; }

// Club leagues by team id.
bool InRange(int t, int first, int last) { return t >= first && t <= last; }
bool IsEnglishClub(int t) { return InRange(t, 83, 126); }
bool IsItalianClub(int t) { return InRange(t, 127, 168); }
bool IsSpanishClub(int t) { return InRange(t, 169, 210); }
bool IsFrenchClub(int t) { return InRange(t, 211, 250); }
bool IsGermanClub(int t) { return InRange(t, 251, 286); }
bool IsArgentineClub(int t) { return InRange(t, 303, 322); }
bool IsBrazilianClub(int t) { return InRange(t, 323, 342); }

}  // namespace

// --- Starting, suspending and ending the crowd --------------------------------

void CSoundManager::StartBankBGM()
{
    m_bAmbienceOn = true;
    if (IsCrowdSegment(m_nCurCrowdSegment) && isPlaying(m_nCurCrowdSegment))
        StopSFX(m_nCurCrowdSegment);
    m_nCurCrowdSegment = kCrowdBusyLoop;
    m_vCrowdQueue.clear();

    const ISoundContext& ctx = Ctx();
    const bool resumedMatch = ctx.IsHistoryChallenge() || ctx.IsContinuedMatch();
    // While the match is still loading, only a history challenge or a
    // continued match starts its crowd.
    if (ctx.GetGameStateId() == kGameStateMatch && !ctx.IsGameStateRunning() && !resumedMatch)
        return;
    PlaySFX(kCrowdBusyLoop, resumedMatch ? 1 : 0, 0);
    m_nCrowdTarget = kCrowdBusyLoop;
    ResumeBankBGM();
    m_nChantTimer = 0;
    m_nCurChant = -1;
    m_bAmbienceSuspended = false;
}

void CSoundManager::StopBankSound(int) { m_bAmbienceSuspended = true; }

void CSoundManager::ResumeBankBGM()
{
    const ISoundContext& ctx = Ctx();
    if (ctx.GetGameStateId() == kGameStateMatch && !ctx.IsGameStateRunning() && !ctx.IsContinuedMatch())
        return;
    m_bAmbienceSuspended = false;
    m_bAmbienceOn = true;
    // Without a current segment (after CloseBGM) nothing is chained.
    if (!m_pSound || m_nCurCrowdSegment < 0)
        return;
    if (m_pSound->IsChangeCrowd(m_nCurCrowdSegment)) {
        // The segment's playing instance has just been cut (or had ended).
        // The engine still counts a cut emitter as playing until its next
        // update, so the bank sound is forgotten here: a segment followed by
        // a copy of itself then starts in this frame, without a hole.
        if (m_nCurBankSound == m_nCurCrowdSegment)
            m_nCurBankSound = -1;
        DecideNoise();
        PlayBankSound(m_nCurCrowdSegment);
    }
}

void CSoundManager::CloseBGM()
{
    if (!m_pSound)
        return;
    m_nCurCrowdSegment = -1;
    m_vCrowdQueue.clear();
    for (int id : {kCrowdBusyToQuiet, kCrowdQuietToBusy, kCrowdBusyLoop, kCrowdQuietLoop})
        if (isPlaying(id))
            StopSFX(id);
    m_bAmbienceOn = false;
}

// --- Choosing and starting segments ----------------------------------------------

void CSoundManager::PlayBankSound(int id)
{
    const ISoundContext& ctx = Ctx();
    if (ctx.GetGameStateId() == kGameStateMatch && !ctx.IsGameStateRunning())
        return;
    if (m_nCurBankSound >= 0 && isPlaying(m_nCurBankSound)) {
        if (m_nCurBankSound == id)
            return;
        if (!IsCrowdSegment(m_nCurBankSound) && !IsCrowdSegment(id))
            StopSFX(m_nCurBankSound);
    }
    PlaySFX((unsigned)id, 0, 0);
    m_nCurBankSound = id;
}

void CSoundManager::DecideNoise()
{
    const ISoundContext& ctx = Ctx();
    const int old = m_nCurCrowdSegment;
    const int matchState = ctx.GetMatchState();
    if (matchState == kMatchStateKickOff || matchState == kMatchStateEntrance) {
        m_nCurCrowdSegment = kCrowdBusyLoop;
        return;
    }
    // The closing minutes keep the crowd busy and drop pushed segments.
    if (ctx.GetMatchClock() >= kClockMinute86) {
        m_vCrowdQueue.clear();
        m_nCurCrowdSegment = EndsQuiet(old) ? kCrowdQuietToBusy : kCrowdBusyLoop;
        return;
    }
    int choice;
    if (!m_vCrowdQueue.empty()) {
        choice = m_vCrowdQueue.front();
        m_vCrowdQueue.erase(m_vCrowdQueue.begin());
    } else {
        const int period = ctx.GetPeriod();
        const int ballX = ctx.GetBallX();
        if (period == kPeriodShootOut || ctx.IsPenaltyGame() || matchState == kMatchStatePenalty)
            choice = kCrowdBusyLoop;
        else if (period == 1 || period == 3)
            choice = ballX > 0 ? kCrowdBusyLoop : kCrowdQuietLoop;
        else if (period == 2 || period == 4)
            choice = ballX <= 0 ? kCrowdBusyLoop : kCrowdQuietLoop;
        else
            choice = old;
    }
    // A change of mood always passes through a transition recording.
    if (EndsBusy(old) && (choice == kCrowdQuietLoop || choice == kCrowdQuietToBusy))
        choice = kCrowdBusyToQuiet;
    else if (EndsQuiet(old) && (choice == kCrowdBusyLoop || choice == kCrowdBusyToQuiet))
        choice = kCrowdQuietToBusy;
    m_nCurCrowdSegment = choice;
}

void CSoundManager::pushNoise(int id) { m_vCrowdQueue.push_back(id); }

void CSoundManager::SetBusyNoiseFlag(bool busy)
{
    if (IsCrowdSegment(m_nCurCrowdSegment) || m_nCurCrowdSegment == m_nCrowdTarget)
        m_nCrowdTarget = busy ? kCrowdBusyLoop : kCrowdQuietLoop;
}

// --- Chants ------------------------------------------------------------------------

bool CSoundManager::isSouthAmericanTeam(int t)
{
    static const int kTeams[] = {49, 50, 51, 54, 55, 56, 57, 59, 60, 61};
    return std::find(std::begin(kTeams), std::end(kTeams), t) != std::end(kTeams);
}

int CSoundManager::DecideChants()
{
    ISoundContext& ctx = MutableCtx();
    const int training = ctx.GetTrainingMode();
    if (training == 5 || training == 7 || training == 8)
        return -1;

    const int t = ctx.GetHomeTeamNumber() - 1;
    // Clubs with a chant of their own first, then the ambience of a
    // country or region; -1 when nothing suits.
    static const struct {
        int team, id;
    } kClubChants[] = {{85, 54},  {106, 58}, {127, 55}, {132, 66}, {213, 57}, {216, 63}, {223, 67}, {226, 56},
                       {287, 62}, {288, 68}, {289, 52}, {322, 50}, {383, 53}, {387, 61}, {391, 64}};
    int mapped = -1;
    if (t == 83) {
        mapped = 59 + ctx.Random(1);
    } else if (t == 169 || t == 170) {
        mapped = -1;
    } else {
        bool club = false;
        for (const auto& c : kClubChants)
            if (c.team == t) {
                mapped = c.id;
                club = true;
                break;
            }
        if (!club) {
            if (t == 2 || t == 75 || IsEnglishClub(t))
                mapped = 33;
            else if (t == 10 || t == 74 || IsFrenchClub(t))
                mapped = 34 + ctx.Random(2);
            else if (t == 0 || t == 76 || IsGermanClub(t))
                mapped = 37;
            else if (t == 6)
                mapped = 42;
            else if (t == 15)
                mapped = 38;
            else if (t == 54 || t == 80 || IsBrazilianClub(t))
                mapped = 31 + ctx.Random(1);
            else if (t == 51 || t == 79 || IsArgentineClub(t))
                mapped = 30;
            else if (t == 7 || t == 77 || IsItalianClub(t))
                mapped = 39;
            else if (t == 52)
                mapped = 40;
            else if (t == 5 || t == 78)
                mapped = 41;
            else if (t == 23)
                mapped = 43;
            else if (t == 12 || IsSpanishClub(t))
                mapped = 46;
            else if (t == 11)
                mapped = 47;
            else if (isSouthAmericanTeam(t))
                mapped = 44 + ctx.Random(1);
        }
    }

    // Two draws in five are the generic chants whatever the team.
    const int r = ctx.Random(100);
    int chant;
    if (r > 59)
        chant = r <= 79 ? 74 : 75;
    else if (mapped >= 0)
        chant = mapped;
    else
        chant = 74 + ctx.Random(1);
    m_nChosenChant = chant;
    return chant;
}

void CSoundManager::SetBeginBGSFX() { m_nChantTimer = kChantTimerFrames; }

// --- Per frame ------------------------------------------------------------------------

void CSoundManager::UpdateBGSFX(unsigned)
{
    const ISoundContext& ctx = Ctx();
    const int matchState = ctx.GetMatchState();
    // A client phone hears the host's crowd in open play.
    if (ctx.HasMultiPlayerManager() && !ctx.IsMultiPlayerHost() && matchState == kMatchStateOpenPlay)
        return;
    if (m_bAmbienceSuspended || !InRunningMatch())
        return;
    if (ctx.IsReplayRunning() && !ctx.IsGoalReplay())
        return;
    if (matchState == kMatchStateBetweenPeriods1 || matchState == kMatchStateBetweenPeriods2 ||
        matchState == kMatchStateHalfEnd || !m_bAmbienceOn)
        return;

    if (m_nCurChant < 0 || !isPlaying(m_nCurChant))
        ++m_nChantTimer;
    ResumeBankBGM();
    if (m_nChantTimer > kChantTimerFrames && ctx.GetTrainingMode() == 0) {
        const int chant = DecideChants();
        if (chant != -1) {
            PlaySFX((unsigned)chant, 0, kChantVolumeArg);
            m_nCurChant = chant;
        }
        m_nChantTimer = 0;
    }
}

// --- Pause and resume of the director ------------------------------------------------

void CSoundManager::CrowdOnPause()
{
    if (!InRunningMatch())
        return;
    const ISoundContext& ctx = Ctx();
    const int matchState = ctx.GetMatchState();
    if (matchState == kMatchStateBetweenPeriods1 || matchState == kMatchStateBetweenPeriods2 ||
        matchState == kMatchStateEntrance)
        return;
    if (ctx.IsReplayRunning() && !ctx.IsGoalReplay())
        return;
    // A chant cut by the pause is started again on resume.
    if (m_nCurChant >= 0 && isPlaying(m_nCurChant))
        m_nChantTimer = 0;
}

void CSoundManager::CrowdOnResume()
{
    if (!InRunningMatch())
        return;
    const ISoundContext& ctx = Ctx();
    const int matchState = ctx.GetMatchState();
    if (matchState == kMatchStateEntrance)
        SetBusyNoiseFlag(ctx.GetEntranceStep() <= 2);
    if (matchState == kMatchStateBetweenPeriods1 || matchState == kMatchStateBetweenPeriods2)
        return;
    if (ctx.IsReplayRunning() && !ctx.IsGoalReplay())
        return;
    ResumeBankBGM();
    if (m_nChantTimer == 0 && m_nCurChant >= 0) {
        // The paused instance would resume as well: stop it so that the
        // chant sounds once, from its beginning.
        StopSFX(m_nCurChant);
        PlaySFX((unsigned)m_nCurChant, 0, kChantVolumeArg);
    }
}
