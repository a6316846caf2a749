/*
 * Keeps a two-phone match in step: the host sends its scene and rules state in fixed-layout
 * messages, and the client answers with its keys and copies what it receives into its own team
 * manager. A client's constructor moves the local match into the matching state, and later
 * messages keep it there. Receiving just stores data, and UpdateMPMState sends and applies it, so
 * a frame overwritten before the next update is not applied. The set pieces share one send and
 * receive loop, with hooks that fill and read the same byte offsets. Writer and reader of an
 * offset therefore have to change together.
 */
#include "src/game/ai/net/MPMatchStates.h"

#include <algorithm>
#include <cstring>

#include "engine/murv/src/SoundManager.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Keypad.h"

// The arguments a, b and c mean something different in each state and are unpacked by the
// constructors. States that take fewer drop the rest: 11 passes on a and b, while 9, 15 and 17
// pass on none. An unknown state number gives null, which the caller has to expect.
std::unique_ptr<CMPM3State> CreateMatchMPState(CMultiPlayerManager3* owner, int aid, int state, int a, int b, int c)
{
    switch (state) {
    case 9: return std::make_unique<CMPM3State_Entrance>(owner, aid);
    case 11: return std::make_unique<CMPM3State_MatchKickOff>(owner, aid, a, b);
    case 12: return std::make_unique<CMPM3State_Placement>(owner, aid, a, b, c);
    case 13: return std::make_unique<CMPM3State_Penalty>(owner, aid, a, b, c);
    case 14: return std::make_unique<CMPM3State_HalfEnd>(owner, aid, a, b);
    case 15: return std::make_unique<CMPM3State_Result>(owner, aid);
    case 16: return std::make_unique<CMPM3State_Card>(owner, aid, a, b, c);
    case 17: return std::make_unique<CMPM3State_Playing>(owner, aid);
    default: return nullptr;
    }
}

// --- Common part ---------------------------------------------------------------------------------

CMPM3MatchState::CMPM3MatchState(CMultiPlayerManager3* owner, int aid) : CMPM3State(owner, aid)
{
    if (m_pAIManager)
        m_pTeamManager = m_pAIManager->GetTeamManager();
}

// Turns a code from a message into a player by way of side and slot. Null covers several cases: no
// team manager, a code that does not decode, the no-player code and an empty slot. Callers that
// must tell a bad code from "no player" run DecodePlayerCode themselves first.
CPlayer* CMPM3MatchState::PlayerOfCode(int code) const
{
    MPPlayerRef r;
    if (!m_pTeamManager || !DecodePlayerCode(code, &r) || r.None())
        return nullptr;
    CTeam* t = m_pTeamManager->GetTeam(r.side);
    return t ? t->GetPlayer(r.slot) : nullptr;
}

// The reverse of PlayerOfCode. A null player gives kMPNoPlayer, so callers can put the result into
// a frame without a test of their own.
int CMPM3MatchState::CodeOfPlayer(const CPlayer* p) const
{
    if (!p || !m_pTeamManager)
        return kMPNoPlayer;
    return EncodePlayerCode(m_pTeamManager->SideIndex(p->m_pTeam), p->m_nSlot);
}

// Keypad 0 holds this phone's own keys; without a pad the word is 0, the same as no key held.
uint32_t CMPM3MatchState::LocalKeyWord()
{
    CKeypad* pad = MatchHost()->GetKeypad(0);
    return pad ? pad->GetKeyHeld() : 0u;
}

// Keypad 1 on the host plays the part of the other phone's keys. The host calls this from its
// update with the last word received, so a key stays held until a newer word arrives.
void CMPM3MatchState::FeedRemoteKeys(uint32_t keys)
{
    if (CKeypad* pad = MatchHost()->GetKeypad(1))
        pad->UpdateKeyStatusRemote(keys);
}

// Leaves the poses untouched when there is no animation manager, so the caller decides what goes
// out then by how it initialises the struct. The array copies take their length from the
// destination, which means the live arrays must be at least as large as the remote ones.
void CMPM3MatchState::FillPoses(_ReplayInfo_Remote* poses) const
{
    CAnimationManager* presenter = m_pAIManager ? m_pAIManager->GetAnimationManager() : nullptr;
    if (!presenter)
        return;
    // The scene as the last logic frame recorded it.
    const _ReplayInfo_OneFrame& live = presenter->m_CurrentFrame;
    std::memcpy(poses->m_Players, live.m_Players, sizeof(poses->m_Players));
    poses->m_Ball = live.m_Ball;
    std::memcpy(poses->m_Referees, live.m_Referees, sizeof(poses->m_Referees));
}

void CMPM3MatchState::ApplyPoses(_ReplayInfo_Remote* poses) const
{
    CAnimationManager* presenter = m_pAIManager ? m_pAIManager->GetAnimationManager() : nullptr;
    if (presenter)
        presenter->RecoverRemoteInfo_OneFrame(poses);
}

// Hands out a comment event once, by comparing it with the last one handed out. With 5 sent last,
// readings of 5, 5 and 7 give -1, -1 and 7. The call changes state, so it belongs in a frame once;
// a second call for the same frame would get -1.
int CMPM3MatchState::TakeEventForClient()
{
    if (!m_pTeamManager)
        return -1;
    const int code = m_pTeamManager->GetShareStatus()->m_nCommentEvent;
    if (code == m_nLastSentEvent)
        return -1;
    m_nLastSentEvent = code;
    return code;
}

// Drops 0 and negative codes, so the -1 that TakeEventForClient gives for "nothing new" leaves the
// client's current event alone.
void CMPM3MatchState::ApplyEventCode(int code) const
{
    if (code > 0 && m_pTeamManager)
        m_pTeamManager->SetCommentEventFromPeer(code);
}

// --- Open play ------------------------------------------------------------------------------------

CMPM3State_Playing::CMPM3State_Playing(CMultiPlayerManager3* owner, int aid)
    : CMPM3MatchState(owner, aid),
      m_pNewest(std::make_unique<_MPM3Struct_PlayingFrame>()),
      m_pShown(std::make_unique<_MPM3Struct_PlayingFrame>())
{
    // The number returned here identifies this stretch of open play to the meter and is passed
    // back with each Step call.
    if (m_pOwner)
        m_nMeterSpell = m_pOwner->m_OpenPlay.NewSpell();
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    if (!IsParent())
        m_pTeamManager->SetMatchStateForClient(MATCH_STATE_NORMAL, nullptr, 0, 0);
    // Keeps the ten shoot-out results as they stood on entry. The host passes this copy to
    // ShootOutWord together with the live table when it builds the shoot-out word.
    for (int i = 0; i < 10; ++i)
        m_ShootOutAtStart[i] = s->m_nShootOutResults[i];
}

// Milliseconds per frame from the agreed rate. Without an agreed rate the fallback is 35 frames in
// network mode 2 and 40 otherwise, which also keeps the division from meeting a zero. The division
// is whole-numbered: 35 gives 28 ms and 40 gives 25 ms.
int CMPM3State_Playing::FramePeriodMs() const
{
    int fps = m_pOwner ? m_pOwner->m_nAgreedFrameRate : 0;
    if (fps <= 0)
        fps = CGameNetwork::m_iNetworkMode == 2 ? 35 : 40;
    return 1000 / fps;
}

void CMPM3State_Playing::UpdateMPMState()
{
    const int now = MatchHost()->GetCurMTime();
    // Zero means "not started yet". The first update fixes the start, and the host times in the
    // frames are counted from it.
    if (m_nStartTime == 0)
        m_nStartTime = now;
    if (m_pOwner)
        m_pOwner->m_OpenPlay.Step(m_nMeterSpell, m_pOwner->NowMs(), m_pOwner->GetBytesSent(),
                                  m_pOwner->GetBytesReceived());
    if (IsParent()) {
        // The host's first update only raises the flag and sends nothing; frames start with the
        // second. On the client the same flag means something else: OnReceivedData sets it when
        // the first frame has arrived.
        if (!m_bStarted) {
            m_bStarted = 1;
            return;
        }
        _MPM3Struct_PlayingFrame f;
        f.type = kMsgPlayingType;
        FillPoses(&f.poses);
        if (m_pTeamManager) {
            _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
            CPlayer* owner = s->m_pBallOwner;
            f.ballHolder = (uint16_t)CodeOfPlayer(owner);
            // Times beyond kMPClockLimit go out as the limit, since the client takes its match
            // clock from this field.
            f.SetClock(std::min<uint32_t>(s->m_uMatchTime, kMPClockLimit));
            // The gauge word has two meanings: a kick result in a shoot-out, otherwise the ball
            // owner's power gauge. Nothing in the word says which. The client chooses by its own
            // m_nPeriod, so both phones must agree on the period.
            if (s->m_nPeriod == MATCH_PERIOD_SHOOT_OUT) {
                f.gaugeWord = ShootOutWord(s->m_nShootOutResults, m_ShootOutAtStart);
            } else if (owner && owner->m_pInput && owner->m_pInput->GetPowerGuage()) {
                const CActionPowerGuage* g = owner->m_pInput->GetPowerGuage();
                // The power is held to 0-255 before the fraction is cut off, so 93.7 goes out as
                // 93 and 300 as 255.
                const float p = std::max(0.0f, std::min(255.0f, g->m_Result.power));
                f.gaugeWord = PlayingGaugeWord((int)p, g->m_Result.kind, g->m_bCharging != 0, g->m_bReady != 0);
            }
            if (CPlayer* rec = s->m_pPotentialPlayer) {
                // The low byte is the player code and bit 8 is the offside flag: code 7 in an
                // offside position goes out as 263. The no-player code is sent without the flag,
                // so that it still compares equal on its own.
                const int code = CodeOfPlayer(rec);
                f.receiver = code == kMPNoPlayer ? (uint16_t)kMPNoPlayer
                                                 : (uint16_t)(code + 256 * (m_pTeamManager->IsPlayerOffside(rec, 0) ? 1 : 0));
            }
        }
        CSoundManager* sound = m_pAIManager ? m_pAIManager->GetSoundManager() : nullptr;
        f.soundWord = sound ? sound->GetCurrnetSound() : 0xFFFFFFFFu;
        // Counted from the start of this state, so it begins again near zero with a new one. The
        // receiver depends on that to recognise a new spell of open play.
        f.hostTime = (uint32_t)(now - m_nStartTime);
        f.hostFps = (uint32_t)MatchHost()->GetMeasuredFrameRate();
        uint8_t buf[kMsgPlayingBytes];
        PackPlayingFrame(f, buf);
        SendData(buf, kMsgPlayingBytes);
        if (m_pOwner)
            m_pOwner->m_OpenPlay.CountFrame();
        // The other phone's keys go in after the frame has been packed and sent, so their effect
        // can show in the next frame at the earliest.
        FeedRemoteKeys(m_KeyWord[1]);
        return;
    }
    // Client: the key word every frame (a Bluetooth client alternates it
    // with a keep-alive).
    ++m_nKeySendCounter;
    // In network mode 2 the counter alternates the messages: at 1 the keep-alive goes out, at 2
    // the keys, and then it returns to 0. In the other modes the keys go out on each pass and
    // reset it at once.
    if (m_nKeySendCounter <= 1 && CGameNetwork::m_iNetworkMode == 2) {
        const uint8_t keepAlive[kMsgKeepAliveBytes] = {0, 0};
        SendData(keepAlive, kMsgKeepAliveBytes);
    } else {
        uint8_t msg[kMsgPlayingKeyBytes];
        BuildPlayingKeyMessage(LocalKeyWord(), msg);
        SendData(msg, kMsgPlayingKeyBytes);
        m_nKeySendCounter = 0;
    }
    if (m_bStarted) {
        UpdateClientOneFrame();
        // How long ago the host stood where the shown frame stands: the
        // newest frame's age on the machine's steady clock (both phones
        // read the same one on one machine; elsewhere it is a guess) plus
        // the host time the shown frame still trails the newest.
        if (m_pOwner) {
            // The two parts add up: if the newest frame is 60 ms old and carries host time 2000
            // while the shown one stands at 1950, the lag is 60 + 50 = 110 ms. It is measured
            // after UpdateClientOneFrame, so that it describes the picture now on the screen.
            const int age = (int)(m_pOwner->NowMs() - (unsigned)m_nNewestSentMs);
            const int behind = (int)(m_pNewest->hostTime - m_pShown->hostTime);
            m_pOwner->m_OpenPlay.AddLag(age + behind);
        }
    }
    // The header is applied once per arrival, whereas the poses move on with each update. If
    // several frames came in between two updates, just the last one's header counts, because
    // m_pNewest has been overwritten.
    if (m_bMsgWaiting) {
        m_bMsgWaiting = 0;
        ApplyHeader(*m_pNewest);
    }
}

// Moves the shown frame towards the newest one, by a step based on the frame period, and poses the
// scene from it. The match clock comes from the shown frame and not from the newest, so clock and
// picture belong together. Returns 0 and touches nothing when there was no step to make.
int CMPM3State_Playing::UpdateClientOneFrame()
{
    if (!CatchUpPlayingFrame(m_pShown.get(), *m_pNewest, FramePeriodMs()))
        return 0;
    ApplyPoses(&m_pShown->poses);
    if (m_pTeamManager)
        m_pTeamManager->GetShareStatus()->m_uMatchTime = m_pShown->Clock();
    return 1;
}

// Copies the rules part of a frame into the shared status. A field whose value is out of range is
// skipped by itself and the old value stays, while the remaining fields are still taken.
void CMPM3State_Playing::ApplyHeader(const _MPM3Struct_PlayingFrame& f)
{
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    MPPlayerRef ref;
    // A code that decodes but names nobody clears the ball owner; one that does not decode keeps
    // him.
    if (DecodePlayerCode(f.ballHolder, &ref)) {
        CPlayer* holder = PlayerOfCode(f.ballHolder);
        // The previous owner changes only when a real owner is replaced. With A, then nobody, then
        // B, he becomes A at the first change and is still A after the second.
        if (holder != s->m_pBallOwner && s->m_pBallOwner)
            s->m_pLastBallOwner = s->m_pBallOwner;
        s->m_pBallOwner = holder;
    }
    if (s->m_nPeriod == MATCH_PERIOD_SHOOT_OUT) {
        // The high byte is the kick's index, 0-9, and the low byte its result plus one. The word
        // 0x0302 says that kick 3 has result 1. Indexes or results outside their range are
        // ignored.
        const int i = f.gaugeWord >> 8;
        const int v = (f.gaugeWord & 0xFF) - 1;
        if (i >= 0 && i < 10 && v >= -1 && v <= 1) {
            // The word can come again in later frames, so a goal is added only on the step from 0
            // to 1. A repeat finds 1 already in the table and adds nothing.
            const int old = s->m_nShootOutResults[i];
            s->m_nShootOutResults[i] = v;
            if (v == 1 && old == 0)
                AddShootOutGoal();
        }
    } else if (s->m_pBallOwner) {
        // The gauge is mirrored only when the ball owner is this phone's own player, found through
        // its team and player number. Both are range-checked first, because they are used to look
        // up the team and the slot.
        _MPM3PlayerInfo* me = GetMyPlayerInfo();
        CPlayer* mine = nullptr;
        if (me && (me->team == 0 || me->team == 1) && me->playerNo < CTeam::kFieldPlayers)
            mine = m_pTeamManager->GetTeam(me->team)->GetPlayer(me->playerNo);
        if (mine && mine == s->m_pBallOwner && mine->m_pInput && mine->m_pInput->GetPowerGuage()) {
            CActionPowerGuage* g = mine->m_pInput->GetPowerGuage();
            const MPGaugeMirror m = ReadPlayingGaugeWord(f.gaugeWord);
            g->m_Result.kind = (uint16_t)m.kind;
            g->m_Result.power = (float)m.power;
            g->m_bCharging = (int8_t)m.charging;
            g->m_bReady = (int8_t)m.ready;
        }
    }
    // The mask removes the offside flag, so 263 reads as player 7. Codes 0-21 name a player, the
    // no-player code clears the receiver, and other values leave him as he was.
    const int rc = f.receiver & 0xFF;
    if (rc == kMPNoPlayer) {
        s->m_pPotentialPlayer = nullptr;
    } else if (rc <= 21) {
        s->m_pPotentialPlayer = PlayerOfCode(rc);
    }
    CSoundManager* sound = m_pAIManager ? m_pAIManager->GetSoundManager() : nullptr;
    if (sound)
        sound->PlaySoundForClient(f.soundWord);
}

// Books a shoot-out goal on the client. ApplyHeader calls it after its own team manager check, so
// the pointer is used here without another one.
void CMPM3State_Playing::AddShootOutGoal()
{
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    const int own = GetTeamID() == 1 ? 1 : 0;
    // The kicking side follows from whether the kick count is odd or even; the own side matters
    // only for deciding whose phone kicked. With 3 kicks and own side 0, k becomes 1, and on phone
    // 0 the kicker's phone is therefore 1.
    const int k = (s->m_nShootOutKicks % 2) == own ? own : (own + 1) % 2;
    // The kicker is the player of the phone whose side kicked.
    const int me = GetAIDForAI();
    const int kickerAid = k == own ? me : (me + 1) % 2;
    CTeam* team = m_pTeamManager->GetTeam(k);
    // The goals so far are also the index of the next free record: with two goals, entry 2 is
    // written and the count becomes 3. Outside the array neither the record nor the goal count
    // changes.
    const int n = team->m_iGoals;
    if (n < 0 || n >= CTeamManager::kMaxGoalRecords)
        return;
    const int number = m_pOwner ? m_pOwner->GetPlayerNumberByAID(kickerAid) : -1;
    CPlayer* kicker = (number >= 0 && number < CTeam::kFieldPlayers) ? team->GetPlayer(number) : nullptr;
    TeamGoalInfo& entry = m_pTeamManager->m_GoalRecords[k][n];
    // Resetting the entry first clears whatever an earlier goal left in fields that are not set
    // below.
    entry = TeamGoalInfo();
    entry.m_uTime = kShootOutGoalTime;
    // 0xFFFF is stored as the scorer when the kicker or his database entry cannot be found; the
    // goal still counts.
    entry.m_nScorer = (kicker && kicker->m_pDataBase) ? (uint16_t)kicker->m_pDataBase->PlayerID() : 0xFFFF;
    entry.m_nScorerSide = (uint16_t)k;
    entry.m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    team->m_iGoals = n + 1;
}

// Only stores what arrived; the next update acts on it. The host accepts key messages and keeps
// the previous word when one cannot be read. The client accepts playing frames and drops one that
// does not unpack, before any state changes.
void CMPM3State_Playing::OnReceivedData(int aid, void* data, int size)
{
    if (!data || !FromPeer(aid))
        return;
    if (IsParent()) {
        uint32_t keys = 0;
        if (ReadPlayingKeyMessage(data, size, &keys))
            m_KeyWord[1] = keys;
        return;
    }
    _MPM3Struct_PlayingFrame f;
    if (!UnpackPlayingFrame(data, size, &f))
        return;
    ++m_nFramesReceived;
    if (m_pOwner) {
        m_pOwner->m_OpenPlay.CountFrame();
        m_nNewestSentMs = m_pOwner->GetOtherPlayerTime();
    }
    // Frames come in the order the host sent them (the receive queue drops
    // late ones), and the host's clock of a spell only goes forward: a frame
    // behind the newest is the first of a new spell of open play whose
    // announcement (and the restart before it) this phone lost. It is shown
    // as it stands, as a spell's first frame is, instead of the old spell's
    // last picture staying on the screen until the next state change.
    if (!m_bStarted || f.hostTime < m_pNewest->hostTime)
        *m_pShown = f;
    *m_pNewest = f;
    // The host time test had to come before the copy into m_pNewest, or the frame would be
    // compared with itself. From here on the update may show frames, and it applies this header
    // once.
    m_bMsgWaiting = 1;
    m_bStarted = 1;
}

// --- Set pieces --------------------------------------------------------------------------------

CMPM3State_SetPiece::CMPM3State_SetPiece(CMultiPlayerManager3* owner, int aid, int state, int type)
    : CMPM3MatchState(owner, aid), m_nState(state), m_nType(type)
{
}

// Offset 954 carries the comment event unless a state overrides this. Because TakeEventForClient
// uses the event up, an override that calls this version should do so once per frame.
void CMPM3State_SetPiece::FillHostFields(uint8_t* frame) { PutU16(frame, 954, (uint16_t)TakeEventForClient()); }

// The read is signed on purpose. The host writes "no event" as -1, which is 0xFFFF in the frame;
// read unsigned it would be 65535 and pass the test for a positive code.
void CMPM3State_SetPiece::ApplyHostFields(const uint8_t* frame) { ApplyEventCode(MsgS16(frame, 954)); }

// The loop shared by the set pieces. A host frame holds the type at 0, the poses from 4, the
// placement state at 952 and the state's own fields from 954 on. The client sends its keys on each
// update, but applies a frame only when a new one has arrived.
void CMPM3State_SetPiece::UpdateMPMState()
{
    const int size = SetPieceFrameSize(m_nType);
    if (IsParent()) {
        // Starting from zeros means that fields which the hooks leave out, for instance without a
        // team manager, go out as 0 and not as leftover memory.
        uint8_t frame[kSetPieceFrameMax] = {};
        PutU16(frame, 0, m_nType);
        _ReplayInfo_Remote poses{};
        FillPoses(&poses);
        const _TeamShareStatus* s = m_pTeamManager ? m_pTeamManager->GetShareStatus() : nullptr;
        CFootBall* ball = m_pAIManager ? m_pAIManager->GetFootBall() : nullptr;
        // While a placed ball waits, the frame carries where the logic put it.
        if (s && ball && s->m_ePlacementState == PLACEMENT_STATE_PENDING &&
            (m_nType == kMsgPlacementType || m_nType == kMsgPenaltyType)) {
            // The pose fields hold a sixteenth of the logic's units, cut to a whole number: 1607
            // becomes 100. This has to follow FillPoses, which would otherwise overwrite the
            // ball's position with the recorded one.
            const M3DXVector3& at = ball->GetPosition();
            poses.m_Ball.m_nPos[0] = (int16_t)(at.x / 16);
            poses.m_Ball.m_nPos[1] = (int16_t)(at.y / 16);
            poses.m_Ball.m_nPos[2] = (int16_t)(at.z / 16);
        }
        std::memcpy(frame + 4, &poses, kSetPiecePosesBytes);
        // Written before FillHostFields so that a state can put something else at 952, as the
        // entrance does with its step.
        if (s)
            PutU16(frame, 952, s->m_ePlacementState);
        FillHostFields(frame);
        SendData(frame, (unsigned short)size);
        if (FeedsKeys())
            FeedRemoteKeys(m_KeyWord[1]);
        return;
    }
    // Type at 0, the low half of the key word at 2, the high half at 4, and room for the state's
    // extras from 6. Keys 0x00120034 travel as 0x0034 and 0x0012. FillClientExtra runs after the
    // keys are in, so it may also replace them.
    uint8_t msg[10] = {};
    const uint32_t keys = LocalKeyWord();
    PutU16(msg, 0, m_nType);
    PutU16(msg, 2, (int)(keys & 0xFFFF));
    PutU16(msg, 4, (int)(keys >> 16));
    FillClientExtra(msg);
    SendData(msg, (unsigned short)SetPieceClientSize(m_nType));
    if (!m_bMsgWaiting)
        return;
    m_bMsgWaiting = 0;
    ++m_nFramesApplied;
    _ReplayInfo_Remote poses{};
    std::memcpy(&poses, m_Frame + 4, kSetPiecePosesBytes);
    ApplyPoses(&poses);
    // In the entrance offset 952 carries the entrance step, so it must not be taken for a
    // placement state. In the other set pieces a value outside the enum's range keeps the current
    // one.
    if (m_pTeamManager && m_nType != kMsgEntranceType) {
        const int placement = MsgU16(m_Frame, 952);
        if (placement >= PLACEMENT_STATE_ENTERED && placement < PLACEMENT_STATE_COUNT)
            m_pTeamManager->GetShareStatus()->m_ePlacementState = placement;
    }
    // Comes after the placement state has been taken over, because the placement's hook decides by
    // that state how to read offset 960.
    ApplyHostFields(m_Frame);
}

// A message whose first word is not this state's type is dropped, which keeps out late messages
// from the state before. The size of at least 2 is tested before that word is read.
void CMPM3State_SetPiece::OnReceivedData(int aid, void* data, int size)
{
    if (!data || !FromPeer(aid) || size < 2 || MsgU16(data, 0) != m_nType)
        return;
    const uint8_t* b = static_cast<const uint8_t*>(data);
    if (IsParent()) {
        if (size < SetPieceClientSize(m_nType))
            return;
        // Puts the two halves together again: 0x0034 and 0x0012 give 0x00120034. The word is kept
        // until the next message, and the update feeds it to the remote keypad.
        m_KeyWord[1] = (uint32_t)MsgU16(b, 2) + 65536u * (uint32_t)MsgU16(b, 4);
        OnHostReceived(b, size);
        return;
    }
    // A frame is taken only whole, and never beyond the buffer.
    const int need = SetPieceFrameSize(m_nType);
    if (size < need)
        return;
    std::memcpy(m_Frame, b, (size_t)need);
    m_bMsgWaiting = 1;
}

// Entrance ----------------------------------------------------------------------------------------

CMPM3State_Entrance::CMPM3State_Entrance(CMultiPlayerManager3* owner, int aid)
    : CMPM3State_SetPiece(owner, aid, 9, kMsgEntranceType)
{
    if (m_pOwner)
        m_pOwner->SetReceiveTimeOut(15000);
    if (!IsParent() && m_pTeamManager) {
        m_pTeamManager->SetMatchStateForClient(MATCH_STATE_ENTRANCE, nullptr, 0, 0);
        // Both steps are cleared after the state change, so the client begins at 0 until the
        // host's first frame brings its step.
        m_pTeamManager->GetShareStatus()->m_nHostEntranceStep = 0;
        m_pTeamManager->GetShareStatus()->m_nClientEntranceStep = 0;
    }
}

// Replaces the placement state that the shared loop has already written at 952; ApplyHostFields
// reads the step back from there.
void CMPM3State_Entrance::FillHostFields(uint8_t* frame)
{
    if (m_pTeamManager)
        PutU16(frame, 952, m_pTeamManager->GetShareStatus()->m_nHostEntranceStep);
    CMPM3State_SetPiece::FillHostFields(frame);
}

void CMPM3State_Entrance::ApplyHostFields(const uint8_t* frame)
{
    if (m_pTeamManager)
        m_pTeamManager->GetShareStatus()->m_nHostEntranceStep = MsgU16(frame, 952);
}

// The entrance sends a touch in place of the held keys. The 0x800 goes into the high half, so the
// host sees it as 0x08000000 in the key word. The touch position is not sent.
void CMPM3State_Entrance::FillClientExtra(uint8_t* msg)
{
    int x = 0, y = 0;
    PutU16(msg, 2, 0);
    PutU16(msg, 4, MatchHost()->IsTouchBegan(x, y) ? 0x800 : 0);
}

// Kick-off ------------------------------------------------------------------------------------------

CMPM3State_MatchKickOff::CMPM3State_MatchKickOff(CMultiPlayerManager3* owner, int aid, int a, int b)
    : CMPM3State_SetPiece(owner, aid, 11, kMsgKickOffType), m_nSide((a >> 8) & 0xFF)
{
    // The side sits in the second byte of a, and values above 1 fall back to side 0. The low byte
    // chooses the state further down: 0x0101 is a kick-off for side 1, 0x0100 a goal with side 1
    // as the awarded team.
    if (m_nSide > 1)
        m_nSide = 0;
    if (IsParent())
        return;
    // The host's goal call, unless one is playing here already.
    if (IMatchHost* host = MatchHost()) {
        const int own = host->GetMatchStreamId();
        if (b >= CSoundManager::kStreamGoalFirst && b <= CSoundManager::kStreamGoalLast && !(own >= CSoundManager::kStreamGoalFirst && own <= CSoundManager::kStreamGoalLast))
            host->PlayMatchStream(b);
    }
    if (!m_pTeamManager)
        return;
    CTeam* team = m_pTeamManager->GetTeam(m_nSide);
    if (a & 0xFF) {
        m_pTeamManager->SetMatchStateForClient(MATCH_STATE_KICK_OFF, team, 0, 0);
        m_pTeamManager->EnableAllReferee(1);
    } else {
        m_pTeamManager->SetMatchStateForClient(MATCH_STATE_GOAL, team, 0, 0);
    }
}

// Adds the score to the frame. The awarded team is the one that conceded, so goals, scorer and
// minute are read from its opponent.
void CMPM3State_MatchKickOff::FillHostFields(uint8_t* frame)
{
    CMPM3State_SetPiece::FillHostFields(frame);
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    PutU16(frame, 960, s->m_nFramesSinceSetMatchState);
    CTeam* given = s->m_pAwardedTeam;
    CTeam* opp = given ? given->m_pOpponent : nullptr;
    const int oppSide = m_pTeamManager->SideIndex(opp);
    const int goals = opp ? std::min(std::max(opp->m_iGoals, 0), 255) : 0;
    uint32_t scorer = 0;
    int minute = 0;
    if (oppSide >= 0 && goals > 0 && goals <= CTeamManager::kMaxGoalRecords) {
        // The last goal of the side that scored: its scorer and minute.
        const TeamGoalInfo& g = m_pTeamManager->m_GoalRecords[oppSide][goals - 1];
        // Bits 8-22 hold the scorer's ID and the bits from 23 on his side; the low byte is filled
        // with the no-player code below. Scorer 300 of side 1 gives 76800 + 8388608 = 8465408
        // before that. An ID of 0xFFFF is cut to 0x7FFF.
        scorer = ((uint32_t)(g.m_nScorer & 0x7FFF) << 8) | ((uint32_t)(g.m_nScorerSide & 0x1FF) << 23);
        // One unit here is 12000 of the goal time, and the client multiplies back, so the
        // remainder is lost: 30000 is sent as 2 and becomes 24000.
        minute = (int)std::min<uint32_t>(g.m_uTime / 12000u, 255u);
    }
    PutU32(frame, 956, scorer | kMPNoPlayer);
    // Goals in the high byte, minute in the low one: 2 goals and minute 57 give 569. Both were
    // limited to 255 so that neither spills into the other.
    PutU16(frame, 962, goals == 0 ? 0 : goals * 256 + minute);
    PutU16(frame, 964, kMPNoPlayer);
    // After a goal the client's camera follows the scorers' celebration.
    if (s->m_eMatchState == MATCH_STATE_GOAL && opp)
        if (auto* pool = dynamic_cast<CPlacementEmotion*>(opp->GetPool(AI_POOL_EMOTION)))
            PutU16(frame, 966, (int)pool->GetCurrentCelebraionStep());
}

void CMPM3State_MatchKickOff::ApplyHostFields(const uint8_t* frame)
{
    CMPM3State_SetPiece::ApplyHostFields(frame);
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    s->m_nFramesSinceSetMatchState = MsgU16(frame, 960);
    if (s->m_eMatchState == MATCH_STATE_GOAL) {
        // The goal count of the side that scored (the awarded side's opponent).
        CTeam* given = s->m_pAwardedTeam;
        CTeam* opp = given ? given->m_pOpponent : nullptr;
        const int oppSide = m_pTeamManager->SideIndex(opp);
        // The goal count is set outright and not added to, so frames that repeat it do no harm;
        // they also rewrite the same record, n - 1.
        const int n = MsgU16(frame, 962) >> 8;
        if (oppSide >= 0) {
            opp->m_iGoals = n;
            const uint32_t word = MsgU32(frame, 956);
            const int scorerSide = (int)(word >> 23);
            if (n > 0 && n <= CTeamManager::kMaxGoalRecords && (scorerSide == 0 || scorerSide == 1)) {
                TeamGoalInfo& g = m_pTeamManager->m_GoalRecords[oppSide][n - 1];
                g.m_uTime = (uint32_t)(frame[962]) * 12000u;
                g.m_nScorer = (uint16_t)((word >> 8) & 0x7FFF);
                g.m_nScorerSide = (uint16_t)scorerSide;
                g.m_nPeriod = s->m_nPeriod;
            }
        }
        // The scorers' celebration step; the step-to-camera table knows 0-31.
        const int step = MsgU16(frame, 966);
        CKXCamera* camera = MatchHost() ? MatchHost()->GetKXCamera() : nullptr;
        // The mode is set only when the step differs from the camera's current one, so repeated
        // frames do not set it again.
        if (camera && step < (int)GOAL_CELEBRATION_STEP_NONE && step != camera->m_nStep)
            camera->SetCeleberateMode((GOAL_CELEBRATION_STEP)step);
    }
}

// Placement -------------------------------------------------------------------------------------------

CMPM3State_Placement::CMPM3State_Placement(CMultiPlayerManager3* owner, int aid, int a, int b, int c)
    : CMPM3State_SetPiece(owner, aid, 12, kMsgPlacementType), m_nKind(a)
{
    if (IsParent() || !m_pTeamManager)
        return;
    static const int kKinds[] = {4, 5, 6, 7, 8, 18, 20};
    if (std::find(std::begin(kKinds), std::end(kKinds), a) == std::end(kKinds) || b < -1 || b > 1)
        return;  // not a placement the host can send: the frames still pose the scene
    // Kind 18 carries a pending decision in c. It is handed over before the state change, so that
    // it is in place when the new state begins.
    if (a == 18) {
        // The state message carries the decision word's low 16 bits: the
        // next state and the side.
        const MPDecision d = UnpackDecisionWord((uint32_t)(uint16_t)c);
        m_pTeamManager->SetPendingDecisionFromPeer(d.nextState, d.side);
    }
    m_pTeamManager->SetMatchStateFromPeer(a, b, 0, 0);
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    // For kind 7, c is the offside line divided by 16, read as a signed 16-bit value: 0xFFF6 is
    // -10 and gives -160. Without the inner cast a line on the negative side would come out as a
    // large positive number.
    if (a == 7)
        s->m_nOffsideLineX = (int)(int16_t)c * 16;
    if (a == 8) {
        // For kind 8, c describes the foul: it clears the offender, names a new one, or, for any
        // other action, leaves him as he was.
        const MPFoul f = DecodeFoulWord(c);
        if (c == -1 || FoulAction(f) == kFoulClear)
            s->m_pFoulOffender = nullptr;
        else if (FoulAction(f) == kFoulSet)
            s->m_pFoulOffender = m_pTeamManager->GetTeam(f.side)->GetPlayer(f.slot);
    }
}

// Offset 960 has two meanings: up to placement state 2 the focus player's code, after that his
// kick gauge, or 0 if he has none. The client tells them apart by the state sent at 952 in the
// same frame.
void CMPM3State_Placement::FillHostFields(uint8_t* frame)
{
    CMPM3State_SetPiece::FillHostFields(frame);
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    PutU16(frame, 956, CodeOfPlayer(s->m_pSetPieceTaker) | (kMPNoPlayer << 8));
    uint16_t focusWord = (uint16_t)CodeOfPlayer(s->m_pBallOwner);
    if (s->m_ePlacementState > 2) {
        // Once the kick is under way: the focus player's kick gauge.
        focusWord = 0;
        CPlayer* focus = s->m_pBallOwner;
        if (focus && focus->m_pInput && focus->m_pInput->GetPowerGuage()) {
            const CActionPowerGuage* g = focus->m_pInput->GetPowerGuage();
            const float p = std::max(0.0f, std::min(255.0f, g->m_Result.power));
            focusWord = PlayingGaugeWord((int)p, g->m_Result.kind, g->m_bCharging != 0, g->m_bReady != 0);
        }
    }
    PutU16(frame, 960, focusWord);
    PutU16(frame, 962, kMPNoPlayer);
    // Shifted by three because the client reads the focus code from bit 3 upwards.
    PutU16(frame, 964, kMPNoPlayer << 3);
}

void CMPM3State_Placement::ApplyHostFields(const uint8_t* frame)
{
    CMPM3State_SetPiece::ApplyHostFields(frame);
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    MPPlayerRef r;
    const int taker = MsgU16(frame, 956) & 0xFF;
    // A code that decodes to nobody clears the taker; one that does not decode keeps him.
    if (DecodePlayerCode(taker, &r))
        s->m_pSetPieceTaker = PlayerOfCode(taker);
    // The focus player; the one he replaces becomes the previous one.
    auto setFocus = [s](CPlayer* p) {
        if (p != s->m_pBallOwner && s->m_pBallOwner)
            s->m_pLastBallOwner = s->m_pBallOwner;
        s->m_pBallOwner = p;
    };
    const int word960 = MsgU16(frame, 960);
    if (s->m_ePlacementState > 2) {
        // Once the kick is under way the taker becomes the focus, since 960 now carries the gauge.
        // A valid player code at 964 then overrides him.
        setFocus(s->m_pSetPieceTaker);
        // This phone's own taker shows the host's gauge.
        CPlayer* taker = s->m_pSetPieceTaker;
        _MPM3PlayerInfo* me = GetMyPlayerInfo();
        if (taker && me && (me->team == 0 || me->team == 1) && me->playerNo < CTeam::kFieldPlayers &&
            taker == m_pTeamManager->GetTeam(me->team)->GetPlayer(me->playerNo) && taker->m_pInput &&
            taker->m_pInput->GetPowerGuage()) {
            CActionPowerGuage* g = taker->m_pInput->GetPowerGuage();
            const MPGaugeMirror m = ReadPlacementGaugeWord((uint16_t)word960);
            g->m_Result.kind = (uint16_t)m.kind;
            g->m_Result.power = (float)m.power;
            g->m_bCharging = (int8_t)m.charging;
            g->m_bReady = (int8_t)m.ready;
        }
        const int focus = (MsgU16(frame, 964) >> 3) & 0xFF;
        if (focus != kMPNoPlayer && DecodePlayerCode(focus, &r))
            setFocus(PlayerOfCode(focus));
    } else {
        const int focus = word960 & 0xFF;
        // Here the no-player code clears the focus, unlike in the branch above, where it leaves
        // the taker in place. A code that does not decode changes nothing.
        if (focus == kMPNoPlayer)
            setFocus(nullptr);
        else if (DecodePlayerCode(focus, &r))
            setFocus(PlayerOfCode(focus));
    }
}

// A word other than 0 at offset 6 is the client's request to switch the taker. Who asks is read
// from the host's own record of phone 1 and not from the message, so the client cannot name
// another player.
void CMPM3State_Placement::OnHostReceived(const uint8_t* msg, int size)
{
    if (size < 8 || MsgU16(msg, 6) == 0 || !m_pTeamManager)
        return;
    _MPM3PlayerInfo* peer = m_pOwner ? m_pOwner->GetPlayerRecord(1) : nullptr;
    if (peer && peer->valid)
        CPlacementFreekick::RequestSwitchFromPeer(m_pTeamManager->GetShareStatus(), peer->team, peer->playerNo);
}

void CMPM3State_Placement::FillClientExtra(uint8_t* msg)
{
    // The tap is cleared as soon as it is written, so one tap goes out in a single message and
    // causes one request.
    PutU16(msg, 6, m_bSwitchTap);
    m_bSwitchTap = 0;
}

// Penalty ---------------------------------------------------------------------------------------------

CMPM3State_Penalty::CMPM3State_Penalty(CMultiPlayerManager3* owner, int aid, int a, int b, int c)
    : CMPM3State_SetPiece(owner, aid, 13, kMsgPenaltyType)
{
    if (IsParent() || !m_pTeamManager)
        return;
    // The low byte of a is the kicker's phone, with 0xFF for none, and the next byte the foul.
    // Without a kicker phone 0's record gives the side, and an unusable record gives side 0.
    const int kickerAid = (a & 0xFF) == 0xFF ? -1 : (a & 0xFF);
    _MPM3PlayerInfo* rec = nullptr;
    if (kickerAid == 0 || kickerAid == 1)
        rec = GetPlayerInfoByAID(kickerAid);
    else if (kickerAid == -1)
        rec = GetPlayerInfoByAID(0);
    const int side = rec && (rec->team == 0 || rec->team == 1) ? rec->team : 0;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    // The low byte of c is the period and the next one the kick count: 1284 is period 4 and 5
    // kicks. AddShootOutGoal later works out the kicking side from this count.
    const int period = c & 0xFF;
    if (period >= 0 && period <= MATCH_PERIOD_SHOOT_OUT)
        s->m_nPeriod = period;
    s->m_nShootOutKicks = (c >> 8) & 0xFF;
    m_pTeamManager->SetMatchStateForClient(MATCH_STATE_PENALTY, m_pTeamManager->GetTeam(side), 0, 0);
    m_pTeamManager->SetPenaltyPadsFromPeer(kickerAid, b < 0 ? -1 : b);
    const MPFoul f = DecodeFoulWord((a >> 8) & 0xFF);
    const int action = FoulAction(f);
    if (action == kFoulClear) {
        s->m_pFoulOffender = nullptr;
    } else if (action == kFoulSet) {
        CTeam* t = m_pTeamManager->GetTeam(f.side);
        s->m_pFoulOffender = t->GetPlayer(f.slot);
        // The foul's kind also carries the booking: 2 shows the offender a yellow card on this
        // phone, 3 a red one. Other kinds just record him as the offender.
        if (f.kind == 2)
            t->SetYellowCard(f.slot);
        else if (f.kind == 3)
            t->SetRedCard(f.slot);
    }
}

// Does not call the shared version, because 954 holds two player codes here: ball owner in the low
// byte, taker in the high one.
void CMPM3State_Penalty::FillHostFields(uint8_t* frame)
{
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    PutU16(frame, 954, CodeOfPlayer(s->m_pBallOwner) | (CodeOfPlayer(s->m_pSetPieceTaker) << 8));
    CTeam* t0 = m_pTeamManager->GetTeam(0);
    CTeam* t1 = m_pTeamManager->GetTeam(1);
    PutU16(frame, 956, (t0->m_iGoals & 0xFF) | ((t1->m_iGoals & 0xFF) << 8));
    int w[2] = {0, 0};
    for (int i = 0; i < 10; ++i) {
        // Each result is held to -1..1 and sent plus one in two bits, even kicks in the first word
        // and odd ones in the second. Kick 4 with result 1 adds 2 << 4 = 32 to w[0]. The client
        // shifts it back to 2 and stores 1.
        const int v = std::min(std::max(s->m_nShootOutResults[i], -1), 1) + 1;
        w[i & 1] |= v << (2 * (i / 2));
    }
    PutU16(frame, 958, w[0]);
    PutU16(frame, 960, w[1]);
    // The two pads' gauges, each a byte offset by 128.
    CInputManager* inputs = m_pAIManager ? m_pAIManager->GetInputManager() : nullptr;
    int pads = 0;
    for (int k = 0; k < 2; ++k) {
        CInput* in = inputs ? inputs->GetInput(k) : nullptr;
        const CActionPowerGuage* g = in ? in->GetPowerGuage() : nullptr;
        // The offset lets negative powers fit in a byte: -20 goes out as 108. A missing pad or
        // gauge goes out as 128, which the client reads as 0.
        const int v = g ? (int)std::max(-128.0f, std::min(127.0f, g->m_Result.power)) : 0;
        pads |= (v + 128) << (8 * k);
    }
    PutU16(frame, 962, pads);
}

void CMPM3State_Penalty::ApplyHostFields(const uint8_t* frame)
{
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    const int taker = MsgU16(frame, 954) >> 8;
    if (taker != kMPNoPlayer && taker <= 21)
        s->m_pSetPieceTaker = PlayerOfCode(taker);
    m_pTeamManager->GetTeam(0)->m_iGoals = frame[956];
    m_pTeamManager->GetTeam(1)->m_iGoals = frame[957];
    const int w[2] = {MsgU16(frame, 958), MsgU16(frame, 960)};
    for (int i = 0; i < 10; ++i) {
        const int v = (w[i & 1] >> (2 * (i / 2))) & 3;
        // The pair of bits can also hold 3, which the host does not produce; that kick keeps its
        // old result.
        if (v <= 2)
            s->m_nShootOutResults[i] = v - 1;
    }
    if (m_bFirstFrame == 0)
        m_bFirstFrame = 1;
    s->m_nPenaltyPadGauge[0] = frame[962] - 128;
    s->m_nPenaltyPadGauge[1] = frame[963] - 128;
}

void CMPM3State_Penalty::FillClientExtra(uint8_t* msg)
{
    PutU16(msg, 6, 0);
    PutU16(msg, 8, 0xFFFF);
}

// Half end -----------------------------------------------------------------------------------------------

CMPM3State_HalfEnd::CMPM3State_HalfEnd(CMultiPlayerManager3* owner, int aid, int a, int b)
    : CMPM3State_SetPiece(owner, aid, 14, kMsgHalfEndType)
{
    if (IsParent() || !m_pTeamManager)
        return;
    uint32_t clock = 0;
    if (!HalfEndClock(b, &clock))
        return;  // a period out of range: the half end is not mirrored
    // Each side's goals take one byte of a: 0x0203 means 3 goals for side 0 and 2 for side 1.
    m_pTeamManager->GetTeam(0)->m_iGoals = a & 0xFF;
    m_pTeamManager->GetTeam(1)->m_iGoals = (a >> 8) & 0xFF;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    s->m_nPeriod = b;
    s->m_uMatchTime = clock;
    m_pTeamManager->SetMatchStateForClient(MATCH_STATE_HALF_END, m_pTeamManager->GetTeam(0), 0, 0);
}

void CMPM3State_HalfEnd::FillHostFields(uint8_t* frame)
{
    CMPM3State_SetPiece::FillHostFields(frame);
    if (!m_pTeamManager)
        return;
    // The statistics do not fit in one frame, so six pages take turns, three for each side. A page
    // is repeated for six frames, which helps when some are lost, and a full round takes 36. Frame
    // 20 gives 20 / 6 = 3, the first page of side 1.
    const int k = (m_nHostFrames++ / 6) % 6;
    PutU16(frame, 956, k);
    const int side = k / 3;
    const _MatchFigures& f = m_pTeamManager->GetFigures(side);
    const CTeam* t = m_pTeamManager->GetTeam(side);
    // The two zeros hold places that the client does not read from the second page; they keep the
    // yellow cards in the last byte.
    const int counters[8] = {f.m_nCorners, f.m_nPenalties, f.m_nOffsides, f.m_nFreeKicks, t->m_iFoulCount, 0, 0,
                             t->m_sYellowCardCount};
    const int slot = k % 3;
    if (slot < 2) {
        PutU16(frame, 958, (counters[4 * slot] & 0xFF) | ((counters[4 * slot + 1] & 0xFF) << 8));
        PutU16(frame, 960, (counters[4 * slot + 2] & 0xFF) | ((counters[4 * slot + 3] & 0xFF) << 8));
    } else {
        PutU16(frame, 958, t->m_iRedCardCount & 0xFFFF);
        // Side 1 gets the rest up to 100 and not a percentage of its own, so rounding cannot make
        // the two sum to 99 or 101.
        const int p0 = PossessionPercent((uint32_t)m_pTeamManager->GetFigures(0).m_nPossessionTime,
                                         (uint32_t)m_pTeamManager->GetFigures(1).m_nPossessionTime);
        PutU16(frame, 960, side == 0 ? p0 : 100 - p0);
    }
}

void CMPM3State_HalfEnd::ApplyHostFields(const uint8_t* frame)
{
    CMPM3State_SetPiece::ApplyHostFields(frame);
    if (!m_pTeamManager)
        return;
    const int k = MsgU16(frame, 956);
    // The page number picks the side, so a value above 5 must be refused before GetFigures and
    // GetTeam are called with it.
    if (k < 0 || k > 5)
        return;
    const int side = k / 3, slot = k % 3;
    _MatchFigures& f = m_pTeamManager->GetFigures(side);
    CTeam* t = m_pTeamManager->GetTeam(side);
    if (slot == 0) {
        f.m_nCorners = frame[958];
        f.m_nPenalties = frame[959];
        f.m_nOffsides = frame[960];
        f.m_nFreeKicks = frame[961];
    } else if (slot == 1) {
        t->m_iFoulCount = frame[958];
        t->m_sYellowCardCount = frame[961];
    } else {
        t->m_iRedCardCount = MsgU16(frame, 958);
        // The percentage becomes the possession time, so the client's own
        // share computation gives the host's result.
        const int pct = std::min(MsgU16(frame, 960), 100);
        f.m_nPossessionTime = pct;
    }
}

// Card ---------------------------------------------------------------------------------------------------------

CMPM3State_Card::CMPM3State_Card(CMultiPlayerManager3* owner, int aid, int a, int b, int c)
    : CMPM3State_SetPiece(owner, aid, 16, kMsgCardType), m_nSide(a)
{
    if (IsParent() || !m_pTeamManager || (a != 0 && a != 1))
        return;
    CTeam* team = m_pTeamManager->GetTeam(a);
    CTeam* opp = team->m_pOpponent;
    m_pTeamManager->SetMatchStateForClient(MATCH_STATE_CARD, team, 0, 0);
    // The comment event is applied before the player is checked, so it takes effect even when c
    // names nobody. The card goes to the opponent of the awarded side a: events 10 and 11 book a
    // yellow card, 12 and 13 a red one.
    ApplyEventCode(b);
    if (!opp || c < 0 || c >= CTeam::kFieldPlayers)
        return;  // no carded player in range: nobody is booked
    opp->m_iCardPlayer = c;
    if (b == 10 || b == 11)
        opp->SetYellowCard(c);
    else if (b == 12 || b == 13)
        opp->SetRedCard(c);
}

void CMPM3State_Card::FillHostFields(uint8_t* frame)
{
    CMPM3State_SetPiece::FillHostFields(frame);
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    // A card followed by an injury: the client stops for the injured player.
    const int injured = CodeOfPlayer(s->m_pFouledPlayer);
    // Overwrites the event the shared version put at 954: the injury code in the low byte, the
    // injured player's code in the high one.
    if (s->m_eMatchState == MATCH_STATE_INJURY && injured != kMPNoPlayer)
        PutU16(frame, 954, COMMENT_INJURY + 256 * injured);
    PutU16(frame, 956, CodeOfPlayer(s->m_pBallOwner));
    CTeam* given = s->m_pAwardedTeam;
    PutU16(frame, 958, given && given->m_pOpponent ? given->m_pOpponent->m_iLastCardRed : 0);
}

void CMPM3State_Card::ApplyHostFields(const uint8_t* frame)
{
    // The side is tested here because GetTeam(m_nSide) is used without a null test further down.
    if (!m_pTeamManager || (m_nSide != 0 && m_nSide != 1))
        return;
    _TeamShareStatus* s = m_pTeamManager->GetShareStatus();
    if (frame[954] == COMMENT_INJURY) {
        CPlayer* injured = PlayerOfCode(frame[955]);
        // An injury is taken up only while a different comment event stands, and the player is
        // marked injured only if the state change was accepted.
        if (injured && s->m_nCommentEvent != COMMENT_INJURY) {
            const int side = m_pTeamManager->SideIndex(injured->m_pTeam);
            if (m_pTeamManager->SetMatchStateFromPeer(MATCH_STATE_INJURY, side, injured->m_Move.m_vPos.x,
                                                      injured->m_Move.m_vPos.z))
                injured->m_pTeam->SetInjury(injured->m_nSlot);
        }
    } else {
        CMPM3State_SetPiece::ApplyHostFields(frame);
    }
    // A code without a player leaves the ball owner as he is; this state does not clear him.
    if (CPlayer* focus = PlayerOfCode(MsgU16(frame, 956)))
        s->m_pBallOwner = focus;
    CTeam* opp = m_pTeamManager->GetTeam(m_nSide)->m_pOpponent;
    if (opp)
        opp->m_iLastCardRed = MsgU16(frame, 958) ? 1 : 0;
}

// --- Result ------------------------------------------------------------------------------------------------------

CMPM3State_Result::CMPM3State_Result(CMultiPlayerManager3* owner, int aid) : CMPM3MatchState(owner, aid)
{
    if (!m_pTeamManager)
        return;
    // The host works out the ratings once on entry and sends the same bytes in each result
    // message. The client computes none and shows those it received.
    if (IsParent()) {
        m_bRatingsReady = 1;
        for (int side = 0; side < 2; ++side) {
            CTeam* t = m_pTeamManager->GetTeam(side);
            for (int i = 0; i < kRatingsPerTeam; ++i)
                m_Ratings[side][i] = (uint8_t)RatingByte(t->GetPlyTotalScoreInOneMatch(i));
        }
    } else {
        m_pTeamManager->SetMatchStateForClient(MATCH_STATE_BETWEEN_PERIODS, nullptr, 0, 0);
    }
}

// Eight 16-bit counters followed by two 32-bit values, so red cards are at 16 and possession at
// 20. UpdateMPMState on the client reads the same offsets. The block is cleared first and goes out
// as zeros without a team manager.
void CMPM3State_Result::FillStatistics(int side, uint8_t out[kStatisticsBlockBytes]) const
{
    std::memset(out, 0, kStatisticsBlockBytes);
    if (!m_pTeamManager)
        return;
    const _MatchFigures& f = m_pTeamManager->GetFigures(side);
    const CTeam* t = m_pTeamManager->GetTeam(side);
    const int counters[8] = {f.m_nCorners, f.m_nPenalties,  f.m_nOffsides,       f.m_nFreeKicks,
                             t->m_iFoulCount, f.m_nShots, f.m_nShotsOnTarget, t->m_sYellowCardCount};
    for (int i = 0; i < 8; ++i)
        PutU16(out, 2 * i, counters[i]);
    PutU32(out, 16, (uint32_t)t->m_iRedCardCount);
    PutU32(out, 20, (uint32_t)f.m_nPossessionTime);
}

void CMPM3State_Result::UpdateMPMState()
{
    if (IsParent()) {
        // Index 0 is the host's own answer and index 1 the client's, filled in by OnReceivedData.
        // Both go out in the message, which is how the client learns the common result.
        m_Continue[0] = m_bMyContinue;
        m_Rematch[0] = m_bMyRematch;
        MPResultMessage m;
        m.eventCode = (int16_t)TakeEventForClient();
        if (m_pTeamManager) {
            m.goals[0] = (uint8_t)m_pTeamManager->GetTeam(0)->m_iGoals;
            m.goals[1] = (uint8_t)m_pTeamManager->GetTeam(1)->m_iGoals;
        }
        FillStatistics(0, m.statistics[0]);
        FillStatistics(1, m.statistics[1]);
        std::memcpy(m.continueFlag, m_Continue, 2);
        std::memcpy(m.rematchFlag, m_Rematch, 2);
        std::memcpy(m.ratings, m_Ratings, sizeof(m_Ratings));
        m.ratingsReady = m_bRatingsReady;
        uint8_t buf[kMsgResultBytes];
        BuildResultMessage(m, buf);
        SendData(buf, kMsgResultBytes);
        return;
    }
    uint8_t confirm[kMsgResultConfirmBytes];
    // The client's answers are sent again on each update, before the check for a new message, so a
    // lost confirmation is made good by the next one.
    BuildResultConfirm(m_bMyContinue, m_bMyRematch, confirm);
    SendData(confirm, kMsgResultConfirmBytes);
    if (!m_bMsgWaiting || !m_pTeamManager)
        return;
    m_bMsgWaiting = 0;
    const MPResultMessage& m = m_ReceivedMsg;
    m_pTeamManager->GetTeam(0)->m_iGoals = m.goals[0];
    m_pTeamManager->GetTeam(1)->m_iGoals = m.goals[1];
    ApplyEventCode(m.eventCode);
    for (int side = 0; side < 2; ++side) {
        _MatchFigures& f = m_pTeamManager->GetFigures(side);
        CTeam* t = m_pTeamManager->GetTeam(side);
        const uint8_t* b = m.statistics[side];
        f.m_nCorners = (int16_t)MsgU16(b, 0);
        f.m_nPenalties = (int16_t)MsgU16(b, 2);
        f.m_nOffsides = (int16_t)MsgU16(b, 4);
        f.m_nFreeKicks = (int16_t)MsgU16(b, 6);
        t->m_iFoulCount = MsgU16(b, 8);
        f.m_nShots = (int16_t)MsgU16(b, 10);
        f.m_nShotsOnTarget = (int16_t)MsgU16(b, 12);
        t->m_sYellowCardCount = (int16_t)MsgU16(b, 14);
        // A side cannot have more players sent off than its squad holds; a
        // larger count from the other phone would later overflow when the
        // next red card is counted.
        t->m_iRedCardCount = (int32_t)std::min<uint32_t>(MsgU32(b, 16), CTeam::kSquadSize);
        f.m_nPossessionTime = (int32_t)MsgU32(b, 20);
    }
    ++m_nResultsApplied;
}

// The host reads confirmations and the client result messages; what cannot be read changes no
// answer. The raw copy below has a fixed length and relies on ReadResultMessage having refused
// shorter data.
void CMPM3State_Result::OnReceivedData(int aid, void* data, int size)
{
    if (!data || !FromPeer(aid))
        return;
    if (IsParent()) {
        int cont = 0, rem = 0;
        if (ReadResultConfirm(data, size, &cont, &rem)) {
            m_Continue[1] = (uint8_t)cont;
            m_Rematch[1] = (uint8_t)rem;
        }
        return;
    }
    if (!ReadResultMessage(data, size, &m_ReceivedMsg))
        return;
    std::memcpy(m_Received, data, kMsgResultBytes);
    m_bMsgWaiting = 1;
}

// The client judges by the flags the host sent back and not by its own button. Its answer has to
// reach the host and return in a result message before this becomes true here.
bool CMPM3State_Result::BothContinued() const
{
    if (IsParent())
        return m_Continue[0] && m_Continue[1];
    return m_ReceivedMsg.continueFlag[0] && m_ReceivedMsg.continueFlag[1];
}

// Returns 0 for a side or member out of range. The host reads its own table and the client the
// last message received.
int CMPM3State_Result::RatingOf(int side, int member) const
{
    if ((side != 0 && side != 1) || member < 0 || member >= kRatingsPerTeam)
        return 0;
    return IsParent() ? m_Ratings[side][member] : m_ReceivedMsg.ratings[side][member];
}
