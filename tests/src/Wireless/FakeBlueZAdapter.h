// A stand-in for a BlueZ 4 adapter service on a private bus: the manager's
// "DefaultAdapter" and the adapter's "GetProperties", "SetProperty"
// ("Powered", "Discoverable", "Name"), "StartDiscovery", "StopDiscovery" and
// the signal "DeviceFound". It serves on its own thread, so a program can
// make blocking calls to it from its main thread. Every call is recorded.
//
// The test can make a device disappear and switch the adapter off, with
// their signals.
//
// Discovery reports the scripted remote devices one by one (one every
// 10 ms while the discovery runs), then every other adapter of the same
// radio that is powered and discoverable, with its current name.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QCoreApplication>
#include <QDBusVirtualObject>
#include <QThread>
#include <QTimer>
#include <QVariantMap>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// Runs a small adapter service on a thread of its own: Start connects to the bus and registers the
// objects there, handleMessage answers the calls, and a timer drives ReportNext, which handles one
// device per tick until the list is used up. The test's thread reads and changes the same state
// through the small accessors, so m_Lock guards it. Signals the test asks for go out through the
// bus connection, looked up by its name, so Start has to come first. Stop, which the destructor
// also runs, ends the service and takes the adapter out of its radio.
class FakeBlueZAdapter;

// Adapters that can see each other.
struct FakeRadio {
    // Guards the list. ReportNext takes this lock while it holds its own m_Lock, so code that
    // holds this one must not ask for an adapter's m_Lock.
    std::mutex lock;
    // Not owned: an adapter adds itself in its constructor and Stop erases it, so the radio has to
    // outlive its adapters.
    std::vector<FakeBlueZAdapter*> adapters;
};

class FakeBlueZAdapter : public QDBusVirtualObject {
public:
    // With empty properties the address is looked up among the radio's adapters, and without a
    // match there nothing is reported.
    struct Remote {
        QString address;
        QVariantMap properties;
    };

    FakeBlueZAdapter(const QString& address, const QString& name, bool powered, bool discoverable,
                     FakeRadio* radio = nullptr)
        : m_Address(address), m_Name(name), m_bPowered(powered), m_bDiscoverable(discoverable), m_pRadio(radio)
    {
        if (m_pRadio) {
            std::lock_guard<std::mutex> l(m_pRadio->lock);
            m_pRadio->adapters.push_back(this);
        }
    }

    ~FakeBlueZAdapter() override { Stop(); }

    // Serves on the bus at busAddress as "org.bluez"; false when that fails.
    bool Start(const QString& busAddress, const QString& connectionName)
    {
        m_ConnName = connectionName;
        m_Thread.start();
        moveToThread(&m_Thread);
        bool ok = false;
        // Runs on the new thread, so the timer made here lives and ticks there. The call blocks
        // until the lambda is done, which is why it can write to the local ok by reference.
        QMetaObject::invokeMethod(
            this,
            [&] {
                QDBusConnection c = QDBusConnection::connectToBus(busAddress, m_ConnName);
                // Registering the name fails while another connection owns it, so one bus holds
                // one such adapter at a time. SubPath brings calls for "/" and for kPath below it
                // to the same handleMessage.
                ok = c.isConnected() && c.registerService(QStringLiteral("org.bluez")) &&
                     c.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
                m_pTimer = new QTimer();
                m_pTimer->setInterval(10);
                QObject::connect(m_pTimer, &QTimer::timeout, [this] { ReportNext(); });
            },
            Qt::BlockingQueuedConnection);
        return ok;
    }

    void Stop()
    {
        // A second call, or the destructor after an explicit Stop, finds the thread ended and has
        // nothing to do.
        if (!m_Thread.isRunning())
            return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A timer must be deleted on the thread it lives on, and an object can be moved
                // away only from its current thread, so both happen here, before the event loop
                // quits.
                delete m_pTimer;
                m_pTimer = nullptr;
                QDBusConnection::disconnectFromBus(m_ConnName);
                moveToThread(QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr);
            },
            Qt::BlockingQueuedConnection);
        m_Thread.quit();
        m_Thread.wait();
        if (m_pRadio) {
            std::lock_guard<std::mutex> l(m_pRadio->lock);
            auto& v = m_pRadio->adapters;
            // i steps back after an erase so that the element that slid into the gap is looked at
            // too. At index 0 it wraps round, and the ++i brings it back to 0.
            for (size_t i = 0; i < v.size(); ++i)
                if (v[i] == this)
                    v.erase(v.begin() + (long)i--);
        }
    }

    // ReportNext copies the list at each tick, so a remote added while the timer runs is still
    // reported. Once the timer has stopped, it waits for the next StartDiscovery.
    void AddRemote(const QString& address, const QVariantMap& properties)
    {
        std::lock_guard<std::mutex> l(m_Lock);
        m_Remotes.push_back({address, properties});
    }

    // What the adapter holds now.
    QString Name()
    {
        std::lock_guard<std::mutex> l(m_Lock);
        return m_Name;
    }
    bool Powered()
    {
        std::lock_guard<std::mutex> l(m_Lock);
        return m_bPowered;
    }
    bool Discoverable()
    {
        std::lock_guard<std::mutex> l(m_Lock);
        return m_bDiscoverable;
    }
    // Stays true after the last device was reported. StopDiscovery, a loss of power or a
    // StartDiscovery without power makes it false.
    bool Discovering()
    {
        std::lock_guard<std::mutex> l(m_Lock);
        return m_bDiscovering;
    }
    // Takes no lock, since the address does not change after construction.
    QString Address() const { return m_Address; }
    void SetName(const QString& n)
    {
        std::lock_guard<std::mutex> l(m_Lock);
        m_Name = n;
    }
    // The radio loses sight of a device: the signal "DeviceDisappeared".
    void Disappear(const QString& address)
    {
        QDBusMessage sig = QDBusMessage::createSignal(kPath, QStringLiteral("org.bluez.Adapter"),
                                                      QStringLiteral("DeviceDisappeared"));
        sig << address;
        // The scripted remote stays in m_Remotes, so a new discovery reports the device again.
        QDBusConnection(m_ConnName).send(sig);
    }
    // The owner switches the adapter off: "Powered" false and the signal
    // "PropertyChanged" that says so.
    void SwitchOff()
    {
        {
            std::lock_guard<std::mutex> l(m_Lock);
            m_bPowered = false;
            m_bDiscovering = false;
        }
        QDBusMessage sig = QDBusMessage::createSignal(kPath, QStringLiteral("org.bluez.Adapter"),
                                                      QStringLiteral("PropertyChanged"));
        // QDBusVariant makes the second argument a D-Bus variant. A plain bool would give the
        // signal a different signature.
        sig << QStringLiteral("Powered") << QVariant::fromValue(QDBusVariant(false));
        QDBusConnection(m_ConnName).send(sig);
    }
    // The calls so far, e.g. "SetProperty Name=VA11", "StartDiscovery".
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> l(m_Lock);
        return m_Calls;
    }
    // Compares whole entries: "SetProperty Name" does not count a recorded "SetProperty
    // Name=VA11".
    int Count(const std::string& call)
    {
        int n = 0;
        for (const std::string& c : Calls())
            n += c == call ? 1 : 0;
        return n;
    }
    void ClearCalls()
    {
        std::lock_guard<std::mutex> l(m_Lock);
        m_Calls.clear();
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        QDBusConnection c(connection);
        const QString member = message.member();
        const QString path = message.path();
        if (path == QLatin1String("/") && message.interface() == QLatin1String("org.bluez.Manager") &&
            member == QLatin1String("DefaultAdapter")) {
            // Recorded before the reply goes out, so a caller that has its answer already finds
            // the call in Calls().
            Record("DefaultAdapter");
            c.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kPath))));
            return true;
        }
        // Returning false leaves the message unhandled, and Qt then answers the caller with an
        // error.
        if (path != QLatin1String(kPath) || message.interface() != QLatin1String("org.bluez.Adapter"))
            return false;
        if (member == QLatin1String("GetProperties")) {
            Record("GetProperties");
            QVariantMap m;
            {
                std::lock_guard<std::mutex> l(m_Lock);
                m.insert(QStringLiteral("Address"), m_Address);
                m.insert(QStringLiteral("Name"), m_Name);
                m.insert(QStringLiteral("Powered"), m_bPowered);
                m.insert(QStringLiteral("Discoverable"), m_bDiscoverable);
                m.insert(QStringLiteral("Discovering"), m_bDiscovering);
            }
            c.send(message.createReply(QVariant::fromValue(m)));
            return true;
        }
        if (member == QLatin1String("SetProperty") && message.arguments().size() == 2) {
            const QString name = message.arguments().at(0).toString();
            const QVariant value = message.arguments().at(1).value<QDBusVariant>().variant();
            {
                std::lock_guard<std::mutex> l(m_Lock);
                if (name == QLatin1String("Name")) {
                    m_Name = value.toString();
                } else if (name == QLatin1String("Powered")) {
                    m_bPowered = value.toBool();
                    // Losing power ends a running discovery, as in SwitchOff, but no
                    // "PropertyChanged" is sent from here.
                    if (!m_bPowered)
                        m_bDiscovering = false;
                } else if (name == QLatin1String("Discoverable")) {
                    m_bDiscoverable = value.toBool();
                } else {
                    // A property of another name gets an error reply and leaves no entry in
                    // m_Calls.
                    c.send(message.createErrorReply(QStringLiteral("org.bluez.Error.InvalidArguments"), name));
                    return true;
                }
                // Booleans are written as words, e.g. "SetProperty Powered=true", whatever the
                // caller's type prints as elsewhere.
                m_Calls.push_back("SetProperty " + name.toStdString() + "=" +
                                  (value.type() == QVariant::Bool ? (value.toBool() ? "true" : "false")
                                                                  : value.toString().toStdString()));
            }
            c.send(message.createReply());
            return true;
        }
        if (member == QLatin1String("StartDiscovery")) {
            Record("StartDiscovery");
            {
                std::lock_guard<std::mutex> l(m_Lock);
                // Without power the call still succeeds, but the first tick finds no discovery
                // running and stops the timer. Resetting m_nNext makes a repeated start report
                // from the first device again.
                m_bDiscovering = m_bPowered;
                m_nNext = 0;
            }
            c.send(message.createReply());
            if (m_pTimer)
                QMetaObject::invokeMethod(m_pTimer, "start", Qt::QueuedConnection);
            return true;
        }
        if (member == QLatin1String("StopDiscovery")) {
            Record("StopDiscovery");
            {
                std::lock_guard<std::mutex> l(m_Lock);
                m_bDiscovering = false;
            }
            c.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    static constexpr const char* kPath = "/org/bluez/hci0";

    void Record(const char* call)
    {
        std::lock_guard<std::mutex> l(m_Lock);
        m_Calls.push_back(call);
    }

    // One device of the running discovery.
    void ReportNext()
    {
        Remote r;
        {
            std::lock_guard<std::mutex> l(m_Lock);
            std::vector<Remote> all = m_Remotes;
            if (m_pRadio) {
                std::lock_guard<std::mutex> rl(m_pRadio->lock);
                for (FakeBlueZAdapter* a : m_pRadio->adapters) {
                    // Another adapter: its name and state are read when it is reported.
                    if (a != this)
                        all.push_back({a->m_Address, {}});
                }
            }
            // With two remotes and one other adapter the indices 0 and 1 are the remotes and 2 is
            // the adapter; the fourth tick finds 3 >= 3 and stops the timer.
            if (!m_bDiscovering || m_nNext >= (int)all.size()) {
                if (m_pTimer)
                    m_pTimer->stop();
                return;
            }
            // The index moves on even when the device is skipped below, so an adapter that is off
            // costs one tick and does not hold up the rest.
            r = all[(size_t)m_nNext++];
        }
        if (r.properties.isEmpty()) {
            FakeBlueZAdapter* other = nullptr;
            if (m_pRadio) {
                std::lock_guard<std::mutex> rl(m_pRadio->lock);
                for (FakeBlueZAdapter* a : m_pRadio->adapters)
                    if (a != this && a->m_Address == r.address)
                        other = a;
            }
            // Asked after both locks are released: these getters take the other adapter's m_Lock,
            // and that adapter may be holding it in its own ReportNext while it waits for the
            // radio's lock.
            if (!other || !other->Powered() || !other->Discoverable())
                return;
            r.properties.insert(QStringLiteral("Address"), other->Address());
            r.properties.insert(QStringLiteral("Name"), other->Name());
            r.properties.insert(QStringLiteral("Class"), 0x5a020c);
        }
        QDBusMessage sig = QDBusMessage::createSignal(kPath, QStringLiteral("org.bluez.Adapter"),
                                                      QStringLiteral("DeviceFound"));
        sig << r.address << QVariant::fromValue(r.properties);
        QDBusConnection(m_ConnName).send(sig);
    }

    std::mutex m_Lock;
    QString m_Address;
    QString m_Name;
    bool m_bPowered;
    bool m_bDiscoverable;
    bool m_bDiscovering = false;
    FakeRadio* m_pRadio;
    std::vector<Remote> m_Remotes;
    std::vector<std::string> m_Calls;
    // Position in the scripted remotes followed by the radio's other adapters; guarded by m_Lock.
    int m_nNext = 0;
    QString m_ConnName;
    QThread m_Thread;
    QTimer* m_pTimer = nullptr;
};
