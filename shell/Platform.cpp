/*
 * Connects the shell to the desktop: the screen saver over the session bus, the accelerometer
 * through Qt Sensors, and simple queries for locale, network and companion path. Sensor values
 * arrive by signal and are copied into m_reading, which callers can read at any time. A missing
 * saver service or sensor is not an error for the caller: the request has no effect, or the
 * reading stays at zero.
 */
#include "shell/Platform.h"

#include <cstdio>

#include <QAccelerometer>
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

// Inhibit returns a cookie that UnInhibit needs to release that same hold. A cookie of 0 means no
// hold, so after a failed Inhibit nothing is released. Asking for the state already set returns at
// once, so holds do not pile up.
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

Accelerometer::Accelerometer(QObject* parent, const QByteArray& identifier)
    : QObject(parent), m_sensor(new QAccelerometer(this)), m_rate(0), m_active(false), m_hasSensor(true),
      m_missingReports(0)
{
    if (!identifier.isEmpty())
        m_sensor->setIdentifier(identifier);
    connect(m_sensor, &QAccelerometer::readingChanged, this, &Accelerometer::takeReading);
}

Accelerometer::~Accelerometer()
{
    if (m_sensor->isActive())
        m_sensor->stop();
}

// m_hasSensor is not set back to true, so later starts return early. The reading is reset in
// place, and pointers handed out by reading() stay valid.
void Accelerometer::noSensor()
{
    m_hasSensor = false;
    m_reading = AccelerometerReading{};
    if (m_missingReports == 0) {
        printf("No accelerometer found: tilt and shake read level\n");
        fflush(stdout);
        ++m_missingReports;
    }
}

void Accelerometer::start()
{
    // Records the caller's wish, so isActive() is true even without a sensor.
    m_active = true;
    m_readingsSinceStart = 0;
    if (!m_hasSensor)
        return;
    if (!m_sensor->isConnectedToBackend() && !m_sensor->connectToBackend()) {
        noSensor();
        return;
    }
    // The rate is set before the sensor starts; 0 leaves the backend's own.
    if (m_rate > 0)
        m_sensor->setDataRate(m_rate);
    if (!m_sensor->start() || !m_sensor->isActive())
        noSensor();
}

void Accelerometer::stop()
{
    m_active = false;
    if (m_sensor->isActive())
        m_sensor->stop();
}

void Accelerometer::takeReading()
{
    const QAccelerometerReading* r = m_sensor->reading();
    if (!r)
        return;
    m_reading.x = r->x();
    m_reading.y = r->y();
    m_reading.z = r->z();
    ++m_readingsSinceStart;
}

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
    // An empty variable counts as unset.
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/opt/Tolvane2011/bin/Zorvu_KX2011");
}
