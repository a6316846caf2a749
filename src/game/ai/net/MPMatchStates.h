// The networked states of a two-phone match (entrance, kick-off, placement,
// penalty, half end, result, card and open play). The host's match logic
// alone decides; in every frame the host sends one message (a frame of the
// scene and the match values the client shows) and the client answers with
// its key word or its choices. The client poses its scene from the host's
// frames and mirrors the match state through the team manager's client side.
//
// Messages reach a state only from the peer: a client takes frames only
// from the host (AID 0) and the host takes answers only from the client
// (AID 1). Every message is checked for its size and every index in it for
// its range before it is used; what fails is dropped.
#pragma once

#include <cstdint>
#include <memory>

#include "src/Wireless/MPM3MatchMessages.h"
#include "src/Wireless/MPM3State.h"

class CTeamManager;
class CTeam;
class CPlayer;
class CKeypad;

// Creates the state object of a match state (9, 11 to 17); null for another.
std::unique_ptr<CMPM3State> CreateMatchMPState(CMultiPlayerManager3* owner, int aid, int state, int a, int b, int c);

// The common part of the match states.
class CMPM3MatchState : public CMPM3State {
public:
    CMPM3MatchState(CMultiPlayerManager3* owner, int aid);

protected:
    CTeamManager* TeamManager() const { return m_pTeamManager; }
    // The peer a message of this phone's state may come from.
    bool FromPeer(int aid) const { return IsParent() ? aid == 1 : aid == 0; }
    // The player of a code (0-21), null for 255 or a code out of range.
    CPlayer* PlayerOfCode(int code) const;
    int CodeOfPlayer(const CPlayer* p) const;
    // The client's key word (the local keypad) and the host's feed of the
    // client's keys to the remote keypad.
    static uint32_t LocalKeyWord();
    static void FeedRemoteKeys(uint32_t keys);
    // The host's current scene as a remote frame.
    void FillPoses(_ReplayInfo_Remote* poses) const;
    void ApplyPoses(_ReplayInfo_Remote* poses) const;
    // The one-shot event code for the client: the host's comment code when
    // it changed since the last send, else -1.
    int TakeEventForClient();
    void ApplyEventCode(int code) const;

    CTeamManager* m_pTeamManager = nullptr;
    int m_nLastSentEvent = -1;
};

// Open play (state 17, type 24).
class CMPM3State_Playing : public CMPM3MatchState {
public:
    CMPM3State_Playing(CMultiPlayerManager3* owner, int aid);
    int GetState() const override { return 17; }
    void OnReceivedData(int aid, void* data, int size) override;
    void UpdateMPMState() override;
    int UpdateClientOneFrame();

    // The frame period of the catch-up (ms).
    int FramePeriodMs() const;

    uint32_t m_KeyWord[2] = {0, 0};
    std::unique_ptr<_MPM3Struct_PlayingFrame> m_pNewest;
    std::unique_ptr<_MPM3Struct_PlayingFrame> m_pShown;
    uint8_t m_bStarted = 0;
    int m_nStartTime = 0;
    int m_ShootOutAtStart[10] = {};
    int m_nKeySendCounter = 0;
    // Frames applied and received (diagnosis and tests).
    int m_nFramesReceived = 0;
    // This spell of open play in the owner's traffic meter, and the host's
    // clock when it sent the newest frame (the client's lag).
    int m_nMeterSpell = 0;
    int32_t m_nNewestSentMs = 0;

    // The clock word of a shoot-out goal in a team's goal list.
    static constexpr uint32_t kShootOutGoalTime = 1091999;

private:
    void ApplyHeader(const _MPM3Struct_PlayingFrame& f);
    // A goal of the shoot-out the host reported: appended to the kicking
    // team's goal list with the kicking phone's player as the scorer.
    void AddShootOutGoal();
};

// The set-piece states (9, 11, 12, 13, 14, 16): one host frame per frame,
// the client's key word back.
class CMPM3State_SetPiece : public CMPM3MatchState {
public:
    CMPM3State_SetPiece(CMultiPlayerManager3* owner, int aid, int state, int type);
    int GetState() const override { return m_nState; }
    void OnReceivedData(int aid, void* data, int size) override;
    void UpdateMPMState() override;

    int m_nState;
    int m_nType;
    uint32_t m_KeyWord[2] = {0, 0};
    uint8_t m_Frame[kSetPieceFrameMax] = {};
    int m_nFramesApplied = 0;

protected:
    // Per state: the host's fields after the common part, and the client's.
    virtual void FillHostFields(uint8_t* frame);
    virtual void ApplyHostFields(const uint8_t* frame);
    virtual void OnHostReceived(const uint8_t*, int) {}
    virtual void FillClientExtra(uint8_t*) {}
    virtual bool FeedsKeys() const { return true; }
};

class CMPM3State_Entrance : public CMPM3State_SetPiece {
public:
    CMPM3State_Entrance(CMultiPlayerManager3* owner, int aid);

protected:
    void FillHostFields(uint8_t* frame) override;
    void ApplyHostFields(const uint8_t* frame) override;
    void FillClientExtra(uint8_t* msg) override;
    bool FeedsKeys() const override { return false; }
};

class CMPM3State_MatchKickOff : public CMPM3State_SetPiece {
public:
    CMPM3State_MatchKickOff(CMultiPlayerManager3* owner, int aid, int a, int b);
    int m_nSide;

protected:
    void FillHostFields(uint8_t* frame) override;
    void ApplyHostFields(const uint8_t* frame) override;
};

class CMPM3State_Placement : public CMPM3State_SetPiece {
public:
    CMPM3State_Placement(CMultiPlayerManager3* owner, int aid, int a, int b, int c);
    int m_nKind;
    // The client's switch-button tap of this frame (sent once).
    uint8_t m_bSwitchTap = 0;
    uint8_t m_bFirstEvent = 0;

protected:
    void FillHostFields(uint8_t* frame) override;
    void ApplyHostFields(const uint8_t* frame) override;
    void OnHostReceived(const uint8_t* msg, int size) override;
    void FillClientExtra(uint8_t* msg) override;
};

class CMPM3State_Penalty : public CMPM3State_SetPiece {
public:
    CMPM3State_Penalty(CMultiPlayerManager3* owner, int aid, int a, int b, int c);
    uint8_t m_bFirstFrame = 0;

protected:
    void FillHostFields(uint8_t* frame) override;
    void ApplyHostFields(const uint8_t* frame) override;
    void FillClientExtra(uint8_t* msg) override;
};

class CMPM3State_HalfEnd : public CMPM3State_SetPiece {
public:
    CMPM3State_HalfEnd(CMultiPlayerManager3* owner, int aid, int a, int b);
    int m_nHostFrames = 0;

protected:
    void FillHostFields(uint8_t* frame) override;
    void ApplyHostFields(const uint8_t* frame) override;
};

class CMPM3State_Card : public CMPM3State_SetPiece {
public:
    CMPM3State_Card(CMultiPlayerManager3* owner, int aid, int a, int b, int c);
    int m_nSide;

protected:
    void FillHostFields(uint8_t* frame) override;
    void ApplyHostFields(const uint8_t* frame) override;
};

// After the final whistle (state 15, type 22).
class CMPM3State_Result : public CMPM3MatchState {
public:
    CMPM3State_Result(CMultiPlayerManager3* owner, int aid);
    int GetState() const override { return 15; }
    void OnReceivedData(int aid, void* data, int size) override;
    void UpdateMPMState() override;
    void SetConfirmed() {}

    // The statistics block of a side as it travels.
    void FillStatistics(int side, uint8_t out[kStatisticsBlockBytes]) const;

    uint8_t m_Received[kMsgResultBytes] = {};
    MPResultMessage m_ReceivedMsg;
    uint8_t m_Ratings[2][kRatingsPerTeam] = {};
    uint8_t m_bRatingsReady = 0;
    uint8_t m_Rematch[2] = {0, 0};
    uint8_t m_bMyRematch = 0;
    uint8_t m_Continue[2] = {0, 0};
    uint8_t m_bMyContinue = 0;

    // What the statistics screen asks: both players confirmed, and on the
    // client the ratings have arrived.
    bool BothContinued() const;
    bool RatingsArrived() const { return IsParent() || m_ReceivedMsg.ratingsReady != 0; }
    int RatingOf(int side, int member) const;
    // Result messages the client has applied to its match (the host's score
    // and statistics are its own once this is above 0).
    int m_nResultsApplied = 0;
};
