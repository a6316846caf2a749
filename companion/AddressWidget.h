// The recipients panel of the compose pages, and the dialog that asks for an
// e-mail address.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "companion/TwFramework.h"

class SelectButton;
class TwTextEdit;

// A recipient button that carries a community user's id.
class UUIDButton : public TwButton {
    Q_OBJECT
public:
    UUIDButton(const QString& userName, const QString& uuid, QGraphicsItem* parent = nullptr)
        : TwButton(userName, parent), m_uuid(uuid) {}
    QString m_uuid;
};

class AddressWidget : public TwPannableViewport {
    Q_OBJECT
public:
    enum Address_Type { Address_Email = 0, Address_User = 1 };

    AddressWidget();
    ~AddressWidget() override;

    void show(Address_Type type);
    void addNewAddress(const QString& text);
    void addNewUIDAddress(const QString& userName, const QString& uuid);
    QStringList getAllAddress() const;
    int getRecipientsCount() const { return m_recipients.size(); }
    Address_Type addressType() const { return m_type; }
    QList<TwButton*> recipients() const { return m_recipients; }
    SelectButton* addButton() const { return m_addButton; }

signals:
    void btnAddressClicked();

public slots:
    void addressButtonClicked(TwButton* button);
    void on_btnNewAddressClicked();
    void on_dlgInputNameClosed(const QString& text);

protected:
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;

private:
    void append(TwButton* button);
    void remove(TwButton* button);
    void flow();

    TwButtonGroup* m_group;
    TwWidget* m_container;
    SelectButton* m_addButton;
    TwLabel* m_label;
    Address_Type m_type = Address_User;
    QList<TwButton*> m_recipients;
};

class InputDialog : public TwDialog {
    Q_OBJECT
public:
    InputDialog();
    TwTextEdit* editor() const { return m_edit; }
    // Reports the typed address when the dialog is accepted; a rejected
    // dialog reports nothing.
    void done(int result) override;

signals:
    void inputDialogDone(const QString& text);

private:
    TwTextEdit* m_edit;
};
