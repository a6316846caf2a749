/*
 * Lets the player edit the game's settings, from the title or from a paused match. OnEnter picks
 * the list of rows for the situation, and ReadLiveValues fills two arrays with the current
 * settings: the values being edited and a copy to fall back on. A step left or right changes the
 * edited value, and UpdateOption applies most kinds to the running game straight away. GoNext
 * stores the edited values through Save, while GoBack puts the copy back through BackToDefault.
 * Rows are positions in the list but values are indexed by kind, so GetItem has to translate
 * between the two.
 */
#include "src/game/menus/frontend/OptionsMenu.h"

#include <algorithm>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Online/RSSUtility.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/MyAchievement.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/StringInGame.h"
#include "src/system/TouchScreen.h"
#include "src/system/VarsManager.h"

// One row per kind, indexed by the kind number: first the count of values, then the text id of the
// name, then one text id per value. In row 0 the count is 4 and the name is 139, so value 2 shows
// text 24. The zeros are padding, and the count is what keeps them from being used as texts.
// Reordering the rows would break the lists in FillItemList.
const int COptionsMenu::kMenuItemText[kKindCount][11] = {
    {4, 139, 22, 23, 24, 25, 0, 0, 0, 0, 0},
    {5, 140, 26, 27, 28, 29, 30, 0, 0, 0, 0},
    {6, 141, 240, 241, 242, 243, 244, 245, 0, 0, 0},
    {4, 1907, 1389, 1390, 1391, 1392, 0, 0, 0, 0, 0},
    {4, 1908, 1389, 1390, 1391, 1392, 0, 0, 0, 0, 0},
    {4, 1909, 1389, 1390, 1391, 1392, 0, 0, 0, 0, 0},
    {8, 1393, 1394, 1395, 1396, 2256, 2257, 2258, 2259, 2255, 0},
    {2, 1705, 1389, 1923, 0, 0, 0, 0, 0, 0, 0},
    {2, 1846, 2254, 2252, 0, 0, 0, 0, 0, 0, 0},
    {2, 1538, 1540, 1539, 0, 0, 0, 0, 0, 0, 0},
    {2, 1935, 1389, 1923, 0, 0, 0, 0, 0, 0, 0},
    {2, 2405, 1389, 1923, 0, 0, 0, 0, 0, 0, 0},
    {2, 2317, 1389, 1923, 0, 0, 0, 0, 0, 0, 0},
    {2, 2131, 2129, 2130, 0, 0, 0, 0, 0, 0, 0},
};

namespace {

// Name of the touch option under control scheme 0 and 1.
const int kTouchOptionName[2] = {1935, 2389};
const int kTitleText = 2264;
const int kTickerSwitchedOnText = 2247;
const int kTouchModeFirstOption = 15;
const int kTouchModePlain = 1;
const int kLegendTourType = 19;
const int kControlModeLegend = 1;

// Row placement of the table (the touch layout has the arrows' rectangles).
const int kRowTop = 50;
// Rows are 48 high, so a step of 54 leaves a gap of 6 between them; the first three start at 50,
// 104 and 158.
const int kRowStep = 54;
const int kRowX = 20;
const int kRowWidth = 814;
const int kRowHeight = 48;
const int kLeftArrowX = 445;
const int kRightArrowX = 700;

ASprite* Slot(CMenuFactory* f, MENU_ASPRITE s) { return f ? f->GetMenuSprite(s) : nullptr; }

void PaintFrame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    // A missing sprite or a frame number outside the sheet draws nothing, so callers may pass the
    // result of Slot unchecked.
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

COptionsMenu::COptionsMenu(CMenuFactory* factory)
    : CMenu(factory), m_bPenaltyGame(false), m_bTrainingForm(false), m_nValue{}, m_nDefault{}, m_nItems{},
      m_nItemNum(0), m_nPage(0), m_bLanguageChanged(false), m_bTickerOffAtEntry(false),
      m_nTouchOptionName(kTouchOptionName[0]), m_bDefaultFirstOption(false), m_bDefaultSecondOption(false)
{
    // The title list is filled in already here, so that the item accessors have a valid list
    // before OnEnter chooses the real one.
    m_nItemNum = FillItemList(LIST_TITLE, m_nItems);
    m_nItemCount = m_nItemNum;
}

// --- Item accessors ----------------------------------------------------------------------

int COptionsMenu::GetItem(int item)
{
    // Turns a position in the whole list, not on the page, into a kind. Positions outside the list
    // give -1, which the other accessors test before they index the table.
    if (item < 0 || item >= m_nItemNum)
        return -1;
    return m_nItems[item];
}

int COptionsMenu::GetItemText(int item)
{
    const int kind = GetItem(item);
    if (kind < 0)
        return -1;
    // The touch option is the one kind whose name is not fixed: it follows the control scheme
    // through NameTouchOption.
    return kind == KIND_TOUCH_OPTION ? m_nTouchOptionName : kMenuItemText[kind][1];
}

int COptionsMenu::GetItemValueCount(int item)
{
    const int kind = GetItem(item);
    // The -1 for a missing item fails the same "<= 0" test in the move methods as an empty count
    // would.
    return kind < 0 ? -1 : kMenuItemText[kind][0];
}

int COptionsMenu::GetItemValue(int item)
{
    const int kind = GetItem(item);
    return kind < 0 ? -1 : m_nValue[kind];
}

int COptionsMenu::GetItemValueText(int item)
{
    const int kind = GetItem(item);
    if (kind < 0)
        return -1;
    const int v = m_nValue[kind];
    // A value past the count would pick up padding or run off the row, so it has no text and
    // DrawItems leaves the value blank.
    if (v < 0 || v >= kMenuItemText[kind][0])
        return -1;
    return kMenuItemText[kind][2 + v];
}

void COptionsMenu::SetItemValue(int item, int value)
{
    const int kind = GetItem(item);
    if (kind < 0)
        return;
    const int count = kMenuItemText[kind][0];
    // A count of zero would divide by zero below. With a count of 4, a step left from 0 gives -1,
    // whose remainder is -1, and adding 4 makes it 3; a step right from 3 gives 4, which becomes
    // 0.
    if (count <= 0)
        return;
    // Any step left or right of the range wraps round.
    m_nValue[kind] = ((value % count) + count) % count;
}

// Copies the kinds of one list, in screen order, and returns how many there are. The caller's
// array must have room for the longest list, the title's 11 entries. The numbers are row numbers
// of kMenuItemText, so 3 is the row named by text 1907. Kinds 0, 1, 2 and 7 are offered from the
// title only. A list without a case gets the title's.
int COptionsMenu::FillItemList(ItemList list, int* kinds)
{
    static const int kTitle[] = {0, 1, 2, 3, 4, 5, 7, 9, 8, 10, 11};
    static const int kPenalty[] = {3, 4, 5, 8};
    static const int kTraining[] = {3, 4, 5, 8, 11, 6};
    static const int kLegend[] = {3, 4, 5, 9, 8, 10, 11, 6, 13, 12};
    static const int kInGame[] = {3, 4, 5, 9, 8, 10, 11, 6, 12};
    const int* src = kTitle;
    int n = (int)(sizeof(kTitle) / sizeof(int));
    switch (list) {
    case LIST_PENALTY_GAME: src = kPenalty; n = (int)(sizeof(kPenalty) / sizeof(int)); break;
    case LIST_TRAINING: src = kTraining; n = (int)(sizeof(kTraining) / sizeof(int)); break;
    case LIST_LEGEND: src = kLegend; n = (int)(sizeof(kLegend) / sizeof(int)); break;
    case LIST_IN_GAME: src = kInGame; n = (int)(sizeof(kInGame) / sizeof(int)); break;
    default: break;
    }
    for (int i = 0; i < n; ++i)
        kinds[i] = src[i];
    return n;
}

COptionsMenu::ItemList COptionsMenu::ChooseItemList(bool fromPause, bool penaltyGame, bool trainingForm,
                                                    bool legendControlMode1)
{
    // The first match wins, so the order of the tests matters: from the title the other flags are
    // ignored, and a paused penalty game gets its own list even if the training flag is set too.
    if (!fromPause)
        return LIST_TITLE;
    if (penaltyGame)
        return LIST_PENALTY_GAME;
    if (trainingForm)
        return LIST_TRAINING;
    if (legendControlMode1)
        return LIST_LEGEND;
    return LIST_IN_GAME;
}

// --- Live state -------------------------------------------------------------------------

bool COptionsMenu::FromPause() const { return m_pMenuFactory && m_pMenuFactory->m_nFlow == kFromPauseFlow; }

// Only the existence of the manager counts here. The networked test in OnEnter is separate and
// also looks at the network mode.
bool COptionsMenu::InMultiplayer() const { return CMultiPlayerManager3::GetMultiPlayerManager3() != nullptr; }

int COptionsMenu::ControlMode() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    // Without a game, an AI manager or a device the mode is 0, so the settings kept for mode 1 are
    // then left alone.
    return d ? d->GetControlMode() : 0;
}

int COptionsMenu::ControlScheme() const
{
    CTouchScreen* t = m_pGame ? m_pGame->GetTouchScreen() : nullptr;
    // The clamp keeps the result usable as an index into the two touch option names: a stored
    // scheme of 3 counts as 1.
    return t ? Clamp(t->m_nControlScheme, 0, 1) : 0;
}

// Reads the scheme from the touch screen and not from the edited value, so it has to be called
// after the scheme has been set there.
void COptionsMenu::NameTouchOption() { m_nTouchOptionName = kTouchOptionName[ControlScheme()]; }

// Gathers the current value of each kind, from the running game where it holds one and from the
// stored settings otherwise, with 0 where the owner is missing. The result goes into both the
// edited values and the copy used for cancelling, so calling this in the middle of an edit would
// lose the state to go back to.
void COptionsMenu::ReadLiveValues()
{
    CTournament* store = m_pGame ? m_pGame->GetTournament() : nullptr;
    CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr;
    CTouchScreen* touch = m_pGame ? m_pGame->GetTouchScreen() : nullptr;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const MainSetting* s = store ? &store->GetMainSetting() : nullptr;
    const bool mode1 = ControlMode() == kControlModeLegend;

    int v[kKindCount] = {};
    v[KIND_MATCH_LENGTH] = m_pGame ? m_pGame->GetMatchLength() : 0;
    v[KIND_DIFFICULTY] = m_pGame ? m_pGame->GetDifficulty() : 0;
    v[KIND_LANGUAGE] = store ? store->GetLanguage() : 0;
    // The division rounds down, so a volume between two steps shows as the lower one. Cancelling
    // writes back whole steps as well.
    v[KIND_MUSIC] = sound ? sound->m_nMusicVolume / kVolumeStep : 0;
    v[KIND_VOICE] = sound ? sound->m_nVoiceVolume / kVolumeStep : 0;
    v[KIND_EFFECTS] = sound ? sound->m_nSfxVolume / kVolumeStep : 0;
    // The camera has two stored settings, chosen by the control mode. Save makes the same choice,
    // and the two must agree or one mode's camera would overwrite the other's.
    v[KIND_CAMERA] = s ? (mode1 ? s->cameraModeMatch1 : s->cameraMode) : 0;
    v[KIND_NEWS_TICKER] = m_pGame && m_pGame->IsNewsFeedEnabled() ? 1 : 0;
    v[KIND_CONTROL_SCHEME] = ControlScheme();
    // In multiplayer the player switch is forced to 0 before it is read, so the row and its
    // fallback both start at 0. Save leaves the stored setting untouched in that case.
    if (m_pGame && InMultiplayer())
        m_pGame->SetMatchPlayerSwitch(0);
    v[KIND_PLAYER_SWITCH] = m_pGame ? m_pGame->GetMatchPlayerSwitch() : 0;
    // One row serves two settings: the accelerometer option under scheme 0 and the floating stick
    // under scheme 1.
    if (touch)
        v[KIND_TOUCH_OPTION] = (v[KIND_CONTROL_SCHEME] == 0 ? touch->m_bAccelOption : touch->m_bFloatingStick) ? 1 : 0;
    v[KIND_SPRINT_BUTTON] = s ? s->sprintButton : 0;
    v[KIND_STOPPAGE_SCENES] = (device && !(FromPause() && m_bTrainingForm)) ? device->GetMatchInfo()->m_bStoppageScenes : 0;
    v[KIND_CONTROL_MODE_OPTION] = s ? s->optionByte18 : 0;
    // A value outside its kind's range (a damaged save) shows as the first one.
    for (int k = 0; k < kKindCount; ++k) {
        if (v[k] < 0 || v[k] >= kMenuItemText[k][0])
            v[k] = 0;
        // The corrected value goes into the fallback too: a stored 5 for a kind with 4 values
        // becomes 0 in both arrays, and cancelling then applies 0.
        m_nValue[k] = m_nDefault[k] = v[k];
    }
    // Both touch settings are remembered here because the row's value covers only the one
    // belonging to the current scheme. BackToDefault needs the two of them.
    m_bDefaultFirstOption = touch && touch->m_bAccelOption;
    m_bDefaultSecondOption = touch && touch->m_bFloatingStick;
    NameTouchOption();
    if (s)
        g_bEnableOrientation = s->orientation != 0;
}

void COptionsMenu::OnEnter()
{
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlayMusic(kMenuMusic, true);
    // OnExit releases this sheet, so it must be created before the early return below, or a return
    // from the news reader would have no background.
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SETTINGS4))
        m_pMenuFactory->SetMenuSprite(new ASprite("menu_2011\\MenuBG_Settings4", SCALE_LEVEL_X, 1, false),
                                      MENU_SPRITE_SETTINGS4);
    // Back from the news reader the edits in progress stay.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kNewsReader)
        return;
    CMenu::OnEnter();
    m_nPage = 0;
    if (m_pSprite) {
        m_pSprite->SetCurrentAnimation(0, 4, true);
        m_pSprite->SetCurrentAnimation(1, 5, true);
    }
    const bool fromPause = FromPause();
    CTournament* store = m_pGame ? m_pGame->GetTournament() : nullptr;
    // The longer legend list needs both the tour type and control mode 1; with only one of them
    // the ordinary in-game list is used.
    const bool legend = store && store->GetCurTourType() == kLegendTourType && ControlMode() == kControlModeLegend;
    const ItemList list = ChooseItemList(fromPause, m_bPenaltyGame, m_bTrainingForm, legend);
    m_nItemNum = FillItemList(list, m_nItems);
    m_nTouchVariant = list == LIST_TITLE ? 0 : list == LIST_PENALTY_GAME ? 2 : 1;
    // In a networked game the last option is left out and the count-down runs.
    const bool networked = fromPause && m_pMPManager && CGameNetwork::m_iNetworkMode != 0;
    // The last entry is dropped from whichever list was chosen: the nine in-game rows become eight
    // and lose kind 12. This has to happen before the item count is copied for the base class.
    if (networked && m_nItemNum > 0)
        --m_nItemNum;
    m_bCountDown = networked;
    m_nCountDownX = 290;
    m_nItemCount = m_nItemNum;
    ReadLiveValues();
    // Remembered for the whole visit, and only valid after ReadLiveValues. DrawRSSFeed uses it to
    // notice that the ticker was switched on here.
    m_bTickerOffAtEntry = m_nValue[KIND_NEWS_TICKER] == 0;
    m_nCursor = 0;
    m_bLanguageChanged = false;
}

void COptionsMenu::OnExit()
{
    CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr;
    const bool fromPauseScreen = m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kPauseScreen;
    // The sound is stopped for a visit from the pause screen or when it is paused; otherwise the
    // music started in OnEnter is left alone.
    if (sound && (fromPauseScreen || sound->m_bPaused))
        sound->Stop(1);
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS4);
}

// --- Changes -------------------------------------------------------------------------------

void COptionsMenu::PlayChange()
{
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX(kSoundChange, 0, 0);
}

void COptionsMenu::SetVolumes(int music, int voice, int effects)
{
    CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr;
    if (!sound)
        return;
    // Levels are limited to 0 to 3 and then scaled: 2 becomes twice kVolumeStep, and 5 would count
    // as 3.
    sound->SetMusicVolume((unsigned)(Clamp(music, 0, 3) * kVolumeStep), -1);
    sound->SetVoiceVolume((unsigned)(Clamp(voice, 0, 3) * kVolumeStep));
    sound->SetSfxVolume((unsigned)(Clamp(effects, 0, 3) * kVolumeStep));
}

void COptionsMenu::RestoreSound()
{
    CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr;
    // Brings the sound back only if its layer is missing. UpdateOption calls this before it sets
    // the music volume, so that the volume reaches a working layer.
    if (sound && !sound->HasSoundLayer())
        sound->Initialize(true);
}

void COptionsMenu::SwitchLanguage(int language)
{
    if (!m_pGame)
        return;
    // The old language has to be read before SetLanguageIndex replaces it, as it tells which extra
    // font to free. Going from 6 to 16 frees the Chinese font and loads the Korean one; going from
    // 0 to 5 only loads. An unchanged language leaves the fonts alone, since loading again without
    // freeing would double them, but its texts are still reloaded.
    const int old = m_pGame->GetLanguageIndex();
    // The extra fonts follow the language: Chinese 6, Arabic 5, Korean 16.
    if (old != language) {
        if (old == 6)
            CFont::FreeFontCS();
        else if (old == 5)
            CFont::FreeFontAR();
        else if (old == 16)
            CFont::FreeFontKO();
        if (language == 6)
            CFont::LoadFontCS();
        else if (language == 5)
            CFont::LoadFontAR();
        else if (language == 16)
            CFont::LoadFontKO();
    }
    m_pGame->SetLanguageIndex(language);
    StringInGame::Load(language);
}

// Applies the edited value of one row to the running game so that the player notices it at once.
// The camera, the sprint button, the stoppage scenes and the control mode option have no case here
// and take effect only in Save.
void COptionsMenu::UpdateOption(int item)
{
    const int kind = GetItem(item);
    if (kind < 0 || !m_pGame)
        return;
    const int v = m_nValue[kind];
    CSoundManager* sound = m_pGame->GetSoundManager();
    CTouchScreen* touch = m_pGame->GetTouchScreen();
    switch (kind) {
    case KIND_MATCH_LENGTH:
        m_pGame->SetMatchLength(v);
        break;
    case KIND_DIFFICULTY:
        m_pGame->SetDifficulty(v);
        break;
    case KIND_LANGUAGE:
        SwitchLanguage(v);
        m_bLanguageChanged = true;
        break;
    case KIND_MUSIC:
        RestoreSound();
        if (sound)
            sound->SetMusicVolume((unsigned)(v * kVolumeStep), -1);
        break;
    case KIND_VOICE:
        // A commentary sample plays at the new volume so the level can be judged. The stream is
        // stopped first so that quick steps do not pile up samples.
        if (sound) {
            sound->SetVoiceVolume((unsigned)(v * kVolumeStep));
            sound->StopStream(0);
            sound->PlayStream(kSampleCommentary, 0);
        }
        break;
    case KIND_EFFECTS:
        // The sound is played once at the old volume here and again at the new one at the end of
        // the method.
        PlayChange();
        if (sound)
            sound->SetSfxVolume((unsigned)(v * kVolumeStep));
        break;
    case KIND_NEWS_TICKER:
        m_pGame->SetNewsFeedEnabled(v != 0);
        break;
    case KIND_CONTROL_SCHEME:
        if (touch) {
            touch->SetControlScheme(v);
            // The touch option row now stands for the other scheme's setting, so its value is read
            // again from the matching flag. Otherwise the row would show the old scheme's state
            // under the new name.
            m_nValue[KIND_TOUCH_OPTION] = (v == 0 ? touch->m_bAccelOption : touch->m_bFloatingStick) ? 1 : 0;
        }
        NameTouchOption();
        break;
    case KIND_PLAYER_SWITCH:
        m_pGame->SetMatchPlayerSwitch(v);
        break;
    case KIND_TOUCH_OPTION:
        if (touch) {
            // Scheme 0 changes the accelerometer option and raises the rate to 15 only while that
            // option is on. Scheme 1 has no use for it, so the rate goes to the plain 1 and the
            // floating stick is changed instead.
            if (ControlScheme() == 0) {
                touch->SetAccelerometerOption(v != 0);
                touch->SetAccelerometerRate(v != 0 ? kTouchModeFirstOption : kTouchModePlain);
            } else {
                touch->SetAccelerometerRate(kTouchModePlain);
                touch->SetFloatingStick(v != 0);
            }
        }
        break;
    default:
        break;
    }
    // Turning the music down to 0 gives no sound, and neither does the control mode option.
    if (kind == KIND_CONTROL_MODE_OPTION || (kind == KIND_MUSIC && v == 0))
        return;
    PlayChange();
}

void COptionsMenu::OnItemMoveLeft()
{
    const int item = m_nCursor + kRowsPerPage * m_nPage;
    if (GetItemValueCount(item) <= 0)
        return;
    // The value must be stored before UpdateOption runs, because that method reads it back from
    // the array. A step below the first value wraps to the last.
    SetItemValue(item, GetItemValue(item) - 1);
    UpdateOption(item);
}

void COptionsMenu::OnItemMoveRight()
{
    const int item = m_nCursor + kRowsPerPage * m_nPage;
    if (GetItemValueCount(item) <= 0)
        return;
    SetItemValue(item, GetItemValue(item) + 1);
    UpdateOption(item);
}

void COptionsMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    if (m_nCursor >= 0)
        PlayChange();
}

void COptionsMenu::OnItemPageUp()
{
    m_nPage = 0;
    m_nCursor = 0;
}

void COptionsMenu::OnItemPageDown()
{
    m_nCursor = 0;
    // There are two pages at most, and a list that fits on one page stays on page 0 with the
    // cursor moved to the top.
    if (m_nItemNum > kRowsPerPage)
        m_nPage = 1;
}

// --- Leaving -------------------------------------------------------------------------------

void COptionsMenu::Save()
{
    // Writes the edited values to the stored settings, then sets the parts of the running game
    // that UpdateOption left waiting. That second half does not need the store, so it also runs
    // without one.
    if (!m_pGame)
        return;
    CTournament* store = m_pGame->GetTournament();
    CTouchScreen* touch = m_pGame->GetTouchScreen();
    const bool mode1 = ControlMode() == kControlModeLegend;
    const int camera = m_nValue[KIND_CAMERA];
    if (store) {
        MainSetting& s = store->GetMainSetting();
        store->SetTimeType((char)m_nValue[KIND_MATCH_LENGTH]);
        store->SetDifficultType((char)m_nValue[KIND_DIFFICULTY]);
        store->SetLanguage((char)m_nValue[KIND_LANGUAGE]);
        s.musicVolume = (signed char)m_nValue[KIND_MUSIC];
        s.voiceVolume = (signed char)m_nValue[KIND_VOICE];
        s.sfxVolume = (signed char)m_nValue[KIND_EFFECTS];
        if (mode1)
            s.cameraModeMatch1 = (signed char)camera;
        else
            s.cameraMode = (signed char)camera;
        s.newsFeed = (signed char)m_nValue[KIND_NEWS_TICKER];
        s.controlScheme = (signed char)m_nValue[KIND_CONTROL_SCHEME];
        // In multiplayer the value was forced to 0 on entry, and storing it would wipe out the
        // player's own choice.
        if (!InMultiplayer())
            s.playerSwitch = (signed char)m_nValue[KIND_PLAYER_SWITCH];
        if (touch) {
            // These come from the touch screen and not from the row, because the row holds only
            // the setting of the current scheme while both are stored.
            s.accelerometer = touch->m_bAccelOption ? 1 : 0;
            s.floatingStick = touch->m_bFloatingStick ? 1 : 0;
        }
        store->SetSprintButton((unsigned char)m_nValue[KIND_SPRINT_BUTTON]);
        if (mode1)
            s.optionByte18 = (signed char)m_nValue[KIND_CONTROL_MODE_OPTION];
        store->SaveSetting();
    }
    TuningVar& sprint = VarsManager::m_Vars[kSprintVar];
    // The value is held within the tuning variable's own limits, which may be narrower than the
    // row's range.
    sprint.value = Clamp(m_nValue[KIND_SPRINT_BUTTON], sprint.min, sprint.max);
    m_pGame->SetMatchPlayerSwitch(m_nValue[KIND_PLAYER_SWITCH]);
    CAIManager* ai = m_pGame->GetAIManager();
    if (CDevice* d = ai ? ai->GetDevice() : nullptr)
        d->GetMatchInfo()->m_bStoppageScenes = m_nValue[KIND_STOPPAGE_SCENES] != 0 ? 1 : 0;
    if (CKXCamera* cam = m_pGame->GetKXCamera())
        cam->SetCameraPlayMode((CAMERA_PLAY_MODE)camera);
}

void COptionsMenu::BackToDefault()
{
    if (!m_pGame)
        return;
    // Puts the game back to the state read on entry. It must undo everything UpdateOption can have
    // applied, so a new case there needs its counterpart here. The stored settings are not
    // written.
    const int* d = m_nDefault;
    m_pGame->SetMatchLength(d[KIND_MATCH_LENGTH]);
    m_pGame->SetDifficulty(d[KIND_DIFFICULTY]);
    if (CKXCamera* cam = m_pGame->GetKXCamera())
        cam->SetCameraPlayMode((CAMERA_PLAY_MODE)d[KIND_CAMERA]);
    if (!InMultiplayer())
        m_pGame->SetMatchPlayerSwitch(d[KIND_PLAYER_SWITCH]);
    if (CTouchScreen* touch = m_pGame->GetTouchScreen()) {
        touch->SetControlScheme(d[KIND_CONTROL_SCHEME]);
        touch->SetAccelerometerOption(m_bDefaultFirstOption);
        touch->SetFloatingStick(m_bDefaultSecondOption);
        // The rate follows from the restored scheme and option together: scheme 0 with the option
        // on gives 15, while scheme 1 gives 1 even if the option is on.
        const bool firstInForce = d[KIND_CONTROL_SCHEME] == 0 && m_bDefaultFirstOption;
        touch->SetAccelerometerRate(firstInForce ? kTouchModeFirstOption : kTouchModePlain);
    }
    SetVolumes(d[KIND_MUSIC], d[KIND_VOICE], d[KIND_EFFECTS]);
    m_pGame->SetNewsFeedEnabled(d[KIND_NEWS_TICKER] != 0);
    SwitchLanguage(d[KIND_LANGUAGE]);
    // The edited values are reset as well, so that the rows agree with the restored game. The
    // touch option is named afterwards, once the touch screen has its old scheme back.
    for (int k = 0; k < kKindCount; ++k)
        m_nValue[k] = d[k];
    NameTouchOption();
    m_nCursor = 0;
}

void COptionsMenu::GoNext()
{
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX(kSoundNext, 0, 0);
    if (FromPause()) {
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kPauseScreen);
    } else {
        // With the ticker off and the language unchanged nothing is fetched. A changed language
        // fetches even with the ticker off. In a paused match this step is skipped altogether.
        if (m_bLanguageChanged || m_nValue[KIND_NEWS_TICKER] != 0) {
            // The news follows the language: fetch afresh and restart the ticker.
            CRSSUtility::GetRSS(m_nValue[KIND_LANGUAGE], RSS_TYPE_NEWS);
            m_nCurRssFeed = 0;
            m_nMessagePos = 300;
        }
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kTitleScreen);
    }
    // Save works from the edited values, so nothing before this point may reset them.
    Save();
}

void COptionsMenu::GoBack()
{
    // The live changes are undone before the screen changes, and Save is not called, so the stored
    // settings stay as they were.
    BackToDefault();
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(FromPause() ? kPauseScreen : kTitleScreen);
}

// --- Drawing -----------------------------------------------------------------------------

void COptionsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void COptionsMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    ASprite* arrows = Slot(m_pMenuFactory, MENU_SPRITE_INTERFACE);
    CFont* f = Font(3);
    const int first = kRowsPerPage * m_nPage;
    for (int r = 0; r < kRowsPerPage && first + r < m_nItemNum; ++r) {
        const int item = first + r;
        const int y = kRowTop + kRowStep * r;
        const bool current = r == m_nCursor;
        if (m_pMenuFactory)
            m_pMenuFactory->FillRoundRect(g, kRowX, y, kRowWidth, kRowHeight, current ? 0xE0C08010 : 0xD0533D85);
        // The row's arrows around the value.
        g->m_color = 0xFFFFFFFF;
        PaintFrame(arrows, g, 10, kLeftArrowX, y + 7);
        PaintFrame(arrows, g, 9, kRightArrowX, y + 7);
        // Without the font the boxes and arrows are still drawn, only the texts are left out.
        if (!f)
            continue;
        f->SetFontColor(current ? 0 : 5);
        f->DrawString(g, GetItemText(item), kRowX + 24, y + kRowHeight / 2, 6);
        const int valueText = GetItemValueText(item);
        if (valueText >= 0) {
            f->SetFontColor(0);
            // The value is centred between the arrows at (445 + 700 + 26) / 2 = 585, and the
            // text's height is the middle of the row, 74 for the first one.
            f->DrawString(g, valueText, (kLeftArrowX + kRightArrowX + 26) / 2, y + kRowHeight / 2, 3);
        }
    }
    if (m_nItemNum > kRowsPerPage) {
        // Page tabs "1" and "2" in the title bar, the current one lit.
        const int y = m_pGame->GetLanguageIndex() == 5 ? 13 : 6;
        for (int p = 0; p < 2; ++p) {
            // The tabs are 100 wide and start at 640 and 756, which puts their digits in the
            // middle at 690 and 806.
            if (m_pMenuFactory)
                m_pMenuFactory->FillRoundRect(g, 640 + 116 * p, 4, 100, 36, p == m_nPage ? 0xFFF0B020 : 0xFF1E4C8C);
            if (CFont* t = Font(5)) {
                t->SetFontColor(0);
                t->DrawString(g, const_cast<char*>(p == 0 ? "1" : "2"), 690 + 116 * p, y + 16, 3);
            }
        }
    }
    // The colour is left at plain white so that whatever is drawn next is not tinted.
    g->m_color = 0xFFFFFFFF;
}

void COptionsMenu::DrawRSSFeed(CGraphics* g)
{
    // News is fetched only when GoNext leaves for the title, so a ticker switched on during this
    // visit shows a notice in place of the feed. Switching it off again brings back the base
    // drawing.
    if (g && m_bTickerOffAtEntry && m_nValue[KIND_NEWS_TICKER] != 0) {
        if (CFont* f = Font(2)) {
            f->SetFontColor(0);
            f->DrawString(g, kTickerSwitchedOnText, 432, 473, 33);
        }
        return;
    }
    CMenu::DrawRSSFeed(g);
}
