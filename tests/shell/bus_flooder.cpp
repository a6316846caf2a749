// tolvane_bus_flooder ADDRESS COUNT COMMAND [LAST]
// Sends COUNT calls of COMMAND to the game's bus interface on the bus at
// ADDRESS without waiting for their answers, then (when given) the call LAST,
// waiting for its answer. Prints "last call answered" or "last call failed".
#include <QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <cstdio>
#include <cstdlib>

#include "shell/BusProtocol.h"

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: tolvane_bus_flooder ADDRESS COUNT COMMAND [LAST]\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), "flood");
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no bus at %s\n", argv[1]);
        return 1;
    }
    auto call = [](const char* command) {
        QDBusMessage m = QDBusMessage::createMethodCall(KX2011_SERVICE_NAME, KX2011_OBJECT_PATH, "", KX2011_METHOD);
        m << QString::fromLocal8Bit(command);
        return m;
    };
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i)
        bus.send(call(argv[3]));
    if (argc < 5)
        return 0;
    const QDBusMessage reply = bus.call(call(argv[4]), QDBus::Block, 20000);
    const bool ok = reply.type() == QDBusMessage::ReplyMessage;
    std::printf("last call %s\n", ok ? "answered" : "failed");
    std::fflush(stdout);
    return ok ? 0 : 1;
}
