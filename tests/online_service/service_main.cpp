// tolvane_online_service: the local online service for the game's tests.
//   --http-port N     plain listener on 127.0.0.1 (0, the default: a free port)
//   --https-port N    TLS listener (0, the default: a free port; -1: none)
//   --cert-dir DIR    where the test certificates are made (ca.pem is the one to trust)
//   --port-file FILE  written when ready: "http=P", "https=Q", "ca=PATH" lines
//   --db FILE         SQLite database (default: in memory)
//   --ggi N           the GGI every request must carry (default: any)
//   --php-version S   the server version handed out and expected as v (default 5)
//   --alphabet S      the 64 symbols of the request encoding, in order
// Prints "ready http=P https=Q ca=PATH" on standard output once it serves;
// ends on SIGTERM, SIGINT or a request to /_test/quit.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "OnlineService.h"

namespace {

void Usage()
{
    std::fprintf(stderr,
                 "usage: tolvane_online_service [--http-port N] [--https-port N] [--cert-dir DIR] [--port-file FILE]\n"
                 "                              [--db FILE] [--ggi N] [--php-version S] [--alphabet S]\n");
}

}  // namespace

int main(int argc, char** argv)
{
    onlinesvc::ServiceOptions options;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        }
        if (k + 1 >= argc) {
            Usage();
            return 2;
        }
        const std::string value = argv[++k];
        if (arg == "--http-port") {
            options.httpPort = std::atoi(value.c_str());
        } else if (arg == "--https-port") {
            options.httpsPort = std::atoi(value.c_str());
        } else if (arg == "--cert-dir") {
            options.certDir = value;
        } else if (arg == "--port-file") {
            options.portFile = value;
        } else if (arg == "--db") {
            options.database = value;
        } else if (arg == "--ggi") {
            options.ggi = std::strtoul(value.c_str(), nullptr, 10);
        } else if (arg == "--php-version") {
            options.phpVersion = value;
        } else if (arg == "--alphabet") {
            options.alphabet = value;
        } else {
            Usage();
            return 2;
        }
    }

    // The signals are taken by one thread with sigwait; every other thread
    // (the listeners' workers included) inherits the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    onlinesvc::OnlineService service(options);
    std::string why;
    if (!service.Start(why)) {
        std::fprintf(stderr, "tolvane_online_service: %s\n", why.c_str());
        return 1;
    }
    std::printf("ready http=%d https=%d ca=%s\n", service.HttpPort(), service.HttpsPort(), service.CaFile().c_str());
    std::fflush(stdout);

    std::thread waiter([&signals, &service] {
        int sig = 0;
        sigwait(&signals, &sig);
        service.RequestStop();
    });
    service.WaitForStop();
    service.Stop();
    // Wake the signal thread if the stop came from /_test/quit.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    return 0;
}
