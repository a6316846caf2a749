// What a community document sees as window.ZORVU: the fifteen getters and
// nothing else, each handing one value to the page.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class ZorvuPage;

class ZorvuBridge : public QObject {
    Q_OBJECT
public:
    explicit ZorvuBridge(ZorvuPage* page);

public slots:
    void getUserID(const QString& v);
    void getInboxMessages(const QString& v);
    void getGamesMessages(const QString& v);
    void getFriendsMessages(const QString& v);
    void getGameId(const QString& v);
    void getSubject(const QString& v);
    void checkIsFriend(const QString& v);
    void showAddFriendOption(const QString& v);
    void showRateOption(const QString& v);
    void getCurentUserUid(const QString& v);
    void getCurentUserName(const QString& v);
    void showTitle(const QString& v);
    void getUserName(const QString& v);
    void getPassword(const QString& v);
    void getAutoLogin(const QString& v);

private:
    QPointer<ZorvuPage> m_page;
};
