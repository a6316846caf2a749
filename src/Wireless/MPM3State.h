// The networked states of a two-phone game (side choice, team choice ...,
// the match states) and the records their messages carry.
//
// Every message starts with a little-endian 16-bit type; a state's own type
// is its state number plus 7. Each receiver checks the size of a message
// before it reads a field, and every index a peer supplies (side, kit,
// formation, taker code) against its range before it uses it.
#pragma once

#include <cstdint>

class CAIManager;
class CMultiPlayerManager3;

// A player's seat, 259 packed bytes on the wire.
struct _MPM3PlayerInfo {
    uint8_t valid;      // 1 while a player holds this seat
    char name[256];     // NUL-terminated
    int8_t team;        // 0 or 1, -1 none
    uint8_t playerNo;   // the player this person controls, 0xFF none
};
static_assert(sizeof(_MPM3PlayerInfo) == 259, "player record layout");

// The packed match-settings word (low 16 bits): bit 0 day/night, bits 1-2
// weather, bits 3-4 extra-time rule, bit 5 shoot-out flag, bits 6-10 ball type.
struct MPMatchSettings {
    int dayNight = 0;
    int weather = 0;
    int extraTime = 0;
    int shootOut = 0;
    int ballType = 0;
};
int PackMatchSettings(const MPMatchSettings& s);
MPMatchSettings UnpackMatchSettings(int word);

// One side's line-up record of the pre-match hub, 134 bytes, 16-bit
// little-endian words (kept as bytes: it is a wire image).
struct _MPM3Struct_SubInfo {
    uint8_t bytes[134];
    int Word(int offset) const { return (int)(uint16_t)(bytes[offset] | (bytes[offset + 1] << 8)); }
    void SetWord(int offset, int v)
    {
        bytes[offset] = (uint8_t)v;
        bytes[offset + 1] = (uint8_t)(v >> 8);
    }
    int Ready() const { return Word(0); }
    int Formation() const { return Word(62); }
};
static_assert(sizeof(_MPM3Struct_SubInfo) == 134, "line-up record layout");

class CMPM3State {
public:
    CMPM3State() : m_nTeamID(-1), m_bIsParent(0) {}
    CMPM3State(CMultiPlayerManager3* owner, int aid);
    virtual ~CMPM3State() {}

    virtual void OnReceivedData(int, void*, int) {}
    virtual int SendData(const void* data, unsigned short size);
    // The state's MPMANAGER3_STATE value (-1 for a screen's stand-alone state).
    virtual int GetState() const { return -1; }
    virtual void UpdateMPMState() {}

    static void OnReceivedData_Static(CMPM3State* state, int aid, void* data, int size);

    int GetAID() const { return m_nAID; }
    bool IsParent() const { return m_pOwner ? m_nAID == 0 : m_bIsParent != 0; }
    bool IsFirstClient() const { return m_nAID == 1; }
    _MPM3PlayerInfo* GetPlayerInfoByAID(int k);
    int GetAIDForAI() const;
    _MPM3PlayerInfo* GetMyPlayerInfo();
    // The side (0 or 1) of this phone's player, -1 for none.
    int GetTeamID() const;
    int GetOpTeamID() const;
    int GetPlayerID();
    bool IsTeamLeader() const;
    bool HadPlayerInTeam(int t) const;
    bool HadPlayerInOpTeam() const { return HadPlayerInTeam(GetOpTeamID()); }

    uint8_t m_bMsgWaiting = 0;
    int m_nAID = 0;
    CMultiPlayerManager3* m_pOwner = nullptr;
    CAIManager* m_pAIManager = nullptr;
    // A state without an owner (a screen's own) keeps its side here.
    int m_nTeamID;
    signed char m_bIsParent;
};

// Little-endian helpers of the messages.
inline int MsgU16(const void* p, int off)
{
    const uint8_t* b = (const uint8_t*)p + off;
    return (int)(uint16_t)(b[0] | (b[1] << 8));
}
inline int MsgS16(const void* p, int off) { return (int)(int16_t)MsgU16(p, off); }
inline uint32_t MsgU32(const void* p, int off)
{
    const uint8_t* b = (const uint8_t*)p + off;
    return (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
}
inline void PutU16(void* p, int off, int v)
{
    uint8_t* b = (uint8_t*)p + off;
    b[0] = (uint8_t)v;
    b[1] = (uint8_t)(v >> 8);
}
inline void PutU32(void* p, int off, uint32_t v)
{
    uint8_t* b = (uint8_t*)p + off;
    for (int i = 0; i < 4; ++i)
        b[i] = (uint8_t)(v >> (8 * i));
}

// --- Lobby (states 2, 3, 4, 5, 6, 8) ---------------------------------------

enum {
    kMsgSelectSideHost = 532,
    kMsgSelectSideHostDirect = 536,
    kMsgSelectSideClient = 12,
    kMsgSelectTeamHost = 530,
    kMsgSelectTeamClient = 268,
    kMsgSelectStadium = 58,
    kMsgSelectStripHost = 8,
    kMsgSelectStripClient = 6,
    kMsgLoading = 4,
    kMsgSubMainClient = 138,
    kMsgSubMainHost = 272,
    kMsgZeros = 4,
};

class CMPM3State_SelectSide : public CMPM3State {
public:
    CMPM3State_SelectSide(CMultiPlayerManager3* owner, int aid);
    ~CMPM3State_SelectSide() override;
    int GetState() const override { return 2; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int size) override;
    int SendData(const void* data, unsigned short size) override;

    void SetTeamID(int team);
    void SetConfirmed(int flag);
    bool HadAllPlayerConfirmed();
    int GetValidPlayerCount();
    int GetOtherPlayerDBVersion() const;
    // Builds this phone's message of this frame into out (at least 532 bytes); returns its size.
    int BuildMessage(uint8_t* out);

    int m_nMyConfirmed = 0;
    int m_nMyTeam = -1;
    uint32_t m_uOwnVersion = 0;
    int32_t m_nVersion[2] = {-1, -1};
    uint8_t m_Confirmed[2] = {0, 0};
};

class CMPM3State_SelectTeam : public CMPM3State {
public:
    CMPM3State_SelectTeam(CMultiPlayerManager3* owner, int aid);
    int GetState() const override { return 3; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int size) override;

    void SetTeamIDInDB(int id);
    void SetConfirmed(int flag);
    bool HadAllLeaderConfirmed() const { return m_SideConfirmed[0] && m_SideConfirmed[1]; }
    static int GetMP_FPS();
    int BuildMessage(uint8_t* out);

    int m_nMyConfirmed = 0;
    int m_nMyTeamDB = 12;
    int m_nFPS[2] = {30, 30};
    uint8_t m_SideConfirmed[2] = {0, 0};
    uint16_t m_SideTeam[2] = {12, 12};
};

// Stadium choice (state 4, type 11) and its twin, state 5 (type 12).
class CMPM3State_SelectStadium : public CMPM3State {
public:
    CMPM3State_SelectStadium(CMultiPlayerManager3* owner, int aid, int state = 4);
    int GetState() const override { return m_nState; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int size) override;
    void SetConfirmed();

    int Field(int off) const { return MsgU16(m_Block, off); }
    void SetField(int off, int v) { PutU16(m_Block, off, v); }

    int m_nState;
    int m_nDirectConfirm[2] = {0, 0};
    uint8_t m_Block[kMsgSelectStadium] = {};
};

class CMPM3State_MatchSetting : public CMPM3State_SelectStadium {
public:
    CMPM3State_MatchSetting(CMultiPlayerManager3* owner, int aid) : CMPM3State_SelectStadium(owner, aid, 5) {}
};

class CMPM3State_SelectStrip : public CMPM3State {
public:
    CMPM3State_SelectStrip(CMultiPlayerManager3* owner, int aid);
    int GetState() const override { return 6; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int size) override;

    void SwitchStripType(int dir);
    void SwitchStripType_ParentControlBothSide(int dir);
    void SwitchStripType_TeamLeaderControlOwnSide(int dir);
    void SetConfirmed();
    bool HadAllLeaderConfirmed() const { return m_SideConfirmed[0] && m_SideConfirmed[1]; }
    // Hands the kits as this phone knows them to the manager, which keeps
    // them past the state: a slow phone may leave kit choice within the
    // frame that brought the last change, before any screen saw it.
    void KeepKits();

    int m_nMyConfirmed = 0;
    int m_nMyStrip = 0;
    uint8_t m_SideConfirmed[2] = {0, 0};
    int16_t m_SideStrip[2] = {0, 0};
    bool m_bAnswerZeros = false;
};

class CMPM3State_Loading : public CMPM3State {
public:
    CMPM3State_Loading(CMultiPlayerManager3* owner, int aid, int settings, int stadium);
    int GetState() const override { return 8; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int size) override;
    void SetConfirmed();
    bool HadAllPlayerConfirmed();

    int m_nMyConfirmed = 0;
    uint8_t m_Confirmed[2] = {0, 0};
    MPMatchSettings m_Settings;
    int m_nStadium = 0;
};

// --- Pre-match hub and pause (state 7, type 14) -----------------------------

class CMPM3State_SubMain : public CMPM3State {
public:
    CMPM3State_SubMain(CMultiPlayerManager3* owner, int aid);
    int GetState() const override { return 7; }
    void UpdateMPMState() override;
    void OnReceivedData(int aid, void* data, int size) override;
    void SetConfirmed() {}
    void Init();

    _MPM3Struct_SubInfo& OwnRecord() { return *reinterpret_cast<_MPM3Struct_SubInfo*>(m_OwnBlock + 2); }
    _MPM3Struct_SubInfo& SideRecord(int side) { return *reinterpret_cast<_MPM3Struct_SubInfo*>(m_HostBlock + 2 + 134 * side); }
    int OwnTakerWord() const { return MsgU16(m_OwnBlock, 136); }
    int HostTakerWord() const { return MsgU16(m_HostBlock, 270); }
    void SetOwnTakerWord(int w) { PutU16(m_OwnBlock, 136, w); }
    void SetHostTakerWord(int w) { PutU16(m_HostBlock, 270, w); }

    uint8_t m_OwnBlock[kMsgSubMainClient] = {};
    uint8_t m_HostBlock[kMsgSubMainHost] = {};

private:
    void ApplyTakerWord(int word);
};

// --- Match states (9, 11 to 17) ---------------------------------------------
// Their messages come with the match's own issue; until then each keeps its
// state number and the arguments it was entered with.
class CMPM3State_Match : public CMPM3State {
public:
    CMPM3State_Match(CMultiPlayerManager3* owner, int aid, int state, int a, int b, int c)
        : CMPM3State(owner, aid), m_nState(state), m_nArg{a, b, c} {}
    int GetState() const override { return m_nState; }

    int m_nState;
    int m_nArg[3];
};
