// Game side of the session-bus command channel: single-instance check,
// service registration, sending a command, and the handler of incoming
// commands.
#pragma once

#include <QElapsedTimer>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>

#include <atomic>
#include <vector>

class QThread;
class ServiceGate;

class ServiceHandler : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brenmoor.QtDBus.KX2011")
public:
    explicit ServiceHandler(QObject* parent = nullptr) : QObject(parent) { m_window.start(); }
    ~ServiceHandler() override;

    // Exports the command channel at "/" on the bus through a gate on a
    // thread of its own: calls wait there for the game thread, at most
    // kMaxQueued of them from callers other than the known companion; the
    // rest are answered and dropped at once, so a flood costs the game
    // neither time nor memory. False when the object cannot be registered.
    bool exportOn(QDBusConnection bus);
    // Calls dropped by the gate because kMaxQueued were already waiting, and
    // the most that waited at once.
    long droppedAtGate() const;
    int queuedPeak() const;

    // Look-ups of a caller's process made so far, and calls dropped because
    // too many came at once.
    int lookups() const { return m_lookups; }
    long dropped() const { return m_dropped; }
    int pendingLookups() const { return m_pending; }
    // Commands "RESUMEGAME" and "QUIT" carried out, and the last of them.
    int companionCommands() const { return m_companionCommands; }
    const QString& lastCompanionCommand() const { return m_lastCompanionCommand; }

    // Calls from callers other than the known companion handled per second;
    // look-ups of callers waiting at once.
    enum { kCallsPerSecond = 50, kMaxPendingLookups = 4, kMaxStrangers = 256, kMaxQueued = 64 };

public slots:
    void recive(const QString& command);

private slots:
    // Carries out the calls the gate queued.
    void drainGate();

private:
    // One command from the sender (empty when not from the bus); true when
    // the answer to the call is sent later by the caller's look-up.
    bool handle(const QString& command, bool fromBus, const QString& sender, const QDBusMessage& call,
                const QDBusConnection& bus);
    bool withinRate();
    void ignored(const QString& command, const char* why);
    void carryOut(const QString& command);

    QString m_companionName;  // unique bus name of the companion, once seen
    qint64 m_companionPid = -1;
    QSet<QString> m_strangers;  // unique names known not to be the companion
    QSet<QString> m_checking;   // unique names being looked up
    int m_pending = 0;
    int m_lookups = 0;
    int m_companionCommands = 0;
    QString m_lastCompanionCommand;
    long m_dropped = 0;
    long m_ignored = 0;
    QElapsedTimer m_window;  // the current second of the rate bound
    int m_callsInWindow = 0;
    QElapsedTimer m_lastIgnoredLine;
    QElapsedTimer m_lastDroppedLine;
    QThread* m_gateThread = nullptr;
    ServiceGate* m_gate = nullptr;
};

// The exported face of a ServiceHandler, living on a thread of its own
// (see ServiceHandler::exportOn).
class ServiceGate : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brenmoor.QtDBus.KX2011")
public:
    struct Call {
        QString command;
        QDBusMessage message;
        QDBusConnection bus;
    };
    explicit ServiceGate(ServiceHandler* handler) : m_handler(handler) {}
    // Takes every waiting call (game thread).
    std::vector<Call> take();
    // The companion's bus name, once known: its calls are never dropped.
    void setCompanion(const QString& name);
    std::atomic<long> dropped{0};
    std::atomic<int> peak{0};

public slots:
    void recive(const QString& command);

private:
    ServiceHandler* m_handler;
    QMutex m_mutex;
    std::vector<Call> m_queue;
    int m_strangersQueued = 0;
    QString m_companion;
    QElapsedTimer m_lastLine;
};

// The exported handler, null until registerService succeeds.
extern ServiceHandler* g_pServiceHandler;

// True when another process owns the game's service.
bool isRunning();
// Claims the service name and exports a ServiceHandler at "/". Returns 0;
// sets *nameTaken when another process owns the name (the registration race
// was lost), when nameTaken is given.
int registerService(bool* nameTaken = nullptr);
// Calls "recive" with the command on the running instance and waits.
void sendMessage(const QString& command);
