#pragma once
// Traffic and lag of a session's open play, printed when the match ends so
// that a run can tell how much each phone sent and how far the client's
// picture trailed the host's match.
#include <cstdint>
#include <string>

class CMPOpenPlayMeter {
public:
    // Each spell of open play takes a new number; the first step of a spell
    // only notes the starting totals, so the set pieces between spells are
    // not counted.
    int NewSpell() { return ++m_nSpells; }
    // A step of open play at `nowMs` with the transport's running totals of
    // bytes sent and received.
    void Step(int spell, unsigned nowMs, long long sent, long long received);
    // A frame of open play sent (host) or received (client).
    void CountFrame() { ++m_nFrames; }
    // The client's lag behind the host at one step, in milliseconds.
    void AddLag(int lagMs);

    double SecondsMeasured() const { return m_nMs / 1000.0; }
    double SentPerSecond() const { return PerSecond(m_nSent); }
    double ReceivedPerSecond() const { return PerSecond(m_nReceived); }
    long long Frames() const { return m_nFrames; }
    int LagSamples() const { return m_nLagSamples; }
    double MeanLagMs() const { return m_nLagSamples ? (double)m_nLagSumMs / m_nLagSamples : 0.0; }
    int MaxLagMs() const { return m_nLagMaxMs; }
    // A lag in host frames: milliseconds over the mean gap between the frames
    // of open play (0 when no frame was counted).
    double LagInFrames(double lagMs) const;

    // "open play: sent .. B/s received .. B/s over .. s (.. frames)", and for
    // a client with lag samples a second line with the lag.
    std::string Report(bool host) const;

private:
    double PerSecond(long long bytes) const { return m_nMs > 0 ? bytes * 1000.0 / (double)m_nMs : 0.0; }

    int m_nSpells = 0;
    int m_nSpell = 0;
    unsigned m_uLastMs = 0;
    long long m_nLastSent = 0, m_nLastReceived = 0;
    long long m_nMs = 0, m_nSent = 0, m_nReceived = 0, m_nFrames = 0;
    long long m_nLagSumMs = 0;
    int m_nLagSamples = 0, m_nLagMaxMs = 0;
};
