/*
 * Adds up the time and traffic of open play and keeps the sum, count and maximum of lag samples.
 * Step counts the difference between two successive calls of one spell; a new spell or a total
 * that went down only sets a new starting point. Report turns these sums into text.
 */
#include "src/Wireless/OpenPlayMeter.h"

#include <cstdio>

void CMPOpenPlayMeter::Step(int spell, unsigned nowMs, long long sent, long long received)
{
    if (spell == m_nSpell && sent >= m_nLastSent && received >= m_nLastReceived) {
        // Unsigned subtraction survives a wrap of the millisecond clock: from 4294967290 to 4 it
        // gives 10.
        m_nMs += (long long)(unsigned)(nowMs - m_uLastMs);
        m_nSent += sent - m_nLastSent;
        m_nReceived += received - m_nLastReceived;
    }
    m_nSpell = spell;
    m_uLastMs = nowMs;
    m_nLastSent = sent;
    m_nLastReceived = received;
}

void CMPOpenPlayMeter::AddLag(int lagMs)
{
    if (lagMs < 0)
        lagMs = 0;
    m_nLagSumMs += lagMs;
    ++m_nLagSamples;
    if (lagMs > m_nLagMaxMs)
        m_nLagMaxMs = lagMs;
}

double CMPOpenPlayMeter::LagInFrames(double lagMs) const
{
    if (m_nFrames <= 0 || m_nMs <= 0)
        return 0.0;
    // With 300 frames in 10000 ms, a lag of 50 ms is 1.5 frames.
    return lagMs * (double)m_nFrames / (double)m_nMs;
}

std::string CMPOpenPlayMeter::Report(bool host) const
{
    char line[256];
    std::snprintf(line, sizeof line, "open play on the %s: sent %.0f B/s received %.0f B/s over %.1f s (%lld frames %s)\n",
                  host ? "host" : "client", SentPerSecond(), ReceivedPerSecond(), SecondsMeasured(), m_nFrames,
                  host ? "sent" : "received");
    std::string out = line;
    if (!host && m_nLagSamples > 0) {
        std::snprintf(line, sizeof line,
                      "client lag behind the host: mean %.2f frames max %.2f frames (mean %.1f ms max %d ms, %d samples)\n",
                      LagInFrames(MeanLagMs()), LagInFrames(m_nLagMaxMs), MeanLagMs(), m_nLagMaxMs, m_nLagSamples);
        out += line;
    }
    return out;
}
