/*
 * Provides a small widget framework on top of Qt's graphics view: one window with a scene, a page
 * below a status strip, and overlays drawn above it. TwSceneWindow::appear sends pages to showPage
 * and other items to showOverlay, while dialogs put themselves up through the window remembered in
 * s_window. A window must therefore be constructed before a dialog can be seen. Input arrives as
 * scene mouse events, which buttons and dialogs turn into signals; dialogs on show are tracked in
 * s_dialogs until done takes them off.
 */
#include "companion/TwFramework.h"

#include <QFontMetrics>
#include <QGestureEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>

namespace {

// The window constructed last; dialogs and the input panel code reach the scene through it.
TwApplicationWindow* s_window = nullptr;
// Dialogs on show in the order they appeared, the latest at the end.
QList<TwDialog*> s_dialogs;

}  // namespace

TwApplication::TwApplication(int& argc, char** argv, const QString&, const QString&) : QApplication(argc, argv) {}

// --- Window --------------------------------------------------------------------

TwApplicationWindow::TwApplicationWindow(QWidget* parent) : QGraphicsView(parent), m_scene(new QGraphicsScene(this))
{
    s_window = this;
    m_scene->setSceneRect(0, 0, kWidth, kHeight);
    setScene(m_scene);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWindowTitle(QStringLiteral("Zorvu"));
}

void TwApplicationWindow::setPortraitOrientation()
{
    m_portrait = true;
    setFixedSize(kWidth, kHeight);
}

void TwApplicationWindow::setOrientationLocked(bool locked) { m_locked = locked; }

void TwApplicationWindow::showPage(TwApplicationPage* page)
{
    // removeItem hands ownership back to the caller, so the page shown before is taken off the
    // scene but not deleted.
    if (m_page && m_page != page && m_page->scene() == m_scene)
        m_scene->removeItem(m_page);
    m_page = page;
    if (page->scene() != m_scene)
        m_scene->addItem(page);
    // The page starts below the status strip, which drawBackground paints and which must stay
    // uncovered.
    page->setGeometry(QRectF(0, kStatusBar, kWidth, kHeight - kStatusBar));
    page->show();
}

void TwApplicationWindow::showOverlay(QGraphicsWidget* item)
{
    if (item->scene() != m_scene)
        m_scene->addItem(item);
    // Lifts the overlay above the page, which is added without a z value of its own. Unlike a
    // page, an overlay covers the whole window, status strip included.
    item->setZValue(100);
    item->setGeometry(QRectF(0, 0, kWidth, kHeight));
    item->show();
}

void TwApplicationWindow::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, Qt::black);
    // The status strip: the service's name on a dark band.
    painter->fillRect(QRectF(0, 0, kWidth, kStatusBar), QColor(24, 28, 34));
    painter->setPen(QColor(200, 210, 220));
    QFont f = painter->font();
    f.setPixelSize(16);
    painter->setFont(f);
    painter->drawText(QRectF(12, 0, kWidth - 24, kStatusBar), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Zorvu"));
}

TwApplicationWindow* twWindow() { return s_window; }

// The cast gives null for anything that is not a page, and such an item becomes an overlay. The
// deletion policy is not used on this path, so the item's lifetime stays with the caller and the
// scene.
void TwSceneWindow::appear(QGraphicsWidget* item, TwApplicationWindow* window, TwDeletionPolicy)
{
    if (auto* page = qobject_cast<TwApplicationPage*>(item))
        window->showPage(page);
    else
        window->showOverlay(item);
}

// --- Page ------------------------------------------------------------------------

bool TwWidget::event(QEvent* event)
{
    // Gesture events have no handler of their own in QGraphicsWidget, so they are passed to the
    // virtual gestureEvent here.
    if (event->type() == QEvent::Gesture) {
        gestureEvent(static_cast<QGestureEvent*>(event));
        return true;
    }
    return QGraphicsWidget::event(event);
}

// Ignoring a gesture lets Qt offer it to another item; a subclass that wants it overrides this and
// accepts it.
void TwWidget::gestureEvent(QGestureEvent* event)
{
    for (QGesture* gesture : event->gestures())
        event->ignore(gesture);
}

TwApplicationPage::TwApplicationPage(QGraphicsItem* parent) : TwWidget(parent), m_central(new TwWidget(this))
{
    // A page follows the finger: pan gestures over it reach gestureEvent.
    grabGesture(Qt::PanGesture);
}

void TwApplicationPage::resizeEvent(QGraphicsSceneResizeEvent* event)
{
    TwWidget::resizeEvent(event);
    // The central widget fills the page in the page's own coordinates, hence the origin 0,0 rather
    // than the page's place in the scene.
    m_central->setGeometry(QRectF(QPointF(0, 0), size()));
}

// --- Buttons ---------------------------------------------------------------------

TwButton::TwButton(QGraphicsItem* parent, TwButtonModel*) : TwWidget(parent)
{
    // Presses of other mouse buttons are not taken and go on to the items beneath.
    setAcceptedMouseButtons(Qt::LeftButton);
}

TwButton::TwButton(const QString& text, QGraphicsItem* parent) : TwButton(parent) { m_text = text; }

void TwButton::setChecked(bool on)
{
    // toggled is emitted only on a real change, which also stops handlers that set each other's
    // state from looping.
    if (m_checked == on)
        return;
    m_checked = on;
    update();
    emit toggled(on);
}

// The state flips before clicked is emitted, so a handler of clicked already sees the new one.
void TwButton::click()
{
    if (m_checkable)
        setChecked(!m_checked);
    emit clicked();
}

void TwButton::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    m_down = true;
    update();
    // Accepting the press makes this button the mouse grabber, so the release comes here even when
    // the pointer has left it.
    event->accept();
    emit pressed();
}

// A release outside the button emits released but no click, so sliding off cancels the tap.
void TwButton::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const bool inside = rect().contains(event->pos());
    m_down = false;
    update();
    emit released();
    if (inside)
        click();
}

void TwButton::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // The framework's own look: a rounded plate with the caption.
    const QRectF r = rect().adjusted(1, 1, -1, -1);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(20, 30, 40), 1));
    painter->setBrush(m_down || m_checked ? QColor(70, 110, 140) : QColor(200, 208, 216));
    painter->drawRoundedRect(r, 6, 6);
    QFont f = painter->font();
    f.setPixelSize(16);
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(m_down || m_checked ? Qt::white : QColor(20, 30, 40));
    painter->drawText(r, Qt::AlignCenter, m_text);
}

void TwButtonGroup::addButton(TwButton* button, int id)
{
    // Adding a button twice would connect it twice and emit each click twice. The id from the
    // first call stays.
    if (m_ids.contains(button))
        return;
    m_buttons.append(button);
    m_ids.insert(button, id);
    // Naming the group as context object ties the connection to it: removeButton can cut it with
    // disconnect(this), and it ends when the group is destroyed.
    connect(button, &TwButton::clicked, this, [this, button] { onClicked(button); });
}

void TwButtonGroup::removeButton(TwButton* button)
{
    if (!m_ids.contains(button))
        return;
    button->disconnect(this);
    m_buttons.removeAll(button);
    m_ids.remove(button);
}

// With a repeated id the button added first is returned; an unknown id gives null.
TwButton* TwButtonGroup::button(int id) const
{
    for (TwButton* b : m_buttons) {
        if (m_ids.value(b) == id)
            return b;
    }
    return nullptr;
}

void TwButtonGroup::onClicked(TwButton* button)
{
    if (m_exclusive && button->isCheckable()) {
        // click has already flipped the button, so tapping the checked one has just unchecked it.
        // Checking it again keeps one choice standing, at the price of toggled(false) followed by
        // toggled(true).
        button->setChecked(true);
        for (TwButton* other : m_buttons) {
            if (other != button && other->isCheckable())
                other->setChecked(false);
        }
    }
    // Read before the signals go out, because a handler may remove the button from the group.
    const int id = m_ids.value(button, -1);
    emit buttonClicked(button);
    emit buttonClicked(id);
}

// --- Label, editor, busy indicator ----------------------------------------------

TwLabel::TwLabel(const QString& text, QGraphicsItem* parent) : TwWidget(parent), m_text(text)
{
    m_font.setPixelSize(18);
}

void TwLabel::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setFont(m_font);
    painter->setPen(m_color);
    painter->drawText(rect(), int(m_align) | (m_wrap ? Qt::TextWordWrap : 0), m_text);
}

// Creates just one of the two editors, and text and setText pick theirs by whether m_single is
// set. setWidget gives the editor to the proxy, which deletes it with itself.
TwTextEdit::TwTextEdit(LineMode mode, const QString& text, QGraphicsItem* parent) : QGraphicsProxyWidget(parent)
{
    QFont f;
    f.setPixelSize(20);
    if (mode == SingleLine) {
        m_single = new QLineEdit(text);
        m_single->setFont(f);
        setWidget(m_single);
    } else {
        m_multi = new QTextEdit();
        m_multi->setPlainText(text);
        m_multi->setFont(f);
        setWidget(m_multi);
    }
}

QString TwTextEdit::text() const { return m_single ? m_single->text() : m_multi->toPlainText(); }

void TwTextEdit::setText(const QString& text)
{
    if (m_single)
        m_single->setText(text);
    else
        m_multi->setPlainText(text);
}

void TwTextEdit::setContentType(ContentType type)
{
    // Only the single-line editor takes the hint; for a multi-line one the call has no effect.
    if (m_single)
        m_single->setInputMethodHints(type == EmailContent ? Qt::ImhEmailCharactersOnly : Qt::ImhNone);
}

// Twelve steps of 100 ms make one turn in 1.2 seconds. The timer runs from construction on,
// whether or not the indicator is visible.
TwProgressIndicator::TwProgressIndicator(QGraphicsItem* parent) : TwWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
    m_timer->start();
}

void TwProgressIndicator::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF c = rect().center();
    const qreal r = qMin(rect().width(), rect().height()) / 2 - 6;
    for (int k = 0; k < 12; ++k) {
        // Counts how many steps ago spoke k was the leading one; adding 12 keeps the remainder
        // from going negative. With m_step 2, spoke 2 has age 0 and alpha 255, spoke 1 has age 1
        // and alpha 237, and spoke 3 has age 11 and alpha 57.
        const int age = (m_step - k + 12) % 12;
        painter->save();
        painter->translate(c);
        // Spokes are 30 degrees apart, so turning the painter lets the same upright bar be drawn
        // each time; save and restore keep the turns from adding up.
        painter->rotate(k * 30.0);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(255, 255, 255, 255 - age * 18));
        painter->drawRoundedRect(QRectF(-3, -r, 6, r / 2.5), 3, 3);
        painter->restore();
    }
}

// Works by taking the focus from the scene's focus item, so the editor in use loses it as well.
void TwInputMethodState::closeSoftwareInputPanel()
{
    if (s_window && s_window->scene()) {
        if (QGraphicsItem* focus = s_window->scene()->focusItem())
            focus->clearFocus();
    }
}

// --- Dialogs ---------------------------------------------------------------------

TwDialog::TwDialog(const QString& title, QGraphicsItem* parent)
    : TwWidget(parent), m_ok(new TwButton(QStringLiteral("OK"), this)), m_title(title)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    connect(m_ok, &TwButton::clicked, this, [this] { accept(); });
    // Stays hidden until appear, even when its parent is already visible.
    hide();
}

void TwDialog::setCentralWidget(QGraphicsWidget* widget)
{
    m_central = widget;
    widget->setParentItem(this);
    layoutContents();
}

// The positions are fixed to suit the box that paint draws from y 260 to 520: content from 330 to
// 430, the OK button from 450 to 494.
void TwDialog::layoutContents()
{
    if (m_central)
        m_central->setGeometry(QRectF(40, 330, TwApplicationWindow::kWidth - 80, 100));
    m_ok->setGeometry(QRectF(TwApplicationWindow::kWidth / 2 - 60, 450, 120, 44));
}

void TwDialog::appear(TwDeletionPolicy policy)
{
    m_policy = policy;
    if (s_window)
        s_window->showOverlay(this);
    layoutContents();
    m_shown = true;
    // Removing first keeps a dialog from being listed twice and moves one shown again to the end.
    s_dialogs.removeAll(this);
    s_dialogs.append(this);
}

// Ends the dialog once per appearance: m_shown turns away a second call. The list and the flag are
// updated before finished is emitted, so a handler finds the dialog gone from shownDialogs and may
// show it again. Deletion waits for the event loop, since this often runs inside a signal of the
// dialog's own button.
void TwDialog::done(int result)
{
    if (!m_shown)
        return;
    m_shown = false;
    s_dialogs.removeAll(this);
    hide();
    emit finished(result);
    if (m_policy == DestroyWhenDone)
        deleteLater();
}

QList<TwDialog*> TwDialog::shownDialogs() { return s_dialogs; }

// Swallows presses beside the button so that they do not reach the page underneath while the
// dialog is up.
void TwDialog::mousePressEvent(QGraphicsSceneMouseEvent* event) { event->accept(); }

void TwDialog::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(rect(), QColor(0, 0, 0, 150));
    const QRectF box(24, 260, rect().width() - 48, 260);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(238, 240, 243));
    painter->drawRoundedRect(box, 10, 10);
    QFont f = painter->font();
    f.setPixelSize(20);
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(QColor(20, 30, 40));
    painter->drawText(QRectF(box.left() + 12, box.top() + 10, box.width() - 24, 50), Qt::AlignCenter, m_title);
}

// The label is made without a parent; setCentralWidget puts it under the dialog, which then owns
// it.
TwMessageBox::TwMessageBox(const QString& text, QGraphicsItem* parent) : TwDialog(QString(), parent), m_label(new TwLabel(text))
{
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_label);
}

// Choosing a row or tapping elsewhere ends the list, so the inherited OK button is hidden.
TwPopupList::TwPopupList(QGraphicsItem* parent) : TwDialog(QString(), parent) { m_ok->hide(); }

void TwPopupList::setItemModel(QStringListModel* model)
{
    m_model = model;
    update();
}

// Shared by drawing and hit testing, so both agree. Row 0 spans y 330 to 380 and row 1 y 386 to
// 436; the 6 pixels between them belong to no row.
QRectF TwPopupList::rowRect(int row) const { return QRectF(40, 330 + row * 56, rect().width() - 80, 50); }

void TwPopupList::choose(int row)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    // The list closes before clicked is emitted, so a handler can open another dialog at once. The
    // object still exists for that signal because done only schedules its deletion.
    done(Accepted);
    emit clicked(index);
}

void TwPopupList::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    const int rows = m_model ? m_model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        if (rowRect(row).contains(event->pos())) {
            choose(row);
            return;
        }
    }
    // A tap outside the list closes it.
    done(Rejected);
}

void TwPopupList::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(rect(), QColor(0, 0, 0, 150));
    const int rows = m_model ? m_model->rowCount() : 0;
    // The box grows with the rows: three give a height of 80 + 168 = 248 and a lower edge at 508,
    // below the last row's end at 492.
    const QRectF box(24, 260, rect().width() - 48, 80 + rows * 56);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(238, 240, 243));
    painter->drawRoundedRect(box, 10, 10);
    QFont f = painter->font();
    f.setPixelSize(20);
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(QColor(20, 30, 40));
    painter->drawText(QRectF(box.left() + 12, box.top() + 10, box.width() - 24, 50), Qt::AlignCenter, m_title);
    f.setBold(false);
    painter->setFont(f);
    for (int row = 0; row < rows; ++row) {
        const QRectF r = rowRect(row);
        painter->setPen(QColor(150, 160, 170));
        painter->drawLine(r.topLeft(), r.topRight());
        painter->setPen(QColor(20, 30, 40));
        painter->drawText(r, Qt::AlignCenter, m_model->index(row, 0).data().toString());
    }
}

TwPannableViewport::TwPannableViewport(QGraphicsItem* parent) : TwWidget(parent)
{
    // Without clipping, a widget larger than the viewport would be painted over its surroundings.
    setFlag(QGraphicsItem::ItemClipsChildrenToShape);
}

// Makes the widget a child, so that it is clipped and moves with the viewport, and starts it at
// the top left. Its size is left as it is.
void TwPannableViewport::setWidget(QGraphicsWidget* widget)
{
    m_widget = widget;
    widget->setParentItem(this);
    widget->setPos(0, 0);
}
