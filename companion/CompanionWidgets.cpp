/*
 * Draws the companion's buttons from a shared image cache, places items at fixed rectangles and
 * scrolls the web page by dragging. Buttons ask ResManager for images by number at paint time, so
 * each image is loaded on first use and then kept. Mouse events in the web view feed KineticDrag,
 * which decides between click and drag and returns scroll distances; after a drag, a timer calls
 * tick() until the speed has run out.
 */
#include "companion/CompanionWidgets.h"

#include <QDebug>
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWebFrame>
#include <QWebPage>

#include "companion/CompanionGlobals.h"
#include "companion/TextTables.h"

// The position is the image number used throughout the painting code (7 is the badge, 11 to 14 the
// footer icons, 24 and 27 the toggle backgrounds), so entries must not be reordered. A name may
// have at most 19 characters plus the terminator.
const char k_imgName[ResManager::kImageCount][20] = {
    "add",          "add_new",        "add_on",         "back",         "back_button",  "back_button_on",
    "back_on",      "badge3",         "badge3_blue",    "close_but",    "close_but_on", "friends",
    "games",        "home",           "inbox",          "inbox_new_msg", "inbox_new_msg_on", "info",
    "info_on",      "interact_new",   "interact_new_on", "loading_but", "recommend",    "recommend_on",
    "selected",     "selected_check", "send_butt",      "unselected",   "button",       "button_on",
};

namespace {

QString Latin1(const char* bytes) { return QString::fromLatin1(bytes); }

int Lang() { return (g_languageIdx >= 0 && g_languageIdx < zorvu::kLanguageCount) ? g_languageIdx : 0; }

}  // namespace

// --- Image cache -------------------------------------------------------------------

ResManager* ResManager::m_staticInst = nullptr;

ResManager* ResManager::getInstance()
{
    // The images are compiled into this library; naming the resource keeps
    // the linker from dropping it.
    static bool registered = false;
    if (!registered) {
        Q_INIT_RESOURCE(companion_art);
        registered = true;
    }
    if (!m_staticInst)
        m_staticInst = new ResManager();
    return m_staticInst;
}

// Pointers handed out by loadImage() die here too; a later getInstance() starts an empty cache.
void ResManager::deleteInstance()
{
    delete m_staticInst;
    m_staticInst = nullptr;
}

QImage* ResManager::loadImage(int i)
{
    // As unsigned, a negative index becomes a huge one, so a single comparison rejects both ends.
    if (static_cast<unsigned>(i) >= static_cast<unsigned>(kImageCount))
        return nullptr;
    if (!m_images[i]) {
        const QString path = QStringLiteral(":/button/res/") + Latin1(k_imgName[i]) + QStringLiteral(".png");
        // A missing resource is cached as an empty image, so it is looked up once; painters must
        // test isNull() as well as the pointer.
        m_images[i] = QFile::exists(path) ? new QImage(path) : new QImage();
    }
    return m_images[i];
}

ResManager::~ResManager()
{
    qDebug() << "call destructor of resmanager";
    for (QImage*& img : m_images) {
        delete img;
        img = nullptr;
    }
}

// --- Buttons -----------------------------------------------------------------------

SelectButton::SelectButton(int normalImage, int pressedImage, int captionKind, QGraphicsItem* parent,
                           TwButtonModel* model)
    : TwButton(parent, model), m_normalImage(normalImage), m_pressedImage(pressedImage), m_captionKind(captionKind)
{
}

void SelectButton::setBackgroundImage(int normalImage, int pressedImage)
{
    m_normalImage = normalImage;
    m_pressedImage = pressedImage;
    update();
}

QString SelectButton::caption() const
{
    if (m_captionKind == 0)
        return Latin1(zorvu::TXT_EDIT[Lang()]);
    if (m_captionKind == 1)
        return Latin1(zorvu::TXT_BACK[Lang()]);
    return QString();
}

QFont SelectButton::captionFont()
{
    QFont f;
    f.setPixelSize(13);
    f.setWeight(75);
    f.setStretch(QFont::SemiCondensed);
    return f;
}

void SelectButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    QImage* img = ResManager::getInstance()->loadImage(isDown() ? m_pressedImage : m_normalImage);
    if (img && !img->isNull())
        painter->drawImage(0, 0, *img);
    painter->setFont(captionFont());
    painter->setPen(Qt::white);
    const QString text = caption();
    // The caption is centred on the image's area, not on the widget's.
    if (!text.isEmpty() && img)
        painter->drawText(QRect(0, 0, img->width(), img->height()), Qt::AlignCenter, text);
}

ToggleButton::ToggleButton(int iconImage, QGraphicsItem* parent, TwButtonModel* model)
    : TwButton(parent, model), m_iconImage(iconImage)
{
    setCheckable(true);
    setViewType(iconType);
}

// A 60 by 40 image goes to (15, 15).
QPoint ToggleButton::centredAt(const QSize& size) { return QPoint(45 - size.width() / 2, 35 - size.height() / 2); }

// The right edge stays at x = 90: a badge 24 wide starts at 66.
QRect ToggleButton::badgeRect(int badgeWidth) { return QRect(90 - badgeWidth, 0, badgeWidth, 20); }

QString ToggleButton::caption() const
{
    switch (m_iconImage) {
    case 11: return Latin1(zorvu::TXT_FOOTER_FRIENDS[Lang()]);
    case 12: return Latin1(zorvu::TXT_FOOTER_GAMES[Lang()]);
    case 13: return Latin1(zorvu::TXT_FOOTER_HOME[Lang()]);
    case 14: return Latin1(zorvu::TXT_FOOTER_INBOX[Lang()]);
    default: return QString();
    }
}

QFont ToggleButton::captionFont()
{
    QFont f;
    f.setPixelSize(14);
    f.setWeight(75);
    f.setStretch(QFont::SemiCondensed);
    return f;
}

void ToggleButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setFont(captionFont());
    painter->setPen(Qt::white);
    ResManager* res = ResManager::getInstance();
    // Painted from back to front: background, icon, badge, caption. A pressed or checked button
    // uses image 24, otherwise 27.
    if (QImage* bg = res->loadImage(isDown() || isChecked() ? 24 : 27); bg && !bg->isNull())
        painter->drawImage(centredAt(bg->size()), *bg);
    if (QImage* icon = res->loadImage(m_iconImage); icon && !icon->isNull())
        painter->drawImage(centredAt(icon->size()), *icon);
    // A count of 0 hides the badge.
    if (m_count != 0) {
        if (QImage* badge = res->loadImage(7); badge && !badge->isNull()) {
            const QRect r = badgeRect(badge->width());
            painter->drawImage(r.topLeft(), *badge);
            painter->drawText(r, Qt::AlignCenter, QString::number(m_count));
        }
    }
    const QString text = caption();
    if (!text.isEmpty())
        painter->drawText(rect(), Qt::AlignHCenter | Qt::AlignBottom, text);
}

// --- Layout ------------------------------------------------------------------------

void TwAbstractLayoutPolicy::setItemGeometry(int i, const QRectF& rect)
{
    // addItem() stores no rectangle, so this list can be shorter than the item list; the gap is
    // filled with empty rectangles up to i.
    while (m_rects.size() <= i)
        m_rects.append(QRectF());
    m_rects[i] = rect;
    if (QGraphicsLayoutItem* item = m_items.value(i))
        item->setGeometry(rect);
}

void MyLayoutPolicy::addItemAtGeometry(QGraphicsLayoutItem* item, const QRectF& rect)
{
    addItem(item);
    setItemGeometry(count() - 1, rect);
}

// The margins are read as the edges of a rectangle, not as insets: (0, 0, 480, 70) gives a size of
// 480 by 70.
QSizeF MyLayoutPolicy::sizeHint(Qt::SizeHint, const QSizeF&) const
{
    return QSizeF(m_margins.right - m_margins.left, m_margins.bottom - m_margins.top);
}

// --- Dragging ----------------------------------------------------------------------

void KineticDrag::press(int x, int y)
{
    last_x = x;
    last_y = y;
    // Speed left from an earlier drag must not flow into the next run-out.
    accel_x = accel_y = 0;
}

bool KineticDrag::move(int x, int y, int& scrollX, int& scrollY)
{
    dx = x - last_x;
    dy = y - last_y;
    // Up to 29 pixels on either axis still counts as a click. Until the drag starts, last_x and
    // last_y stay at the press point, so slow small moves add up and the first scroll covers the
    // whole distance.
    if (dx < -29 || dx > 29 || dy < -29 || dy > 29)
        isDrag = true;
    if (!isDrag)
        return false;
    // The sign is reversed so that the page follows the pointer: moving up by 40 scrolls down by
    // 40.
    scrollX = -dx;
    scrollY = -dy;
    last_x = x;
    last_y = y;
    // A smoothed speed in which older moves fade: two moves of 40 from rest give 30, then 52.
    accel_x = 3 * (dx + accel_x) / 4;
    accel_y = 3 * (dy + accel_y) / 4;
    return true;
}

// Hands the smoothed speed to tick() through dx and dy. Without a drag nothing changes, and the
// caller can treat the release as a click.
bool KineticDrag::release()
{
    if (!isDrag)
        return false;
    dx = accel_x;
    dy = accel_y;
    running = true;
    isDrag = false;
    return true;
}

bool KineticDrag::tick(int& scrollX, int& scrollY)
{
    scrollCount += 1;
    // Integer division drops the remainder, so the speed does reach 0: 52, 41, 32 and so on down
    // to 1, then 0.
    dx = 8 * dx / 10;
    dy = 8 * dy / 10;
    scrollX = -dx;
    scrollY = -dy;
    // The run-out ends at the latest on the 20th tick. The scroll distances are already set, so
    // that last step is still reported although the return value is false.
    if ((dx == 0 && dy == 0) || scrollCount > 19) {
        scrollCount = dx = dy = 0;
        running = false;
        return false;
    }
    return true;
}

// --- Web view ----------------------------------------------------------------------

MyQWebView::MyQWebView() : QGraphicsWebView(nullptr), timer(new QTimer(this))
{
    page()->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    page()->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    // With at most 20 ticks, the run-out lasts about one second.
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, this, &MyQWebView::updateScroll);
}

void MyQWebView::back() { page()->triggerAction(QWebPage::Back); }

void MyQWebView::updateScroll()
{
    int sx = 0, sy = 0;
    const bool goOn = m_drag.tick(sx, sy);
    // Scrolls before looking at goOn, because the final tick can still carry a distance.
    page()->mainFrame()->scroll(sx, sy);
    if (!goOn)
        timer->stop();
}

bool MyQWebView::sceneEvent(QEvent* event)
{
    // No context menu on a long press.
    if (event->type() == QEvent::ContextMenu || event->type() == QEvent::GraphicsSceneContextMenu) {
        event->accept();
        return true;
    }
    return QGraphicsWebView::sceneEvent(event);
}

void MyQWebView::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The press is recorded even when the page is not interactive, so dragging works in both
    // cases.
    m_drag.press(static_cast<int>(event->pos().x()), static_cast<int>(event->pos().y()));
    if (m_interactive)
        QGraphicsWebView::mousePressEvent(event);
    else
        event->accept();
}

void MyQWebView::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    int sx = 0, sy = 0;
    if (m_drag.move(static_cast<int>(event->pos().x()), static_cast<int>(event->pos().y()), sx, sy))
        page()->mainFrame()->scroll(sx, sy);
    // Moves are not passed to the page, so dragging does not select text there.
    event->accept();
}

void MyQWebView::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The page does not see a release that ends a drag, so the link under the pointer is not
    // followed.
    if (m_drag.release()) {
        timer->start();
        event->accept();
        return;
    }
    if (m_interactive)
        QGraphicsWebView::mouseReleaseEvent(event);
    else
        event->accept();
}
