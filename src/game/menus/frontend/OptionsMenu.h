// The options table (screen 23): match length, difficulty, language, the
// three volumes, camera, news ticker, touch controls, player switch, sprint
// button, stoppage scenes and a control-mode option. A change takes effect at
// once on the live objects; next keeps the values in the settings record and
// the save file, back puts every live value found at entry back.
#pragma once

#include "src/game/menus/Menu.h"

class COptionsMenu : public CMenu {
public:
    enum {
        kKindCount = 14,
        kMaxItems = 11,
        kRowsPerPage = 7,
        kVolumeStep = 33,
        kSoundChange = 373,
        kSoundNext = 374,
        kMenuMusic = 4,
        kSampleCommentary = 5047,
        kFromPauseFlow = 3,
        kPauseScreen = 1,
        kTitleScreen = 0,
        kNewsReader = 110,
        kSprintVar = 300,
    };
    // Option kinds (rows of the value table).
    enum Kind {
        KIND_MATCH_LENGTH = 0,
        KIND_DIFFICULTY = 1,
        KIND_LANGUAGE = 2,
        KIND_MUSIC = 3,
        KIND_VOICE = 4,
        KIND_EFFECTS = 5,
        KIND_CAMERA = 6,
        KIND_NEWS_TICKER = 7,
        KIND_CONTROL_SCHEME = 8,
        KIND_PLAYER_SWITCH = 9,
        KIND_TOUCH_OPTION = 10,
        KIND_SPRINT_BUTTON = 11,
        KIND_STOPPAGE_SCENES = 12,
        KIND_CONTROL_MODE_OPTION = 13,
    };
    // The item lists by where the screen was opened from.
    enum ItemList {
        LIST_TITLE = 0,
        LIST_PENALTY_GAME = 1,
        LIST_TRAINING = 2,
        LIST_LEGEND = 3,
        LIST_IN_GAME = 4,
    };
    // Value count, name text and up to 9 value texts of each kind.
    static const int kMenuItemText[kKindCount][11];

    explicit COptionsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawRSSFeed(CGraphics* g) override;

    virtual int GetItemText(int item);
    virtual int GetItemValueCount(int item);
    virtual int GetItemValueText(int item);
    virtual int GetItemValue(int item);
    virtual void SetItemValue(int item, int value);
    virtual int GetItem(int item);

    // Kinds shown, in order, for a list; returns the count.
    static int FillItemList(ItemList list, int* kinds);
    // The list for the opener: the title (not from the pause screen), else
    // the pause screen's penalty game, training form, Zi r Azerez match in
    // control mode 1 or any other match.
    static ItemList ChooseItemList(bool fromPause, bool penaltyGame, bool trainingForm, bool legendControlMode1);

    // Applies the current value of the item's kind to the live objects.
    void UpdateOption(int item);
    // Keeps the values in the settings record and the save file.
    void Save();
    // Puts back every live value found at entry.
    void BackToDefault();
    void SwitchLanguage(int language);
    void RestoreSound();

    int GetPage() const { return m_nPage; }
    int GetKindValue(int kind) const { return (kind >= 0 && kind < kKindCount) ? m_nValue[kind] : -1; }
    bool IsLanguageChanged() const { return m_bLanguageChanged; }

    // Set by the pause screen before it opens this screen.
    bool m_bPenaltyGame;
    bool m_bTrainingForm;

private:
    bool FromPause() const;
    bool InMultiplayer() const;
    int ControlMode() const;
    int ControlScheme() const;
    void ReadLiveValues();
    void NameTouchOption();
    void PlayChange();
    void SetVolumes(int music, int voice, int effects);

    int m_nValue[kKindCount];
    int m_nDefault[kKindCount];
    int m_nItems[kMaxItems];
    int m_nItemNum;
    int m_nPage;
    bool m_bLanguageChanged;
    bool m_bTickerOffAtEntry;
    int m_nTouchOptionName;
    // The touch screen's two options and scheme at entry.
    bool m_bDefaultFirstOption;
    bool m_bDefaultSecondOption;
};
