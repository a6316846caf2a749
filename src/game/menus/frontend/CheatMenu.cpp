/*
 * Runs a paged grid of developer buttons and keeps player and ball positions in a small binary
 * file. A press arrives as m_nCursor and is carried out at the start of DrawItems, which then puts
 * the cursor back to -1 so that it runs once. Button and page together give an entry number, and
 * RunEntry acts on that number. Saving and loading rely on the same record order, side 0, side 1,
 * then the ball, so both gather the players through one helper.
 */
#include "src/game/menus/frontend/CheatMenu.h"

#include <cstring>
#include <vector>

#include "src/game/GameMatchHost.h"
#include "src/game/MyAchievement.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Stream.h"

// RunEntry raises this and OnEnter lowers it, so here it stays set after the panel closes, until
// the panel is entered again.
bool g_bPVCheat = false;

// The index is the entry number that RunEntry switches on, so inserting a caption shifts the later
// cases: "FPS" must stay at 16 and "Save" at 86. Entries 88 and 89 are blank because those numbers
// turn the page.
const char CCheatMenu::kCheatTitle[kEntries][kCaptionSize] = {
    "Throw-in", "Goal Kick", "Corner Kick", "Free Kick", "Penalty Kick", "Penalty Shootout", "Half Match",
    "Kick Off", "Red Card", "Yellow Card", "Injury", "Do Foul", "1:0 to 90 min", "0:1 to 90 min",
    "0:0 to 90 min", "Interface", "FPS", "Team A", "Team B", "All Trainings", "Exit", "101", "102", "103",
    "104", "105", "106", "107", "108", "109", "110", "111", "112", "113", "114", "115", "116", "117", "118",
    "119", "120", "121", "122", "123", "124", "125", "126", "201", "202", "203", "204", "205", "206", "207",
    "208", "209", "210", "211", "212", "213", "214", "215", "216", "301", "302", "303", "401", "402", "403",
    "404", "405", "406", "407", "501", "502", "503", "504", "601", "602", "603", "604", "605", "606", "607",
    "701", "702", "Save", "Load", "", "", "111_1", "History", "Trophies"};

namespace {

const char* const kSceneFile = "101.bin";

CTeamManager* Teams(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

// The 22 players in the AI manager's order: side 0's eleven, then side 1's.
std::vector<CPlayer*> ScenePlayers(CGame* game)
{
    // A null player still takes its slot, which keeps record numbers tied to side and slot. A
    // missing team shortens the list instead, and both callers refuse a count other than 22.
    std::vector<CPlayer*> out;
    CTeamManager* tm = Teams(game);
    for (int side = 0; tm && side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        for (int slot = 0; team && slot < 11; ++slot)
            out.push_back(team->GetPlayer(slot));
    }
    return out;
}

void PutI32(uint8_t* p, int32_t v)
{
    // Writes the low byte first whatever the host's byte order; 1000 (0x3E8) becomes E8 03 00 00.
    // The unsigned cast keeps the shift well defined for negative coordinates.
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(((uint32_t)v >> (8 * i)) & 0xFF);
}

int32_t GetI32(const uint8_t* p)
{
    // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more cannot
    // overflow a signed int. FE FF FF FF comes back as -2.
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

}  // namespace

CCheatMenu::CCheatMenu(CMenuFactory* factory) : CMenu(factory), m_nPage(0), m_nSide(0) { m_nItemCount = 100; }

void CCheatMenu::OnEnter()
{
    m_nPage = 0;
    m_nSide = 0;
    m_nCursor = -1;
    m_nItemCount = 100;
    g_bPVCheat = false;
}

void CCheatMenu::OnItemPressed()
{
    // Cursor values 0-20 are grid buttons and depend on the page; 88 and 89 are page turns and do
    // not. On page 4, button 10 gives entry 94, which RunEntry's range check drops.
    const int c = m_nCursor;
    if (c >= 0 && c < kButtons)
        RunEntry(EntryOf(c));
    else if (c == kPrevPage || c == kNextPage)
        RunEntry(c);
}

void CCheatMenu::RunEntry(int e)
{
    if (e < 0 || e >= kEntries)
        return;
    // These are the entries captioned "101" to "702", plus "111_1".
    if ((e >= 21 && e <= 85) || e == 90)
        g_bPVCheat = true;
    bool panelOnly = false;
    switch (e) {
    case 16:
        if (m_pGame && m_pGame->GetMatchHost())
            m_pGame->GetMatchHost()->m_flags.showFrameRate ^= 1;
        break;
    case kTeamA:
    case kTeamB:
        m_nSide = e == kTeamA ? 0 : 1;
        panelOnly = true;
        break;
    case 86:
        SaveScene(kSceneFile);
        break;
    case 87:
        LoadScene(kSceneFile);
        break;
    case kPrevPage:
        if (m_nPage > 0)
            --m_nPage;
        panelOnly = true;
        break;
    case kNextPage:
        if (m_nPage < kLastPage)
            ++m_nPage;
        panelOnly = true;
        break;
    case 91:
        if (CTournament* t = CTournament::GetTournament())
            for (int i = 0; i < 22; ++i)
                t->SetChallengeResult(i, 0);
        break;
    case 92:
        if (m_pGame && m_pGame->GetMyAchievement())
            m_pGame->GetMyAchievement()->CheatViewTrophies();
        break;
    default:
        // Staging a situation or a scene belongs to the match's own test
        // tools; the panel only records that a scene was asked for.
        break;
    }
    // Entries that only change the panel leave the pause state alone. The others end here,
    // including those with no case of their own.
    if (!panelOnly && m_pGame && m_pGame->GetAIManager())
        m_pGame->GetAIManager()->SetPaused(0, 0);
}

bool CCheatMenu::ParseScene(const uint8_t* data, size_t size, int32_t out[kSceneRecords][3])
{
    // The exact size keeps the reads in bounds: the last one starts at 12 * 22 + 8 = 272 and ends
    // at byte 275.
    if (!data || size != (size_t)kSceneSize)
        return false;
    for (int r = 0; r < kSceneRecords; ++r)
        for (int k = 0; k < 3; ++k)
            out[r][k] = GetI32(data + 12 * r + 4 * k);
    return true;
}

bool CCheatMenu::SaveScene(const char* name)
{
    const std::vector<CPlayer*> players = ScenePlayers(m_pGame);
    CFootBall* ball = m_pGame && m_pGame->GetAIManager() ? m_pGame->GetAIManager()->GetFootBall() : nullptr;
    // Checked before the file is opened for writing, so a match without a full line-up does not
    // touch an existing scene.
    if (players.size() != 22 || !ball)
        return false;
    uint8_t image[kSceneSize] = {};
    for (int r = 0; r < kSceneRecords; ++r) {
        M3DXVector3 p = r < 22 ? (players[r] ? players[r]->m_Move.m_vPos : M3DXVector3()) : ball->GetPosition();
        PutI32(image + 12 * r, p.x);
        PutI32(image + 12 * r + 4, p.y);
        PutI32(image + 12 * r + 8, p.z);
    }
    CFileStream f;
    if (!f.OpenMacOtherPath(name, STREAM_WRITE))
        return false;
    const bool ok = f.Write(image, kSceneSize) == kSceneSize;
    f.Close();
    return ok;
}

bool CCheatMenu::LoadScene(const char* name)
{
    CFileStream f;
    if (!f.OpenMacOtherPath(name, STREAM_READ))
        return false;
    // One byte more than a scene tells a longer file from a scene.
    uint8_t image[kSceneSize + 1] = {};
    const int n = f.Read(image, kSceneSize + 1);
    f.Close();
    int32_t pos[kSceneRecords][3];
    if (n < 0 || !ParseScene(image, (size_t)n, pos))
        return false;
    // The file is fully parsed and the match checked before the first SetPosition, so a failure
    // cannot leave only some of the players moved.
    const std::vector<CPlayer*> players = ScenePlayers(m_pGame);
    CFootBall* ball = m_pGame && m_pGame->GetAIManager() ? m_pGame->GetAIManager()->GetFootBall() : nullptr;
    if (players.size() != 22 || !ball)
        return false;
    for (int r = 0; r < 22; ++r)
        if (players[r]) {
            M3DXVector3 v;
            v.x = pos[r][0];
            v.y = pos[r][1];
            v.z = pos[r][2];
            players[r]->SetPosition(v);
        }
    M3DXVector3 b;
    b.x = pos[22][0];
    b.y = pos[22][1];
    b.z = pos[22][2];
    ball->SetPosition(b);
    return true;
}

void CCheatMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (m_nCursor != -1) {
        OnItemPressed();
        m_nCursor = -1;
    }
    CFont* f = Font(2);
    auto button = [&](int x, int y, unsigned fill, const char* caption) {
        g->m_color = fill;
        g->FillRect(x, y, 220, 30);
        g->m_color = 0xFF000000;
        g->DrawRect(x, y, 220, 30);
        if (f && caption) {
            f->SetFontColor(0);
            f->DrawString(g, const_cast<char*>(caption), x + 110, y + 15, 3);
        }
    };
    // Three columns, filled row by row: button 4 is column 1, row 1, at x 305, y 100. The last
    // page stops early, after entry 92.
    for (int n = 0; n < kButtons; ++n) {
        const int e = EntryOf(n);
        if (e >= kEntries)
            break;
        unsigned fill = m_nCursor == n ? 0xC0FF0000 : 0xC0FFFF00;
        if (e == 22 || e == 41 || e == 55 || (e >= 77 && e <= 83))
            fill = 0xFF0FF0F0;
        button(60 + 245 * (n % 3), 55 + 45 * (n / 3), fill, kCheatTitle[e]);
    }
    button(187, 370, 0xC0FFFF00, "Last");
    button(447, 370, 0xC0FFFF00, "Next");
    g->m_color = 0xFFFFFFFF;
}
