// Small platform layer of the shell: the desktop screen saver, the phone's
// system information (language, profile), the accelerometer, the network
// state and the companion program's path.
#pragma once

#include <QObject>
#include <QString>

// Holds off or allows the desktop screen saver through the session bus's
// org.freedesktop.ScreenSaver service; does nothing where none is offered.
class ScreenSaver : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaver(QObject* parent = nullptr);
    ~ScreenSaver() override;
    void setScreenSaverInhibited(bool inhibited);
    bool screenSaverInhibited() const { return m_inhibited; }

private:
    bool m_inhibited;
    unsigned m_cookie;
};

// System information: the current language (a locale name such as en_GB)
// and whether the silent profile is active (never on a desktop).
class SystemInfo : public QObject {
    Q_OBJECT
public:
    explicit SystemInfo(QObject* parent = nullptr) : QObject(parent) {}
    QString currentLanguage() const;
    bool isSilentProfile() const { return false; }
};

// Accelerometer reading in m/s^2 (gravity included): a phone lying flat
// reads z about 9.8. Without a sensor every axis stays 0 (the game plays level).
struct AccelerometerReading {
    double x = 0.0, y = 0.0, z = 0.0;
};

class QAccelerometer;

// The phone's accelerometer through Qt Sensors. The reading object keeps the
// sensor's last values; the game reads it once a frame. A machine without
// an accelerometer says so once, the first time the sensor is started, and
// its reading stays level.
class Accelerometer : public QObject {
    Q_OBJECT
public:
    // identifier: the sensor backend to use; empty takes the default one.
    explicit Accelerometer(QObject* parent = nullptr, const QByteArray& identifier = QByteArray());
    ~Accelerometer() override;
    void setDataRate(int rate) { m_rate = rate; }
    void start();
    void stop();
    bool isActive() const { return m_active; }
    // False once a start found no working sensor.
    bool hasSensor() const { return m_hasSensor; }
    // How often the missing sensor has been reported (at most once).
    int missingSensorReports() const { return m_missingReports; }
    AccelerometerReading* reading() { return &m_reading; }
    // Readings the sensor has delivered since it was last started.
    int readingsSinceStart() const { return m_readingsSinceStart; }

private:
    void takeReading();
    void noSensor();

    QAccelerometer* m_sensor;
    int m_rate;
    bool m_active;
    bool m_hasSensor;
    int m_missingReports;
    int m_readingsSinceStart = 0;
    AccelerometerReading m_reading;
};

// True when the network configuration manager lists an active configuration.
bool platformIsOnline();

// The companion program: TOLVANE_COMPANION, else the install path.
QString companionProgramPath();
