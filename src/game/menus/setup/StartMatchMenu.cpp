/*
 * Draws and drives the screen from which a match is started, with its two teams, stadium, weather
 * and three or four items. Entering it brings the line-up of the menu factory, the match set-up
 * record and the teams' tables into line and notes which players are banned. Input handlers do not
 * act themselves: they raise m_bConfirmPending, and Update passes that to DoGoNext, which starts
 * the match, opens another screen or shows the suspension popup. In a two-phone game Update also
 * exchanges line-ups and readiness through the multiplayer manager, whose loading state then
 * brings on the match. Whatever OnEnter loads is given back by OnExit, so each visit starts
 * afresh.
 */
#include "src/game/menus/setup/StartMatchMenu.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/GameMatchHost.h"
#include "src/game/GameState.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/menus/setup/SelectStadiumMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"

// A label's index is also the cursor value that DoGoNext switches on, so the order here and the
// cases there must change together. In the three-entry lists index 2 leads to the strategy screen,
// which is index 3 in the full list.
const int CStartMatchMenu::kStartMatchMenuTextID[4] = {162, 145, 118, 83};
const int CStartMatchMenu::kRslStartMatchMenuTextID[3] = {162, 145, 83};
const int CStartMatchMenu::kBaLStartMatchMenuTextID[3] = {162, 1613, 1730};

namespace {

const int kTitleText = 1727;
const int kPopupText = 1509;
const int kPopupRightText = 238;
const int kPopupLeftText = 1372;
const int kFallbackTitle = 122;
const unsigned kFrameColour = 0xFF533D85u;
// The layout is worked out in an 854 by 480 space; right-hand elements are placed as kW minus the
// left-hand x.
const int kW = 854, kH = 480;
// Competition titles of types -1 (none) to 17.
const int kCompetitionTitle[19] = {122, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 63, 63, 63, 63};
// Indexed by the ruler's match type 0 to 4; CompetitionTitle falls back to kFallbackTitle outside
// that range.
const int kCareerMatchTitle[5] = {82, 71, 2105, 1809, 47};
// Pictures of the interface sheet (slot 12): the item plate, the heading
// band, the weather block with the time of day (day, night) and the weather
// (fine, rain, snow), the rating stars and the side labels of languages 0-4;
// and of slot 11: the popup's answer button.
const int kItemFrame = 30, kItemLitFrame = 31, kHeadingFrame = 19, kWeatherBlockFrame = 38;
const int kDayNightFrame[2] = {33, 32};
// Indexed by the weather value, whose order is not that of the pictures: rain (1) is picture 18
// and snow (2) is picture 17.
const int kWeatherFrame[3] = {16, 18, 17};
const int kStarFrame = 11, kNoStarFrame = 13, kStarStep = 18;
const int kSideLabelLeft[5] = {51, 53, 59, 55, 57};
const int kSideLabelRight[5] = {52, 54, 60, 56, 58};
const int kAnswerFrame = 8, kAnswerLitFrame = 9;

// These three helpers hand a null on instead of following it, so callers test the last result
// alone.
CAIManager* AI(CGame* g) { return g ? g->GetAIManager() : nullptr; }

CDevice* Device(CGame* g)
{
    CAIManager* ai = AI(g);
    return ai ? ai->GetDevice() : nullptr;
}

CTeamManager* Teams(CGame* g)
{
    CAIManager* ai = AI(g);
    return ai ? ai->GetTeamManager() : nullptr;
}

bool InCompetition()
{
    CTournament* t = CTournament::GetTournament();
    return t && t->IsInTournament();
}

// The -1 for no competition is a usable value: CompetitionTitle maps it to the first entry of its
// table.
int CompetitionType()
{
    CTournament* t = CTournament::GetTournament();
    return (t && t->IsInTournament()) ? t->GetCurTourType() : -1;
}

// Range check for a squad slot, needed before it indexes m_bBanned, which has kSquad entries per
// side.
bool ValidSlot(int s) { return s >= 0 && s < CStartMatchMenu::kSquad; }

}  // namespace

// m_bSubstitutionCheck starts true so that the first entry in the one-player career runs
// BaLManualSubBan.
CStartMatchMenu::CStartMatchMenu(CMenuFactory* factory)
    : CTwoColumnsMenu(factory), m_bConfirmPending(false), m_bWaiting(0), m_nEntryFrames(0), m_nItemText{},
      m_bSuspendedStarter(false), m_bSuspensionPopup(false), m_bSubstitutionCheck(true), m_nNameScroll{},
      m_bBanned{}
{
}

CStartMatchMenu::~CStartMatchMenu() { ReleaseAtlases(); }

// Resetting leaves null pointers, which OnEnter takes as the sign to load again and which make a
// second call, from the destructor after OnExit, harmless.
void CStartMatchMenu::ReleaseAtlases()
{
    for (std::unique_ptr<CGLImage>& a : m_pStadiumAtlas)
        a.reset();
}

int CStartMatchMenu::CompetitionTitle(int type, int careerMatchType)
{
    // The table starts at type -1, hence the + 1: type 3 reads entry 4, text 50. With 19 entries
    // the table ends at type 17, so kOnlineLeagueType must not go beyond that.
    if (type >= -1 && type <= kOnlineLeagueType)
        return kCompetitionTitle[type + 1];
    if (type == kCareerType || type == kLegendType)
        return (careerMatchType >= 0 && careerMatchType <= 4) ? kCareerMatchTitle[careerMatchType] : kFallbackTitle;
    return kFallbackTitle;
}

// Stadium names lie in two runs of text ids: 0 to 12 give 1781 to 1793, and 13 to 15 give 2274 to
// 2276, so stadium 14 reads 2275. Other numbers get 1794.
int CStartMatchMenu::StadiumNameText(int stadium)
{
    if (stadium >= 0 && stadium <= 12)
        return 1781 + stadium;
    if (stadium >= 13 && stadium <= 15)
        return 2274 + (stadium - 13);
    return 1794;
}

// Takes a place in the line-up, not a squad slot: the factory line-up turns the place into a slot,
// and the slot is looked up in the ban table. The answer for a place therefore changes as soon as
// two players are swapped. Bad places and slots count as not banned.
bool CStartMatchMenu::IsPlayerReded(int position) const
{
    if (position < 0 || position >= kSquad || !m_pMenuFactory)
        return false;
    const int side = CMenu::GetTeamIDInCurrentState() == 1 ? 1 : 0;
    const int slot = m_pMenuFactory->m_nLineUp[position];
    return ValidSlot(slot) && m_bBanned[side][slot] != 0;
}

// --- Entry and exit -------------------------------------------------------------------------

void CStartMatchMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    CTwoColumnsMenu::OnEnter();
    CMenu::OnEnter();
    // The sheet is loaded only when the factory's slot is empty. release() gives up ownership
    // here, and the pointer then lives in that slot until OnExit has it released.
    if (f && !f->GetMenuSprite(MENU_SPRITE_SETTINGS2))
        f->SetMenuSprite(std::make_unique<ASprite>("menu_2011\\MenuBG_Settings2", SCALE_LEVEL_X, 1, false).release(),
                         MENU_SPRITE_SETTINGS2);
    for (int i = 0; i < 3; ++i) {
        if (m_pStadiumAtlas[i])
            continue;
        CMemoryStream stream(kStadiumAtlasNames[i]);
        m_pStadiumAtlas[i] = std::make_unique<CGLImage>(stream, false, GL_LINEAR, GL_LINEAR, MIPMAP_NONE, 1.0f, true);
    }
    // A request left over from an earlier visit would make the first Update run DoGoNext at once.
    m_bConfirmPending = false;
    m_bConfirming = false;
    m_bShowNext = true;
    m_bShowBack = true;
    if (f)
        f->m_nFlow = -1;
    CTeamManager* tm = Teams(m_pGame);
    if (tm)
        tm->GetShareStatus()->m_nPeriod = 0;

    // Count, labels and touch variant are set as one: DoGoNext reads kTouchShortList to tell that
    // item 2 is not the settings item. A three-entry copy leaves the fourth label as it was, which
    // the count keeps from being drawn.
    const int type = CompetitionType();
    if (type == kLegendType) {
        m_nItemCount = 3;
        std::memcpy(m_nItemText, kBaLStartMatchMenuTextID, sizeof kBaLStartMatchMenuTextID);
        m_nTouchVariant = kTouchShortList;
    } else if (type == kOnlineLeagueType) {
        m_nItemCount = 3;
        std::memcpy(m_nItemText, kRslStartMatchMenuTextID, sizeof kRslStartMatchMenuTextID);
        m_nTouchVariant = kTouchShortList;
    } else {
        m_nItemCount = 4;
        std::memcpy(m_nItemText, kStartMatchMenuTextID, sizeof kStartMatchMenuTextID);
        m_nTouchVariant = kTouchItems;
    }

    CDevice* device = Device(m_pGame);
    _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
    const int ctrl = CTRL_TEAM_GAMEPLAY();
    const int cpu = CPU_TEAM_GAMEPLAY();
    // The factory line-up holds squad slots: anything else (a damaged save)
    // gives way to the plain order.
    if (f) {
        for (int i = 0; i < kSquad; ++i)
            if (!ValidSlot(f->m_nLineUp[i]))
                for (int k = 0; k < kSquad; ++k)
                    f->m_nLineUp[k] = k;
    }
    // One line-up in the set-up record and both teams' line-up tables.
    if (info && tm && f) {
        CTeam* mine = tm->GetTeam(ctrl);
        CTeam* theirs = tm->GetTeam(cpu);
        // squadRecord takes the place and member the squad slot. If the user's place 3 holds slot
        // 14, the record and his team's table get 14 there, while the opponent's table gets 3, its
        // plain order.
        for (int i = 0; i < kSquad; ++i) {
            info->m_LineUp[ctrl][i].m_nSlot = (uint8_t)f->m_nLineUp[i];
            mine->m_LineUp[i].squadRecord = (uint8_t)i;
            mine->m_LineUp[i].member = (uint8_t)f->m_nLineUp[i];
            theirs->m_LineUp[i].squadRecord = (uint8_t)i;
            theirs->m_LineUp[i].member = (uint8_t)i;
        }
        for (int side = 0; side < 2; ++side)
            tm->GetTeam(side)->LoadTeamAndPlayerStatisticInfo(info->m_nTeamID[side]);
    }

    // Suspensions: a competition's ruler names them (60 bytes, both sides);
    // a shorter answer counts as none.
    std::memset(m_bBanned, 0, sizeof m_bBanned);
    // The ban bytes of side 1 follow the 30 of side 0, so slot 4 of side 1 is byte 34. The table
    // was cleared first, so without a ruler or with too short an answer nobody is banned.
    if (InCompetition()) {
        IMatchRuler* ruler = CTournament::GetCurTournament();
        const std::vector<uint8_t> bans = ruler ? ruler->GetBanInfos() : std::vector<uint8_t>();
        if (bans.size() >= 2 * kSquad)
            for (int side = 0; side < 2; ++side)
                for (int i = 0; i < kSquad; ++i)
                    m_bBanned[side][i] = bans[side * kSquad + i] != 0 ? 1 : 0;
        // In a competition the computer's side of the record is put in plain order too, matching
        // the table filled above.
        if (info)
            for (int i = 0; i < kSquad; ++i)
                info->m_LineUp[cpu][i].m_nSlot = (uint8_t)i;
    }

    if (!InCompetition() && tm)
        tm->GetTeam(ctrl)->SetStartingLineUp();
    // Runs once per match: StartMatch sets the flag again. Without it, coming back from the
    // formation screen would put the line-up in plain order again and lose the user's changes.
    if (type == kLegendType && m_bSubstitutionCheck) {
        BaLManualSubBan();
        m_bSubstitutionCheck = false;
    }
    // Outside a competition the factory follows the record from here on; a slot out of range is
    // replaced by the number of its place.
    if (!InCompetition() && info && f)
        for (int i = 0; i < kSquad; ++i)
            f->m_nLineUp[i] = ValidSlot(info->m_LineUp[ctrl][i].m_nSlot) ? info->m_LineUp[ctrl][i].m_nSlot : i;

    // With the computer playing the user's side as well (the developer's
    // "--cpu" start) nobody is there to change the line-up: the computer
    // benches each suspended starter for a free substitute.
    if (InCompetition() && m_pGame && m_pGame->CpuPlaysEveryMatch())
        BenchSuspendedStarters();

    // -1 means no item is lit yet. GoNext and OnItemMoveRight turn it into 0, the start item.
    m_nCursor = -1;
    m_nNextLabel = kNextLabel;
    // Worked out only after the line-up changes above, since a starter benched there no longer
    // counts. DoGoNext refuses to start the match while this is set.
    m_bSuspendedStarter = false;
    m_bSuspensionPopup = false;
    m_bShowBack = true;
    if (InCompetition())
        for (int i = 0; i < kStarters; ++i)
            if (IsPlayerReded(i))
                m_bSuspendedStarter = true;

    if (m_pMPManager) {
        if (CGameNetwork::m_iNetworkMode != 0)
            m_bCountDown = true;
        m_bWaiting = 0;
    } else {
        m_bWaiting = 0;
        m_bCountDown = false;
    }
    // Counts the updates of a two-phone game since entry; DoGoNext holds requests back until
    // kMultiplayerReadyFrames is reached.
    m_nEntryFrames = 0;
    m_nNameScroll[0] = m_nNameScroll[1] = 0;
    m_bCountDownReached = false;
}

void CStartMatchMenu::OnExit()
{
    ReleaseAtlases();
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS2);
}

// Works on the factory line-up through IsPlayerReded, so the ban table must be filled first. A
// banned starter moved to the bench is still banned there and is passed over when the next starter
// needs a substitute. If no bench player is free the starter stays, and OnEnter's later check
// reports him.
void CStartMatchMenu::BenchSuspendedStarters()
{
    CMenuFactory* f = m_pMenuFactory;
    CTeamManager* tm = Teams(m_pGame);
    if (!f || !tm)
        return;
    const int ctrl = CTRL_TEAM_GAMEPLAY();
    CTeam* mine = tm->GetTeam(ctrl);
    CDevice* device = Device(m_pGame);
    _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
    // Without a record the count is 0, which rules out every bench place, so nothing is swapped.
    const int squad = info ? CDataBase::GetTeamPlayerCount(info->m_nTeamID[ctrl]) : 0;
    bool swapped = false;
    for (int i = 0; i < kStarters; ++i) {
        if (!IsPlayerReded(i))
            continue;
        // The first bench place whose player exists and is free to play.
        for (int b = kStarters; b < kSquad; ++b) {
            // Slots from the player count upwards hold nobody: in a squad of 23, slots 0 to 22 can
            // come in and 23 or more are skipped.
            if (f->m_nLineUp[b] >= squad || IsPlayerReded(b))
                continue;
            std::swap(f->m_nLineUp[i], f->m_nLineUp[b]);
            swapped = true;
            break;
        }
    }
    if (!swapped)
        return;
    // The set-up record and the team's line-up table follow the new order.
    for (int i = 0; i < kSquad; ++i) {
        if (info)
            info->m_LineUp[ctrl][i].m_nSlot = (uint8_t)f->m_nLineUp[i];
        if (mine)
            mine->m_LineUp[i].member = (uint8_t)f->m_nLineUp[i];
    }
}

void CStartMatchMenu::BaLManualSubBan()
{
    // The one-player career swaps a suspended starter with the first bench
    // place whose player is free to play; its line-up blocks start plain.
    CDevice* device = Device(m_pGame);
    _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
    if (!info)
        return;
    // The plain order makes slot equal to place, which also keeps the slots within the ban table
    // in the loops below.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < kSquad; ++i)
            info->m_LineUp[side][i].m_nSlot = (uint8_t)i;
    const int side = CTRL_TEAM_GAMEPLAY();
    bool swapped = false;
    for (int i = 0; i < kStarters; ++i) {
        if (!m_bBanned[side][info->m_LineUp[side][i].m_nSlot])
            continue;
        for (int b = kStarters; b < kSquad; ++b) {
            const int slot = info->m_LineUp[side][b].m_nSlot;
            if (m_bBanned[side][slot])
                continue;
            std::swap(info->m_LineUp[side][i].m_nSlot, info->m_LineUp[side][b].m_nSlot);
            swapped = true;
            break;
        }
    }
    // The swaps were made in the record alone; the factory takes the new order only if there was
    // one.
    if (swapped && m_pMenuFactory)
        for (int i = 0; i < kSquad; ++i)
            m_pMenuFactory->m_nLineUp[i] = info->m_LineUp[side][i].m_nSlot;
}

// --- Frame ----------------------------------------------------------------------------------

void CStartMatchMenu::Update()
{
    // Network data comes first, so that DoGoNext below sees this frame's entry count.
    if (m_pMPManager)
        UpdateDataFromMPManager();
    // While a request is pending CMenu::Update is left out. The flag is tested again afterwards
    // because CMenu::Update can raise it through the input handlers, and such a request is then
    // carried out in the same frame.
    if (m_bConfirmPending)
        UpdateCountDown();
    else
        CMenu::Update();
    if (m_bConfirmPending)
        DoGoNext();
}

void CStartMatchMenu::UpdateDataFromMPManager()
{
    ++m_nEntryFrames;
    CMultiPlayerManager3* mp = m_pMPManager;
    if (!mp || !mp->m_pCurState)
        return;
    // The cast below is valid only in the sub-main state, so other states leave here. The loading
    // state switches to the match directly, without passing through StartMatch.
    if (mp->m_nCurState != kMultiplayerSubMain) {
        if (mp->m_nCurState == kMultiplayerLoading && m_pGame) {
            m_pGame->m_nAIType = 0;
            m_pGame->SetGameState((CGameState::GameState)kMatchGameState);
        }
        return;
    }
    CMPM3State_SubMain* st = static_cast<CMPM3State_SubMain*>(mp->m_pCurState);
    // Only the leader of a team writes its record; other players would overwrite his choice.
    if (!st->IsTeamLeader())
        return;
    const int side = st->GetTeamID();
    if (side != 0 && side != 1)
        return;
    if (m_bWaiting) {
        // Ready declared: the host marks its own side; a client leader only
        // once the host's side shows ready, so the host always starts.
        if (mp->m_bIsParent)
            st->SideRecord(side).SetWord(0, 1);
        else if (st->SideRecord(1 - side).Ready())
            st->OwnRecord().SetWord(0, 1);
        return;
    }
    // Not ready yet: this side's formation and line-up go out in its record.
    _MPM3Struct_SubInfo& rec = mp->m_bIsParent ? st->SideRecord(side) : st->OwnRecord();
    // Word 0 is the ready mark. It is held at 0 while the leader can still change things and
    // becomes 1 in the waiting branch above.
    rec.SetWord(0, 0);
    CDevice* device = Device(m_pGame);
    if (!device)
        return;
    const _NewMatchInfo* info = device->GetMatchInfo();
    rec.SetWord(62, info->m_nFormation[side]);
    // Thirty places travel as fifteen pairs, the even place in the high byte: slots 7 and 12 give
    // 7 x 256 + 12 = 1804. Offsets go up by 2, slots from 2 to 30 and states from 32 to 60, which
    // leaves 62 for the formation. A state must fit in eight bits or it would spill into its
    // neighbour's.
    for (int k = 0; k < 15; ++k) {
        const _NewMatchLineUp& a = info->m_LineUp[side][2 * k];
        const _NewMatchLineUp& b = info->m_LineUp[side][2 * k + 1];
        rec.SetWord(2 + 2 * k, (a.m_nSlot << 8) | b.m_nSlot);
        rec.SetWord(32 + 2 * k, (a.m_nStatus << 8) | b.m_nStatus);
    }
}

// --- Input ----------------------------------------------------------------------------------

void CStartMatchMenu::OnItemMoveUp() { CMenu::OnItemMoveUp(); }

void CStartMatchMenu::OnItemMoveDown() { CMenu::OnItemMoveDown(); }

// Left acts only in the popup, where it is the answer that goes back; elsewhere it is ignored.
void CStartMatchMenu::OnItemMoveLeft()
{
    if (m_nTouchVariant == kTouchPopup && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(5, 0);
}

// Right confirms rather than moving the cursor, and takes the start item when none is chosen.
void CStartMatchMenu::OnItemMoveRight()
{
    m_bConfirmPending = true;
    m_bConfirming = true;
    if (m_nCursor < 0)
        m_nCursor = 0;
}

// The cursor is left alone here: at -1 DoGoNext finds no matching case and just drops the request.
void CStartMatchMenu::OnItemPressed()
{
    m_bConfirmPending = true;
    m_bConfirming = true;
}

void CStartMatchMenu::GoNext()
{
    // Answer 1 of the popup is the left one and means back; answer 0 goes on to DoGoNext, which
    // opens the formation screen.
    if (m_nTouchVariant == kTouchPopup && m_nCursor == 1) {
        GoBack();
        return;
    }
    // Settings belong to the host, so a client's request for item 2 ends here; DrawItems leaves
    // the item out for the same reason.
    if (m_pMPManager && !m_pMPManager->m_bIsParent && m_nCursor == 2)
        return;
    m_bConfirmPending = true;
    m_bConfirming = true;
    if (m_nCursor < 0)
        m_nCursor = 0;
}

// The popup is tested first because it replaces the normal way back. In a two-phone game back
// works only in the sub-main state and is otherwise ignored, so a phone cannot leave while the
// match is being loaded.
void CStartMatchMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    if (m_bSuspensionPopup) {
        m_pMenuFactory->ChangeMenu(5, 0);
        return;
    }
    if (m_pMPManager) {
        if (m_pMPManager->m_pCurState && m_pMPManager->m_nCurState == kMultiplayerSubMain)
            m_pMenuFactory->ChangeMenu(kScreenMultiplayer, 0);
        return;
    }
    m_pMenuFactory->ChangeMenu(kScreenKits, 0);
}

void CStartMatchMenu::StartMatch()
{
    if (!m_pGame)
        return;
    CDevice* device = Device(m_pGame);
    if (device && !InCompetition() && !m_pMPManager) {
        // A friendly: the user plays a side against the computer.
        _NewMatchInfo* info = device->GetMatchInfo();
        info->m_nAIType = AI_TYPE_NORMAL;
        info->m_nControlMode = CONTROL_MODE_SIDE;
        info->m_nControlSlot = -1;
    }
    if (CGameMatchHost* host = m_pGame->GetMatchHost()) {
        // The two flags below are set after the sync so that it cannot overwrite them.
        host->SyncFlagsFromGame();
        host->m_flags.firstStart = 0;
        host->m_flags.penaltyShootOutMode = 0;
    }
    m_pGame->SetGameState((CGameState::GameState)kMatchGameState);
    // The next visit belongs to another match, so its suspensions have to be handled anew.
    m_bSubstitutionCheck = true;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!ruler || !device)
        return;
    // An unset ball (negative) takes the competition's own; the ball word
    // keeps a ball type in its low bits.
    int ball = (signed char)ruler->GetBallType();
    if (ball < 0) {
        CTournament* store = CTournament::GetTournament();
        ball = store ? store->GetBallType() : 0;
    }
    if (ball < 0 || ball >= kBallTypes)
        ball = 0;
    _NewMatchInfo* info = device->GetMatchInfo();
    // Only the bits under kBallTypeMask are replaced; the others in the word keep their value.
    info->m_nBallType = (int16_t)((info->m_nBallType & ~kBallTypeMask) | ball);
}

// Carries out the pending request by cursor value. A branch that is finished must clear
// m_bConfirmPending, or Update would keep skipping CMenu::Update and call this again in the next
// frame.
void CStartMatchMenu::DoGoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (m_pMPManager) {
        CMultiPlayerManager3* mp = m_pMPManager;
        // This return keeps the request pending on purpose of the frame count: a press made too
        // early is tried again each frame and takes effect once the count is reached.
        if (!mp->m_pCurState || mp->m_nCurState != kMultiplayerSubMain || m_nEntryFrames < kMultiplayerReadyFrames ||
            m_bWaiting)
            return;
        switch (m_nCursor) {
        // No match is started here: in a two-phone game that waits for the manager's loading
        // state, seen in UpdateDataFromMPManager.
        case 0:
            DisableMe(1);
            m_bShowNext = m_bShowBack = false;
            break;
        case 1:
            if (f)
                f->ChangeMenu(kScreenFormation, 0);
            break;
        case 2:
            if (f && mp->m_bIsParent)
                f->ChangeMenu(kScreenSettings, 0);
            break;
        case 3:
            if (f)
                f->ChangeMenu(kScreenStrategy, 0);
            break;
        default:
            break;
        }
        m_bConfirmPending = false;
        m_bConfirming = false;
        return;
    }
    // Confirming the popup leads to the formation screen, where the line-up can be changed. The
    // suspension mark is dropped here and worked out again on the next entry.
    if (m_bSuspensionPopup) {
        if (f)
            f->ChangeMenu(kScreenFormation, 0);
        m_bSuspensionPopup = false;
        m_nTouchVariant = kTouchItems;
        m_bSuspendedStarter = false;
        m_bShowBack = true;
        m_bConfirmPending = false;
        return;
    }
    switch (m_nCursor) {
    case 0:
        // The popup takes the place of the start. The request has to be cleared, since otherwise
        // the next frame would take the popup branch above as if the user had answered. The cursor
        // goes to -1 so that neither answer is lit.
        if (m_bSuspendedStarter) {
            m_bSuspensionPopup = true;
            m_bShowNext = m_bShowBack = false;
            m_bConfirmPending = false;
            m_bConfirming = false;
            m_nTouchVariant = kTouchPopup;
            m_nCursor = -1;
            return;
        }
        m_bConfirmPending = false;
        StartMatch();
        break;
    case 1:
        m_bConfirmPending = false;
        if (f)
            f->ChangeMenu(kScreenFormation, 0);
        break;
    case 2: {
        m_bConfirmPending = false;
        if (!f)
            break;
        // The short list has no settings item, so its third entry opens what is the fourth in the
        // full list.
        if (m_nTouchVariant == kTouchShortList) {
            f->ChangeMenu(kScreenStrategy, 0);
            break;
        }
        const int type = CompetitionType();
        const bool competition = f->m_nFlow == 2 || type == kOnlineLeagueType || type == kCareerType ||
                                 type == kLegendType || InCompetition();
        f->ChangeMenu(competition ? kScreenCompetitionSettings : kScreenSettings, 0);
        break;
    }
    case 3:
        m_bConfirmPending = false;
        if (f)
            f->ChangeMenu(kScreenStrategy, 0);
        break;
    default:
        m_bConfirmPending = false;
        break;
    }
}

// --- Drawing --------------------------------------------------------------------------------

void CStartMatchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CStartMatchMenu::DrawItem(CGraphics* g, int* textId, int row, int column, bool highlighted, int y)
{
    if (!g || !textId)
        return;
    // Rows are 67 pixels apart: with the y of 282 that DrawItems passes, the second row lies at
    // 349.
    const int itemY = y + 67 * row;
    // The plate's outer end is on its left: the right column mirrors it.
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, highlighted ? kItemLitFrame : kItemFrame,
                     column == 0 ? 29 : kW - 29, itemY, column == 0 ? 0 : ASprite::FLIP_X);
    if (CFont* font = Font(5)) {
        font->SetFontColor(highlighted ? 0 : 5);
        const int extra = (m_pGame && m_pGame->GetLanguageIndex() == 5) ? 10 : 0;
        font->DrawString(g, *textId, column == 0 ? 189 : kW - 189, itemY + 15 + extra, 1);
    }
    g->m_color = 0xFFFFFFFF;
}

void CStartMatchMenu::DrawPopup(CGraphics* g)
{
    g->m_color = 0x80000000u;
    // One pixel inside the frame on each side, so the half-transparent fill does not darken the
    // border.
    g->FillRect(181, 111, 503, 259);
    g->m_color = kFrameColour;
    g->DrawRect(180, 110, 504, 260);
    g->m_color = 0xFFFFFFFF;
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        if (char* text = StringInGame::GetText(kPopupText)) {
            f->InitPage(text, 350);
            f->DrawPage(g, text, kW / 2, kH / 2 - 50, 1, 0);
        }
    }
    // Answer 0 stands on the right and 1 on the left, the numbering GoNext relies on.
    const bool right = m_nCursor == 0, left = m_nCursor == 1;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, right ? kAnswerLitFrame : kAnswerFrame, 502, 300);
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, left ? kAnswerLitFrame : kAnswerFrame, 220, 300);
    if (CFont* f = Font(5)) {
        f->SetFontColor(right ? 0 : 5);
        f->DrawString(g, kPopupRightText, 572, 332, 33);
        f->SetFontColor(left ? 0 : 5);
        f->DrawString(g, kPopupLeftText, 290, 332, 33);
    }
    g->m_color = 0xFFFFFFFF;
}

void CStartMatchMenu::DrawTeamInfo(CGraphics* g, int side, int x, int y, MenuTeamPanel& panel)
{
    const int team = panel.team;
    if (team < 0 || team >= CDataBase::kTeamCount)
        return;
    if (m_pMenuFactory)
        m_pMenuFactory->DrawFlag(g, team, x - 33, y - 2);
    const char* name = CDataBase::GetTeamName((unsigned short)team);
    if (CFont* f = Font(4); f && name) {
        f->SetFontColor(0);
        f->UpdateStringSize(name, false);
        const int width = f->GetMeasuredWidth();
        int& scroll = m_nNameScroll[side & 1];
        // A name wider than 180 pixels slides left by one pixel per drawn frame. At a width of 240
        // the limit is 210: past it the offset jumps to -210 and the name comes in from the right.
        // Shorter names stand still.
        if (width > 180) {
            if (++scroll > (width + 180) / 2)
                scroll = -(width + 180) / 2;
        } else {
            scroll = 0;
        }
        // The clip keeps a sliding name within 100 pixels of the panel's centre and must be lifted
        // before anything else is drawn.
        g->SetClip(x - 100, y + 25, 200, 50);
        f->DrawString(g, const_cast<char*>(name), x - scroll, y + 51, 17);
        g->ResetClip();
    }
    CDevice* device = Device(m_pGame);
    if (device) {
        const int id = device->GetMatchInfo()->m_nFormation[side & 1];
        // Formations 0 to 23 are looked up; any other number leaves the line out.
        const _TeamFormation* form = (id >= 0 && id <= 23) ? device->GetTeamFormationInfo(id) : nullptr;
        if (form) {
            char text[32];
            // The counts are stored as digit characters. The fourth is printed only if it is a
            // digit, giving 4 - 2 - 3 - 1 or, without it, 4 - 4 - 2.
            const char extra = form->m_cExtra[0];
            if (extra >= '0' && extra <= '9')
                std::snprintf(text, sizeof text, "%c - %c - %c - %c", form->m_cDefenders, form->m_cMidfielders,
                              form->m_cForwards, extra);
            else
                std::snprintf(text, sizeof text, "%c - %c - %c", form->m_cDefenders, form->m_cMidfielders,
                              form->m_cForwards);
            if (CFont* f = Font(3)) {
                f->SetFontColor(5);
                f->DrawString(g, text, x, y + 80, 17);
            }
        }
    }
    // Five star places 18 pixels apart, the team's rating lit, the row
    // centred under the panel.
    const int stars = CDataBase::GetTeamStarRange((unsigned short)team);
    int ws = 0;
    if (ASprite* sheet = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE) : nullptr)
        if (kStarFrame < sheet->GetFrameCount())
            ws = sheet->GetFrameWidth(kStarFrame);
    // Four steps and one star make up the row: a star 20 wide gives 4 x 18 + 20 = 92, so the row
    // starts 46 left of x. If the sheet is missing the width counts as 0.
    const int first = x - (4 * kStarStep + ws) / 2;
    g->m_color = 0xFFFFFFFF;
    for (int k = 0; k < 5; ++k)
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, k < stars ? kStarFrame : kNoStarFrame,
                         first + kStarStep * k, y + 105);
}

void CStartMatchMenu::DrawStadium(CGraphics* g, int x, int y)
{
    const int w = 184, h = 124;
    CDevice* device = Device(m_pGame);
    const StadiumThumb th = GetStadiumThumb(device ? device->GetMatchInfo()->m_nStadium : 0);
    CImage* image = (th.atlas >= 0 && th.atlas < 3) ? m_pStadiumAtlas[th.atlas].get() : nullptr;
    if (image && image->GetWidth() > 0) {
        // x is the centre and y the top edge. The corners run from top left down and round to top
        // right: for x 387 and y 108 they span 295 to 479 and 108 to 232.
        int corners[8] = {x - w / 2, y, x - w / 2, y + h, x + w / 2, y + h, x + w / 2, y};
        g->m_color = 0xFFFFFFFF;
        g->DrawRegionWithVertex(image, th.x, th.y, th.w, th.h, 0, 0, 0, 0, corners);
        return;
    }
    // Without the atlas: a small pitch as the stadium's picture.
    g->m_color = 0xFF2F7A34;
    g->FillRect(x - w / 2, y, w, h);
    g->m_color = 0xFF3A8A40;
    // Every second of eight strips, each 23 pixels wide, is painted lighter to give the mown
    // pattern.
    for (int k = 0; k < 8; k += 2)
        g->FillRect(x - w / 2 + k * w / 8, y, w / 8, h);
    g->m_color = 0xFFFFFFFF;
    g->DrawRect(x - w / 2 + 6, y + 6, w - 12, h - 12);
    g->DrawLine(x, y + 6, x, y + h - 6);
    g->DrawRect(x - w / 2 + 6, y + h / 2 - 22, 26, 44);
    g->DrawRect(x + w / 2 - 32, y + h / 2 - 22, 26, 44);
}

void CStartMatchMenu::DrawWeather(CGraphics* g, int x, int y)
{
    CDevice* device = Device(m_pGame);
    if (!device)
        return;
    const _NewMatchInfo* info = device->GetMatchInfo();
    // Values the pictures do not cover, such as the settings screen's random weather 3 or random
    // time of day 2, are shown as fine and day.
    const int night = info->m_nNight == 1 ? 1 : 0;
    const int weather = (info->m_nWeather >= 0 && info->m_nWeather <= 2) ? info->m_nWeather : 0;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, kWeatherBlockFrame, x + 58, y + 126);
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, kDayNightFrame[night], x + 55, y + 125);
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, kWeatherFrame[weather], x + 56, y + 152);
}

void CStartMatchMenu::DrawSideLabels(CGraphics* g)
{
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    g->m_color = 0xFFFFFFFF;
    // Language 5 has label pictures of its own, which also need other positions.
    if (lang == 5) {
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 168, 16, 123);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 169, kW - 52, 113);
        return;
    }
    // Languages past the five with their own labels take the first's.
    const int l = (lang >= 0 && lang < 5) ? lang : 0;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, kSideLabelLeft[l], 36, 160);
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, kSideLabelRight[l], kW - 32, 160);
}

void CStartMatchMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // Waiting and the popup each replace the whole content, so they return before the panels and
    // items are drawn.
    if (m_bWaiting) {
        m_nWaitTextId = kWaitingText;
        DrawWaiting(g, true);
        return;
    }
    if (m_bSuspensionPopup) {
        DrawPopup(g);
        return;
    }
    g->m_color = kFrameColour;
    g->DrawRect(16, 63, kW - 32, 200);
    g->DrawRect(16, 270, kW - 32, 160);
    g->DrawLine(16, 100, kW - 16, 100);
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, kHeadingFrame, 136, 73);
    const int type = CompetitionType();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // Only the two career types need the match type. Without a ruler it stays -1, and
    // CompetitionTitle gives them the fallback title.
    const int careerType = (ruler && (type == kCareerType || type == kLegendType)) ? ruler->GetMatchType() : -1;
    if (CFont* f = Font(4)) {
        f->SetFontColor(0);
        f->DrawString(g, CompetitionTitle(type, careerType), kW / 2, 90, 33);
    }
    if (m_pMenuFactory) {
        DrawTeamInfo(g, 0, 180, 129, m_pMenuFactory->GetTeamPanel(0));
        DrawTeamInfo(g, 1, kW - 180, 129, m_pMenuFactory->GetTeamPanel(1));
    }
    CDevice* device = Device(m_pGame);
    const int stadium = device ? device->GetMatchInfo()->m_nStadium : 0;
    DrawStadium(g, kW / 2 - 40, 108);
    DrawSideLabels(g);
    DrawWeather(g, kW / 2, 0);
    if (CFont* f = Font(2)) {
        f->SetFontColor(0);
        const int ly = (m_pGame && m_pGame->GetLanguageIndex() == 5) ? 258 : 263;
        f->DrawString(g, StadiumNameText(stadium), kW / 2, ly, 33);
    }
    // Items fill the two columns row by row: item 2 is row 1 on the left, item 3 row 1 on the
    // right. Leaving out item 2 for a client does not move item 3, so labels, cursor and actions
    // still agree.
    for (int i = 0; i < m_nItemCount && i < kItemsMax; ++i) {
        if (i == 2 && m_pMPManager && !m_pMPManager->m_bIsParent)
            continue;
        // An item is lit while its bit in the held mask is set, or when the cursor is on it,
        // whether or not a request is pending.
        const bool lit = (i < 32 && (m_uiHeldMask & (1u << i)) != 0) || (m_bConfirmPending && i == m_nCursor) ||
                         (!m_bConfirmPending && i == m_nCursor);
        DrawItem(g, &m_nItemText[i], i / 2, i % 2, lit, kH / 2 + 42);
    }
    g->m_color = 0xFFFFFFFF;
}
