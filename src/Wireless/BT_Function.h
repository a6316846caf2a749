// The Bluetooth adapter and its links: adapter control through the BlueZ 4
// service "org.bluez" on the system bus, and the RFCOMM stream links on
// channel 16 (the host's listen thread, the client's connect, one receive
// thread per link).
//
// Two seams let the layer run on a machine without Bluetooth:
//  - the bus: the system bus by default; BT_SetBusAddress (or the environment
//    variable TOLVANE_BT_BUS_ADDRESS) puts the adapter calls on another bus,
//    where a stand-in adapter service answers;
//  - the link sockets: RFCOMM by default; BT_SetLinkSockets (or
//    TOLVANE_BT_SOCKET_DIR, a folder) makes them Unix stream sockets, the
//    host listening on "<folder>/rfcomm16" and every client connecting there.
#pragma once

#include <QString>

class QBluetooth_Ctr;

// The adapter name a waiting host carries; a client takes a device whose name
// begins with it for a host.
#define BT_SERVICE_TAG "VA11"
enum { kBTChannel = 16, kBTBufferSize = 1024 };

// How link sockets are made, bound, connected and accepted.
class IBTLinkSockets {
public:
    virtual ~IBTLinkSockets() {}
    // A new stream socket, or -1.
    virtual int Open() = 0;
    // Binds to the any-address, channel 16; 0 or -1.
    virtual int BindAny(int s) = 0;
    // Connects to the device address text on channel 16; 0 or -1.
    virtual int Connect(int s, const char* address) = 0;
    // Accepts one link and writes the remote address as text; the link or -1.
    virtual int Accept(int s, char* address, int size) = 0;
};

// The RFCOMM sockets (the default).
IBTLinkSockets* BT_RfcommSockets();
// Unix stream sockets in a folder, standing in for RFCOMM.
IBTLinkSockets* BT_UnixSockets(const QString& folder);
// null goes back to what the environment selects (RFCOMM when nothing).
void BT_SetLinkSockets(IBTLinkSockets* sockets);
IBTLinkSockets* BT_LinkSockets();
// The bus of the adapter service: empty for the system bus.
void BT_SetBusAddress(const QString& address);

// Whether Bluetooth play can start here: a link socket can be made (the
// system knows the socket family) and the adapter service names an
// adapter. What is missing is logged.
bool isBluetoothAvailable();

// Adapter control (each call reaches the adapter afresh).
int isBluetoothEnable();
// The adapter's "Discoverable" value; false when it cannot be read.
bool isBluetoothDiscoverable();
void turnOnBluetooth(bool discoverable);
void turnOffBluetooth();
void turnOnBluetoothDiscovery();
void setBluetoothDiscoverable(bool discoverable);
QString getBluetoothName();
void setBluetoothName(const QString& name);
void register_SDP(const char* description);
void restoreDefaultName();
// A host that renames the adapter keeps its own name in a file until the
// name is put back, so that a run that ends without putting it back (a
// crash, a kill) is mended at the next start: this puts the kept name back
// when the adapter still carries the tag, and forgets the file. An adapter
// renamed since by its owner keeps its new name; an adapter that cannot be
// reached keeps the file for a later start.
void restoreNameLeftBehind();
// The file of the kept name: "BTNAME.SAV" in the save area unless set
// (empty goes back to that).
void BT_SetNameFile(const QString& path);
QString getDefaultName();
const char* getClientName();
void makeAvailable(QBluetooth_Ctr* controller);
void stopDiscovery();
int explore_SDP(const char* name);

// Links.
int do_connect(const char* address);
int do_disconnect(int socket);

// The host's listen thread: at most one runs in the process. Start does
// nothing while one runs; Stop wakes it out of its accept (or its wait for
// the client's name) and joins it.
void BT_StartListenThread();
void BT_StopListenThread();

// Body of a link's receive thread.
struct BTReceiveStart {
    int socket;
    int peerID;
    QBluetooth_Ctr* controller;
};
void do_recive(BTReceiveStart start);
