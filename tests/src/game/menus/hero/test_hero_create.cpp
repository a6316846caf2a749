// The player career's first screens through the menu factory: the rules'
// scroll, the start page's branches, the name entry on the on-screen
// keyboard and its rules, the nationality, the league strip's drag and
// flick, the first offers and the hub's buttons and sub-lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/MenuLists.h"
#include "src/game/menus/hero/BALLeagueSelectionMenu.h"
#include "src/game/menus/hero/BALOfferSelectionMenu.h"
#include "src/game/menus/hero/BaLCreateHeroMenu.h"
#include "src/game/menus/hero/BaLNationalityMenu.h"
#include "src/game/menus/hero/BecomeLegendMenu.h"
#include "src/game/menus/hero/BecomeLegendRegisterMenu.h"
#include "src/game/menus/hero/BecomeLegendRulesMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

int SquadCount(int team)
{
    _TeamDataBase info;
    std::memset(&info, 0, sizeof info);
    CDataBase::LoadTeamInfo(team, &info);
    return info.PlayerCount();
}

class HeroScreens : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        CTournament* t = CTournament::GetTournament();
        ASSERT_NE(t, nullptr);
        t->EnterTournament(CL_BECOME_LEGEND);
        t->CreateTypeTournament(CL_BECOME_LEGEND);
        ASSERT_NE(Career(), nullptr);
    }
    void TearDown() override
    {
        if (CTournament* t = CTournament::GetTournament())
            t->ExitTournament();
        EditorFixture::TearDown();
    }
    CBecomeLegend* Career() { return CTournament::GetTournament()->GetBecomeLegend(); }
    // Accepts offer `k` of a league group as the offers screen does.
    CBALOfferSelectionMenu* Offers(int group)
    {
        Career()->ChooseLeague(group);
        m_f->m_ucOfferRegen = 1;
        Show(94);
        return Current<CBALOfferSelectionMenu>();
    }
    // A career started at a club through the offers screen.
    void StartAtClub()
    {
        CBecomeLegend* c = Career();
        c->RegistPlayerName("Hero");
        c->RegistPlayerNation(2);
        c->RegistPlayerOtherInfo(180, 75, 0, 1, 0x0400, 0, 0, 0, 0);
        c->BaLPlayerGenRandAbility();
        CBALOfferSelectionMenu* offers = Offers(5);
        ASSERT_NE(offers, nullptr);
        offers->m_bPopupDismissed = 1;
        offers->m_nCursor = 0;
        offers->GoNext();
        Settle();
        ASSERT_EQ(m_f->GetCurrentMenuId(), 95);
    }
};

// --- Rules -----------------------------------------------------------------------------

TEST_F(HeroScreens, RulesScrollWrapsAndParagraphsStackWithTheirGaps)
{
    struct Case {
        int offset, lines, expected;
    };
    const Case cases[] = {
        {150, 10, 149},                    // one pixel a frame
        {200, 10, 160},                    // held below the top margin
        {-16 * 15, 10, -16 * 15 - 1 + 160 + 235},  // the text has left: back to the bottom
        {-16 * 15 + 1, 10, -16 * 15},      // not yet past
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBecomeLegendRulesMenu::StepScroll(c.offset, c.lines), c.expected) << c.offset;
    const int lines[4] = {3, 5, 2, 4};
    EXPECT_EQ(CBecomeLegendRulesMenu::ParagraphLine(lines, 0), 0);
    EXPECT_EQ(CBecomeLegendRulesMenu::ParagraphLine(lines, 1), 5);
    EXPECT_EQ(CBecomeLegendRulesMenu::ParagraphLine(lines, 2), 11);
    EXPECT_EQ(CBecomeLegendRulesMenu::ParagraphLine(lines, 3), 14);
}

TEST_F(HeroScreens, RulesLeadToTheStartPageOrBackToTheSettings)
{
    Show(88);
    auto* rules = Current<CBecomeLegendRulesMenu>();
    ASSERT_NE(rules, nullptr);
    EXPECT_GT(rules->m_nTotalLines, 0);
    EXPECT_LE(rules->m_nScroll, 150);
    editortest::WordsRecorder* start = RecordAt(132);
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 132);
    EXPECT_EQ(start->m_words.flow, 67);
    Show(88);
    editortest::WordsRecorder* settings = RecordAt(125);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 125);
    EXPECT_EQ(settings->m_words.flow, 19);
}

// --- Start page ------------------------------------------------------------------------

TEST_F(HeroScreens, StartPageBranchesByFlowAndEntry)
{
    struct Case {
        int flow, entry, screen;
    };
    const Case cases[] = {{67, 0, 89}, {67, 1, 16}, {68, 1, 93}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow * 10 + c.entry);
        RecordAt(c.screen);
        m_f->m_nFlow = c.flow;
        Show(132);
        EXPECT_EQ(TapRect(TOUCH_ITEM, c.entry), c.screen);
    }
    // Any other flow shows no entry and a tap does nothing.
    EXPECT_EQ(CBaLCreateHeroMenu::ItemTexts(20), nullptr);
    EXPECT_EQ(CBaLCreateHeroMenu::ItemTexts(68)[0], 2401);
    m_f->m_nFlow = 67;
    Show(132);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 88);
}

TEST_F(HeroScreens, AnExistingPlayerStartsAtHisOwnClubAndTheCareerIsSaved)
{
    const int club = 90;
    Career()->CreateTemplateHero(club, 3);
    m_f->m_nHeroModelTeam = club;
    m_f->m_nHeroModelSlot = 3;
    m_f->m_nFlow = 68;
    RecordAt(95);
    Show(132);
    EXPECT_EQ(TapRect(TOUCH_ITEM, 0), 95);
    CBecomeLegendPlayer& hero = Career()->GetHero();
    EXPECT_EQ(hero.m_nClubTeam, club);
    EXPECT_EQ(Career()->GetMyTeamId(), club);
    EXPECT_EQ(hero.GetPlayerInfo()->Id(), 9999);
    EXPECT_EQ(hero.GetPlayerInfo()->CurTeam(), club);
    EXPECT_EQ(hero.m_nChosenLeague, GetLeagueTypeFromeId(club) - 1);
    EXPECT_EQ(CTournament::GetTournament()->GetPlayerCurTeamID(9999), club);
    EXPECT_TRUE(CTournament::GetTournament()->HasSaved());
}

// --- Name entry ------------------------------------------------------------------------

TEST_F(HeroScreens, TypedNameShowsCapitalisedWordsAndKeepsTheTypedText)
{
    Show(89);
    auto* entry = Current<CBecomeLegendRegisterMenu>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->m_bShowNext);
    // The clear button empties the name; the next button goes.
    EXPECT_EQ(TapRect(TOUCH_ITEM_SELECT, 2), 89);
    EXPECT_STREQ(entry->GetValue(), "");
    Frame();
    EXPECT_FALSE(entry->m_bShowNext);
    // The field opens the keyboard; the keys type "ab cd.ef".
    TapRect(TOUCH_ITEM_SELECT, 1);
    ASSERT_EQ(entry->m_nTouchVariant, 1);
    EXPECT_FALSE(entry->m_bShowBack);
    const int letters[] = {12, 26, 30, 24, 14};  // a b space c d
    for (int k : letters)
        TapRect(TOUCH_ITEM_SELECT, k, 1);
    TapRect(TOUCH_ITEM_SELECT, 21, 1);  // symbols
    TapRect(TOUCH_ITEM_SELECT, 22, 2);  // .
    TapRect(TOUCH_ITEM_SELECT, 21, 2);  // letters
    TapRect(TOUCH_ITEM_SELECT, 4, 1);   // e
    TapRect(TOUCH_ITEM_SELECT, 15, 1);  // f
    EXPECT_STREQ(entry->GetValue(), "ab cd.ef");
    entry->RefreshName();
    EXPECT_STREQ(entry->GetName(), "Ab Cd.Ef");
    // Remove one, then hide the keyboard.
    TapRect(TOUCH_ITEM_SELECT, 29, 1);
    EXPECT_STREQ(entry->GetValue(), "ab cd.e");
    TapRect(TOUCH_ITEM_SELECT, 31, 1);
    EXPECT_EQ(entry->m_nTouchVariant, 0);
    editortest::WordsRecorder* nation = RecordAt(127);
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 127);
    EXPECT_EQ(nation->m_words.flow, 20);
    EXPECT_STREQ(Career()->GetHero().m_name, "Ab Cd.E");
}

TEST_F(HeroScreens, NameRulesAndLengthLimit)
{
    Show(89);
    auto* entry = Current<CBecomeLegendRegisterMenu>();
    ASSERT_NE(entry, nullptr);
    struct Case {
        const char* typed;
        bool valid;
    };
    const Case cases[] = {{"a", true},     {"   ", true},  {"a-b", false}, {"a/b", false},
                          {"a@b", false},  {"x y.z9", true}, {"\xc3\xa9", false}};
    for (const Case& c : cases) {
        entry->OnRename(c.typed);
        entry->RefreshName();
        EXPECT_EQ(entry->CheckValidRegisterName(), c.valid) << c.typed;
    }
    // A long text from the phone's keyboard is cut to twelve characters.
    const std::string longName(300, 'q');
    entry->OnRename(longName.c_str());
    EXPECT_EQ(std::strlen(entry->GetValue()), 12u);
    entry->OnHardwareKey('z', false);
    EXPECT_EQ(std::string(entry->GetValue()), std::string(12, 'q'));
    entry->OnRename('z');
    EXPECT_EQ(std::strlen(entry->GetValue()), 12u);
    // Removing from an empty name does nothing.
    entry->OnRename("");
    entry->OnRenameBackspace();
    EXPECT_STREQ(entry->GetValue(), "");
    // An invalid name opens the notice, whose button comes back.
    entry->OnRename("a-b");
    entry->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 90);
    EXPECT_EQ(TapRect(TOUCH_ITEM, 0), 89);
    // Back returns to the start page as a new hero.
    m_f->m_nFlow = 0;
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 132);
    EXPECT_EQ(m_f->m_nFlow, 67);
}

// --- Nationality -----------------------------------------------------------------------

TEST_F(HeroScreens, NationalityRegistersTheChosenTeam)
{
    Show(127);
    auto* nation = Current<CBaLNationalityMenu>();
    ASSERT_NE(nation, nullptr);
    ASSERT_NE(CTeamMatrix::GetInstance(), nullptr);
    nation->OnItemPageDown();
    const int team = nation->GetCurTeamValue().team;
    ASSERT_GE(team, 0);
    RecordAt(91);
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 91);
    EXPECT_EQ(Career()->GetHero().m_nNation, team);
    EXPECT_EQ(Career()->GetHero().m_nNationalSlot, 255);
    EXPECT_EQ(CTeamMatrix::GetInstance(), nullptr);
}

// --- League choice ---------------------------------------------------------------------

TEST_F(HeroScreens, LeagueStripSpringsBackFliesAndWraps)
{
    Show(93);
    auto* league = Current<CBALLeagueSelectionMenu>();
    ASSERT_NE(league, nullptr);
    CTeamMatrix* grid = CTeamMatrix::GetInstance();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRowCount(), 10);
    // A slow drag of 30 pixels springs back.
    league->UpdateTouchTeamPage(true, 400, 90);
    for (int x = 403; x <= 430; x += 3)
        league->UpdateTouchTeamPage(true, x, 90);
    league->UpdateTouchTeamPage(false, 430, 90);
    EXPECT_EQ(league->m_nOffset, 0);
    EXPECT_FALSE(league->m_bFlying);
    // A slow drag of 90 pixels steps one league to the left (the index grows).
    league->UpdateTouchTeamPage(true, 500, 90);
    for (int x = 490; x >= 410; x -= 10) {
        league->UpdateTouchTeamPage(true, x, 90);
        league->SettleCarousel();
    }
    EXPECT_EQ(league->m_nCarousel, 1);
    EXPECT_EQ(grid->GetCurRow(), 2);
    league->UpdateTouchTeamPage(false, 410, 90);
    EXPECT_EQ(league->m_nOffset, 0);
    // A quick flick rightwards flies and steps back past the first league.
    league->UpdateTouchTeamPage(true, 400, 90);
    league->UpdateTouchTeamPage(true, 420, 90);
    league->UpdateTouchTeamPage(false, 440, 90);
    EXPECT_TRUE(league->m_bFlying);
    for (int i = 0; i < 200 && league->m_bFlying; ++i) {
        league->UpdateTouchFlying();
        league->SettleCarousel();
    }
    EXPECT_FALSE(league->m_bFlying);
    EXPECT_EQ(league->m_nOffset, 0);
    EXPECT_LT(league->m_nCarousel, 1 + 10);
    EXPECT_NE(league->m_nCarousel, 1);
    EXPECT_EQ(grid->GetCurRow() - 1, league->m_nCarousel);
    // The end arrows step one league each way, the grid row with them.
    const int before = league->m_nCarousel;
    TapRect(TOUCH_PAGE_UP, 0);
    EXPECT_EQ(league->m_nCarousel, (before + 9) % 10);
    TapRect(TOUCH_PAGE_DOWN, 0);
    TapRect(TOUCH_PAGE_DOWN, 0);
    EXPECT_EQ(league->m_nCarousel, (before + 1) % 10);
    EXPECT_EQ(grid->GetCurRow() - 1, league->m_nCarousel);
    // Leaving the strip ends the drag where it is.
    league->UpdateTouchTeamPage(true, 400, 90);
    league->UpdateTouchTeamPage(true, 410, 300);
    EXPECT_FALSE(league->m_bDragging);
}

TEST_F(HeroScreens, LeagueNextChoosesTheGroupAndBackDependsOnTheFlow)
{
    struct Case {
        int flow, nextFlow, backScreen, backFlow;
    };
    const Case cases[] = {{20, 21, 92, 22}, {68, 68, 132, 67}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        m_f->m_nFlow = c.flow;
        Show(93);
        auto* league = Current<CBALLeagueSelectionMenu>();
        ASSERT_NE(league, nullptr);
        league->OnItemMoveLeft();
        league->OnItemMoveLeft();
        RecordAt(94);
        m_f->m_ucOfferRegen = 0;
        EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 94);
        EXPECT_EQ(Career()->GetHero().m_nChosenLeague, 7);
        EXPECT_EQ(m_f->m_nFlow, c.nextFlow);
        EXPECT_EQ(m_f->m_ucOfferRegen, 1);
        m_f->m_nFlow = c.flow;
        Show(93);
        RecordAt(c.backScreen);
        EXPECT_EQ(TapRect(TOUCH_BACK, 0), c.backScreen);
        EXPECT_EQ(m_f->m_nFlow, c.backFlow);
    }
}

// --- Offers ----------------------------------------------------------------------------

TEST_F(HeroScreens, OffersComeFromTheirRangesAndStayAfterViewing)
{
    for (int group = 5; group <= 14; ++group) {
        SCOPED_TRACE(group);
        CBALOfferSelectionMenu* offers = Offers(group);
        ASSERT_NE(offers, nullptr);
        const int ranges[3][2] = {{5, 7}, {8, 10}, {11, 12}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(offers->m_nOfferIndex[k], ranges[k][0]);
            EXPECT_LE(offers->m_nOfferIndex[k], ranges[k][1]);
            const int team = offers->GetTeamIDFromIdx(offers->m_nOfferIndex[k]);
            EXPECT_EQ(team, CBecomeLegend::kFlagIndexGroups[group][1] + offers->m_nOfferIndex[k]);
            EXPECT_EQ(Career()->m_nOfferTeam[k], team);
        }
    }
    // Viewing a club and coming back keeps the three offers.
    CBALOfferSelectionMenu* offers = Current<CBALOfferSelectionMenu>();
    const int before[3] = {offers->m_nOfferIndex[0], offers->m_nOfferIndex[1], offers->m_nOfferIndex[2]};
    m_f->m_ucOfferRegen = 0;
    Show(94);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(offers->m_nOfferIndex[k], before[k]);
    EXPECT_EQ(offers->m_bPopupDismissed, 1);
    // A group outside the table gives no offers and the draw ends.
    Career()->GetHero().m_nChosenLeague = 200;
    offers->GenAndCheckOfferTeam();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(offers->m_nOfferIndex[k], -1);
}

TEST_F(HeroScreens, ClubsWithFullSquadsAreNeverOfferedAndTheDrawEnds)
{
    // The first range's three clubs of a league get full squads from other
    // clubs of the database.
    const int group = 5;
    CTournament* store = CTournament::GetTournament();
    CBALOfferSelectionMenu* offers = Offers(group);
    ASSERT_NE(offers, nullptr);
    int donor = 200;
    for (int index = 5; index <= 7; ++index) {
        const int team = offers->GetTeamIDFromIdx(index);
        for (int guard = 0; guard < 200 && SquadCount(team) < 30; ++guard)
            if (!store->TransferPlayerByIndex(donor, team, 0))
                ++donor;
        ASSERT_EQ(SquadCount(team), 30) << team;
    }
    for (int run = 0; run < 5; ++run) {
        offers->GenAndCheckOfferTeam();
        EXPECT_EQ(offers->m_bGenerated, 1);
        for (int k = 0; k < 3; ++k) {
            const int index = offers->m_nOfferIndex[k];
            ASSERT_GE(index, 0);
            EXPECT_TRUE(index < 5 || index > 7) << index;
            EXPECT_LT(SquadCount(offers->GetTeamIDFromIdx(index)), 30);
            for (int j = 0; j < k; ++j)
                EXPECT_NE(offers->m_nOfferIndex[j], index);
        }
        EXPECT_GE(offers->m_nOfferIndex[1], 8);
        EXPECT_LE(offers->m_nOfferIndex[2], 12);
    }
}

TEST_F(HeroScreens, OffersNoticeBlocksUntilDismissedThenTheViewAndAcceptWork)
{
    CBALOfferSelectionMenu* offers = Offers(6);
    ASSERT_NE(offers, nullptr);
    EXPECT_EQ(offers->m_bPopupDismissed, 0);
    offers->GoNext();
    offers->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 94);
    // A tap on the notice's button dismisses it.
    Touch(EngineObjects::TOUCH_BEGAN, 430, 300);
    Frame();
    Touch(EngineObjects::TOUCH_ENDED, 430, 300);
    Frame();
    EXPECT_EQ(offers->m_bPopupDismissed, 1);
    // Viewing the second club opens the viewer with its flow value.
    editortest::WordsRecorder* viewer = RecordAt(105);
    EXPECT_EQ(TapRect(TOUCH_RIGHT, 255), 105);
    EXPECT_EQ(viewer->m_words.flow, 52);
    // Back from the viewer: the same offers, no notice.
    const int kept[3] = {offers->m_nOfferIndex[0], offers->m_nOfferIndex[1], offers->m_nOfferIndex[2]};
    Show(94);
    EXPECT_EQ(offers->m_bPopupDismissed, 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(offers->m_nOfferIndex[k], kept[k]);
    // Accepting the third offer puts the hero in that club.
    const int club = offers->GetTeamIDFromIdx(offers->m_nOfferIndex[2]);
    TapRect(TOUCH_ITEM_SELECT, 2);
    EXPECT_EQ(offers->m_nCursor, 2);
    RecordAt(95);
    EXPECT_EQ(TapRect(TOUCH_NEXT, 0), 95);
    EXPECT_EQ(m_f->m_nFlow, 21);
    CBecomeLegendPlayer& hero = Career()->GetHero();
    EXPECT_EQ(hero.m_nClubTeam, club);
    EXPECT_EQ(hero.m_nAcceptedOffer, offers->m_nOfferIndex[2]);
    EXPECT_EQ(Career()->GetMyTeamId(), club);
    EXPECT_EQ(CTournament::GetTournament()->GetPlayerCurTeamID(9999), club);
    // He signs into the club's eleven, so his club's first match is his.
    EXPECT_EQ(1, hero.m_bInClubLineup);
    EXPECT_LT(hero.m_nClubSlot, 11);

    // The match set-up: the user plays the hero in his slot, and the match
    // counts for him and for his club record; left out, he watches and
    // nothing is counted.
    CDevice* device = m_game->GetAIManager()->GetDevice();
    ASSERT_NE(device, nullptr);
    _NewMatchInfo* info = device->GetMatchInfo();
    info->m_nTeamID[0] = (uint16_t)(club == 0 ? 1 : 0);
    info->m_nTeamID[1] = (uint16_t)club;
    BaLHeroStatistic* record = Career()->GetYearHeroRecrodsClub(Career()->GetCurYearSlot());
    ASSERT_NE(record, nullptr);
    const int matches = Career()->MatchTimeCount(), apps = record->appearances;
    device->InitBaLMatch();
    EXPECT_EQ(CONTROL_MODE_HERO, info->m_nControlMode);
    EXPECT_EQ(hero.m_nClubSlot, info->m_nControlSlot);
    EXPECT_EQ(hero.m_nClubSlot, info->m_nHeroSlot);
    EXPECT_EQ(matches + 1, Career()->MatchTimeCount());
    EXPECT_EQ(apps + 1, (int)record->appearances);
    Career()->m_bHeroUnavailable = 1;
    device->InitBaLMatch();
    EXPECT_EQ(CONTROL_MODE_CPU_VS_CPU, info->m_nControlMode);
    EXPECT_EQ(-1, info->m_nControlSlot);
    EXPECT_EQ(hero.m_nClubSlot, info->m_nHeroSlot);
    EXPECT_EQ(matches + 1, Career()->MatchTimeCount());
    EXPECT_EQ(apps + 1, (int)record->appearances);
    Career()->m_bHeroUnavailable = 0;
}

// --- Hub -------------------------------------------------------------------------------

TEST_F(HeroScreens, HubGreysNationalEntriesUntilTheCallUp)
{
    StartAtClub();
    auto* hub = Current<CBecomeLegendMenu>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->m_nHighlightTextId, 1553);
    EXPECT_EQ(hub->m_nItemCount, 7);
    // The competitions list: its national-cup entry does nothing.
    hub->m_nCursor = 4;
    hub->GoNext();
    ASSERT_NE(hub->m_pSubMenu, nullptr);
    EXPECT_EQ(hub->m_pSubMenu->StrIds().size(), 4u);
    hub->m_nCursor = 3;
    hub->GoNext();
    EXPECT_FALSE(hub->m_pSubMenu->InSubMenu());
    // The league entry opens the ranking list with the award entries.
    hub->m_nCursor = 0;
    hub->GoNext();
    ASSERT_TRUE(hub->m_pSubMenu->InSubMenu());
    EXPECT_EQ(hub->m_pSubMenu->StrIds()[0], 2111);
    EXPECT_EQ(hub->m_pSubMenu->StrIds().size(), 5u);
    EXPECT_EQ(m_f->m_nFlow, 27);
    // The list survives a visit to another screen; the extra entry backs out
    // one level at a time.
    RecordAt(30);
    hub->m_nCursor = 1;
    hub->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 30);
    Show(95);
    ASSERT_NE(hub->m_pSubMenu, nullptr);
    EXPECT_TRUE(hub->m_pSubMenu->InSubMenu());
    hub->m_nCursor = 5;
    hub->GoNext();
    ASSERT_NE(hub->m_pSubMenu, nullptr);
    EXPECT_FALSE(hub->m_pSubMenu->InSubMenu());
    hub->m_nCursor = 4;
    hub->GoNext();
    EXPECT_EQ(hub->m_pSubMenu, nullptr);
    // Once called up, the national entries work.
    Career()->GetHero().JoinNationalTeam();
    RecordAt(83);
    Show(83);
    Show(95);
    EXPECT_EQ(hub->m_nHighlightTextId, -1);
    hub->m_nCursor = 3;
    hub->GoNext();
    ASSERT_NE(hub->m_pSubMenu, nullptr);
    hub->m_nCursor = 1;
    hub->GoNext();
    EXPECT_EQ(m_f->m_nFlow, 26);
    EXPECT_TRUE(hub->m_pSubMenu->InSubMenu());
}

TEST_F(HeroScreens, HubAdvancesTheCalendarAndShowsTheNextPageOnReturn)
{
    StartAtClub();
    auto* hub = Current<CBecomeLegendMenu>();
    ASSERT_NE(hub, nullptr);
    char season[32];
    CBecomeLegendMenu::FormatSeason(season, sizeof season, 0, 0);
    EXPECT_STREQ(hub->m_szSeason, season);
    EXPECT_STREQ(season, "2010-2011");
    CBecomeLegendMenu::FormatSeason(season, sizeof season, 3, 2);
    EXPECT_STREQ(season, "2013/2014");
    const int page = hub->m_nPanel;
    hub->OnExit();
    EXPECT_EQ(hub->m_nPanel, (page + 1) % 5);
    // Advancing: a day without the hero's match asks the popup, a match day
    // goes to the kit choice.
    RecordAt(109);
    RecordAt(2);
    bool sawPopup = false, sawKit = false;
    for (int i = 0; i < 40 && !(sawPopup && sawKit); ++i) {
        Show(95);
        EXPECT_EQ(TapRect(TOUCH_ITEM, 0) != 95, true);
        const int now = m_f->GetCurrentMenuId();
        if (now == 109) {
            EXPECT_EQ(m_f->m_nFlow, 57);
            sawPopup = true;
        } else if (now == 2) {
            sawKit = true;
            // Play the day so that the calendar moves on.
            Career()->GotoNextRound();
        }
    }
    EXPECT_TRUE(sawPopup);
    EXPECT_TRUE(sawKit);
    // Back asks whether to leave the career; the save button whether to save.
    Show(95);
    EXPECT_EQ(TapRect(TOUCH_BACK, 0), 109);
    EXPECT_EQ(m_f->m_nFlow, 19);
    Show(95);
    EXPECT_EQ(TapRect(TOUCH_ITEM, 6), 109);
    EXPECT_EQ(m_f->m_nFlow, 59);
}

}  // namespace
