// The block of links that every match object carries: each object reaches
// every other through it. Wired once by the match object manager after the
// objects are created; the block owns nothing.
#pragma once

#include <cstdint>

class CDevice;
class CInputManager;
struct CAILinkRecord;
class CFootBall;
class CTeamManager;
class CAnimationManager;
class CPlayerShove;
class CKXCamera;
class CAIManager;

class CAIBase {
public:
    CDevice* m_pDevice = nullptr;                    // the match device
    CInputManager* m_pInputManager = nullptr;        // the virtual pads
    CAILinkRecord* m_pLinkRecord = nullptr;          // the link record
    CFootBall* m_pFootBall = nullptr;                // the ball
    CTeamManager* m_pTeamManager = nullptr;          // the team manager
    CAnimationManager* m_pAnimationManager = nullptr;  // the scene presenter
    CPlayerShove* m_pPlayerShove = nullptr;          // body contact between players
    CKXCamera* m_pKXCamera = nullptr;                // the match camera
    CAIManager* m_pAIManager = nullptr;              // the owner

    // Copies all nine links from another block.
    void CopyLinks(const CAIBase& other) { *this = other; }
};

// The link record: a link block followed by one word that creation sets to 0.
struct CAILinkRecord : public CAIBase {
    int32_t m_nWord = 0;
};
