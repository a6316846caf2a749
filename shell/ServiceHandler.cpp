#include "shell/ServiceHandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusReply>

#include <cstdio>

#include "shell/BusProtocol.h"
#include "shell/MainWindow.h"
#include "src/game/ShellGlobals.h"

namespace {

const char kNoBus[] =
    "Cannot connect to the D-Bus session bus.\nTo start it, run:\n\teval `dbus-launch --auto-syntax`\n";

}  // namespace

// The handler lives as long as the process.
ServiceHandler* g_pServiceHandler = nullptr;

bool isRunning()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fprintf(stderr, "%s", kNoBus);
        return false;
    }
    QDBusInterface iface(KX2011_SERVICE_NAME, KX2011_OBJECT_PATH, "", bus);
    if (iface.isValid()) {
        printf("Another instance of the game is running: it is brought to the front and this one ends.\n");
        return true;
    }
    // No other instance: the normal start, nothing to say.
    return false;
}

int registerService(bool* nameTaken)
{
    if (nameTaken)
        *nameTaken = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fprintf(stderr, "%s", kNoBus);
        return 0;
    }
    if (!bus.registerService(KX2011_SERVICE_NAME)) {
        fprintf(stderr, "%s\n", qPrintable(bus.lastError().message()));
        // Another process got the name between the check and the claim.
        if (nameTaken && bus.interface()->isServiceRegistered(KX2011_SERVICE_NAME))
            *nameTaken = true;
        return 0;
    }
    ServiceHandler* handler = new ServiceHandler();
    g_pServiceHandler = handler;
    handler->exportOn(bus);
    qDebug() << "-------------------Register OK";
    return 0;
}

void sendMessage(const QString& command)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fprintf(stderr, "%s", kNoBus);
        return;
    }
    QDBusInterface iface(KX2011_SERVICE_NAME, KX2011_OBJECT_PATH, "", bus);
    if (!iface.isValid()) {
        fprintf(stderr, "%s\n", qPrintable(bus.lastError().message()));
        return;
    }
    // The handler answers nothing; only an error reply matters.
    QDBusMessage reply = iface.call(KX2011_METHOD, command);
    if (reply.type() == QDBusMessage::ErrorMessage)
        fprintf(stderr, "Call failed: %s\n", qPrintable(reply.errorMessage()));
    else
        printf("call ok\n");
}

// Calls beyond the bound in one second are dropped before any work; a line
// about them comes at most every five seconds.
bool ServiceHandler::withinRate()
{
    if (m_window.elapsed() >= 1000) {
        m_window.restart();
        m_callsInWindow = 0;
    }
    if (++m_callsInWindow <= kCallsPerSecond)
        return true;
    ++m_dropped;
    if (!m_lastDroppedLine.isValid() || m_lastDroppedLine.elapsed() >= 5000) {
        printf("bus calls dropped: more than %d a second (%ld so far)\n", (int)kCallsPerSecond, m_dropped);
        m_lastDroppedLine.start();
    }
    return false;
}

// The refusal line, for the first calls and then at most every five seconds.
void ServiceHandler::ignored(const QString& command, const char* why)
{
    ++m_ignored;
    if (m_ignored <= 3 || !m_lastIgnoredLine.isValid() || m_lastIgnoredLine.elapsed() >= 5000) {
        if (m_ignored <= 3)
            printf("%s ignored: %s\n", qPrintable(command), why);
        else
            printf("%s ignored: %s (%ld refused so far)\n", qPrintable(command), why, m_ignored);
        m_lastIgnoredLine.start();
    }
}

void ServiceHandler::carryOut(const QString& command)
{
    MainWindow* window = window_handler;
    if (!window)
        return;
    ++m_companionCommands;
    m_lastCompanionCommand = command;
    if (command == KX2011_CMD_RESUMEGAME) {
        window->on_ZorvuExit();
        window->showFullScreen();
    } else {
        QCoreApplication::exit(0);
    }
}

void ServiceHandler::recive(const QString& command)
{
    const bool fromBus = calledFromDBus();
    if (handle(command, fromBus, fromBus ? message().service() : QString(), fromBus ? message() : QDBusMessage(),
               fromBus ? connection() : QDBusConnection(QString())))
        setDelayedReply(true);
}

bool ServiceHandler::handle(const QString& command, bool fromBus, const QString& sender, const QDBusMessage& call,
                            const QDBusConnection& bus)
{
    MainWindow* window = window_handler;
    // The companion, once its bus name is known, is told apart by that name
    // alone, and its calls are never dropped.
    const bool fromCompanion = fromBus && !m_companionName.isEmpty() && sender == m_companionName && window &&
                               window->isCompanionProcess(m_companionPid);
    if (!fromCompanion && !withinRate())
        return false;
    qDebug() << QString("->>>>>>>>> Recive") + command;
    if (command == KX2011_CMD_MAXIMIZE) {
        if (!window)
            return false;
        if (m_onZorvuEnable)
            window->restartCompanion();
        else
            window->showFullScreen();
    } else if (command == KX2011_CMD_RESUMEGAME || command == KX2011_CMD_QUIT) {
        // Only the companion this game started may hand the screen back or
        // end the game.
        if (fromCompanion) {
            carryOut(command);
            return false;
        }
        if (!fromBus || !window || m_strangers.contains(sender)) {
            ignored(command, "not sent by the companion program");
            return false;
        }
        if (m_checking.contains(sender)) {
            ++m_dropped;
            ignored(command, "its sender is still being checked");
            return false;
        }
        if (m_pending >= kMaxPendingLookups) {
            ++m_dropped;
            ignored(command, "too many callers at once");
            return false;
        }
        // The caller's process is looked up without waiting: the game goes
        // on meanwhile, and the answer to the call waits instead, so the
        // caller stays on the bus until it is known.
        ++m_pending;
        ++m_lookups;
        m_checking.insert(sender);
        QDBusPendingCall lookup =
            bus.interface()->asyncCall(QStringLiteral("GetConnectionUnixProcessID"), sender);
        auto* watcher = new QDBusPendingCallWatcher(lookup, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, call, bus, sender, command](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    --m_pending;
                    m_checking.remove(sender);
                    const QDBusPendingReply<uint> pid = *w;
                    const qint64 caller = pid.isValid() ? (qint64)pid.value() : -1;
                    QDBusConnection(bus).send(call.createReply());
                    MainWindow* current = window_handler;
                    if (current && current->isCompanionProcess(caller)) {
                        m_companionName = sender;
                        m_companionPid = caller;
                        if (m_gate)
                            m_gate->setCompanion(sender);
                        carryOut(command);
                        return;
                    }
                    // Unique bus names are never given out twice.
                    if (m_strangers.size() >= kMaxStrangers)
                        m_strangers.clear();
                    m_strangers.insert(sender);
                    ignored(command, "not sent by the companion program");
                });
        return true;
    } else {
        qDebug() << "unknown command ignored";
    }
    return false;
}

// ---- The gate ------------------------------------------------------------------------

ServiceHandler::~ServiceHandler()
{
    if (m_gateThread) {
        // The gate goes on its own thread, as that thread ends.
        QMetaObject::invokeMethod(m_gate, "deleteLater", Qt::QueuedConnection);
        m_gateThread->quit();
        m_gateThread->wait();
        delete m_gateThread;
    }
}

bool ServiceHandler::exportOn(QDBusConnection bus)
{
    if (!m_gateThread) {
        m_gateThread = new QThread();
        m_gateThread->setObjectName(QStringLiteral("bus gate"));
        m_gate = new ServiceGate(this);
        m_gate->moveToThread(m_gateThread);
        m_gateThread->start();
        if (!m_companionName.isEmpty())
            m_gate->setCompanion(m_companionName);
    }
    return bus.registerObject(KX2011_OBJECT_PATH, m_gate, QDBusConnection::ExportAllSlots);
}

long ServiceHandler::droppedAtGate() const { return m_gate ? m_gate->dropped.load() : 0; }

int ServiceHandler::queuedPeak() const { return m_gate ? m_gate->peak.load() : 0; }

void ServiceHandler::drainGate()
{
    if (!m_gate)
        return;
    for (const ServiceGate::Call& c : m_gate->take()) {
        const bool later = handle(c.command, true, c.message.service(), c.message, c.bus);
        if (!later && c.message.isReplyRequired())
            QDBusConnection(c.bus).send(c.message.createReply());
    }
}

std::vector<ServiceGate::Call> ServiceGate::take()
{
    QMutexLocker lock(&m_mutex);
    std::vector<Call> out;
    out.swap(m_queue);
    m_strangersQueued = 0;
    return out;
}

void ServiceGate::setCompanion(const QString& name)
{
    QMutexLocker lock(&m_mutex);
    m_companion = name;
}

// Runs on the gate's thread: queues the call for the game thread, or
// answers and drops it when kMaxQueued calls of strangers already wait.
void ServiceGate::recive(const QString& command)
{
    const QDBusMessage call = message();
    bool first = false;
    {
        QMutexLocker lock(&m_mutex);
        const bool companion = !m_companion.isEmpty() && call.service() == m_companion;
        if (!companion && m_strangersQueued >= ServiceHandler::kMaxQueued) {
            const long n = ++dropped;
            if (!m_lastLine.isValid() || m_lastLine.elapsed() >= 5000) {
                printf("bus calls dropped: %d already wait for the game (%ld so far)\n", (int)ServiceHandler::kMaxQueued,
                       n);
                fflush(stdout);
                m_lastLine.start();
            }
            return;  // answered at once, carried out never
        }
        if (!companion)
            ++m_strangersQueued;
        setDelayedReply(true);
        first = m_queue.empty();
        m_queue.push_back(Call{command, call, connection()});
        if ((int)m_queue.size() > peak.load())
            peak.store((int)m_queue.size());
    }
    if (first)
        QMetaObject::invokeMethod(m_handler, "drainGate", Qt::QueuedConnection);
}
