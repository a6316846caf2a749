// The replay upload (screen 107): the replay chosen in the replay list goes
// to the video service through the online manager's video stage. The user
// fills four fields on the name entry's on-screen keyboard (the video
// account, its password and two texts about the video), confirms, waits and
// reads the result; every way out leads back to the replay list.
#pragma once

#include <memory>

#include "src/game/menus/Menu.h"

class CCustomEditBox;
class COnlineStageYoutube;

class CUploadReplayMenu : public CMenu {
public:
    enum { kScreenId = 107, kReplayList = 106, kReplayBytes = 334449 };
    enum { kStageConfig = 0, kStageForm = 1, kStageInfoSent = 2, kStageDataSent = 3, kStageResult = 4 };
    enum { kBoxCount = 4, kBoxMax = 48 };
    // Error codes this screen writes into the video stage.
    enum { kErrorNoAccount = 73, kErrorNoPassword = 74 };
    // Touch lists: 0 the form, 1 the letters, 2 the symbols.
    enum { kListForm = 0, kListLetters = 1, kListSymbols = 2 };
    static const int kInfo[kBoxCount];

    explicit CUploadReplayMenu(CMenuFactory* factory);
    ~CUploadReplayMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void DrawRSSFeed(CGraphics* g) override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void StartClickEffect() override;

    // The keyboard, acting on the active box.
    void OnRename(char c);
    void OnRenameBackspace();
    // The phone's text input: the active box takes the text, cut to its
    // maximum length.
    void OnRename(const char* text);
    const char* GetValue();

    int GetUploadStage() const { return m_uploadStage; }
    int GetActiveBox() const { return m_activeBox; }
    int GetActivePair() const { return m_activePair; }
    CCustomEditBox* GetBox(int i) const { return (i >= 0 && i < kBoxCount) ? m_boxes[i].get() : nullptr; }
    int GetMarqueeOffset(int i) const { return (i >= 0 && i < kBoxCount) ? m_inputPos[i] : 0; }
    // One frame of a field's marquee: a text wider than its field moves one
    // pixel left and starts again once the offset passes its width + 200;
    // a text that fits stands still at offset 0. Returns the new offset.
    static int AdvanceMarquee(int offset, int textWidth, int fieldWidth);
    // The text id of the result page for the stage's error code.
    static int ResultTextId(int errorCode);

private:
    COnlineStageYoutube* VideoStage() const;
    void ShowKeyboard(bool show);
    void PressKey(int id);
    void DrawField(CGraphics* g, int box, int place, int clipX, int clipW);

    int m_uploadStage;
    std::unique_ptr<CCustomEditBox> m_boxes[kBoxCount];
    int m_activeBox;
    int m_activePair;
    int m_inputPos[kBoxCount];
    // The next click effect belongs to a field or a key, which act on the
    // press itself: it starts no confirming action.
    bool m_bSwallowClick = false;
};
