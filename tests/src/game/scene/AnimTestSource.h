// A clip source that makes small clips in memory and records what the clip
// library asks of it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DXAnimation.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

// Builds a clip with one track and two keys for each successful load and hands out a raw pointer,
// while m_live keeps ownership until DeleteClip or the source's own destruction. Periods and
// failures are looked up by exact clip name during LoadClip, so set them before the load they
// should affect. The public vectors log the calls in order for tests to compare.
class RecordingClipSource : public IAnimationClipSource {
public:
    // Every clip is `period` animation units long unless given its own.
    explicit RecordingClipSource(int period = 20 * 1024) : m_period(period) {}

    void SetPeriod(const std::string& name, int period) { m_periods[name] = period; }
    void FailOn(const std::string& name) { m_failing.push_back(name); }

    CM3DXAnimationSet* LoadClip(const char* name) override
    {
        // Logged before the failure check, so a refused load still counts as a request.
        loads.push_back(name);
        for (const std::string& f : m_failing)
            if (f == name)
                return nullptr;
        auto set = std::make_unique<CM3DXAnimationSet>(name);
        auto track = std::make_unique<CM3DXKeyFrameInterpolator_Matrix>("Bip01", 2);
        const auto it = m_periods.find(name);
        M3DXMatrix m;
        track->AddMatrixKey(m, 0);
        // The second key sets the length: 20 * 1024 puts it at 20480 unless SetPeriod named this
        // clip.
        track->AddMatrixKey(m, it != m_periods.end() ? it->second : m_period);
        set->AddInterpolator(track.release());  // the set owns its tracks
        m_live.push_back(std::move(set));
        return m_live.back().get();
    }
    void MapClip(CM3DXAnimationSet* set, int skeleton) override { maps.push_back({set, skeleton}); }
    void DeleteClip(CM3DXAnimationSet* set) override
    {
        deletes.push_back(set);
        for (auto it = m_live.begin(); it != m_live.end(); ++it)
            if (it->get() == set) {
                // Erasing destroys the clip, so its pointers left in maps and deletes may be
                // compared but not dereferenced.
                m_live.erase(it);
                return;
            }
    }

    std::vector<std::string> loads;
    std::vector<std::pair<CM3DXAnimationSet*, int>> maps;
    std::vector<CM3DXAnimationSet*> deletes;

private:
    int m_period;
    std::map<std::string, int> m_periods;
    std::vector<std::string> m_failing;
    std::vector<std::unique_ptr<CM3DXAnimationSet>> m_live;
};
