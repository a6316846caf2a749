// The online login through the menu factory: the boxes and the on-screen
// keyboard, the phone's keyboard, the checks before any request, and the
// login round trip against the local online service (success, a refused
// password, a failure) up to the league ranking.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/Online/IPhoneSocket.h"
#include "src/Online/OnlineManager.h"
#include "src/Online/TarnPlayerSereverConfig.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/menus/online/MPLoginMenu.h"
#include "src/game/modes/Tournament.h"
#include "tests/online_service/ServiceProcess.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

// The ranking screen's stand-in: keeps the settings' user name it found.
class RankingRecorder : public editortest::WordsRecorder {
public:
    using WordsRecorder::WordsRecorder;
    void OnEnter() override
    {
        WordsRecorder::OnEnter();
        CTournament* t = CTournament::GetTournament();
        m_userName = t ? t->GetBMUserName() : "";
    }
    std::string m_userName;
};

class LoginScreen : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        TarnPlayerSereverConfig::ResetAll();
    }
    void TearDown() override
    {
        COnlineManager::Destory();
        TarnPlayerSereverConfig::ResetAll();
        ::unsetenv("TOLVANE_CONFIG_URL");
        ::unsetenv("TOLVANE_ONLINE_CA_FILE");
        CIPhoneSocket::SetCAFile(nullptr);
        EditorFixture::TearDown();
    }
    CMPLoginMenu* Enter()
    {
        Show(CMPLoginMenu::kScreenId);
        return Current<CMPLoginMenu>();
    }
    // One tap on the rectangle of `value` in touch list `variant`.
    void Press(int value, int variant)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(RectOf(TOUCH_ITEM_SELECT, value, x, y, variant)) << "key " << value << " list " << variant;
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        Frame();
    }
    // Types a text of lower-case letters, digits and spaces on the keyboard
    // that is shown.
    void Type(const std::string& text)
    {
        auto key = [](char c, bool& sym) {
            const char* rows[2][3] = {{"qwertyuiop", "asdfghjkl", "zxcvbnm"}, {"1234567890", "-/:;()$&@", ".,?!'[]"}};
            const int first[3] = {CMPLoginMenu::kKeyRow1, CMPLoginMenu::kKeyRow2, CMPLoginMenu::kKeyRow3};
            if (c == ' ')
                return (int)CMPLoginMenu::kKeySpace;
            for (int s = 0; s < 2; ++s)
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; rows[s][r][k]; ++k)
                        if (rows[s][r][k] == c) {
                            sym = s == 1;
                            return first[r] + k;
                        }
            return -1;
        };
        for (char c : text) {
            bool sym = false;
            const int k = key(c, sym);
            ASSERT_GE(k, 0) << c;
            if (sym != CTransferRenPlayerMenu::m_isSym)
                Press(CMPLoginMenu::kKeySwitch, CTransferRenPlayerMenu::m_isSym ? 2 : 1);
            Press(k, CTransferRenPlayerMenu::m_isSym ? 2 : 1);
        }
    }
    // Opens the keyboard on a box, types, and closes it again.
    void Fill(int box, const std::string& text)
    {
        Press(box, 0);
        Type(text);
        Press(CMPLoginMenu::kKeyHideToo, CTransferRenPlayerMenu::m_isSym ? 2 : 1);
    }
    // Runs frames while the login works (a loopback request takes a few
    // milliseconds); stops when the screen changes.
    void RunLogin(CMPLoginMenu* login)
    {
        for (int i = 0; i < 1500 && m_f->GetCurrentMenuId() == CMPLoginMenu::kScreenId &&
                        login->GetSubState() != CMPLoginMenu::SUB_ERROR;
             ++i) {
            Frame();
            ::usleep(2000);
        }
        Settle();
    }
    // Points the online library at the local service.
    bool StartService()
    {
        if (!m_svc.Start())
            return false;
        ::setenv("TOLVANE_CONFIG_URL", m_svc.BaseUrl("https").c_str(), 1);
        ::setenv("TOLVANE_ONLINE_CA_FILE", m_svc.CaFile().c_str(), 1);
        CIPhoneSocket::SetCAFile(m_svc.CaFile().c_str());
        return true;
    }
    RankingRecorder* RecordRanking()
    {
        m_ranking = std::make_unique<RankingRecorder>(m_f);
        m_savedRanking = m_f->m_pMenus[CMPLoginMenu::kLeagueRanking];
        m_f->m_pMenus[CMPLoginMenu::kLeagueRanking] = m_ranking.get();
        return m_ranking.get();
    }
    void RestoreRanking()
    {
        if (m_ranking) {
            m_f->m_pMenus[CMPLoginMenu::kLeagueRanking] = m_savedRanking;
            m_ranking.reset();
        }
    }

    testsupport::ServiceProcess m_svc;
    std::unique_ptr<RankingRecorder> m_ranking;
    CMenu* m_savedRanking = nullptr;
};

// --- Entry and keys --------------------------------------------------------------------

TEST_F(LoginScreen, EntryShowsTheStoredUserNameAndOpensTheOnlineManager)
{
    CTournament::GetTournament()->SetBMUserName("keeper77");
    CMPLoginMenu* login = Enter();
    ASSERT_NE(login, nullptr);
    EXPECT_STREQ(login->GetUserBox()->GetValue(), "keeper77");
    EXPECT_STREQ(login->GetPasswordBox()->GetValue(), "");
    EXPECT_TRUE(login->GetPasswordBox()->m_bPassword);
    EXPECT_EQ(login->GetSelectedBox(), CMPLoginMenu::BOX_USER);
    EXPECT_EQ(login->GetSubState(), CMPLoginMenu::SUB_INPUT);
    EXPECT_TRUE(login->m_bShowBack);
    EXPECT_TRUE(login->m_bShowNext);
    EXPECT_NE(COnlineManager::GetStage(ONLINE_STAGE_CONFIG), nullptr);
}

TEST_F(LoginScreen, KeyboardTypesStopsAtSixteenAndKeepsSymbolsAndSpaces)
{
    CTournament::GetTournament()->SetBMUserName("");
    CMPLoginMenu* login = Enter();
    ASSERT_NE(login, nullptr);
    // The user box opens the letters; the buttons hide.
    Press(CMPLoginMenu::BOX_USER, 0);
    EXPECT_TRUE(CTransferRenPlayerMenu::m_isShowVirtualKeyboard);
    EXPECT_EQ(login->m_nTouchVariant, CMPLoginMenu::kListLetters);
    EXPECT_FALSE(login->m_bShowBack);
    EXPECT_FALSE(login->m_bShowNext);
    // Backspace on an empty box leaves it empty.
    Press(CMPLoginMenu::kKeyBackspace, 1);
    EXPECT_STREQ(login->GetUserBox()->GetValue(), "");
    // Upper case changes letters only: not the space, not the symbols.
    Press(CMPLoginMenu::kKeyCase, 1);
    Type("ab c1.");
    EXPECT_STREQ(login->GetUserBox()->GetValue(), "AB C1.");
    Press(CMPLoginMenu::kKeySwitch, 2);
    Press(CMPLoginMenu::kKeyCase, 1);
    // Twenty more keys: the box stops at sixteen characters.
    Type("qwertyuiopasdfghjklz");
    EXPECT_STREQ(login->GetUserBox()->GetValue(), "AB C1.qwertyuiop");
    Press(CMPLoginMenu::kKeyBackspace, 1);
    EXPECT_STREQ(login->GetUserBox()->GetValue(), "AB C1.qwertyuio");
    // OK closes the keyboard; the buttons come back.
    Press(CMPLoginMenu::kKeyHideToo, 1);
    EXPECT_FALSE(CTransferRenPlayerMenu::m_isShowVirtualKeyboard);
    EXPECT_EQ(login->m_nTouchVariant, CMPLoginMenu::kListEntry);
    EXPECT_TRUE(login->m_bShowNext);
    // The password box takes its own keys and shows them masked.
    Press(CMPLoginMenu::BOX_PASSWORD, 0);
    EXPECT_EQ(login->GetSelectedBox(), CMPLoginMenu::BOX_PASSWORD);
    Type("pw 9");
    Press(0, 1);  // the area above the keys closes the keyboard too
    EXPECT_FALSE(CTransferRenPlayerMenu::m_isShowVirtualKeyboard);
    EXPECT_STREQ(login->GetPasswordBox()->GetValue(), "pw 9");
    EXPECT_STREQ(login->GetPasswordBox()->GetText(), "****");
    EXPECT_STREQ(login->GetUserBox()->GetValue(), "AB C1.qwertyuio");
}

TEST_F(LoginScreen, PhoneKeysGoToTheSelectedBoxAndStopAtSixteen)
{
    CTournament::GetTournament()->SetBMUserName("");
    CMPLoginMenu* login = Enter();
    ASSERT_NE(login, nullptr);
    for (char c : std::string("Ann|{}~x"))
        login->OnHardwareKey(c);
    // '|' separates the service's fields and '~' is past the printable
    // range the phone's keys give; both are refused.
    EXPECT_STREQ(login->GetValue(), "Ann{}x");
    for (int i = 0; i < 30; ++i)
        login->OnHardwareKey('k');
    EXPECT_EQ(std::string(login->GetValue()).size(), 16u);
    // A whole text handed over is cut the same way.
    login->OnRename("0123456789abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(login->GetValue(), "0123456789abcdef");
    EXPECT_FALSE(login->GetUserBox()->IsActive());
}

// --- Checks before any request --------------------------------------------------------------

TEST_F(LoginScreen, EmptyFieldsShowTheirTextAndSendNothingAndOnlyBackLeaves)
{
    struct Case {
        const char* user;
        const char* password;
        int text;
    };
    const Case cases[] = {
        {"Ann", "", CMPLoginMenu::kNoPasswordText},
        {"", "secret", CMPLoginMenu::kNoUserText},
        {"", "", CMPLoginMenu::kNoUserText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        CTournament::GetTournament()->SetBMUserName(c.user);
        CMPLoginMenu* login = Enter();
        ASSERT_NE(login, nullptr);
        if (*c.password) {
            Press(CMPLoginMenu::BOX_PASSWORD, 0);
            Type(c.password);
            Press(CMPLoginMenu::kKeyHideToo, 1);
        }
        EXPECT_EQ(TapRect(TOUCH_NEXT, 0), CMPLoginMenu::kScreenId);
        EXPECT_EQ(login->GetSubState(), CMPLoginMenu::SUB_ERROR);
        EXPECT_EQ(login->ErrorTextId(), c.text);
        EXPECT_FALSE(login->m_bShowNext);
        EXPECT_TRUE(login->m_bShowBack);
        EXPECT_EQ(COnlineManager::GetStage(ONLINE_STAGE_LOGIN), nullptr) << "no login was asked for";
        // Taps on the boxes do nothing now; a few frames change nothing.
        Press(CMPLoginMenu::BOX_USER, 0);
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_FALSE(CTransferRenPlayerMenu::m_isShowVirtualKeyboard);
        EXPECT_EQ(login->GetSubState(), CMPLoginMenu::SUB_ERROR);
        // Back to the league hub.
        RecordAt(CMPLoginMenu::kLeagueHub);
        EXPECT_EQ(TapRect(TOUCH_BACK, 0), CMPLoginMenu::kLeagueHub);
        RestoreScreens();
    }
}

TEST_F(LoginScreen, WithoutTheOnlineManagerTheErrorSaysTheServiceIsMissing)
{
    CTournament::GetTournament()->SetBMUserName("Ann");
    CMPLoginMenu* login = Enter();
    ASSERT_NE(login, nullptr);
    COnlineManager::Destory();
    login->GoNext();
    EXPECT_EQ(login->GetSubState(), CMPLoginMenu::SUB_ERROR);
    EXPECT_EQ(login->ErrorTextId(), CMPLoginMenu::kNoServiceText);
}

// --- Against the local online service --------------------------------------------------

TEST_F(LoginScreen, LoginRoundTripStoresTheUserNameBeforeTheRanking)
{
    ASSERT_TRUE(StartService()) << m_svc.Failure();
    CTournament::GetTournament()->SetBMUserName("");
    CMPLoginMenu* login = Enter();
    ASSERT_NE(login, nullptr);
    Fill(CMPLoginMenu::BOX_USER, "ann");
    // The password's keys leave no trace in the log, nor does the login.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    Fill(CMPLoginMenu::BOX_PASSWORD, "zq7 secret");
    RankingRecorder* ranking = RecordRanking();
    // The login's answer may come back within the frames of the tap itself
    // on a loaded machine, so the tap does not wait for the screen; and what
    // goes wrong here is reported once the log is no longer captured.
    int nextX = 0, nextY = 0;
    const bool haveNext = RectOf(TOUCH_NEXT, 0, nextX, nextY);
    if (haveNext) {
        Touch(EngineObjects::TOUCH_BEGAN, nextX, nextY);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, nextX, nextY);
        RunLogin(login);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(haveNext) << "no next button once both boxes are filled";
    EXPECT_EQ(out.find("Select"), std::string::npos);
    EXPECT_EQ(out.find("zq7 secret"), std::string::npos);
    ASSERT_EQ(m_f->GetCurrentMenuId(), CMPLoginMenu::kLeagueRanking) << "sub-state " << login->GetSubState();
    EXPECT_EQ(ranking->m_userName, "ann");
    auto* stage = static_cast<COnlineStageLogin*>(COnlineManager::GetStage(ONLINE_STAGE_LOGIN));
    auto* league = static_cast<COnlineStageKXLeague*>(COnlineManager::GetStage(ONLINE_STAGE_KXLEAGUE));
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(league, nullptr);
    EXPECT_TRUE(stage->IsLogin());
    // The service got the typed name and password.
    bool sent = false;
    for (const auto& r : m_svc.Log())
        sent = sent || (r.function == 15 && r.text.find("|u|ann|p|zq7 secret|") != std::string::npos);
    EXPECT_TRUE(sent);
    RestoreRanking();
    EXPECT_TRUE(m_svc.Errors().empty()) << "the service found malformed requests";
}

TEST_F(LoginScreen, RefusedAndFailedLoginsShowTheirTexts)
{
    ASSERT_TRUE(StartService()) << m_svc.Failure();
    m_svc.AddUser("ann", "right");
    struct Case {
        const char* password;
        const char* answer;  // a scripted login answer, or none
        int text;
    };
    const Case cases[] = {
        {"wrong", nullptr, CMPLoginMenu::kRefusedText},
        {"right", "f|15|r|e|12|", CMPLoginMenu::kFailedText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.answer)
            m_svc.SetAnswer("15", c.answer, 200, 1);
        CTournament::GetTournament()->SetBMUserName("ann");
        CMPLoginMenu* login = Enter();
        ASSERT_NE(login, nullptr);
        Fill(CMPLoginMenu::BOX_PASSWORD, c.password);
        EXPECT_EQ(TapRect(TOUCH_NEXT, 0), CMPLoginMenu::kScreenId);
        RunLogin(login);
        EXPECT_EQ(m_f->GetCurrentMenuId(), CMPLoginMenu::kScreenId);
        EXPECT_EQ(login->GetSubState(), CMPLoginMenu::SUB_ERROR);
        EXPECT_EQ(login->ErrorTextId(), c.text);
        EXPECT_FALSE(login->m_bShowNext);
        RecordAt(CMPLoginMenu::kLeagueHub);
        EXPECT_EQ(TapRect(TOUCH_BACK, 0), CMPLoginMenu::kLeagueHub);
        RestoreScreens();
        // Leaving by back keeps the online manager.
        EXPECT_NE(COnlineManager::GetInstance(), nullptr);
    }
}

}  // namespace
