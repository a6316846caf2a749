/*
 * Shows new achievements one page at a time and then returns the game to its menus. OnEnter reads
 * the tracker's two new-achievement masks, settles on a tier and takes the lowest bit as the page.
 * GoNext clears that bit and re-enters this same screen, so OnEnter finds the next page; the loop
 * state lives in the tracker, not in the menu. When nothing is left, Finish clears the marks and
 * releases the icons, and GoBack then saves and changes the game state.
 */
#include "src/game/menus/frontend/TrophyDisplayMenu.h"

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/MyAchievement.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/MenuRegistry.h"
#include "src/system/StringInGame.h"

namespace {

// Bits 0 to 47 set. The 1ULL matters: shifting a 32-bit value by 48 would be undefined.
const uint64_t kAchievementBits = (1ULL << CTrophyDisplayMenu::kAchievements) - 1;
const unsigned kPanelFill = 0x80000000;
const unsigned kPanelOutline = 0xFF533D85;
const unsigned kGoldColour = 0xFFF38500;
const unsigned kBronzeColour = 0xFFE94100;
const int kLanguageFrench = 1;

// Ignores a null sprite and a frame outside the sheet, so an achievement id can be passed straight
// in as the frame number.
void PaintFrame(ASprite* s, CGraphics* g, int frame, int x, int y)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, 0, 0, 0);
}

}  // namespace

CTrophyDisplayMenu::CTrophyDisplayMenu(CMenuFactory* factory)
    : CMenu(factory), m_nAchievement(0), m_bGold(false), m_bFinishPending(false)
{
    m_bShowBack = false;
    m_bShowNext = false;
}

int CTrophyDisplayMenu::NameText(int id)
{
    // The ids continue after the two-text gap: id 35 gives 2169, id 36 gives 2172 and id 47 gives
    // 2183.
    if (id < 0 || id >= kAchievements)
        return -1;
    // Texts 2170 and 2171 are not achievement names.
    return 2134 + (id < 36 ? id : id + 2);
}

int CTrophyDisplayMenu::DescriptionText(int id)
{
    // Descriptions sit 50 texts after the names, gap included: id 0 gives 2184 and id 36 gives
    // 2222. The -1 has to be passed through, or a bad id would turn into text 49.
    const int name = NameText(id);
    return name < 0 ? -1 : name + 50;
}

int CTrophyDisplayMenu::LowestNew(uint64_t mask)
{
    // Bits above 47 are dropped first, so a mask holding nothing else counts as empty. A mask of
    // 0x14 gives 2.
    mask &= kAchievementBits;
    for (int i = 0; i < kAchievements; ++i)
        if (mask & (1ULL << i))
            return i;
    return -1;
}

CMyAchievement* CTrophyDisplayMenu::Tracker() const { return m_pGame ? m_pGame->GetMyAchievement() : nullptr; }

bool CTrophyDisplayMenu::InTraining() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    return d && d->GetMatchInfo()->m_nAIType == kTrainingAIType;
}

void CTrophyDisplayMenu::OnEnter()
{
    CMenu::OnEnter();
    CMyAchievement* tracker = Tracker();
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    // Without a device the difficulty is 0, which makes bronze the first choice.
    const int difficulty = d ? d->GetMatchInfo()->m_nDifficulty : 0;
    const uint64_t gold = tracker ? tracker->GetNewMask(true) & kAchievementBits : 0;
    const uint64_t bronze = tracker ? tracker->GetNewMask(false) & kAchievementBits : 0;
    m_bGold = difficulty > kGoldDifficulty;
    if (InTraining() && gold == 0)
        m_bGold = false;
    // A tier with nothing new would show a stale page: show the other
    // tier's new achievements, or leave when neither has any.
    if ((m_bGold ? gold : bronze) == 0 && (m_bGold ? bronze : gold) != 0)
        m_bGold = !m_bGold;
    const uint64_t mask = m_bGold ? gold : bronze;
    // An already loaded sheet is kept, so consecutive pages of one tier share it. The two tiers
    // use different sheets, which is why GoNext empties this slot before it switches tier.
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_TROPHY))
        m_pMenuFactory->SetMenuSprite(new ASprite(m_bGold ? "Trophies_01" : "Trophies", 1.0f, 1, false),
                                      MENU_SPRITE_TROPHY);
    const int first = LowestNew(mask);
    if (first >= 0)
        m_nAchievement = first;
    // Leaving waits for the next Update, so ChangeMenu is not called from inside OnEnter while
    // this menu is still being entered.
    m_bFinishPending = first < 0;
    m_nCursor = -1;
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->StopAll();
}

void CTrophyDisplayMenu::Update()
{
    if (m_bFinishPending) {
        // Cleared before Finish, so the exit runs once even if another Update follows.
        m_bFinishPending = false;
        Finish();
        return;
    }
    CMenu::Update();
}

void CTrophyDisplayMenu::Finish()
{
    // The marks are cleared before GoBack runs, because GoBack is where the tracker gets saved.
    if (CMyAchievement* tracker = Tracker())
        tracker->ResetNewAchievement();
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_TROPHY);
    GoBack();
}

void CTrophyDisplayMenu::GoNext()
{
    CMyAchievement* tracker = Tracker();
    if (!tracker) {
        Finish();
        return;
    }
    // With new bits 0 and 2, page 0 clears bit 0, bit 2 remains, and re-entering the screen shows
    // achievement 2. Without this clearing, OnEnter would pick the same page again.
    tracker->ResetNewAchievement((AchievementType)m_nAchievement, m_bGold);
    if ((tracker->GetNewMask(m_bGold) & kAchievementBits) != 0) {
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kScreenId);
        return;
    }
    // In training the bronze pages follow the gold ones, with their own icons.
    if (InTraining() && m_bGold && (tracker->GetNewMask(false) & kAchievementBits) != 0) {
        if (m_pMenuFactory) {
            m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_TROPHY);
            m_pMenuFactory->ChangeMenu(kScreenId);
        }
        return;
    }
    Finish();
}

// Saves and switches state but clears no marks and releases no icons; Finish does both before
// calling it.
void CTrophyDisplayMenu::GoBack()
{
    CMyAchievement* tracker = Tracker();
    int target = 0;
    if (tracker) {
        if (tracker->m_bViewAll)
            tracker->m_bViewAll = false;  // the developer view saves nothing
        else
            tracker->Save();
        target = tracker->m_nReturnScreen;
    }
    // A return screen with no registered creator could not be built, so screen 0 replaces it.
    if (!MenuRegistry::CreatorOf(target))
        target = 0;
    if (m_pGame)
        m_pGame->SetGameState(CGameState::GS_MENU);
    if (m_pMenuFactory) {
        m_pMenuFactory->m_nFlow = -1;
        m_pMenuFactory->ChangeMenu(target, 0);
    }
}

void CTrophyDisplayMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CTrophyDisplayMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    g->m_color = kPanelFill;
    g->FillRect(75, 75, 674, 345);
    g->m_color = kPanelOutline;
    g->DrawRect(75, 75, 674, 345);
    g->DrawRect(76, 76, 672, 343);
    g->m_color = 0xFFFFFFFF;
    // The achievement id doubles as the frame index in the icon sheet.
    PaintFrame(m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_TROPHY) : nullptr, g, m_nAchievement,
               W / 2 - 30, 90);
    CFont* f = Font(3);
    if (!f)
        return;
    f->SetFontColor(0);
    // The hint and the description share this font, so InitPage is repeated with the matching text
    // just before each DrawPage.
    f->InitPage(StringInGame::GetText(kHintText), 540);
    f->DrawPage(g, StringInGame::GetText(kHintText), W / 2, 315, 3, 3);
    if (CFont* big = Font(5)) {
        big->SetFontColor(5);
        big->DrawString(g, NameText(m_nAchievement), W / 2, 180, 3);
    }
    // In French the label and the number both move 90 pixels right, to 545 and 560, which keeps
    // the 15 pixels between them.
    const bool french = m_pGame->GetLanguageIndex() == kLanguageFrench;
    f->SetFontColor(5);
    f->DrawString(g, kPointsLabel, french ? 545 : 455, 210, 10);
    f->SetFontColor(0);
    // Row 1 of the table holds the gold points and row 0 the bronze ones.
    f->DrawNumber(g, kAchievementPoints[m_bGold ? 1 : 0][m_nAchievement], french ? 560 : 470, 210, 6);
    f->InitPage(StringInGame::GetText(DescriptionText(m_nAchievement)), 540);
    f->DrawPage(g, StringInGame::GetText(DescriptionText(m_nAchievement)), W / 2, 267, 3, 3);
    if (CFont* big = Font(5)) {
        big->SetFontColor(4);
        g->m_color = m_bGold ? kGoldColour : kBronzeColour;
        big->DrawString(g, m_bGold ? kGoldName : kBronzeName, 90, 90, 20);
    }
    // The button: pressed while the cursor or the finger is on it.
    const bool held = m_nCursor == 0 || m_uiHeldMask == (1u << 2);
    g->m_color = 0xFFFFFFFF;
    if (m_pMenuFactory)
        m_pMenuFactory->FillRoundRect(g, 365, 352, 124, 50, held ? 0xFFF0B020 : 0xFF1F7A3A);
    f->SetFontColor(0);
    f->DrawString(g, kButtonText, W / 2, 380, 3);
    g->m_color = 0xFFFFFFFF;
}
