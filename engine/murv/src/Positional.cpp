// Positional gains of mono voices: distance attenuation (the seven distance
// laws numbered 0 to 6), cone gain, constant-power panning and Doppler
// pitch, in single-precision floats converted to 14-bit fixed point.
#include <cmath>

#include "engine/murv/src/DriverCallback.h"

namespace murv {

namespace {

// The largest distance gain (4.0). The inverse and exponent laws grow without
// bound as the distance goes to zero; an unbounded float does not convert to
// an integer and would overflow the gain products.
const float kMaxDistanceGain = 4.0f;

inline float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline float Length(const float* a)
{
    return std::sqrt(Dot(a, a));
}

// The vector from the listener to the voice.
void SourceVector(const Voice3DParameters& v, const MixContext& mix, float* out)
{
    for (int i = 0; i < 3; ++i) out[i] = v.relative ? v.position[i] : v.position[i] - mix.listener.position[i];
}

// The cast is only defined for values that fit an int, which is why GetDistanceGain caps its gain
// before coming here.
inline int ToQ14(float gain)
{
    return (int)(gain * (float)kMixOne);
}

}  // namespace

int GetDistanceGain(const Voice3DParameters& v, const MixContext& mix)
{
    float s[3];
    SourceVector(v, mix, s);
    float d = Length(s);
    const float r = v.referenceDistance, m = v.maxDistance, f = v.rolloff;
    const int model = mix.distanceModel;
    if (model == DISTANCE_INVERSE_CLAMPED || model == DISTANCE_LINEAR_CLAMPED || model == DISTANCE_EXPONENT_CLAMPED) {
        d = d < r ? r : (d < m ? d : m);
    }
    float gain;
    switch (model) {
    case DISTANCE_INVERSE:
    case DISTANCE_INVERSE_CLAMPED: {
        const float divisor = r + (d - r) * f;
        // With f = 2 and r = 1, a distance of 0.25 gives a divisor of -0.5. The negated test
        // catches that, zero and NaN alike.
        if (!(divisor > 0.0f)) return kMixOne;
        gain = r / divisor;
        break;
    }
    case DISTANCE_LINEAR:
    case DISTANCE_LINEAR_CLAMPED: {
        if (!(m - r > 0.0f)) return kMixOne;
        gain = 1.0f - (d - r) * f / (m - r);
        // Beyond m the line drops below zero: r = 1, m = 11, f = 1 gives 0.5 at distance 6 but
        // -0.1 at 12, which becomes silence.
        if (gain < 0.0f) gain = 0.0f;
        break;
    }
    case DISTANCE_EXPONENT:
    case DISTANCE_EXPONENT_CLAMPED:
        if (!(f > 0.0f && r > 0.0f)) return kMixOne;
        gain = std::pow(d / r, -f);
        break;
    default: return kMixOne;
    }
    // NaN has to be caught first, since it compares false with the cap and would reach the integer
    // cast. The infinite gain of the exponent law at distance 0 is left to the cap.
    if (std::isnan(gain)) return kMixOne;
    if (gain > kMaxDistanceGain) gain = kMaxDistanceGain;
    return ToQ14(gain);
}

int GetDirectionalGain(const Voice3DParameters& v, const MixContext& mix)
{
    if (v.coneInner >= 360.0f || (v.direction[0] == 0.0f && v.direction[1] == 0.0f && v.direction[2] == 0.0f)) {
        return kMixOne;
    }
    float t[3];
    for (int i = 0; i < 3; ++i) t[i] = v.relative ? -v.position[i] : mix.listener.position[i] - v.position[i];
    const float td = Dot(t, v.direction);
    const float denominator = Dot(t, t) * Dot(v.direction, v.direction);
    if (!(denominator > 0.0f)) return kMixOne;
    // Squaring loses the sign of td, so the angle first comes out between 0 and 90 degrees; for a
    // listener behind the voice it is then mirrored, 60 becoming 120.
    float cosine = std::sqrt(td * td / denominator);
    // Rounding can lift the quotient just above 1, where acos gives NaN.
    if (cosine > 1.0f) cosine = 1.0f;
    float theta = std::acos(cosine) * 180.0f / (float)M_PI;
    if (td < 0.0f) theta = 180.0f - theta;
    const float inner = v.coneInner / 2.0f, outer = v.coneOuter / 2.0f;
    if (theta <= inner) return kMixOne;
    if (theta >= outer) return ToQ14(v.coneOuterGain);
    if (!(outer - inner > 0.0f)) return kMixOne;
    // Blends linearly between the half angles: cones of 60 and 120 degrees with an outer gain of
    // 0.5 give, at 45 degrees, (15 + 0.5 * 15) / 30 = 0.75.
    return ToQ14(((outer - theta) + v.coneOuterGain * (theta - inner)) / (outer - inner));
}

void GetStereoPanning(const Voice3DParameters& v, const MixContext& mix, int& left, int& right)
{
    float p = 0.0f;
    if (v.relative) {
        const float len = Length(v.position);
        if (len > 0.0f) p = v.position[0] / len;
    } else {
        float s[3], rv[3];
        SourceVector(v, mix, s);
        const float* a = mix.listener.at;
        const float* u = mix.listener.up;
        // Forward cross up points to the listener's right: at (0, 0, -1) and up (0, 1, 0) give (1,
        // 0, 0).
        rv[0] = a[1] * u[2] - a[2] * u[1];
        rv[1] = a[2] * u[0] - a[0] * u[2];
        rv[2] = a[0] * u[1] - a[1] * u[0];
        const float ls = Length(s), lr = Length(rv);
        if (ls > 0.0f && lr > 0.0f) p = Dot(s, rv) / (ls * lr);
    }
    if (p > 1.0f) p = 1.0f;
    if (p < -1.0f) p = -1.0f;
    // The squares of both gains add up to 1, so the power holds across the pan: p = 0 gives 11585
    // on each side, p = 1 gives 16384 right and 0 left.
    const float q = std::sqrt(0.5f + 0.5f * p);
    const float other = 1.0f - q * q;
    right = ToQ14(q);
    left = ToQ14(std::sqrt(other > 0.0f ? other : 0.0f));
}

int GetDopplerPitch(const Voice3DParameters& v, const MixContext& mix)
{
    if (!(mix.dopplerFactor > 0.0f)) return kMixOne;
    float s[3];
    for (int i = 0; i < 3; ++i) s[i] = v.relative ? -v.position[i] : mix.listener.position[i] - v.position[i];
    float vl = v.relative ? 0.0f : Dot(s, mix.listener.velocity);
    const float vs = Dot(s, v.velocity);
    const float c = Length(s) * mix.alteredSpeedOfSound;
    // No finite pitch exists once the voice closes in at the speed of sound or faster; coinciding
    // positions also end here, as both terms are 0.
    if (!(c - vs > 0.0f)) return kMixOne;
    if (vl > c) vl = c;
    // Equals (c - vl) / (c - vs), where the common factor Length(s) cancels. A voice closing in at
    // 34 with a speed of sound of 340 gives 34 / 306 + 1, about 1.111.
    const float pitch = (vs - vl) / (c - vs) + 1.0f;
    if (pitch > 2.9f) return 47513;
    if (!(pitch >= 0.001f)) return 16;
    return ToQ14(pitch);
}

}  // namespace murv
