// The Bluetooth mode of the network transport: it drives a Bluetooth
// controller through the Net_* handle interface, takes the controller's
// connection reports on the game thread and rebuilds the messages of the
// link's byte stream.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "src/Wireless/GameNetwork.h"
#include "src/Wireless/QBluetooth_Ctr.h"

namespace {

// The host list, where a host out of reach only leaves the list.
const int kHostListScreen = 45;

// Puts the value together byte by byte, lowest byte first, so neither the machine's byte order nor
// the alignment of p matters. The bytes 10 02 00 00 (hex) give 0x210, which is 528. The casts
// before the shifts keep a top byte of 0x80 or more from shifting into the sign bit of an int.
uint32_t GetLE32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

void PutLE32(unsigned char* p, uint32_t v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

// Gives null for a state not listed, and HandleConnectionState then prints nothing.
const char* StateName(int state)
{
    switch (state) {
    case NET_STATE_CONNECTED: return "NET_STATE_CONNECTED";
    case NET_STATE_DISCONNECTED: return "NET_STATE_DISCONNECTED";
    case NET_STATE_UNAVAILABLE: return "NET_STATE_UNAVAILABLE";
    case NET_STATE_CONNECTING: return "NET_STATE_CONNECTING";
    case NET_STATE_SERVICE_FOUND: return "NET_STATE_SERVICE_FOUND";
    case NET_STATE_CONNREQUEST: return "NET_STATE_CONNREQUEST";
    case NET_STATE_CONNECTFAILED: return "NET_STATE_CONNECTFAILED";
    default: return nullptr;
    }
}

}  // namespace

void CGameNetwork::StartBluetoothController(bool host)
{
    RealeaseBluetooth();
    Net_Initialize();
    m_iNetworkMode = 2;
    m_iTheOtherID = -1;
    // With no peer set, ReceiveBluetoothData drops the bytes of every non-negative peer id until
    // SetBluetoothPeer names one.
    m_nBTLinkPeer = -1;
    {
        std::lock_guard<std::mutex> lock(m_StreamLock);
        m_BTStream.clear();
    }
    m_iBluetoochHandle = Net_CreateBluetoothController(2, host ? NET_BT_SERVER : NET_BT_CLIENT, this);
    // Only a positive handle counts as started. Without the flag StartConnectBT fails and
    // RealeaseBluetooth returns at once.
    m_bBluetoothStarted = m_iBluetoochHandle > 0;
    Net_MakeAvailable(m_iBluetoochHandle, 1);
    if (host) {
        char name[256] = {};
        Net_GetDisplayName(m_iBluetoochHandle, Net_GetOwnID(m_iBluetoochHandle), name);
        SetDefaultPlayerName(name, true);
        SetLocalPlayerName(name);
    }
}

int CGameNetwork::StartConnectBT(int index)
{
    // The range tests must come before the table read. A timeToLive of 0 marks a free entry, whose
    // port means nothing.
    if (!m_bBluetoothStarted || index < 0 || index >= kNetHostCount || m_ParentInfo[index].timeToLive <= 0)
        return NET_E_FAIL;
    // In a Bluetooth entry the port field holds the host's peer id, put there when the service was
    // found.
    return Net_ClientConnect(m_iBluetoochHandle, m_ParentInfo[index].port);
}

// May be called repeatedly, since the flag makes later calls do nothing. The callback is detached
// before the controller is torn down, so this object stops being its target first. The queue is
// emptied last, so that reports of the ended session do not reach the next one.
void CGameNetwork::RealeaseBluetooth()
{
    if (!m_bBluetoothStarted)
        return;
    m_bBluetoothStarted = false;
    Net_SetCallback(m_iBluetoochHandle, nullptr);
    Net_Invalidate(m_iBluetoochHandle);
    Net_ShutDown();
    std::lock_guard<std::mutex> lock(m_ReportLock);
    m_BTReports.clear();
}

int CGameNetwork::SendData_Bluetooth(const char* data, int size)
{
    if (size < 0 || size > kNetMaxPayload || (size > 0 && !data))
        return NET_E_FAIL;
    const int other = m_iTheOtherID;
    // Having no peer yet is not an error: the message is dropped, and no package index is used up.
    if (other < 0)
        return 0;
    unsigned char buf[kNetHeaderSize + kNetMaxPayload];
    const int32_t now = (int32_t)NowMs();
    const int32_t otherTime = m_iOtherPlayerTime.load();
    PutLE32(buf, (uint32_t)size);
    PutLE32(buf + 4, m_uSendPackageIndex++);
    // Offset 8 holds the host's clock and offset 12 the client's, whichever side sends. Each side
    // writes its own time in its slot and returns the last time it took from the peer in the
    // other.
    PutLE32(buf + 8, (uint32_t)(m_nRole == 1 ? now : otherTime));
    PutLE32(buf + 12, (uint32_t)(m_nRole == 1 ? otherTime : now));
    if (size)
        std::memcpy(buf + kNetHeaderSize, data, (size_t)size);
    Net_SendData(m_iBluetoochHandle, (const char*)buf, kNetHeaderSize + size, other);
    m_nBytesSent += kNetHeaderSize + size;
    // Blocks the calling thread, so ten messages in a row take at least 50 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
}

void CGameNetwork::SetBluetoothPeer(int peerID)
{
    m_iTheOtherID = peerID;
    std::lock_guard<std::mutex> lock(m_StreamLock);
    // Part of a message left from an earlier link would otherwise be read as the start of the new
    // link's first header, and every later length would be wrong.
    m_BTStream.clear();
    m_nBTLinkPeer = peerID;
}

void CGameNetwork::ReceiveBluetoothData(int peerID, const char* data, int length)
{
    if (!data || length <= 0 || peerID != m_nBTLinkPeer.load())
        return;
    std::lock_guard<std::mutex> lock(m_StreamLock);
    m_BTStream.insert(m_BTStream.end(), (const unsigned char*)data, (const unsigned char*)data + length);
    size_t at = 0;
    // Takes every whole message and keeps the rest for the next call. With 50 bytes held and a
    // first payload of 20, one message of 36 bytes is delivered; the 14 left are too few for a
    // header and stay.
    while (m_BTStream.size() - at >= (size_t)kNetHeaderSize) {
        const unsigned char* p = m_BTStream.data() + at;
        const int32_t payload = (int32_t)GetLE32(p);
        // The stream has no marker between messages, so the length is the only way to find the
        // next header. Once it is out of range, all bytes held are given up.
        if (payload < 0 || payload > kNetMaxPayload) {
            // No message of ours is this long: the stream cannot be followed.
            std::printf("Bluetooth stream out of step: %d bytes dropped\n", (int)(m_BTStream.size() - at));
            at = m_BTStream.size();
            break;
        }
        if (m_BTStream.size() - at < (size_t)(kNetHeaderSize + payload))
            break;
        const uint32_t index = GetLE32(p + 4);
        const int32_t parentTime = (int32_t)GetLE32(p + 8);
        const int32_t childTime = (int32_t)GetLE32(p + 12);
        m_uPrvReceiveIndex.store(index);
        m_iOtherPlayerTime.store(m_nRole == 1 ? childTime : parentTime);
        m_nBytesReceived += kNetHeaderSize + payload;
        // Runs with m_StreamLock held and passes a pointer into m_BTStream. A handler must copy
        // what it wants to keep and must not call anything that takes this lock, such as
        // SetBluetoothPeer. The first argument is the sender's AID: 1 on the host, 0 on the
        // client.
        OnDataReceived(m_nRole == 1 ? 1 : 0, const_cast<unsigned char*>(p + kNetHeaderSize), payload);
        at += (size_t)(kNetHeaderSize + payload);
    }
    m_BTStream.erase(m_BTStream.begin(), m_BTStream.begin() + (std::ptrdiff_t)at);
}

void CGameNetwork::ConnectionStateChanged(int state, void* data, int)
{
    const int peerID = data ? *(const int*)data : -1;
    if (std::this_thread::get_id() != m_GameThread) {
        std::lock_guard<std::mutex> lock(m_ReportLock);
        m_BTReports.emplace_back(state, peerID);
        return;
    }
    // Reports queued earlier by other threads go first, which keeps the order of arrival.
    HandleBluetoothReports();
    HandleConnectionState(state, peerID);
}

void CGameNetwork::HandleBluetoothReports()
{
    for (;;) {
        std::pair<int, int> r;
        {
            // The lock covers only the removal of one report. Handling runs without it, so other
            // threads can go on queueing and a handler may reach RealeaseBluetooth, which takes
            // the same lock.
            std::lock_guard<std::mutex> lock(m_ReportLock);
            if (m_BTReports.empty())
                return;
            r = m_BTReports.front();
            m_BTReports.erase(m_BTReports.begin());
        }
        HandleConnectionState(r.first, r.second);
    }
}

void CGameNetwork::HandleConnectionState(int state, int peerID)
{
    if (const char* name = StateName(state))
        std::printf("\n%s; TIME %u\n\n", name, NowMs());
    switch (state) {
    case NET_STATE_CONNECTED:
        SetBluetoothPeer(peerID);
        OnBluetoothConnected();
        break;
    case NET_STATE_DISCONNECTED:
        // Only the other phone's link counts; a refused link ends unheard.
        if (peerID != m_iTheOtherID)
            break;
        EnterMenusForTransport();
        if (m_nOwnAID != 0) {
            OnDisconnected(0);
            BluetoochError(30400);
        } else {
            // The host's session goes on with one player, and the phone is made available again,
            // undoing the call made when the client was accepted.
            m_nPlayerCount = 1;
            OnDisconnected(1);
            Net_MakeAvailable(m_iBluetoochHandle, 1);
        }
        break;
    case NET_STATE_SERVICE_FOUND: {
        SetBluetoothPeer(peerID);
        char name[256] = {};
        Net_GetDisplayName(m_iBluetoochHandle, peerID, name);
        SetDefaultPlayerName(name, true);
        SetLocalPlayerName(name);
        _Network_Discover_ParentInfo e;
        std::memset(&e, 0, sizeof(e));
        // StartConnectBT reads the peer id back from here to connect.
        e.port = peerID;
        std::memcpy(e.name, name, sizeof(e.name));
        e.playerCount = 1;
        AddParentInfo(e);
        break;
    }
    case NET_STATE_CONNREQUEST:
        // Both tests count: the disconnect case resets the player count but not m_iTheOtherID, so
        // the count is what lets the next client in.
        if (m_nPlayerCount >= 2 && m_iTheOtherID >= 0) {
            // One client at a time: the linked one stays the other phone.
            Net_DenyConnection(m_iBluetoochHandle, peerID);
        } else {
            // Set before the link is accepted, because ReceiveBluetoothData would drop the
            // client's first bytes if they came before its id was known.
            SetBluetoothPeer(peerID);
            Net_AcceptConnection(m_iBluetoochHandle, peerID);
            char name[256] = {};
            Net_GetDisplayName(m_iBluetoochHandle, peerID, name);
            SetDefaultPlayerName(name, false);
            m_nPlayerCount = 2;
            OnChildConnected(1, name);
            Net_MakeAvailable(m_iBluetoochHandle, 0);
        }
        std::printf("New connection from %u", (unsigned)peerID);
        break;
    case NET_STATE_CONNECTFAILED:
        EnterMenusForTransport();
        // For this state the reported number is handed on as the error argument, where the other
        // cases pass 30400.
        BluetoochError(peerID);
        break;
    case NET_STATE_UNAVAILABLE:
        // A host gone from reach: the host list drops it; anywhere else the
        // session with it is over.
        if (GetShownScreenForTransport() == kHostListScreen) {
            RemoveParentInfoBT(peerID);
        } else {
            EnterMenusForTransport();
            OnDisconnected(0);
            BluetoochError(30400);
        }
        break;
    default:
        break;
    }
}
