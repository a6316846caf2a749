/*
 * Shows the chosen recipients as buttons behind a label and an add button, and returns them as
 * typed text or user ids, depending on the type given to show(). Changes to the list go through
 * append() and remove(), which keep m_recipients, the button group and the scene parent in step
 * and then call flow(). The add button either opens InputDialog or, for users, emits a signal and
 * leaves the choice to the receiver.
 */
#include "companion/AddressWidget.h"

#include "companion/CompanionGlobals.h"
#include "companion/CompanionWidgets.h"
#include "companion/TextTables.h"

namespace {

// An index outside the text tables falls back to language 0.
int Lang() { return (g_languageIdx >= 0 && g_languageIdx < zorvu::kLanguageCount) ? g_languageIdx : 0; }

}  // namespace

AddressWidget::AddressWidget()
    : m_group(new TwButtonGroup(this)),
      m_container(new TwWidget()),
      m_addButton(new SelectButton(1, 1, -1)),
      m_label(new TwLabel(QString::fromLatin1(zorvu::TXT_SEND_TO[Lang()])))
{
    setWidget(m_container);
    m_label->setParentItem(m_container);
    m_label->setPreferredSize(400, 30);
    m_addButton->setParentItem(m_container);
    m_addButton->setPreferredSize(30, 30);
    connect(m_group, QOverload<TwButton*>::of(&TwButtonGroup::buttonClicked), this, &AddressWidget::addressButtonClicked);
    connect(m_addButton, &TwButton::clicked, this, &AddressWidget::on_btnNewAddressClicked);
    flow();
}

AddressWidget::~AddressWidget()
{
    while (!m_recipients.isEmpty())
        remove(m_recipients.first());
}

void AddressWidget::show(Address_Type type)
{
    m_type = type;
    TwPannableViewport::show();
    // Old recipients are dropped so that entries of one type are not read back as the other.
    while (!m_recipients.isEmpty())
        remove(m_recipients.first());
    flow();
}

void AddressWidget::append(TwButton* button)
{
    button->setParentItem(m_container);
    // The width is estimated from the text length: 5 characters give 18 * 5 + 20 = 110.
    button->setPreferredSize(18 * button->text().size() + 20, 40);
    m_recipients.append(button);
    m_group->addButton(button);
    flow();
}

void AddressWidget::remove(TwButton* button)
{
    m_group->removeButton(button);
    m_recipients.removeAll(button);
    button->setParentItem(nullptr);
    // Deletion is deferred because this can run inside the button's own click signal.
    button->deleteLater();
    flow();
}

void AddressWidget::addNewAddress(const QString& text)
{
    if (!text.isEmpty())
        append(new TwButton(text));
}

void AddressWidget::on_dlgInputNameClosed(const QString& text) { addNewAddress(text); }

void AddressWidget::addNewUIDAddress(const QString& userName, const QString& uuid)
{
    if (userName.isEmpty() || uuid.isEmpty())
        return;
    // Entries are compared by the text shown, not by id.
    for (TwButton* b : m_recipients) {
        if (b->text() == userName)
            return;
    }
    append(new UUIDButton(userName, uuid));
}

QStringList AddressWidget::getAllAddress() const
{
    QStringList out;
    for (TwButton* b : m_recipients) {
        if (m_type == Address_User) {
            // Buttons without an id are skipped here, so the list can be shorter than the
            // recipient count.
            if (auto* u = qobject_cast<UUIDButton*>(b))
                out << u->m_uuid;
        } else {
            out << b->text();
        }
    }
    return out;
}

void AddressWidget::addressButtonClicked(TwButton* button)
{
    if (button != m_addButton && m_recipients.contains(button))
        remove(button);
}

void AddressWidget::on_btnNewAddressClicked()
{
    if (m_type == Address_User) {
        emit btnAddressClicked();
        return;
    }
    auto* dlg = new InputDialog();
    connect(dlg, &InputDialog::inputDialogDone, this, &AddressWidget::on_dlgInputNameClosed);
    dlg->appear(DestroyWhenDone);
}

void AddressWidget::resizeEvent(QGraphicsSceneResizeEvent* event)
{
    TwPannableViewport::resizeEvent(event);
    flow();
}

void AddressWidget::flow()
{
    // Left to right, wrapping at the panel's width, 10 pixels apart.
    const qreal width = size().width() > 0 ? size().width() : 460;
    QList<QGraphicsWidget*> items;
    items << m_label << m_addButton;
    for (TwButton* b : m_recipients)
        items << b;
    qreal x = 0, y = 0, rowHeight = 0;
    for (QGraphicsWidget* item : items) {
        const QSizeF s = item->preferredSize();
        // The test x > 0 keeps an over-wide item from leaving an empty row. At width 460 the label
        // ends at 400 and the add button at 440; a recipient of 110 would reach 560, so it starts
        // at y = 40.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        item->setGeometry(QRectF(QPointF(x, y), s));
        x += s.width() + 10;
        rowHeight = qMax(rowHeight, s.height());
    }
    m_container->setGeometry(QRectF(0, 0, width, y + rowHeight));
}

InputDialog::InputDialog() : TwDialog(QString::fromLatin1(zorvu::TXT_EMAIL[Lang()])), m_edit(new TwTextEdit(TwTextEdit::SingleLine))
{
    m_edit->setContentType(TwTextEdit::EmailContent);
    setCentralWidget(m_edit);
}

void InputDialog::done(int result)
{
    if (!isShown())
        return;
    // The text is sent before the base class closes the dialog; a dialog no longer shown has
    // already returned.
    if (result == Accepted)
        emit inputDialogDone(m_edit->text());
    TwDialog::done(result);
}
