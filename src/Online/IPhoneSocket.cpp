#include "src/Online/IPhoneSocket.h"

#include <csignal>

namespace {
bool s_started = false;
}

void CIPhoneSocket::Startup()
{
    std::signal(SIGPIPE, SIG_IGN);
    s_started = true;
}

void CIPhoneSocket::Clearup() { s_started = false; }

bool CIPhoneSocket::IsStarted() { return s_started; }
