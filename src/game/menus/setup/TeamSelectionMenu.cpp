/*
 * Runs the choice of home and away team over three panels kept by the menu factory: 0 holds the
 * home team, 1 the away team, 2 the candidate under the cursor. The team grid, a shared object
 * built on entry and destroyed on exit, turns a row and column into a team id. Moves change the
 * candidate's position, and InitTeamInformation then reloads its team, record and ability chart,
 * so it has to follow a change of position. GoNext copies the candidate into panel 0, then into
 * panel 1, where PrepareMatchTeams fills the match record and both teams. GoBack undoes one step
 * or leaves the menu.
 */
#include "src/game/menus/setup/TeamSelectionMenu.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/GameMatchHost.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "src/system/Touchpad.h"

const int CTeamSelectionMenu::kChartBytes[8] = {24, 19, 23, 22, 21, 20, 25, 21};


namespace {

const float kPanelChartScale = 1.4f;
const unsigned kHomeChartColour = 0xC0FF7200u;
const unsigned kCandidateChartColour = 0xFFFFFF00u;
// Side labels of menu sprite 12 by language index 0-5.
const int kLeftLabel[6] = {51, 53, 59, 55, 57, 168};
const int kRightLabel[6] = {52, 54, 60, 56, 58, 169};

// Skips a missing sprite and a frame number outside it, so callers can pass looked-up sprites and
// table entries unchecked.
void Frame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

int FrameWidth(ASprite* s, int frame)
{
    return (s && frame >= 0 && frame < s->GetFrameCount()) ? s->GetFrameWidth(frame) : 0;
}

// Fetched again at each use instead of being kept, because OnExit destroys the grid; callers test
// the result for null.
CTeamMatrix* Grid() { return CTeamMatrix::GetInstance(); }

// Number of extra teams that UpdateTeamValueByTeam adds to the last flag group; 0 while there is
// no tournament.
int NewTeamUnlock()
{
    CTournament* t = CTournament::GetTournament();
    return t ? t->IsNewTeamUnlock() : 0;
}

}  // namespace

CTeamSelectionMenu::CTeamSelectionMenu(CMenuFactory* factory)
    : CMenu(factory), m_nStep(kStepHome), m_bConfirmSound(false), m_nSlideDir(0), m_nSlideFrames(0),
      m_nFrameCounter(0), m_nLastTouchX(-1), m_nLastTouchY(-1)
{
}

// Destroys the grid here too, for a menu that is deleted without passing through OnExit.
CTeamSelectionMenu::~CTeamSelectionMenu() { CTeamMatrix::Destory(); }

// The panels belong to the factory, so a choice outlives this menu. The three getters do not test
// the factory pointer; callers do that first.
TeamValue& CTeamSelectionMenu::GetMyTeamValue() { return m_pMenuFactory->GetTeamPanel(0); }

TeamValue& CTeamSelectionMenu::GetOtherTeamValue() { return m_pMenuFactory->GetTeamPanel(1); }

// Virtual, so a derived screen may return one of the other two panels as the candidate; DrawItems
// compares addresses to detect that.
TeamValue& CTeamSelectionMenu::GetCurTeamValue() { return m_pMenuFactory->GetTeamPanel(2); }

void CTeamSelectionMenu::PlaySound(int id)
{
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX((unsigned)id, 0, 0);
}

int CTeamSelectionMenu::RowTeamCount() const
{
    const CTeamMatrix* grid = Grid();
    const int n = grid ? grid->GetColCount() : 0;
    return n > 0 ? n : 1;
}

int CTeamSelectionMenu::FlagsPerRow() const
{
    const CTeamMatrix* grid = Grid();
    // Three rows of 7 hold 21 flags, so a grid of 22 columns or more goes to 8 per row, where
    // three rows hold 24. Drawing and touch both ask here, which keeps the flag touched the same
    // as the flag drawn.
    return (grid && grid->GetColCount() > 21) ? 8 : 7;
}

// Leaves area and index alone. A negative team stores just the id and keeps the old record and
// chart, so readers must look at the id before trusting them.
void CTeamSelectionMenu::LoadTeamValue(TeamValue& value, int team)
{
    value.team = team;
    if (team < 0)
        return;
    // Cleared first, so nothing of the previous team stays behind if the load writes nothing.
    std::memset(&value.info, 0, sizeof value.info);
    CTeam::LoadTeamInfo(team, &value.info);
    int abilities[8];
    // Picks one record byte per axis: axis 0 reads byte 24, while axes 4 and 7 both read byte 21.
    for (int k = 0; k < 8; ++k)
        abilities[k] = value.info.data[kChartBytes[k]];
    value.octagon.Init(abilities, kPanelChartScale);
}

// Copies the grid cursor into the candidate. The grid counts rows and columns from 1 and the
// panels from 0, so cursor 1, 1 becomes area 0, index 0. The team itself stays the old one until
// InitTeamInformation runs.
void CTeamSelectionMenu::UpdateCurrentTeamSelection(int)
{
    const CTeamMatrix* grid = Grid();
    if (!grid)
        return;
    TeamValue& cur = GetCurTeamValue();
    cur.area = grid->GetCurRow() - 1;
    cur.index = grid->GetCurCol() - 1;
}

void CTeamSelectionMenu::UpdateTeamValueByArea(TeamValue& value, bool fromCursor)
{
    const CTeamMatrix* grid = Grid();
    if (!grid)
        return;
    // Looks up either the cell under the grid cursor or the cell the panel names; the two differ
    // after OnItemMoveUp or OnItemMoveDown, which change the panel alone. An empty cell becomes
    // team -1.
    const uint16_t id = fromCursor ? grid->GetCurTeam()
                                   : grid->GetTeam((unsigned char)value.area, (unsigned char)value.index);
    value.team = id == CTeamMatrix::kNoTeam ? -1 : id;
}

void CTeamSelectionMenu::UpdateTeamValueByArea(TeamValue& value)
{
    // The team always comes from the grid, also with new teams unlocked:
    // the candidate is the team whose flag the page shows at the cursor.
    UpdateTeamValueByArea(value, false);
}

// The reverse lookup: finds the area and index of a known team id. It searches the grid when there
// is one and otherwise works from the flag group ranges; a team found in neither gets area 0,
// index 0.
void CTeamSelectionMenu::UpdateTeamValueByTeam(TeamValue& value)
{
    if (const CTeamMatrix* grid = Grid()) {
        for (int r = 0; r < grid->GetRowCount(); ++r) {
            const std::vector<uint16_t> row = grid->GetRowData(r);
            for (size_t c = 0; c < row.size(); ++c)
                if (row[c] == value.team) {
                    value.area = r;
                    value.index = (int)c;
                    return;
                }
        }
        // With a grid present the search ends here, and the group table below is not consulted.
        value.area = 0;
        value.index = 0;
        return;
    }
    const int unlock = NewTeamUnlock();
    for (int a = 0; a < 16; ++a) {
        // Each group is a run of consecutive ids whose first id is stored plus one. A group stored
        // as first 21 with count 10 would cover ids 20 to 29. The last group grows by the number
        // of unlocked teams.
        const int start = kFlagIndexGroups[a].firstPlusOne - 1;
        int last = start + kFlagIndexGroups[a].count - 1;
        if (a == 15)
            last += unlock;
        if (value.team < start || value.team > last)
            continue;
        // These three ids are placed in area 4 behind its index 8, whichever group's range they
        // matched: 407 gets index 10.
        if (value.team >= 406 && value.team <= 408) {
            value.area = 4;
            value.index = 9 + (value.team - 406);
        } else {
            value.area = a;
            value.index = value.team - start;
        }
        return;
    }
    value.area = 0;
    value.index = 0;
}

// Turns the candidate's area and index into a team and loads its record and chart. On an empty
// cell the team becomes -1, while the record and chart of the previous team remain.
void CTeamSelectionMenu::InitTeamInformation()
{
    TeamValue& cur = GetCurTeamValue();
    UpdateTeamValueByArea(cur);
    if (cur.team >= 0)
        LoadTeamValue(cur, cur.team);
}

void CTeamSelectionMenu::OnEnter()
{
    // Loaded when the slot is empty; release() hands the sprite over to the factory, and OnExit
    // asks the factory to release it.
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SETTINGS6))
        m_pMenuFactory->SetMenuSprite(
            std::make_unique<ASprite>("menu_2011\\MenuBG_Settings6", SCALE_LEVEL_X, 1, false).release(),
            MENU_SPRITE_SETTINGS6);
    if (!m_pMenuFactory)
        return;
    // Has to come before the cursor is read, since leaving the menu destroyed the grid.
    CTeamMatrix::Initialize(CL_NONE, true);
    CTeamMatrix* grid = Grid();
    TeamValue& cur = GetCurTeamValue();
    if (grid) {
        cur.area = grid->GetCurRow() - 1;
        cur.index = grid->GetCurCol() - 1;
        const uint16_t id = grid->GetCurTeam();
        cur.team = id == CTeamMatrix::kNoTeam ? -1 : id;
        // Fills the record but not the chart, which follows with InitTeamInformation below.
        if (cur.team >= 0)
            CTeam::LoadTeamInfo(cur.team, &cur.info);
    }
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
    // Coming back from menu 110 keeps the step and the teams in panels 0 and 1; the code below
    // would start the selection over. The candidate has already been taken from the new grid's
    // cursor.
    if (m_pMenuFactory->GetPreviousMenuId() == 110)
        return;
    if (ASprite* sel = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_FLAG_SELECT))
        sel->SetCurrentAnimation(2, 2, false);
    // With a multiplayer manager the panels keep what they hold; otherwise all three are emptied.
    if (!m_pMPManager) {
        for (int i = 0; i < 3; ++i) {
            TeamValue& v = m_pMenuFactory->GetTeamPanel(i);
            v.area = 0;
            v.index = 0;
            v.team = -1;
            std::memset(&v.info, 0, sizeof v.info);
            v.octagon = COctagon();
        }
        // Team 2 fills the away side until the user picks one, so the right-hand panel has
        // something to show during the home step.
        TeamValue& away = GetOtherTeamValue();
        away.area = 0;
        away.index = 0;
        LoadTeamValue(away, 2);
        // The candidate was emptied with the other panels. This call loads cell 0, 0, then the
        // position is taken from the grid cursor again and the second call loads the team that
        // stays.
        InitTeamInformation();
        UpdateCurrentTeamSelection(0);
        InitTeamInformation();
    }
    m_nNextLabel = 1;
    m_nStep = kStepHome;
    ScrollingTextOffset() = 0;
    m_nFrameCounter = 0;
    m_bConfirmSound = false;
    m_nSlideDir = 0;
    m_nSlideFrames = 0;
    m_nTouchVariant = 0;
    m_nLastTouchX = m_nLastTouchY = -1;
    CMenu::OnEnter();
}

void CTeamSelectionMenu::OnExit()
{
    // The grid goes, but the chosen teams stay in the factory's panels for the menus that follow.
    CTeamMatrix::Destory();
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
}

void CTeamSelectionMenu::OnItemMoveUp()
{
    if (!m_pMenuFactory)
        return;
    ScrollingTextOffset() = 0;
    // The first upward move after the home team was confirmed plays the confirm sound once in
    // place of the move sound.
    if (m_bConfirmSound) {
        PlaySound(kSoundConfirm);
        m_bConfirmSound = false;
    } else {
        PlaySound(kSoundMove);
    }
    TeamValue& cur = GetCurTeamValue();
    // Steps forward in the row and wraps from the last flag to the first. RowTeamCount is at least
    // 1, so the remainder is defined even without a grid.
    cur.index = (cur.index + 1) % RowTeamCount();
    InitTeamInformation();
}

void CTeamSelectionMenu::OnItemMoveDown()
{
    if (!m_pMenuFactory)
        return;
    ScrollingTextOffset() = 0;
    PlaySound(kSoundMove);
    TeamValue& cur = GetCurTeamValue();
    const int n = RowTeamCount();
    // Adding n before the remainder keeps the result from going negative: in a row of 20, index 0
    // goes to 19.
    cur.index = (cur.index - 1 + n) % n;
    InitTeamInformation();
}

void CTeamSelectionMenu::OnItemMoveLeft()
{
    if (!m_pMenuFactory)
        return;
    ScrollingTextOffset() = 0;
    PlaySound(kSoundMove);
    // Moves nothing by itself; the candidate takes over the position the grid cursor has at this
    // moment.
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
}

void CTeamSelectionMenu::OnItemMoveRight() { OnItemMoveLeft(); }

void CTeamSelectionMenu::OnItemPageUp()
{
    if (!m_pMenuFactory)
        return;
    PlaySound(kSoundMove);
    // Starts a slide of kSlideFrames frames, which UpdateTouchpad counts down and DrawItems turns
    // into an offset of the flag page.
    m_nSlideDir = 1;
    m_nSlideFrames = kSlideFrames;
    if (CTeamMatrix* grid = Grid())
        grid->DecRow();
    // The grid has to change row first, because the candidate's area is read back from it.
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
}

void CTeamSelectionMenu::OnItemPageDown()
{
    if (!m_pMenuFactory)
        return;
    PlaySound(kSoundMove);
    m_nSlideDir = 2;
    m_nSlideFrames = kSlideFrames;
    if (CTeamMatrix* grid = Grid())
        grid->IncRow();
    UpdateCurrentTeamSelection(0);
    InitTeamInformation();
}

// Besides handling touches this advances the page slide and the frame counter, so both depend on
// it being called regularly.
void CTeamSelectionMenu::UpdateTouchpad()
{
    if (m_nSlideFrames > 0 && --m_nSlideFrames == 0)
        m_nSlideDir = 0;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    CTeamMatrix* grid = Grid();
    if (pad && pad->IsPressed() && grid && m_pMenuFactory && m_nClickEffect < 0) {
        const stTouchPoint p = pad->GetPoint();
        // A finger held still is ignored after its first frame; a new press or a changed point is
        // looked up again.
        if (pad->IsNewPress() || p.x != m_nLastTouchX || p.y != m_nLastTouchY) {
            m_nLastTouchX = p.x;
            m_nLastTouchY = p.y;
            const int W = m_pGame->GetViewportWidth();
            // Converts the screen point to a point on the flag page, which is centred
            // horizontally. On a viewport 800 wide the page starts at x 114, so a touch at 400,
            // 300 becomes 286, 60.
            stTouchPoint q{p.x - (W - kFlagPageWidth) / 2, p.y - kFlagPageY};
            int row = 0, column = -1;
            // Other results than 5 leave the selection alone. On 5 the column goes to both the
            // candidate and the grid cursor, so they stay in step.
            if (m_pMenuFactory->UpdateTouchFlagPageGroup(q, row, column, FlagsPerRow()) == 5) {
                TeamValue& cur = GetCurTeamValue();
                const int before = cur.index;
                cur.area = grid->GetCurRow() - 1;
                cur.index = column;
                grid->SetCurCol(column);
                InitTeamInformation();
                // Dragging within the same flag stays silent.
                if (before != column)
                    PlaySound(kSoundMove);
            }
        }
    } else if (pad && !pad->IsPressed()) {
        // Forgets the point on release, so the next touch counts as changed even at the same
        // place.
        m_nLastTouchX = m_nLastTouchY = -1;
    }
    // Called after the flag lookup, so whatever the base class does with this touch finds the
    // candidate already updated.
    CMenu::UpdateTouchpad();
    ++m_nFrameCounter;
}

// Static and independent of the menu's state. It changes nothing when the device or the team
// manager is missing. The order matters: ids first, then line-ups, formations and default tactics,
// and the edited tactics last, over the defaults.
void CTeamSelectionMenu::PrepareMatchTeams(CGame* game, const TeamValue& home, const TeamValue& away,
                                           bool penaltyGame)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (!device || !tm)
        return;
    _NewMatchInfo* info = device->GetMatchInfo();
    const TeamValue* sides[2] = {&home, &away};
    for (int side = 0; side < 2; ++side) {
        // The record's first word is the team id + 1; a record that never
        // loaded keeps the choice's own id.
        uint16_t first = 0;
        std::memcpy(&first, sides[side]->info.data + _TeamDataBase::kTeamIdPlusOne, 2);
        // A first word of 83 gives team 82. When the word is 0 the id of the choice is used, and
        // an empty choice of -1 is raised to 0.
        info->m_nTeamID[side] = (uint16_t)(first != 0 ? first - 1 : std::max(0, sides[side]->team));
    }
    // Writes the same order into the match record and the two teams, entry i naming player i, so
    // the copies agree from the start.
    for (int i = 0; i < kLineUpEntries; ++i) {
        for (int side = 0; side < 2; ++side) {
            info->m_LineUp[side][i].m_nSlot = (uint8_t)i;
            _LineUpEntry& e = tm->GetTeam(side)->m_LineUp[i];
            e.squadRecord = (uint8_t)i;
            e.member = (uint8_t)i;
        }
    }
    CTeam* t0 = tm->GetTeam(0);
    CTeam* t1 = tm->GetTeam(1);
    // The penalty game loads no formation here; the second team's tactics use the formation number
    // already in the match record.
    if (penaltyGame) {
        if (game->GetMatchHost())
            game->GetMatchHost()->m_flags.penaltyShootOutMode = 1;
        game->m_nAIType = 0;
        device->InitTeamTacticForUser(t0);
        device->LoadDefaultTeamTactic(t1, info->m_nFormation[1]);
    } else {
        for (int side = 0; side < 2; ++side) {
            const int formation = sides[side]->info.Formation();
            tm->GetTeam(side)->LoadFormationInfo(formation);
            // Stores the formation the team ended up with after loading, not the number asked for.
            // This has to happen before LoadDefaultTeamTactic, which is given the value.
            info->m_nFormation[side] = (uint16_t)tm->GetTeam(side)->m_iFormation;
        }
        device->InitTeamTacticForUser(t0);
        device->LoadDefaultTeamTactic(t1, info->m_nFormation[1]);
    }
    // Teams whose strategy was edited keep it.
    for (int side = 0; side < 2; ++side) {
        const int id = info->m_nTeamID[side];
        const STeamExDatabase* ex = CDataBase::GetTeamInfo((unsigned short)id);
        // Teams without the edited mark keep the defaults set above.
        if (!ex || !ex->data[STeamExDatabase::kTacticsEdited])
            continue;
        _TeamDataBase record;
        std::memset(&record, 0, sizeof record);
        CTeam::LoadTeamInfo(id, &record);
        CTeam* team = tm->GetTeam(side);
        // Tactics are signed, so a byte of 255 is stored as -1.
        for (int k = 0; k < _TeamDataBase::kTacticCount; ++k)
            team->m_tactics[k] = (signed char)record.data[_TeamDataBase::kTactics + k];
    }
}

// Advances one step per confirmation. In kStepDone neither branch matches, so a repeated press
// cannot prepare the match twice.
void CTeamSelectionMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    CTeamMatrix* grid = Grid();
    if (m_nStep == kStepHome) {
        // Copies the whole panel, so moving the candidate afterwards does not touch the home team.
        GetMyTeamValue() = GetCurTeamValue();
        m_bConfirmSound = true;
        m_nStep = kStepAway;
        TeamValue& cur = GetCurTeamValue();
        // Moves the candidate off the home team's column: from 0 to 1, from any other column to 0.
        // A row with a single team falls back to 0.
        cur.index = cur.index != 0 ? 0 : 1;
        if (cur.index >= RowTeamCount())
            cur.index = 0;
        if (grid)
            grid->SetCurCol(cur.index);
        InitTeamInformation();
        m_nPendingAction = kPendingNone;
        PlaySound(kSoundConfirm);
    } else if (m_nStep == kStepAway) {
        GetOtherTeamValue() = GetCurTeamValue();
        m_nStep = kStepDone;
        const bool penalty = m_pMenuFactory->m_nFlow == kFlowPenaltyGame;
        // The teams have to be ready before the match state or the next menu is entered below.
        PrepareMatchTeams(m_pGame, GetMyTeamValue(), GetOtherTeamValue(), penalty);
        // The user's line-up starts again in squad order for the new teams.
        for (int i = 0; i < kLineUpEntries; ++i)
            m_pMenuFactory->m_nLineUp[i] = i;
        if (penalty) {
            if (m_pGame)
                m_pGame->SetGameState(CGameState::GS_MATCH);
        } else {
            m_pMenuFactory->ChangeMenu(108);
        }
        PlaySound(kSoundConfirm);
    }
}

void CTeamSelectionMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    CTeamMatrix* grid = Grid();
    if (m_nStep == kStepAway) {
        TeamValue& cur = GetCurTeamValue();
        cur = GetMyTeamValue();
        if (grid) {
            // The away step may have paged to another row. The grid then returns to the home
            // team's row before its column is set. The setters are given positions counted from 0,
            // unlike the getters, which count from 1.
            if (grid->GetCurRow() - 1 != cur.area) {
                grid->SetCurRow(cur.area);
                InitTeamInformation();
            }
            grid->SetCurCol(cur.index);
        }
        if (ASprite* sel = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_FLAG_SELECT))
            sel->SetCurrentAnimation(2, 2, false);
        m_nStep = kStepHome;
        m_bConfirmSound = false;
        m_nPendingAction = kPendingNone;
        m_nTouchVariant = 0;
    } else if (m_nStep == kStepMultiplayerAway) {
        // Returns to choosing the away team with the earlier away choice as the candidate.
        GetCurTeamValue() = GetOtherTeamValue();
        m_nStep = kStepAway;
        InitTeamInformation();
        m_nNextLabel = 1;
        m_nTouchVariant = 1;
        m_nPendingAction = kPendingNone;
    } else {
        // From any other step, back leaves the menu, and the destination depends on the flow.
        m_pMenuFactory->ChangeMenu(m_pMenuFactory->m_nFlow == kFlowPenaltyGame ? 11 : 130);
    }
}

void CTeamSelectionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CTeamSelectionMenu::DrawTeamInfo(CGraphics* g, int, int x, int y, TeamValue& value)
{
    if (!g || !m_pMenuFactory)
        return;
    g->m_color = 0xFFFFFFFFu;
    if (value.team >= 0)
        m_pMenuFactory->DrawFlag(g, value.team, x - 33, y + 3);
    uint16_t first = 0;
    std::memcpy(&first, value.info.data + _TeamDataBase::kTeamIdPlusOne, 2);
    // Without a chosen team the id comes from the record, which stores it plus one. An emptied
    // record gives -1, and neither name nor stars are drawn.
    const int id = value.team >= 0 ? value.team : first - 1;
    if (id < 0)
        return;
    if (CFont* f = Font(2)) {
        f->SetFontColor(0);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)id)), x, y + 59, 17);
    }
    ASprite* itf = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE);
    const int stars = CDataBase::GetTeamStarRange((unsigned short)id);
    // The row of five stars centred under the name (this program's frame 6
    // is the flag page's frame, far wider than the star row it measures).
    const int starWidth = FrameWidth(itf, 11);
    // Five stars 18 apart: with a star 16 wide the row measures 88, so it starts 44 left of x.
    const int left = x - (4 * 18 + starWidth) / 2;
    for (int k = 0; k < 5; ++k)
        Frame(itf, g, k < stars ? 11 : 13, left + 18 * k, y + 75);
}

void CTeamSelectionMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const bool mp = m_pMPManager != nullptr;
    g->m_color = (uint32_t)kFrameColour;
    g->DrawRect(9, 60, W - 18, 100);

    // The side being chosen shows the candidate and the other side its stored panel, so the
    // picture follows the cursor before anything is confirmed.
    TeamValue& left = mp ? GetMyTeamValue() : (m_nStep == kStepHome ? GetCurTeamValue() : GetMyTeamValue());
    TeamValue& right = mp ? GetOtherTeamValue() : (m_nStep == kStepAway ? GetCurTeamValue() : GetOtherTeamValue());
    DrawTeamInfo(g, 0, W / 2 - 200, 60, left);
    DrawTeamInfo(g, 1, W / 2 + 200, 60, right);

    ASprite* itf = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE);
    const int lang = m_pGame->GetLanguageIndex();
    g->m_color = 0xFFFFFFFFu;
    // The side tabs stand above the area bar (y 177), which would cut them,
    // and inside the screen's edges.
    if (lang >= 0 && lang <= 4) {
        Frame(itf, g, kLeftLabel[lang], 30, 72);
        Frame(itf, g, kRightLabel[lang], 798, 72);
    } else {
        // Language 5 has its own pair; later languages show the English one.
        const bool own = lang == 5;
        Frame(itf, g, own ? kLeftLabel[5] : kLeftLabel[0], own ? 10 : 30, own ? 73 : 72);
        Frame(itf, g, own ? kRightLabel[5] : kRightLabel[0], own ? 814 : 798, own ? 67 : 72);
    }

    const int w = FrameWidth(itf, 8);
    Frame(itf, g, 8, W / 2 - w / 2 + 23, 75);
    const int cx = W / 2 - w / 2 + 17;
    CFont* chartFont = Font(1);
    if (mp) {
        GetMyTeamValue().octagon.Paint(g, chartFont, cx, 110, (int)kHomeChartColour);
        GetOtherTeamValue().octagon.Paint(g, chartFont, cx, 110, (int)kCandidateChartColour);
    } else if (m_nStep == kStepHome) {
        GetCurTeamValue().octagon.Paint(g, chartFont, cx, 110, (int)kHomeChartColour);
    } else {
        // Both charts share one centre; the candidate's is painted second and lies over the home
        // team's.
        GetMyTeamValue().octagon.Paint(g, chartFont, cx, 110, (int)kHomeChartColour);
        GetCurTeamValue().octagon.Paint(g, chartFont, cx, 110, (int)kCandidateChartColour);
    }

    g->m_color = (uint32_t)kFrameColour;
    g->DrawLine(9, 210, W - 9, 210);

    g->m_color = 0xFFFFFFFFu;
    if (Grid()) {
        TeamValue& cur = GetCurTeamValue();
        const int perRow = FlagsPerRow();
        if (m_nSlideFrames > 0) {
            const int k = m_nSlideFrames;
            // Draws the page twice, one viewport width apart, moving left by a fifth of the width
            // per frame. With W 800 the centres are 400 and 1200 at k 5, and -240 and 560 at k 1;
            // the page then rests at 400.
            for (int centre : {W / 2 + k * W / 5 - W, W / 2 + k * W / 5})
                m_pMenuFactory->DrawFlagPageGroup(g, cur.area, cur.index, centre, kFlagPageY, perRow, true, true, true,
                                                  nullptr, false, -1, false, false);
        } else {
            // After the home step the home team's flag is marked, so the user sees which team is
            // already taken; -1 stands for no team.
            int marked = (!mp && m_nStep != kStepHome) ? GetMyTeamValue().team : -1;
            // On two phones the cursor moving the away side's team carries
            // the AWAY tag: the home side's team is marked (a team no row
            // holds while it has none).
            if (mp && &cur == &GetOtherTeamValue())
                marked = GetMyTeamValue().team >= 0 ? GetMyTeamValue().team : (int)CTeamMatrix::kNoTeam;
            m_pMenuFactory->DrawFlagPageGroup(g, cur.area, cur.index, W / 2, kFlagPageY, perRow, true, true, true,
                                              nullptr, false, marked, false, false);
        }
    }
    // Drawn after the flags, so the border lies on top of a sliding page.
    g->m_color = (uint32_t)kFrameColour;
    g->DrawRect(9, 172, W - 18, 250);
    g->m_color = 0xFFFFFFFFu;
}
