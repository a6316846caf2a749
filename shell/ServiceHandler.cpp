#include "shell/ServiceHandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusMessage>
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
    bus.registerObject(KX2011_OBJECT_PATH, handler, QDBusConnection::ExportAllSlots);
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

void ServiceHandler::recive(const QString& command)
{
    qDebug() << QString("->>>>>>>>> Recive") + command;
    MainWindow* window = window_handler;
    if (command == KX2011_CMD_MAXIMIZE) {
        if (!window)
            return;
        if (m_onZorvuEnable)
            window->restartCompanion();
        else
            window->showFullScreen();
    } else if (command == KX2011_CMD_RESUMEGAME || command == KX2011_CMD_QUIT) {
        // Only the companion this game started may hand the screen back or
        // end the game. It waits for the answer to its call, so it is still
        // on the bus while its process id is looked up.
        qint64 caller = -1;
        if (calledFromDBus())
            caller = (qint64)connection().interface()->servicePid(message().service()).value();
        if (!window || !window->isCompanionProcess(caller)) {
            printf("%s ignored: not sent by the companion program\n", qPrintable(command));
            return;
        }
        if (command == KX2011_CMD_RESUMEGAME) {
            window->on_ZorvuExit();
            window->showFullScreen();
        } else {
            QCoreApplication::exit(0);
        }
    } else {
        qDebug() << "unknown command ignored";
    }
}
