// The training screen (22): one of three training kinds starts a training
// match; a fourth choice returns to the title.
#pragma once

#include "src/game/menus/MenuLists.h"

class CTrainingMenu : public CPagedMenu {
public:
    enum {
        kItemCount = 3,
        kTitleText = 126,
        kTrainingStadium = 16,
        kMenuTitle = 0,
        kMenuTeamPicker = 16,
        kFlowTraining = 6,
    };
    static const int kTrainingMainItemText[kItemCount];
    // The training mode each item gives (none for the others).
    static int TrainingModeOf(int cursor);

    explicit CTrainingMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int m_nItemTextIds[kItemCount];
};
