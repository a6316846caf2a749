// The Bluetooth link of a two-phone match: one controller works as the host
// (it renames the adapter to the service tag and accepts one client on
// RFCOMM channel 16) or as the client (it discovers the first device carrying
// the tag and connects to it). The network transport drives it through the
// C-linkage Net_* functions, which address controllers by handles 1 to 15.
#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

class CGameNetwork;

enum { NET_BT_SERVER = 1, NET_BT_CLIENT = 2 };
enum {
    NET_STATE_CONNECTED = 2,
    NET_STATE_DISCONNECTED = 3,
    NET_STATE_UNAVAILABLE = 5,
    NET_STATE_CONNECTING = 6,
    NET_STATE_SERVICE_FOUND = 7,
    NET_STATE_CONNREQUEST = 8,
    NET_STATE_CONNECTFAILED = 9,
};

class QBluetooth_Ctr : public QObject {
    Q_OBJECT
public:
    struct PeerData {
        int socket = -1;
        int peerID = 0;
        std::string name;
        std::string address;
    };

    explicit QBluetooth_Ctr(char role);
    ~QBluetooth_Ctr() override;

    void setCallback(CGameNetwork* transport);
    void setServiceDesc(const char* desc);
    void Available();
    int connect(int peerID);
    void acceptConnection(int socket, char* name);
    void sendData(int peerID, const char* data, int length);
    virtual void reciveData(int peerID, char* data, int length);
    void disconnect(int peerID);
    void changeState(int peerID, int state);
    std::string getName(int peerID);
    PeerData getData(int index);
    int getOwnID() const { return m_iOwnID; }
    void Close();
    int isHardwareSupport() const { return 1; }
    void invalidateSession() {}
    // Refuses a linked peer: its link is closed.
    void denyConnection(int peerID);

    char GetRole() const { return m_cRole; }
    int GetPeerCount();

public slots:
    void onDeviceFound(QString address, QVariantMap properties);
    // A listed host without a link that leaves reach, or every one of them
    // when the adapter is switched off, is reported unavailable (once).
    void onDeviceDisappeared(QString address);
    void onAdapterPropertyChanged(QString name, QDBusVariant value);

private:
    void StartReceiveThread(int socket, int peerID);
    // Reports the unlinked listed peers that match as unavailable (once each).
    void ReportUnavailable(const std::string* address);

    char m_cRole;
    std::mutex m_Lock;  // the peer list and the receive threads
    std::list<PeerData> m_lstPeers;
    std::vector<std::thread> m_Receivers;
    QString m_strServiceDesc;
    bool m_bAvailable = false;
    bool m_bDiscovering = false;  // the client's discovery runs (game thread only)
    // Peers that get no unavailable report: reported once already, or linked
    // (their link's end is reported instead). Game thread only.
    std::set<int> m_Settled;
    int m_iOwnID = 0;
    // The adapter's state when the controller was made, put back at release.
    bool m_bWasPowered = false;
    bool m_bWasDiscoverable = false;
};

// State shared by the controller and the link threads (one set per process).
extern std::atomic<int> is_BT_Running;
extern std::atomic<int> is_BT_TurnOn;
extern std::atomic<int> is_BT_Is_Listening;
extern std::atomic<QBluetooth_Ctr*> listen_handler;
extern std::atomic<CGameNetwork*> m_pCallbackObj;

extern "C" {
void Net_Initialize();
int Net_CreateBluetoothController(int mode, char role, CGameNetwork* transport);
int Net_MakeAvailable(int handle, int flag);
int Net_ClientConnect(int handle, int peerID);
int Net_AcceptConnection(int handle, int peerID);
int Net_DenyConnection(int handle, int peerID);
int Net_SendData(int handle, const char* data, int length, int peerID);
int Net_GetOwnID(int handle);
int Net_GetDisplayName(int handle, int peerID, char* destination);
int Net_SetCallback(int handle, CGameNetwork* transport);
int Net_Invalidate(int handle);
int Net_ReleaseObject(int handle);
void Net_ShutDown();
int Net_GetNextFreeIndex();
int Net_InvalidArg(int handle);
}

// The controller behind a handle (null when none); for tests and the transport.
QBluetooth_Ctr* Net_GetController(int handle);
