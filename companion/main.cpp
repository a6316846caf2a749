// Zorvu_KX2011: the community companion of the game. The game starts it with
// its game id, language and earned trophies; it shows the community web app
// in a portrait window and hands control back over the session bus.
#include <QObject>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "companion/CompanionGlobals.h"
#include "companion/DebugTaps.h"
#include "companion/MainWindow.h"
#include "companion/TwFramework.h"

namespace {

int s_closeFds[2] = {-1, -1};

void OnCloseSignal(int)
{
    const char c = 1;
    if (::write(s_closeFds[1], &c, 1) < 0) {
        // Nothing to do: the program is being closed anyway.
    }
}

// The session closing the program (SIGTERM, SIGHUP, SIGINT) ends the event
// loop the normal way, so the game is told to quit.
void WatchCloseSignals(QCoreApplication* app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_closeFds) != 0)
        return;
    auto* notifier = new QSocketNotifier(s_closeFds[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char c;
        if (::read(s_closeFds[0], &c, 1) > 0)
            QCoreApplication::quit();
    });
    struct sigaction sa {};
    sa.sa_handler = OnCloseSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &sa, nullptr);
}

// An https community host signed by an authority of its own (a local
// service) is trusted when TOLVANE_ONLINE_CA_FILE names that authority.
void TrustExtraAuthority()
{
    const QString file = qEnvironmentVariable("TOLVANE_ONLINE_CA_FILE");
    if (file.isEmpty())
        return;
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(file, QSsl::Pem);
    if (extra.isEmpty()) {
        std::fprintf(stderr, "zorvu: no certificate in TOLVANE_ONLINE_CA_FILE\n");
        return;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(config.caCertificates() + extra);
    QSslConfiguration::setDefaultConfiguration(config);
}

}  // namespace

int main(int argc, char** argv)
{
    auto app = std::make_unique<TwApplication>(argc, argv, QString(), QString());
    const zorvu::StartArguments args = zorvu::ParseStartArguments(argc, argv);
    if (!args.accepted) {
        app.reset();
        return 0;
    }
    g_GGI = args.ggi;
    g_languageIdx = args.languageIdx;
    g_trophyIdx = args.trophies;

    auto window = std::make_unique<MainWindow>(nullptr);
    QObject::connect(app.get(), &QCoreApplication::aboutToQuit, window.get(), &MainWindow::on_ZorvuExit);
    WatchCloseSignals(app.get());
    TrustExtraAuthority();
    window->showExpanded();
    zorvu::StartDebugSteering();
    const int code = app->exec();
    window.reset();
    app.reset();
    return code;
}
