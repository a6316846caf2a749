/*
 * Shows the competition trophies as a scrolling list per category and as a detail page with a
 * turning 3D cup. Category, list position and trophy index are kept in step by SelectCup, which
 * also reloads the model, so input handlers go through it instead of setting the trophy
 * themselves. The base class's m_nTouchVariant tells the two pages apart: 0 is the list, 1 the
 * detail page. Won flags come from the tournament store and decide the icons, the cup's texture
 * and whether winner details are drawn.
 */
#include "src/game/menus/frontend/TrophiesMenu.h"

#include <cstdio>
#include <memory>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/CupRender.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

const int CTrophiesMenu::kTrophiesName[kCategoryCount] = {1926, 1918, 2068};
// Number of entries in use in each row of kCupIndex. The rows are padded with 0, which is also a
// real trophy index (the first cup of the second category), so the end of a row can be told from
// this count alone.
const int CTrophiesMenu::kCupCount[kCategoryCount] = {12, 6, 7};
const int CTrophiesMenu::kCupIndex[kCategoryCount][kCupSlots] = {
    {1, 6, 7, 9, 8, 10, 11, 12, 13, 27, 14, 15},
    {0, 16, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0},
    {20, 21, 22, 23, 24, 25, 26, 0, 0, 0, 0, 0},
};
// Indexed by trophy, not by list position: trophy 8 uses model 10 and trophy 9 uses model 9.
// Trophies 17 to 19 have model 0 and appear in no category.
const int CTrophiesMenu::kTrophyMesh[kTrophyCount] = {1,  2,  3,  4,  5,  6,  7,  8,  10, 9,  11, 12, 13, 14,
                                                      24, 25, 15, 0,  0,  0,  16, 17, 18, 19, 20, 21, 22, 23};
const int CTrophiesMenu::kTournamentName[kTrophyCount] = {47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
                                                          57, 58, 59, 60, 61, 62, 63, 1409, 1703, 1702,
                                                          64, 65, 66, 67, 68, 69, 70, 71};

namespace {

const int kTitleInCompetition = 2083;
const int kTitleText = 1834;
const int kNotWonText = 236;
const int kMatchLengthLabel = 99;
const int kDifficultyLabel = 100;
const int kHiddenMatchLengthText = 256;
const unsigned kFrameColour = 0xFF533D85;
const int kLanguageJapanese = 14;

// Cup icons of the "Trophies" sheet (after the 48 achievement icons).
const int kCupIconWon = 48;
const int kCupIconNotWon = 49;

ASprite* Slot(CMenuFactory* f, MENU_ASPRITE s) { return f ? f->GetMenuSprite(s) : nullptr; }

// A missing sheet or a frame outside it draws nothing.
void PaintFrame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

// The remainder of a negative number is negative in C++, so n is added before the second
// remainder: Wrap(-1, 12) gives 11 and Wrap(12, 12) gives 0. An n of zero gives 0 instead of
// dividing by it.
int Wrap(int v, int n) { return n > 0 ? ((v % n) + n) % n : 0; }

// Two nested rectangles make a border two pixels thick. The colour stays set afterwards, so
// callers choose their own before drawing on.
void Outline(CGraphics* g, int x, int y, int w, int h, unsigned colour)
{
    g->m_color = colour;
    g->DrawRect(x, y, w, h);
    g->DrawRect(x + 1, y + 1, w - 2, h - 2);
}

}  // namespace

CTrophiesMenu::CTrophiesMenu(CMenuFactory* factory)
    : CMenu(factory), m_nCupAngle(0), m_bCupWon(false), m_nCategory(0), m_nTrophy(1), m_nFirstCup(0), m_aWon{},
      m_bDragging(false), m_nDragRefY(0), m_nLoadedModel(-1)
{
    m_nItemCount = kCategoryCount;
}

// Defined here because the header merely forward-declares the mesh and texture classes, and
// unique_ptr needs the complete types to delete them.
CTrophiesMenu::~CTrophiesMenu() {}

// --- Tables ------------------------------------------------------------------------------

void CTrophiesMenu::CupMeshName(int modelNumber, char* out, int size)
{
    std::snprintf(out, (size_t)size, "%02d.mesh", modelNumber);
}

void CTrophiesMenu::CupTextureName(int modelNumber, char* out, int size)
{
    std::snprintf(out, (size_t)size, "pvr/%02d.pvr", modelNumber);
}

// True for models below 12 except 6, and for 15.
bool CTrophiesMenu::ScalesUV(int modelNumber) { return (modelNumber < 12 && modelNumber != 6) || modelNumber == 15; }

void CTrophiesMenu::CupPlacement(int trophy, int& scale, int& ty)
{
    // Scale and height (metres, 16.16) by trophy index.
    const int kM21 = -137625, kM19 = -124518, kM18 = -117965;
    // Defaults for trophies without a case of their own; a case overrides one or both. The heights
    // are about -2.1, -1.9 and -1.8 metres in 16.16, so trophy 15 gets scale 45 at -1.9 while
    // trophy 14 gets 33 at the default -2.1.
    scale = 21;
    ty = kM21;
    switch (trophy) {
    case 11: case 12: case 13: scale = 27; break;
    case 14: case 24: scale = 33; break;
    case 15: case 22: scale = 45; ty = kM19; break;
    case 16: case 17: ty = kM19; break;
    case 20: ty = kM18; break;
    case 21: scale = 45; ty = kM18; break;
    case 23: scale = 61; break;
    case 25: case 26: scale = 27; ty = kM18; break;
    case 27: scale = 45; break;
    default: break;
    }
}

int CTrophiesMenu::TrophyNameText(int trophy)
{
    return (trophy >= 0 && trophy < kTrophyCount) ? kTournamentName[trophy] : -1;
}

// Lengths 0 to 3 map to texts 22 to 25. Anything outside 0 to 4 gives -1, which the detail page
// takes as no text to draw.
int CTrophiesMenu::MatchLengthText(int length)
{
    if (length == 4)
        return kHiddenMatchLengthText;
    return (length >= 0 && length < 4) ? 22 + length : -1;
}

int CTrophiesMenu::DifficultyText(int difficulty) { return (difficulty >= 0 && difficulty < 5) ? 26 + difficulty : -1; }

bool CTrophiesMenu::HasTrophy(int trophy) const
{
    CTournament* store = m_pGame ? m_pGame->GetTournament() : nullptr;
    return store && trophy >= 0 && trophy < kTrophyCount && store->HasTrophy(trophy);
}

// --- Entering and selecting -----------------------------------------------------------

void CTrophiesMenu::OnEnter()
{
    // OnExit releases this sheet, so it is created again on entry when its place is empty.
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_TROPHY))
        m_pMenuFactory->SetMenuSprite(new ASprite("Trophies", 1.0f, 1, false), MENU_SPRITE_TROPHY);
    // Back from the news reader the page and the cup stay; only the model
    // is loaded again.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kNewsReader) {
        // m_bCupWon is still set from the earlier visit, so LoadCup also brings back the texture
        // of a won cup.
        LoadCup(kTrophyMesh[m_nTrophy]);
        return;
    }
    CMenu::OnEnter();
    m_nItemCount = kCategoryCount;
    m_nPendingAction = kPendingNone;
    m_nFirstCup = 0;
    m_nCategory = 0;
    m_nTrophy = kCupIndex[0][0];
    // The list reads these flags while drawing, so they reflect the store as it was on entry.
    for (int i = 0; i < kTrophyCount; ++i)
        m_aWon[i] = HasTrophy(i) ? 1 : 0;
    // Must come before LoadCup, which loads the texture on the strength of this flag.
    m_bCupWon = HasTrophy(m_nTrophy);
    m_nCursor = 0;
    m_nTouchVariant = 0;
    m_bShowBack = true;
    m_bShowNext = false;
    m_bDragging = false;
    LoadCup(kTrophyMesh[m_nTrophy]);
}

// Frees the model and its textures but leaves category, trophy and page alone, which the return
// from the news reader relies on.
void CTrophiesMenu::OnExit()
{
    m_pCupMesh.reset();
    m_pCupTexture.reset();
    m_pSilhouette.reset();
    m_nLoadedModel = -1;
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_TROPHY);
}

// Any position is accepted and wrapped within the category: in the six-cup category, 6 selects the
// first cup and -1 the last. The won flag is refreshed before loading because LoadCup depends on
// it.
void CTrophiesMenu::SelectCup(int position, bool playSound)
{
    const int count = kCupCount[m_nCategory];
    m_nFirstCup = Wrap(position, count);
    m_nTrophy = kCupIndex[m_nCategory][m_nFirstCup];
    m_bCupWon = HasTrophy(m_nTrophy);
    LoadCup(kTrophyMesh[m_nTrophy]);
    if (playSound && m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX(kSoundChange, 0, 0);
}

// Moving up advances the list: the rows shift up and the next cup becomes the first.
void CTrophiesMenu::OnItemMoveUp() { SelectCup(m_nFirstCup + 1, true); }

void CTrophiesMenu::OnItemMoveDown() { SelectCup(m_nFirstCup - 1, true); }

// Here the cursor is a category number, with 3 wrapping to 0. The list returns to its first cup
// even if the category is unchanged, but the sound plays on a change.
void CTrophiesMenu::OnItemMoveLeft()
{
    const int category = Wrap(m_nCursor, kCategoryCount);
    const bool changed = category != m_nCategory;
    m_nCategory = category;
    SelectCup(0, changed);
}

// Here the cursor is a row offset from the first visible cup: with first cup 3 and cursor 2,
// position 5 is selected. On the list this also opens the detail page and swaps the back button
// for the next button.
void CTrophiesMenu::OnItemMoveRight()
{
    SelectCup(m_nFirstCup + m_nCursor, true);
    if (!IsDetailPage()) {
        m_nTouchVariant = 1;
        m_bShowBack = false;
        m_bShowNext = true;
    }
}

// On the detail page this returns to the list and restores its buttons, leaving the selected cup
// as it was. On the list, a cursor one past the last category acts as back; other values choose a
// category.
void CTrophiesMenu::GoNext()
{
    if (IsDetailPage()) {
        m_nTouchVariant = 0;
        m_bShowBack = true;
        m_bShowNext = false;
        m_nPendingAction = kPendingNone;
        return;
    }
    if (m_nCursor == kCategoryCount) {
        GoBack();
        return;
    }
    m_nCategory = Wrap(m_nCursor, kCategoryCount);
    SelectCup(0, true);
}

// Leads to the hub of the running career type, or to the game modes screen for other types.
void CTrophiesMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    CTournament* store = m_pGame ? m_pGame->GetTournament() : nullptr;
    const int type = store ? store->GetCurTourType() : -1;
    m_pMenuFactory->ChangeMenu(type == CL_MASTER_LEAGUE ? kMasterHub
                               : type == CL_BECOME_LEGEND ? kLegendHub
                                                          : kGameModeScreen);
}

void CTrophiesMenu::Update()
{
    CMenu::Update();
    if (!IsDetailPage())
        UpdateTouchTeamPage();
}

void CTrophiesMenu::UpdateTouchTeamPage()
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    // A new press anywhere sets the reference height; whether the finger is over the rows is
    // checked when it moves.
    if (pad->IsNewPress()) {
        m_bDragging = true;
        m_nDragRefY = p.y;
        return;
    }
    if (!pad->IsPressed()) {
        m_bDragging = false;
        return;
    }
    int x2 = 0, y2 = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(25, 2, x2, y2);
    // Only a finger moving over the cup rows drags the list.
    if (!m_bDragging || p.x < x2 + 180 || p.x > x2 + 616 || p.y < y2 + 37 || p.y > y2 + 37 + kRowStep * kRows)
        return;
    // The move must exceed 40 pixels: from y 200, 240 does nothing and 241 goes back one cup. The
    // reference then follows the finger, so a long drag steps repeatedly, by at most one cup per
    // update.
    if (p.y - m_nDragRefY > kDragThreshold) {
        OnItemMoveDown();
        m_nDragRefY = p.y;
    } else if (m_nDragRefY - p.y > kDragThreshold) {
        OnItemMoveUp();
        m_nDragRefY = p.y;
    }
}

// --- The cup ---------------------------------------------------------------------------

void CTrophiesMenu::LoadCup(int modelNumber)
{
    // The old cup is dropped first, so a failed load leaves no mesh and model -1 instead of
    // showing the previous cup under a new name.
    m_pCupMesh.reset();
    m_pCupTexture.reset();
    m_nLoadedModel = -1;
    char name[32];
    CupMeshName(modelNumber, name, sizeof(name));
    std::unique_ptr<CM3DXMesh> mesh(new CM3DXMesh());
    // The loader answers 0 on success and a negative code on failure.
    if (mesh->Load(name, m_pDevice, static_cast<CM3DTexture2*>(nullptr), false) < 0) {
        // The static flag limits the message to the first failure of the run, whichever model it
        // was.
        static bool s_logged = false;
        if (!s_logged)
            std::printf("trophies: no cup model %s\n", name);
        s_logged = true;
        return;
    }
    if (ScalesUV(modelNumber)) {
        // The mesh hands out a copy of its texture coordinates; they are
        // written back scaled and the copy is freed.
        if (std::unique_ptr<M3DXVector2f[]> uv{mesh->GetUVBuffer()}) {
            for (int i = 0; i < mesh->m_nVertexCount; ++i) {
                uv[i].x *= 0.0625f;
                uv[i].y *= 0.0625f;
            }
            mesh->SetUVBuffer(uv.get());
        }
    }
    // The member takes the mesh once loading and scaling are finished, so drawing does not meet a
    // half-prepared model.
    m_pCupMesh = std::move(mesh);
    m_nLoadedModel = modelNumber;
    if (m_bCupWon) {
        CupTextureName(modelNumber, name, sizeof(name));
        m_pCupTexture = CupRender::LoadTexture(name);
    }
}

void CTrophiesMenu::Draw3D()
{
    if (IsDetailPage())
        RenderCup();
}

// The texture pointer, not the won flag, decides the look, so a won cup whose texture failed to
// load is drawn as a silhouette too. The silhouette texture is made once and kept until OnExit.
// The angle advances 40 steps per draw, so a full turn takes a little over 102 draws.
void CTrophiesMenu::RenderCup()
{
    int scale = 21, ty = 0;
    CupPlacement(m_nTrophy, scale, ty);
    const bool textured = m_pCupTexture != nullptr;
    if (!textured && m_pCupMesh && !m_pSilhouette)
        m_pSilhouette = CupRender::MakeSilhouetteTexture();
    CupRender::Draw(m_pGame, m_pCupMesh.get(), textured ? m_pCupTexture.get() : m_pSilhouette.get(), textured,
                    scale, ty, m_nCupAngle);
    // One turn is 4096 steps; the angle stays within one turn.
    m_nCupAngle = (m_nCupAngle + kAngleStep) % kAnglePerTurn;
}

// --- Drawing -----------------------------------------------------------------------------

void CTrophiesMenu::DrawTitle(CGraphics* g)
{
    CTournament* store = m_pGame ? m_pGame->GetTournament() : nullptr;
    CMenu::DrawTitle(g, store && store->IsInTournament() ? kTitleInCompetition : kTitleText);
}

void CTrophiesMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory)
        return;
    int x0 = 0, y0 = 0;
    m_pMenuFactory->GetReferencePoint(25, 0, x0, y0);
    CFont* f = Font(5);
    for (int i = 0; i < kCategoryCount; ++i) {
        const bool current = i == m_nCategory;
        m_pMenuFactory->FillRoundRect(g, x0 - 5, y0 + 25 + 75 * i, 330, 56, current ? 0xF0F0B020 : 0xD0533D85);
        if (f) {
            f->SetFontColor(current ? 4 : 0);
            g->m_color = 0xFF101010;
            f->DrawString(g, kTrophiesName[i], x0 + 163, y0 + 41 + 75 * i + 12, 3);
        }
    }
    g->m_color = 0xFFFFFFFF;
    if (IsDetailPage())
        DrawCupDetail(g, 0, false);
    else
        DrawCupList(g, 0, false);
    g->m_color = 0xFFFFFFFF;
}

void CTrophiesMenu::DrawCupList(CGraphics* g, int, bool)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x7 = 0, y7 = 0;
    m_pMenuFactory->GetReferencePoint(25, 1, x1, y1);
    m_pMenuFactory->GetReferencePoint(25, 2, x2, y2);
    m_pMenuFactory->GetReferencePoint(25, 7, x7, y7);
    g->m_color = 0xA0000000;
    g->FillRect(x1 + 160, y1 + 20, 474, 371);
    Outline(g, x1 + 160, y1 + 20, 474, 371, kFrameColour);
    // The list's arrows: the previous cup above, the next one below.
    g->m_color = 0xFFF0C020;
    g->FillTriangle(x7 + 268, y7 + 36, x7 + 300, y7 + 36, x7 + 284, y7 + 20);
    g->FillTriangle(x7 + 268, y7 + 350, x7 + 300, y7 + 350, x7 + 284, y7 + 366);
    ASprite* arrows = Slot(m_pMenuFactory, MENU_SPRITE_INTERFACE);
    ASprite* icons = Slot(m_pMenuFactory, MENU_SPRITE_TROPHY);
    CFont* f = Font(3);
    const int count = kCupCount[m_nCategory];
    for (int k = 0; k < kRows && k < count; ++k) {
        // Rows run on past the end of the category: with 12 cups and first cup 10, the five rows
        // show positions 10, 11, 0, 1 and 2.
        const int position = Wrap(m_nFirstCup + k, count);
        const int trophy = kCupIndex[m_nCategory][position];
        const int y = y2 + 37 + kRowStep * k;
        g->m_color = 0xFFFFFFFF;
        PaintFrame(icons, g, m_aWon[trophy] ? kCupIconWon : kCupIconNotWon, x2 + 190, y);
        if (f) {
            f->SetFontColor(0);
            f->DrawString(g, TrophyNameText(trophy), x2 + 240, y + 24, 6);
        }
        g->m_color = 0xFFFFFFFF;
        PaintFrame(arrows, g, 9, x2 + 589, y + 5);
        g->m_color = kFrameColour;
        g->DrawLine(x2 + 180, y2 + 71 + kRowStep * k + 20, x2 + 616, y2 + 71 + kRowStep * k + 20);
    }
}

void CTrophiesMenu::DrawCupDetail(CGraphics* g, int, bool)
{
    int x1 = 0, y1 = 0, x3 = 0, y3 = 0;
    m_pMenuFactory->GetReferencePoint(25, 1, x1, y1);
    m_pMenuFactory->GetReferencePoint(25, 3, x3, y3);
    g->m_color = 0x60000000;
    g->FillRect(x1 + 160, y1 + 20, 474, 371);
    Outline(g, x1 + 160, y1 + 20, 474, 371, kFrameColour);
    g->m_color = kFrameColour;
    g->DrawLine(x1 + 180, y1 + 61 + 20, 826, 101 + 20);
    ASprite* icons = Slot(m_pMenuFactory, MENU_SPRITE_TROPHY);
    g->m_color = 0xFFFFFFFF;
    PaintFrame(icons, g, m_bCupWon ? kCupIconWon : kCupIconNotWon, x1 + 190, y1 + 30);
    CFont* name = Font(5);
    if (name) {
        name->SetFontColor(5);
        name->DrawString(g, TrophyNameText(m_nTrophy), 461, 71 + 10, 6);
    }
    CFont* f = Font(3);
    if (!f)
        return;
    f->SetFontColor(0);
    // A cup not won has no winner to report, so the page ends after the notice.
    if (!m_bCupWon) {
        // Left of the cup, in the column the winner's details use.
        const int y = y1 + (m_pGame && m_pGame->GetLanguageIndex() == kLanguageJapanese ? 73 : 76) + 40;
        f->InitPage(StringInGame::GetText(kNotWonText), 190);
        f->DrawPage(g, StringInGame::GetText(kNotWonText), x1 + 193, y, 20, 3);
        return;
    }
    CTournament* store = m_pGame ? m_pGame->GetTournament() : nullptr;
    if (!store)
        return;
    const STrophyInfo info = store->GetTrophyInfo(m_nTrophy);
    const int x = x3 + 168;
    // An id outside the team table skips the name and flag; match length and difficulty are still
    // shown.
    if (info.teamId < CMenuFactory::kTeamCount) {
        if (const char* team = CDataBase::GetTeamName(info.teamId))
            f->DrawString(g, const_cast<char*>(team), x, y3 + 55, 6);
        m_pMenuFactory->DrawFlag(g, info.teamId, x3 + 164, y3 - 10);
    }
    f->SetFontColor(5);
    f->DrawString(g, kMatchLengthLabel, x, y3 + 85, 6);
    f->SetFontColor(0);
    const int length = MatchLengthText(info.matchLength);
    // An unknown length leaves its label without a value; difficulty below works the same way.
    if (length >= 0)
        f->DrawString(g, length, x, y3 + 115, 6);
    f->SetFontColor(5);
    f->DrawString(g, kDifficultyLabel, x, y3 + 145, 6);
    f->SetFontColor(0);
    const int difficulty = DifficultyText(info.difficulty);
    if (difficulty >= 0)
        f->DrawString(g, difficulty, x, y3 + 175, 6);
}
