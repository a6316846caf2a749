// The match's frame timing (TOLVANE_DEBUG_TIMING): each frame of the match
// state is put with the moment of the match it draws, and the figures of
// each moment are printed when the match state is left.
#pragma once

#include <string>
#include <vector>

namespace FrameTimingMoments {

// The moments a timed frame can show. The loading screen's frames (before
// the match's first logic frame) are kept apart from the walk-out that
// follows them: they cost differently and would blur its figure.
enum Moment { kLoading, kWalkOut, kOpenPlay, kOther, kMoments };

// What the moment is decided from: whether the match's first logic frame has
// run, whether there are teams at all, the match state, whether the ball has
// been kicked off and whether a replay is playing.
struct Facts {
    bool loaded = false;
    bool teams = false;
    int matchState = -1;
    bool kickedOff = false;
    bool replay = false;
};

Moment MomentOf(const Facts& f);
const char* NameOf(Moment m);

}  // namespace FrameTimingMoments

// The samples of the timed frames, by moment. The process CPU time from one
// frame's start to the next goes to the first one's moment.
class FrameTimes {
public:
    using Moment = FrameTimingMoments::Moment;
    // At the start of every frame, with the process CPU time now.
    void FrameStarts(double cpuNowMs);
    // After a timed frame: its moment and its parts' times.
    void AddFrame(Moment m, double logic, double draw, double gl, double total);
    // The lines of the report (one per moment with frames), and every
    // sample forgotten; empty when no frame was timed.
    std::vector<std::string> TakeReport();
    size_t Frames(Moment m) const { return m_moments[m].total.size(); }
    size_t CpuSamples(Moment m) const { return m_moments[m].cpu.size(); }

    static double Mean(const std::vector<double>& v);
    static double P99(std::vector<double> v);

private:
    struct Samples {
        std::vector<double> logic, draw, gl, total, cpu;
    };
    Samples m_moments[FrameTimingMoments::kMoments];
    int m_lastMoment = -1;    // the moment of the last timed frame (-1 none)
    double m_lastCpuMs = -1;  // process CPU time at the start of the last frame
};
