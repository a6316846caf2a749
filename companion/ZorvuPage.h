// The companion's one page: the community web app in a web view, a title,
// a top bar of ten buttons, a bottom bar of four toggles, a busy indicator
// and the widgets of the two compose pages.
#pragma once

#include <QModelIndex>
#include <QString>
#include <QUrl>

#include "companion/TwFramework.h"
#include "companion/ZorvuLinks.h"

// The pointers below need only these names; code that calls through them has to include the full
// headers.
class QNetworkAccessManager;
class QNetworkReply;
class QStringListModel;
class MyQWebView;
class AddressWidget;
class SelectButton;
class ToggleButton;
class TwLayout;
class MyLayoutPolicy;
class ZorvuBridge;

// The page keeps its state in plain members: a current and a previous page mode, the strings and
// flags gathered from the loaded document, and pointers to its widgets. Values arrive through
// slots, so what a member holds depends on which document last reported.
class ZorvuPage : public TwApplicationPage {
    Q_OBJECT
public:
    static constexpr int W = 480;  // g_nScreenWidth
    static constexpr int H = 814;  // g_nScreenHeight

    explicit ZorvuPage(QGraphicsItem* parent = nullptr);
    ~ZorvuPage() override;

    void updateButtonVisible();
    void setButtonVisible(bool visible);
    void goBack();

    void openSendMessagePage();
    void closeSendMessagePage();
    void openSendEmailPage();
    void closeSendEmailPage();
    void doSendMessage();
    void doSendEmail();

    void saveUserLogin();
    void readUserLogin();
    void clearUserLogin();

    // What the page shows and holds (for the program's own checks).
    MyQWebView* webView() const { return m_webView; }
    TwButton* topButton(int id) const;
    ToggleButton* toggleButton(int id) const;
    TwLabel* titleLabel() const { return m_titleLabel; }
    TwLabel* subjectLabel() const { return m_subjectLabel; }
    TwTextEdit* messageEditor() const { return m_messageEdit; }
    AddressWidget* addressWidget() const { return m_addressWidget; }
    TwProgressIndicator* busyIndicator() const { return m_busy; }
    TwPopupList* interactMenu() const { return m_interactMenu; }
    TwPopupList* recommendMenu() const { return m_recommendMenu; }
    TwPopupList* rateMenu() const { return m_rateMenu; }
    int pageMode() const { return m_pageMode; }
    int prevPageMode() const { return m_prevPageMode; }
    QString currentUrl() const;
    QString startUrl() const { return m_startUrl; }

    // These fields are public and have no setter, so writing one changes nothing on screen by
    // itself. The strings start null, which isEmpty() also reports as empty.
    QString m_returnUrl;
    QString m_userId;
    QString m_inboxCount, m_gamesCount, m_friendsCount;
    QString m_gameId;
    QString m_subject;
    QString m_curUserUid, m_curUserName;
    bool m_isFriend = false, m_showAddFriend = false, m_showRate = false;
    // All three are text, m_autoLogin included, so it has to be compared as a string and not
    // tested like the flags above.
    QString m_userName, m_password, m_autoLogin;

public slots:
    // The fifteen values the page asks every loaded document for.
    void getUserID(const QString& value);
    // Despite the get in their names, these slots return nothing: the value comes in as the
    // argument.
    void getInboxMessages(const QString& value);
    void getGamesMessages(const QString& value);
    void getFriendsMessages(const QString& value);
    void getGameId(const QString& value);
    void getSubject(const QString& value);
    // The answer arrives as text even for a yes or no question, so it has to be converted before
    // it can go into a bool.
    void checkIsFriend(const QString& value);
    void showAddFriendOption(const QString& value);
    void showRateOption(const QString& value);
    void getCurentUserUid(const QString& value);
    void getCurentUserName(const QString& value);
    void showTitle(const QString& value);
    void getUserName(const QString& value);
    void getPassword(const QString& value);
    void getAutoLogin(const QString& value);

    void attachObjectToJS();
    void on_pageLoadStarted();
    void on_pageLoadFinished(bool ok);
    void on_ToggleButtonClicked(int id);
    void on_SelectButtonClicked(int id);
    // A QModelIndex is good only until its model changes, so take the row or text from it inside
    // the slot and do not store it.
    void on_UserInteract(const QModelIndex& index);
    void on_UserRecommend(const QModelIndex& index);
    void on_btnAddAddressClicked();
    void on_url_change(const QUrl& url);

protected:
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    bool event(QEvent* event) override;
    // Qt's graphics items have no gesture handler of their own and receive gestures through
    // event(); this virtual comes from the Tw base classes.
    void gestureEvent(QGestureEvent* event) override;

private:
    void load(const QString& url);
    void setWebViewPalette(bool plainWhite);
    void setTiledBackingStore(bool on);
    void setJavaScript(bool on);
    // The table is a pointer to rows of 64 chars, so table + 1 lies 64 bytes further on and a
    // terminated text has at most 63. The row count is not passed.
    void showMessageBox(const char (*table)[64]);
    void postForm(const QString& url, const QByteArray& body, int closesMode);
    // Network replies come back asynchronously, when m_pageMode may already differ from its value
    // at sending, so closesMode is an argument of both halves.
    void onPostDone(QNetworkReply* reply, int closesMode);

    // Unlike the pointers further down, these six have no default value, so the constructor must
    // set them before anything reads them. Members are initialized in declaration order, so a menu
    // can be built from its model.
    QStringListModel* m_interactModel;
    QStringListModel* m_recommendModel;
    QStringListModel* m_rateModel;
    TwPopupList* m_interactMenu;
    TwPopupList* m_recommendMenu;
    TwPopupList* m_rateMenu;

    TwLabel* m_titleLabel = nullptr;
    TwButtonGroup* m_topGroup = nullptr;
    // The empty braces make every slot null until a button is created.
    TwButton* m_topButtons[zorvu::kTopButtonCount] = {};
    MyQWebView* m_webView = nullptr;
    TwTextEdit* m_messageEdit = nullptr;
    AddressWidget* m_addressWidget = nullptr;
    TwLabel* m_subjectLabel = nullptr;
    TwButtonGroup* m_bottomGroup = nullptr;
    ToggleButton* m_toggles[4] = {};
    TwLayout* m_layout = nullptr;
    MyLayoutPolicy* m_policy = nullptr;
    TwProgressIndicator* m_busy = nullptr;
    ZorvuBridge* m_bridge = nullptr;
    QNetworkAccessManager* m_network = nullptr;

    QString m_base;
    QString m_startUrl;
    int m_pageMode = zorvu::PAGE_BROWSE;
    int m_prevPageMode = zorvu::PAGE_BROWSE;
    bool m_pickStarted = false;
    bool m_sending = false;
    bool m_clearHistoryOnLoad = false;
};

// The one page of the process (set by MainWindow::showExpanded).
extern ZorvuPage* g_zorvuPage;
