// Socket layer of the online services.
#pragma once

class CIPhoneSocket {
public:
    // Prepares the socket layer: broken-pipe signals are ignored so that a
    // peer closing a socket cannot end the game, and the host-name cache is
    // cleared.
    static void Startup();
    // Releases the socket layer.
    static void Clearup();
    static bool IsStarted();
};
