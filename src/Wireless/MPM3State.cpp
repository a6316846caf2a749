/*
 * Runs the steps that two phones go through before a match: sides, teams, stadium, kits, the
 * pre-match hub and loading. A state sends its message from UpdateMPMState and takes the peer's in
 * OnReceivedData. In most steps the client sends its own choice, while the parent merges the
 * choices of both sides and sends the result back. Results that outlive a state, such as the
 * player records, agreed kits, frame rate and settings, are handed to the owning
 * CMultiPlayerManager3, whose EnterMPState starts the next step. In network mode 3 the phones have
 * AIDs 1 and 2, which are lowered by one to index the two records.
 */
#include "src/Wireless/MPM3State.h"

#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "src/Wireless/MultiPlayerManager3.h"

// --- Settings word -----------------------------------------------------------

int PackMatchSettings(const MPMatchSettings& s)
{
    // Bit 0 is dayNight, bits 1-2 weather, 3-4 extraTime, 5 shootOut and 6-10 ballType. Values 1,
    // 2, 1, 1 and 4 give 1 + 4 + 8 + 32 + 256 = 301. Larger values lose their upper bits, and the
    // whole word fits in the 16 bits that the loading state keeps.
    return (s.dayNight & 1) | ((s.weather & 3) << 1) | ((s.extraTime & 3) << 3) | ((s.shootOut & 1) << 5) |
           ((s.ballType & 31) << 6);
}

MPMatchSettings UnpackMatchSettings(int word)
{
    MPMatchSettings s;
    s.dayNight = word & 1;
    s.weather = (word >> 1) & 3;
    s.extraTime = (word >> 3) & 3;
    s.shootOut = (word >> 5) & 1;
    s.ballType = (word >> 6) & 31;
    return s;
}

// --- Base --------------------------------------------------------------------

CMPM3State::CMPM3State(CMultiPlayerManager3* owner, int aid)
    : m_nAID(aid), m_pOwner(owner), m_pAIManager(owner ? owner->m_pAIManager : nullptr), m_nTeamID(-1),
      m_bIsParent(aid == 0 ? 1 : 0)
{
}

int CMPM3State::SendData(const void* data, unsigned short size)
{
    return m_pOwner ? (m_pOwner->SetMPData(data, size) ? 1 : 0) : 0;
}

// Lowers the sender's AID in mode 3 so that the states see record index 0 or 1 in every mode.
// RecordOf depends on this.
void CMPM3State::OnReceivedData_Static(CMPM3State* state, int aid, void* data, int size)
{
    if (state)
        state->OnReceivedData(CGameNetwork::m_iNetworkMode == 3 ? aid - 1 : aid, data, size);
}

_MPM3PlayerInfo* CMPM3State::GetPlayerInfoByAID(int k) { return m_pOwner ? m_pOwner->GetPlayerRecord(k) : nullptr; }

// The index of this phone's own record, not its network address: in mode 3, AID 2 gives 1.
int CMPM3State::GetAIDForAI() const { return CGameNetwork::m_iNetworkMode == 3 ? m_nAID - 1 : m_nAID; }

_MPM3PlayerInfo* CMPM3State::GetMyPlayerInfo() { return GetPlayerInfoByAID(GetAIDForAI()); }

int CMPM3State::GetTeamID() const
{
    // With an owner the team comes from the player record, so a side taken over from a message
    // counts at once. m_nTeamID is used when there is no owner.
    if (!m_pOwner)
        return m_nTeamID;
    const _MPM3PlayerInfo* me = m_pOwner->GetPlayerRecord(GetAIDForAI());
    return me ? me->team : -1;
}

int CMPM3State::GetOpTeamID() const
{
    const int t = GetTeamID();
    // An unset own team also gives 0, which keeps the result usable as an index but does not prove
    // that side 0 is the opponent.
    return (t == 0 || t == 1) ? 1 - t : 0;
}

int CMPM3State::GetPlayerID()
{
    const _MPM3PlayerInfo* me = GetMyPlayerInfo();
    return me ? me->playerNo : 0xFF;
}

bool CMPM3State::IsTeamLeader() const
{
    const int t = GetTeamID();
    if (!m_pOwner || (t != 0 && t != 1))
        return false;
    // The manager names the leader by record index, so mode 3 adds 1 before comparing it with this
    // phone's AID.
    const int leader = m_pOwner->GetTeamLeader(t) + (CGameNetwork::m_iNetworkMode == 3 ? 1 : 0);
    return leader == m_nAID;
}

bool CMPM3State::HadPlayerInTeam(int t) const
{
    if (!m_pOwner)
        return false;
    for (int k = 0; k < 2; ++k) {
        // The record is used without a null test, so the owner has to return one for both 0 and 1,
        // even for an empty place. The valid flag tells whether a player is there.
        const _MPM3PlayerInfo* r = m_pOwner->GetPlayerRecord(k);
        if (r->valid && r->team == t)
            return true;
    }
    return false;
}

namespace {

// Guards the two-element side arrays. A player who has not chosen yet has team -1, which must not
// be used as an index.
bool ValidSide(int s) { return s == 0 || s == 1; }

// The record index of a sender (aid as the state sees it); -1 when out of range.
int RecordOf(int aid) { return (aid == 0 || aid == 1) ? aid : -1; }

// A direct-IP parent gives the receiver its index; the phones are AIDs 1 and 2.
bool TakeDirectAID(CMultiPlayerManager3* owner, CMPM3State* state, uint32_t index)
{
    // Index 0 or 1 becomes AID 1 or 2. The sum is unsigned, so 0xFFFFFFFF wraps to 0 and is
    // refused. State and owner are updated together, because the state derives its record index
    // from its own copy.
    const uint32_t aid = index + 1;
    if (aid != 1 && aid != 2)
        return false;
    state->m_nAID = (int)aid;
    owner->SetDirectAID((int)aid);
    return true;
}

}  // namespace

// --- Side choice (state 2, type 9) --------------------------------------------

CMPM3State_SelectSide::CMPM3State_SelectSide(CMultiPlayerManager3* owner, int aid) : CMPM3State(owner, aid)
{
    owner->SetReceiveTimeOut(kMPTimeOutPause);
    m_uOwnVersion = owner->GetVersionWord();
}

CMPM3State_SelectSide::~CMPM3State_SelectSide()
{
    if (m_pOwner)
        m_pOwner->SetReceiveTimeOut(kMPTimeOutPause);
}

// Replaces the base route through SetMPData with the owner's SendData and reports 1 whether or not
// an owner is present.
int CMPM3State_SelectSide::SendData(const void* data, unsigned short size)
{
    if (m_pOwner)
        m_pOwner->SendData((const char*)data, size, -1);
    return 1;
}

void CMPM3State_SelectSide::SetTeamID(int team)
{
    if (team != 0 && team != 1 && team != -1)
        return;
    if (IsParent()) {
        // The parent owns record 0 outside mode 3 and writes its side there directly, to go out
        // with the next message. A client changes just m_nMyTeam and sees its record change when
        // the parent sends it back. Once confirmed, the side stays fixed until the confirmation is
        // taken back; -1 clears the choice.
        if (CGameNetwork::m_iNetworkMode != 3 && m_Confirmed[0] == 0) {
            m_pOwner->GetPlayerRecord(0)->team = (int8_t)team;
            m_nMyTeam = team;
        }
    } else if (m_nMyConfirmed == 0) {
        m_nMyTeam = team;
    }
}

void CMPM3State_SelectSide::SetConfirmed(int flag)
{
    if (m_nMyTeam == -1)
        return;
    if (!IsParent()) {
        m_nMyConfirmed = flag;
        return;
    }
    // This test comes before the parent's own flag is stored. The parent therefore needs one call
    // to confirm and another, after the other phone has confirmed, to move on. The flag passed in
    // that last call is not used.
    if (HadAllPlayerConfirmed() && GetValidPlayerCount() > 1) {
        m_pOwner->EnterMPState(MPM3_STATE_TEAM_SELECT, 0, 0, 0);
        return;
    }
    m_nMyConfirmed = flag;
    m_Confirmed[0] = (uint8_t)flag;
}

bool CMPM3State_SelectSide::HadAllPlayerConfirmed()
{
    // Empty records are skipped, so this is true when nobody is present or when a single player
    // has confirmed. SetConfirmed asks for more than one valid player for that reason.
    for (int k = 0; k < 2; ++k)
        if (m_pOwner->GetPlayerRecord(k)->valid && !m_Confirmed[k])
            return false;
    return true;
}

int CMPM3State_SelectSide::GetValidPlayerCount() { return m_pOwner->GetValidPlayerCount(); }

int CMPM3State_SelectSide::GetOtherPlayerDBVersion() const
{
    return GetAIDForAI() != 0 ? m_nVersion[0] : m_nVersion[1];
}

int CMPM3State_SelectSide::BuildMessage(uint8_t* out)
{
    if (IsParent()) {
        std::memset(out, 0, kMsgSelectSideHost);
        // In mode 3 record 0 belongs to the phone with AID 1, so the parent must not put its own
        // version in that place.
        if (CGameNetwork::m_iNetworkMode != 3)
            m_nVersion[0] = (int32_t)m_uOwnVersion;
        PutU16(out, 0, 9);
        // The two records start at offset 2 and must end by offset 520, where the confirmation
        // flags go. _MPM3PlayerInfo can therefore not exceed 259 bytes unless the later offsets
        // move as well.
        std::memcpy(out + 2, m_pOwner->GetPlayerRecord(0), sizeof(_MPM3PlayerInfo));
        std::memcpy(out + 2 + sizeof(_MPM3PlayerInfo), m_pOwner->GetPlayerRecord(1), sizeof(_MPM3PlayerInfo));
        PutU16(out, 520, m_Confirmed[0] | (m_Confirmed[1] << 8));
        PutU32(out, 524, (uint32_t)m_nVersion[0]);
        PutU32(out, 528, (uint32_t)m_nVersion[1]);
        return kMsgSelectSideHost;
    }
    std::memset(out, 0, kMsgSelectSideClient);
    PutU16(out, 0, 9);
    PutU16(out, 2, m_nMyTeam);
    PutU16(out, 4, m_nMyConfirmed);
    PutU32(out, 8, m_uOwnVersion);
    return kMsgSelectSideClient;
}

void CMPM3State_SelectSide::UpdateMPMState()
{
    uint8_t msg[kMsgSelectSideHost];
    const int n = BuildMessage(msg);
    SendData(msg, (unsigned short)n);
}

void CMPM3State_SelectSide::OnReceivedData(int aid, void* data, int size)
{
    if (!data || size < 2 || MsgU16(data, 0) != 9)
        return;
    const uint8_t* b = (const uint8_t*)data;
    if (IsParent()) {
        const int k = RecordOf(aid);
        if (size < kMsgSelectSideClient || k < 0)
            return;
        // The low byte is read as signed so that an unset side, sent as 0xFFFF, arrives as -1. It
        // is checked before anything is stored, so a refused message leaves flags, record and
        // version as they were.
        const int team = (int8_t)b[2];
        if (team != -1 && !ValidSide(team))
            return;
        m_Confirmed[k] = b[4];
        m_pOwner->GetPlayerRecord(k)->team = (int8_t)team;
        m_nVersion[k] = (int32_t)MsgU32(data, 8);
        return;
    }
    if (size < kMsgSelectSideHost)
        return;
    // Both records are checked in a local copy, so one bad side drops the message before the
    // owner's records change.
    _MPM3PlayerInfo rec[2];
    std::memcpy(rec, b + 2, sizeof(rec));
    for (auto& r : rec) {
        if (r.team != -1 && !ValidSide(r.team))
            return;
        // Ends the name inside its buffer even if the sender filled all 256 bytes.
        r.name[255] = '\0';
    }
    // The longer direct-IP message also carries this phone's index at offset 532. An index other
    // than 0 or 1 drops the whole message, before its records are taken over.
    if (CGameNetwork::m_iNetworkMode == 3 && size >= kMsgSelectSideHostDirect &&
        !TakeDirectAID(m_pOwner, this, MsgU32(data, 532)))
        return;
    std::memcpy(m_pOwner->GetPlayerRecord(0), &rec[0], sizeof(rec[0]));
    std::memcpy(m_pOwner->GetPlayerRecord(1), &rec[1], sizeof(rec[1]));
    const int conf = MsgU16(data, 520);
    m_Confirmed[0] = (uint8_t)conf;
    m_Confirmed[1] = (uint8_t)(conf >> 8);
    m_nVersion[0] = (int32_t)MsgU32(data, 524);
    m_nVersion[1] = (int32_t)MsgU32(data, 528);
}

// --- Team choice (state 3, type 10) -------------------------------------------

CMPM3State_SelectTeam::CMPM3State_SelectTeam(CMultiPlayerManager3* owner, int aid) : CMPM3State(owner, aid) {}

int CMPM3State_SelectTeam::GetMP_FPS() { return CGameNetwork::m_iNetworkMode == 2 ? 35 : 40; }

void CMPM3State_SelectTeam::SetTeamIDInDB(int id)
{
    if (IsParent()) {
        // Without an opponent the parent picks for both sides in turn: side 0 until that one is
        // confirmed, then side 1. With an opponent it changes its own side alone, and only before
        // confirming. A client leader keeps the choice locally and sends it.
        if (!HadPlayerInOpTeam()) {
            m_SideTeam[m_SideConfirmed[0] ? 1 : 0] = (uint16_t)id;
        } else {
            const int side = GetTeamID();
            if (ValidSide(side) && !m_SideConfirmed[side]) {
                m_nMyTeamDB = id;
                m_SideTeam[side] = (uint16_t)id;
            }
        }
    } else if (IsTeamLeader() && !m_nMyConfirmed) {
        m_nMyTeamDB = id;
    }
}

void CMPM3State_SelectTeam::SetConfirmed(int flag)
{
    if (IsParent()) {
        if (!HadPlayerInOpTeam()) {
            // When the parent plays alone, the first confirmation settles side 0 and the second
            // side 1. Until the first one is stored, SetTeamIDInDB keeps writing to side 0.
            if (!m_SideConfirmed[0]) {
                m_SideConfirmed[0] = (uint8_t)flag;
            } else {
                m_nMyConfirmed = flag;
                m_SideConfirmed[1] = (uint8_t)flag;
            }
        } else {
            const int side = GetTeamID();
            if (ValidSide(side))
                m_SideConfirmed[side] = (uint8_t)flag;
            m_nMyConfirmed = flag;
        }
    } else if (IsTeamLeader()) {
        m_nMyConfirmed = flag;
    }
}

int CMPM3State_SelectTeam::BuildMessage(uint8_t* out)
{
    if (IsParent()) {
        std::memset(out, 0, kMsgSelectTeamHost);
        // In mode 3 both entries come from the phones' messages, so the parent leaves its own rate
        // out.
        if (CGameNetwork::m_iNetworkMode != 3)
            m_nFPS[0] = GetMP_FPS();
        PutU16(out, 0, 10);
        PutU16(out, 2, m_SideTeam[0]);
        PutU16(out, 4, m_SideTeam[1]);
        PutU16(out, 6, m_nFPS[0]);
        PutU16(out, 8, m_nFPS[1]);
        out[10] = m_SideConfirmed[0];
        out[11] = m_SideConfirmed[1];
        return kMsgSelectTeamHost;
    }
    if (IsTeamLeader()) {
        std::memset(out, 0, kMsgSelectTeamClient);
        PutU16(out, 0, 10);
        PutU16(out, 2, m_nMyTeamDB);
        PutU16(out, 4, m_nMyConfirmed);
        PutU16(out, 6, GetMP_FPS());
        // The buffer was cleared above and at most size - 10 bytes are copied from offset 9, so
        // the last byte stays zero and ends even a name that is cut.
        std::strncpy((char*)out + 9, m_pOwner->GetLocalPlayerName(), kMsgSelectTeamClient - 10);
        return kMsgSelectTeamClient;
    }
    // A client that does not lead its side answers with zeros. Their type word is not 10, so the
    // parent's reader ignores them.
    std::memset(out, 0, kMsgZeros);
    return kMsgZeros;
}

void CMPM3State_SelectTeam::UpdateMPMState()
{
    uint8_t msg[kMsgSelectTeamHost];
    const int n = BuildMessage(msg);
    SendData(msg, (unsigned short)n);
    // The check follows the send, so the message with the final flags goes out before the parent
    // moves on.
    if (IsParent() && HadAllLeaderConfirmed())
        m_pOwner->EnterMPState(MPM3_STATE_SELECT_STADIUM, 0, 0, 0);
}

void CMPM3State_SelectTeam::OnReceivedData(int aid, void* data, int size)
{
    if (!data || size < 2 || MsgU16(data, 0) != 10)
        return;
    const uint8_t* b = (const uint8_t*)data;
    if (IsParent()) {
        const int k = RecordOf(aid);
        if (size < 8 || k < 0)
            return;
        // The side is taken from the sender's record and not from the message, so a phone can
        // change its own side's team alone. A sender without a side is ignored.
        const int side = m_pOwner->GetPlayerRecord(k)->team;
        if (!ValidSide(side))
            return;
        m_SideConfirmed[side] = b[4];
        m_SideTeam[side] = (uint16_t)MsgU16(data, 2);
        m_nFPS[k] = MsgU16(data, 6);
    } else {
        if (size < 12)
            return;
        if (CGameNetwork::m_iNetworkMode == 3 && size > 85) {
            // The direct-IP parent's records follow the team fields, its
            // index for this phone follows the message.
            if (size < kMsgSelectTeamHost + 4)
                return;
            // As in the side choice, the records are checked in a copy first. A bad side or index
            // leaves the function before the team fields below are read.
            _MPM3PlayerInfo rec[2];
            std::memcpy(rec, b + 12, sizeof(rec));
            for (auto& r : rec) {
                if (r.team != -1 && !ValidSide(r.team))
                    return;
                r.name[255] = '\0';
            }
            if (!TakeDirectAID(m_pOwner, this, MsgU32(data, kMsgSelectTeamHost)))
                return;
            std::memcpy(m_pOwner->GetPlayerRecord(0), &rec[0], sizeof(rec[0]));
            std::memcpy(m_pOwner->GetPlayerRecord(1), &rec[1], sizeof(rec[1]));
        }
        m_SideTeam[0] = (uint16_t)MsgU16(data, 2);
        m_SideTeam[1] = (uint16_t)MsgU16(data, 4);
        m_nFPS[0] = MsgU16(data, 6);
        m_nFPS[1] = MsgU16(data, 8);
        m_SideConfirmed[0] = b[10];
        m_SideConfirmed[1] = b[11];
    }
    // Both phones run at the slower of the two rates: 35 and 40 give 35.
    m_pOwner->SetAgreedFrameRate(m_nFPS[0] < m_nFPS[1] ? m_nFPS[0] : m_nFPS[1]);
}

// --- Stadium choice (state 4, type 11; state 5, type 12) -----------------------

CMPM3State_SelectStadium::CMPM3State_SelectStadium(CMultiPlayerManager3* owner, int aid, int state)
    : CMPM3State(owner, aid), m_nState(state)
{
    // m_Block is the message itself, so these offsets are wire offsets. Offset 6 is the stadium
    // that OnReceivedData checks on arrival.
    SetField(6, 13);
    SetField(8, 1);
    m_Block[46] = (uint8_t)Math::Random(2, 50);
    m_Block[47] = (uint8_t)Math::Random(2, 50);
    if (IsParent()) {
        const int ball = owner->GetDeviceWeather() == 2 ? Math::Random(2) + 3 : Math::Random(4);
        SetField(52, ball);
        owner->SetDeviceBallType(ball);
        // One draw fills both fields, so exactly one of offsets 54 and 56 is 1.
        const bool first = Math::Random(100) <= 49;
        SetField(54, first ? 0 : 1);
        SetField(56, first ? 1 : 0);
    } else if (owner && state == 4) {
        owner->KeepHostStadiumBlock(nullptr);
    }
    owner->SetMatchSideFields();
}

void CMPM3State_SelectStadium::UpdateMPMState()
{
    // The message type follows from the state: state 4 sends type 11 and state 5 type 12. It is
    // written again for each send because the client copies the host's block over its own.
    SetField(0, m_nState + 7);
    SendData(m_Block, kMsgSelectStadium);
}

void CMPM3State_SelectStadium::OnReceivedData(int, void* data, int size)
{
    if (!data || size < kMsgSelectStadium || MsgU16(data, 0) != m_nState + 7)
        return;
    const bool direct = CGameNetwork::m_iNetworkMode == 3;
    // In direct-IP play the phone with AID 1 takes the host's part here, although it is not the
    // parent. The host side accepts nothing from the other phone but the field at offset 20.
    const bool hostSide = direct ? m_nAID == 1 : IsParent();
    if (hostSide) {
        if (HadPlayerInOpTeam())
            SetField(20, MsgU16(data, 20));
        return;
    }
    // Stadium 0-15 or 16 (random), random step 0-13.
    if (MsgU16(data, 6) > 16 || MsgU16(data, 40) > 13)
        return;
    // The field at offset 20 is this phone's own answer to the host. It is saved across the copy,
    // which would otherwise replace it with the host's value. The block kept by the owner below is
    // taken after it has been restored.
    const int own20 = Field(20);
    std::memcpy(m_Block, data, kMsgSelectStadium);
    if (HadPlayerInOpTeam())
        SetField(20, own20);
    if (m_pOwner && m_nState == 4)
        m_pOwner->KeepHostStadiumBlock(m_Block);
    if (direct) {
        m_nDirectConfirm[0] = Field(48);
        m_nDirectConfirm[1] = Field(50);
    }
}

void CMPM3State_SelectStadium::SetConfirmed()
{
    // Outside mode 3 the confirmation opens the kit choice directly. In mode 3 it just sets two
    // fields of the block, which go out with the next update.
    if (CGameNetwork::m_iNetworkMode != 3) {
        m_pOwner->EnterMPState(MPM3_STATE_SELECT_STRIP, 0, 0, 0);
        return;
    }
    SetField(48, 1);
    SetField(50, 1);
}

// --- Kit choice (state 6, type 13) ---------------------------------------------

CMPM3State_SelectStrip::CMPM3State_SelectStrip(CMultiPlayerManager3* owner, int aid) : CMPM3State(owner, aid)
{
    // Two identical teams start with different kits, 0 for side 0 and 1 for side 1, and m_nMyStrip
    // follows this phone's side.
    if (owner->IsSameTeamOnBothSides()) {
        m_SideStrip[0] = 0;
        m_SideStrip[1] = 1;
        m_nMyStrip = GetTeamID() == 1 ? 1 : 0;
    }
    owner->KeepAgreedKits(nullptr);
    KeepKits();
}

void CMPM3State_SelectStrip::KeepKits()
{
    if (!m_pOwner)
        return;
    int16_t kits[2] = {m_SideStrip[0], m_SideStrip[1]};
    // A client leader's confirmed kit is final: the host takes its side's kit
    // from the very message that confirms it, which may be the last one the
    // host reads before it moves on and stops sending its kit messages.
    const int side = GetTeamID();
    if (!IsParent() && IsTeamLeader() && m_nMyConfirmed && ValidSide(side))
        kits[side] = (int16_t)(m_nMyStrip ? 1 : 0);
    m_pOwner->KeepAgreedKits(kits);
}

void CMPM3State_SelectStrip::SwitchStripType(int dir)
{
    if (IsParent() && !HadPlayerInOpTeam())
        SwitchStripType_ParentControlBothSide(dir);
    else
        SwitchStripType_TeamLeaderControlOwnSide(dir);
}

void CMPM3State_SelectStrip::SwitchStripType_ParentControlBothSide(int dir)
{
    if (!IsParent())
        return;
    // The two kits count like a two-digit binary number with side 0 as the fast digit: (0,0),
    // (1,0), (0,1), (1,1), then (0,0) again. Any direction other than 0 runs backward, so the
    // parent can reach all four pairs with one control.
    if (dir == 0) {
        if (++m_SideStrip[0] > 1) {
            m_SideStrip[0] = 0;
            if (++m_SideStrip[1] > 1)
                m_SideStrip[1] = 0;
        }
    } else {
        if (--m_SideStrip[0] < 0) {
            m_SideStrip[0] = 1;
            if (--m_SideStrip[1] < 0)
                m_SideStrip[1] = 1;
        }
    }
}

// With two kits either direction is the same switch, so the argument is ignored. The parent
// changes the shared value at once; a client changes its own and the parent learns of it from the
// next message.
void CMPM3State_SelectStrip::SwitchStripType_TeamLeaderControlOwnSide(int)
{
    if (IsParent()) {
        const int side = GetTeamID();
        if (ValidSide(side) && !m_nMyConfirmed) {
            m_SideStrip[side] = (int16_t)(m_SideStrip[side] ? 0 : 1);
            m_nMyStrip = m_SideStrip[side];
        }
    } else if (IsTeamLeader() && !m_nMyConfirmed) {
        m_nMyStrip = m_nMyStrip ? 0 : 1;
    }
}

void CMPM3State_SelectStrip::SetConfirmed()
{
    if (IsParent()) {
        // Playing alone, one confirmation settles both sides.
        if (!HadPlayerInOpTeam()) {
            m_nMyConfirmed = 1;
            m_SideConfirmed[0] = m_SideConfirmed[1] = 1;
            KeepKits();
            m_pOwner->EnterMPState(MPM3_STATE_SUB_MAIN, 0, 0, 0);
            return;
        }
        const int side = GetTeamID();
        if (ValidSide(side))
            m_SideConfirmed[side] = 1;
        m_nMyConfirmed = 1;
        // The kits are handed to the owner before EnterMPState, so the next state starts with the
        // final pair.
        KeepKits();
        if (HadAllLeaderConfirmed())
            m_pOwner->EnterMPState(MPM3_STATE_SUB_MAIN, 0, 0, 0);
    } else if (IsTeamLeader()) {
        // The flag has to be set before KeepKits, which puts the client's own kit into the pair
        // only once it is confirmed.
        m_nMyConfirmed = 1;
        KeepKits();
    }
}

void CMPM3State_SelectStrip::UpdateMPMState()
{
    uint8_t msg[kMsgSelectStripHost] = {};
    PutU16(msg, 0, 13);
    if (IsParent()) {
        PutU16(msg, 2, m_SideStrip[0]);
        PutU16(msg, 4, m_SideStrip[1]);
        msg[6] = m_SideConfirmed[0];
        msg[7] = m_SideConfirmed[1];
        SendData(msg, kMsgSelectStripHost);
    } else if (IsTeamLeader()) {
        PutU16(msg, 2, m_nMyStrip);
        PutU16(msg, 4, m_nMyConfirmed);
        SendData(msg, kMsgSelectStripClient);
    }
}

void CMPM3State_SelectStrip::OnReceivedData(int aid, void* data, int size)
{
    if (!data)
        return;
    if (!IsParent()) {
        // Every message the client receives is answered with four zero bytes.
        if (size >= kMsgSelectStripHost && MsgU16(data, 0) == 13 && (MsgS16(data, 2) & ~1) == 0 &&
            (MsgS16(data, 4) & ~1) == 0) {
            const uint8_t* b = (const uint8_t*)data;
            m_SideStrip[0] = (int16_t)MsgS16(data, 2);
            m_SideStrip[1] = (int16_t)MsgS16(data, 4);
            m_SideConfirmed[0] = b[6];
            m_SideConfirmed[1] = b[7];
            KeepKits();
        }
        const uint8_t zeros[kMsgZeros] = {};
        SendData(zeros, kMsgZeros);
        return;
    }
    if (size < kMsgSelectStripClient || MsgU16(data, 0) != 13)
        return;
    const int k = RecordOf(aid);
    if (k < 0)
        return;
    // The kit is stored for the side in the sender's record. A missing side or a kit other than 0
    // and 1 drops the message before the confirmation is taken, so a bad kit cannot complete the
    // step.
    const int side = m_pOwner->GetPlayerRecord(k)->team;
    const int kit = MsgS16(data, 2);
    if (!ValidSide(side) || (kit != 0 && kit != 1))
        return;
    m_SideConfirmed[side] = ((const uint8_t*)data)[4];
    m_SideStrip[side] = (int16_t)kit;
    KeepKits();
    // The client's message may be the last confirmation needed, so the parent also moves on from
    // here and not just from SetConfirmed.
    if (HadAllLeaderConfirmed())
        m_pOwner->EnterMPState(MPM3_STATE_SUB_MAIN, 0, 0, 0);
}

// --- Loading (state 8, type 15) -----------------------------------------------

CMPM3State_Loading::CMPM3State_Loading(CMultiPlayerManager3* owner, int aid, int settings, int stadium)
    : CMPM3State(owner, aid), m_Settings(UnpackMatchSettings(settings & 0xFFFF)), m_nStadium(stadium)
{
    // The settings take effect as loading starts, before either phone confirms. The constructor
    // uses owner without a null test, so a manager is required.
    owner->ApplyMatchSettings(m_Settings, stadium);
    owner->SetReceiveTimeOut(kMPTimeOutPause);
}

void CMPM3State_Loading::SetConfirmed()
{
    // Two flags are kept because a message from the parent replaces both entries of m_Confirmed.
    // m_nMyConfirmed survives that and is what the client goes on sending.
    m_nMyConfirmed = 1;
    const int k = IsParent() ? 0 : GetAIDForAI();
    if (k == 0 || k == 1)
        m_Confirmed[k] = 1;
}

bool CMPM3State_Loading::HadAllPlayerConfirmed()
{
    for (int k = 0; k < 2; ++k)
        if (m_pOwner->GetPlayerRecord(k)->valid && !m_Confirmed[k])
            return false;
    return true;
}

void CMPM3State_Loading::UpdateMPMState()
{
    uint8_t msg[kMsgLoading];
    PutU16(msg, 0, 15);
    // The parent sends both flags in one word, record 0 in the low byte, so two confirmed phones
    // give 0x0101. A client sends its own flag alone.
    PutU16(msg, 2, IsParent() ? (m_Confirmed[0] | (m_Confirmed[1] << 8)) : m_nMyConfirmed);
    SendData(msg, kMsgLoading);
    // Parent and client both make this test. Sending first matters: the parent's message with both
    // flags set goes out before it leaves the state, and the client needs those flags to follow.
    if (HadAllPlayerConfirmed())
        m_pOwner->EnterMPState(MPM3_STATE_ENTRANCE, 0, 0, 0);
}

void CMPM3State_Loading::OnReceivedData(int aid, void* data, int size)
{
    if (!data || size < kMsgLoading || MsgU16(data, 0) != 15)
        return;
    const int v = MsgU16(data, 2);
    if (IsParent()) {
        const int k = RecordOf(aid);
        if (k >= 0)
            m_Confirmed[k] = (uint8_t)v;
    } else {
        m_Confirmed[0] = (uint8_t)v;
        m_Confirmed[1] = (uint8_t)(v >> 8);
    }
}

// --- Pre-match hub and pause (state 7, type 14) --------------------------------

CMPM3State_SubMain::CMPM3State_SubMain(CMultiPlayerManager3* owner, int aid) : CMPM3State(owner, aid)
{
    Init();
    // The same four numbers go into the client's own record and both side records, so the words at
    // 116 to 122 agree whichever record this phone sends.
    const int r[4] = {Math::Random(0, 1), Math::Random(0, 2), Math::Random(2, 50), Math::Random(2, 50)};
    for (_MPM3Struct_SubInfo* rec : {&OwnRecord(), &SideRecord(0), &SideRecord(1)})
        for (int i = 0; i < 4; ++i)
            rec->SetWord(116 + 2 * i, r[i]);
}

void CMPM3State_SubMain::Init()
{
    if (!IsTeamLeader())
        return;
    const int side = GetTeamID();
    // The record filled is the one this phone will send: the parent's side within the host block,
    // or the client's own block. A phone that does not lead its side fills none.
    m_pOwner->FillSubInfo(side, IsParent() ? &SideRecord(side) : &OwnRecord());
}

void CMPM3State_SubMain::UpdateMPMState()
{
    if (IsParent()) {
        PutU16(m_HostBlock, 0, 14);
        SendData(m_HostBlock, kMsgSubMainHost);
        // During a running match the hub serves as the pause screen: the block is still sent, but
        // readiness does not start loading.
        if (m_pOwner->IsMatchRunning())
            return;
        const int side = GetTeamID();
        // With an opponent both records must be ready. A parent playing alone waits for its own
        // side's record only.
        const bool ready = HadPlayerInOpTeam() ? (SideRecord(0).Ready() && SideRecord(1).Ready())
                                               : (ValidSide(side) && SideRecord(side).Ready());
        if (ready)
            m_pOwner->EnterMPState(MPM3_STATE_LOADING, m_pOwner->GetPackedMatchSettings(), m_pOwner->GetStadiumId(), 0);
    } else if (IsTeamLeader()) {
        PutU16(m_OwnBlock, 0, 14);
        SendData(m_OwnBlock, kMsgSubMainClient);
    } else {
        const uint8_t zeros[kMsgZeros] = {};
        SendData(zeros, kMsgZeros);
    }
}

void CMPM3State_SubMain::ApplyTakerWord(int word)
{
    // The high byte counts the takers from 1: 1-11 are side 0 and 12-22 side 1, so 14 is side 1,
    // index 2. Zero means no choice, and it is dropped along with anything above 22.
    const int n = (word >> 8) & 0xFF;
    if (n == 0 || n > 22)
        return;
    const int side = n <= 11 ? 0 : 1;
    const int index = n <= 11 ? n - 1 : n - 12;
    int curSide = -1, curIndex = -1;
    // A choice of the other side's player with the same index is a change too.
    if (m_pOwner->GetSetPieceTaker(&curSide, &curIndex) && (curSide != side || curIndex != index))
        m_pOwner->ChangeSetPieceTaker(side, index);
}

void CMPM3State_SubMain::OnReceivedData(int aid, void* data, int size)
{
    if (!data || size < 2 || MsgU16(data, 0) != 14)
        return;
    const uint8_t* b = (const uint8_t*)data;
    if (IsParent()) {
        const int k = RecordOf(aid);
        if (size < kMsgSubMainClient || k < 0)
            return;
        const int side = m_pOwner->GetPlayerRecord(k)->team;
        _MPM3Struct_SubInfo rec;
        std::memcpy(&rec, b + 2, sizeof(rec));
        // The record is checked in a local copy. A formation above 23 or a sender without a side
        // leaves both the host block and the team unchanged.
        if (!ValidSide(side) || rec.Formation() > 23)
            return;
        SideRecord(side) = rec;
        m_pOwner->ApplySubInfo(side, rec);
        // The taker word follows the record in the client's message. It is stored in the host
        // block, so it goes back out with the next send, and is then applied to the match.
        const int taker = MsgU16(data, 136);
        SetHostTakerWord(taker);
        ApplyTakerWord(taker);
        return;
    }
    if (size < kMsgSubMainHost)
        return;
    _MPM3Struct_SubInfo rec[2];
    std::memcpy(rec, b + 2, sizeof(rec));
    if (rec[0].Formation() > 23 || rec[1].Formation() > 23)
        return;
    if (IsTeamLeader()) {
        const int other = GetOpTeamID();
        // Once the stored record of the other side is ready, later host messages are ignored, so
        // the opponent's line-up stays as it was confirmed. Before that the whole block is taken
        // over, but just the other side is applied, because this phone sets its own line-up.
        if (SideRecord(other).Ready())
            return;
        std::memcpy(m_HostBlock, data, kMsgSubMainHost);
        m_pOwner->ApplySubInfo(other, SideRecord(other));
        return;
    }
    // A client that leads no side has no line-up of its own to protect, so both sides are applied
    // from the host's block.
    std::memcpy(m_HostBlock, data, kMsgSubMainHost);
    m_pOwner->ApplySubInfo(0, SideRecord(0));
    m_pOwner->ApplySubInfo(1, SideRecord(1));
}
