/*
 * Delivers one text command per call to the game over the D-Bus session bus, stopping with a
 * message on standard error when the bus or the service cannot be reached.
 */
#include "companion/GameChannel.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusMessage>

#include <cstdio>

#include "shell/BusProtocol.h"

void sendMessage(const QString& command)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "Cannot connect to the D-Bus session bus.\n");
        return;
    }
    QDBusInterface iface(QStringLiteral(KX2011_SERVICE_NAME), QStringLiteral(KX2011_OBJECT_PATH), QString(), bus);
    if (!iface.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(bus.lastError().message()));
        return;
    }
    // call blocks until the reply or an error arrives, so the caller's thread waits here.
    const QDBusMessage reply = iface.call(QStringLiteral(KX2011_METHOD), command);
    if (reply.type() == QDBusMessage::ErrorMessage)
        std::fprintf(stderr, "Call failed: %s\n", qPrintable(reply.errorMessage()));
    else
        std::printf("call ok\n");
    std::fflush(stdout);
}
