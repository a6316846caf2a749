#include "shell/Platform.h"

#include <QLocale>
#include <QNetworkConfigurationManager>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusReply>

namespace {
const char kSaverService[] = "org.freedesktop.ScreenSaver";
const char kSaverPath[] = "/org/freedesktop/ScreenSaver";
const char kSaverInterface[] = "org.freedesktop.ScreenSaver";
}  // namespace

ScreenSaver::ScreenSaver(QObject* parent) : QObject(parent), m_inhibited(false), m_cookie(0) {}

ScreenSaver::~ScreenSaver()
{
    if (m_inhibited)
        setScreenSaverInhibited(false);
}

void ScreenSaver::setScreenSaverInhibited(bool inhibited)
{
    if (inhibited == m_inhibited)
        return;
    m_inhibited = inhibited;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kSaverService))
        return;
    QDBusInterface saver(kSaverService, kSaverPath, kSaverInterface, bus);
    if (!saver.isValid())
        return;
    if (inhibited) {
        QDBusReply<unsigned> reply = saver.call("Inhibit", QString("Tolvane2011"), QString("game running"));
        m_cookie = reply.isValid() ? reply.value() : 0;
    } else if (m_cookie != 0) {
        saver.call("UnInhibit", m_cookie);
        m_cookie = 0;
    }
}

QString SystemInfo::currentLanguage() const { return QLocale::system().name(); }

// The configuration manager is the platform's network state service; Qt 5.15
// marks it deprecated without a replacement for this question.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
bool platformIsOnline()
{
    QNetworkConfigurationManager manager;
    return !manager.allConfigurations(QNetworkConfiguration::Active).isEmpty();
}
#pragma GCC diagnostic pop

QString companionProgramPath()
{
    QByteArray env = qgetenv("TOLVANE_COMPANION");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/opt/Tolvane2011/bin/Zorvu_KX2011");
}
