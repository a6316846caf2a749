/*
 * Shows six languages as flagged rows and applies the one picked. Entering the screen resets the
 * selection and loads the first text table and the extra fonts, so the rows can be drawn before a
 * language is chosen. Drawing takes each row's position from one helper, and pressing an item
 * leads to GoNext, which stores the choice, reloads the texts and moves the game to the splash
 * state.
 */
#include "src/game/menus/frontend/LanguageMenu.h"

#include "engine/murv/src/SoundManager.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

// Both tables are indexed by row, and GoNext uses that same row index as the language number, so
// moving an entry also changes what its row selects.
const int CLanguageMenu::kNameText[kItems] = {240, 241, 242, 243, 244, 245};
const int CLanguageMenu::kFlagTeam[kItems] = {411, 10, 0, 7, 12, 41};

namespace {
const int kScreenId = 41;
const unsigned kPanelColour = 0xFF533D85;
const int kLanguageChinese = 6;
}  // namespace

CLanguageMenu::CLanguageMenu(CMenuFactory* factory) : CMenu(factory)
{
    m_nItemCount = kItems;
    m_bShowBack = false;
    m_bShowNext = false;
}

void CLanguageMenu::OnEnter()
{
    CMenu::OnEnter();
    // With -1 no row is lit by the cursor and GoNext returns without doing anything.
    m_nCursor = -1;
    m_bShowTicker = false;
    m_nTouchVariant = 0;
    m_nItemCount = kItems;
    m_bShowBack = false;
    m_bShowNext = false;
    // The language names in their own scripts, then the first table.
    if (CGlobal* global = GetGlobal())
        global->InitMUILanguageStr();
    if (m_pGame)
        m_pGame->SetLanguageIndex(0);
    StringInGame::Load(0);
    CFont::LoadFontCS();
    CFont::LoadFontAR();
}

void CLanguageMenu::GoNext()
{
    if (!m_pGame || m_nCursor < 0 || m_nCursor >= kItems)
        return;
    const int language = m_nCursor;
    m_bShowTicker = true;
    m_pGame->SetLanguageIndex(language);
    if (CTournament* store = m_pGame->GetTournament()) {
        // The tournament store takes the new language before SaveSetting, so the saved settings
        // include it.
        store->SetLanguage((char)language);
        store->SaveSetting();
    }
    StringInGame::Load(language);
    if (language == kLanguageChinese) {
        for (int i = 0; i < 3; ++i)
            if (CFont* f = Font(i))
                f->UpdateStringSize(0);
    } else {
        CFont::FreeFontKO();
    }
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->SetVolume(kOnVolume);
    m_pGame->SetGameState(CGameState::GS_SPLASH);
}

void CLanguageMenu::RowPlace(int item, int& x, int& y) const
{
    int rx = 60, ry = 95;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(kScreenId, 1, rx, ry);
    // Items 0-2 fill the left column and 3-5 the right. With the default reference point (60, 95),
    // item 4 lands at x = 60 + 377 = 437 and y = 95 + 75 * 1 = 170.
    x = item < 3 ? rx : rx + 377;
    y = ry + kRowStep * (item % 3);
}

void CLanguageMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame || !m_pMenuFactory)
        return;
    const int W = m_pGame->GetViewportWidth();
    int px = 9, py = 43;
    m_pMenuFactory->GetReferencePoint(kScreenId, 0, px, py);
    g->m_color = kPanelColour;
    g->FillRect(px, py, W - 2 * px, 370);
    CFont* f = Font(5);
    for (int i = 0; i < kItems; ++i) {
        int x = 0, y = 0;
        RowPlace(i, x, y);
        const bool selected = i == m_nCursor || i == m_nHeldItem;
        m_pMenuFactory->FillRoundRect(g, x, y, kRowW, kRowH, selected ? 0xFFF0B020 : 0xFF1E4C8C);
        g->m_color = 0xFFFFFFFF;
        m_pMenuFactory->DrawFlag(g, kFlagTeam[i], x + 10, y + 6);
        if (!f)
            continue;
        f->SetFontColor(0);
        unsigned short* arabic = nullptr;
        // The last row prefers the name prepared by InitMUILanguageStr in OnEnter. If it is null
        // or empty, the row falls back to its ordinary text id.
        if (i == 5 && GetGlobal())
            arabic = GetGlobal()->GetLanguageName(0);
        if (arabic && arabic[0])
            f->DrawStringAR(g, reinterpret_cast<const short*>(arabic), x + 220, y + kRowH / 2, 3);
        else
            f->DrawString(g, kNameText[i], x + 220, y + kRowH / 2, 3);
    }
    g->m_color = 0xFFFFFFFF;
}
