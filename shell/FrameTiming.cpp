/*
 * Sorts a match's frame times by what the frame showed and boils them down to a mean and a 99th
 * percentile. A frame's CPU cost is known only when the next one starts, so AddFrame leaves its
 * moment in m_lastMoment for the following FrameStarts to charge. TakeReport formats the figures
 * and empties the samples.
 */
#include "shell/FrameTiming.h"

#include <algorithm>
#include <cstdio>

#include "src/game/ai/match/TeamShareStatus.h"

namespace FrameTimingMoments {

Moment MomentOf(const Facts& f)
{
    if (!f.loaded)
        return kLoading;
    if (!f.teams)
        return kOther;
    if (f.matchState == MATCH_STATE_ENTRANCE)
        return kWalkOut;
    // A replay shown during normal play falls through to kOther.
    if (f.kickedOff && f.matchState == MATCH_STATE_NORMAL && !f.replay)
        return kOpenPlay;
    return kOther;
}

const char* NameOf(Moment m)
{
    static const char* const kNames[kMoments] = {"loading", "walk-out", "open play", "other"};
    return m >= 0 && m < kMoments ? kNames[m] : "?";
}

}  // namespace FrameTimingMoments

double FrameTimes::Mean(const std::vector<double>& v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0.0 : sum / v.size();
}

double FrameTimes::P99(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    // The index stays below the size: 100 samples give index 99, the largest, and 200 give 198,
    // the second largest.
    return v[(v.size() * 99) / 100];
}

void FrameTimes::FrameStarts(double cpuNowMs)
{
    if (m_lastMoment >= 0 && m_lastCpuMs >= 0)
        m_moments[m_lastMoment].cpu.push_back(cpuNowMs - m_lastCpuMs);
    m_lastCpuMs = cpuNowMs;
    // Cleared so that a frame without an AddFrame gets no CPU sample.
    m_lastMoment = -1;
}

void FrameTimes::AddFrame(Moment m, double logic, double draw, double gl, double total)
{
    Samples& s = m_moments[m];
    s.logic.push_back(logic);
    s.draw.push_back(draw);
    s.gl.push_back(gl);
    s.total.push_back(total);
    m_lastMoment = m;
}

std::vector<std::string> FrameTimes::TakeReport()
{
    std::vector<std::string> lines;
    for (int m = 0; m < FrameTimingMoments::kMoments; ++m) {
        Samples& s = m_moments[m];
        if (s.total.empty())
            continue;
        char line[512];
        std::snprintf(line, sizeof line,
                      "timing: %s: %zu frames; total mean %.2f ms p99 %.2f ms; logic mean %.2f p99 %.2f; "
                      "drawing (CPU) mean %.2f p99 %.2f; GL finish mean %.2f p99 %.2f; "
                      "process CPU per frame mean %.2f p99 %.2f",
                      FrameTimingMoments::NameOf((Moment)m), s.total.size(), Mean(s.total), P99(s.total),
                      Mean(s.logic), P99(s.logic), Mean(s.draw), P99(s.draw), Mean(s.gl), P99(s.gl), Mean(s.cpu),
                      P99(s.cpu));
        lines.push_back(line);
        s = Samples();
    }
    // The last frame's CPU time is dropped; otherwise the next FrameStarts would add it to the
    // emptied samples.
    m_lastMoment = -1;
    return lines;
}
