// The replay upload screen (107) in the booted game against the local
// online service over HTTPS: the form's checks, the masked password, the
// preset texts, the marquee of long texts, and a replay that reaches the
// service whole.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "src/Online/IPhoneSocket.h"
#include "src/Online/OnlineManager.h"
#include "src/Online/TarnPlayerSereverConfig.h"
#include "src/game/ai/AIManager.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/menus/frontend/UploadReplayMenu.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/ReplayRecord.h"
#include "src/system/StringInGame.h"
#include "tests/online_service/ServiceProcess.h"

namespace {

using editortest::EditorFixture;

// Each test gets its own service process and a freshly booted game. The usual path is Open, which
// waits until the configuration stage is over, then Type and Hide to fill the form, GoNext to
// submit it, and WaitResult to run frames until the outcome shows. The service's log is then
// compared with what the screen reported.
class UploadReplay : public EditorFixture {
protected:
    void SetUp() override
    {
        // A failed start leaves SetUp here and the test body is skipped.
        ASSERT_TRUE(svc.Start()) << svc.Failure();
        svc.Set("ggi", "52811");
        svc.Set("urls", "https");
        svc.Set("plain_passwords", "refuse");
        ::setenv("TOLVANE_CONFIG_URL", svc.BaseUrl("https").c_str(), 1);
        ::setenv("TOLVANE_ONLINE_CA_FILE", svc.CaFile().c_str(), 1);
        CIPhoneSocket::SetCAFile(svc.CaFile().c_str());
        // The addresses, the CA file and this reset come before the base SetUp boots the game, so
        // the game cannot start with values left by an earlier test.
        TarnPlayerSereverConfig::ResetAll();
        EditorFixture::SetUp();
    }
    void TearDown() override
    {
        EditorFixture::TearDown();
        COnlineManager::Destory();
        TarnPlayerSereverConfig::ResetAll();
        // The CA file is a static setting that outlives the test, so it has to be cleared by hand.
        CIPhoneSocket::SetCAFile(nullptr);
        ::unsetenv("TOLVANE_CONFIG_URL");
        ::unsetenv("TOLVANE_ONLINE_CA_FILE");
        EXPECT_TRUE(svc.Errors().empty()) << "the service found malformed requests";
    }
    // The replay the list would have put into the presenter's buffer.
    std::string FillReplay()
    {
        _ReplayInHalfMatch* buffer = m_game->GetAIManager()->GetAnimationManager()->GetHighlight(0);
        EXPECT_NE(buffer, nullptr);
        std::string bytes(sizeof buffer->m_Bytes, '\0');
        // The fixed seed gives the same bytes on each run. Every seventh byte is the top byte of
        // the generator, the others count through 0 to 31: byte 0 is 61, byte 33 is 1. The
        // counting part repeats every 32 bytes, so the generated bytes are what would expose a
        // block sent twice or out of order.
        uint32_t x = 11;
        for (size_t i = 0; i < bytes.size(); ++i) {
            x = x * 1664525u + 1013904223u;
            bytes[i] = (char)((i % 7 == 0) ? (x >> 24) : (i & 0x1F));
        }
        std::memcpy(buffer->m_Bytes, bytes.data(), bytes.size());
        return bytes;
    }
    CUploadReplayMenu* Open()
    {
        Show(CUploadReplayMenu::kScreenId);
        auto* m = Current<CUploadReplayMenu>();
        EXPECT_NE(m, nullptr);
        WaitWhile(m, CUploadReplayMenu::kStageConfig);
        return m;
    }
    // Gives up without a failure after 5000 frames or on a null menu, so callers must check the
    // stage themselves. The pause in each round gives the service process time to answer.
    void WaitWhile(CUploadReplayMenu* m, int stage)
    {
        for (int i = 0; m && i < 5000 && m->GetUploadStage() == stage; ++i) {
            Frame();
            ::usleep(1000);
        }
    }
    // Waits for the result page.
    void WaitResult(CUploadReplayMenu* m)
    {
        // Unlike WaitWhile, this runs through all the stages in between and stops only at the
        // result or after 8000 frames.
        for (int i = 0; m && i < 8000 && m->GetUploadStage() != CUploadReplayMenu::kStageResult; ++i) {
            Frame();
            ::usleep(1000);
        }
    }
    // Hides the keyboard the way its hide key does.
    static void Hide(CUploadReplayMenu* m)
    {
        if (!CTransferRenPlayerMenu::m_isShowVirtualKeyboard)
            return;
        // Moving down acts on the item after the cursor, so the cursor is set one short of the
        // wanted key. Type does the same with fields, where field 0 needs a cursor of -1.
        m->m_nCursor = CTransferRenPlayerMenu::kKeyHide - 1;
        m->OnItemMoveDown();
    }
    // Chooses a field as a tap on it does and types the text into it.
    static void Type(CUploadReplayMenu* m, int box, const char* text)
    {
        Hide(m);
        m->m_nCursor = box - 1;
        m->OnItemMoveDown();
        // The string form replaces the whole value, which removes a preset text; the character
        // form below appends. The keyboard is still open when Type returns, so Hide must come
        // before GoNext.
        m->OnRename("");
        for (const char* p = text; *p; ++p)
            m->OnRename(*p);
    }
    static int ErrorCode()
    {
        // With no stage the result is -1, which cannot be mistaken for the success code 0.
        auto* s = static_cast<COnlineStageYoutube*>(COnlineManager::GetStage(ONLINE_STAGE_YOUTUBE));
        return s ? s->GetErrorCode() : -1;
    }

    testsupport::ServiceProcess svc;
};

TEST(UploadReplayResult, ErrorCodesPickTheirTexts)
{
    // Each pair is an error code and its text. Codes 73 and 74 are the empty account and the empty
    // password; 72, 75 and the negative codes share the general text 1511.
    const int cases[][2] = {{0, 2243}, {71, 2054}, {72, 1511}, {73, 2047}, {74, 2048},
                            {75, 1511}, {76, 2050}, {-100, 1511}, {-6, 1511}};
    for (const auto& c : cases)
        EXPECT_EQ(CUploadReplayMenu::ResultTextId(c[0]), c[1]) << c[0];
}

TEST(UploadReplayMarquee, LongTextsScrollAndStartAgain)
{
    // The offset restarts only once it has reached width + 200: for a width of 600, 799 still
    // moves to 800 and the next frame gives 0. A leftover offset such as 7 is dropped as soon as
    // the text fits.
    struct Case {
        int offset, width, field, next;
    } cases[] = {
        {0, 300, 440, 0},    // fits: stands still
        {7, 440, 440, 0},    // exactly fits
        {0, 600, 440, 1},    // wider: one pixel a frame
        {41, 600, 470, 42},
        {800, 600, 440, 0},  // past width + 200: starts again
        {799, 600, 440, 800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUploadReplayMenu::AdvanceMarquee(c.offset, c.width, c.field), c.next)
            << c.offset << " " << c.width << " " << c.field;
}

TEST_F(UploadReplay, EmptyAccountOrPasswordShowsItsTextAndKeepsTheForm)
{
    CUploadReplayMenu* m = Open();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetUploadStage(), CUploadReplayMenu::kStageForm);
    struct Case {
        const char* account;
        const char* password;
        int code;
    } cases[] = {{"", "secret", 73}, {"ann", "", 74}};
    // Both cases use the same menu, so the second also proves that the form can be submitted again
    // after an error.
    for (const Case& c : cases) {
        Type(m, 0, c.account);
        Type(m, 1, c.password);
        Type(m, 2, "My goal");
        m->GoNext();  // the keyboard is open: nothing happens
        EXPECT_EQ(m->GetUploadStage(), CUploadReplayMenu::kStageForm);
        Hide(m);
        m->GoNext();
        EXPECT_EQ(m->GetUploadStage(), CUploadReplayMenu::kStageResult) << c.code;
        EXPECT_EQ(ErrorCode(), c.code);
        Frame();
        m->GoNext();
        EXPECT_EQ(m->GetUploadStage(), CUploadReplayMenu::kStageForm);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_STREQ(m->GetBox(0)->GetValue(), c.account);
        EXPECT_STREQ(m->GetBox(1)->GetValue(), c.password);
        EXPECT_STREQ(m->GetBox(2)->GetValue(), "My goal");
    }
    // Request 105 is the one that carries the account, as the whole-replay test below shows.
    for (const auto& r : svc.Log())
        EXPECT_NE(r.function, 105) << "no request is made for an incomplete form";
    // Back leads to the replay list in any stage.
    m->GoBack();
    EXPECT_EQ(m_f->GetCurrentMenuId(), CUploadReplayMenu::kReplayList);
    EXPECT_EQ(COnlineManager::GetInstance(), nullptr);
}

TEST_F(UploadReplay, PresetsByLanguageAndTheMaskedPassword)
{
    // The expected texts are copied while this array is built, before the loop changes the
    // language.
    struct Case {
        int language;
        std::string third, fourth;
    } cases[] = {
        {6, "Tolvane 2011", "Tolvane 2011 Replay Video"},
        {0, StringInGame::GetText(74), StringInGame::GetText(2245)},
    };
    for (const Case& c : cases) {
        m_game->SetLanguageIndex(c.language);
        CUploadReplayMenu* m = Open();
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->GetBox(0)->GetValue(), "");
        EXPECT_STREQ(m->GetBox(1)->GetValue(), "");
        EXPECT_EQ(m->GetBox(2)->GetValue(), c.third) << c.language;
        EXPECT_EQ(m->GetBox(3)->GetValue(), c.fourth) << c.language;
        m->GoBack();
    }
    m_game->SetLanguageIndex(0);
    CUploadReplayMenu* m = Open();
    ASSERT_NE(m, nullptr);
    // A tap on the password field opens the keyboard; two key taps type.
    EXPECT_EQ(TapRect(0, 1, CUploadReplayMenu::kListForm), CUploadReplayMenu::kScreenId);
    EXPECT_EQ(m->GetActiveBox(), 1);
    EXPECT_EQ(m->m_nTouchVariant, CUploadReplayMenu::kListLetters);
    TapRect(0, CTransferRenPlayerMenu::kKeyRow1, CUploadReplayMenu::kListLetters);       // q
    TapRect(0, CTransferRenPlayerMenu::kKeyRow1 + 1, CUploadReplayMenu::kListLetters);   // w
    // GetValue keeps what was typed, while GetText is the shown form with one star per character.
    EXPECT_STREQ(m->GetBox(1)->GetValue(), "qw");
    EXPECT_STREQ(m->GetBox(1)->GetText(), "**");
    // Input is bounded by the box's maximum.
    std::string longText(300, 'k');
    m->OnRename(longText.c_str());
    EXPECT_EQ(std::strlen(m->GetValue()), (size_t)CUploadReplayMenu::kBoxMax);
    // The character form has to respect the limit too, not just the string form above.
    m->OnRename('z');
    EXPECT_EQ(std::strlen(m->GetValue()), (size_t)CUploadReplayMenu::kBoxMax);
}

TEST_F(UploadReplay, TheReplayReachesTheServiceWhole)
{
    const std::string replay = FillReplay();
    // Catches a change in the size of the record before any network traffic.
    ASSERT_EQ(replay.size(), 334449u);
    CUploadReplayMenu* m = Open();
    ASSERT_NE(m, nullptr);
    Type(m, 0, "ann");
    Type(m, 1, "pw9x");
    Hide(m);
    m->GoNext();
    // The form's details go out first; the replay follows while WaitResult runs the frames.
    EXPECT_EQ(m->GetUploadStage(), CUploadReplayMenu::kStageInfoSent);
    WaitResult(m);
    ASSERT_EQ(m->GetUploadStage(), CUploadReplayMenu::kStageResult);
    ASSERT_EQ(ErrorCode(), 0);
    auto* video = static_cast<COnlineStageYoutube*>(COnlineManager::GetStage(ONLINE_STAGE_YOUTUBE));
    const char* vid = video->Youtube()->GetVideoId();
    ASSERT_NE(vid, nullptr);
    // The comparison is by length and content, so zero bytes inside the replay count as well.
    EXPECT_EQ(svc.Upload(std::atoi(vid), "inner"), replay);
    for (const auto& r : svc.Log())
        if (r.function == 105) {
            EXPECT_NE(r.text.find("|gu|ann|"), std::string::npos) << r.text;
            EXPECT_EQ(r.text.find("pw9x"), std::string::npos) << "the password is sent scrambled";
        }
    // After a success this leaves for the replay list, whereas after an error it returns to the
    // form.
    m->GoNext();
    EXPECT_EQ(m_f->GetCurrentMenuId(), CUploadReplayMenu::kReplayList);
}

TEST_F(UploadReplay, NoPasswordOverPlainHttp)
{
    // This must precede Open, since the menu passes its configuration stage there.
    svc.Set("urls", "http");
    FillReplay();
    CUploadReplayMenu* m = Open();
    ASSERT_NE(m, nullptr);
    Type(m, 0, "ann");
    Type(m, 1, "pw9x");
    Hide(m);
    m->GoNext();
    WaitResult(m);
    EXPECT_EQ(m->GetUploadStage(), CUploadReplayMenu::kStageResult);
    // The exact code is left open; it only has to be an error that shows the general text.
    EXPECT_NE(ErrorCode(), 0);
    EXPECT_EQ(CUploadReplayMenu::ResultTextId(ErrorCode()), 1511);
    for (const auto& r : svc.Log())
        EXPECT_NE(r.function, 105) << "the account went over plain http";
}

}  // namespace
