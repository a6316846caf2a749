// A linear fade: from a start value to a target over a duration in seconds.
// Used for emitter gain, pitch and play state, and for group and master gains.
#pragma once

namespace murv {

struct FadeRamp {
    float start = 0.0f;
    float target = 1.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool finished = true;

    float Value() const
    {
        if (elapsed < duration) return duration > 0.0f ? start + elapsed * (target - start) / duration : start;
        return target;
    }
    // The finished flag rises on the first advance after the end was reached.
    void Advance(float dt)
    {
        if (elapsed < duration) elapsed += dt;
        else finished = true;
    }
    void Restart(float newTarget, float seconds)
    {
        start = Value();
        target = newTarget;
        elapsed = 0.0f;
        duration = seconds;
        finished = false;
    }
    void Set(float s, float t, float e, float d, bool f)
    {
        start = s;
        target = t;
        elapsed = e;
        duration = d;
        finished = f;
    }
    float Remaining() const { return duration - elapsed; }
};

}  // namespace murv
