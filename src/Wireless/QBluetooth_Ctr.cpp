/*
 * Runs the Bluetooth links of a host or client and offers them through C functions that take
 * handles. A host starts the listen thread and takes links in through acceptConnection; a client
 * lists a device from discovery, and connect then opens the link. A linked peer gets a receive
 * thread, and state changes and received bytes go to one process-wide transport callback. A peer's
 * ID is its list position plus one, so entries are marked unlinked and never erased. m_Lock guards
 * the list and the threads and is released before the transport is called.
 */
#include "src/Wireless/QBluetooth_Ctr.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDebug>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "src/Wireless/BT_Function.h"
#include "src/Wireless/GameNetwork.h"

std::atomic<int> is_BT_Running{0};
std::atomic<int> is_BT_TurnOn{0};
std::atomic<int> is_BT_Is_Listening{0};
std::atomic<QBluetooth_Ctr*> listen_handler{nullptr};
std::atomic<CGameNetwork*> m_pCallbackObj{nullptr};

namespace {

// Handles run from 1 to 15, so slot 0 stays empty.
enum { kHandleSlots = 16 };
QBluetooth_Ctr* g_NetworkObjects[kHandleSlots] = {};
// The handle given out last; the next search starts after it.
int g_CurrentNetworkObjectIndex = 0;

// A whole message goes out or, when the link takes nothing at once, none of
// it: a part of a message would break every message after it on the stream.
void SendWhole(int s, const char* data, int length)
{
    int done = 0;
    // The limit for finishing a message already begun, so that a stalled peer holds the caller for
    // about 200 ms at most.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (done < length) {
        // MSG_NOSIGNAL makes a write to a closed link return an error instead of raising SIGPIPE,
        // which by default ends the process.
        const ssize_t n = send(s, data + done, (size_t)(length - done), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            done += (int)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Waiting is allowed only once bytes have gone out. With done at 0 a full send buffer
        // drops the message whole; with 300 of 1000 bytes sent, the loop polls in steps of 10 ms
        // and goes on from byte 300.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && done > 0 &&
            std::chrono::steady_clock::now() < until) {
            pollfd p{s, POLLOUT, 0};
            poll(&p, 1, 10);
            continue;
        }
        return;
    }
}

}  // namespace

// --- The controller ---------------------------------------------------------------

QBluetooth_Ctr::QBluetooth_Ctr(char role) : m_cRole(role)
{
    // A name an earlier run left on the adapter goes back first, so that
    // the name saved next is the owner's and not the tag.
    if (role == NET_BT_SERVER || role == NET_BT_CLIENT)
        restoreNameLeftBehind();
    is_BT_TurnOn = isBluetoothEnable();
    // Power and visibility are read before discovery is turned on below, because the destructor
    // puts these values back.
    m_bWasPowered = is_BT_TurnOn != 0;
    m_bWasDiscoverable = m_bWasPowered && isBluetoothDiscoverable();
    if (role == NET_BT_SERVER) {
        std::printf("QBluetooth_Ctr :: NET_BT_SERVER 111");
        // The handler and the running flag are in place before the listen thread starts.
        listen_handler = this;
        is_BT_Running = 1;
        BT_StartListenThread();
        if (is_BT_TurnOn)
            turnOnBluetoothDiscovery();
    } else if (role == NET_BT_CLIENT) {
        std::printf("QBluetooth_Ctr :: NET_BT_CLIENT 111");
        is_BT_Running = 1;
    }
}

QBluetooth_Ctr::~QBluetooth_Ctr()
{
    // Cleared first: disconnect restarts listening only while this is nonzero, so a link that ends
    // during release starts no new listen thread.
    is_BT_Running = 0;
    if (m_cRole == NET_BT_SERVER) {
        QBluetooth_Ctr* self = this;
        // Clears the global only if it still points here, so another controller that has taken
        // over listening keeps its place. The exchange writes to its first argument on failure,
        // hence the local copy of this.
        listen_handler.compare_exchange_strong(self, nullptr);
        // No link is handed to this controller once the listen thread is gone.
        BT_StopListenThread();
        std::printf("-----> QBluetooth_Ctr::~QBluetooth_Ctr() Begin");
    } else {
        std::printf("-----> QBluetooth_Ctr::~QBluetooth_Ctr() disconnect %d", m_iOwnID);
    }
    // Every link is shut down, which ends its receive thread (the thread
    // closes the link and reports its end); then the threads are joined, so
    // none can call into this controller after it is gone.
    std::vector<std::thread> receivers;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (const PeerData& p : m_lstPeers)
            if (p.socket >= 0) {
                std::printf("%d", p.socket);
                shutdown(p.socket, SHUT_RDWR);
            }
        // The threads are moved out and joined without the lock: a receive thread that ends
        // through disconnect needs m_Lock, and joining it while holding the lock would deadlock.
        receivers.swap(m_Receivers);
    }
    for (std::thread& t : receivers)
        t.join();
    // Links whose thread never ran (none in practice) are closed here.
    std::vector<int> peers;
    {
        // The IDs are gathered first because disconnect takes m_Lock itself, and the mutex is not
        // recursive.
        std::lock_guard<std::mutex> lock(m_Lock);
        for (const PeerData& p : m_lstPeers)
            if (p.socket >= 0)
                peers.push_back(p.peerID);
    }
    for (int id : peers)
        disconnect(id);
    if (m_cRole == NET_BT_SERVER)
        Close();
    // The adapter goes back to the power and visibility it had when the
    // controller was made (the cycle also ends a discovery still running).
    turnOffBluetooth();
    std::printf("-> QBluetooth_Ctr Turn off BT");
    if (m_bWasPowered) {
        turnOnBluetooth(m_bWasDiscoverable);
        if (!m_bWasDiscoverable)
            setBluetoothDiscoverable(false);
        std::printf("-> QBluetooth_Ctr Turn on BT");
    }
    is_BT_TurnOn = 0;
    std::printf("-----> QBluetooth_Ctr::~QBluetooth_Ctr() End");
}

// The pointer is global, so this replaces the callback of every controller; null stops the
// reports.
void QBluetooth_Ctr::setCallback(CGameNetwork* transport) { m_pCallbackObj = transport; }

void QBluetooth_Ctr::setServiceDesc(const char* desc) { m_strServiceDesc = QString::fromLatin1(desc ? desc : ""); }

void QBluetooth_Ctr::Available()
{
    // A second call neither registers the service again nor starts another discovery.
    if (m_bAvailable)
        return;
    m_bAvailable = true;
    if (m_cRole == NET_BT_SERVER)
        register_SDP(m_strServiceDesc.toLatin1().constData());
    else if (m_cRole == NET_BT_CLIENT) {
        // Set before the discovery starts, since onDeviceFound ignores reports while it is false.
        m_bDiscovering = true;
        makeAvailable(this);
    }
}

void QBluetooth_Ctr::onDeviceFound(QString address, QVariantMap properties)
{
    // Reports still on their way when the discovery was stopped list nothing.
    if (!m_bDiscovering)
        return;
    // The device's name is the "Name" entry; a report without one is no host.
    const auto it = properties.constFind(QStringLiteral("Name"));
    if (it == properties.constEnd())
        return;
    const QByteArray name = it.value().toString().toUtf8();
    const QByteArray addr = address.toUtf8();
    std::printf("\nFound Mac: %s %s", addr.constData(), name.constData());
    // The check gets the device's name and not its address, so the name decides whether the device
    // counts as a host.
    if (!explore_SDP(name.constData()))
        return;
    std::printf("\nCheck OK!");
    int peerID;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (const PeerData& p : m_lstPeers)
            if (p.address == addr.constData())
                return;
        PeerData p;
        // With two peers listed the next gets ID 3; lookups step peerID - 1 entries from the
        // front.
        p.peerID = (int)m_lstPeers.size() + 1;
        p.name = name.constData();
        p.address = addr.constData();
        m_lstPeers.push_back(p);
        peerID = p.peerID;
    }
    // Cleared before the transport hears of the host, so a further report handled before the
    // discovery has stopped lists nothing.
    m_bDiscovering = false;
    changeState(peerID, NET_STATE_SERVICE_FOUND);
    stopDiscovery();
}

void QBluetooth_Ctr::onDeviceDisappeared(QString address)
{
    const std::string addr = address.toUtf8().constData();
    ReportUnavailable(&addr);
}

void QBluetooth_Ctr::onAdapterPropertyChanged(QString name, QDBusVariant value)
{
    // Only a switch to unpowered matters. The null address then matches each listed peer without a
    // link.
    if (name == QLatin1String("Powered") && !value.variant().toBool())
        ReportUnavailable(nullptr);
}

void QBluetooth_Ctr::ReportUnavailable(const std::string* address)
{
    if (m_cRole != NET_BT_CLIENT)
        return;
    std::vector<int> gone;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // The IDs are collected under the lock and reported after it, since a callback that used
        // getName or another locking method would otherwise deadlock.
        for (const PeerData& p : m_lstPeers)
            if (p.socket < 0 && (!address || p.address == *address) && !m_Settled.count(p.peerID))
                gone.push_back(p.peerID);
    }
    for (int id : gone) {
        // Marked before the report, so that a callback leading back here does not report the peer
        // twice.
        m_Settled.insert(id);
        std::printf("\nUnavailable peer %d", id);
        changeState(id, NET_STATE_UNAVAILABLE);
    }
}

// Returns the socket, or -1 for an unknown ID or a failed link. The caller is held through
// do_connect and, on success, for one more second.
int QBluetooth_Ctr::connect(int peerID)
{
    qDebug() << "-> QBluetooth_Ctr::connect " << peerID;
    std::string address;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (peerID < 1 || peerID > (int)m_lstPeers.size())
            return -1;
        auto it = m_lstPeers.begin();
        std::advance(it, peerID - 1);
        // The address is copied so that do_connect runs without the lock and the other peers stay
        // usable meanwhile.
        address = it->address;
    }
    changeState(peerID, NET_STATE_CONNECTING);
    const int s = do_connect(address.c_str());
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto it = m_lstPeers.begin();
        std::advance(it, peerID - 1);
        // The same position still holds this peer, as entries are never removed. A failed attempt
        // stores -1, which marks the peer as unlinked.
        it->socket = s;
    }
    m_iOwnID = s;
    qDebug() << "-> QBluetooth_Ctr::connect soc: " << s;
    if (s == -1) {
        changeState(peerID, NET_STATE_CONNECTFAILED);
        return -1;
    }
    m_Settled.insert(peerID);
    // Receiving starts before the connected state is reported, so data may reach the transport
    // during the sleep below.
    StartReceiveThread(s, peerID);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    changeState(peerID, NET_STATE_CONNECTED);
    return s;
}

// Takes over an incoming link under a new peer entry. No lookup by address is made, so a device
// that links again gets a new ID; its name also fills the address field.
void QBluetooth_Ctr::acceptConnection(int socket, char* name)
{
    std::fprintf(stderr, "QBluetooth_Ctr::acceptConnection %d\n", socket);
    qDebug() << "acceptConnection 1 \n";
    int peerID;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        PeerData p;
        p.socket = socket;
        p.peerID = (int)m_lstPeers.size() + 1;
        p.name = name ? name : "";
        p.address = p.name;
        qDebug() << "acceptConnection 2 \n";
        m_lstPeers.push_back(p);
        peerID = p.peerID;
    }
    StartReceiveThread(socket, peerID);
    changeState(peerID, NET_STATE_CONNREQUEST);
    // The adapter gives up the service tag once a client is linked.
    restoreDefaultName();
}

void QBluetooth_Ctr::StartReceiveThread(int socket, int peerID)
{
    // The lock is held while the thread is added, so the destructor's swap cannot run halfway
    // through. Finished threads stay in m_Receivers until the destructor joins them.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Receivers.emplace_back([socket, peerID, this] { do_recive(BTReceiveStart{socket, peerID, this}); });
}

void QBluetooth_Ctr::sendData(int peerID, const char* data, int length)
{
    if (!data || length <= 0)
        return;
    {
        // Under the lock, so that the link is not closed (and its number
        // reused) while it is written; the send itself never blocks.
        std::lock_guard<std::mutex> lock(m_Lock);
        if (peerID < 1 || peerID > (int)m_lstPeers.size())
            return;
        auto it = m_lstPeers.begin();
        std::advance(it, peerID - 1);
        if (it->socket < 0)
            return;
        SendWhole(it->socket, data, length);
    }
    // The pause comes after the lock is released, so other threads can use the peer list
    // meanwhile.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void QBluetooth_Ctr::reciveData(int peerID, char* data, int length)
{
    // The pointer is loaded once into a local, so a callback cleared after the test cannot turn
    // into a null call.
    if (CGameNetwork* t = m_pCallbackObj.load())
        t->ReceiveBluetoothData(peerID, data, length);
}

void QBluetooth_Ctr::disconnect(int peerID)
{
    std::printf("-> QBluetooth_Ctr::disconnect");
    int s = -1;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (peerID < 1 || peerID > (int)m_lstPeers.size())
            return;
        auto it = m_lstPeers.begin();
        std::advance(it, peerID - 1);
        s = it->socket;
        // Taking the socket out under the lock lets a link be closed only once: if two threads end
        // it, the second finds -1 and returns.
        it->socket = -1;
    }
    if (s < 0)
        return;
    do_disconnect(s);
    changeState(peerID, NET_STATE_DISCONNECTED);
    // A host that lost its client listens again, unless listening still runs or the controller is
    // being released.
    if (m_cRole == NET_BT_SERVER && !is_BT_Is_Listening && is_BT_Running) {
        std::printf("-> QBluetooth_Ctr Restart Listening thread");
        listen_handler = this;
        BT_StartListenThread();
        qDebug() << "-> QBluetooth_Ctr Created new listen thread";
    }
}

void QBluetooth_Ctr::denyConnection(int peerID)
{
    // Shutting the link down ends its receive thread, which closes it.
    std::lock_guard<std::mutex> lock(m_Lock);
    if (peerID < 1 || peerID > (int)m_lstPeers.size())
        return;
    auto it = m_lstPeers.begin();
    std::advance(it, peerID - 1);
    // The entry keeps its socket, so that the disconnect that follows can still close it and
    // report the end.
    if (it->socket >= 0)
        shutdown(it->socket, SHUT_RDWR);
}

void QBluetooth_Ctr::changeState(int peerID, int state)
{
    std::printf(" %d ConnectionStateChanged %d ", peerID, state);
    // The transport gets the address of a parameter, which is valid only during the call.
    if (CGameNetwork* t = m_pCallbackObj.load())
        t->ConnectionStateChanged(state, &peerID, 0);
}

std::string QBluetooth_Ctr::getName(int peerID)
{
    std::printf("QBluetooth_Ctr::Get name from peerID %d\n", peerID);
    std::lock_guard<std::mutex> lock(m_Lock);
    // With no peer listed, whatever ID is passed gives the default name; once there are peers, an
    // ID out of range gives an empty string.
    if (m_lstPeers.empty())
        return getDefaultName().toUtf8().constData();
    if (peerID < 1 || peerID > (int)m_lstPeers.size())
        return {};
    auto it = m_lstPeers.begin();
    std::advance(it, peerID - 1);
    return it->name;
}

// Counts from 0, unlike peer IDs: index 0 is peer 1. Returns a copy, or a default entry with
// socket -1 when out of range.
QBluetooth_Ctr::PeerData QBluetooth_Ctr::getData(int index)
{
    std::printf("QBluetooth_Ctr::Get data %d\n", index);
    std::lock_guard<std::mutex> lock(m_Lock);
    if (index < 0 || index >= (int)m_lstPeers.size())
        return {};
    auto it = m_lstPeers.begin();
    std::advance(it, index);
    return *it;
}

int QBluetooth_Ctr::GetPeerCount()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return (int)m_lstPeers.size();
}

// Ends no link; links and threads end in the destructor.
void QBluetooth_Ctr::Close() { restoreDefaultName(); }

// --- The handle interface ---------------------------------------------------------

extern "C" {

int Net_InvalidArg(int handle) { return handle < 1 || handle > 15; }

// Deletes controllers left from earlier use, so handles obtained before this call no longer name
// them.
void Net_Initialize()
{
    for (QBluetooth_Ctr*& c : g_NetworkObjects) {
        delete c;
        c = nullptr;
    }
    g_CurrentNetworkObjectIndex = 0;
}

int Net_GetNextFreeIndex()
{
    int start = g_CurrentNetworkObjectIndex + 1;
    if (start > 15)
        start = 1;
    for (int k = 0; k < 15; ++k) {
        // The handle given out last is tried last. The scan wraps inside 1 to 15: after 14 it
        // starts at 15, and the next step gives (14 + 1) % 15 + 1 = 1.
        const int i = (start - 1 + k) % 15 + 1;
        if (!g_NetworkObjects[i]) {
            g_CurrentNetworkObjectIndex = i;
            return i;
        }
    }
    return -1;
}

// Returns a handle from 1 to 15, -2 without a transport, or -1 when the table is full. The mode is
// only printed; the role chooses host or client.
int Net_CreateBluetoothController(int mode, char role, CGameNetwork* transport)
{
    if (!transport)
        return -2;
    const int handle = Net_GetNextFreeIndex();
    if (handle < 0)
        return -1;
    std::printf("\n-------------------------%d---------------\n", mode);
    QBluetooth_Ctr* c = new QBluetooth_Ctr(role);
    c->setCallback(transport);
    c->setServiceDesc(BT_SERVICE_TAG);
    g_NetworkObjects[handle] = c;
    return handle;
}

int Net_MakeAvailable(int handle, int)
{
    if (Net_InvalidArg(handle))
        return -2;
    if (QBluetooth_Ctr* c = g_NetworkObjects[handle])
        c->Available();
    return 0;
}

int Net_ClientConnect(int handle, int peerID)
{
    if (Net_InvalidArg(handle))
        return -2;
    if (QBluetooth_Ctr* c = g_NetworkObjects[handle])
        c->connect(peerID);
    return 0;
}

// Only checks the handle, since acceptConnection has already taken the link and started its
// receive thread.
int Net_AcceptConnection(int handle, int)
{
    if (Net_InvalidArg(handle))
        return -2;
    return 0;
}

int Net_DenyConnection(int handle, int peerID)
{
    if (Net_InvalidArg(handle))
        return -2;
    if (QBluetooth_Ctr* c = g_NetworkObjects[handle])
        c->denyConnection(peerID);
    return 0;
}

int Net_SendData(int handle, const char* data, int length, int peerID)
{
    if (Net_InvalidArg(handle))
        return -2;
    // A result of 0 says only that the handle was in range: an empty slot, an unlinked peer or a
    // dropped message gives 0 too.
    if (QBluetooth_Ctr* c = g_NetworkObjects[handle])
        c->sendData(peerID, data, length);
    return 0;
}

int Net_GetOwnID(int handle)
{
    if (Net_InvalidArg(handle))
        return -2;
    QBluetooth_Ctr* c = g_NetworkObjects[handle];
    // This is the socket of the latest connect, or -1 if that failed; it is 0 until connect has
    // run.
    return c ? c->getOwnID() : 0;
}

int Net_GetDisplayName(int handle, int peerID, char* destination)
{
    if (Net_InvalidArg(handle))
        return -2;
    if (!destination)
        return 0;
    QBluetooth_Ctr* c = g_NetworkObjects[handle];
    const std::string name = c ? c->getName(peerID) : std::string();
    // The destination must hold 256 bytes; a longer name is cut to 255 and the terminator.
    std::snprintf(destination, 256, "%s", name.c_str());
    return 0;
}

int Net_SetCallback(int handle, CGameNetwork* transport)
{
    if (Net_InvalidArg(handle))
        return -2;
    if (QBluetooth_Ctr* c = g_NetworkObjects[handle])
        c->setCallback(transport);
    return 0;
}

int Net_Invalidate(int handle)
{
    if (Net_InvalidArg(handle))
        return -2;
    if (QBluetooth_Ctr* c = g_NetworkObjects[handle])
        c->invalidateSession();
    return 0;
}

int Net_ReleaseObject(int handle)
{
    if (Net_InvalidArg(handle))
        return -2;
    // Waits until the controller's threads are joined, so it must not be called from one of its
    // own receive threads. For an empty slot the delete does nothing.
    delete g_NetworkObjects[handle];
    g_NetworkObjects[handle] = nullptr;
    return 0;
}

void Net_ShutDown()
{
    for (QBluetooth_Ctr*& c : g_NetworkObjects) {
        if (!c)
            continue;
        // Called here for clients as well; the destructor calls it only for a host.
        c->Close();
        delete c;
        c = nullptr;
    }
}

}  // extern "C"

QBluetooth_Ctr* Net_GetController(int handle)
{
    return Net_InvalidArg(handle) ? nullptr : g_NetworkObjects[handle];
}
