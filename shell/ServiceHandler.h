// Game side of the session-bus command channel: single-instance check,
// service registration, sending a command, and the handler of incoming
// commands.
#pragma once

#include <QObject>
#include <QString>
#include <QtDBus/QDBusContext>

class ServiceHandler : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.brenmoor.QtDBus.KX2011")
public:
    explicit ServiceHandler(QObject* parent = nullptr) : QObject(parent) {}

public slots:
    void recive(const QString& command);
};

// The exported handler, null until registerService succeeds.
extern ServiceHandler* g_pServiceHandler;

// True when another process owns the game's service.
bool isRunning();
// Claims the service name and exports a ServiceHandler at "/". Returns 0;
// sets *nameTaken when another process owns the name (the registration race
// was lost), when nameTaken is given.
int registerService(bool* nameTaken = nullptr);
// Calls "recive" with the command on the running instance and waits.
void sendMessage(const QString& command);
