/*
 * Turns a screen id into a new screen object through a table of function pointers indexed by that
 * id. Create asks CreatorOf for the entry, which checks the range, and then calls it with the
 * factory; the entry is an instance of the Make template that news one class. An id outside the
 * table and an id with a null entry end the same way, as a null result. Nothing is cached or
 * remembered here, so the table is the only data and stays constant. The screen headers are needed
 * in full because Make constructs the classes.
 */
#include "src/game/menus/MenuRegistry.h"

#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/ScreenNumberMenu.h"
#include "src/game/menus/multiplayer/MPPlayerListMenu.h"
#include "src/game/menus/multiplayer/MPTeamSelectionMenu.h"
#include "src/game/menus/frontend/AboutMenu.h"
#include "src/game/menus/frontend/CheatMenu.h"
#include "src/game/menus/frontend/ConfirmMenu.h"
#include "src/game/menus/frontend/DebugMenu.h"
#include "src/game/menus/frontend/ExitMenu.h"
#include "src/game/menus/frontend/GameModeMenu.h"
#include "src/game/menus/frontend/KickOffMenu.h"
#include "src/game/menus/frontend/MLCheatMenu.h"
#include "src/game/menus/frontend/NewMainMenu.h"
#include "src/game/menus/frontend/MusicBoxMenu.h"
#include "src/game/menus/frontend/RSSFeedMenu.h"
#include "src/game/menus/frontend/SelectReplayMenu.h"
#include "src/game/menus/frontend/UploadReplayMenu.h"
#include "src/game/menus/frontend/SetReplayRankingMenu.h"
#include "src/game/menus/frontend/ControlMenu.h"
#include "src/game/menus/frontend/LanguageMenu.h"
#include "src/game/menus/frontend/OptionsMenu.h"
#include "src/game/menus/frontend/SoundMenu.h"
#include "src/game/menus/frontend/TrophiesMenu.h"
#include "src/game/menus/frontend/TrophyDisplayMenu.h"
#include "src/game/menus/frontend/TrophyNoneMenu.h"
#include "src/game/menus/competition/CupLeagueModeMenu.h"
#include "src/game/menus/competition/CupLeagueSettingsMenu.h"
#include "src/game/menus/competition/LoadArchiveMenu.h"
#include "src/game/menus/competition/LoadConfirmMenu.h"
#include "src/game/menus/competition/ManualGroupMenu.h"
#include "src/game/menus/competition/AllMatchResultMenu.h"
#include "src/game/menus/competition/FinalSeasonResultMenu.h"
#include "src/game/menus/competition/GameResultsMenu.h"
#include "src/game/menus/competition/GameSeasonResultsMenu.h"
#include "src/game/menus/editor/EditorDBCheckingMenu.h"
#include "src/game/menus/editor/EditorDBUpdatingMenu.h"
#include "src/game/menus/editor/EditorMenu.h"
#include "src/game/menus/editor/EditorPlayerMenu.h"
#include "src/game/menus/editor/EditorTeamEditMenu.h"
#include "src/game/menus/editor/EditorTeamMenu.h"
#include "src/game/menus/editor/TransferEditorMenu.h"
#include "src/game/menus/editor/TransferEmptyTeamMenu.h"
#include "src/game/menus/editor/TransferLineupMenu.h"
#include "src/game/menus/editor/TransferPlayerSelectionMenu.h"
#include "src/game/menus/editor/TransferRenIllegalPopupMenu.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/menus/editor/TransferResetMenu.h"
#include "src/game/menus/editor/TransferStrategyMenu.h"
#include "src/game/menus/editor/TransferStrategyTuningMenu.h"
#include "src/game/menus/editor/TransferTacticsMenu.h"
#include "src/game/menus/editor/TransferTransMenu.h"
#include "src/game/menus/match/GameOverMenu.h"
#include "src/game/menus/match/PenaltyMenu.h"
#include "src/game/menus/match/RematchMenu.h"
#include "src/game/menus/match/StatisticsMenu.h"
#include "src/game/menus/match/TrainingMenu.h"
#include "src/game/menus/match/EndMatchMenu.h"
#include "src/game/menus/match/FormationMenu.h"
#include "src/game/menus/match/PauseMenu.h"
#include "src/game/menus/match/SelectKickPlayerMenu.h"
#include "src/game/menus/match/StrategyMenu.h"
#include "src/game/menus/match/StrategyTacticsMenu.h"
#include "src/game/menus/match/StrategyTuningMenu.h"
#include "src/game/menus/setup/CupTeamSelectionMenu.h"
#include "src/game/menus/setup/LoadingMenu.h"
#include "src/game/menus/setup/MatchSettingsMenu.h"
#include "src/game/menus/setup/SettingMenu.h"
#include "src/game/menus/setup/StartMatchMenu.h"
#include "src/game/menus/setup/SelectStadiumMenu.h"
#include "src/game/menus/setup/StripSelectionMenu.h"
#include "src/game/menus/setup/TeamSelectionMenu.h"
#include "src/game/menus/competition/CupLeagueMainMenu.h"
#include "src/game/menus/competition/HistoryChallengeDetailMenu.h"
#include "src/game/menus/competition/HistoryChallengeLineupMenu.h"
#include "src/game/menus/competition/HistoryChallengeMenu.h"
#include "src/game/menus/competition/NextMatchMenu.h"
// The manager career and the competitions' bracket and top ten.
#include "src/game/menus/manager/MasterLeagueCalendarMenu.h"
#include "src/game/menus/manager/MasterLeagueMenu.h"
#include "src/game/menus/manager/MasterLeagueMyTeamInfoMenu.h"
#include "src/game/menus/manager/MasterLeagueRulesMenu.h"
#include "src/game/menus/manager/MasterLeagueTeamInfoMenu.h"
#include "src/game/menus/manager/MasterLeagueTeamRankMenu.h"
#include "src/game/menus/manager/SeasonResultMenu.h"
#include "src/game/menus/manager/TeamTreeMenu.h"
#include "src/game/menus/manager/TopTenMenu.h"
#include "src/game/menus/manager/UpDownGradeMenu.h"
// The club manager career's transfer screens.
#include "src/game/menus/manager/MasterLeagueReleaseMenu.h"
#include "src/game/menus/manager/MasterLeagueTeamValueMenu.h"
#include "src/game/menus/manager/MasterLeagueTransferInfoMenu.h"
#include "src/game/menus/manager/MasterLeagueTransResultMenu.h"
#include "src/game/menus/multiplayer/MPErrorMenu.h"
#include "src/game/menus/multiplayer/MPGroupListMenu.h"
#include "src/game/menus/multiplayer/MPIPAddrMenu.h"
#include "src/game/menus/multiplayer/MPMenu.h"
#include "src/game/menus/hero/BALLeagueSelectionMenu.h"
#include "src/game/menus/hero/BALOfferSelectionMenu.h"
#include "src/game/menus/hero/BaLCreateHeroMenu.h"
#include "src/game/menus/hero/BaLNationalityMenu.h"
#include "src/game/menus/hero/BecomeLegendMenu.h"
#include "src/game/menus/hero/BecomeLegendIllegalPopupMenu.h"
#include "src/game/menus/hero/BecomeLegendRegisterMenu.h"
#include "src/game/menus/hero/BecomeLegendRulesMenu.h"
// The player career's information, offer viewer and transfer screens.
#include "src/game/menus/hero/BaLAwardMenu.h"
#include "src/game/menus/hero/BaLIndividualStatisticMenu.h"
#include "src/game/menus/hero/BaLMyTeamInfoPlayerMenu.h"
#include "src/game/menus/hero/BaLTransferInfoMenu.h"
#include "src/game/menus/hero/BaLTransferPopupMenu.h"
#include "src/game/menus/hero/BaLTransferResultMenu.h"
#include "src/game/menus/hero/BaLGrowthPopupMenu.h"
#include "src/game/menus/hero/BaLViewOfferMenu.h"
#include "src/game/menus/hero/BALPlayerStyleMenu.h"
#include "src/game/menus/hero/BALShowPlayerMenu.h"
#include "src/game/menus/hero/BALPlayerGrowthMenu.h"
#include "src/game/menus/online/KXLeagueCalendarMenu.h"
#include "src/game/menus/online/KXLeagueMainMenu.h"
#include "src/game/menus/online/KXLeagueRankingMenu.h"
#include "src/game/menus/online/KXLeagueStateMenu.h"
#include "src/game/menus/online/KXRuleMenu.h"
#include "src/game/menus/online/SubmitConfirmMenu.h"
// The online login and the online lobby.
#include "src/game/menus/online/MPLoginMenu.h"
#include "src/game/menus/online/MPChatConfigMenu.h"
#include "src/game/menus/online/MPCreateMatchMenu.h"
#include "src/game/menus/online/MPFriendListMenu.h"
#include "src/game/menus/online/MPFriendlyMatchMenu.h"
#include "src/game/menus/online/MPMatchHistoryMenu.h"
#include "src/game/menus/online/MPNewCreateMatchMenu.h"
#include "src/game/menus/online/MPOnlineMainMenu.h"
#include "src/game/menus/online/MPPlayerProfileMenu.h"
#include "src/game/menus/online/MPQuickModeMenu.h"
#include "src/game/menus/online/MPRankListMenu.h"
#include "src/game/menus/online/MPRegisterMenu.h"
#include "src/game/menus/online/MPRoomListMenu.h"
#include "src/game/menus/online/MPRoomMenu.h"
#include "src/game/menus/online/MPSearchConditionMenu.h"
#include "src/game/menus/online/MPZoneModeMenu.h"

namespace MenuRegistry {

namespace {

// Creates a screen of class T; screens with a class of their own ignore the id.
template <class T>
CMenu* Make(CMenuFactory* factory, int) { return new T(factory); }

// One line per screen id: the class that shows it (a null line for an id
// without a screen).
const Creator kCreators[CMenuFactory::kMenuCount] = {
    /*   0 CNewMainMenu */ Make<CNewMainMenu>,
    /*   1 CPauseMenu */ Make<CPauseMenu>,
    /*   2 CStripSelectionMenu */ Make<CStripSelectionMenu>,
    /*   3 CSettingMenu */ Make<CSettingMenu>,
    /*   4 CTeamSelectionMenu */ Make<CTeamSelectionMenu>,
    /*   5 CStartMatchMenu */ Make<CStartMatchMenu>,
    /*   6 CStrategyMenu */ Make<CStrategyMenu>,
    /*   7 CFormationMenu */ Make<CFormationMenu>,
    /*   8 CSelectKickPlayerMenu */ Make<CSelectKickPlayerMenu>,
    /*   9 CStrategyTuningMenu */ Make<CStrategyTuningMenu>,
    /*  10 CStrategyTacticsMenu */ Make<CStrategyTacticsMenu>,
    /*  11 CGameModeMenu */ Make<CGameModeMenu>,
    /*  12 CCupLeagueModeMenu */ Make<CCupLeagueModeMenu>,
    /*  13 CLoadArchiveMenu */ Make<CLoadArchiveMenu>,
    /*  14 CLoadConfirmMenu */ Make<CLoadConfirmMenu>,
    /*  15 CMatchSettingsMenu */ Make<CMatchSettingsMenu>,
    /*  16 CCupTeamSelectionMenu */ Make<CCupTeamSelectionMenu>,
    /*  17 CManualGroupMenu */ Make<CManualGroupMenu>,
    /*  18 CNextMatchMenu */ Make<CNextMatchMenu>,
    /*  19 CCupLeagueMainMenu */ Make<CCupLeagueMainMenu>,
    /*  20 CDebugMenu */ Make<CDebugMenu>,
    /*  21 CCheatMenu */ Make<CCheatMenu>,
    /*  22 CTrainingMenu */ Make<CTrainingMenu>,
    /*  23 COptionsMenu */ Make<COptionsMenu>,
    /*  24 CTrophyNoneMenu */ Make<CTrophyNoneMenu>,
    /*  25 CTrophiesMenu */ Make<CTrophiesMenu>,
    /*  26 CStatisticsMenu */ Make<CStatisticsMenu>,
    /*  27 CTrophyDisplayMenu */ Make<CTrophyDisplayMenu>,
    /*  28 CEndMatchMenu */ Make<CEndMatchMenu>,
    /*  29 CControlMenu */ Make<CControlMenu>,
    /*  30 CTopTenMenu */ Make<CTopTenMenu>,
    /*  31 CTeamTreeMenu */ Make<CTeamTreeMenu>,
    /*  32 CGameOverMenu */ Make<CGameOverMenu>,
    /*  33 CAboutMenu */ Make<CAboutMenu>,
    /*  34 CExitMenu */ Make<CExitMenu>,
    /*  35 CPenaltyMenu */ Make<CPenaltyMenu>,
    /*  36 CKXLeagueMainMenu */ Make<CKXLeagueMainMenu>,
    /*  37 CKXLeagueCalendarMenu */ Make<CKXLeagueCalendarMenu>,
    /*  38 CKXLeagueRankingMenu */ Make<CKXLeagueRankingMenu>,
    /*  39 CKXLeagueStateMenu */ Make<CKXLeagueStateMenu>,
    /*  40 CSoundMenu */ Make<CSoundMenu>,
    /*  41 CLanguageMenu */ Make<CLanguageMenu>,
    /*  42 (no screen) */ nullptr,
    /*  43 CKXRuleMenu */ Make<CKXRuleMenu>,
    /*  44 CSubmitConfirmMenu */ Make<CSubmitConfirmMenu>,
    /*  45 CMPGroupListMenu */ Make<CMPGroupListMenu>,
    /*  46 CMPPlayerListMenu */ Make<CMPPlayerListMenu>,
    /*  47 CMPErrorMenu */ Make<CMPErrorMenu>,
    /*  48 CMPTeamSelectionMenu */ Make<CMPTeamSelectionMenu>,
    /*  49 CAllMatchResultMenu */ Make<CAllMatchResultMenu>,
    /*  50 CRematchMenu */ Make<CRematchMenu>,
    /*  51 CMPMenu */ Make<CMPMenu>,
    /*  52 CMPLoginMenu */ Make<CMPLoginMenu>,
    /*  53 CMPZoneModeMenu */ Make<CMPZoneModeMenu>,
    /*  54 CMPRankListMenu */ Make<CMPRankListMenu>,
    /*  55 CMPRoomListMenu */ Make<CMPRoomListMenu>,
    /*  56 CMPRoomMenu */ Make<CMPRoomMenu>,
    /*  57 CMPIPAddrMenu */ Make<CMPIPAddrMenu>,
    /*  58 CMPOnlineMainMenu */ Make<CMPOnlineMainMenu>,
    /*  59 CMPMatchHistoryMenu */ Make<CMPMatchHistoryMenu>,
    /*  60 CMPNewCreateMatchMenu */ Make<CMPNewCreateMatchMenu>,
    /*  61 CMPSearchConditionMenu */ Make<CMPSearchConditionMenu>,
    /*  62 CMPPlayerProfileMenu */ Make<CMPPlayerProfileMenu>,
    /*  63 CMPQuickModeMenu */ Make<CMPQuickModeMenu>,
    /*  64 CMPFriendlyMatchMenu */ Make<CMPFriendlyMatchMenu>,
    /*  65 CMPCreateMatchMenu */ Make<CMPCreateMatchMenu>,
    /*  66 CMPRegisterMenu */ Make<CMPRegisterMenu>,
    /*  67 CMPChatConfigMenu */ Make<CMPChatConfigMenu>,
    /*  68 CMPFriendListMenu */ Make<CMPFriendListMenu>,
    /*  69 CTransferEditorMenu */ Make<CTransferEditorMenu>,
    /*  70 CTransferPlayerSelectionMenu */ Make<CTransferPlayerSelectionMenu>,
    /*  71 CTransferLineupMenu */ Make<CTransferLineupMenu>,
    /*  72 CTransferStrategyMenu */ Make<CTransferStrategyMenu>,
    /*  73 CTransferTacticsMenu */ Make<CTransferTacticsMenu>,
    /*  74 CTransferStrategyTuningMenu */ Make<CTransferStrategyTuningMenu>,
    /*  75 CTransferRenPlayerMenu */ Make<CTransferRenPlayerMenu>,
    /*  76 CTransferTransMenu */ Make<CTransferTransMenu>,
    /*  77 CTransferEmptyTeamMenu */ Make<CTransferEmptyTeamMenu>,
    /*  78 CTransferResetMenu */ Make<CTransferResetMenu>,
    /*  79 CTransferRenIllegalPopupMenu */ Make<CTransferRenIllegalPopupMenu>,
    /*  80 CMasterLeagueMyTeamInfoMenu */ Make<CMasterLeagueMyTeamInfoMenu>,
    /*  81 CMasterLeagueMenu */ Make<CMasterLeagueMenu>,
    /*  82 (no screen) */ nullptr,
    /*  83 CMasterLeagueCalendarMenu */ Make<CMasterLeagueCalendarMenu>,
    /*  84 CMasterLeagueTeamRankMenu */ Make<CMasterLeagueTeamRankMenu>,
    /*  85 CMasterLeagueReleaseMenu */ Make<CMasterLeagueReleaseMenu>,
    /*  86 CMasterLeagueRulesMenu */ Make<CMasterLeagueRulesMenu>,
    /*  87 (no screen) */ nullptr,
    /*  88 CBecomeLegendRulesMenu */ Make<CBecomeLegendRulesMenu>,
    /*  89 CBecomeLegendRegisterMenu */ Make<CBecomeLegendRegisterMenu>,
    /*  90 CBecomeLegendIllegalPopupMenu */ Make<CBecomeLegendIllegalPopupMenu>,
    /*  91 CBALPlayerStyleMenu */ Make<CBALPlayerStyleMenu>,
    /*  92 CBALShowPlayerMenu */ Make<CBALShowPlayerMenu>,
    /*  93 CBALLeagueSelectionMenu */ Make<CBALLeagueSelectionMenu>,
    /*  94 CBALOfferSelectionMenu */ Make<CBALOfferSelectionMenu>,
    /*  95 CBecomeLegendMenu */ Make<CBecomeLegendMenu>,
    /*  96 CBALPlayerGrowthMenu */ Make<CBALPlayerGrowthMenu>,
    /*  97 CBaLTransferPopupMenu */ Make<CBaLTransferPopupMenu>,
    /*  98 CBaLTransferResultMenu */ Make<CBaLTransferResultMenu>,
    /*  99 CBaLTransferInfoMenu */ Make<CBaLTransferInfoMenu>,
    /* 100 CBaLMyTeamInfoPlayerMenu */ Make<CBaLMyTeamInfoPlayerMenu>,
    /* 101 CBaLGrowthPopupMenu */ Make<CBaLGrowthPopupMenu>,
    /* 102 CMasterLeagueTeamValueMenu */ Make<CMasterLeagueTeamValueMenu>,
    /* 103 CMasterLeagueTransferInfoMenu */ Make<CMasterLeagueTransferInfoMenu>,
    /* 104 CMasterLeagueTransResultMenu */ Make<CMasterLeagueTransResultMenu>,
    /* 105 CBaLViewOfferMenu */ Make<CBaLViewOfferMenu>,
    /* 106 CSelectReplayMenu */ Make<CSelectReplayMenu>,
    /* 107 CUploadReplayMenu */ Make<CUploadReplayMenu>,
    /* 108 CSelectStadiumMenu */ Make<CSelectStadiumMenu>,
    /* 109 CConfirmMenu */ Make<CConfirmMenu>,
    /* 110 CRSSFeedMenu */ Make<CRSSFeedMenu>,
    /* 111 CEditorMenu */ Make<CEditorMenu>,
    /* 112 CEditorTeamMenu */ Make<CEditorTeamMenu>,
    /* 113 CEditorPlayerMenu */ Make<CEditorPlayerMenu>,
    /* 114 CEditorTeamEditMenu */ Make<CEditorTeamEditMenu>,
    /* 115 CSeasonResultMenu */ Make<CSeasonResultMenu>,
    /* 116 CMasterLeagueTeamInfoMenu */ Make<CMasterLeagueTeamInfoMenu>,
    /* 117 CEditorDBCheckingMenu */ Make<CEditorDBCheckingMenu>,
    /* 118 CEditorDBUpdatingMenu */ Make<CEditorDBUpdatingMenu>,
    /* 119 CFinalSeasonResultMenu */ Make<CFinalSeasonResultMenu>,
    /* 120 CMLCheatMenu */ Make<CMLCheatMenu>,
    /* 121 CUpDownGradeMenu */ Make<CUpDownGradeMenu>,
    /* 122 CGameResultsMenu */ Make<CGameResultsMenu>,
    /* 123 CGameSeasonResultsMenu */ Make<CGameSeasonResultsMenu>,
    /* 124 CSetReplayRankingMenu */ Make<CSetReplayRankingMenu>,
    /* 125 CCupLeagueSettingsMenu */ Make<CCupLeagueSettingsMenu>,
    /* 126 CMusicBoxMenu */ Make<CMusicBoxMenu>,
    /* 127 CBaLNationalityMenu */ Make<CBaLNationalityMenu>,
    /* 128 CLoadingMenu */ Make<CLoadingMenu>,
    /* 129 CBaLIndividualStatisticMenu */ Make<CBaLIndividualStatisticMenu>,
    /* 130 CKickOffMenu */ Make<CKickOffMenu>,
    /* 131 CBaLAwardMenu */ Make<CBaLAwardMenu>,
    /* 132 CBaLCreateHeroMenu */ Make<CBaLCreateHeroMenu>,
    /* 133 CHistoryChallengeMenu */ Make<CHistoryChallengeMenu>,
    /* 134 CHistoryChallengeDetailMenu */ Make<CHistoryChallengeDetailMenu>,
    /* 135 CHistoryChallengeLineupMenu */ Make<CHistoryChallengeLineupMenu>,
};

}  // namespace

// Looks up how a screen is made without making it, so a caller can test whether an id has a screen
// at no cost. The position in kCreators is the id; the numbers in the table's comments are not
// checked by the compiler. A line added or removed in the middle would shift each later id to
// another class, so an id that loses its screen needs a null line in its place. For example,
// dropping the null at 42 would make id 42 open CKXRuleMenu, which belongs to 43.
Creator CreatorOf(int id)
{
    // Both ends need the test because id is signed: -1 would read before the table and kMenuCount
    // would read just past it. The limit is the same constant that sizes the array, so the two
    // change together. If the constant grows without new lines, the added entries are filled with
    // null and those ids simply have no screen; if it shrinks below the number of lines, the table
    // no longer compiles.
    if (id < 0 || id >= CMenuFactory::kMenuCount)
        return nullptr;
    // May still be null for an id inside the range, as for 42, 82 and 87, so callers test the
    // result before calling it.
    return kCreators[id];
}

// Makes a fresh screen on each call, even for an id that was created before, and keeps no pointer
// to it. The object comes from plain new, so it belongs to the caller, who deletes it in the end;
// CMenu has a virtual destructor, which lets that be done through the returned pointer. The
// factory is handed to the screen's constructor without a test here. To add a screen, include its
// header, give it a constructor that takes the factory and put its Make entry at the right
// position.
CMenu* Create(CMenuFactory* factory, int id)
{
    // The range and the null entries are dealt with in CreatorOf, so one test of c below covers
    // both cases.
    Creator c = CreatorOf(id);
    // Id 0 calls Make<CNewMainMenu> and returns a new CNewMainMenu, while 42 and -1 both return
    // null. Plain new throws when memory runs out, so a null result points to the id and not to a
    // failed allocation. The id is passed because the Creator signature has it; Make ignores it,
    // but another creator placed in the table could use it to let one class serve several ids.
    return c ? c(factory, id) : nullptr;
}

// Repeats the positions of the null lines in kCreators by hand, so the two must be changed
// together: giving id 82 a screen means removing it here as well. Create does not ask this
// function, so a mismatch would not stop a screen from being made, only give callers the wrong
// answer. It says nothing about the range: -1 yields false although CreatorOf returns null for it,
// so false alone does not mean that the id has a screen.
bool IsEmptyId(int id) { return id == 42 || id == 82 || id == 87; }

}  // namespace MenuRegistry
