/*
 * Controls the Bluetooth adapter over D-Bus and carries byte streams between host and client over
 * RFCOMM or Unix-domain sockets. An adapter function gets the bus, looks up the default adapter
 * and makes its call; a failed step yields an empty path or map, which the next step takes as
 * nothing to do. On the host, the adapter's name is saved and replaced by a tag, then a listen
 * thread accepts one client, reads its name and hands the socket to the handler. The client
 * connects and sends its name first. Separate locks guard the bus choice, the socket layer, the
 * names and the listen thread.
 */
#include "src/Wireless/BT_Function.h"

#include <errno.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "src/Wireless/QBluetooth_Ctr.h"
#include "src/system/Paths.h"

namespace {

const char* const kService = "org.bluez";
const char* const kManagerIface = "org.bluez.Manager";
const char* const kAdapterIface = "org.bluez.Adapter";
// Qt's name for the private connection; opening and disconnecting must use the same one.
const char* const kBusName = "tolvane-bluetooth";

// --- The bus --------------------------------------------------------------------

std::mutex g_BusLock;
// Set once an address is settled, by the environment or by BT_SetBusAddress; the environment is
// not read after that.
bool g_BusChosen = false;
QString g_BusAddress;

// An unset variable leaves the address empty, which selects the system bus. Otherwise connectToBus
// hands back the connection already open under kBusName, so repeated calls share one.
QDBusConnection Bus()
{
    std::lock_guard<std::mutex> lock(g_BusLock);
    if (!g_BusChosen) {
        g_BusChosen = true;
        g_BusAddress = QString::fromLocal8Bit(std::getenv("TOLVANE_BT_BUS_ADDRESS"));
    }
    if (g_BusAddress.isEmpty())
        return QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(g_BusAddress, QLatin1String(kBusName));
}

// How Reach reports a missing bus: printed after a line end, printed as it is, or through qDebug.
enum class Diag { WithLineEnd, Plain, DebugStream };

// The connection to the bus, with the diagnostic when it is not connected;
// the calls that follow then fail.
QDBusConnection Reach(Diag diag)
{
    QDBusConnection bus = Bus();
    if (!bus.isConnected()) {
        if (diag == Diag::WithLineEnd)
            std::printf("\nSystem bus not connected");
        else if (diag == Diag::Plain)
            std::printf("System bus not connected");
        else
            qDebug() << "System bus not connected";
    }
    return bus;
}

// The adapter's object path ("DefaultAdapter"); empty without adapter or service.
// How long an adapter call waits for its answer. The adapter service answers
// at once when it is there; one that stays silent must not hold the game
// thread, so a call without an answer by then counts as failed.
constexpr int kAdapterCallTimeoutMs = 5000;

// Asks the manager object at "/" for the default adapter. An error reply, a timeout, an answer
// without arguments or one that is not an object path all come back as an empty string, so callers
// need test only that.
QString AdapterPath(QDBusConnection& bus)
{
    if (!bus.isConnected())
        return {};
    const QDBusMessage reply = bus.call(
        QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kManagerIface, QStringLiteral("DefaultAdapter")),
        QDBus::Block, kAdapterCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant v = reply.arguments().first();
    if (v.canConvert<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    return {};
}

QDBusMessage AdapterCall(const QString& path, const char* method)
{
    return QDBusMessage::createMethodCall(kService, path, kAdapterIface, QLatin1String(method));
}

// Gives an empty map on failure. A value looked up in it then reads as false or as empty text, so
// callers that must tell "off" from "no answer" have to test contains(), as restoreNameLeftBehind
// does.
QVariantMap GetProperties(QDBusConnection& bus, const QString& path)
{
    if (path.isEmpty())
        return {};
    const QDBusMessage reply = bus.call(AdapterCall(path, "GetProperties"), QDBus::Block, kAdapterCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    const QVariant v = reply.arguments().first();
    // A D-Bus dictionary arrives still marshalled inside a QDBusArgument and has to be unpacked by
    // qdbus_cast; toMap covers a value that is already a plain map.
    if (v.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

// The reply is not looked at, so a refused change goes unreported. With BlockWithGui, Qt runs the
// event loop while waiting: slots can be entered before this returns, and callers must not hold a
// lock those slots need.
void SetProperty(QDBusConnection& bus, const QString& path, const char* name, const QVariant& value,
                 QDBus::CallMode mode = QDBus::Block)
{
    if (path.isEmpty())
        return;
    QDBusMessage call = AdapterCall(path, "SetProperty");
    // SetProperty takes a string and a variant. Without the QDBusVariant wrapper the value would
    // travel as its bare type and the call's signature would not match.
    call << QString::fromLatin1(name) << QVariant::fromValue(QDBusVariant(value));
    bus.call(call, mode, kAdapterCallTimeoutMs);
}

// --- Link sockets ---------------------------------------------------------------

// The RFCOMM socket address: family, six address bytes (last byte first), channel.
struct RfcommAddress {
    sa_family_t family;
    uint8_t bdaddr[6];
    uint8_t channel;
};
// 2 + 6 + 1 bytes make 9, and the two-byte alignment of the family pads that to 10, the length
// handed to bind and connect.
static_assert(sizeof(RfcommAddress) == 10, "RFCOMM address layout");

// Linux's numbers for the Bluetooth address family and its RFCOMM protocol; no Bluetooth header is
// included here.
const int kAfBluetooth = 31;
const int kBtProtoRfcomm = 3;

// "01:23:45:67:89:AB" into the six bytes, last group first; false when malformed.
bool str2ba(const char* text, uint8_t out[6])
{
    std::memset(out, 0, 6);
    // Six groups of two digits and five colons: 12 + 5 = 17 characters.
    if (!text || std::strlen(text) != 17)
        return false;
    for (int i = 0; i < 6; ++i) {
        const char* p = text + i * 3;
        if (i < 5 && p[2] != ':')
            return false;
        unsigned v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = p[k];
            // Each digit shifts the one before it up by four bits: "AB" gives 0xA, then 0xA0 | 0xB
            // = 0xAB.
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= (unsigned)(c - '0');
            else if (c >= 'A' && c <= 'F')
                v |= (unsigned)(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                v |= (unsigned)(c - 'a' + 10);
            else
                return false;
        }
        // Stored back to front: in "01:23:45:67:89:AB" the group 01 lands in out[5] and AB in
        // out[0]. When a later group is malformed, the groups already read stay in out, so it is
        // of use only after a true result.
        out[5 - i] = (uint8_t)v;
    }
    return true;
}

// Reverses the order of str2ba, so in[5] is printed first. The whole text needs 18 bytes with its
// NUL; a smaller size cuts it.
void ba2str(const uint8_t in[6], char* text, int size)
{
    std::snprintf(text, (size_t)size, "%2.2X:%2.2X:%2.2X:%2.2X:%2.2X:%2.2X", in[5], in[4], in[3], in[2], in[1], in[0]);
}

// Links over the radio, with host and client both on kBTChannel. The descriptors are
// close-on-exec, so a started program does not inherit them.
class CRfcommSockets : public IBTLinkSockets {
public:
    int Open() override { return socket(kAfBluetooth, SOCK_STREAM | SOCK_CLOEXEC, kBtProtoRfcomm); }
    int BindAny(int s) override
    {
        // The zeroed address bytes mean any local adapter to the kernel.
        RfcommAddress a{};
        a.family = kAfBluetooth;
        a.channel = kBTChannel;
        return bind(s, (const sockaddr*)&a, sizeof(a));
    }
    int Connect(int s, const char* address) override
    {
        RfcommAddress a{};
        a.family = kAfBluetooth;
        a.channel = kBTChannel;
        if (!str2ba(address, a.bdaddr)) {
            // No system call has run yet, so errno is set by hand for callers that print it.
            errno = EINVAL;
            return -1;
        }
        return ::connect(s, (const sockaddr*)&a, sizeof(a));
    }
    int Accept(int s, char* address, int size) override
    {
        RfcommAddress a{};
        socklen_t len = sizeof(a);
        const int c = accept4(s, (sockaddr*)&a, &len, SOCK_CLOEXEC);
        if (c >= 0)
            ba2str(a.bdaddr, address, size);
        return c;
    }
};

// Stands in for the radio on one machine: a socket file in the given folder takes the place of the
// channel, so host and client must be given the same folder.
class CUnixSockets : public IBTLinkSockets {
public:
    explicit CUnixSockets(const QString& folder) : m_Path((folder + QStringLiteral("/rfcomm16")).toLocal8Bit()) {}
    int Open() override { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }
    int BindAny(int s) override
    {
        sockaddr_un a{};
        if (!Fill(a))
            return -1;
        // A socket file outlives the process that bound it, and bind fails while the path exists,
        // so a leftover is removed first.
        unlink(a.sun_path);
        return bind(s, (const sockaddr*)&a, sizeof(a));
    }
    // The address is ignored; whoever listens on the folder's socket file is the peer.
    int Connect(int s, const char*) override
    {
        sockaddr_un a{};
        if (!Fill(a))
            return -1;
        return ::connect(s, (const sockaddr*)&a, sizeof(a));
    }
    int Accept(int s, char* address, int size) override
    {
        const int c = accept4(s, nullptr, nullptr, SOCK_CLOEXEC);
        // Unix peers have no Bluetooth address, so a fixed one in the same format is reported.
        if (c >= 0)
            std::snprintf(address, (size_t)size, "00:00:00:00:00:00");
        return c;
    }

private:
    bool Fill(sockaddr_un& a) const
    {
        a.sun_family = AF_UNIX;
        // A path as long as sun_path is refused too, since the last byte must stay for the NUL.
        // The callers zero the structure beforehand, which supplies that NUL.
        if ((size_t)m_Path.size() >= sizeof(a.sun_path)) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::memcpy(a.sun_path, m_Path.constData(), (size_t)m_Path.size());
        return true;
    }
    QByteArray m_Path;
};

std::mutex g_SocketsLock;
// Null until first asked for or set. The pointer is borrowed: nothing here deletes the object, so
// it must outlive its use.
IBTLinkSockets* g_pSockets = nullptr;
CRfcommSockets g_Rfcomm;

// --- Names ------------------------------------------------------------------------

std::mutex g_NameLock;
QString default_name;
// Never null: empty text, or a pointer into do_listen's buffer while a client is being handed
// over.
const char* client_name = "";
QString g_NameFile;  // empty: the save area's

// Under g_NameLock.
QString NameFileLocked()
{
    // The file name is appended directly, so g_saveDataPath has to end with its separator.
    return g_NameFile.isEmpty() ? QString::fromLocal8Bit(g_saveDataPath) + QStringLiteral("BTNAME.SAV") : g_NameFile;
}

// Keeps the adapter's own name on disk while the tag replaces it (under g_NameLock).
void KeepNameLocked(const QString& name)
{
    // QSaveFile writes to a temporary file and replaces the real one only in commit, so a failed
    // write leaves an earlier saved name intact.
    QSaveFile f(NameFileLocked());
    if (!f.open(QIODevice::WriteOnly) || f.write(name.toUtf8()) < 0 || !f.commit())
        std::printf("\nThe adapter name could not be kept in %s", NameFileLocked().toLocal8Bit().constData());
}

// --- The listen thread ------------------------------------------------------------

std::mutex g_ListenLock;       // the thread object and its start and stop
std::thread g_ListenThread;
// An eventfd, or -1 when there is none. Guarded by g_ListenLock; the thread works with its own
// copy of the number.
int g_ListenWake = -1;         // written by Stop to wake the thread

// Common way out for a failed listen. The socket is closed before the mark is cleared, because a
// new listen thread may start as soon as the mark is clear and needs the address free.
void ListenFailed(int s)
{
    if (s >= 0)
        close(s);
    is_BT_Is_Listening = 0;
}

// Waits until s is readable; false when woken to stop.
bool WaitReadable(int s, int wake)
{
    for (;;) {
        pollfd p[2] = {{s, POLLIN, 0}, {wake, POLLIN, 0}};
        const int r = poll(p, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        // The wake is tested first, so a stop wins over a waiting client. Its counter is never
        // read back and stays readable, so one write ends this wait and any later one in the same
        // thread.
        if (r < 0 || (p[1].revents & POLLIN))
            return false;
        // Errors and hang-ups count as readable too; the accept or recv that follows then reports
        // them.
        if (p[0].revents)
            return true;
    }
}

// Body of the listen thread: bind, accept one client, read its name, pass the socket on, end. It
// serves a single connection, so another client needs BT_StartListenThread again.
void do_listen(int wake)
{
    std::printf("\n do_listen Enter ");
    IBTLinkSockets* sockets = BT_LinkSockets();
    const int s = sockets->Open();
    if (s < 0 || sockets->BindAny(s) != 0) {
        qDebug() << "Bind Address Error: " << std::strerror(errno);
        ListenFailed(s);
        return;
    }
    const int l = listen(s, 1);
    if (l != 0) {
        std::printf("put socket into listening mode Error: %d", l);
        ListenFailed(s);
        return;
    }
    std::printf("\n Start Accept ");
    char buffer[kBTBufferSize];
    int c = -1;
    if (WaitReadable(s, wake))
        c = sockets->Accept(s, buffer, sizeof(buffer));
    // A requested stop comes through here as well, with c still -1.
    if (c < 0) {
        std::printf("Accept connection Error: %d", c);
        ListenFailed(s);
        return;
    }
    std::fprintf(stderr, "accepted connection from %s %d\n", buffer, c);
    // The client's name: at most 1,023 bytes, so that the text always ends.
    std::memset(buffer, 0, sizeof(buffer));
    // Stays -1 when a stop arrives before the name does, so the client is closed below.
    ssize_t n = -1;
    if (WaitReadable(c, wake)) {
        do
            n = recv(c, buffer, sizeof(buffer) - 1, 0);
        while (n < 0 && errno == EINTR);
    }
    // Loaded once, so that the pointer tested for null is the one called.
    QBluetooth_Ctr* handler = listen_handler.load();
    // is_BT_Running is tested again because it may have been cleared during the waits above.
    if (n <= 0 || !handler || !is_BT_Running) {
        // The client went away before naming itself, or no host takes it.
        close(c);
    } else {
        {
            std::lock_guard<std::mutex> lock(g_NameLock);
            // Points into this function's own buffer, so the text is good only until
            // acceptConnection returns. It is reset below, before the buffer goes out of scope.
            client_name = buffer;
        }
        std::printf("Client name %s connected\n", buffer);
        // The handler takes over c, which is not closed here. The call runs on the listen thread,
        // without g_NameLock, so the handler can call getClientName.
        handler->acceptConnection(c, buffer);
        std::lock_guard<std::mutex> lock(g_NameLock);
        client_name = "";
    }
    // Closed before the mark is cleared, for the same reason as in ListenFailed.
    close(s);
    is_BT_Is_Listening = 0;
    std::printf("\n do_listen Exit ");
}

// The first four characters against the tag, case counting.
bool CarriesTag(const char* name)
{
    // Only the first four characters decide, so longer names with the same beginning pass as well.
    return name && std::strncmp(name, BT_SERVICE_TAG, 4) == 0 && std::strlen(name) >= 4;
}

}  // namespace

// --- Seams ------------------------------------------------------------------------

IBTLinkSockets* BT_RfcommSockets() { return &g_Rfcomm; }

// Creates a new object on each call; the caller owns it.
IBTLinkSockets* BT_UnixSockets(const QString& folder) { return new CUnixSockets(folder); }

// Null makes the next BT_LinkSockets choose the default again. Sockets already open are not
// touched.
void BT_SetLinkSockets(IBTLinkSockets* sockets)
{
    std::lock_guard<std::mutex> lock(g_SocketsLock);
    g_pSockets = sockets;
}

IBTLinkSockets* BT_LinkSockets()
{
    std::lock_guard<std::mutex> lock(g_SocketsLock);
    if (!g_pSockets) {
        const char* dir = std::getenv("TOLVANE_BT_SOCKET_DIR");
        // Made once for the whole run and kept to its end.
        static IBTLinkSockets* fromEnv = dir && *dir ? BT_UnixSockets(QString::fromLocal8Bit(dir)) : nullptr;
        // The choice is stored, so later calls return the same object until BT_SetLinkSockets
        // replaces it.
        g_pSockets = fromEnv ? fromEnv : &g_Rfcomm;
    }
    return g_pSockets;
}

void BT_SetBusAddress(const QString& address)
{
    std::lock_guard<std::mutex> lock(g_BusLock);
    // connectToBus would go on returning the old connection under this name, whatever the address,
    // so it is dropped when the address changes.
    if (g_BusChosen && !g_BusAddress.isEmpty() && g_BusAddress != address)
        QDBusConnection::disconnectFromBus(QLatin1String(kBusName));
    g_BusChosen = true;
    g_BusAddress = address;
}

// --- Adapter control --------------------------------------------------------------

bool isBluetoothAvailable()
{
    // Opens a socket purely as a probe for the link layer. The adapter service is asked
    // separately, since either can be there without the other.
    const int s = BT_LinkSockets()->Open();
    if (s < 0) {
        std::printf("\nBluetooth not available: no link socket: %s\n", std::strerror(errno));
        return false;
    }
    close(s);
    QDBusConnection bus = Reach(Diag::WithLineEnd);
    if (AdapterPath(bus).isEmpty()) {
        std::printf("\nBluetooth not available: no adapter\n");
        return false;
    }
    return true;
}

// Gives 0 both for an adapter that is off and for one that could not be asked.
int isBluetoothEnable()
{
    QDBusConnection bus = Reach(Diag::WithLineEnd);
    const QString path = AdapterPath(bus);
    return GetProperties(bus, path).value(QStringLiteral("Powered")).toBool() ? 1 : 0;
}

bool isBluetoothDiscoverable()
{
    QDBusConnection bus = Reach(Diag::WithLineEnd);
    const QString path = AdapterPath(bus);
    return GetProperties(bus, path).value(QStringLiteral("Discoverable")).toBool();
}

void turnOnBluetooth(bool discoverable)
{
    QDBusConnection bus = Reach(Diag::WithLineEnd);
    const QString path = AdapterPath(bus);
    // Power comes first, as a radio that is off cannot be seen. Passing false for discoverable
    // leaves that property as it was.
    SetProperty(bus, path, "Powered", true, QDBus::BlockWithGui);
    if (discoverable)
        SetProperty(bus, path, "Discoverable", true, QDBus::BlockWithGui);
}

void turnOffBluetooth()
{
    QDBusConnection bus = Reach(Diag::Plain);
    const QString path = AdapterPath(bus);
    SetProperty(bus, path, "Powered", false);
}

void setBluetoothDiscoverable(bool discoverable)
{
    QDBusConnection bus = Reach(Diag::Plain);
    const QString path = AdapterPath(bus);
    SetProperty(bus, path, "Discoverable", discoverable);
}

// Makes this adapter visible to others; the scan for hosts is started by makeAvailable. An adapter
// that cannot be read counts as off.
void turnOnBluetoothDiscovery()
{
    QDBusConnection bus = Reach(Diag::WithLineEnd);
    const QString path = AdapterPath(bus);
    const QVariantMap props = GetProperties(bus, path);
    if (!props.value(QStringLiteral("Powered")).toBool()) {
        std::printf("Bluetooth is off!");
        return;
    }
    std::printf("Try to turn on discovery");
    SetProperty(bus, path, "Discoverable", true, QDBus::BlockWithGui);
    std::printf(props.value(QStringLiteral("Discoverable")).toBool() ? "Discovery is on!" : "Discovery is off!");
}

QString getBluetoothName()
{
    QDBusConnection bus = Reach(Diag::DebugStream);
    const QString path = AdapterPath(bus);
    return GetProperties(bus, path).value(QStringLiteral("Name")).toString();
}

void setBluetoothName(const QString& name)
{
    QDBusConnection bus = Reach(Diag::Plain);
    const QString path = AdapterPath(bus);
    SetProperty(bus, path, "Name", name);
}

void register_SDP(const char* description)
{
    std::printf("\nregister_SDP Begin");
    // Asked before g_NameLock is taken: the bus may keep the caller waiting for seconds, and other
    // threads need the lock for the client's name.
    const QString current = getBluetoothName();
    {
        // An adapter still carrying the tag (a run that ended without putting
        // the name back) keeps the name saved then: the tag is never saved.
        std::lock_guard<std::mutex> lock(g_NameLock);
        if (current != QLatin1String(BT_SERVICE_TAG))
            default_name = current;
        // The file is written before the adapter is renamed, so a run that dies in between or
        // later still leaves the real name for restoreNameLeftBehind.
        if (!default_name.isEmpty())
            KeepNameLocked(default_name);
    }
    std::printf("\nService Descripsion: %s\n", BT_SERVICE_TAG);
    setBluetoothName(QString::fromLatin1(description && *description ? description : BT_SERVICE_TAG));
    std::printf("\nregister_SDP End");
}

// Takes the saved name and clears it in one locked step, so of two callers only one restores it
// and a later call does nothing. The bus call is made with the lock released.
void restoreDefaultName()
{
    QString name;
    {
        std::lock_guard<std::mutex> lock(g_NameLock);
        if (default_name.isEmpty())
            return;
        name = default_name;
        default_name.clear();
    }
    setBluetoothName(name);
    qDebug() << "Restore Name " << name;
    std::lock_guard<std::mutex> lock(g_NameLock);
    // A host that advertised again meanwhile keeps its file.
    if (default_name.isEmpty())
        QFile::remove(NameFileLocked());
}

// Meant for a start after a run that ended while advertising. If the adapter still carries the
// tag, it gets the kept name back; if it has another name by now, that one stays and only the file
// goes.
void restoreNameLeftBehind()
{
    QString file;
    {
        std::lock_guard<std::mutex> lock(g_NameLock);
        // While this run advertises, the file is its own.
        if (!default_name.isEmpty())
            return;
        file = NameFileLocked();
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // A name is short; a file far longer than any is not one.
    const QString kept = QString::fromUtf8(f.read(4096)).trimmed();
    f.close();
    // An empty file, or one holding the tag itself, has no name worth restoring.
    if (kept.isEmpty() || kept == QLatin1String(BT_SERVICE_TAG)) {
        QFile::remove(file);
        return;
    }
    QDBusConnection bus = Reach(Diag::DebugStream);
    const QString path = AdapterPath(bus);
    const QVariantMap props = GetProperties(bus, path);
    if (!props.contains(QStringLiteral("Name")))
        return;  // no adapter to look at: a later start tries again
    if (props.value(QStringLiteral("Name")).toString() == QLatin1String(BT_SERVICE_TAG)) {
        SetProperty(bus, path, "Name", kept);
        qDebug() << "Restore Name left behind " << kept;
    }
    QFile::remove(file);
}

void BT_SetNameFile(const QString& path)
{
    std::lock_guard<std::mutex> lock(g_NameLock);
    g_NameFile = path;
}

QString getDefaultName()
{
    std::lock_guard<std::mutex> lock(g_NameLock);
    return default_name;
}

// The lock covers the pointer, not the text behind it: use the result while acceptConnection is
// running and do not keep it.
const char* getClientName()
{
    std::lock_guard<std::mutex> lock(g_NameLock);
    return client_name;
}

// The controller receives the adapter's signals through slots looked up by name and parameter
// types, so renaming a slot there breaks delivery without a compile error.
void makeAvailable(QBluetooth_Ctr* controller)
{
    QDBusConnection bus = Reach(Diag::WithLineEnd);
    std::printf("\nmakeAvailable Begin");
    const QString path = AdapterPath(bus);
    if (!path.isEmpty()) {
        // Bound before the discovery starts, so that no early report is missed.
        bus.connect(kService, path, kAdapterIface, QStringLiteral("DeviceFound"), controller,
                    SLOT(onDeviceFound(QString, QVariantMap)));
        // A listed host that goes out of reach, or the adapter switched off.
        bus.connect(kService, path, kAdapterIface, QStringLiteral("DeviceDisappeared"), controller,
                    SLOT(onDeviceDisappeared(QString)));
        // The new value is sent as a D-Bus variant, so the slot must take a QDBusVariant for the
        // signatures to match.
        bus.connect(kService, path, kAdapterIface, QStringLiteral("PropertyChanged"), controller,
                    SLOT(onAdapterPropertyChanged(QString, QDBusVariant)));
        bus.call(AdapterCall(path, "StartDiscovery"), QDBus::Block, kAdapterCallTimeoutMs);
    }
    std::printf("\nmakeAvailable End");
}

// Ends the scan only; the signal connections made by makeAvailable stay in place.
void stopDiscovery()
{
    QDBusConnection bus = Reach(Diag::Plain);
    const QString path = AdapterPath(bus);
    if (!path.isEmpty())
        bus.call(AdapterCall(path, "StopDiscovery"), QDBus::Block, kAdapterCallTimeoutMs);
}

// Judges by the name alone, without asking the device: 1 when it begins with the tag, otherwise 0.
int explore_SDP(const char* name)
{
    std::printf("\nexplore_SDP Begin %s", name ? name : "");
    const int r = CarriesTag(name) ? 1 : 0;
    std::printf("explore_SDP End %d ", r);
    return r;
}

// --- Links ------------------------------------------------------------------------

int do_connect(const char* address)
{
    IBTLinkSockets* sockets = BT_LinkSockets();
    const int s = sockets->Open();
    if (s < 0) {
        std::printf("\n do_connect Exit %s \n", std::strerror(errno));
        return -1;
    }
    // Closing the client's socket drops unsent data and breaks the link at once.
    linger lg{1, 0};
    if (setsockopt(s, SOL_SOCKET, SO_LINGER, &lg, sizeof(lg)) != 0)
        std::printf("\n SOL_SOCKET error %s \n", std::strerror(errno));
    const bool linked = sockets->Connect(s, address) == 0;
    // Saved at once, because the bus calls for the name can overwrite errno before it is printed.
    int err = errno;
    const QByteArray name = getBluetoothName().toUtf8();
    bool ok = linked;
    if (linked && !name.isEmpty()) {
        ssize_t n;
        do
            n = send(s, name.constData(), (size_t)name.size(), MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        // A partly sent name counts as a failure: 5 bytes out of 12 set no errno, so EIO is
        // reported for it.
        ok = n == (ssize_t)name.size();
        if (!ok)
            err = n < 0 ? errno : EIO;
    }
    if (!ok) {
        std::printf("\n do_connect Exit %s \n", std::strerror(err));
        close(s);
        return -1;
    }
    std::printf("\n do_connect Exit ");
    return s;
}

// Returns the result of close: 0, or -1 on error.
int do_disconnect(int socket)
{
    const int r = close(socket);
    if (r != 0)
        qDebug() << "do_disconnect Error: " << socket << " " << std::strerror(errno);
    return r;
}

void BT_StartListenThread()
{
    std::lock_guard<std::mutex> lock(g_ListenLock);
    if (is_BT_Is_Listening || !is_BT_Running)
        return;
    // A std::thread that has finished still has to be joined; assigning a new one over a joinable
    // object terminates the program.
    if (g_ListenThread.joinable())
        g_ListenThread.join();  // the last one has ended (its mark is clear)
    if (g_ListenWake >= 0)
        close(g_ListenWake);
    g_ListenWake = eventfd(0, EFD_CLOEXEC);
    if (g_ListenWake < 0)
        return;
    // Set before the thread exists. Set afterwards, it could overwrite the clear of a thread that
    // failed at once, and no later start would get past the test above.
    is_BT_Is_Listening = 1;
    const int wake = g_ListenWake;
    g_ListenThread = std::thread([wake] { do_listen(wake); });
}

// Wakes the thread and waits for its end while holding g_ListenLock, so it must not be called from
// the listen thread, which includes acceptConnection. The wake does not interrupt a running
// acceptConnection; this waits for it to return.
void BT_StopListenThread()
{
    std::lock_guard<std::mutex> lock(g_ListenLock);
    if (g_ListenWake >= 0) {
        const uint64_t one = 1;
        ssize_t n = write(g_ListenWake, &one, sizeof(one));
        (void)n;
    }
    if (g_ListenThread.joinable())
        g_ListenThread.join();
    // Closed only after the join: the thread may be polling this descriptor until then, and its
    // number could be reused for something else.
    if (g_ListenWake >= 0)
        close(g_ListenWake);
    g_ListenWake = -1;
}

// Receive loop for one peer, run until the link ends. recv blocks without a wake descriptor, so
// clearing is_BT_Running takes effect only after the next data; shutting the socket down ends the
// wait.
void do_recive(BTReceiveStart start)
{
    std::printf("\n do_recive Enter ");
    std::printf("\n ? %d \n", start.socket);
    char buffer[kBTBufferSize];
    std::memset(buffer, 0, sizeof(buffer));
    while (is_BT_Running) {
        const ssize_t n = recv(start.socket, buffer, sizeof(buffer), 0);
        if (n > 0) {
            // The stream keeps no message borders: a call may carry part of a message or several,
            // and the bytes are not NUL-terminated. The buffer is reused by the next recv, so the
            // data must be used or copied within the call.
            start.controller->reciveData(start.peerID, buffer, (int)n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // An error, or 0 bytes: the peer ended the stream (or the link was
        // shut down under the thread). Either way the link is over.
        std::printf("\n--------------------DISCONNECT");
        break;
    }
    // Reached however the loop ends, so the controller hears of a stopped run as well as of a lost
    // link. The socket is not closed here.
    start.controller->disconnect(start.peerID);
    std::printf("\n->*****************do_recive End********************");
}
