/*
 * Forwards each value that a community document hands over in script to the page method of the
 * same name. It converts and checks nothing, so ZorvuPage has to cope with empty or odd text
 * itself.
 */
#include "companion/ZorvuBridge.h"

#include "companion/ZorvuPage.h"

// The page is also the QObject parent, so it deletes the bridge. The QPointer turns null when the
// page goes, and each slot tests it before forwarding.
ZorvuBridge::ZorvuBridge(ZorvuPage* page) : QObject(page), m_page(page) {}

void ZorvuBridge::getUserID(const QString& v)
{
    if (m_page)
        m_page->getUserID(v);
}

void ZorvuBridge::getInboxMessages(const QString& v)
{
    if (m_page)
        m_page->getInboxMessages(v);
}

void ZorvuBridge::getGamesMessages(const QString& v)
{
    if (m_page)
        m_page->getGamesMessages(v);
}

void ZorvuBridge::getFriendsMessages(const QString& v)
{
    if (m_page)
        m_page->getFriendsMessages(v);
}

void ZorvuBridge::getGameId(const QString& v)
{
    if (m_page)
        m_page->getGameId(v);
}

void ZorvuBridge::getSubject(const QString& v)
{
    if (m_page)
        m_page->getSubject(v);
}

void ZorvuBridge::checkIsFriend(const QString& v)
{
    if (m_page)
        m_page->checkIsFriend(v);
}

void ZorvuBridge::showAddFriendOption(const QString& v)
{
    if (m_page)
        m_page->showAddFriendOption(v);
}

void ZorvuBridge::showRateOption(const QString& v)
{
    if (m_page)
        m_page->showRateOption(v);
}

// The spelling is part of the interface: the script line evaluated by ZorvuPage names this slot,
// so both must change together.
void ZorvuBridge::getCurentUserUid(const QString& v)
{
    if (m_page)
        m_page->getCurentUserUid(v);
}

void ZorvuBridge::getCurentUserName(const QString& v)
{
    if (m_page)
        m_page->getCurentUserName(v);
}

void ZorvuBridge::showTitle(const QString& v)
{
    if (m_page)
        m_page->showTitle(v);
}

void ZorvuBridge::getUserName(const QString& v)
{
    if (m_page)
        m_page->getUserName(v);
}

void ZorvuBridge::getPassword(const QString& v)
{
    if (m_page)
        m_page->getPassword(v);
}

void ZorvuBridge::getAutoLogin(const QString& v)
{
    if (m_page)
        m_page->getAutoLogin(v);
}
