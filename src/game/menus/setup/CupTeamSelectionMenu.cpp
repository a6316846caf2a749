/*
 * Lets the user pick one team from a grid of rows and columns and then acts on it according to the
 * factory's m_nFlow. OnEnter builds the shared CTeamMatrix grid for that flow. Moves, paging and
 * touches shift the grid's cursor, and InitTeamInformation copies the team under it into the
 * candidate, which is panel 2 of the factory. GoNext and GoBack switch on the flow, leave the
 * choice in the factory, tournament or career, and go on through Leave, which also destroys the
 * grid. m_nTouchVariant tells whether the grid, a notice or a message has the input.
 */
#include "src/game/menus/setup/CupTeamSelectionMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/setup/TeamSelectionMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// Two entries for each tournament type from 6 to 16: the first for the grid's first row, the
// second for the rows after it. LeagueLines works out the index; type 6 has 38 and 46, type 16 has
// 38 at index 20.
const unsigned char CCupTeamSelectionMenu::LEAGUE_GAMES_NUM[22] = {38, 46, 38, 42, 38, 42, 38, 38, 34, 34, 30,
                                                                   0,  38, 0,  38, 0,  33, 0,  34, 0,  38, 0};

namespace {

const unsigned kFrameColour = 0xFF533D85u;
const unsigned kChartColour = 0xC0FF7200u;
// Animation of the flag highlight's second slot by language index 0-6; the
// later languages take the English one.
const int kHighlightAnimation[7] = {2, 12, 8, 6, 12, 2, 2};

enum Screen {
    kGameModeMenu = 11,
    kCupLeagueMainMenu = 19,
    kTrainingMenu = 22,
    kKXLeagueMainMenu = 36,
    kKXRuleMenu = 43,
    kTransferPlayerSelection = 70,
    kTransferLineup = 71,
    kTransferStrategy = 72,
    kTransferRenPlayer = 75,
    kMasterLeagueMenu = 81,
    kMasterLeagueRules = 86,
    kBaLTransferPopup = 97,
    kBaLAfterTransfer = 98,
    kMasterLeagueTeamValue = 102,
    kNewsReader = 110,
    kEditorMenu = 111,
    kEditorTeamMenu = 112,
    kCupLeagueSettings = 125,
    kBaLCreateHero = 132,
};

enum Flow {
    kFlowTraining = 6,
    kFlowCompetition = 7,
    kFlowOnlineLeague = 10,
    kFlowMasterLeague = 13,
    kFlowMLBuyFrom = 14,
    kFlowBaLOffer = 24,
    kFlowEditorTeams = 35,
    kFlowTransferSource = 36,
    kFlowTransferDest = 37,
    kFlowLineup = 38,
    kFlowStrategy = 39,
    kFlowPlayers = 40,
    kFlowTeamName = 41,
    kFlowTeamAbbr = 42,
    kFlowTransferred = 44,
    kFlowTeamNameDone = 48,
    kFlowTeamAbbrDone = 49,
    kFlowHeroModel = 67,
};

// Serves both as the grid type of several flows and as the tournament type that is entered and
// compared below.
const int kOnlineLeagueType = 17;

CTeamMatrix* Grid() { return CTeamMatrix::GetInstance(); }

// Skips a missing sprite or a frame number outside the sprite, so the drawing code can pass its
// frames without checking them.
void Frame(ASprite* s, CGraphics* g, int frame, int x, int y)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, 0, 0, 0);
}

// Gives 0 for a missing sprite or frame, which lets the layout sums below go on without a special
// case.
int FrameWidth(ASprite* s, int frame)
{
    return (s && frame >= 0 && frame < s->GetFrameCount()) ? s->GetFrameWidth(frame) : 0;
}

}  // namespace

CCupTeamSelectionMenu::CCupTeamSelectionMenu(CMenuFactory* factory)
    : CMenu(factory), m_isMessageShown(false), m_isNoticeLimit(false), m_isNoticeSameTeam(false),
      m_isLeagueSaved(false), m_slideDir(0), m_slideCount(0), m_nLastTouchX(-1), m_nLastTouchY(-1)
{
}

// Covers the case where the menu is destroyed without having gone through Leave.
CCupTeamSelectionMenu::~CCupTeamSelectionMenu() { CTeamMatrix::Destory(); }

// Panel 2 holds the candidate. Panels 0 and 1 are the two match sides, which GoNext fills for the
// flows that need them. This returns a reference into the factory, so the factory must be set, and
// the candidate outlives the grid.
MenuTeamPanel& CCupTeamSelectionMenu::GetCurTeamValue() { return m_pMenuFactory->GetTeamPanel(2); }

int CCupTeamSelectionMenu::GetTeamCountInArea(int group)
{
    return CMLTeamGroup::GetGroupMLCount((TEAMGROUP_INDEX)group);
}

void CCupTeamSelectionMenu::PlaySound(int id)
{
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX((unsigned)id, 0, 0);
}

// Seven flags a row hold 21 teams in three rows; from 22 columns on, eight a row hold up to 24 in
// three. Drawing and touch testing must both use this value, or a touch would pick a different
// flag from the one shown under it.
int CCupTeamSelectionMenu::FlagsPerRow() const
{
    const CTeamMatrix* grid = Grid();
    return (grid && grid->GetColCount() > 21) ? 8 : 7;
}

// Chooses which set of teams the grid holds. The competition flow follows the tournament that is
// current, so that must be chosen before this menu is entered. Flows without a set of their own,
// and a competition without a store, get -1.
int CCupTeamSelectionMenu::GridTypeForFlow(int flow)
{
    switch (flow) {
    case kFlowCompetition: {
        const CTournament* store = CTournament::GetTournament();
        return store ? store->GetCurTourType() : -1;
    }
    case kFlowOnlineLeague:
    case kFlowMLBuyFrom:
    case kFlowTransferSource:
    case kFlowTransferDest:
    case kFlowTeamName:
    case kFlowTeamAbbr:
    case kFlowTeamNameDone:
    case kFlowTeamAbbrDone: return kOnlineLeagueType;
    case kFlowMasterLeague: return 18;
    case kFlowBaLOffer: return CTeamMatrix::kCupSelectionType;
    case kFlowHeroModel: return 19;
    default: return -1;
    }
}

// Copies only the grid position. The getters count from 1 and the candidate from 0, hence the - 1,
// while SetCurRow and SetCurCol are given values from 0. The team itself is still the old one
// until InitTeamInformation runs, so callers run the two in this order.
void CCupTeamSelectionMenu::UpdateCurrentTeamSelection(int)
{
    const CTeamMatrix* grid = Grid();
    if (!grid)
        return;
    MenuTeamPanel& cur = GetCurTeamValue();
    cur.area = grid->GetCurRow() - 1;
    cur.index = grid->GetCurCol() - 1;
}

void CCupTeamSelectionMenu::UpdateTeamValueByArea(MenuTeamPanel& value)
{
    const CTeamMatrix* grid = Grid();
    if (!grid)
        return;
    const uint16_t id = grid->GetCurTeam();
    // The grid marks an empty place with a 16-bit value; the menu uses -1 for it, so that later
    // code can test for a negative team.
    value.team = id == CTeamMatrix::kNoTeam ? -1 : id;
}

// Takes the team under the grid's cursor, so the cursor must be moved first. The record is loaded
// again on each call, even if the team is unchanged.
void CCupTeamSelectionMenu::InitTeamInformation()
{
    MenuTeamPanel& cur = GetCurTeamValue();
    UpdateTeamValueByArea(cur);
    // A candidate without a team keeps its record and chart.
    if (cur.team >= 0)
        CTeamSelectionMenu::LoadTeamValue(cur, cur.team);
}

// Searches the whole grid for the team and stands on the first match. If there is none the cursor
// stays where it is and that place's team is loaded. A team of -1 finds nothing, because the
// 16-bit ids compare as 0 to 65535.
void CCupTeamSelectionMenu::ReturnToTeam(int team)
{
    CTeamMatrix* grid = Grid();
    if (!grid)
        return;
    for (int r = 0; r < grid->GetRowCount(); ++r) {
        const std::vector<uint16_t> row = grid->GetRowData(r);
        for (size_t c = 0; c < row.size(); ++c)
            if (row[c] == team) {
                grid->SetCurRow(r);
                grid->SetCurCol((int)c);
                UpdateCurrentTeamSelection(0);
                InitTeamInformation();
                return;
            }
    }
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
}

void CCupTeamSelectionMenu::OnEnter()
{
    if (!m_pMenuFactory)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    // Coming back from the news reader with the grid still alive keeps everything as it was: the
    // position, the candidate and any notice. None of the resets below run, nor does the base
    // OnEnter.
    if (mf->GetPreviousMenuId() == kNewsReader && Grid())
        return;
    m_nCursor = 0;
    m_isMessageShown = false;
    m_isNoticeLimit = false;
    m_isNoticeSameTeam = false;
    ScrollingTextOffset() = 0;
    // GoBack sets this to 0 again when the source team choice is left for the editor.
    mf->m_nTransferStep = 1;
    m_nTouchVariant = kListGrid;
    m_bShowNext = true;
    m_bShowBack = true;
    m_nNextLabel = 1;
    m_nPendingAction = kPendingNone;
    m_slideDir = 0;
    m_slideCount = 0;
    m_nLastTouchX = m_nLastTouchY = -1;

    const int flow = mf->m_nFlow;
    const int from = mf->GetPreviousMenuId();
    // The grid has to exist before the switch, since ReturnToTeam searches it there. The online
    // league can still enter its tournament afterwards, because its grid type is fixed and does
    // not depend on the store.
    CTeamMatrix::Initialize((CL_TYPE)GridTypeForFlow(flow), false);
    switch (flow) {
    case kFlowOnlineLeague:
        if (CTournament* store = CTournament::GetTournament()) {
            // Entering is done once. If the store is already in a tournament, m_isLeagueSaved
            // keeps the value it had, and GoNext later uses it to choose between changing the club
            // and starting the league afresh.
            if (!store->IsInTournament()) {
                store->EnterTournament(kOnlineLeagueType);
                if (store->HasSaved())
                    store->LoadTournament();
                else
                    store->NewTournament();
                m_isLeagueSaved = store->HasSaved();
            }
            if (IMatchRuler* ruler = CTournament::GetCurTournament())
                ruler->SetAutoSave(true);
        }
        break;
    case kFlowTransferSource:
        // Only an entry from the editor's team menu starts a new transfer and forgets both teams.
        // Coming back from a later step keeps the source that was chosen.
        if (from == kEditorTeamMenu) {
            mf->m_nTransferSourceTeam = -1;
            mf->m_nTransferDestTeam = -1;
            ShowNotice();
        }
        break;
    case kFlowTransferDest:
        if (mf->m_nTransferSourceTeam != -1)
            ShowNotice();
        break;
    case kFlowLineup:
    case kFlowStrategy:
    case kFlowTeamName:
    case kFlowTeamAbbr:
        if (from == kEditorTeamMenu)
            ShowNotice();
        break;
    case kFlowPlayers:
        if (from == kEditorMenu)
            ShowNotice();
        break;
    case kFlowTeamNameDone:
    case kFlowTeamAbbrDone:
        // Back from a valid team name: the picker stands on that team again.
        ReturnToTeam(flow == kFlowTeamNameDone ? mf->m_nTeamRenameTeam : mf->m_nAbbrRenameTeam);
        // ReturnToTeam has already set the position and loaded the record, so this path ends here
        // without doing it a second time.
        ShowNotice();
        CMenu::OnEnter();
        return;
    default:
        break;
    }
    if (ASprite* sel = mf->GetMenuSprite(MENU_SPRITE_FLAG_SELECT)) {
        const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
        sel->SetCurrentAnimation(1, 0, true);
        // The bounds test keeps an unlisted language from reading past the seven entries. Language
        // 1 gives animation 12, language 9 falls back to entry 0, which is 2.
        sel->SetCurrentAnimation(2, kHighlightAnimation[(lang >= 0 && lang < 7) ? lang : 0], true);
    }
    // The position is copied first, then the team at that position is loaded, so the first frame
    // already has a full candidate.
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
    m_slideDir = 0;
    CMenu::OnEnter();
}

// Steps one column forward: up and down walk through the teams of one row, left and right change
// the row. Since the row stays, only the candidate's index is refreshed, not its area.
void CCupTeamSelectionMenu::OnItemMoveUp()
{
    CTeamMatrix* grid = Grid();
    if (!m_pMenuFactory || !grid)
        return;
    ScrollingTextOffset() = 0;
    if (grid->GetRowCount() > 1)
        PlaySound(kSoundMove);
    grid->IncCol();
    GetCurTeamValue().index = grid->GetCurCol() - 1;
    InitTeamInformation();
}

// Has two jobs. While a notice is open it only closes it and leaves the cursor alone; otherwise it
// steps one column back.
void CCupTeamSelectionMenu::OnItemMoveDown()
{
    CTeamMatrix* grid = Grid();
    if (!m_pMenuFactory || !grid)
        return;
    if (m_nTouchVariant == kListNotice) {
        // Closing the notice; after a rename the user may rename another team.
        m_nTouchVariant = kListGrid;
        // The two finished flows make GoNext leave for the editor's team list and GoBack do
        // nothing. Stepping back to the picking flow makes both commands work on a new team again.
        if (m_pMenuFactory->m_nFlow == kFlowTeamNameDone)
            m_pMenuFactory->m_nFlow = kFlowTeamName;
        else if (m_pMenuFactory->m_nFlow == kFlowTeamAbbrDone)
            m_pMenuFactory->m_nFlow = kFlowTeamAbbr;
        return;
    }
    ScrollingTextOffset() = 0;
    if (grid->GetRowCount() > 1)
        PlaySound(kSoundMove);
    grid->DecCol();
    GetCurTeamValue().index = grid->GetCurCol() - 1;
    InitTeamInformation();
}

// Goes to the next row. The column can change along with it, so both parts of the position are
// read back from the grid.
void CCupTeamSelectionMenu::OnItemMoveLeft()
{
    CTeamMatrix* grid = Grid();
    if (!m_pMenuFactory || !grid)
        return;
    ScrollingTextOffset() = 0;
    if (grid->GetRowCount() > 1)
        PlaySound(kSoundMove);
    grid->IncRow();
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
}

// The reverse of OnItemMoveLeft: goes to the previous row and reads back the whole position.
void CCupTeamSelectionMenu::OnItemMoveRight()
{
    CTeamMatrix* grid = Grid();
    if (!m_pMenuFactory || !grid)
        return;
    ScrollingTextOffset() = 0;
    if (grid->GetRowCount() > 1)
        PlaySound(kSoundMove);
    grid->DecRow();
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
}

// Makes the same row change as OnItemMoveRight and adds a slide. The grid and the candidate change
// at once; the slide affects only how DrawItems places the flags, while UpdateTouchpad counts it
// down. A grid of one row has no page to turn to.
void CCupTeamSelectionMenu::OnItemPageUp()
{
    CTeamMatrix* grid = Grid();
    if (!m_pMenuFactory || !grid || grid->GetRowCount() <= 1)
        return;
    PlaySound(kSoundMove);
    ScrollingTextOffset() = 0;
    grid->DecRow();
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
    m_slideDir = 1;
    m_slideCount = kSlideFrames;
}

// The counterpart of OnItemPageUp, going to the next row with slide direction 2.
void CCupTeamSelectionMenu::OnItemPageDown()
{
    CTeamMatrix* grid = Grid();
    if (!m_pMenuFactory || !grid || grid->GetRowCount() <= 1)
        return;
    PlaySound(kSoundMove);
    ScrollingTextOffset() = 0;
    grid->IncRow();
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
    m_slideDir = 2;
    m_slideCount = kSlideFrames;
}

// A press on a team only refreshes the candidate and does not confirm it. With the message open it
// goes on to GoNext, which closes the message.
void CCupTeamSelectionMenu::OnItemPressed()
{
    InitTeamInformation();
    if (m_nTouchVariant == kListMessage)
        GoNext();
}

void CCupTeamSelectionMenu::UpdateTouchpad()
{
    // One slide frame passes with each call. The direction is cleared with the last one, which
    // returns DrawItems to the single still page.
    if (m_slideCount > 0 && --m_slideCount == 0)
        m_slideDir = 0;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    CTeamMatrix* grid = Grid();
    // An open notice or message blocks the grid here, so a touch on the box cannot change the team
    // behind it.
    if (pad && pad->IsPressed() && grid && m_pMenuFactory && m_nTouchVariant == kListGrid) {
        const stTouchPoint p = pad->GetPoint();
        // A finger resting on one point is handled once; a new press or a changed point is needed
        // to test the flags again. Dragging therefore moves the choice from flag to flag.
        if (pad->IsNewPress() || p.x != m_nLastTouchX || p.y != m_nLastTouchY) {
            m_nLastTouchX = p.x;
            m_nLastTouchY = p.y;
            const int W = m_pGame->GetViewportWidth();
            // Turns the screen point into one relative to the flag page. The page is centred, so
            // its left edge is half of the width left over beside it.
            stTouchPoint q{p.x - (W - kFlagPageWidth) / 2, p.y - kFlagPageY};
            int row = 0, column = -1;
            // Only the result 5 is taken as a hit on a flag; with other results the column is not
            // used.
            if (m_pMenuFactory->UpdateTouchFlagPageGroup(q, row, column, FlagsPerRow()) == 5) {
                MenuTeamPanel& cur = GetCurTeamValue();
                const int before = cur.index;
                // Both copies of the column must change together: the flags are drawn from the
                // candidate's index, but InitTeamInformation finds the team through the grid.
                cur.index = column;
                grid->SetCurCol(column);
                ScrollingTextOffset() = 0;
                InitTeamInformation();
                if (before != column)
                    PlaySound(kSoundMove);
            }
        }
    } else if (pad && !pad->IsPressed()) {
        // With the finger up the stored point is dropped, so it cannot be mistaken for the start
        // of the next touch.
        m_nLastTouchX = m_nLastTouchY = -1;
    }
    CMenu::UpdateTouchpad();
}

// The way out of this menu towards another screen. Callers set m_nFlow and the other factory
// fields first, so that they are in place for the next menu. The grid is gone afterwards and must
// not be used again before OnEnter builds a new one.
void CCupTeamSelectionMenu::Leave(int screen)
{
    m_pMenuFactory->ChangeMenu(screen);
    CTeamMatrix::Destory();
}

// Writes the team of panel 0, not the candidate, into the first side of the match info. Without a
// device or with a negative team the match info stays as it is.
void CCupTeamSelectionMenu::SetHomeTeamWord()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const int home = m_pMenuFactory->GetTeamPanel(0).team;
    if (device && home >= 0)
        device->GetMatchInfo()->m_nTeamID[0] = (uint16_t)home;
}

void CCupTeamSelectionMenu::InitTournament(int team)
{
    // The store starts each type its own way (a league from its real
    // season); the ruler's own start alone knows only the cups.
    CTournament* store = CTournament::GetTournament();
    // The negative test comes before the cast, because -1 as an unsigned short would turn into
    // team 65535. Without a store or a current ruler nothing is started.
    if (store && CTournament::GetCurTournament() && team >= 0)
        store->InitTournament((unsigned short)team);
}

// Looks through the away team's members from index 11 on for one whose positions include text
// index 3, then swaps that member with the one in slot 0. If none is found, index 11 is used.
void CCupTeamSelectionMenu::PutAwayGoalkeeper(CTeamManager* tm, _NewMatchInfo* info)
{
    CTournament* store = CTournament::GetTournament();
    const MenuTeamPanel& away = m_pMenuFactory->GetTeamPanel(1);
    if (!store || !info || away.team < 0)
        return;
    // Limited by both the size of the team and the slots of the line-up, so the index found always
    // fits the line-up array.
    const int count = std::min<int>(away.info.PlayerCount(), _NewMatchInfo::kSlots);
    int keeper = 11;
    for (int i = 11; i < count && keeper == 11; ++i) {
        const int id = store->GetTeamMemberIndex(away.team, i);
        if (id < 0 || id >= store->GetPlayerCount())
            continue;
        _PlayerDataBase player;
        // Zeroed first, so that anything the load does not fill reads as zero and not as stack
        // leftovers.
        std::memset(&player, 0, sizeof player);
        store->LoadPlayerDataBase(id, &player, away.team);
        int flags[16];
        const int n = tm->GetPosNumberFromDetailPos(
            DataBaseLayout::GetU16(player.data + _PlayerDataBase::kPositionFlags), flags);
        for (int k = 0; k < n; ++k)
            if (CTeamManager::GetPosTextIndex(flags[k], 1) == 3) {
                keeper = i;
                break;
            }
    }
    // The two writes form a swap. With 13 found in a line-up still in its natural order, slot 0
    // gets 13 and slot 13 gets 0, so no player appears twice.
    info->m_LineUp[1][0].m_nSlot = (uint8_t)keeper;
    info->m_LineUp[1][keeper].m_nSlot = 0;
}

void CCupTeamSelectionMenu::GoNext()
{
    // While the message is open m_bShowNext is false, yet GoNext must get through because it is
    // what closes the message. Hence the second condition.
    if (!m_pMenuFactory || (!m_bShowNext && !m_isMessageShown))
        return;
    CMenuFactory* mf = m_pMenuFactory;
    m_bShowNext = true;
    m_nTouchVariant = kListGrid;
    // Puts the switch order back to 0, 1, 2 and so on, so that swaps made for an earlier team do
    // not carry over to this one.
    for (int i = 0; i < CMenuFactory::kSwitchOrderSize; ++i)
        mf->m_nSwitchOrder[i] = i;
    MenuTeamPanel& cur = GetCurTeamValue();
    const int team = cur.team;
    CTournament* store = CTournament::GetTournament();
    switch (mf->m_nFlow) {
    // Training puts the chosen team on both sides. The panels are filled first because the
    // formation, the statistics and the away goalkeeper are all read from them.
    case kFlowTraining: {
        mf->GetTeamPanel(0) = cur;
        mf->GetTeamPanel(1) = cur;
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
        if (tm) {
            for (int side = 0; side < 2; ++side)
                if (CTeam* t = tm->GetTeam(side)) {
                    t->LoadFormationInfo(mf->GetTeamPanel(side).info.Formation());
                    t->LoadTeamAndPlayerStatisticInfo(mf->GetTeamPanel(side).team);
                }
            // The AI manager needs no test of its own here: a team manager can only have come from
            // it.
            if (CDevice* device = ai->GetDevice())
                PutAwayGoalkeeper(tm, device->GetMatchInfo());
        }
        Leave(kTrainingMenu);
        break;
    }
    case kFlowCompetition:
        mf->m_nFlow = -1;
        // A saved online league keeps its rounds and changes only its club.
        if (CKXLeagueRuler* league = m_isLeagueSaved ? CTournament::GetKXLeague() : nullptr)
            league->SetMyTeamId((uint16_t)team);
        else
            InitTournament(team);
        // An online league is saved straight away and goes to its own hub; other types go to the
        // cup and league menu without a save here.
        if (store && store->GetCurTourType() == kOnlineLeagueType) {
            store->SaveTournament();
            Leave(kKXLeagueMainMenu);
        } else {
            Leave(kCupLeagueMainMenu);
        }
        break;
    case kFlowOnlineLeague:
        if (m_isLeagueSaved) {
            IMatchRuler* ruler = CTournament::GetCurTournament();
            // This comparison has to come before SetMyTeamId, after which the two ids would be
            // equal. For a new club the first pair of strategy offsets is set to -1, so the old
            // club's values are not kept.
            if (ruler && ruler->GetMyTeamId() != team)
                if (StrategyItem* item = GetCurrentStrategyItem()) {
                    item->offsets[0][0] = -1;
                    item->offsets[0][1] = -1;
                }
        }
        if (CKXLeagueRuler* league = m_isLeagueSaved ? CTournament::GetKXLeague() : nullptr)
            league->SetMyTeamId((uint16_t)team);
        else
            InitTournament(team);
        if (store)
            store->SaveTournament();
        Leave(kKXLeagueMainMenu);
        break;
    case kFlowMasterLeague:
        InitTournament(team);
        Leave(kMasterLeagueMenu);
        break;
    case kFlowMLBuyFrom: {
        // Here GoNext is the message's own button: it closes the message, brings back the commands
        // and stays in this menu.
        if (m_isMessageShown) {
            m_nTouchVariant = kListGrid;
            m_isMessageShown = false;
            m_nNextLabel = 1;
            m_nPendingAction = kPendingNone;
            m_bShowBack = true;
            break;
        }
        IMatchRuler* ruler = CTournament::GetCurTournament();
        // The user's own club cannot be chosen in this flow. Both commands are hidden, and the
        // message has to be closed by another GoNext before a different team can be picked.
        if (ruler && ruler->GetMyTeamId() == team) {
            m_nTouchVariant = kListMessage;
            m_isMessageShown = true;
            m_bShowNext = false;
            m_bShowBack = false;
            m_nPendingAction = kPendingNone;
            break;
        }
        mf->GetTeamPanel(0).team = team;
        Leave(kMasterLeagueTeamValue);
        break;
    }
    case kFlowBaLOffer:
        // Without a career nothing is transferred, but the menu still moves on.
        if (CBecomeLegend* career = store ? store->GetBecomeLegend() : nullptr)
            career->DoTransfer(team);
        Leave(kBaLAfterTransfer);
        break;
    case kFlowTransferSource:
        // A team with kSourceLimit players or fewer may not give one away. The flag makes
        // NoticeText pick 1689 in place of the usual 1680, and the menu stays open for another
        // choice.
        if (cur.info.PlayerCount() <= kSourceLimit) {
            m_isNoticeLimit = true;
            ShowNotice();
            break;
        }
        m_isNoticeLimit = false;
        mf->m_nTransferSourceTeam = team;
        SetHomeTeamWord();
        Leave(kTransferPlayerSelection);
        break;
    case kFlowTransferDest:
        // Tested before the team size, so a full source team gets the notice about the same team.
        // Each refusal sets its own flag and clears the other, since NoticeText looks at both.
        if (team == mf->m_nTransferSourceTeam) {
            m_isNoticeSameTeam = true;
            m_isNoticeLimit = false;
            ShowNotice();
            break;
        }
        if (cur.info.PlayerCount() >= kDestinationLimit) {
            m_isNoticeLimit = true;
            m_isNoticeSameTeam = false;
            ShowNotice();
            break;
        }
        m_isNoticeLimit = false;
        m_isNoticeSameTeam = false;
        mf->m_nTransferDestTeam = team;
        if (store) {
            // Needs the source team and the player index left in the factory by the earlier steps.
            // The result is saved at once, before the flow moves on to the finished transfer.
            store->TransferPlayerByIndex(mf->m_nTransferSourceTeam, team, mf->m_nTransferPlayerIndex);
            store->Save();
        }
        mf->m_nFlow = kFlowTransferred;
        Leave(kTransferPlayerSelection);
        break;
    case kFlowLineup:
        mf->m_nLineupTeamId = team;
        Leave(kTransferLineup);
        break;
    case kFlowStrategy:
        mf->m_nEditedTeam = team;
        // The formation and each strategy value go to -1, so nothing chosen for a previously
        // edited team is left in place for this one.
        mf->m_nEditedFormation = -1;
        for (int& w : mf->m_nEditedStrategy)
            w = -1;
        mf->m_bDefaultTactic = false;
        Leave(kTransferStrategy);
        break;
    case kFlowPlayers:
        mf->m_nPlayerEditTeam = team;
        SetHomeTeamWord();
        Leave(kTransferPlayerSelection);
        break;
    case kFlowTeamName:
        mf->m_nTeamRenameTeam = team;
        Leave(kTransferRenPlayer);
        break;
    case kFlowTeamAbbr:
        mf->m_nAbbrRenameTeam = team;
        Leave(kTransferRenPlayer);
        break;
    case kFlowTeamNameDone:
    case kFlowTeamAbbrDone:
        // The team list is entered with its own flow already set.
        mf->m_nFlow = kFlowEditorTeams;
        Leave(kEditorTeamMenu);
        break;
    case kFlowHeroModel:
        mf->m_nHeroModelTeam = team;
        SetHomeTeamWord();
        Leave(kTransferPlayerSelection);
        break;
    default:
        break;
    }
}

// Undoes a flow's choice only where the screen it returns to needs that; elsewhere it just changes
// the screen. A hidden back command, as during the message, makes it do nothing.
void CCupTeamSelectionMenu::GoBack()
{
    if (!m_pMenuFactory || !m_bShowBack)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    switch (mf->m_nFlow) {
    case kFlowTraining: Leave(kGameModeMenu); break;
    case kFlowOnlineLeague: {
        const int from = mf->GetPreviousMenuId();
        // Coming from the rules or the news reader, back also leaves the tournament that OnEnter
        // entered and clears the flow. From elsewhere the league goes on and its hub is shown.
        if (from == kKXRuleMenu || from == kNewsReader) {
            if (CTournament* store = CTournament::GetTournament())
                store->ExitTournament();
            mf->m_nFlow = -1;
            Leave(kKXRuleMenu);
        } else {
            Leave(kKXLeagueMainMenu);
        }
        break;
    }
    case kFlowMasterLeague: Leave(kMasterLeagueRules); break;
    case kFlowMLBuyFrom:
        if (!m_isMessageShown)
            Leave(kMasterLeagueMenu);
        break;
    case kFlowBaLOffer: Leave(kBaLTransferPopup); break;
    case kFlowTransferSource:
        mf->m_nFlow = kFlowEditorTeams;
        // Takes back the 1 set in OnEnter as the transfer is abandoned.
        mf->m_nTransferStep = 0;
        Leave(kEditorTeamMenu);
        break;
    case kFlowTransferDest:
        // Goes one step back within the transfer: the flow returns to the source stage while the
        // chosen source team stays in the factory.
        mf->m_nFlow = kFlowTransferSource;
        Leave(kTransferPlayerSelection);
        break;
    case kFlowLineup:
    case kFlowStrategy:
    case kFlowTeamName:
    case kFlowTeamAbbr:
        mf->m_nFlow = kFlowEditorTeams;
        Leave(kEditorTeamMenu);
        break;
    case kFlowPlayers:
        mf->m_nFlow = kFlowEditorTeams;
        Leave(kEditorMenu);
        break;
    // Back is ignored in these flows. After a rename the user leaves through GoNext, or closes the
    // notice with OnItemMoveDown to pick again.
    case 47:
    case kFlowTeamNameDone:
    case kFlowTeamAbbrDone: break;
    case kFlowHeroModel: Leave(kBaLCreateHero); break;
    // Takes in the competition flow and any other flow not listed above.
    default: Leave(kCupLeagueSettings); break;
    }
}

// Picks the text for the flow and, during a transfer, for the last refusal. Being the same team
// outranks the size limit. A result of 0 means the flow has no notice.
int CCupTeamSelectionMenu::NoticeText(int flow) const
{
    switch (flow) {
    case kFlowTransferSource: return m_isNoticeLimit ? 1689 : 1680;
    case kFlowTransferDest: return m_isNoticeSameTeam ? 1700 : (m_isNoticeLimit ? 1690 : 1681);
    case kFlowLineup:
    case kFlowStrategy:
    case kFlowPlayers:
    case kFlowTeamName:
    // Relies on flows 38 to 42 being consecutive: lineup gives 1682, strategy 1683, players 1684,
    // team name 1685 and abbreviation 1686. Renumbering a flow would shift these texts.
    case kFlowTeamAbbr: return 1682 + (flow - kFlowLineup);
    case kFlowTeamNameDone: return 1687;
    case kFlowTeamAbbrDone: return 1688;
    default: return 0;
    }
}

// Fills both values and returns true only for the competition flow with a type from 6 to 16. On
// false they are left untouched, so the caller must not draw them.
bool CCupTeamSelectionMenu::LeagueLines(int& teams, int& games) const
{
    const CTournament* store = CTournament::GetTournament();
    const CTeamMatrix* grid = Grid();
    if (!m_pMenuFactory || m_pMenuFactory->m_nFlow != kFlowCompetition || !store || !grid)
        return false;
    const int type = store->GetCurTourType();
    if (type < 6 || type > 16)
        return false;
    // Type 16 does not follow the grid: it counts as the first row with a fixed 20 teams.
    const int row = type == 16 ? 0 : grid->GetCurRow() - 1;
    teams = type == 16 ? 20 : grid->GetColCount();
    // Rows after the second share its entry. Type 7 on its second row gives 2 * 1 + 1 = 3, so 42
    // games; type 6 on its third row has row 2 cut to 1 and gives 46.
    const int k = 2 * (type - 6) + (row > 1 ? 1 : row);
    games = LEAGUE_GAMES_NUM[k];
    return true;
}

// A candidate without a team draws nothing, which also keeps -1 from being cast to a team id in
// the lookups below.
void CCupTeamSelectionMenu::DrawTeamInfo(CGraphics* g, int, int x, int y, MenuTeamPanel& value)
{
    if (!g || !m_pMenuFactory || value.team < 0)
        return;
    g->m_color = 0xFFFFFFFFu;
    m_pMenuFactory->DrawFlag(g, value.team, x - 33, y + 4);
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    if (CFont* f = Font(2)) {
        f->SetFontColor(0);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)value.team)), x,
                      y + (lang >= 6 ? 62 : 59), 17);
    }
    ASprite* itf = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE);
    const int stars = CDataBase::GetTeamStarRange((unsigned short)value.team);
    // The five star places centred under the name.
    const int starWidth = FrameWidth(itf, 11);
    // Five places 18 apart span 72 plus one star's width. A star 18 wide would make that 90, so
    // the row would start 45 left of x.
    const int left = x - (4 * 18 + starWidth) / 2;
    // A team with three stars gets frame 11 in the first three places and frame 13 in the other
    // two.
    for (int k = 0; k < 5; ++k)
        Frame(itf, g, k < stars ? 11 : 13, left + 18 * k, y + 75);
}

// Called only from DrawItems, which has already checked the graphics, the game and the factory
// used here without a test.
void CCupTeamSelectionMenu::DrawMessage(CGraphics* g)
{
    const int W = m_pGame->GetViewportWidth(), H = m_pGame->GetViewportHeight();
    g->m_color = 0x80000000u;
    g->FillRect(239, 151, 388, 229);
    g->m_color = kFrameColour;
    g->DrawRect(238, 150, 389, 230);
    ASprite* bg = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_01);
    g->m_color = 0xFFFFFFFFu;
    Frame(bg, g, 20, 236, 145);
    if (CFont* f = Font(3)) {
        char* text = StringInGame::GetText(kMessageText);
        f->SetFontColor(0);
        // InitPage lays the text out for a width of 340 and has to come before DrawPage with the
        // same text and font.
        f->InitPage(text, 340);
        f->DrawPage(g, text, W / 2, H / 2 - 20, 17, 4);
        // The button looks pressed while a next action is waiting or while the lowest held bit is
        // set. DrawNotice differs in taking any held bit.
        const bool held = m_nPendingAction == kPendingNext || (m_uiHeldMask & 1u);
        Frame(bg, g, held ? 9 : 8, 367, 320);
        f->DrawString(g, StringInGame::GetText(kButtonText), 435, 352, 33);
    }
}

// Drawn over the finished menu, unlike the message, which takes the place of the whole content. It
// relies on the same checks in DrawItems.
void CCupTeamSelectionMenu::DrawNotice(CGraphics* g, int flow)
{
    const int W = m_pGame->GetViewportWidth(), H = m_pGame->GetViewportHeight();
    g->m_color = 0xAF000000u;
    g->FillRect(212, 137, 445, 237);
    g->m_color = kFrameColour;
    g->DrawRect(212, 137, 445, 237);
    ASprite* bg = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_01);
    g->m_color = 0xFFFFFFFFu;
    if (CFont* f = Font(3)) {
        const int id = NoticeText(flow);
        char* text = StringInGame::GetText(id);
        f->SetFontColor(0);
        f->InitPage(text, 384);
        f->DrawPage(g, text, W / 2, H / 2 - 60, 17, 4);
        Frame(bg, g, m_uiHeldMask ? 9 : 8, 358, 285);
        f->DrawString(g, StringInGame::GetText(kButtonText), 423, 300, 1);
    }
}

void CCupTeamSelectionMenu::DrawCommentary(CGraphics* g)
{
    int teams = 0, games = 0;
    if (!LeagueLines(teams, games))
        return;
    CFont* f = Font(2);
    if (!f)
        return;
    char line[96];
    f->SetFontColor(0);
    // The buffer size bounds each line: a long translation is cut at 95 characters and still ends
    // properly.
    std::snprintf(line, sizeof line, "%d %s", teams, StringInGame::GetText(kTeamCountText));
    f->DrawString(g, line, 725, 90, 1);
    std::snprintf(line, sizeof line, "%s %d", StringInGame::GetText(kGamesText), games);
    f->DrawString(g, line, 725, 115, 1);
}

void CCupTeamSelectionMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory || !m_pGame)
        return;
    if (m_isMessageShown) {
        DrawMessage(g);
        return;
    }
    const int W = m_pGame->GetViewportWidth();
    g->m_color = kFrameColour;
    g->DrawRect(9, 60, W - 18, 98);
    MenuTeamPanel& cur = GetCurTeamValue();
    DrawTeamInfo(g, 0, W / 2 - 200, 60, cur);
    ASprite* itf = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE);
    const int w = FrameWidth(itf, 8);
    g->m_color = 0xFFFFFFFFu;
    Frame(itf, g, 8, W / 2 - w / 2 + 23, 75);
    // The chart is left out while a multiplayer manager is present.
    if (!m_pMPManager)
        cur.octagon.Paint(g, Font(1), W / 2 - w / 2 + 17, 110, (int)kChartColour);
    g->m_color = kFrameColour;
    g->DrawLine(9, 210, W - 9, 210);

    g->m_color = 0xFFFFFFFFu;
    const int perRow = FlagsPerRow();
    if (m_slideDir != 0) {
        const int k = m_slideCount;
        // Draws the same page twice, one viewport width apart, so that a copy can leave on one
        // side while the other comes in. With W = 800 and k = 2 the centres are 720 and -80. Both
        // show the new row, because the candidate changed before the slide began.
        for (int centre : {W / 2 + k * W / 5, W / 2 + k * W / 5 - W})
            m_pMenuFactory->DrawFlagPageGroup(g, cur.area, cur.index, centre, kFlagPageY, perRow, true, true, true,
                                              nullptr, false, -1, false, false);
    } else if (const CTeamMatrix* grid = Grid()) {
        const bool frame = m_pMenuFactory->m_nFlow != kFlowTraining;
        m_pMenuFactory->DrawFlagPageGroup(g, cur.area, cur.index, W / 2, kFlagPageY, perRow, grid->GetRowCount() > 1,
                                          true, true, nullptr, false, -1, false, !frame);
    }
    g->m_color = kFrameColour;
    g->DrawRect(9, 172, W - 18, 250);
    g->m_color = 0xFFFFFFFFu;
    CMenu::DrawTitle(g, kTitleText);
    DrawCommentary(g);
    // Comes last so that the box lies on top of the flags, the title and the league lines.
    if (m_nTouchVariant == kListNotice)
        DrawNotice(g, m_pMenuFactory->m_nFlow);
}
