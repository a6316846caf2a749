// The saved replays (screen 106): four cards a page over the 32 slots of the
// replay store, with play, delete and upload buttons in the menus; inside a
// match the same list saves the running match's replay into a card.
#pragma once

#include <cstddef>
#include <cstdint>

#include "src/game/menus/Menu.h"

class CSelectReplayMenu : public CMenu {
public:
    enum {
        kScreenId = 106,
        kSlots = 32,
        kCards = 4,
        kHeadSize = 861,       // bytes of a slot the list reads
        kPressFrames = 8,      // a button press acts when its counter passes 7
        kClockWindow = 125,
        kClockRestart = 165,
        kFirstNameWindow = 140,
        kSecondNameWindow = 130,
        kNameRestart = 100,
        kNameField = 16,       // width of each name field of a record
        // Where a card's texts start relative to its anchor point, and the
        // width of the card's part right of it that the second flag uses.
        kCardInnerWidth = 213,
        kCardHeight = 160,
        // Horizontal card anchors relative to the screen centre.
        kLeftCardOffset = -186,
        kRightCardOffset = 148,
    };
    // Flow values the list and the screens it opens leave in the factory.
    enum { kFlowNone = -1, kFlowKeepReplay = 15, kFlowPlayback = 54, kFlowDelete = 55 };
    // Screens it opens or comes back from.
    enum {
        kScreenGameModes = 11,
        kScreenUpload = 107,
        kScreenConfirm = 109,
        kScreenNews = 110,
        kScreenRating = 124,
    };
    // Fields of a record head.
    enum {
        kAIType = 16,
        kTeam0 = 50,
        kTeam1 = 52,
        kChallenge = 744,
        kClock = 748,
        kPeriod = 752,
        kFirstName = 753,
        kSecondName = 769,
        kNoChallenge = 255,
        kChallenges = 22,
        kLastAIType = 9,
        kTrainingAIType = 5,
    };

    // One card: whether its slot holds a replay, whether the record's
    // fields can be shown and played, and the head itself.
    struct Card {
        bool used;
        bool sound;
        uint8_t head[kHeadSize];
    };

    explicit CSelectReplayMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemMoveUp() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Stores the running match's replay into the card GoNext recorded.
    void SaveReplay();

    // The clock text of a record: "MM:SS", or the end of the half with the
    // time added "45:00(+MM:SS)" / "90:00(+MM:SS)". Always terminated.
    static void FormatClock(char* out, size_t size, int32_t clock, int period);
    // Whether a head's fields are fit to draw and play: team ids inside the
    // database, a known match kind and challenge number.
    static bool HeadIsSound(const uint8_t* head);
    // A name field of a head, cut at its NUL or at the field's width.
    static void ReadName(const uint8_t* head, int offset, char* out, size_t size);

    int GetPageStart() const { return m_nPageStart; }
    int GetEntryMode() const { return m_nEntryMode; }
    bool IsInfoShown() const { return m_nInfo >= 0; }
    bool IsUploadMode() const { return m_bUploadMode; }
    unsigned GetSaveMap() const { return m_uSaveMap; }
    const Card& GetCard(int i) const { return m_cards[(i >= 0 && i < kCards) ? i : 0]; }
    void GetCardPosition(int i, int& x, int& y) const;

    // The level of every slot as read on entry.
    static uint8_t replaystar[kSlots];
    // Scroll of the clock texts, shared by the four cards.
    static int nTimeScroll;

private:
    enum { kPressPlay = 0, kPressDelete = 1, kPressUpload = 2 };

    bool InMatch() const;
    // Slot of card `item` of the page.
    int SlotOf(int item) const { return (m_nPageStart + item) % kSlots; }
    void LoadHeads();
    void ComputeCardPositions();
    // Advances a pressed button's counter; runs its action once it passes 7.
    void Press(int button);
    void RunPressed(int button);
    void Play(int item);
    void Delete(int item);
    void DrawCard(CGraphics* g, int item);
    // A text in a window at (x, y) that scrolls left when wider than it.
    void DrawWindowText(CGraphics* g, const char* text, int x, int y, int window, int& scroll, int restart);
    void CloseInfo();

    unsigned m_uSaveMap;
    int m_nPageStart;
    Card m_cards[kCards];
    int m_cardX[kCards], m_cardY[kCards];
    bool m_bPressed[3];
    int m_nPressCounter;
    bool m_bUploadMode;
    int m_nInfo;
    int m_nEntryMode;
    int m_nameScroll[kCards * 2];
    bool m_bHistoryChallengeOnEntry;
};
