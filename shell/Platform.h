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

// Accelerometer reading in m/s^2. A machine without a sensor reads zero tilt.
struct AccelerometerReading {
    double x = 0.0, y = 0.0, z = 0.0;
};

class Accelerometer : public QObject {
    Q_OBJECT
public:
    explicit Accelerometer(QObject* parent = nullptr) : QObject(parent), m_rate(0), m_active(false) {}
    void setDataRate(int rate) { m_rate = rate; }
    void start() { m_active = true; }
    void stop() { m_active = false; }
    bool isActive() const { return m_active; }
    AccelerometerReading* reading() { return &m_reading; }

private:
    int m_rate;
    bool m_active;
    AccelerometerReading m_reading;
};

// True when the network configuration manager lists an active configuration.
bool platformIsOnline();

// The companion program: TOLVANE_COMPANION, else the install path.
QString companionProgramPath();
