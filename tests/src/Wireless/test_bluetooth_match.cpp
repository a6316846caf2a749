// Two processes, host and client, each with its own manager, bus and
// stand-in adapter, meet over a Bluetooth link (a Unix stream socket in place
// of RFCOMM): the client discovers the host, connects, both choose their
// sides and follow the host's announcements up to the kick-off.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "src/Wireless/BT_Function.h"
#include "src/Wireless/QBluetooth_Ctr.h"
#include "tests/shell/PrivateBus.h"
#include "tests/src/Wireless/FakeBlueZAdapter.h"
#include "tests/src/Wireless/WirelessTestSupport.h"

namespace {

// Runs frames (20 a second would be the game's pace; faster here) until done
// or the time is up.
bool Frames(TestManager& m, const std::function<bool()>& done, int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        m.UpdateMPManager();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// One phone; the exit status says how far it came (0: to the kick-off).
int RunPhone(bool host, const std::string& dir)
{
    int argc = 1;
    char arg0[] = "phone";
    char* argv[] = {arg0, nullptr};
    QCoreApplication app(argc, argv);
    PrivateBus bus;
    const QString address = QString::fromStdString(bus.Start());
    if (address.isEmpty())
        return 10;
    BT_SetBusAddress(address);
    IBTLinkSockets* sockets = BT_UnixSockets(QString::fromStdString(dir));
    BT_SetLinkSockets(sockets);
    int rc = 0;
    {
        FakeBlueZAdapter adapter(host ? QStringLiteral("00:00:00:00:00:01") : QStringLiteral("00:00:00:00:00:02"),
                                 host ? QStringLiteral("Host phone") : QStringLiteral("Client phone"), true, false);
        if (!host)
            adapter.AddRemote(QStringLiteral("00:00:00:00:00:01"), QVariantMap{{"Name", BT_SERVICE_TAG}});
        if (!adapter.Start(address, QStringLiteral("fake-bluez")))
            return 11;
        TestManager m;
        m.SetupAIManager(nullptr);
        if (host) {
            m.StartBluetooth(true);
            m.StartBluetoothHost();
            if (adapter.Name() != QStringLiteral(BT_SERVICE_TAG))
                rc = 12;
            else if (!Frames(m, [&] { return m.GetPlayerCount() == 2; }, 15000))
                rc = 13;
            // The listen thread puts the name back just after it reports the
            // link, so the game may see the second player a moment earlier.
            else if (!Frames(m, [&] { return adapter.Name() == QStringLiteral("Host phone"); }, 10000))
                rc = 14;
            else if (std::string(m.GetPlayerInfoByAID(1) ? m.GetPlayerInfoByAID(1)->name : "") != "Client phone")
                rc = 15;
        } else {
            m.StartBluetooth(false);
            if (!Frames(m, [&] { return m.GetParentCount() > 0; }, 5000))
                return 16;
            // The host may not listen yet: a failed attempt is tried again.
            if (!Frames(m, [&] { return m.StartConnectBT(0) == 0 && m.m_nCurState == MPM3_STATE_CHOOSE_SIDE; },
                        15000))
                rc = 17;
        }
        // Sides: the host takes side 0, the client side 1; both confirm.
        if (!rc && !Frames(m,
                           [&] {
                               if (auto* s = dynamic_cast<CMPM3State_SelectSide*>(m.m_pCurState)) {
                                   s->SetTeamID(host ? 0 : 1);
                                   s->SetConfirmed(1);
                               }
                               return m.m_nCurState == MPM3_STATE_TEAM_SELECT || m.m_nCurState == MPM3_STATE_KICK_OFF;
                           },
                           15000))
            rc = 18;
        if (!rc && host)
            m.EnterMPState(MPM3_STATE_KICK_OFF, 0, 0, 0);
        if (!rc && !Frames(m, [&] { return m.m_nCurState == MPM3_STATE_KICK_OFF && m.GetRepeatCount() == 0; }, 15000))
            rc = 19;
        if (!rc && host) {
            // The client leaves once it is there: its link ends on the host.
            if (!Frames(m, [&] { return !m.disconnected.empty(); }, 15000))
                rc = 20;
        } else if (!rc) {
            Frames(m, [] { return false; }, 300);
        }
        std::printf("%s reached state %d, rc %d\n", host ? "host" : "client", m.m_nCurState, rc);
    }
    BT_SetLinkSockets(nullptr);
    delete sockets;
    return rc;
}

}  // namespace

TEST(BluetoothMatch, TwoProcessesReachTheKickOff)
{
    char tmpl[] = "/tmp/tolvane_btm_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    std::fflush(nullptr);
    const pid_t client = fork();
    ASSERT_GE(client, 0);
    if (client == 0) {
        const int r = RunPhone(false, dir);
        std::fflush(nullptr);
        _exit(r);
    }
    const int rc = RunPhone(true, dir);
    int status = 0;
    waitpid(client, &status, 0);
    unlink((dir + "/rfcomm16").c_str());
    rmdir(dir.c_str());
    EXPECT_EQ(rc, 0) << "host";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "client";
}
