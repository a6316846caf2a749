/*
 * Runs the team choice of a linked match by keeping three copies of each side's team in step: the
 * panel's TeamValue, the stored id (m_n1PTeam, m_n2PTeam) and the session state's m_SideTeam.
 * Update first exchanges ids with the session, then lets a team leader's input move the panel, and
 * finally copies the panel back to the stored id for the next exchange. GoNext confirms a choice;
 * a host with no human opponent goes through it twice, once per side. When the session reaches
 * stadium or kit choice, the match data is filled in and the screen changes.
 */
#include "src/game/menus/multiplayer/MPTeamSelectionMenu.h"

#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "engine/render/ASprite.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/setup/SettingMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/TeamMatrix.h"

namespace {

// Flag areas of the grid's second layout.
bool SecondLayoutArea(int area) { return area >= 5 && area <= 13; }

}  // namespace

CMPTeamSelectionMenu::CMPTeamSelectionMenu(CMenuFactory* factory)
    : CTeamSelectionMenu(factory), m_n1PTeam(-1), m_n2PTeam(-1), m_Confirmed{0, 0}, m_bEditing1P(true),
      m_bLocked(false)
{
    m_bShowBack = false;
}

// The -1 that stands for no team yet fails as well, so callers also use this test to ask whether a
// stored id is set.
bool CMPTeamSelectionMenu::ValidTeamId(int id)
{
    // The main table and the three teams an unlock adds after it.
    return id >= 0 && id < DataBaseLayout::kTeamCount + 3;
}

CMPM3State* CMPTeamSelectionMenu::CurState() const { return m_pMPManager ? m_pMPManager->m_pCurState : nullptr; }

// Becomes null as soon as the session leaves team choice, which may happen inside a call such as
// SetConfirmed; code that goes on afterwards compares the pointer again.
CMPM3State_SelectTeam* CMPTeamSelectionMenu::TeamState() const
{
    if (!m_pMPManager || m_pMPManager->m_nCurState != MPM3_STATE_TEAM_SELECT)
        return nullptr;
    return dynamic_cast<CMPM3State_SelectTeam*>(m_pMPManager->m_pCurState);
}

// The index is compared as a signed number and must be at least 1, so 0 or a negative value still
// counts as nothing heard.
bool CMPTeamSelectionMenu::PeerHeard() const
{
    return m_pMPManager && (int)m_pMPManager->GetPrvReceiveIndex() >= 1;
}

// A player may move the cursor only while the other phone has been heard, he leads his team and
// his own confirmation is still open.
bool CMPTeamSelectionMenu::MayNavigate() const
{
    const CMPM3State_SelectTeam* state = PeerHeard() ? TeamState() : nullptr;
    return state && state->IsTeamLeader() && state->m_nMyConfirmed == 0;
}

// Against a human the panel follows the player's team id; otherwise it follows m_bEditing1P.
// SetCurTeamID goes by m_bEditing1P in both cases, so that flag must match the player's own side,
// or one panel's team would be stored as the other's.
TeamValue& CMPTeamSelectionMenu::GetCurTeamValue()
{
    const CMPM3State_SelectTeam* state = TeamState();
    if (!state)
        return GetMyTeamValue();
    if (state->HadPlayerInOpTeam())
        return state->GetTeamID() == 1 ? GetOtherTeamValue() : GetMyTeamValue();
    return m_bEditing1P ? GetMyTeamValue() : GetOtherTeamValue();
}

// Brings a panel to a given team and loads its record. An invalid id or the id already stored
// changes nothing, which makes it cheap to call every frame with the session's value.
void CMPTeamSelectionMenu::SetTeam(TeamValue& value, int& stored, int id)
{
    if (!ValidTeamId(id) || id == stored)
        return;
    value.team = id;
    UpdateTeamValueByTeam(value);
    // The record is cleared first so that nothing of the previous team remains in it.
    std::memset(&value.info, 0, sizeof value.info);
    CTeam::LoadTeamInfo(id, &value.info);
    stored = id;
}

void CMPTeamSelectionMenu::Set1PTeamID(int id) { SetTeam(GetMyTeamValue(), m_n1PTeam, id); }

void CMPTeamSelectionMenu::Set2PTeamID(int id) { SetTeam(GetOtherTeamValue(), m_n2PTeam, id); }

void CMPTeamSelectionMenu::SetFlagID(int side, int id)
{
    if (side == 0)
        Set1PTeamID(id);
    else
        Set2PTeamID(id);
}

// Stores the id for the side being edited without loading the team's record, unlike SetTeam. A
// later SetTeam with the same id returns early, so the record has to be loaded elsewhere, as
// InitTeamInformation does.
void CMPTeamSelectionMenu::SetCurTeamID(int id)
{
    if (!ValidTeamId(id))
        return;
    TeamValue& value = m_bEditing1P ? GetMyTeamValue() : GetOtherTeamValue();
    (m_bEditing1P ? m_n1PTeam : m_n2PTeam) = id;
    // The same team keeps its place: a team shown on two rows of the grid
    // stays on the row it was picked from.
    if (value.team != id) {
        value.team = id;
        UpdateTeamValueByTeam(value);
    }
}

void CMPTeamSelectionMenu::FollowGrid(TeamValue& value)
{
    // The grid's cursor is where the choosing panel stands.
    if (CTeamMatrix* grid = CTeamMatrix::GetInstance()) {
        // A panel whose area is not a row of the grid leaves the grid's cursor where it was.
        if (value.area >= 0 && value.area < grid->GetRowCount()) {
            grid->SetCurRow(value.area);
            grid->SetCurCol(value.index);
        }
    }
    UpdateTeamValueByArea(value, true);
}

// Refreshes both panels from their grid places and reloads their teams. The grid has one cursor,
// so at most one panel may follow it: the player's own side against a human, otherwise the side
// the host is choosing. On a client with no human opponent neither panel follows.
void CMPTeamSelectionMenu::InitTeamInformation()
{
    CMPM3State* state = CurState();
    if (!m_pMPManager || !state)
        return;
    TeamValue& my = GetMyTeamValue();
    TeamValue& other = GetOtherTeamValue();
    bool myFollows = false, otherFollows = false;
    if (state->HadPlayerInOpTeam()) {
        const int t = state->GetTeamID();
        myFollows = t == 0;
        otherFollows = t == 1;
    } else if (m_pMPManager->m_bIsParent) {
        // The host chooses 1P until m_Confirmed[0] is set and 2P after that.
        myFollows = !m_Confirmed[0];
        otherFollows = m_Confirmed[0] != 0;
    }
    if (myFollows)
        FollowGrid(my);
    else
        UpdateTeamValueByArea(my);
    if (otherFollows)
        FollowGrid(other);
    else
        UpdateTeamValueByArea(other);
    for (TeamValue* v : {&my, &other})
        if (v->team >= 0)
            LoadTeamValue(*v, v->team);
}

void CMPTeamSelectionMenu::OnEnter()
{
    isFirstTimeChangeSettingInMPMode = 1;
    m_nItemCount = 2;
    m_bLocked = false;
    m_bShowNext = m_bShowBack = true;
    m_bEditing1P = true;
    m_nCursor = 0;
    // With -1 stored, the Set1PTeamID and Set2PTeamID calls below load the start team even when
    // the screen is entered a second time; otherwise SetTeam could take the id as unchanged.
    m_n1PTeam = m_n2PTeam = -1;
    m_Confirmed[0] = m_Confirmed[1] = 0;
    if (m_pMenuFactory)
        if (ASprite* sel = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_FLAG_SELECT)) {
            for (int k = 0; k < 4; ++k)
                sel->SetCurrentAnimation(6 + k, k, true);
            sel->SetCurrentAnimation(10, 10, true);
        }
    CTeamMatrix::Initialize(CL_NONE, true);
    m_bCountDown = true;

    CMultiPlayerManager3* mp = m_pMPManager;
    CMPM3State_SelectTeam* state = TeamState();
    if (!mp) {
        m_n1PTeam = kStartTeam;
    } else {
        if (!state)
            return;
        // In mode 3 both player records are filled in here, record 0 on side 0 and record 1 on
        // side 1, before the state is asked about the other side.
        if (CGameNetwork::m_iNetworkMode == 3) {
            for (int r = 0; r < 2; ++r) {
                _MPM3PlayerInfo* rec = mp->GetPlayerRecord(r);
                rec->valid = 1;
                rec->team = (int8_t)r;
                rec->playerNo = 9;
                rec->name[0] = '\0';
            }
        }
        Set1PTeamID(kStartTeam);
        Set2PTeamID(kStartTeam);
        const bool human = state->HadPlayerInOpTeam();
        const int t = state->GetTeamID();
        if (human) {
            // Against a human each phone edits its own side, the 1P panel for team 0 and the 2P
            // panel for team 1.
            m_bEditing1P = t == 0;
        } else if (mp->m_bIsParent) {
            m_bEditing1P = true;
            UpdateTeamValueByArea(GetMyTeamValue());
            UpdateTeamValueByArea(GetOtherTeamValue());
        } else if (state->IsTeamLeader()) {
            m_bEditing1P = t == 0;
        } else {
            // The client only watches the host choose both teams.
            m_bEditing1P = true;
            m_bShowNext = m_bShowBack = false;
        }
    }
    // Until the other phone is heard, the count-down stands still and both buttons are hidden.
    if (!PeerHeard()) {
        m_bCountDown = false;
        m_bShowNext = m_bShowBack = false;
    }
    CTeamSelectionMenu::OnEnter();
    // The base entry puts the grid's cursor first; the page opens on the
    // team this phone starts from.
    if (state) {
        TeamValue& cur = GetCurTeamValue();
        const int team = m_bEditing1P ? m_n1PTeam : m_n2PTeam;
        if (ValidTeamId(team)) {
            cur.team = team;
            // The panel's place comes from its team and must be set before InitTeamInformation,
            // which moves the grid's cursor to that place.
            UpdateTeamValueByTeam(cur);
            InitTeamInformation();
        }
        if (state->IsTeamLeader() && state->HadPlayerInOpTeam() && state->GetTeamID() == 1)
            SetStep(kStepAway);
    }
}

// Exchanges team ids with the session and, once it has moved past team choice, leaves for the
// stadium screen. A leader writes his own side and reads the other; a host without a human
// opponent writes both; a client who is not a leader reads both.
void CMPTeamSelectionMenu::UpdateDataFromMPManager()
{
    CMultiPlayerManager3* mp = m_pMPManager;
    if (!mp)
        return;
    if (CGameNetwork::m_iNetworkMode == 3 && PeerHeard()) {
        // In mode 3 the next button and the count-down come back once the peer is heard, but not
        // while an action is pending, so a press already made does not bring the button back.
        if (!m_bShowNext && m_nPendingAction == kPendingNone)
            m_bShowNext = true;
        if (!m_bCountDown && m_nPendingAction == kPendingNone)
            m_bCountDown = true;
    }
    if (CMPM3State_SelectTeam* state = TeamState()) {
        // Taken before the exchange, so the comparison further down sees what this frame's session
        // data changed.
        const int old1P = m_n1PTeam, old2P = m_n2PTeam;
        const bool human = state->HadPlayerInOpTeam();
        const bool leader = state->IsTeamLeader();
        const bool host = mp->m_bIsParent != 0;
        if (leader && (!host || human)) {
            const int t = state->GetTeamID();
            if (CGameNetwork::m_iNetworkMode == 3 && !host)
                m_bEditing1P = t == 0;
            if (t == 0 || t == 1) {
                const int own = t == 0 ? m_n1PTeam : m_n2PTeam;
                // An unset id is not written, so the -1 does not reach the session as a 16-bit
                // number.
                if (ValidTeamId(own)) {
                    state->m_SideTeam[t] = (uint16_t)own;
                    state->m_nMyTeamDB = own;
                }
            }
            const int op = state->GetOpTeamID();
            SetFlagID(op, state->m_SideTeam[op]);
        } else if (host && !human) {
            if (ValidTeamId(m_n1PTeam))
                state->m_SideTeam[0] = (uint16_t)m_n1PTeam;
            if (ValidTeamId(m_n2PTeam))
                state->m_SideTeam[1] = (uint16_t)m_n2PTeam;
        } else if (!host && !leader) {
            // The old flag is kept because the copy below overwrites it; it lets the switch to the
            // 2P panel run once, in the frame the confirmation arrives.
            const uint8_t wasConfirmed0 = m_Confirmed[0];
            Set1PTeamID(state->m_SideTeam[0]);
            m_Confirmed[0] = state->m_SideConfirmed[0] ? 1 : 0;
            Set2PTeamID(state->m_SideTeam[1]);
            m_Confirmed[1] = state->m_SideConfirmed[1] ? 1 : 0;
            if (!human) {
                // The host chooses the 1P team until it is confirmed, then the 2P team.
                m_bEditing1P = !m_Confirmed[0];
                if (!state->m_SideConfirmed[0]) {
                    // Until the host confirms 1P, the watcher's 2P panel is held at the start
                    // team.
                    SetFlagID(1, kStartTeam);
                } else if (!wasConfirmed0) {
                    // m_bEditing1P is already false here, so this looks at the 2P panel.
                    if (SecondLayoutArea(GetCurTeamValue().area))
                        CTeamSelectionMenu::OnItemPageDown();
                    SetCurTeamID(state->m_SideTeam[1]);
                    InitTeamInformation();
                }
            }
        }
        const int side0 = state->m_SideTeam[0], side1 = state->m_SideTeam[1];
        // Ids that already matched need no refresh. For a leader on side 0 with team 5, the peer
        // moving from 2 to 9 gives old2P 2 and side1 9, so the work below runs; his own move is
        // already in the session and does not trigger it.
        if (old1P == side0 && old2P == side1)
            return;
        if (!human)
            SetCurTeamID(side1 != old2P ? side1 : side0);
        InitTeamInformation();
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        if (CDevice* device = ai ? ai->GetDevice() : nullptr) {
            _NewMatchInfo* info = device->GetMatchInfo();
            // An id that is not set leaves the device's previous team for that side.
            if (ValidTeamId(m_n1PTeam))
                info->m_nTeamID[0] = (uint16_t)m_n1PTeam;
            if (ValidTeamId(m_n2PTeam))
                info->m_nTeamID[1] = (uint16_t)m_n2PTeam;
        }
        return;
    }
    // Stadium choice waits only for the host: a slow client may find the
    // session past it, in kit choice, which the stadium screen follows.
    if (mp->m_nCurState == MPM3_STATE_SELECT_STADIUM || mp->m_nCurState == MPM3_STATE_SELECT_STRIP) {
        PrepareMatch();
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kStadiumScreen);
    }
}

// Fills the device and the team manager from the final choices. It needs both and does nothing
// without them, and it reads this screen's ids and panels, so it runs before the menu changes.
void CMPTeamSelectionMenu::PrepareMatch()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (!device || !tm)
        return;
    _NewMatchInfo* info = device->GetMatchInfo();
    const int ids[2] = {m_n1PTeam, m_n2PTeam};
    const TeamValue* values[2] = {&GetMyTeamValue(), &GetOtherTeamValue()};
    for (int side = 0; side < 2; ++side) {
        if (ValidTeamId(ids[side]))
            info->m_nTeamID[side] = (uint16_t)ids[side];
        if (ValidTeamId(ids[side]))
            tm->GetTeam(side)->LoadTeamAndPlayerStatisticInfo(ids[side]);
        const int formation = values[side]->info.Formation();
        // A record that never loaded keeps the device's formation.
        if (formation >= 0 && formation < 24)
            info->m_nFormation[side] = (uint16_t)formation;
    }
    // Tactics are set up after the loop, when team and formation of both sides are in place.
    device->InitTeamTacticForUser(tm->GetTeam(0));
    device->InitTeamTacticForUser(tm->GetTeam(1));
    // Both sides start with the same conditions, drawn per squad entry.
    for (int j = 0; j < _NewMatchInfo::kSlots; ++j) {
        const int v = Math::Random(2);
        info->m_LineUp[0][j].m_nStatus = (uint8_t)v;
        info->m_LineUp[1][j].m_nStatus = (uint8_t)v;
    }
}

// Puts every line-up into plain order, entry j holding squad member j, in the menu factory, the
// match info and the team manager. All three are reset together because each keeps its own copy;
// one that does not exist is skipped.
void CMPTeamSelectionMenu::ResetLineUps()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    for (int j = 0; j < kLineUpEntries; ++j) {
        if (m_pMenuFactory)
            m_pMenuFactory->m_nLineUp[j] = j;
        for (int side = 0; side < 2; ++side) {
            if (device)
                device->GetMatchInfo()->m_LineUp[side][j].m_nSlot = (uint8_t)j;
            if (tm) {
                _LineUpEntry& e = tm->GetTeam(side)->m_LineUp[j];
                e.squadRecord = (uint8_t)j;
                e.member = (uint8_t)j;
            }
        }
    }
}

void CMPTeamSelectionMenu::Update()
{
    CMultiPlayerManager3* mp = m_pMPManager;
    if (!mp) {
        if (!m_bLocked)
            CMenu::Update();
        return;
    }
    UpdateDataFromMPManager();
    // The exchange may have opened the stadium screen, and this menu must not handle input after
    // that.
    if (!m_pMenuFactory || m_pMenuFactory->GetCurrentMenu() != this)
        return;
    CMPM3State_SelectTeam* state = TeamState();
    // With no human opponent the edited side is derived again each frame from the 1P confirmation.
    if (state && !state->HadPlayerInOpTeam())
        m_bEditing1P = !m_Confirmed[0];
    const bool leader = state && state->IsTeamLeader();
    if (!m_bLocked) {
        if (!leader) {
            // A watcher sees the same count-down run; nothing happens when it ends.
            const uint32_t t = m_pGame ? (uint32_t)m_pGame->GetCurMTime() : 0;
            // The first frame only records the time. Later frames add the difference: a last time
            // of 1000 and a current time of 1033 add 33, until the limit is reached.
            if (m_bCountDown && m_uiLastMTime != 0 && m_uiCountDownMTime < m_uiCountDownLimit)
                m_uiCountDownMTime += t - m_uiLastMTime;
            m_uiLastMTime = t;
            return;
        }
        // A leader who has confirmed gets no more input or count-down while the session waits.
        if (state->m_nMyConfirmed)
            return;
        CMenu::Update();
        // Input may have opened another screen through GoBack, so the test is repeated.
        if (m_pMenuFactory->GetCurrentMenu() != this)
            return;
    }
    // The team is stored only if the same state object is still current, since input can confirm
    // the choice and move the session on. The next exchange then sends the stored id.
    if (leader && TeamState() == state)
        SetCurTeamID(GetCurTeamValue().team);
}

// The base class moves the panel, then the team it shows is stored for the session. The guard
// keeps watchers and confirmed players from moving it. The other three directions work the same
// way.
void CMPTeamSelectionMenu::OnItemMoveLeft()
{
    if (!m_pMPManager || !MayNavigate())
        return;
    CTeamSelectionMenu::OnItemMoveLeft();
    SetCurTeamID(GetCurTeamValue().team);
}

void CMPTeamSelectionMenu::OnItemMoveRight()
{
    if (!m_pMPManager || !MayNavigate())
        return;
    CTeamSelectionMenu::OnItemMoveRight();
    SetCurTeamID(GetCurTeamValue().team);
}

void CMPTeamSelectionMenu::OnItemMoveUp()
{
    if (!m_pMPManager || !MayNavigate())
        return;
    CTeamSelectionMenu::OnItemMoveUp();
    SetCurTeamID(GetCurTeamValue().team);
}

void CMPTeamSelectionMenu::OnItemMoveDown()
{
    if (!m_pMPManager || !MayNavigate())
        return;
    CTeamSelectionMenu::OnItemMoveDown();
    SetCurTeamID(GetCurTeamValue().team);
}

// Paging is also refused once the choice is locked, a test the single steps do not make.
void CMPTeamSelectionMenu::OnItemPageUp()
{
    if (!m_pMPManager || !MayNavigate() || m_bLocked)
        return;
    CTeamSelectionMenu::OnItemPageUp();
    SetCurTeamID(GetCurTeamValue().team);
}

void CMPTeamSelectionMenu::OnItemPageDown()
{
    if (!m_pMPManager || !MayNavigate() || m_bLocked)
        return;
    CTeamSelectionMenu::OnItemPageDown();
    SetCurTeamID(GetCurTeamValue().team);
}

void CMPTeamSelectionMenu::GoNext()
{
    CMultiPlayerManager3* mp = m_pMPManager;
    if (!mp)
        return;
    if (!PeerHeard()) {
        // The press is dropped, so the player can press again once the peer answers.
        m_nPendingAction = kPendingNone;
        return;
    }
    CMPM3State_SelectTeam* state = TeamState();
    if (!state || !state->IsTeamLeader())
        return;
    const bool human = state->HadPlayerInOpTeam();
    // Locks on the last choice this phone has to make: its only one against a human, or the 2P
    // team for a host choosing both. After his 1P choice the host must stay unlocked to go on.
    if (human || !m_bEditing1P)
        m_bLocked = true;
    state->SetConfirmed(1);
    ResetLineUps();
    // SetConfirmed may have moved the session on, so the state is fetched again before the screen
    // continues with a second choice.
    if (TeamState() != state || !mp->m_bIsParent || human) {
        m_bShowNext = m_bShowBack = false;
        return;
    }
    // The host facing nobody has confirmed the 1P team: on to the 2P team.
    if (!m_Confirmed[0] && ValidTeamId(m_n1PTeam)) {
        // The edited side switches before OnItemMoveUp, so that the move and the id it stores
        // belong to the 2P panel. That call still goes through MayNavigate, so it has an effect
        // only while the own confirmation reads 0.
        m_bEditing1P = false;
        m_Confirmed[0] = 1;
        SetStep(kStepAway);
        OnItemMoveUp();
        m_nPendingAction = kPendingNone;
    }
}

void CMPTeamSelectionMenu::GoBack()
{
    const CMPM3State_SelectTeam* state = TeamState();
    // Back depends on the next button being shown, so a leader cannot leave after his last
    // confirmation or before the peer is heard.
    if (!m_bShowNext || !state || !state->IsTeamLeader() || !m_pMenuFactory)
        return;
    m_pMenuFactory->ChangeMenu(kBackScreen);
}

void CMPTeamSelectionMenu::DrawItems(CGraphics* g)
{
    if (!m_pMPManager)
        return;
    if (!PeerHeard()) {
        DrawWaiting(g, true);
        return;
    }
    // Once the session has left team choice nothing is drawn, as the panels no longer mirror a
    // live state.
    if (TeamState())
        CTeamSelectionMenu::DrawItems(g);
}
