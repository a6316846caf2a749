/*
 * Runs the screen on which three clubs of the chosen league offer the hero a contract. OnEnter
 * makes new offers and raises the popup when the factory's m_ucOfferRegen is set; otherwise
 * m_nOfferIndex keeps those of the last visit. Offers are held as indices into the league's group,
 * and GetTeamIDFromIdx turns them into team ids. While the popup stands, View, GoNext and GoBack
 * do nothing. Viewing a club passes through m_nViewing to Update, while GoNext signs the hero and
 * moves on to the hub.
 */
#include "src/game/menus/hero/BALOfferSelectionMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// Text ids indexed by the hero's m_nLook2; DrawItems falls back to the first entry for a value
// outside 0 to 4.
const int CBALOfferSelectionMenu::STR_LEAN_CONTENT[5] = {1320, 1530, 1531, 1532, 1533};

namespace {

const int kTitle = 1575;
const int kPopupHeader = 1580, kPopupText = 2101, kOk = 238, kClubButton = 1545, kRankLabel = 1566;
const int kFootText[3] = {1537, 1536, 2126};
const int kHeroLabels[8] = {1567, 1568, 1569, 1570, 1571, 1572, 1573, 1574};
const unsigned kSoundConfirm = 374;
// The touch area of the popup's button, edges included. The plate is drawn 40 pixels further in at
// the sides and 30 at top and bottom, so a tap just beside it still counts: x 326 to 544 reacts,
// the plate covers 366 to 504.
const int kPopupLeft = 326, kPopupRight = 544, kPopupTop = 256, kPopupBottom = 374;
const int kOfferRanges[3][2] = {{5, 7}, {8, 10}, {11, 12}};
const unsigned kFrameColour = 0xFF533D85;
// Buttons: white labels on dark plates (over 5:1), a light rim around them.
const unsigned kButtonColour = 0xFF533D85, kButtonLitColour = 0xFF7058B0, kButtonRimColour = 0xFFE0E0E8;

}  // namespace

CBALOfferSelectionMenu::CBALOfferSelectionMenu(CMenuFactory* factory)
    : CMenu(factory), m_nOfferIndex{-1, -1, -1}, m_bGenerated(0), m_pCareer(nullptr), m_nNameScroll(0),
      m_nViewing(-1), m_bPopupDismissed(1)
{
}

int CBALOfferSelectionMenu::Group() const
{
    // Callers use the result as a row of kFlagIndexGroups, so a missing career or a league outside
    // 0 to 15 becomes -1 instead of an index.
    const int g = m_pCareer ? m_pCareer->GetHero().m_nChosenLeague : -1;
    return (g >= 0 && g < 16) ? g : -1;
}

int CBALOfferSelectionMenu::GetTeamIDFromIdx(int index) const
{
    const int g = Group();
    // Column 2 is one more than the number of usable indices: with 21 there, 0 to 19 pass and 20
    // is refused. Column 1 is the team id of index 0, so index 5 in a group starting at 40 is team
    // 45.
    if (g < 0 || index < 0 || index + 1 >= CBecomeLegend::kFlagIndexGroups[g][2])
        return -1;
    return index + CBecomeLegend::kFlagIndexGroups[g][1];
}

bool CBALOfferSelectionMenu::HasRoom(int index) const
{
    const int team = GetTeamIDFromIdx(index);
    if (team < 0)
        return false;
    _TeamDataBase info;
    std::memset(&info, 0, sizeof info);
    CDataBase::LoadTeamInfo(team, &info);
    return info.data[_TeamDataBase::kPlayerCount] < kFullSquad;
}

void CBALOfferSelectionMenu::GenAndCheckOfferTeam()
{
    m_nOfferIndex[0] = m_nOfferIndex[1] = m_nOfferIndex[2] = -1;
    if (!m_pCareer)
        return;
    // GenFirstOffer names all three indices at once, so one full club discards the whole draw. The
    // limit of kMaxDraws ends the loop in a league where a range has no club with room.
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        int a = 0, b = 0, c = 0;
        m_pCareer->GenFirstOffer(a, b, c);
        if (HasRoom(a) && HasRoom(b) && HasRoom(c)) {
            m_nOfferIndex[0] = a;
            m_nOfferIndex[1] = b;
            m_nOfferIndex[2] = c;
            m_bGenerated = 1;
            return;
        }
    }
    // Clubs with full squads everywhere the draw looks: each offer takes the
    // first club of its range with room, else any other club of the league.
    const int g = Group();
    const int count = g >= 0 ? CBecomeLegend::kFlagIndexGroups[g][2] - 1 : 0;
    for (int k = 0; k < kOffers; ++k) {
        // Looks only at the offers before k, which are already settled; it keeps one club from
        // making two offers when the league-wide search reaches into another range.
        auto taken = [this, k](int i) {
            for (int j = 0; j < k; ++j)
                if (m_nOfferIndex[j] == i)
                    return true;
            return false;
        };
        // Both loops also test m_nOfferIndex[k], so they stop once the offer is filled, and the
        // second does nothing if the first found a club. If 8, 9 and 10 are full, the second offer
        // takes the lowest index in the league that has room and is not taken.
        for (int i = kOfferRanges[k][0]; i <= kOfferRanges[k][1] && m_nOfferIndex[k] < 0; ++i)
            if (!taken(i) && HasRoom(i))
                m_nOfferIndex[k] = i;
        for (int i = 0; i < count && m_nOfferIndex[k] < 0; ++i)
            if (!taken(i) && HasRoom(i))
                m_nOfferIndex[k] = i;
    }
    m_bGenerated = 1;
}

void CBALOfferSelectionMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bPopupDismissed = 1;
    m_bShowNext = true;
    m_bShowBack = true;
    m_nItemCount = kOffers;
    m_nCursor = 0;
    m_nViewing = -1;
    m_nNameScroll = 0;
    m_bGenerated = 0;
    m_nTouchVariant = 0;
    CTournament* store = CTournament::GetTournament();
    m_pCareer = store ? store->GetBecomeLegend() : nullptr;
    // Update clears this flag before it opens the viewer, so coming back skips both the draw and
    // the popup. The career's m_nOfferTeam then keeps its team ids too, with -1 for an offer
    // without a club.
    if (m_pMenuFactory && m_pMenuFactory->m_ucOfferRegen) {
        m_bPopupDismissed = 0;
        GenAndCheckOfferTeam();
        if (m_pCareer)
            for (int k = 0; k < kOffers; ++k)
                m_pCareer->m_nOfferTeam[k] = GetTeamIDFromIdx(m_nOfferIndex[k]);
    }
}

void CBALOfferSelectionMenu::Update()
{
    CMenu::Update();
    // View only notes the choice; the change of menu waits until the base update has run.
    // Resetting m_nViewing first makes it happen once per request.
    if (m_nViewing >= 0 && m_pMenuFactory && m_bPopupDismissed) {
        m_nViewing = -1;
        // Coming back from the viewer keeps these offers.
        m_pMenuFactory->m_ucOfferRegen = 0;
        m_pMenuFactory->ChangeMenu(kViewer);
    }
}

void CBALOfferSelectionMenu::UpdateTouchpad()
{
    // With the popup open the base handling is left out, so the rows and buttons behind it do not
    // react. A finger down inside the button's area is enough; no release is awaited.
    if (m_bPopupDismissed) {
        CMenu::UpdateTouchpad();
        return;
    }
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || !pad->IsPressed())
        return;
    const stTouchPoint p = pad->GetPoint();
    if (p.x >= kPopupLeft && p.x <= kPopupRight && p.y >= kPopupTop && p.y <= kPopupBottom) {
        m_bPopupDismissed = 1;
        CompDraw::Sound(m_pGame, kSoundConfirm);
    }
}

void CBALOfferSelectionMenu::OnItemMoveDown()
{
    // A tapped row leaves its number minus one in the cursor.
    if (m_nCursor < -1 || m_nCursor + 1 >= kOffers)
        m_nCursor = 0;
    else
        m_nCursor += 1;
}

void CBALOfferSelectionMenu::View(int offer)
{
    // An offer without a club has index -1 and cannot be viewed. For the others m_nFlow becomes
    // 51, 52 or 53, which tells the offers apart.
    if (!m_bPopupDismissed || !m_pMenuFactory || offer < 0 || offer >= kOffers || m_nOfferIndex[offer] < 0)
        return;
    m_nViewing = offer;
    m_pMenuFactory->m_nFlow = kFlowView0 + offer;
}

void CBALOfferSelectionMenu::GoNext()
{
    if (!m_bPopupDismissed || !m_pMenuFactory || !m_pCareer)
        return;
    if (m_nCursor < 0 || m_nCursor >= kOffers)
        return;
    const int index = m_nOfferIndex[m_nCursor];
    const int club = GetTeamIDFromIdx(index);
    CTournament* store = CTournament::GetTournament();
    if (club < 0 || !store)
        return;
    // Comes before the writes to the hero below: a negative slot or kTeamFull means the club took
    // no one, and the player stays on this screen to choose again.
    const int slot = store->InsertBaLHeroToTeam(club, false, false);
    if (slot < 0 || slot == CTournament::kTeamFull)
        return;
    m_pMenuFactory->m_nFlow = kFlowOffers;
    CBecomeLegendPlayer& hero = m_pCareer->GetHero();
    hero.m_nAcceptedOffer = (uint8_t)index;
    hero.m_nClubTeam = club;
    hero.GetPlayerInfo()->SetCurTeam(club);
    hero.GetPlayerInfo()->SetDbTeam(club);
    hero.GetPlayerInfo()->SetId(CBecomeLegend::kHeroId);
    hero.m_nClubSlot = (uint8_t)slot;
    m_pCareer->Init(GetLeagueTypeFromeId((unsigned short)club), (unsigned short)club);
    // The new signing starts in his club's eleven, so that he plays (and
    // counts) from his club's first match on.
    if (!hero.m_bInClubLineup) {
        // The returned slot replaces the one from InsertBaLHeroToTeam only if the flag is set
        // after the call; otherwise the first slot stays.
        const int starter = store->BaLHeroJoinMainLineup(false);
        if (hero.m_bInClubLineup)
            hero.m_nClubSlot = (uint8_t)starter;
    }
    m_pMenuFactory->ChangeMenu(kHub);
}

void CBALOfferSelectionMenu::GoBack()
{
    if (!m_bPopupDismissed || !m_pMenuFactory)
        return;
    // Another league may be picked next, so the following entry must draw anew instead of keeping
    // indices that belonged to the old group.
    m_pMenuFactory->m_ucOfferRegen = 1;
    m_pMenuFactory->ChangeMenu(kLeagueChoice);
}

void CBALOfferSelectionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBALOfferSelectionMenu::DrawTeamFlag(CGraphics* g, int index, int x, int y)
{
    const int team = GetTeamIDFromIdx(index);
    if (team >= 0 && m_pMenuFactory)
        m_pMenuFactory->DrawFlag(g, team, x, y);
}

void CBALOfferSelectionMenu::DrawHeroName(CGraphics* g, const char* name, int x, int y, int width, int height)
{
    CFont* f = Font(3);
    if (!f || !name)
        return;
    char text[CBecomeLegendPlayer::kNameSize + 1];
    std::snprintf(text, sizeof text, "%s", name);
    f->UpdateStringSize(text, false);
    const int w = f->GetMeasuredWidth();
    if (w <= width) {
        f->DrawString(g, text, x, y, 20);
        return;
    }
    // Clipped as on the hero's card: 30 pixels past the width, so the
    // first letters show from the first frame on.
    g->SetClip(x, y - 5, width + 30, height + 10);
    f->DrawString(g, text, x + width - m_nNameScroll, y, 20);
    g->ResetClip();
    // The text starts at x + width and has left the area once the scroll reaches width plus its
    // own width. For a width of 130 and a text of 200 the last step is 330, where its right end
    // lies at x; then it starts over.
    if (++m_nNameScroll > width + w)
        m_nNameScroll = 0;
}

void CBALOfferSelectionMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory)
        return;
    CFont* f = Font(3);
    // The three offers.
    for (int k = 0; k < kOffers; ++k) {
        const int y = 80 + 110 * k;
        const int team = GetTeamIDFromIdx(m_nOfferIndex[k]);
        g->m_color = k == m_nCursor ? 0xFF7058B0 : kFrameColour;
        g->DrawRect(20, y, 420, 100);
        if (team < 0)
            continue;
        g->m_color = 0xFFFFFFFFu;
        DrawTeamFlag(g, m_nOfferIndex[k], 30, y + 10);
        if (f) {
            f->SetFontColor(0);
            ::DrawScrollingText(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)team)), 110, y + 20, 80, 20, f, 20);
            // The shown rank is the index plus 2, so offers drawn from 5 to 7 appear as 7 to 9.
            CompDraw::TextNumber(m_pGame, f, g, kRankLabel, m_nOfferIndex[k] + 2, 110, y + 50, 20);
        }
        const int stars = CDataBase::GetTeamStarRange((unsigned short)team);
        for (int s = 0; s < 5; ++s) {
            g->m_color = s < stars ? 0xFFFFD040u : 0xFF606060u;
            g->FillRect(210 + 20 * s, y + 55, 14, 14);
        }
        // The white label stands on a dark plate with a light rim; the
        // chosen club's plate is lit.
        g->m_color = k == m_nCursor ? kButtonLitColour : kButtonColour;
        g->FillRect(330, y + 25, 100, 50);
        g->m_color = kButtonRimColour;
        g->DrawRect(330, y + 25, 100, 50);
        if (f) {
            f->SetFontColor(0);
            f->DrawString(g, kClubButton, 380, y + 50, 3);
        }
    }
    // The hero's profile.
    g->m_color = kFrameColour;
    g->DrawRect(460, 70, 374, 340);
    if (m_pCareer && f) {
        const CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        f->SetFontColor(0);
        for (int i = 0; i < 8; ++i)
            f->DrawString(g, kHeroLabels[i], 480, 90 + 40 * i, 20);
        const int vx = 650;
        DrawHeroName(g, hero.m_name, vx, 90, 130, 30);
        char text[64];
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName(hero.m_nNation)), vx, 130, 20);
        std::snprintf(text, sizeof text, "%d", hero.m_nAge);
        f->DrawString(g, text, vx, 170, 20);
        const int pos = CTeamManager::GetPosTextIndex(hero.m_nPositions, 1);
        if (pos >= 0)
            f->DrawString(g, pos, vx, 210, 20);
        std::snprintf(text, sizeof text, "%d cm", hero.m_nHeight);
        f->DrawString(g, text, vx, 250, 20);
        std::snprintf(text, sizeof text, "%d kg", hero.m_nWeight);
        f->DrawString(g, text, vx, 290, 20);
        // Foot and build values from a save file may lie outside their tables.
        const int foot = hero.m_nLook1;
        f->DrawString(g, kFootText[(foot >= 0 && foot < 3) ? foot : 2], vx, 330, 20);
        const int lean = hero.m_nLook2;
        f->DrawString(g, STR_LEAN_CONTENT[(lean >= 0 && lean < 5) ? lean : 0], vx, 370, 20);
    }
    // Drawn last so that it covers the offers and the profile.
    if (!m_bPopupDismissed) {
        g->m_color = 0xE0000000u;
        g->FillRect(220, 120, 414, 270);
        g->m_color = kFrameColour;
        g->DrawRect(220, 120, 414, 270);
        if (f) {
            f->SetFontColor(5);
            f->DrawString(g, kPopupHeader, 427, 140, 3);
            char* text = StringInGame::GetText(kPopupText);
            f->SetFontColor(0);
            f->InitPage(text, 270);
            f->DrawPage(g, text, 427, 200, 3, 3);
        }
        g->m_color = kButtonColour;
        g->FillRect(kPopupLeft + 40, kPopupTop + 30, kPopupRight - kPopupLeft - 80, 58);
        g->m_color = kButtonRimColour;
        g->DrawRect(kPopupLeft + 40, kPopupTop + 30, kPopupRight - kPopupLeft - 80, 58);
        if (f) {
            f->SetFontColor(0);
            f->DrawString(g, kOk, (kPopupLeft + kPopupRight) / 2, kPopupTop + 59, 3);
        }
    }
}
