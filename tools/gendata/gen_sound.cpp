// The sound archive "sound.pack": one WAV file for every sound id the game
// plays, named after the sound table, plus the same music as Ogg Vorbis and
// Musepack files and an interactive-music file for the engine's other
// decoders.
//
// - Effects (whistles, ball, posts, net, menu blips) are synthesised here.
// - The crowd is shaped noise: a murmur bed in stereo whose level and
//   brightness follow the mood, cheers and roars as swells, chants as many
//   detuned voices on a tune through vowel resonators over the bed. The bed
//   sits well under the commentary in the speech band. The four chained
//   crowd segments have the lengths the crowd timer assumes (70, 101, 116
//   and 119 frames at 30 per second).
// - Music is rendered here (bass, chords, arpeggio, drums; whole bars, so a
//   looped track joins without a click) and stored as IMA ADPCM WAV; oggenc
//   and mpcenc encode copies.
// - Commentary is spoken by espeak-ng at 22,050 Hz mono; intonations are made
//   from one recording by a small pitch shift. Recordings are kept in a cache
//   folder beside the data directory, so later runs only speak new texts.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/murv/src/SoundNameTables.h"
#include "engine/murv/src/SoundTables.h"
#include "tools/gendata/GenContext.h"
#include "tools/lib/MrvnWriter.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

extern char** environ;

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr int kImaBlockMono = 256;
constexpr int kImaBlockStereo = 512;

using Wave = std::vector<float>;  // mono, or interleaved stereo where said

// --- Small signal toolkit ------------------------------------------------------

struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1u) {}
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    float Uniform() { return (float)((Next() >> 8) * (1.0 / 16777216.0)) * 2.0f - 1.0f; }  // -1..1
    float Unit() { return (float)((Next() >> 8) * (1.0 / 16777216.0)); }                    // 0..1
};

int Frames(double seconds) { return (int)std::lround(seconds * kRate); }

// One-pole low-pass coefficient for a cut-off in Hz.
float LowCoef(double hz) { return (float)(1.0 - std::exp(-2.0 * kPi * hz / kRate)); }

// A two-pole resonator (band-pass) run over a signal.
struct Resonator {
    float a1 = 0, a2 = 0, g = 0, y1 = 0, y2 = 0;
    void Set(double hz, double bandwidth)
    {
        const double r = std::exp(-kPi * bandwidth / kRate);
        a1 = (float)(2.0 * r * std::cos(2.0 * kPi * hz / kRate));
        a2 = (float)(-r * r);
        g = (float)(1.0 - r);
    }
    float Run(float x)
    {
        const float y = g * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

void Normalize(Wave& w, float peak)
{
    float m = 0.0f;
    for (float v : w)
        m = std::max(m, std::fabs(v));
    if (m <= 1e-9f)
        return;
    const float k = peak / m;
    for (float& v : w)
        v *= k;
}

std::vector<int16_t> ToPcm(const Wave& w)
{
    std::vector<int16_t> out(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        float v = std::max(-1.0f, std::min(1.0f, w[i]));
        out[i] = (int16_t)std::lround(v * 32000.0f);
    }
    return out;
}

// Short fades at both ends so that a sound never starts or stops with a click.
void EdgeFades(Wave& w, int channels, double seconds = 0.004)
{
    const int frames = (int)w.size() / channels;
    const int n = std::min(Frames(seconds), frames / 2);
    for (int i = 0; i < n; ++i) {
        const float g = (float)i / (float)n;
        for (int c = 0; c < channels; ++c) {
            w[(size_t)(i * channels + c)] *= g;
            w[(size_t)((frames - 1 - i) * channels + c)] *= g;
        }
    }
}

void MixInto(Wave& dst, const Wave& src, int at, float gain = 1.0f)
{
    if (at < 0)
        return;
    if (dst.size() < (size_t)at + src.size())
        dst.resize((size_t)at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i)
        dst[(size_t)at + i] += src[i] * gain;
}

// --- Effects ---------------------------------------------------------------------

// A pea whistle: a bright tone with the ball's trill, breath noise and a
// blast envelope per entry (length in seconds, gap after it).
Wave Whistle(const std::vector<std::pair<double, double>>& blasts, double pitch, uint32_t seed)
{
    Rng rng(seed);
    Wave out;
    double phase = 0.0;
    for (const auto& b : blasts) {
        const int n = Frames(b.first);
        const int attack = Frames(0.015), release = Frames(0.04);
        for (int i = 0; i < n; ++i) {
            const double t = (double)i / kRate;
            const double trill = std::sin(2.0 * kPi * 33.0 * t);
            const double f = pitch + 90.0 * trill;
            phase += 2.0 * kPi * f / kRate;
            double env = 1.0;
            if (i < attack)
                env = (double)i / attack;
            if (i > n - release)
                env = std::max(0.0, (double)(n - i) / release);
            const double tone = std::sin(phase) + 0.25 * std::sin(2.0 * phase) + 0.08 * std::sin(3.0 * phase);
            const double am = 0.8 + 0.2 * trill;
            out.push_back((float)(env * (0.75 * tone * am + 0.08 * rng.Uniform())));
        }
        out.insert(out.end(), (size_t)Frames(b.second), 0.0f);
    }
    Normalize(out, 0.85f);
    return out;
}

// The ball: a falling low tone with a click of noise, and the slap of the
// leather, a short ring between 750 Hz and 1.6 kHz. The low tone gives the
// weight on good speakers; the slap and the click are what a phone's small
// speaker (little below some 500 Hz) lets through.
Wave Thud(double seconds, double f0, double decay, float click, float gain, uint32_t seed)
{
    Rng rng(seed);
    Wave out((size_t)Frames(seconds));
    double phase = 0.0, slapPhase = 0.0;
    float lp = 0.0f, hp = 0.0f;
    const float c = LowCoef(4000.0), cHp = LowCoef(700.0);
    const double slapHz = std::min(1600.0, std::max(750.0, 8.5 * f0));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = (double)i / kRate;
        const double f = f0 * (1.0 + 1.2 * std::exp(-t / 0.012));
        phase += 2.0 * kPi * f / kRate;
        slapPhase += 2.0 * kPi * slapHz * (1.0 + 0.15 * std::exp(-t / 0.01)) / kRate;
        lp += c * (rng.Uniform() - lp);
        hp += cHp * (lp - hp);
        const double body = std::sin(phase) * std::exp(-t / decay);
        const double snap = (lp - hp) * click * std::exp(-t / 0.008);
        const double slap = (0.8 + 0.6 * click) * std::sin(slapPhase) * std::exp(-t / 0.022);
        out[i] = (float)(0.7 * body + snap * 6.0 + slap);
    }
    Normalize(out, gain);
    EdgeFades(out, 1, 0.002);
    return out;
}

// Band-limited noise with an envelope (swishes, scrapes, rustles).
Wave NoiseBurst(double seconds, double lowHz, double highHz, double attack, double decay, double rattleHz,
                float gain, uint32_t seed)
{
    Rng rng(seed);
    Wave out((size_t)Frames(seconds));
    float lo = 0.0f, hi = 0.0f;
    const float cl = LowCoef(lowHz), ch = LowCoef(highHz);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = (double)i / kRate;
        const float x = rng.Uniform();
        hi += ch * (x - hi);
        lo += cl * (x - lo);
        double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        if (rattleHz > 0.0)
            env *= 0.65 + 0.35 * std::fabs(std::sin(kPi * rattleHz * t));
        out[i] = (float)((hi - lo) * env);
    }
    Normalize(out, gain);
    EdgeFades(out, 1);
    return out;
}

// The post: inharmonic partials ringing down after a knock.
Wave Post(uint32_t seed)
{
    Wave out = Thud(1.2, 160.0, 0.05, 1.0f, 0.6f, seed);
    const double partials[][3] = {{523.0, 0.9, 0.7}, {1247.0, 0.6, 0.45}, {2173.0, 0.4, 0.3}, {3311.0, 0.25, 0.18}};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = (double)i / kRate;
        double v = 0.0;
        for (const auto& p : partials)
            v += p[1] * std::sin(2.0 * kPi * p[0] * t) * std::exp(-t / p[2]);
        out[i] += (float)(0.5 * v);
    }
    Normalize(out, 0.85f);
    EdgeFades(out, 1);
    return out;
}

// A sequence of soft sine-and-octave notes (menu blips, jingles).
Wave Notes(const std::vector<std::pair<double, double>>& notes, double overlap, float gain)
{
    Wave out;
    int at = 0;
    for (const auto& n : notes) {
        Wave w((size_t)Frames(n.second + overlap));
        for (size_t i = 0; i < w.size(); ++i) {
            const double t = (double)i / kRate;
            const double env = std::min(1.0, t / 0.005) * std::exp(-t / (0.35 * (n.second + overlap)));
            w[i] = (float)(env * (std::sin(2.0 * kPi * n.first * t) + 0.3 * std::sin(4.0 * kPi * n.first * t)));
        }
        MixInto(out, w, at);
        at += Frames(n.second);
    }
    Normalize(out, gain);
    EdgeFades(out, 1);
    return out;
}

Wave Chord(const std::vector<double>& hz, double seconds, float gain)
{
    Wave out((size_t)Frames(seconds));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = (double)i / kRate;
        const double env = std::min(1.0, t / 0.01) * std::exp(-t / (seconds * 0.4));
        double v = 0.0;
        for (double f : hz)
            v += std::sin(2.0 * kPi * f * t) + 0.35 * std::sin(4.0 * kPi * f * t) + 0.15 * std::sin(6.0 * kPi * f * t);
        out[i] = (float)(env * v);
    }
    Normalize(out, gain);
    EdgeFades(out, 1);
    return out;
}

// A vuvuzela: one buzzing horn note with its harmonics and a wobble.
Wave Vuvuzela(double seconds, uint32_t seed)
{
    Rng rng(seed);
    Wave out((size_t)Frames(seconds));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = (double)i / kRate;
        const double f = 233.0 * (1.0 + 0.006 * std::sin(2.0 * kPi * 5.0 * t)) + 2.0 * rng.Uniform();
        phase += 2.0 * kPi * f / kRate;
        double v = 0.0;
        for (int h = 1; h <= 12; ++h)
            v += std::sin(h * phase) / std::sqrt((double)h);
        const double env = std::min(1.0, t / 0.08) * std::min(1.0, (seconds - t) / 0.15);
        out[i] = (float)(env * v);
    }
    Normalize(out, 0.7f);
    return out;
}

// --- Crowd -----------------------------------------------------------------------

struct CrowdShape {
    float levelStart, levelEnd;     // loudness of the murmur
    float brightStart, brightEnd;   // 0 dull .. 1 bright (cut-off of the bed)
    float swell;                    // extra roar on top, by an envelope over the length
    double swellPeak;               // where the swell peaks (0..1 of the length)
    double swellWidth;              // its width (fraction of the length)
};

// The murmur of many people: noise in the speech band, its loudness moving
// slowly at random, plus vowel colours that come and go. With two channels
// each side has a murmur of its own under one common loudness, so the crowd
// surrounds the listener instead of sitting in the middle.
Wave CrowdBed(double seconds, const CrowdShape& s, uint32_t seed, int channels = 1)
{
    Rng rng(seed);
    const int n = Frames(seconds);
    Wave out((size_t)n * (size_t)channels);
    struct Side {
        explicit Side(uint32_t noiseSeed) : noise(noiseSeed)
        {
            v1.Set(520.0, 180.0);
            v2.Set(980.0, 240.0);
            v3.Set(2300.0, 400.0);
        }
        Rng noise;
        float lpA = 0, lpB = 0, hp = 0;
        Resonator v1, v2, v3;
    };
    std::vector<Side> sides;
    for (int ch = 0; ch < channels; ++ch)
        sides.emplace_back(seed * 2654435761u + 7919u * (uint32_t)(ch + 1));
    float mod1 = 0, mod2 = 0;
    const float cMod = LowCoef(2.5), cMod2 = LowCoef(0.6), cHp = LowCoef(180.0);
    for (int i = 0; i < n; ++i) {
        const double x01 = (double)i / std::max(1, n - 1);
        const float level = s.levelStart + (s.levelEnd - s.levelStart) * (float)x01;
        const float bright = s.brightStart + (s.brightEnd - s.brightStart) * (float)x01;
        const float cLow = LowCoef(700.0 + 2200.0 * bright);
        mod1 += cMod * (rng.Uniform() - mod1);
        mod2 += cMod2 * (rng.Uniform() - mod2);
        double swell = 0.0;
        if (s.swell > 0.0f) {
            const double d = (x01 - s.swellPeak) / s.swellWidth;
            swell = s.swell * std::exp(-d * d);
        }
        const float amp = level * (1.0f + 2.2f * mod1 + 1.5f * mod2) * (float)(1.0 + swell);
        for (int ch = 0; ch < channels; ++ch) {
            Side& d = sides[(size_t)ch];
            const float x = d.noise.Uniform();
            d.lpA += cLow * (x - d.lpA);
            d.lpB += cLow * (d.lpA - d.lpB);
            d.hp += cHp * (d.lpB - d.hp);
            const float band = d.lpB - d.hp;
            const float vowels = 0.6f * d.v1.Run(x) + 0.4f * d.v2.Run(x) + 0.25f * bright * d.v3.Run(x);
            out[(size_t)i * (size_t)channels + (size_t)ch] = amp * (band * 2.2f + vowels * 6.0f);
        }
    }
    return out;
}

// A chant: many detuned voices singing a tune on vowel colours, with the
// crowd underneath. tune: semitones above the base per syllable, 99 a rest.
Wave Chant(double seconds, double baseHz, double syllablesPerSecond, const std::vector<int>& tune,
           const std::vector<int>& vowels, float bedLevel, uint32_t seed)
{
    static const double kFormants[][2] = {{800, 1200}, {400, 2000}, {500, 900}, {350, 700}, {650, 1700}};
    Rng rng(seed);
    const int n = Frames(seconds);
    CrowdShape bed{bedLevel, bedLevel, 0.5f, 0.5f, 0.0f, 0.5, 0.3};
    Wave out = CrowdBed(seconds, bed, seed ^ 0x5A5Au);
    const int voices = 14;
    // One period of the buzzy voice wave, looked up by phase (0..1).
    static const std::vector<float> kVoiceWave = [] {
        std::vector<float> t(4096);
        for (size_t i = 0; i < t.size(); ++i) {
            const double ph = 2.0 * kPi * (double)i / (double)t.size();
            t[i] = (float)(std::sin(ph) + 0.5 * std::sin(2.0 * ph) + 0.33 * std::sin(3.0 * ph) + 0.2 * std::sin(4.0 * ph));
        }
        return t;
    }();
    std::vector<double> detune(voices), phase(voices, 0.0), wobble(voices);
    for (int v = 0; v < voices; ++v) {
        detune[(size_t)v] = 1.0 + 0.018 * rng.Uniform() + (v % 3 == 0 ? 1.0 : 0.0);  // some an octave up
        wobble[(size_t)v] = 4.0 + 2.0 * rng.Unit();
    }
    Resonator f1, f2;
    int lastVowel = -1;
    const double syl = 1.0 / syllablesPerSecond;
    for (int i = 0; i < n; ++i) {
        const double t = (double)i / kRate;
        const size_t k = (size_t)(t / syl);
        const int note = tune[k % tune.size()];
        const int vowel = vowels[k % vowels.size()] % 5;
        if (vowel != lastVowel) {
            f1.Set(kFormants[vowel][0], 120.0);
            f2.Set(kFormants[vowel][1], 200.0);
            lastVowel = vowel;
        }
        const double inSyl = t - (double)k * syl;
        double env = note == 99 ? 0.0 : std::min(1.0, inSyl / 0.04) * std::min(1.0, (syl - inSyl) / 0.06);
        const double f = baseHz * std::pow(2.0, (note == 99 ? 0 : note) / 12.0);
        double src = 0.0;
        for (int v = 0; v < voices; ++v) {
            const size_t vi = (size_t)v;
            // A slow vibrato per voice (its sine taken from the same table).
            const double vib = kVoiceWave[(size_t)(std::fmod(wobble[vi] * t / (2.0 * kPi), 1.0) * 4095.0)];
            phase[vi] += f * detune[vi] * (1.0 + 0.002 * vib) / kRate;
            phase[vi] -= std::floor(phase[vi]);
            src += kVoiceWave[(size_t)(phase[vi] * 4095.0)];
        }
        src = src / voices + 0.15 * rng.Uniform();
        const float sung = (float)(env * (1.6 * f1.Run((float)src) + 1.0 * f2.Run((float)src)));
        out[(size_t)i] += sung * 1.5f;
    }
    Normalize(out, 0.7f);
    EdgeFades(out, 1, 0.05);
    return out;
}

// --- Music -----------------------------------------------------------------------

struct Style {
    double bpm;
    double rootHz;           // key
    std::vector<int> chords; // root of each bar, semitones above the key
    bool minor;
    int leadKind;            // 0 square, 1 pluck, 2 brass
    int drumKind;            // 0 rock, 1 samba, 2 reggae (one drop), 3 march
    int bars;
    uint32_t seed;
};

double NoteHz(double root, int semis) { return root * std::pow(2.0, semis / 12.0); }

// Renders a piece as interleaved stereo; its length is a whole number of bars.
Wave RenderMusic(const Style& s)
{
    const double beat = 60.0 / s.bpm;
    const int framesPerBar = Frames(beat * 4.0);
    const int total = framesPerBar * s.bars;
    Wave left((size_t)total, 0.0f), right((size_t)total, 0.0f);
    Rng rng(s.seed);
    const int third = s.minor ? 3 : 4;
    const int arp[] = {0, third, 7, 12, 7, third, 0, 7};

    auto addNote = [&](Wave& dst, int at, double hz, double seconds, int kind, float gain) {
        const int n = std::min(Frames(seconds), total);
        for (int i = 0; i < n; ++i) {
            const double t = (double)i / kRate;
            double v = 0.0, env = 1.0;
            switch (kind) {
            case 0:  // square-ish lead
                v = std::sin(2 * kPi * hz * t) + std::sin(6 * kPi * hz * t) / 3 + std::sin(10 * kPi * hz * t) / 5;
                env = std::min(1.0, t / 0.005) * std::exp(-t / (seconds * 0.7));
                break;
            case 1:  // pluck
                v = std::sin(2 * kPi * hz * t) + 0.5 * std::sin(4 * kPi * hz * t) * std::exp(-t / 0.05);
                env = std::min(1.0, t / 0.002) * std::exp(-t / 0.12);
                break;
            case 2:  // brass
                v = 0.0;
                for (int h = 1; h <= 6; ++h)
                    v += std::sin(2 * kPi * hz * h * t) / h * std::min(1.0, t * 20.0 / h);
                env = std::min(1.0, t / 0.03) * std::min(1.0, (seconds - t) / 0.03 + 0.0);
                break;
            case 3:  // bass
                v = std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t);
                env = std::min(1.0, t / 0.004) * std::exp(-t / (seconds * 0.9));
                break;
            default:  // pad
                v = std::sin(2 * kPi * hz * t) + 0.2 * std::sin(4 * kPi * hz * t);
                env = std::min(1.0, t / 0.15) * std::min(1.0, std::max(0.0, (seconds - t) / 0.2));
                break;
            }
            // Tails past the end wrap round to the start, so the loop is seamless.
            dst[(size_t)((at + i) % total)] += (float)(gain * env * v);
        }
    };
    auto kick = [&](int at, float g) {
        Wave k = Thud(0.25, 55.0, 0.09, 0.3f, g, rng.Next());
        for (size_t i = 0; i < k.size() && i < (size_t)total; ++i) {
            left[((size_t)at + i) % (size_t)total] += k[i];
            right[((size_t)at + i) % (size_t)total] += k[i];
        }
    };
    auto noiseHit = [&](int at, double seconds, double low, double high, float g, float pan) {
        Wave k = NoiseBurst(seconds, low, high, 0.001, seconds * 0.3, 0.0, g, rng.Next());
        for (size_t i = 0; i < k.size() && i < (size_t)total; ++i) {
            left[((size_t)at + i) % (size_t)total] += k[i] * (1.0f - pan);
            right[((size_t)at + i) % (size_t)total] += k[i] * (1.0f + pan);
        }
    };

    const int sixteenth = framesPerBar / 16;
    for (int bar = 0; bar < s.bars; ++bar) {
        const int barAt = bar * framesPerBar;
        const int chordRoot = s.chords[(size_t)bar % s.chords.size()];
        // Pad chord over the bar.
        for (int iv : {0, third, 7}) {
            addNote(left, barAt, NoteHz(s.rootHz, chordRoot + iv), beat * 4.0, 4, 0.10f);
            addNote(right, barAt, NoteHz(s.rootHz * 1.003, chordRoot + iv), beat * 4.0, 4, 0.10f);
        }
        // Bass on eighths (reggae: on the off-beats).
        for (int e = 0; e < 8; ++e) {
            if (s.drumKind == 2 && e % 2 == 0)
                continue;
            const int semis = chordRoot - 12 + (e == 7 ? 7 : 0);
            addNote(left, barAt + e * 2 * sixteenth, NoteHz(s.rootHz, semis), beat * 0.45, 3, 0.28f);
            addNote(right, barAt + e * 2 * sixteenth, NoteHz(s.rootHz, semis), beat * 0.45, 3, 0.28f);
        }
        // Lead arpeggio on sixteenths, panned a little to the right.
        for (int x = 0; x < 16; ++x) {
            if (s.leadKind == 2 && x % 4 != 0)
                continue;
            const int semis = chordRoot + 12 + arp[(x + bar) % 8];
            const double len = s.leadKind == 2 ? beat * 0.9 : beat * 0.22;
            addNote(left, barAt + x * sixteenth, NoteHz(s.rootHz, semis), len, s.leadKind, 0.08f);
            addNote(right, barAt + x * sixteenth, NoteHz(s.rootHz, semis), len, s.leadKind, 0.13f);
        }
        // Drums.
        for (int x = 0; x < 16; ++x) {
            const int at = barAt + x * sixteenth;
            switch (s.drumKind) {
            case 0:  // rock: kick 1 and 3, snare 2 and 4, hats on eighths
                if (x == 0 || x == 8 || x == 10)
                    kick(at, 0.6f);
                if (x == 4 || x == 12)
                    noiseHit(at, 0.18, 300.0, 6000.0, 0.35f, 0.0f);
                if (x % 2 == 0)
                    noiseHit(at, 0.05, 5000.0, 10000.0, 0.10f, 0.3f);
                break;
            case 1:  // samba: busy surdo and shaker
                if (x == 0 || x == 8)
                    kick(at, 0.45f);
                if (x == 6 || x == 14)
                    kick(at, 0.6f);
                noiseHit(at, 0.04, 4000.0, 10000.0, x % 4 == 2 ? 0.14f : 0.07f, -0.3f);
                if (x == 3 || x == 7 || x == 11 || x == 13)
                    noiseHit(at, 0.08, 600.0, 5000.0, 0.18f, 0.2f);
                break;
            case 2:  // reggae one drop: kick and rim on 3
                if (x == 8) {
                    kick(at, 0.6f);
                    noiseHit(at, 0.06, 1500.0, 6000.0, 0.25f, 0.0f);
                }
                if (x % 2 == 0)
                    noiseHit(at, 0.04, 5000.0, 10000.0, 0.07f, 0.3f);
                break;
            default:  // march: kick on beats, snare rolls on the last beat
                if (x % 4 == 0)
                    kick(at, 0.55f);
                if (x >= 12 || x == 4)
                    noiseHit(at, 0.1, 300.0, 6000.0, 0.2f, 0.0f);
                break;
            }
        }
    }
    Wave stereo((size_t)total * 2);
    for (int i = 0; i < total; ++i) {
        stereo[(size_t)(2 * i)] = left[(size_t)i];
        stereo[(size_t)(2 * i + 1)] = right[(size_t)i];
    }
    Normalize(stereo, 0.8f);
    return stereo;
}

// --- External tools --------------------------------------------------------------

bool FindTool(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        if (end == std::string::npos)
            end = p.size();
        std::string full = p.substr(start, end - start) + "/" + name;
        if (access(full.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Runs a program with its arguments (no shell), output and errors silenced;
// true when it exits with 0.
bool RunTool(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

// The 16-bit mono samples of a WAV that espeak-ng wrote (at any rate,
// converted to 22,050 Hz). Empty when the file is not such a WAV.
Wave ReadSpeechWav(const std::vector<uint8_t>& bytes)
{
    Wave out;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return out;
    size_t pos = 12;
    int channels = 0, rate = 0, bits = 0;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* c = bytes.data() + pos;
        size_t size = Le32(c + 4);
        const size_t body = pos + 8;
        if (std::memcmp(c, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            channels = bytes[body + 2] | (bytes[body + 3] << 8);
            rate = (int)Le32(bytes.data() + body + 4);
            bits = bytes[body + 14] | (bytes[body + 15] << 8);
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (channels != 1 || bits != 16 || rate <= 0)
                return out;
            size = std::min(size, bytes.size() - body);
            Wave raw(size / 2);
            for (size_t i = 0; i < raw.size(); ++i)
                raw[i] = (float)(int16_t)(bytes[body + 2 * i] | (bytes[body + 2 * i + 1] << 8)) / 32768.0f;
            if (rate == kRate)
                return raw;
            const double step = (double)rate / kRate;
            const size_t n = (size_t)((double)raw.size() / step);
            out.resize(n);
            for (size_t i = 0; i < n; ++i) {
                const double x = (double)i * step;
                const size_t k = (size_t)x;
                const float f = (float)(x - (double)k);
                const float a = raw[std::min(k, raw.size() - 1)], b = raw[std::min(k + 1, raw.size() - 1)];
                out[i] = a + (b - a) * f;
            }
            return out;
        }
        pos = body + size + (size & 1);
    }
    return out;
}

// Cuts the silence around speech, keeping a little air.
Wave TrimSilence(const Wave& w)
{
    const float threshold = 0.01f;
    size_t a = 0, b = w.size();
    while (a < b && std::fabs(w[a]) < threshold)
        ++a;
    while (b > a && std::fabs(w[b - 1]) < threshold)
        --b;
    const size_t pad = (size_t)Frames(0.02);
    a = a > pad ? a - pad : 0;
    b = std::min(w.size(), b + pad);
    return Wave(w.begin() + (long)a, w.begin() + (long)b);
}

// Pitch (and pace) shifted by `factor` by resampling: 1.06 is higher and quicker.
Wave Shift(const Wave& w, double factor)
{
    if (w.empty() || std::fabs(factor - 1.0) < 1e-6)
        return w;
    const size_t n = (size_t)((double)w.size() / factor);
    Wave out(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = (double)i * factor;
        const size_t k = (size_t)x;
        const float f = (float)(x - (double)k);
        const float a = w[std::min(k, w.size() - 1)], b = w[std::min(k + 1, w.size() - 1)];
        out[i] = a + (b - a) * f;
    }
    return out;
}

uint64_t Fnv1a(const std::string& s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Speaks texts with espeak-ng into the cache folder, several at once; the
// recordings already in the cache are reused.
class SpeechCache {
public:
    explicit SpeechCache(std::string dir) : m_dir(std::move(dir)) {}

    // The cache file of a text with a voice and speed.
    std::string PathOf(const std::string& text, const std::string& voice, int speed, int pitch) const
    {
        char name[64];
        std::snprintf(name, sizeof(name), "%016llx.wav",
                      (unsigned long long)Fnv1a(voice + "|" + std::to_string(speed) + "|" + std::to_string(pitch) +
                                                "|" + text));
        return m_dir + name;
    }

    void Want(const std::string& text, const std::string& voice = "en", int speed = 175, int pitch = 50)
    {
        const std::string path = PathOf(text, voice, speed, pitch);
        if (m_wanted.insert(path).second && !FileExists(path))
            m_jobs.push_back({text, voice, speed, pitch, path});
    }

    // Runs the missing recordings; false when one failed. Texts are spoken
    // in batches, one espeak-ng run each with long breaks between the texts,
    // and the recording is cut at those breaks; a batch whose cut does not
    // give one piece per text is spoken again text by text.
    bool Run()
    {
        std::vector<std::vector<size_t>> batches;
        for (size_t i = 0; i < m_jobs.size(); ++i) {
            if (batches.empty() || batches.back().size() >= kBatch || m_jobs[batches.back()[0]].voice != m_jobs[i].voice ||
                m_jobs[batches.back()[0]].speed != m_jobs[i].speed || m_jobs[batches.back()[0]].pitch != m_jobs[i].pitch)
                batches.emplace_back();
            batches.back().push_back(i);
        }
        std::atomic<size_t> next{0};
        std::atomic<bool> ok{true};
        std::mutex m;
        std::string failed;
        auto worker = [&]() {
            for (;;) {
                const size_t b = next++;
                if (b >= batches.size())
                    return;
                if (SpeakBatch(batches[b], b))
                    continue;
                m_singly += batches[b].size();
                for (size_t i : batches[b]) {
                    if (!SpeakOne(m_jobs[i])) {
                        ok = false;
                        std::lock_guard<std::mutex> lock(m);
                        failed = m_jobs[i].text;
                    }
                }
            }
        };
        const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back(worker);
        for (std::thread& t : pool)
            t.join();
        if (!ok)
            std::fprintf(stderr, "gendata: espeak-ng failed to speak \"%s\"\n", failed.c_str());
        m_spoken = m_jobs.size();
        m_jobs.clear();
        return ok;
    }

    // The trimmed recording of a text (spoken by Run).
    Wave Get(const std::string& text, const std::string& voice = "en", int speed = 175, int pitch = 50) const
    {
        std::vector<uint8_t> bytes;
        if (!ReadFile(PathOf(text, voice, speed, pitch), bytes))
            return Wave();
        return TrimSilence(ReadSpeechWav(bytes));
    }

    size_t Spoken() const { return m_spoken; }
    size_t SpokenSingly() const { return m_singly; }

    // Removes recordings of texts no longer wanted (after a change of texts).
    void Prune() const
    {
        DIR* d = opendir(m_dir.c_str());
        if (!d)
            return;
        std::vector<std::string> stale;
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() == 20 && name.compare(16, 4, ".wav") == 0 &&
                name.find_first_not_of("0123456789abcdef") == 16 && !m_wanted.count(m_dir + name))
                stale.push_back(m_dir + name);
        }
        closedir(d);
        for (const std::string& path : stale)
            std::remove(path.c_str());
    }

private:
    struct Job {
        std::string text, voice;
        int speed, pitch;
        std::string path;
    };
    static constexpr size_t kBatch = 100;

    static bool SpeakOne(const Job& j)
    {
        const std::string tmp = j.path + ".part";
        return RunTool({"espeak-ng", "-v", j.voice, "-s", std::to_string(j.speed), "-p", std::to_string(j.pitch), "-w",
                        tmp, j.text}) &&
               std::rename(tmp.c_str(), j.path.c_str()) == 0;
    }

    static std::string XmlEscape(const std::string& s)
    {
        std::string out;
        for (char c : s) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        return out;
    }

    bool SpeakBatch(const std::vector<size_t>& batch, size_t index) const
    {
        const Job& first = m_jobs[batch[0]];
        const std::string base = m_dir + "batch" + std::to_string(index);
        std::string ssml = "<speak>";
        for (size_t i : batch)
            ssml += XmlEscape(m_jobs[i].text) + "<break time=\"1500ms\"/>";
        ssml += "</speak>\n";
        {
            FILE* f = std::fopen((base + ".ssml").c_str(), "wb");
            if (!f)
                return false;
            std::fputs(ssml.c_str(), f);
            std::fclose(f);
        }
        const bool spoken = RunTool({"espeak-ng", "-m", "-v", first.voice, "-s", std::to_string(first.speed), "-p",
                                     std::to_string(first.pitch), "-w", base + ".wav", "-f", base + ".ssml"});
        std::remove((base + ".ssml").c_str());
        std::vector<uint8_t> bytes;
        const bool read = spoken && ReadFile(base + ".wav", bytes);
        std::remove((base + ".wav").c_str());
        if (!read)
            return false;
        const Wave all = ReadSpeechWav(bytes);
        // Pieces of sound separated by at least 0.9 s of silence.
        std::vector<std::pair<size_t, size_t>> pieces;
        const size_t gap = (size_t)Frames(0.9);
        size_t quiet = 0, pieceStart = 0, lastLoud = 0;
        bool inPiece = false;
        for (size_t i = 0; i < all.size(); ++i) {
            if (std::fabs(all[i]) >= 0.01f) {
                if (!inPiece) {
                    pieceStart = i;
                    inPiece = true;
                } else if (quiet >= gap) {
                    pieces.push_back({pieceStart, lastLoud + 1});
                    pieceStart = i;
                }
                lastLoud = i;
                quiet = 0;
            } else {
                ++quiet;
            }
        }
        if (inPiece)
            pieces.push_back({pieceStart, lastLoud + 1});
        if (pieces.size() != batch.size()) {
            if (std::getenv("TOLVANE_GEN_TIMES"))
                std::printf("gendata: sound: batch from \"%s\": %zu pieces for %zu texts\n", first.text.c_str(),
                            pieces.size(), batch.size());
            return false;
        }
        // Each piece must be about as long as its text (a misplaced cut would
        // give a name the length of its neighbour's).
        for (size_t k = 0; k < batch.size(); ++k) {
            const double seconds = (double)(pieces[k].second - pieces[k].first) / kRate;
            // Digits are read as whole words.
            const std::string& text = m_jobs[batch[k]].text;
            const size_t digits = (size_t)std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
            const double chars = (double)(std::max<size_t>(3, text.size()) + 4 * digits);
            if (seconds < 0.1 || seconds / chars > 0.3 || seconds / chars < 0.015) {
                if (std::getenv("TOLVANE_GEN_TIMES"))
                    std::printf("gendata: sound: \"%s\" cut to %.2f s\n", m_jobs[batch[k]].text.c_str(), seconds);
                return false;
            }
        }
        const size_t pad = (size_t)Frames(0.05);
        for (size_t k = 0; k < batch.size(); ++k) {
            const size_t a = pieces[k].first > pad ? pieces[k].first - pad : 0;
            const size_t b = std::min(all.size(), pieces[k].second + pad);
            const Wave piece(all.begin() + (long)a, all.begin() + (long)b);
            const std::string& path = m_jobs[batch[k]].path;
            const std::string tmp = path + ".part";
            if (!tools::WriteWavFile(tmp, tools::MakePcm16Wav(ToPcm(piece), 1, kRate)) ||
                std::rename(tmp.c_str(), path.c_str()) != 0)
                return false;
        }
        return true;
    }

    std::string m_dir;
    std::set<std::string> m_wanted;
    std::vector<Job> m_jobs;
    size_t m_spoken = 0;
    std::atomic<size_t> m_singly{0};
};

// --- The archive's contents -------------------------------------------------------

class PackBuilder {
public:
    explicit PackBuilder(tools::SoundPackWriter& pack) : m_pack(pack) {}

    // Short effects as 16-bit PCM.
    void AddPcm(int id, Wave w)
    {
        if (w.empty() || !Valid(id))
            return;
        m_pack.AddStored(std::string(kcSFXFiles[id]) + ".wav", tools::MakePcm16Wav(ToPcm(w), 1, kRate));
        m_have.insert(id);
    }
    // Longer mono sounds (crowd, speech) as IMA ADPCM.
    void AddIma(int id, Wave w)
    {
        if (w.empty() || !Valid(id))
            return;
        m_pack.AddStored(std::string(kcSFXFiles[id]) + ".wav", tools::MakeImaWav(ToPcm(w), 1, kRate, kImaBlockMono));
        m_have.insert(id);
    }
    void AddImaStereo(int id, const Wave& interleaved)
    {
        if (interleaved.empty() || !Valid(id))
            return;
        m_pack.AddStored(std::string(kcSFXFiles[id]) + ".wav",
                         tools::MakeImaWav(ToPcm(interleaved), 2, kRate, kImaBlockStereo));
        m_have.insert(id);
    }
    bool Has(int id) const { return m_have.count(id) != 0; }
    size_t Count() const { return m_have.size(); }

private:
    bool Valid(int id) const { return id >= 0 && id < kSoundIdCount && !IsBlockedSoundId(id) && !Has(id); }
    tools::SoundPackWriter& m_pack;
    std::set<int> m_have;
};

void AddEffects(PackBuilder& p)
{
    for (int i = 0; i < 5; ++i)  // ball reception 8..12
        p.AddPcm(8 + i, Thud(0.22, 105.0 + 12.0 * i, 0.045 + 0.006 * i, 0.5f, 0.6f + 0.05f * i, 100u + (uint32_t)i));
    {
        Wave w = Thud(0.3, 90.0, 0.06, 0.3f, 0.5f, 120);
        MixInto(w, NoiseBurst(0.25, 200.0, 1500.0, 0.005, 0.06, 0.0, 0.35f, 121), 0);
        p.AddPcm(13, w);  // catch
    }
    p.AddPcm(14, Thud(0.2, 175.0, 0.035, 0.8f, 0.6f, 140));                          // header
    p.AddPcm(15, Post(150));                                                          // post
    p.AddPcm(16, NoiseBurst(0.9, 1500.0, 7000.0, 0.04, 0.25, 22.0, 0.7f, 160));       // net
    p.AddPcm(17, Thud(0.25, 135.0, 0.06, 0.9f, 0.7f, 170));                          // pass high
    p.AddPcm(18, Thud(0.25, 100.0, 0.06, 0.7f, 0.65f, 180));                         // pass low
    {
        Wave w = Thud(0.5, 65.0, 0.12, 0.5f, 0.7f, 190);
        MixInto(w, NoiseBurst(0.45, 300.0, 3000.0, 0.02, 0.12, 0.0, 0.4f, 191), Frames(0.03));
        p.AddPcm(19, w);  // player falls
    }
    for (int i = 0; i < 2; ++i) {  // shots 20 high, 21 low
        Wave w = Thud(0.35, i == 0 ? 125.0 : 88.0, 0.08, 1.0f, 0.9f, 200u + (uint32_t)i);
        MixInto(w, NoiseBurst(0.3, 800.0, 5000.0, 0.08, 0.08, 0.0, 0.25f, 210u + (uint32_t)i), Frames(0.02));
        p.AddPcm(20 + i, w);
    }
    {
        Wave w = NoiseBurst(0.45, 150.0, 2500.0, 0.03, 0.15, 40.0, 0.55f, 220);
        MixInto(w, Thud(0.3, 80.0, 0.08, 0.4f, 0.5f, 221), Frames(0.05));
        p.AddPcm(22, w);  // tackle
    }
    // Whistles 23..28: foul (big), end, kick-off, foul, half time, out.
    p.AddPcm(23, Whistle({{0.35, 0.08}, {0.9, 0.0}}, 2850.0, 230));
    p.AddPcm(24, Whistle({{0.4, 0.15}, {0.4, 0.15}, {1.1, 0.0}}, 2800.0, 240));
    p.AddPcm(25, Whistle({{0.65, 0.0}}, 2900.0, 250));
    p.AddPcm(26, Whistle({{0.32, 0.0}}, 2950.0, 260));
    p.AddPcm(27, Whistle({{0.45, 0.15}, {0.9, 0.0}}, 2800.0, 270));
    p.AddPcm(28, Whistle({{0.18, 0.06}, {0.18, 0.0}}, 3000.0, 280));
    // Goal jingles and the vuvuzela.
    p.AddPcm(82, Notes({{523.25, 0.12}, {659.25, 0.12}, {783.99, 0.12}, {1046.5, 0.5}}, 0.2, 0.6f));
    p.AddPcm(83, Notes({{659.25, 0.2}, {622.25, 0.2}, {587.33, 0.2}, {554.37, 0.6}}, 0.2, 0.55f));
    p.AddIma(84, Vuvuzela(2.5, 840));
    // Menu sounds 372..379.
    p.AddPcm(372, Notes({{880.0, 0.05}, {660.0, 0.07}}, 0.03, 0.5f));
    p.AddPcm(373, Notes({{1500.0, 0.025}}, 0.01, 0.35f));
    p.AddPcm(374, Notes({{660.0, 0.05}, {990.0, 0.08}}, 0.03, 0.5f));
    p.AddPcm(375, Notes({{523.25, 0.05}, {659.25, 0.05}, {783.99, 0.08}}, 0.03, 0.5f));
    p.AddPcm(376, Notes({{523.25, 0.08}, {659.25, 0.08}, {783.99, 0.08}, {1046.5, 0.4}}, 0.1, 0.6f));
    p.AddPcm(377, Notes({{783.99, 0.06}, {1046.5, 0.12}}, 0.05, 0.5f));
    p.AddPcm(378, Chord({523.25, 659.25, 783.99, 1046.5}, 0.45, 0.6f));
    p.AddPcm(379, Notes({{783.99, 0.06}, {523.25, 0.1}}, 0.03, 0.5f));
}

// The crowd sits under the commentary: its bed some 8 dB below a spoken
// phrase in the speech band, its chants and reactions rising above the bed
// without burying the voice.
void AddCrowd(PackBuilder& p)
{
    const float quiet = 0.011f, busy = 0.024f;
    constexpr float kChantPeak = 0.3f, kReactionPeak = 0.5f;
    // The four chained segments: their lengths are the crowd timer's frames / 30.
    p.AddImaStereo(49, CrowdBed(70.0 / 30.0, {busy, busy, 0.7f, 0.7f, 0.0f, 0.5, 0.3}, 490, 2));
    p.AddImaStereo(78, CrowdBed(101.0 / 30.0, {quiet, quiet, 0.3f, 0.3f, 0.0f, 0.5, 0.3}, 780, 2));
    p.AddImaStereo(81, CrowdBed(119.0 / 30.0, {quiet, busy, 0.3f, 0.7f, 0.3f, 0.8, 0.25}, 810, 2));
    p.AddImaStereo(29, CrowdBed(116.0 / 30.0, {busy, quiet, 0.7f, 0.3f, 0.0f, 0.5, 0.3}, 290, 2));
    auto chant = [](Wave w) {
        Normalize(w, kChantPeak);
        return w;
    };
    // Reactions.
    p.AddIma(48, chant(Chant(3.0, 110.0, 0.5, {0, -1}, {3, 3}, 0.05f, 480)));  // booing: a low "oo"
    auto swell = [](Wave w) {
        Normalize(w, kReactionPeak);
        EdgeFades(w, 2, 0.05);
        return w;
    };
    for (int i = 0; i < 3; ++i)
        p.AddImaStereo(69 + i,
                       swell(CrowdBed(2.5 + 0.3 * i, {0.08f, 0.05f, 0.9f, 0.6f, 1.6f, 0.25, 0.2}, 690u + (uint32_t)i, 2)));
    for (int i = 0; i < 2; ++i)
        p.AddImaStereo(72 + i, swell(CrowdBed(2.2, {0.06f, 0.12f, 0.5f, 0.95f, 0.8f, 0.85, 0.2}, 720u + (uint32_t)i, 2)));
    p.AddIma(74, chant(Chant(6.0, 196.0, 3.0, {0, 0, 2, 0, 4, 99}, {2, 4, 2, 4, 0, 0}, 0.06f, 740)));
    p.AddIma(75, chant(Chant(6.0, 174.6, 2.5, {0, 4, 7, 4, 0, 99}, {0, 0, 2, 2, 1, 1}, 0.06f, 750)));
    for (int i = 0; i < 2; ++i)  // groans
        p.AddIma(76 + i, chant(Chant(1.8, 150.0 - 10.0 * i, 0.6, {0, -3}, {2, 3}, 0.07f, 760u + (uint32_t)i)));
    for (int i = 0; i < 2; ++i)  // goal roars
        p.AddImaStereo(79 + i, swell(CrowdBed(4.0, {0.08f, 0.07f, 1.0f, 0.7f, 2.0f, 0.2, 0.35}, 790u + (uint32_t)i, 2)));
    // Ambience of a country (30..47) and the club chants (50..68): a chant
    // with its own tune and tempo over a busy bed.
    for (int id = 30; id <= 68; ++id) {
        if (id == 48 || id == 49)
            continue;
        Rng r((uint32_t)id * 7919u);
        std::vector<int> tune, vowels;
        const int len = 6 + (int)(r.Next() % 5);
        const int scale[] = {0, 2, 4, 5, 7, 9, 12};
        for (int k = 0; k < len; ++k) {
            tune.push_back(k == len - 1 ? 99 : scale[r.Next() % 7]);
            vowels.push_back((int)(r.Next() % 5));
        }
        const double base = 150.0 + 60.0 * r.Unit();
        const double rate = 2.0 + 1.5 * r.Unit();
        p.AddIma(id, chant(Chant(id < 48 ? 7.0 : 6.0, base, rate, tune, vowels, 0.07f, (uint32_t)id * 31u)));
    }
}

const Style kStyles[8] = {
    {132.0, 164.81, {0, 5, 7, 5}, false, 0, 0, 8, 1000},     // intro rock (E)
    {118.0, 146.83, {0, 7, 9, 5}, false, 2, 3, 8, 1001},     // intro world cup (D), march
    {112.0, 196.00, {0, 9, 5, 7}, false, 1, 0, 8, 1002},     // menu (G)
    {100.0, 220.00, {0, 5, 3, 7}, true, 1, 3, 4, 1003},      // team formation (A minor)
    {120.0, 174.61, {0, 9, 5, 7, 0, 5, 7, 7}, false, 0, 0, 8, 1004},  // title (F)
    {104.0, 196.00, {0, 5, 7, 0}, false, 1, 1, 8, 1005},     // victory samba
    {76.0, 164.81, {0, 5, 0, 7}, false, 1, 2, 4, 1006},      // victory reggae
    {140.0, 146.83, {0, 5, 7, 7}, false, 2, 0, 8, 1007},     // victory rock
};

// Minute ordinal as espeak reads it ("21st" is read "twenty-first").
std::string MinuteText(const std::string& name)
{
    const std::string prefix = "vfx_current_time_";
    std::string rest = name.substr(prefix.size());
    const bool mark = rest.size() > 5 && rest.compare(rest.size() - 5, 5, "_mark") == 0;
    if (mark)
        rest.resize(rest.size() - 5);
    if (rest == "last")
        return "the last minute";
    return mark ? "in the " + rest + " minute" : rest + " minute";
}

std::string Words(const std::string& name, size_t prefixLen)
{
    std::string s = name.substr(prefixLen);
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

struct SpeechItem {
    int id;
    std::string text;
    double shift;  // pitch factor of the intonation
    float gain;
};

std::vector<SpeechItem> CommentaryItems()
{
    std::vector<SpeechItem> items;
    for (int id = kSndMinuteFirst; id <= kSndMinuteLast; ++id)
        items.push_back({id, MinuteText(kcSFXFiles[id]), 1.0, 0.8f});
    for (int d = 18; d <= 40; ++d) {
        const int id = kSndDistanceFirst + 2 * (d - 18);
        items.push_back({id, std::to_string(d) + " metres", 1.0, 0.8f});
        items.push_back({id + 1, "from " + std::to_string(d) + " metres", 1.0, 0.8f});
    }
    for (int n = 0; n <= 40; ++n) {
        items.push_back({kSndScoreFirst + 2 * n, std::to_string(n), 1.07, 0.85f});
        items.push_back({kSndScoreFirst + 2 * n + 1, std::to_string(n), 0.94, 0.75f});
    }
    static const double kIntonation[3] = {1.0, 1.06, 0.94};
    for (int r = 0; r < kNameListRows; ++r) {
        const int k = kcNameIndexList[r];
        items.push_back({kSurnameSoundBase + k, kcSurnameSpeech[r], kIntonation[k % 3], 0.8f});
    }
    for (int id = kSndPositionFirst; id <= kSndPositionLast; ++id) {
        std::string name = kcSFXFiles[id];
        const bool up = name.size() > 3 && name.compare(name.size() - 3, 3, "_up") == 0;
        if (up)
            name.resize(name.size() - 3);
        items.push_back({id, Words(name, 4), up ? 1.08 : 1.0, 0.8f});
    }
    for (int id = kSndStadiumFirst; id <= kSndStadiumLast; ++id)
        items.push_back({id, Words(kcSFXFiles[id], 12), 1.0, 0.8f});
    static const double kDelivery[5] = {1.0, 1.06, 0.94, 1.12, 0.97};
    static const float kDeliveryGain[5] = {0.8f, 0.8f, 0.75f, 0.95f, 0.8f};
    for (int r = 0; r < kTeamNameListRows; ++r)
        items.push_back({kTeamSoundBase + r, kcTeamSpeech[r / kTeamVariants], kDelivery[r % kTeamVariants],
                         kDeliveryGain[r % kTeamVariants]});
    for (int id = kSndPhraseFirst; id <= kSndPhraseLast; ++id) {
        const std::string text = PhraseSpeech(id);
        const bool shout = text.find('!') != std::string::npos;
        items.push_back({id, text, shout ? 1.08 : 1.0, shout ? 0.95f : 0.8f});
    }
    return items;
}

// Writes a 16-bit WAV of interleaved samples for an encoder; false on failure.
bool WriteTempWav(const std::string& path, const Wave& w, int channels, int rate)
{
    return tools::WriteWavFile(path, tools::MakePcm16Wav(ToPcm(w), channels, rate));
}

// Linear resampling of interleaved stereo to another rate.
Wave ResampleStereo(const Wave& w, int toRate)
{
    const size_t frames = w.size() / 2;
    const double step = (double)kRate / toRate;
    const size_t n = (size_t)((double)frames / step);
    Wave out(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const double x = (double)i * step;
        const size_t k = std::min((size_t)x, frames - 1), k1 = std::min(k + 1, frames - 1);
        const float f = (float)(x - (double)k);
        for (size_t c = 0; c < 2; ++c)
            out[2 * i + c] = w[2 * k + c] + (w[2 * k1 + c] - w[2 * k + c]) * f;
    }
    return out;
}

// An interactive-music piece for the engine's native decoder: an intro
// segment and two loops, in a "menu" and a "match" state joined by a
// cross-fading rule.
std::vector<uint8_t> InteractiveMusic(const Wave& a, const Wave& b)
{
    tools::MrvnWriter w(tools::MrvnWriter::kFormatImaAdpcm, 2, kRate);
    const std::vector<int16_t> pa = ToPcm(a), pb = ToPcm(b);
    const int32_t framesA = (int32_t)(pa.size() / 2);
    const int intro = w.AddSegment(pa, {0, framesA / 2});
    const int loopA = w.AddSegment(pa);
    const int loopB = w.AddSegment(pb);
    const int menu = w.AddPlaylist(0, 1);
    const int gm = w.AddGroup(menu, 0, 0, 1, -1);
    w.AddElement(menu, gm, intro);
    w.AddElement(menu, gm, loopA, 0, 0, -1);
    const int match = w.AddPlaylist(0, 1);
    const int gx = w.AddGroup(match, 0, 0, 1, -1);
    w.AddElement(match, gx, loopB, 0, 0, -1);
    w.AddState("menu", menu);
    w.AddState("match", match);
    tools::MrvnRule fade;
    fade.sync = 0;
    fade.fadeIn = 1.0f;
    fade.fadeInEnd = 1.0f;
    fade.fadeOut = 1.0f;
    const int r = w.AddRule(fade);
    // Both states come back (menu -> match -> menu): each transition restarts
    // the playlist it enters.
    w.SetTransition(0, 1, r, true);
    w.SetTransition(1, 0, r, true);
    return w.Build();
}

bool GenSound(gendata::GenContext& ctx)
{
    const auto started = std::chrono::steady_clock::now();
    auto lap = [&](const char* what) {
        if (std::getenv("TOLVANE_GEN_TIMES"))
            std::printf("gendata: sound: %s at %.2f s\n", what,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    };
    for (const char* tool : {"espeak-ng", "oggenc", "mpcenc"}) {
        if (!FindTool(tool)) {
            std::fprintf(stderr,
                         "gendata: sound: the program \"%s\" is missing (scripts/deps installs espeak-ng, "
                         "vorbis-tools and musepack-tools)\n",
                         tool);
            return false;
        }
    }
    // The cache sits beside the data directory (in the build folder), so the
    // data directory itself holds only what the game reads.
    std::string cacheDir = ctx.outDir;
    while (cacheDir.size() > 1 && cacheDir.back() == '/')
        cacheDir.pop_back();
    cacheDir += ".soundcache/";
    if (mkdir(cacheDir.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "gendata: sound: cannot create %s: %s\n", cacheDir.c_str(), std::strerror(errno));
        return false;
    }

    tools::SoundPackWriter pack;
    PackBuilder p(pack);

    // Music: the game plays the WAV files; Ogg Vorbis and Musepack copies
    // serve the engine's other decoders.
    std::vector<Wave> music;
    for (int id = kSndMusicFirst; id <= kSndMusicLast; ++id) {
        music.push_back(RenderMusic(kStyles[id]));
        p.AddImaStereo(id, music.back());
    }
    lap("music rendered");
    for (int id = kSndMusicFirst; id <= kSndMusicLast; ++id) {
        const std::string base = cacheDir + kcSFXFiles[id];
        const std::string wav = base + ".tmp.wav", ogg = base + ".ogg";
        if (!WriteTempWav(wav, music[(size_t)id], 2, kRate) ||
            !RunTool({"oggenc", "-Q", "-q", "0", "--serial", std::to_string(1000 + id), "-o", ogg, wav})) {
            std::fprintf(stderr, "gendata: sound: oggenc failed on %s\n", wav.c_str());
            return false;
        }
        std::remove(wav.c_str());
        std::vector<uint8_t> bytes;
        if (!ReadFile(ogg, bytes))
            return false;
        pack.AddStored(std::string(kcSFXFiles[id]) + ".ogg", bytes);
    }
    {
        // mpcenc takes 44.1 kHz input only (among the rates we have).
        const int title = 4;
        const std::string base = cacheDir + kcSFXFiles[title];
        const std::string wav = base + ".44k.wav", mpc = base + ".mpc";
        std::remove(mpc.c_str());
        if (!WriteTempWav(wav, ResampleStereo(music[title], 44100), 2, 44100) ||
            !RunTool({"mpcenc", "--silent", "--overwrite", "--quality", "3", wav, mpc})) {
            std::fprintf(stderr, "gendata: sound: mpcenc failed on %s\n", wav.c_str());
            return false;
        }
        std::remove(wav.c_str());
        std::vector<uint8_t> bytes;
        if (!ReadFile(mpc, bytes))
            return false;
        pack.AddStored(std::string(kcSFXFiles[title]) + ".mpc", bytes);
    }
    lap("music encoded");
    pack.AddStored("m_interactive.mvn", InteractiveMusic(music[2], music[3]));

    AddEffects(p);
    AddCrowd(p);
    lap("effects and crowd");

    // Commentary.
    const std::vector<SpeechItem> items = CommentaryItems();
    SpeechCache speech(cacheDir);
    for (const SpeechItem& it : items) {
        if (!IsBlockedSoundId(it.id) && !it.text.empty())
            speech.Want(it.text);
    }
    if (!speech.Run())
        return false;
    speech.Prune();
    lap("speech recorded");
    for (const SpeechItem& it : items) {
        if (p.Has(it.id) || IsBlockedSoundId(it.id))
            continue;
        Wave w = speech.Get(it.text);
        if (w.empty()) {
            std::fprintf(stderr, "gendata: sound: no recording of \"%s\" (id %d)\n", it.text.c_str(), it.id);
            return false;
        }
        w = Shift(w, it.shift);
        Normalize(w, it.gain);
        EdgeFades(w, 1);
        p.AddIma(it.id, std::move(w));
    }

    lap("speech encoded");
    std::string err;
    if (!pack.Write(ctx.outDir + "sound.pack", &err)) {
        std::fprintf(stderr, "gendata: sound: cannot write sound.pack: %s\n", err.c_str());
        return false;
    }
    std::printf("gendata: sound.pack: %zu sound ids, %zu entries, %zu texts spoken now (%zu one by one)\n", p.Count(),
                pack.Count(), speech.Spoken(), speech.SpokenSingly());
    return true;
}

gendata::StepRegistrar reg("sound", 500, GenSound);

}  // namespace
