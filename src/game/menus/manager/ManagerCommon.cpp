/*
 * Answers which career or competition is running, turns a menu flow value into the match ruler
 * behind it, and draws the texts, numbers and player rows that the career screens share. Nothing
 * is cached: the queries ask CTournament again on each call, so an answer holds only until the
 * current tournament changes. FlowRuler rests on FlowComponent, which rests on CurType.
 * DrawClubPlayerRow expects the array that ClubFormationFlags fills, so that has to run first.
 * CDragSteps is the one type here that keeps state between calls.
 */
#include "src/game/menus/manager/ManagerCommon.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/system/Touchpad.h"

namespace ManagerScreens {

// The cast gives null both when no tournament is current and when it is of another class, so
// callers test the pointer instead of checking the type first.
CMasterLeague* MasterLeague() { return dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament()); }

CBecomeLegend* BecomeLegend() { return dynamic_cast<CBecomeLegend*>(CTournament::GetCurTournament()); }

CComposeMatchRuler* Career() { return dynamic_cast<CComposeMatchRuler*>(CTournament::GetCurTournament()); }

// This asks GetTournament, while the casts above ask GetCurTournament, so a matching type alone
// does not promise that a cast succeeds.
int CurType()
{
    CTournament* t = CTournament::GetTournament();
    return t ? t->GetCurTourType() : -1;
}

int HubScreen()
{
    const int type = CurType();
    // Any other type, including the -1 for no tournament, ends at the competition hub.
    return type == kTypeMasterLeague ? kHub : type == kTypeBecomeLegend ? kLegendHub : kCompetitionHub;
}

int FlowComponent(int flow)
{
    // The subtractions rely on the Flow values being consecutive and in the order of the
    // components: flow 17 in a master league gives 1, and so does flow 28 in a legend career. The
    // national cup, flow 30, would come out as 3, so it takes its enumerator by name.
    const int type = CurType();
    if (type == kTypeMasterLeague && flow >= kFlowLeague && flow <= kFlowChampionCup)
        return flow - kFlowLeague;
    if (type == kTypeBecomeLegend && flow >= kFlowHeroLeague && flow <= kFlowHeroNationalCup)
        return flow == kFlowHeroNationalCup ? (int)CCalendar::MATCH_NATIONAL_CUP : flow - kFlowHeroLeague;
    return -1;
}

IMatchRuler* FlowRuler(int flow)
{
    const int c = FlowComponent(flow);
    CComposeMatchRuler* career = Career();
    // Component 0 is a real one, so the test is for >= 0. The career pointer is tested separately
    // because it comes from a cast that can fail.
    if (c >= 0 && career)
        return career->GetTypeRuler((CCalendar::MATCH_TYPE)c);
    return CTournament::GetCurTournament();
}

void SeasonText(char* out, size_t size, int season, int language, bool spaced)
{
    if (!out || size == 0)
        return;
    const char* format = language == 2 ? (spaced ? "%d / %d" : "%d/%d") : (spaced ? "%d - %d" : "%d-%d");
    // The season is an index counted from 2010: season 3 gives "2013-2014". A buffer that is too
    // small gets a shortened but still terminated text.
    std::snprintf(out, size, format, season + 2010, season + 2011);
}

// Without a game the language counts as 0, which sends the drawing code down its plain C
// formatting branch.
int Language(CGame* game) { return game ? game->GetLanguageIndex() : 0; }

void DrawTextNumber(CGame* game, CFont* f, CGraphics* g, int textId, int number, int x, int y, int anchor)
{
    CompDraw::TextNumber(game, f, g, textId, number, x, y, anchor);
}

void DrawRating(CGame* game, CFont* f, CGraphics* g, int tenths, int x, int y, int anchor)
{
    if (!f || !g)
        return;
    // FormatBuffer is given no text: it depends on the FormatMultiLanguageStr call just before it,
    // so nothing may be formatted between the two. A rating of 67 splits into 6 and 7.
    if (Language(game) > 4) {
        if (CGlobal* global = GetGlobal()) {
            global->FormatMultiLanguageStr("%d%c%d", tenths / 10, '.', tenths % 10);
            CompDraw::FormatBuffer(game, f, g, x, y, anchor);
        }
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d%s%d", tenths / 10, CompDraw::Text(1861), tenths % 10);
    f->DrawStringEN(g, buf, x, y, anchor, false, false);
}

void DrawNumber(CFont* f, CGraphics* g, int n, int x, int y, int anchor)
{
    if (!f || !g)
        return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    f->DrawString(g, buf, x, y, anchor);
}

bool ValidTeam(int team) { return team >= 0 && team < CMenuFactory::kTeamCount; }

// Compares the finger with the height of the last counted step, so slow movement adds up over
// several calls. With step 14 and a mark at 100, y 110 returns 0; y 115 returns 1 and moves the
// mark to 115. One call reports one step at most, however far the finger jumped. The step must be
// positive, and x is written only when a step is reported.
int CDragSteps::Update(CTouchpad* pad, int left, int top, int right, int bottom, int step, int* x)
{
    if (!pad || !pad->IsPressed()) {
        m_bDragging = false;
        return 0;
    }
    const stTouchPoint p = pad->GetPoint();
    if (!m_bDragging) {
        m_bDragging = true;
        m_nDragY = p.y;
        return 0;
    }
    // Leaving the area pauses the drag without ending it: the mark stays, and a finger that comes
    // back is measured from there.
    if (p.x < left || p.x > right || p.y < top || p.y > bottom)
        return 0;
    const int dy = p.y - m_nDragY;
    if (dy > -step && dy < step)
        return 0;
    m_nDragY = p.y;
    if (x)
        *x = p.x;
    return dy < 0 ? -1 : 1;
}

}  // namespace ManagerScreens

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/RulerRecords.h"

namespace ManagerScreens {

void ClubFormationFlags(CGame* game, int team, int out[11])
{
    // The output is cleared first, so each early return below leaves eleven zeros and not stale
    // flags.
    for (int i = 0; i < 11; ++i)
        out[i] = 0;
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (!device || !tm || !ValidTeam(team))
        return;
    _TeamDataBase info;
    CDataBase::LoadTeamInfo(team, &info);
    int formation = info.Formation();
    if (formation < 0 || formation >= 24)
        formation = 0;
    const _TeamFormation* rec = device->GetTeamFormationInfo(formation);
    if (!rec)
        return;
    // The helper writes into this larger scratch array, never into the caller's eleven entries;
    // the first eleven are copied afterwards.
    int flags[32] = {};
    tm->GetPlyDetailPosFlagFromTeamFormation(flags, const_cast<_TeamFormation*>(rec));
    for (int i = 0; i < 11; ++i)
        out[i] = flags[i];
}

// Rows 0 to 10 take their position from the formation. Later rows take the player's own, and
// player 9999 takes heroPositions when that is not negative. An id of 0xFFFF marks an empty row
// and draws nothing.
void DrawClubPlayerRow(CGame* game, CMenuFactory*, CFont* f, CGraphics* g, int row, int x, int y,
                       const PlayerGoalAssist& p, int team, const int formation[11], int heroPositions,
                       bool cards, bool scrollName, bool groupColours)
{
    if (!f || !g || p.playerId == 0xFFFF)
        return;
    int flags = 0;
    if (row >= 0 && row <= 10)
        flags = formation[row];
    else if (p.playerId == 9999 && heroPositions >= 0)
        flags = heroPositions;
    else if (CPlayerInfo* info = CDataBase::GetPlayer((short)p.playerId))
        flags = info->PositionFlags();
    const int lang = Language(game);
    unsigned colour = 0;
    if (groupColours) {
        CAIManager* ai = game ? game->GetAIManager() : nullptr;
        CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
        const int base = tm ? tm->GetBasePosFlagFromDetailPos(flags) : 0;
        // The first matching mask wins, so a base with bits 0 and 6 set takes the colour of bit 0.
        // The four masks do not overlap and together cover the low 16 bits; 0 means no group, and
        // the colour is left alone.
        colour = (base & 1) ? 0xFF333300 : (base & 0x403E) ? 0xFF0096FF : (base & 0x3C0) ? 0xFF00FF00
                 : (base & 0xBC00) ? 0xFFFF0000 : 0;
    }
    f->SetFontColor(0);
    if (colour)
        g->m_color = colour;
    f->DrawString(g, CTeamManager::GetPosTextIndex(flags, 1), x, lang > 5 ? y - 1 : y, 4);
    // Back to white, so the group colour tints the position name only.
    g->m_color = 0xFFFFFFFF;
    _PlayerDataBase record;
    CTeam::LoadPlayerDataBase(p.playerId, &record, team);
    DrawNumber(f, g, record.data[_PlayerDataBase::kShirtNumber], x + 70, y, 1);
    char name[24];
    std::snprintf(name, sizeof name, "%.16s", record.Name());
    if (scrollName)
        DrawScrollingText(g, name, x + 100, y, 90, 20, f, 4 | 16);
    else
        f->DrawString(g, name, x + 100, y, 4);
    // A scrolling name sits in a 90 pixel box, so the number columns move 70 pixels left: goals at
    // x + 260 instead of x + 330, red cards at x + 550 instead of x + 620.
    const int col = scrollName ? x + 260 : x + 330;
    DrawNumber(f, g, p.goals, col, y, 1);
    DrawNumber(f, g, p.assists, col + 70, y, 1);
    DrawRating(game, f, g, p.GetRealScore(), col + 150, y, 1);
    if (cards) {
        DrawNumber(f, g, p.yellowTotal, col + 230, y, 1);
        DrawNumber(f, g, p.redTotal, col + 290, y, 1);
    }
}

}  // namespace ManagerScreens
