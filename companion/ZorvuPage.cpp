/*
 * Runs the community screen: a web view framed by native top buttons and four section toggles,
 * plus forms for writing a message or recommending a game by e-mail. Every load passes through
 * on_pageLoadStarted and on_pageLoadFinished; the latter evaluates script lines that feed the
 * document's values back through ZorvuBridge into the members here. Those values then steer menus,
 * links and posts. m_pageMode selects browsing or one of the forms, and m_prevPageMode tells
 * goBack that a form has just been closed. The forms' posts use a separate network manager, and
 * their outcome decides whether the form closes.
 */
#include "companion/ZorvuPage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPalette>
#include <QStringListModel>
#include <QWebFrame>
#include <QWebHistory>
#include <QWebPage>
#include <QWebSettings>

#include <cstdio>

#include "companion/AddressWidget.h"
#include "companion/CompanionGlobals.h"
#include "companion/CompanionWidgets.h"
#include "companion/DeviceInfo.h"
#include "companion/GameChannel.h"
#include "companion/LoginFile.h"
#include "companion/TextTables.h"
#include "companion/ZorvuBridge.h"

using namespace zorvu;

// The constructor does not set this. The destructor resets it when it points at the page being
// destroyed, so it does not dangle.
ZorvuPage* g_zorvuPage = nullptr;

namespace {

const qreal g_ZoomFactor = 1.5;

// Keeps the language index inside the text tables; anything out of range reads row 0, as
// BuildStartUrl does.
int Lang() { return (g_languageIdx >= 0 && g_languageIdx < kLanguageCount) ? g_languageIdx : 0; }

// N is deduced from the table, so tables with different row widths share this one function. The
// rows are read as Latin-1.
template <size_t N>
QString Txt(const char (&table)[kLanguageCount][N])
{
    return QString::fromLatin1(table[Lang()]);
}

// The error sentences of the web app, searched in this order.
const char* const kErrorSentences[] = {
    "An error has occurred inside the application",
    "Une erreur est survenue dans l'application",
    "In der Anwendung ist ein Fehler aufgetreten",
    "Ha ocurrido un error en la aplicaci\xC3\xB3n",
    "Si \xC3\xA8 verificato un errore nell'applicazione",
};

// The fifteen lines evaluated after every successful load.
const char* const kBridgeLines[] = {
    "javascript:window.ZORVU.getUserID(sUserUid)",
    "javascript:window.ZORVU.getInboxMessages(iInboxMessages)",
    "javascript:window.ZORVU.getGamesMessages(iGamesMessages)",
    "javascript:window.ZORVU.getFriendsMessages(iFriendsMessages)",
    "javascript:window.ZORVU.getGameId(iGameId)",
    "javascript:window.ZORVU.getSubject(sSubject)",
    "javascript:window.ZORVU.checkIsFriend(bIsFriend)",
    "javascript:window.ZORVU.showAddFriendOption(bShowAdd)",
    "javascript:window.ZORVU.showRateOption(bShowEvaluate)",
    "javascript:window.ZORVU.getCurentUserUid(iUserId)",
    "javascript:window.ZORVU.getCurentUserName(sUserName)",
    "javascript:window.ZORVU.showTitle(sTitle)",
    "javascript:window.ZORVU.getUserName(strUserName)",
    "javascript:window.ZORVU.getPassword(strPassword)",
    "javascript:window.ZORVU.getAutoLogin(blnRememberMe)",
};

// With framework set, a plain TwButton is made and the first three numbers are not used.
struct TopButtonLook {
    int normal, pressed, caption;
    int x, y, w, h;  // x below 0 counts from the right edge (W + x)
    bool framework;
};

// Row order must follow the TopButton enum, since the constructor indexes this table by button id.
// For every negative x, x plus the width is -10, so those buttons end 10 pixels before the right
// edge. For instance -70 with a width of 60. They share that corner, and DecideBars chooses which
// of them appear.
const TopButtonLook kTop[kTopButtonCount] = {
    {4, 5, 1, 10, 10, 59, 33, false},    {17, 18, -1, 10, 10, 40, 40, false}, {3, 6, -1, -70, 10, 60, 35, false},
    {15, 16, -1, -41, 10, 31, 30, false}, {22, 23, -1, -49, 10, 39, 30, false}, {19, 20, -1, -50, 10, 40, 30, false},
    {0, 2, -1, -41, 10, 31, 30, false},  {-1, -1, -1, -130, 10, 120, 40, true}, {-1, -1, -1, 10, 10, 120, 40, true},
    {28, 29, 0, -90, 10, 80, 35, false},
};

// Icon, link and group id share one index: 0 start page, 1 messages, 2 friends, 3 games. The count
// setters further down rely on the same numbers.
const int kToggleIcons[4] = {13, 14, 11, 12};
const char* const kToggleLinks[4] = {K_LINK_ZORVU, K_LINK_MESSAGES_INDEX, K_LINK_FRIENDS, K_LINK_GAMES};

// Text that is not a whole decimal number counts as 0: " 3 " gives 3, while an empty text or a
// word gives 0.
int CountOf(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// Only a non-zero number counts as set; empty text and words read as false.
bool FlagOf(const QString& text) { return CountOf(text) != 0; }

}  // namespace

// Builds the widgets first, then connects the load signals, then starts the first load. The three
// popup lists get no parent here, so the destructor deletes them itself, while their models belong
// to the page.
ZorvuPage::ZorvuPage(QGraphicsItem* parent)
    : TwApplicationPage(parent),
      m_interactModel(new QStringListModel(this)),
      m_recommendModel(new QStringListModel(this)),
      m_rateModel(new QStringListModel(this)),
      m_interactMenu(new TwPopupList()),
      m_recommendMenu(new TwPopupList()),
      m_rateMenu(new TwPopupList()),
      m_base(CommunityBase())
{
    setPannable(false);
    m_returnUrl.clear();
    m_pickStarted = false;
    m_pageMode = m_prevPageMode = PAGE_BROWSE;

    m_interactMenu->setTitle(Txt(TXT_INTERACT));
    m_interactMenu->setItemModel(m_interactModel);
    m_recommendMenu->setTitle(Txt(TXT_RECOMMEND_VIA));
    // on_UserRecommend switches on the row number, so this order must stay e-mail, Twitter,
    // Facebook.
    m_recommendModel->setStringList({Txt(TXT_EMAIL), QStringLiteral("Twitter"), QStringLiteral("Facebook")});
    m_recommendMenu->setItemModel(m_recommendModel);
    m_rateMenu->setTitle(Txt(TXT_RATE));
    m_rateModel->setStringList({Txt(TXT_RATE_UP), Txt(TXT_RATE_DOWN)});
    m_rateMenu->setItemModel(m_rateModel);
    // The interact and rate menus share one handler, which tells the entries apart by their text.
    connect(m_interactMenu, &TwPopupList::clicked, this, &ZorvuPage::on_UserInteract);
    connect(m_rateMenu, &TwPopupList::clicked, this, &ZorvuPage::on_UserInteract);
    connect(m_recommendMenu, &TwPopupList::clicked, this, &ZorvuPage::on_UserRecommend);

    TwWidget* central = centralWidget();
    m_layout = new TwLayout(central);
    m_policy = new MyLayoutPolicy(m_layout);
    m_layout->setPolicy(m_policy);

    m_titleLabel = new TwLabel(QString(), central);
    QFont titleFont;
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setColor(Qt::white);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    m_policy->addItemAtGeometry(m_titleLabel, QRectF(64, 0, 352, 58));

    m_topGroup = new TwButtonGroup(this);
    // The id serves as array index, group id and table row at once, which lets
    // on_SelectButtonClicked switch directly on the TopButton values.
    for (int id = 0; id < kTopButtonCount; ++id) {
        const TopButtonLook& s = kTop[id];
        TwButton* b = s.framework ? new TwButton(id == BTN_CANCEL ? Txt(TXT_ZORVU_CANCEL) : Txt(TXT_SEND), central)
                                  : new SelectButton(s.normal, s.pressed, s.caption, central);
        m_topButtons[id] = b;
        m_topGroup->addButton(b, id);
        m_policy->addItemAtGeometry(b, QRectF(s.x < 0 ? W + s.x : s.x, s.y, s.w, s.h));
        // Until a load has finished there is no document to decide by, so only the way back to the
        // game is offered.
        b->setVisible(id == BTN_BACK_TO_GAME);
    }
    connect(m_topGroup, QOverload<int>::of(&TwButtonGroup::buttonClicked), this, &ZorvuPage::on_SelectButtonClicked);

    m_webView = new MyQWebView();
    m_webView->setParentItem(central);
    // The view leaves 60 pixels above for the title bar and 90 below for the toggles, which start
    // at H - 80.
    m_policy->addItemAtGeometry(m_webView, QRectF(0, 60, W, H - 150));

    m_busy = new TwProgressIndicator(central);
    m_policy->addItemAtGeometry(m_busy, QRectF(190, 320, 80, 80));

    m_addressWidget = new AddressWidget();
    m_addressWidget->setParentItem(central);
    m_policy->addItemAtGeometry(m_addressWidget, QRectF(10, 65, W - 20, 170));
    m_addressWidget->hide();
    connect(m_addressWidget, &AddressWidget::btnAddressClicked, this, &ZorvuPage::on_btnAddAddressClicked);

    m_subjectLabel = new TwLabel(QString(), central);
    m_subjectLabel->setColor(Qt::black);
    m_policy->addItemAtGeometry(m_subjectLabel, QRectF(10, 245, W - 20, 40));
    m_subjectLabel->hide();

    m_messageEdit = new TwTextEdit(TwTextEdit::MultiLine, QString(), central);
    m_policy->addItemAtGeometry(m_messageEdit, QRectF(10, 310, W - 20, 480));
    m_messageEdit->hide();

    m_bottomGroup = new TwButtonGroup(this);
    for (int id = 0; id < 4; ++id) {
        auto* t = new ToggleButton(kToggleIcons[id], central);
        m_toggles[id] = t;
        m_bottomGroup->addButton(t, id);
        // Four buttons of 90 with gaps of 10 take 390 pixels, and half of what remains is the left
        // margin. With a width of 480 they start at 45, 145, 245 and 345.
        m_policy->addItemAtGeometry(t, QRectF(((W - 390) >> 1) + 100 * id, H - 80, 90, 70));
    }
    m_toggles[0]->setChecked(true);
    connect(m_bottomGroup, QOverload<int>::of(&TwButtonGroup::buttonClicked), this, &ZorvuPage::on_ToggleButtonClicked);

    setWebViewPalette(false);
    m_webView->page()->setPreferredContentsSize(QSize(320, 400));
    QWebSettings* settings = m_webView->settings();
    settings->setAttribute(QWebSettings::TiledBackingStoreEnabled, true);
    // Frames are expanded to their full contents, so the document scrolls as one piece with no
    // scrolling areas inside it.
    settings->setAttribute(QWebSettings::FrameFlatteningEnabled, true);
    connect(m_webView, &QGraphicsWebView::loadStarted, this, &ZorvuPage::on_pageLoadStarted);
    connect(m_webView, &QGraphicsWebView::loadFinished, this, &ZorvuPage::on_pageLoadFinished);
    // The signal comes for each new document before its scripts run, so the bridge is in place
    // when they start.
    connect(m_webView->page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this,
            &ZorvuPage::attachObjectToJS);
    m_bridge = new ZorvuBridge(this);
    attachObjectToJS();

    // The stored login has to be read before the start URL is built, because its three values go
    // into it.
    readUserLogin();
    m_startUrl = BuildStartUrl(m_base, g_languageIdx, g_GGI, ReadDeviceValues(), m_userName, m_password, m_autoLogin);
    // The values in the start URL are already percent-encoded, so it is parsed as an encoded URL.
    m_webView->load(QUrl::fromEncoded(m_startUrl.toLatin1()));

    // Posts through this manager do not navigate the web view, so their answers never replace the
    // document shown.
    m_network = new QNetworkAccessManager(this);
}

ZorvuPage::~ZorvuPage()
{
    ResManager::deleteInstance();
    // The signals are cut before stop(), since stopping a load can report it as finished and would
    // call into a page that is being torn down.
    disconnect(m_webView, nullptr, this, nullptr);
    disconnect(m_webView->page()->mainFrame(), nullptr, this, nullptr);
    m_webView->stop();
    delete m_interactMenu;
    delete m_recommendMenu;
    delete m_rateMenu;
    delete m_policy;
    delete m_layout;
    if (g_zorvuPage == this)
        g_zorvuPage = nullptr;
}

TwButton* ZorvuPage::topButton(int id) const
{
    return (id >= 0 && id < kTopButtonCount) ? m_topButtons[id] : nullptr;
}

ToggleButton* ZorvuPage::toggleButton(int id) const { return (id >= 0 && id < 4) ? m_toggles[id] : nullptr; }

// This is the URL of the document in the frame, so just after load() it can still name the one
// being left.
QString ZorvuPage::currentUrl() const { return m_webView->page()->mainFrame()->url().toString(); }

void ZorvuPage::load(const QString& url) { m_webView->load(QUrl(url)); }

// The constructor asks for the dark gradient, which shows until the first load ends;
// on_pageLoadFinished then switches to white, the usual ground for documents that set no
// background.
void ZorvuPage::setWebViewPalette(bool plainWhite)
{
    QPalette pal = m_webView->palette();
    if (plainWhite) {
        pal.setBrush(QPalette::Window, Qt::white);
    } else {
        QLinearGradient g(0, 0, 0, 800);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, QColor(110, 148, 168));
        pal.setBrush(QPalette::Window, QBrush(g));
    }
    m_webView->setPalette(pal);
    m_webView->setAutoFillBackground(true);
}

void ZorvuPage::setTiledBackingStore(bool on)
{
    m_webView->settings()->setAttribute(QWebSettings::TiledBackingStoreEnabled, on);
}

void ZorvuPage::setJavaScript(bool on) { m_webView->settings()->setAttribute(QWebSettings::JavascriptEnabled, on); }

// --- Bars ----------------------------------------------------------------------------

void ZorvuPage::setButtonVisible(bool visible)
{
    for (TwButton* b : m_topButtons)
        b->setVisible(visible);
}

// Sets every toggle and top button from one decision, overriding earlier show and hide calls.
// Callers therefore change m_pageMode first and make any exceptions afterwards.
void ZorvuPage::updateButtonVisible()
{
    if (!m_webView->page()->mainFrame())
        return;
    const BarVisibility v = DecideBars(currentUrl(), m_pageMode, m_base);
    for (ToggleButton* t : m_toggles)
        t->setVisible(v.toggles);
    for (int id = 0; id < kTopButtonCount; ++id)
        m_topButtons[id]->setVisible(v.top[id]);
}

void ZorvuPage::goBack()
{
    // The close methods set m_prevPageMode to the form's mode just before calling here. The saved
    // URL is then loaded instead of stepping through the history, which may hold the friends list
    // used for picking a recipient.
    if (m_prevPageMode == PAGE_MESSAGE || m_prevPageMode == PAGE_EMAIL) {
        load(m_returnUrl);
        return;
    }
    if (currentUrl().contains(QLatin1String("facebook"), Qt::CaseInsensitive))
        load(m_returnUrl);
    if (onTwitterPage) {
        setTiledBackingStore(true);
        onTwitterPage = false;
    }
    // An empty target means the URL has no fixed parent, so the history decides.
    const QString target = BackTarget(currentUrl(), m_gameId, m_base);
    if (!target.isEmpty())
        load(target);
    else
        m_webView->back();
}

void ZorvuPage::on_SelectButtonClicked(int id)
{
    switch (id) {
    case BTN_BACK:
        goBack();
        break;
    case BTN_INFO:
        load(Link(K_LINK_INFO));
        break;
    case BTN_BACK_TO_GAME:
        m_webView->stop();
        // The login is saved before the event loop is told to end, using the values the last
        // documents handed over.
        saveUserLogin();
        sendMessage(QStringLiteral("RESUMEGAME"));
        is_Send_Resume = true;
        m_webView->stop();
        // exit() only asks the event loop to return; the rest of this handler still runs.
        QCoreApplication::exit(0);
        break;
    case BTN_NEW_MESSAGE:
        openSendMessagePage();
        break;
    case BTN_RECOMMEND:
        m_recommendMenu->appear(KeepWhenDone);
        break;
    // The menu is rebuilt on every tap from the flags the current document reported. Compare is in
    // row 3 with the rate entry and in row 2 without it, so row numbers cannot identify the
    // choice.
    case BTN_INTERACT: {
        QStringList items;
        items << Txt(TXT_SEND_MESSAGE) << (m_isFriend ? Txt(TXT_DELETE_FRIEND) : Txt(TXT_ADD_FRIEND));
        if (m_showRate)
            items << Txt(TXT_RATE);
        items << Txt(TXT_COMPARE_GAMES);
        m_interactModel->setStringList(items);
        m_interactMenu->appear(KeepWhenDone);
        break;
    }
    case BTN_ADD_FRIENDS:
        load(Link(K_LINK_ADD_FRIENDS));
        break;
    case BTN_CANCEL:
        TwInputMethodState::closeSoftwareInputPanel();
        if (m_pageMode == PAGE_MESSAGE)
            closeSendMessagePage();
        else if (m_pageMode == PAGE_EMAIL)
            closeSendEmailPage();
        break;
    case BTN_SEND:
        TwInputMethodState::closeSoftwareInputPanel();
        // While a post is under way further taps are ignored, so the same form is not sent twice.
        if (m_pageMode == PAGE_BROWSE || m_sending)
            break;
        // Recipients are checked first for both forms. The empty-text check applies only to
        // messages, as the e-mail form posts nothing but addresses.
        if (m_addressWidget->getRecipientsCount() == 0) {
            showMessageBox(TXT_NO_RECIEPIENTS);
        } else if (m_pageMode == PAGE_MESSAGE && m_messageEdit->text().isEmpty()) {
            showMessageBox(TXT_EMPTY_MESSAGE);
        } else if (m_pageMode == PAGE_EMAIL) {
            doSendEmail();
        } else {
            doSendMessage();
        }
        break;
    case BTN_EDIT_ACCOUNT:
        load(Link(K_LINK_EDIT_ACCOUNT) + QStringLiteral("/edit"));
        break;
    default:
        break;
    }
}

void ZorvuPage::on_ToggleButtonClicked(int id)
{
    if (id < 0 || id > 3)
        return;
    // Each toggle opens a section afresh, and the history is dropped so that Back does not lead
    // into the section left behind.
    load(Link(kToggleLinks[id]));
    m_webView->history()->clear();
    // The page being left joins the history only when the new one arrives:
    // the history is emptied again then.
    m_clearHistoryOnLoad = true;
}

// Takes a table with one 64-character row per language. The box destroys itself when dismissed, so
// no pointer to it is kept.
void ZorvuPage::showMessageBox(const char (*table)[64])
{
    auto* box = new TwMessageBox(QString::fromLatin1(table[Lang()]));
    box->appear(DestroyWhenDone);
}

// --- Loads and the bridge -----------------------------------------------------------------

void ZorvuPage::attachObjectToJS()
{
    // Only documents of the community host see the bridge.
    // The frame's URL is already the new document's when its window object
    // is cleared (the requested URL may have been redirected elsewhere).
    QWebFrame* frame = m_webView->page()->mainFrame();
    // A new document gets a fresh window object, so the bridge has to be added again each time.
    if (IsCommunityUrl(frame->url(), m_base))
        frame->addToJavaScriptWindowObject(QStringLiteral("ZORVU"), m_bridge);
}

// Puts the page into its waiting state: busy indicator on, keyboard away and top buttons hidden.
// While browsing, Back to game stays, so the player can leave during a slow load.
void ZorvuPage::on_pageLoadStarted()
{
    const QString url = currentUrl();
    m_busy->show();
    TwInputMethodState::closeSoftwareInputPanel();
    setButtonVisible(false);
    if (m_pageMode == PAGE_BROWSE) {
        m_topButtons[BTN_BACK_TO_GAME]->show();
    } else if (m_pageMode == PAGE_MESSAGE) {
        // Picking a recipient takes two loads. The first brings the friends list and sets the
        // flag; the second follows a tap in that list, clears the flag and disables the view, so
        // no further tap counts until the load has finished.
        if (m_pickStarted) {
            m_pickStarted = false;
            m_webView->setEnabled(false);
        } else {
            m_pickStarted = true;
        }
    }
    // on_pageLoadFinished turned tiling off for an error document; the load that leaves it turns
    // tiling on again.
    if (onErrorPage) {
        onErrorPage = false;
        setTiledBackingStore(true);
    }
    if (onTwitterPage && !url.contains(QLatin1String("twitter"), Qt::CaseInsensitive)) {
        setTiledBackingStore(true);
        onTwitterPage = false;
    }
    m_webView->setZoomFactor(g_ZoomFactor);
    // Freezing keeps the tiles from being updated while the document is still arriving.
    // on_pageLoadFinished lifts it before its early return, so a failed load does not leave the
    // view frozen.
    m_webView->setTiledBackingStoreFrozen(true);
}

// Ends the waiting state. A failed load restores a usable set of buttons and returns early; a
// successful one first collects the document's values through the bridge and then updates the bars
// or the message form, which need those values.
void ZorvuPage::on_pageLoadFinished(bool ok)
{
    const QString url = currentUrl();
    // From here on both modes are equal, so the detour goBack takes after a closed form applies
    // only until the next load has ended.
    m_prevPageMode = m_pageMode;
    // Only the path is printed, because the query of the start URL can carry the user name and
    // password.
    std::printf("zorvu: load %s %s\n", ok ? "ok" : "failed", qPrintable(QUrl(url).path()));
    std::fflush(stdout);

    QWebPage* page = m_webView->page();
    for (const char* sentence : kErrorSentences) {
        if (page->findText(QString::fromUtf8(sentence))) {
            onErrorPage = true;
            // A successful search leaves the sentence selected; searching for empty text clears
            // the selection.
            page->findText(QString());
            setTiledBackingStore(false);
            break;
        }
    }
    m_webView->setTiledBackingStoreFrozen(false);
    page->mainFrame()->scroll(0, 1);
    setWebViewPalette(true);

    if (!ok) {
        if (m_pageMode == PAGE_BROWSE) {
            setButtonVisible(false);
            m_topButtons[BTN_BACK_TO_GAME]->show();
        } else {
            m_topButtons[BTN_CANCEL]->show();
            m_topButtons[BTN_SEND]->show();
            // A failure while picking a friend brings the message form back and resets the pick
            // state, so the next attempt starts again at its first load.
            if (m_pageMode == PAGE_MESSAGE) {
                m_webView->hide();
                // AddressWidget has its own show that takes an address kind. The qualified call
                // reaches the plain one and only makes the widget visible.
                m_addressWidget->TwPannableViewport::show();
                m_messageEdit->show();
                m_pickStarted = false;
                m_webView->setEnabled(true);
            }
        }
        m_busy->hide();
        return;
    }

    // The handlers are taken off while the script lines run, so signals raised by them cannot
    // re-enter this method. They are put back below.
    disconnect(m_webView, &QGraphicsWebView::loadFinished, this, &ZorvuPage::on_pageLoadFinished);
    disconnect(m_webView, &QGraphicsWebView::urlChanged, this, &ZorvuPage::on_url_change);
    // Each line is evaluated on its own, so a variable the document does not define fails that
    // line only. The slots run before the call returns, so the members are up to date for the code
    // below. The leading "javascript:" parses as a statement label and has no effect.
    if (IsCommunityUrl(QUrl(url), m_base)) {
        for (const char* line : kBridgeLines)
            page->mainFrame()->evaluateJavaScript(QString::fromLatin1(line));
    }
    // Scripts are switched off for Twitter pages; a successful load switches them on again for
    // what follows.
    if (!m_webView->settings()->testAttribute(QWebSettings::JavascriptEnabled))
        setJavaScript(true);
    // The unique flag keeps a handler from being connected twice, which would run it twice for
    // each load.
    connect(m_webView, &QGraphicsWebView::loadFinished, this, &ZorvuPage::on_pageLoadFinished, Qt::UniqueConnection);
    connect(m_webView, &QGraphicsWebView::urlChanged, this, &ZorvuPage::on_url_change, Qt::UniqueConnection);
    m_webView->setZoomFactor(g_ZoomFactor);
    if (m_clearHistoryOnLoad) {
        m_clearHistoryOnLoad = false;
        m_webView->history()->clear();
    }

    if (m_pageMode == PAGE_MESSAGE) {
        // Any document other than the friends list itself counts as the chosen friend. The name
        // and uid were just handed over by the script lines, and the view returns from full window
        // size to its normal place.
        if (url != Link(K_LINK_FRIENDS)) {
            m_addressWidget->TwPannableViewport::show();
            m_messageEdit->show();
            m_topButtons[BTN_SEND]->show();
            m_topButtons[BTN_CANCEL]->show();
            m_webView->hide();
            m_webView->setGeometry(QRectF(0, 60, W, H - 150));
            m_addressWidget->addNewUIDAddress(m_curUserName, m_curUserUid);
            m_webView->setEnabled(true);
        }
    } else {
        updateButtonVisible();
    }
    m_busy->hide();
}

// Catches arrivals at Twitter that come through a redirect, and applies the same settings as
// on_UserRecommend.
void ZorvuPage::on_url_change(const QUrl& url)
{
    if (url.toString().contains(QLatin1String("twitter"), Qt::CaseInsensitive)) {
        setTiledBackingStore(false);
        setJavaScript(false);
        onTwitterPage = true;
    }
}

void ZorvuPage::getUserID(const QString& value)
{
    m_userId = value;
    // The trophy report needs the user id for its address, so it waits for the first load that
    // delivers one. The flag is cleared before posting, because this method is called again after
    // later loads.
    if (!shouldNotify || value.isEmpty())
        return;
    shouldNotify = false;
    QNetworkRequest req(QUrl(TrophyUrl(m_base, m_userId, g_GGI)));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = m_network->post(req, TrophyBody(g_trophyIdx));
    // Nobody reads the answer, so the reply deletes itself once finished.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

// The three count setters keep the raw text and put the number on the matching toggle: inbox on 1,
// games on 3, friends on 2. The count is a plain field, so each asks for a repaint.
void ZorvuPage::getInboxMessages(const QString& value)
{
    m_inboxCount = value;
    m_toggles[1]->m_count = CountOf(value);
    m_toggles[1]->update();
}

void ZorvuPage::getGamesMessages(const QString& value)
{
    m_gamesCount = value;
    m_toggles[3]->m_count = CountOf(value);
    m_toggles[3]->update();
}

void ZorvuPage::getFriendsMessages(const QString& value)
{
    m_friendsCount = value;
    m_toggles[2]->m_count = CountOf(value);
    m_toggles[2]->update();
}

void ZorvuPage::getGameId(const QString& value) { m_gameId = value; }

void ZorvuPage::getSubject(const QString& value)
{
    m_subject = value;
    // The label is filled on every load but shown only while the e-mail form is open.
    m_subjectLabel->setText(Txt(TXT_SUBJECT) + value);
}

void ZorvuPage::checkIsFriend(const QString& value) { m_isFriend = FlagOf(value); }
void ZorvuPage::showAddFriendOption(const QString& value) { m_showAddFriend = FlagOf(value); }
void ZorvuPage::showRateOption(const QString& value) { m_showRate = FlagOf(value); }
// This uid and the name below go into the friend links and the recipient list, whereas m_userId
// goes into the addresses of the posts. They must not be swapped.
void ZorvuPage::getCurentUserUid(const QString& value) { m_curUserUid = value; }
void ZorvuPage::getCurentUserName(const QString& value) { m_curUserName = value; }

void ZorvuPage::showTitle(const QString& value)
{
    // While a form is open, the title a document reports is replaced by the form's own heading.
    m_titleLabel->setText(m_pageMode == PAGE_BROWSE ? value : Txt(TXT_NEW_MESSAGE));
}

// The three login setters only update the members; saveUserLogin writes them out when the player
// returns to the game.
void ZorvuPage::getUserName(const QString& value) { m_userName = value; }
void ZorvuPage::getPassword(const QString& value) { m_password = value; }
void ZorvuPage::getAutoLogin(const QString& value) { m_autoLogin = value; }

// --- Compose pages ------------------------------------------------------------------------

void ZorvuPage::openSendMessagePage()
{
    // The mode changes before updateButtonVisible runs, since that reads it to choose the buttons.
    m_prevPageMode = m_pageMode;
    m_pageMode = PAGE_MESSAGE;
    m_addressWidget->show(AddressWidget::Address_User);
    m_webView->hide();
    m_messageEdit->clear();
    m_messageEdit->show();
    updateButtonVisible();
    m_topButtons[BTN_CANCEL]->show();
    m_titleLabel->setText(Txt(TXT_SEND_MESSAGE));
    m_titleLabel->setColor(Qt::black);
    // Picking a friend replaces the document behind the form, so its URL is kept for goBack to
    // load when the form closes.
    m_returnUrl = currentUrl();
    update();
}

void ZorvuPage::on_btnAddAddressClicked()
{
    // Only the message form picks recipients from the friends list; in the other modes the tap
    // does nothing.
    if (m_pageMode != PAGE_MESSAGE)
        return;
    m_addressWidget->hide();
    m_messageEdit->hide();
    m_topButtons[BTN_SEND]->hide();
    m_topButtons[BTN_CANCEL]->hide();
    // The list takes the whole window, title bar included, until a friend's page has loaded.
    m_webView->setGeometry(QRectF(0, 0, W, H));
    m_webView->show();
    load(Link(K_LINK_FRIENDS));
}

void ZorvuPage::openSendEmailPage()
{
    m_prevPageMode = m_pageMode;
    m_pageMode = PAGE_EMAIL;
    setTiledBackingStore(false);
    setWebViewPalette(true);
    // The web view stays visible below the address and subject fields, from 310 down to 840, and
    // shows the recommendation page.
    m_webView->setGeometry(QRectF(0, 310, W, 530));
    updateButtonVisible();
    m_subjectLabel->show();
    m_titleLabel->setText(Txt(TXT_SEND_MESSAGE));
    m_titleLabel->setColor(Qt::black);
    m_addressWidget->show(AddressWidget::Address_Email);
    m_topButtons[BTN_CANCEL]->show();
    // Closing this form leads to the games list, not to the document it was opened from.
    m_returnUrl = Link(K_LINK_GAMES);
    load(Link(K_LINK_RECOMMEND_EMAIL) + Encoded(m_gameId));
    m_webView->m_interactive = false;
    update();
}

void ZorvuPage::closeSendMessagePage()
{
    // m_prevPageMode must hold the form's mode when goBack runs; otherwise the history would be
    // followed instead of m_returnUrl.
    m_prevPageMode = m_pageMode;
    m_pageMode = PAGE_BROWSE;
    m_webView->show();
    m_messageEdit->hide();
    m_addressWidget->hide();
    m_titleLabel->setText(m_webView->title());
    m_titleLabel->setColor(Qt::white);
    goBack();
    updateButtonVisible();
    update();
}

// Undoes what openSendEmailPage changed: the mode, tiling, the interactive flag and the view's
// geometry. The subject text is emptied too, and goBack then loads the games list.
void ZorvuPage::closeSendEmailPage()
{
    m_prevPageMode = m_pageMode;
    m_pageMode = PAGE_BROWSE;
    updateButtonVisible();
    m_subjectLabel->hide();
    m_subjectLabel->setText(QString());
    m_titleLabel->setColor(Qt::white);
    m_addressWidget->hide();
    setTiledBackingStore(true);
    m_webView->m_interactive = true;
    goBack();
    m_webView->setGeometry(QRectF(0, 60, W, H - 150));
    update();
}

void ZorvuPage::doSendMessage()
{
    postForm(MessageUrl(m_base, m_userId), MessageBody(m_addressWidget->getAllAddress(), m_messageEdit->text()),
             PAGE_MESSAGE);
}

void ZorvuPage::doSendEmail()
{
    postForm(EmailUrl(m_base, m_gameId, m_userId), EmailBody(m_addressWidget->getAllAddress()), PAGE_EMAIL);
}

// Both forms post through here. closesMode travels with the reply, so onPostDone knows which form
// the answer belongs to.
void ZorvuPage::postForm(const QString& url, const QByteArray& body, int closesMode)
{
    // The compose page stays until the service has taken the post: a
    // failed post keeps the recipients and the text for another try.
    m_sending = true;
    // The braces matter: with parentheses this would be read as the declaration of a function.
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = m_network->post(req, body);
    // With the page as context object, the connection ends when the page is destroyed, so the
    // lambda never runs on a dead page.
    connect(reply, &QNetworkReply::finished, this, [this, reply, closesMode] { onPostDone(reply, closesMode); });
}

void ZorvuPage::onPostDone(QNetworkReply* reply, int closesMode)
{
    reply->deleteLater();
    m_sending = false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Success needs both no network error and a 2xx status. A 302 may arrive without an error but
    // does not count, and a missing status reads as 0 and fails.
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    std::printf("zorvu: post %s\n", ok ? "taken" : "failed");
    std::fflush(stdout);
    // If the player has cancelled the form in the meantime, there is nothing to close and no
    // failure to report.
    if (m_pageMode != closesMode)
        return;
    if (!ok) {
        showMessageBox(TXT_SEND_FAILED);
        return;
    }
    if (closesMode == PAGE_MESSAGE)
        closeSendMessagePage();
    else
        closeSendEmailPage();
}

// Handles both the interact and the rate menu by comparing the entry's text in the current
// language, because the row of an entry varies. Within one language the texts therefore have to
// differ from each other.
void ZorvuPage::on_UserInteract(const QModelIndex& index)
{
    const QString item = index.data(Qt::DisplayRole).toString();
    const QString uid = Encoded(m_curUserUid);
    if (item == Txt(TXT_SEND_MESSAGE)) {
        openSendMessagePage();
        m_addressWidget->addNewUIDAddress(m_curUserName, m_curUserUid);
    } else if (item == Txt(TXT_DELETE_FRIEND)) {
        load(Link(K_LINK_DELETE_FRIEND) + uid);
    } else if (item == Txt(TXT_ADD_FRIEND)) {
        load(Link(K_LINK_ADD_FRIEND) + uid);
    } else if (item == Txt(TXT_RATE)) {
        m_rateMenu->appear(KeepWhenDone);
    } else if (item == Txt(TXT_RATE_UP) || item == Txt(TXT_RATE_DOWN)) {
        // Friend 42 rated up gives "/zorvu/friends/evaluate/fid/42/value/1" after the base; rated
        // down it ends in 0.
        QString link = Link(K_LINK_RATE_FRIEND);
        link.replace(QLatin1String("FRIEND_ID"), uid);
        load(link + (item == Txt(TXT_RATE_UP) ? QStringLiteral("1") : QStringLiteral("0")));
    } else if (item == Txt(TXT_COMPARE_GAMES)) {
        load(Link(K_LINK_COMPARE) + uid);
    }
    m_rateMenu->clearFocus();
    m_interactMenu->clearFocus();
}

void ZorvuPage::on_UserRecommend(const QModelIndex& index)
{
    switch (index.row()) {
    case 0:
        openSendEmailPage();
        break;
    case 1:
        // Scripts and tiling go off before the load begins, so they are already off for the first
        // document that arrives.
        onTwitterPage = true;
        setTiledBackingStore(false);
        setJavaScript(false);
        load(Link(K_LINK_RECOMMEND_TWITTER) + Encoded(m_gameId));
        break;
    case 2: {
        m_returnUrl = currentUrl();
        QString link = Link(K_LINK_RECOMMEND_FACEBOOK);
        link.replace(QLatin1String("GAMEID"), Encoded(m_gameId));
        load(link);
        break;
    }
    default:
        break;
    }
    m_recommendMenu->clearFocus();
}

// --- Painting, events, login file -----------------------------------------------------------

void ZorvuPage::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_pageMode == PAGE_BROWSE) {
        painter->fillRect(rect(), Qt::black);
        return;
    }
    painter->fillRect(rect(), Qt::white);
    if (m_pageMode == PAGE_EMAIL) {
        painter->setPen(Qt::black);
        // The upper line runs along the top edge of the subject label, which starts at 245.
        painter->drawLine(0, 245, 480, 245);
        painter->drawLine(0, 275, 480, 275);
    }
}

bool ZorvuPage::event(QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
        TwInputMethodState::closeSoftwareInputPanel();
    // The base still gets the event, which is how gestures reach gestureEvent. Its result is
    // dropped, and every event is reported as handled.
    TwApplicationPage::event(event);
    return true;
}

// A gesture anywhere on the page puts the keyboard away, except while a
// message is being written.
void ZorvuPage::gestureEvent(QGestureEvent* event)
{
    if (m_pageMode != PAGE_MESSAGE)
        TwInputMethodState::closeSoftwareInputPanel();
    // The base leaves the gesture unaccepted, so it goes on to the parent after the keyboard has
    // been closed.
    TwApplicationPage::gestureEvent(event);
}

void ZorvuPage::saveUserLogin()
{
    LoginFields f;
    // The file holds Latin-1 bytes, and readUserLogin reads them back the same way. The two
    // conversions must stay matched.
    f.userName = m_userName.toLatin1().toStdString();
    f.password = m_password.toLatin1().toStdString();
    f.autoLogin = m_autoLogin.toLatin1().toStdString();
    // Kept only when the player asked for it.
    std::string why;
    // A failed save only logs the reason, never the login itself, and the return to the game goes
    // on.
    if (!SaveLogin(LoginFilePath(), f, &why))
        qWarning("The login is not remembered: %s.", why.c_str());
}

void ZorvuPage::readUserLogin()
{
    const LoginFields f = ReadLoginFile(LoginFilePath());
    // The length is passed along, so the text is not cut at a zero byte.
    m_userName = QString::fromLatin1(f.userName.data(), static_cast<int>(f.userName.size()));
    m_password = QString::fromLatin1(f.password.data(), static_cast<int>(f.password.size()));
    m_autoLogin = QString::fromLatin1(f.autoLogin.data(), static_cast<int>(f.autoLogin.size()));
}

// Concerns the file only; the login values held in the members stay as they are.
void ZorvuPage::clearUserLogin() { ClearLoginFile(LoginFilePath()); }
