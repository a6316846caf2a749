// The community page against the local community pages of the online test
// service: its layout, the bridge that fills the page's fields from the
// documents of the community host only, the one trophy report per run, the
// back navigation and the compose pages with their form posts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QGestureEvent>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsWebView>
#include <QSignalSpy>
#include <QTest>
#include <QTouchDevice>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringListModel>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebPage>
#include <QWebSettings>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "companion/AddressWidget.h"
#include "companion/LoginFile.h"
#include "companion/CompanionWidgets.h"
#include "companion/TextTables.h"
#include "companion/ZorvuPage.h"
#include "tests/companion/CompanionTestSupport.h"
#include "tests/online_service/ServiceProcess.h"

namespace {

// One request from the service's community log. The five members stand in the order of the
// tab-separated columns, so CommunityLog can fill them by position.
struct Hit {
    std::string method, listener, target, type, body;
};

// Fetches the log afresh at each call, so a caller can poll it while requests come in. Tests read
// log[0] as the page's first request, so the lines must keep the order the service gives them.
std::vector<Hit> CommunityLog(testsupport::ServiceProcess& svc)
{
    std::vector<Hit> out;
    std::istringstream in(svc.Get("/_test/community/log"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        std::string part;
        while (std::getline(fields, part, '\t'))
            f.push_back(part);
        // getline yields no field after a trailing tab, so a line whose last column is empty
        // splits into four parts. Padding to five keeps f[4] valid and gives an empty body.
        f.resize(5);
        out.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return out;
}

// Keeps the log order, so a test can note the size before an action and then look at the entries
// from that index on.
std::vector<Hit> Posts(testsupport::ServiceProcess& svc)
{
    std::vector<Hit> out;
    for (const Hit& h : CommunityLog(svc)) {
        if (h.method == "POST")
            out.push_back(h);
    }
    return out;
}

// Gives each test its own service process and a page that has finished its start load and sent its
// trophy report. Derived fixtures change language, scheme or stored login by overriding the
// virtual methods, which SetUp reads before it makes the page.
class CompanionPage : public ::testing::Test {
protected:
    // Index used for the page's language and for the text tables in the expectations: 0 makes the
    // start URL ask for lg=EN, 2 for lg=DE.
    virtual int Language() const { return 0; }
    virtual std::string Scheme() const { return "http"; }
    // What the login file holds before the page is made (none: no file).
    virtual const zorvu::LoginFields* StoredLogin() const { return nullptr; }

    // The start request carries the game id, the language and the stored login, so the
    // environment, the login file and the globals are all set before the page is made. A failed
    // ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        CompanionTestApp();
        ASSERT_TRUE(svc.Start()) << svc.Failure();
        base = QString::fromStdString(svc.BaseUrl(Scheme()));
        setenv("TOLVANE_COMMUNITY_URL", svc.BaseUrl(Scheme()).c_str(), 1);
        // Makes the service's own CA the one the process accepts, through the default
        // configuration that later connections start from. It has to be in place before the page
        // opens its first https connection.
        if (Scheme() == "https") {
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setCaCertificates(QSslCertificate::fromPath(QString::fromStdString(svc.CaFile())));
            QSslConfiguration::setDefaultConfiguration(config);
        }
        // One file per test process: ctest runs the tests of this file side by side.
        const std::string login = std::string(std::getenv("TOLVANE_TEST_TMP")) + "/companion_page_login_" +
                                  std::to_string(getpid()) + ".dat";
        // The process id keeps parallel processes apart, but tests run one after another in the
        // same process share this path. A file left by an earlier one would otherwise show up as a
        // stored login.
        std::remove(login.c_str());
        if (StoredLogin()) {
            ASSERT_TRUE(zorvu::WriteLoginFile(login, *StoredLogin()));
        }
        setenv("TOLVANE_ZORVU_LOGIN_FILE", login.c_str(), 1);
        // The reset comes before the assignments below, so that it cannot undo the values this
        // fixture needs.
        ResetCompanionGlobals();
        g_languageIdx = Language();
        g_GGI = 48170;
        // Each set bit is reported as one trophy id: bits 0, 5 and 63 become the ids 0, 5 and 63
        // in the report. Bit 63 is the sign bit of the signed global, so the mask is built
        // unsigned and then cast; the value is negative and covers that edge.
        g_trophyIdx = static_cast<int64_t>((uint64_t(1) << 0) | (uint64_t(1) << 5) | (uint64_t(1) << 63));
        window = std::make_unique<TwApplicationWindow>();
        window->setPortraitOrientation();
        page = new ZorvuPage();
        window->showPage(page);
        // Counts the finished loads from the start page on, which is number 1. That is why tests
        // wait for 2 after their first navigation.
        loads = std::make_unique<QSignalSpy>(page->webView(), &QGraphicsWebView::loadFinished);
        ASSERT_TRUE(WaitLoads(1)) << "the start page did not load";
        // The trophy report of the first page is in before a test goes on.
        ASSERT_TRUE(PumpUntil([&] { return !Posts(svc).empty(); })) << "no trophy report";
    }
    // A QGraphicsScene deletes the items still in it, so the page is deleted before the window;
    // the other order could delete it twice. The spy on the page's view goes first. If SetUp
    // stopped early, page is still null and the delete does nothing.
    void TearDown() override
    {
        loads.reset();
        delete page;
        window.reset();
        g_languageIdx = 0;
    }

    // n is the total since SetUp, not a number of further loads. A total already reached returns
    // at once, so callers add to a count they took before the action.
    bool WaitLoads(int n) { return PumpUntil([&] { return loads->count() >= n; }); }
    // Takes the count before starting the load, so an earlier load cannot satisfy the wait. True
    // means that a load finished; the success flag of the signal is not looked at.
    bool LoadAndWait(const QString& url)
    {
        const int before = loads->count();
        page->webView()->load(QUrl(url));
        return WaitLoads(before + 1);
    }
    // Runs the script in the main frame of the document now shown and turns the result into text.
    // Scripts that ask about a name that may be undefined use typeof, which gives a string instead
    // of an exception.
    QString Eval(const char* script)
    {
        return page->webView()->page()->mainFrame()->evaluateJavaScript(QString::fromLatin1(script)).toString();
    }
    TwDialog* LastDialog()
    {
        const QList<TwDialog*> shown = TwDialog::shownDialogs();
        return shown.isEmpty() ? nullptr : shown.last();
    }
    // Gives an empty string both when no dialog is shown and when the last one is not a message
    // box, so comparing with an expected text fails in either case.
    QString LastMessageBox()
    {
        auto* box = qobject_cast<TwMessageBox*>(LastDialog());
        return box ? box->text() : QString();
    }
    // Tests call this between two checks, so that LastMessageBox cannot match a box left from the
    // step before.
    void CloseDialogs()
    {
        for (TwDialog* d : TwDialog::shownDialogs())
            d->accept();
    }

    testsupport::ServiceProcess svc;
    QString base;
    std::unique_ptr<TwApplicationWindow> window;
    ZorvuPage* page = nullptr;
    std::unique_ptr<QSignalSpy> loads;
};

TEST_F(CompanionPage, StartsWithTheStartUrlAndItsBars)
{
    const std::vector<Hit> log = CommunityLog(svc);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].method, "GET");
    // rfind with position 0 tests for a prefix. The value of country is left open: this check ends
    // before it and the next one starts after it.
    EXPECT_EQ(log[0].target.rfind("/zorvu/?lg=EN&country=", 0), 0u) << log[0].target;
    EXPECT_NE(log[0].target.find("&GGI=48170&username=&pass=&remember_me=0&type=HANDSET&width=480&height=854&fb=1"),
              std::string::npos)
        << log[0].target;
    // Layout in page coordinates.
    EXPECT_EQ(page->webView()->geometry(), QRectF(0, 60, 480, 664));
    EXPECT_EQ(page->titleLabel()->geometry(), QRectF(64, 0, 352, 58));
    EXPECT_EQ(page->topButton(2)->geometry(), QRectF(410, 10, 60, 35));
    // Buttons 2 and 9 differ in width but share the right edge: 410 + 60 and 390 + 80 both give
    // 470, which leaves 10 of the 480 pixels.
    EXPECT_EQ(page->topButton(9)->geometry(), QRectF(390, 10, 80, 35));
    // Four buttons of width 90 at a step of 100 start at 45, 145, 245 and 345. The last one ends
    // at 435, so the margin is 45 on both sides.
    for (int id = 0; id < 4; ++id)
        EXPECT_EQ(page->toggleButton(id)->geometry(), QRectF(45 + 100 * id, 734, 90, 70)) << id;
    EXPECT_TRUE(page->toggleButton(0)->isChecked());
    // The start URL's bars: back to the game and the toggles; busy hidden.
    for (int id = 0; id < 10; ++id)
        EXPECT_EQ(page->topButton(id)->isVisible(), id == 2) << id;
    EXPECT_TRUE(page->toggleButton(3)->isVisible());
    EXPECT_FALSE(page->busyIndicator()->isVisible());
}

// The expected values are those the service's start document defines without any change by the
// test. The second half loads two more community pages to show that a user id read again sends no
// second report.
TEST_F(CompanionPage, BridgeFillsTheFieldsAndTheTrophiesAreReportedOnce)
{
    EXPECT_EQ(page->m_userId, "1001");
    EXPECT_EQ(page->toggleButton(1)->m_count, 3);
    EXPECT_EQ(page->toggleButton(2)->m_count, 1);
    EXPECT_EQ(page->toggleButton(3)->m_count, 0);
    EXPECT_EQ(page->m_gameId, "48170");
    EXPECT_EQ(page->m_subject, "Play Tolvane 2011 with me");
    EXPECT_EQ(page->subjectLabel()->text(), "Subject: Play Tolvane 2011 with me");
    EXPECT_FALSE(page->m_isFriend);
    EXPECT_TRUE(page->m_showAddFriend);
    EXPECT_TRUE(page->m_showRate);
    EXPECT_EQ(page->m_curUserUid, "1002");
    EXPECT_EQ(page->m_curUserName, "Mara");
    EXPECT_EQ(page->titleLabel()->text(), "Zorvu");
    // Only the getters are published.
    EXPECT_EQ(Eval("typeof window.ZORVU"), "object");
    EXPECT_EQ(Eval("typeof window.ZORVU.getUserID"), "function");
    EXPECT_EQ(Eval("typeof window.ZORVU.on_SelectButtonClicked"), "undefined");
    EXPECT_EQ(Eval("typeof window.ZORVU.saveUserLogin"), "undefined");

    std::vector<Hit> posts = Posts(svc);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].target, "/zorvu/index/add-trophy/android_uid/1001/ggi_game/48170");
    // %5B%5D is the encoded "[]", so the body reads trophy_id[]=0, trophy_id[]=5, trophy_id[]=63:
    // one pair for each set bit of g_trophyIdx, in rising order.
    EXPECT_EQ(posts[0].body, "trophy_id%5B%5D=0&trophy_id%5B%5D=5&trophy_id%5B%5D=63");

    // A second page reports the user id again: nothing more is sent.
    page->on_ToggleButtonClicked(2);
    ASSERT_TRUE(WaitLoads(2));
    ASSERT_TRUE(LoadAndWait(base + "/zorvu/games"));
    EXPECT_EQ(Posts(svc).size(), 1u);
    EXPECT_EQ(page->m_userId, "1001");
}

TEST_F(CompanionPage, ForeignHostsAndPagesWithoutVariablesChangeNothing)
{
    // The same service under another host name: no bridge, no values read.
    svc.Post("/_test/community/vars", "sUserUid=2002\niInboxMessages=9\nsTitle=Other\n");
    // The page was started from the service's base URL; this one reaches the same process and port
    // by another host name, so the host is what differs.
    const QString other = QString("http://localhost:%1/zorvu/account/index/uid/5").arg(svc.HttpPort());
    ASSERT_TRUE(LoadAndWait(other));
    EXPECT_EQ(Eval("typeof window.ZORVU"), "undefined");
    // Shows that the foreign document did define the variable. The count of 3 below is therefore
    // kept because of the host, and not because there was nothing to read.
    EXPECT_EQ(Eval("String(iInboxMessages)"), "9");
    EXPECT_EQ(page->m_userId, "1001");
    EXPECT_EQ(page->toggleButton(1)->m_count, 3);
    EXPECT_EQ(page->titleLabel()->text(), "Zorvu");

    // A community page defining none of the variables: values kept, bars
    // still decided from its URL.
    svc.Post("/_test/community/vars", "");
    ASSERT_TRUE(LoadAndWait(base + "/zorvu/account/index/uid/5"));
    EXPECT_EQ(Eval("typeof window.ZORVU"), "object");
    EXPECT_EQ(page->m_userId, "1001");
    EXPECT_EQ(page->m_curUserName, "Mara");
    EXPECT_TRUE(page->topButton(5)->isVisible());
    EXPECT_TRUE(page->topButton(0)->isVisible());
    EXPECT_FALSE(page->topButton(2)->isVisible());
}

// Going back follows the kind of page shown, not the browser history: trophies lead to the game,
// the game leads to the list. The toggle then starts a new section with an empty history.
TEST_F(CompanionPage, BackFromTrophiesGoesToTheGameAndToggleClearsHistory)
{
    ASSERT_TRUE(LoadAndWait(base + "/zorvu/games/trophies/gid/9"));
    const int before = loads->count();
    page->on_SelectButtonClicked(0);
    ASSERT_TRUE(WaitLoads(before + 1));
    // The trophies page was opened with gid 9, yet the way back goes to 48170, the game id the
    // page read from the document's variables.
    EXPECT_EQ(page->currentUrl(), base + "/zorvu/games/show-game/gid/48170");
    page->on_SelectButtonClicked(0);
    ASSERT_TRUE(WaitLoads(before + 2));
    EXPECT_EQ(page->currentUrl(), base + "/zorvu/games");
    page->on_ToggleButtonClicked(1);
    ASSERT_TRUE(WaitLoads(before + 3));
    EXPECT_EQ(page->currentUrl(), base + "/zorvu/messages/index");
    EXPECT_FALSE(page->webView()->history()->canGoBack());
    EXPECT_TRUE(page->topButton(3)->isVisible());
}

TEST_F(CompanionPage, MessagePageChecksRecipientsAndTextAndKeepsItOnAFailedPost)
{
    page->openSendMessagePage();
    EXPECT_EQ(page->pageMode(), 1);
    EXPECT_FALSE(page->webView()->isVisible());
    EXPECT_TRUE(page->topButton(7)->isVisible());
    EXPECT_TRUE(page->topButton(8)->isVisible());
    EXPECT_FALSE(page->toggleButton(0)->isVisible());

    // Recipients and text are both missing here, and the box names the recipients, so these are
    // checked first.
    page->on_SelectButtonClicked(8);
    EXPECT_EQ(LastMessageBox(), QString::fromLatin1(zorvu::TXT_NO_RECIEPIENTS[0]));
    CloseDialogs();
    AddressWidget* to = page->addressWidget();
    to->addNewUIDAddress("Mara", "1002");
    to->addNewUIDAddress("Olli", "1003");
    // Of the four additions two count: the second "Mara" is dropped for her name although her id
    // is new, and the entry without a name is dropped too.
    to->addNewUIDAddress("Mara", "1009");
    to->addNewUIDAddress("", "1010");
    EXPECT_EQ(to->getAllAddress(), QStringList({"1002", "1003"}));
    page->on_SelectButtonClicked(8);
    EXPECT_EQ(LastMessageBox(), QString::fromLatin1(zorvu::TXT_EMPTY_MESSAGE[0]));
    CloseDialogs();
    const size_t before = Posts(svc).size();
    EXPECT_EQ(before, 1u);  // only the trophy report so far

    // The service refuses the first post: the page, recipients and text stay.
    svc.Post("/_test/community/fail?count=1");
    page->messageEditor()->setText("Match tonight & after?");
    page->on_SelectButtonClicked(8);
    // The answer to the post arrives through the event loop, so the box is waited for and not
    // checked right after the click.
    ASSERT_TRUE(PumpUntil([&] { return LastMessageBox() == QString::fromLatin1(zorvu::TXT_SEND_FAILED[0]); }));
    EXPECT_EQ(page->pageMode(), 1);
    EXPECT_EQ(page->messageEditor()->text(), "Match tonight & after?");
    EXPECT_EQ(to->getRecipientsCount(), 2);
    CloseDialogs();

    const int loadsBefore = loads->count();
    page->on_SelectButtonClicked(8);
    ASSERT_TRUE(PumpUntil([&] { return page->pageMode() == 0; }));
    const std::vector<Hit> posts = Posts(svc);
    // The service logs the refused post as well: one trophy report, one refused and one accepted
    // message make three. Both attempts must carry the same target and body.
    ASSERT_EQ(posts.size(), before + 2);
    for (size_t k = before; k < posts.size(); ++k) {
        EXPECT_EQ(posts[k].target, "/zorvu/messages/send-message/android_uid/1001");
        // The ampersand in the text has to arrive as %26; left as it is, it would end the message
        // field at "Match tonight ".
        EXPECT_EQ(posts[k].body, "user_id%5B%5D=1002&user_id%5B%5D=1003&message=Match%20tonight%20%26%20after%3F");
    }
    // Closing goes back to the page the message page was opened on.
    ASSERT_TRUE(WaitLoads(loadsBefore + 1));
    EXPECT_TRUE(page->webView()->isVisible());
}

TEST_F(CompanionPage, EmailRecommendationAddsOnlyAcceptedAddresses)
{
    page->on_UserRecommend(page->recommendMenu()->itemModel()->index(0, 0));
    EXPECT_EQ(page->pageMode(), 2);
    EXPECT_FALSE(page->webView()->m_interactive);
    // The web view stays on the page but starts at 310 instead of 60, below the recommendation
    // form, and takes no input. Both are put back once the post has succeeded.
    EXPECT_EQ(page->webView()->geometry(), QRectF(0, 310, 480, 530));
    AddressWidget* to = page->addressWidget();
    EXPECT_EQ(to->addressType(), AddressWidget::Address_Email);

    // Types one address through the input dialog and closes it either way. A failed ASSERT leaves
    // this lambda only; the test itself goes on.
    auto typeAddress = [&](const char* address, bool accept) {
        to->addButton()->click();
        auto* dlg = qobject_cast<InputDialog*>(LastDialog());
        ASSERT_NE(dlg, nullptr);
        dlg->editor()->setText(address);
        if (accept)
            dlg->accept();
        else
            dlg->reject();
    };
    typeAddress("a@x.org", true);
    typeAddress("nobody@x.org", false);
    typeAddress("", true);
    typeAddress("b@y.org", true);
    EXPECT_EQ(to->getAllAddress(), QStringList({"a@x.org", "b@y.org"}));

    const size_t before = Posts(svc).size();
    page->on_SelectButtonClicked(8);
    ASSERT_TRUE(PumpUntil([&] { return page->pageMode() == 0; }));
    const std::vector<Hit> posts = Posts(svc);
    ASSERT_EQ(posts.size(), before + 1);
    EXPECT_EQ(posts.back().target, "/zorvu/games/recommend-via-mail/id/48170/android_uid/1001");
    // No names are asked for, so each address is sent twice, as the name and as the email, in the
    // order of entry. %40 is the encoded @.
    EXPECT_EQ(posts.back().body,
              "name%5B%5D=a%40x.org&email%5B%5D=a%40x.org&name%5B%5D=b%40y.org&email%5B%5D=b%40y.org");
    EXPECT_TRUE(page->webView()->m_interactive);
    EXPECT_EQ(page->webView()->geometry(), QRectF(0, 60, 480, 664));
}

// A gesture puts the keyboard away (the scene's focus goes) in every mode but
// the message page's, and the page hands the gesture on unaccepted.
TEST_F(CompanionPage, GesturesCloseTheInputPanelExceptWhileWritingAMessage)
{
    QGraphicsScene* scene = page->scene();
    ASSERT_NE(scene, nullptr);
    // Items get input focus only in an active scene. Sending the event by hand activates it
    // without a shown window.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(scene, &activate);
    auto* field = new QGraphicsTextItem();
    // A text item takes no focus until it has interaction flags; without them the setFocus call
    // below would do nothing.
    field->setTextInteractionFlags(Qt::TextEditorInteraction);
    scene->addItem(field);
    struct Case {
        const char* name;
        std::function<void()> enter;
        int mode;
        bool closes;
    };
    // The order of the cases matters: they share one page, and "email" first closes the message
    // page that "message" opened.
    const Case cases[] = {
        {"browse", [] {}, 0, true},
        {"message", [&] { page->openSendMessagePage(); }, 1, false},
        {"email",
         [&] {
             page->closeSendMessagePage();
             page->openSendEmailPage();
         },
         2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        ASSERT_EQ(page->pageMode(), c.mode);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus()) << "the text field took no focus";
        QPanGesture pan;
        QGestureEvent gesture(QList<QGesture*>{&pan});
        // The gesture starts out accepted, so finding it unaccepted afterwards can only come from
        // the page's handler.
        gesture.accept(&pan);
        QCoreApplication::sendEvent(page, &gesture);
        EXPECT_EQ(field->hasFocus(), !c.closes);
        EXPECT_FALSE(gesture.isAccepted(&pan)) << "the gesture goes on to the base page";
    }
    // removeItem hands the item back to the caller, who then has to delete it.
    scene->removeItem(field);
    delete field;
}

// Fingers panning over the window reach the page as gesture events (the page
// takes pan gestures), which is how the handler above is reached.
TEST_F(CompanionPage, FingersPanningOverTheWindowReachThePageAsGestures)
{
    // Counts gesture events on their way to the page. Returning false lets them through, so the
    // page still handles them.
    struct GestureCount : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Gesture)
                ++n;
            return false;
        }
    } gestures;
    window->show();
    page->installEventFilter(&gestures);
    QTouchDevice* device = QTest::createTouchDevice();
    QWidget* viewport = window->viewport();
    QPoint a(100, 300), b(200, 300);
    // Qt's standard pan recognizer works with two touch points, so two fingers are pressed and
    // moved side by side.
    QTest::touchEvent(viewport, device).press(0, a, viewport).press(1, b, viewport);
    // Ten steps of 15 pixels take both fingers from y = 300 to y = 450, far enough to count as a
    // pan. Events are processed after each step so the moves arrive one by one.
    for (int i = 0; i < 10; ++i) {
        a += QPoint(0, 15);
        b += QPoint(0, 15);
        QTest::touchEvent(viewport, device).move(0, a, viewport).move(1, b, viewport);
        QCoreApplication::processEvents();
    }
    QTest::touchEvent(viewport, device).release(0, a, viewport).release(1, b, viewport);
    EXPECT_TRUE(PumpUntil([&] { return gestures.n > 0; })) << "no gesture event reached the page";
    page->removeEventFilter(&gestures);
}

// The error page sets the global flag and turns the tiled store off; the next ordinary load must
// undo both.
TEST_F(CompanionPage, ErrorPageKeepsTheTiledStoreOffUntilTheNextLoad)
{
    QWebSettings* settings = page->webView()->settings();
    ASSERT_TRUE(LoadAndWait(base + "/zorvu/error"));
    EXPECT_TRUE(onErrorPage);
    EXPECT_FALSE(settings->testAttribute(QWebSettings::TiledBackingStoreEnabled));
    ASSERT_TRUE(LoadAndWait(base + "/zorvu/games"));
    EXPECT_FALSE(onErrorPage);
    EXPECT_TRUE(settings->testAttribute(QWebSettings::TiledBackingStoreEnabled));
}

TEST_F(CompanionPage, InteractMenuFollowsTheShownUser)
{
    ASSERT_TRUE(LoadAndWait(base + "/zorvu/account/index/uid/1002"));
    ASSERT_TRUE(page->topButton(5)->isVisible());
    page->on_SelectButtonClicked(5);
    // The four items follow the variables read from the start page's user: not a friend gives the
    // add item, and rating allowed gives "Rate". With bIsFriend=1 and bShowEvaluate=0 further
    // down, the add item becomes the delete item and "Rate" goes, which leaves three.
    EXPECT_EQ(page->interactMenu()->itemModel()->stringList(),
              QStringList({"Send Message", "Add as friend", "Rate", "Compare Games"}));
    page->interactMenu()->choose(1);
    // The start page was load 1 and the account page load 2, so the request from the menu is load
    // 3.
    ASSERT_TRUE(WaitLoads(3));
    EXPECT_EQ(page->currentUrl(), base + "/zorvu/account/add-friend/uid/1002");

    // A friend without rating: delete instead of add, no rate item.
    svc.Post("/_test/community/vars", "bIsFriend=1\nbShowEvaluate=0\niUserId=77\nsUserName=Olli\n");
    ASSERT_TRUE(LoadAndWait(base + "/zorvu/account/index/uid/77"));
    page->on_SelectButtonClicked(5);
    EXPECT_EQ(page->interactMenu()->itemModel()->stringList(),
              QStringList({"Send Message", "Delete Friend", "Compare Games"}));
    // "Send Message" opens the message page with the shown user alone.
    page->interactMenu()->choose(0);
    EXPECT_EQ(page->pageMode(), 1);
    EXPECT_EQ(page->addressWidget()->getAllAddress(), QStringList{"77"});
}

class CompanionPageGerman : public CompanionPage {
protected:
    int Language() const override { return 2; }
};

TEST_F(CompanionPageGerman, RateMenuRatesByItsGermanTexts)
{
    const std::vector<Hit> log = CommunityLog(svc);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].target.rfind("/zorvu/?lg=DE&", 0), 0u) << log[0].target;
    // The octal escape \374 is the Latin-1 u with two dots. A hex escape would not end there,
    // because the following c is itself a hex digit.
    EXPECT_EQ(static_cast<SelectButton*>(page->topButton(0))->caption(), QString::fromLatin1("Zur\374ck"));
    EXPECT_EQ(page->toggleButton(2)->caption(), "Freunde");
    QStringListModel* rate = page->rateMenu()->itemModel();
    ASSERT_EQ(rate->stringList(), QStringList({QString::fromLatin1("Gef\xE4llt mir"),
                                               QString::fromLatin1("Gef\xE4llt mir nicht")}));
    // The row does not equal the value sent: row 0, the liking text, sends value/1, and row 1
    // sends value/0.
    page->on_UserInteract(rate->index(1, 0));
    ASSERT_TRUE(WaitLoads(2));
    EXPECT_EQ(page->currentUrl(), base + "/zorvu/friends/evaluate/fid/1002/value/0");
    page->on_UserInteract(rate->index(0, 0));
    ASSERT_TRUE(WaitLoads(3));
    EXPECT_EQ(page->currentUrl(), base + "/zorvu/friends/evaluate/fid/1002/value/1");
    page->on_SelectButtonClicked(8);  // nothing to send in mode 0
    EXPECT_EQ(LastDialog(), nullptr);
    page->openSendMessagePage();
    page->on_SelectButtonClicked(8);
    EXPECT_EQ(LastMessageBox(), QString::fromLatin1(zorvu::TXT_NO_RECIEPIENTS[2]));
    CloseDialogs();
}

// The password holds & and = so that a missing encoding would show in the URL. It lives at
// namespace scope because StoredLogin returns a pointer to it.
const zorvu::LoginFields kStored = {"mara", "s3cret&x=1", "1"};

class CompanionPageHttps : public CompanionPage {
protected:
    std::string Scheme() const override { return "https"; }
    const zorvu::LoginFields* StoredLogin() const override { return &kStored; }
};

TEST_F(CompanionPageHttps, StoredLoginGoesOnlyToTheHttpsHostEncoded)
{
    const std::vector<Hit> log = CommunityLog(svc);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].listener, "https");
    // "s3cret&x=1" must arrive as s3cret%26x%3D1; a plain & would cut the password and add a
    // parameter x. The stored "1" becomes remember_me=1, where the start without a login file
    // sends 0.
    EXPECT_NE(log[0].target.find("&username=mara&pass=s3cret%26x%3D1&remember_me=1&"), std::string::npos)
        << log[0].target;
    EXPECT_EQ(page->m_userId, "1001");
}

}  // namespace
