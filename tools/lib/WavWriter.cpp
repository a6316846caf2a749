/*
 * Turns 16-bit samples into complete RIFF/WAVE byte vectors, as linear PCM or IMA ADPCM. The Make
 * functions build the payloads, wrap each one with WavChunk and join them with WavRiff;
 * WriteWavFile then puts the bytes on disk. For ADPCM, ImaEncode walks the samples block by block
 * and calls EncodeSample for each code, which must happen in playing order because each call moves
 * the channel's state. That state is local to one ImaEncode call.
 */
#include "tools/lib/WavWriter.h"

#include <cstdio>
#include <cstring>

#include "tools/lib/LittleEndian.h"

namespace tools {

namespace {

// The IMA ADPCM tables of the published standard.
const int kImaIndexAdjust[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
const int kImaSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// The state a decoder would have at the same point. `index` stays within 0-88, so it can be used
// on the step table without a check.
struct ImaChannel {
    int predictor = 0;
    int index = 0;
};

// Chooses the code for `sample` and moves the channel state exactly as a
// decoder will.
unsigned EncodeSample(ImaChannel& ch, int sample)
{
    const int step = kImaSteps[ch.index];
    int diff = sample - ch.predictor;
    unsigned code = 0;
    // Bit 3 holds the sign; the rest works on the magnitude.
    if (diff < 0) {
        code = 8;
        diff = -diff;
    }
    // Compares the difference with the step, its half and its quarter, taking off each part that
    // fits. With step 16 (index 8), predictor 0 and sample 30, all three fit and the code is 7.
    int s = step;
    if (diff >= s) {
        code |= 4;
        diff -= s;
    }
    s >>= 1;
    if (diff >= s) {
        code |= 2;
        diff -= s;
    }
    s >>= 1;
    if (diff >= s) code |= 1;

    // Rebuilt from the code bits alone, as a decoder has nothing else. In the example this is 2 +
    // 16 + 8 + 4 = 30. Any rounding error stays in the predictor, so the next difference corrects
    // it instead of letting errors add up.
    int delta = step >> 3;
    if (code & 4) delta += step;
    if (code & 2) delta += step >> 1;
    if (code & 1) delta += step >> 2;
    int p = (code & 8) ? ch.predictor - delta : ch.predictor + delta;
    if (p > 32767) p = 32767;
    if (p < -32768) p = -32768;
    ch.predictor = p;
    // Large codes raise the step and small ones lower it: code 7 at index 8 moves to 16.
    int index = ch.index + kImaIndexAdjust[code];
    ch.index = index < 0 ? 0 : (index > 88 ? 88 : index);
    return code;
}

}  // namespace

std::vector<uint8_t> WavChunk(const char* id, const std::vector<uint8_t>& payload)
{
    // Exactly four characters are read, so a shorter id must be padded with spaces, as in "fmt ".
    std::vector<uint8_t> out(id, id + 4);
    PutLE32(out, (uint32_t)payload.size());
    out.insert(out.end(), payload.begin(), payload.end());
    // The pad byte keeps the next chunk at an even offset and is not counted in the size field: 5
    // payload bytes make a 14-byte chunk with size 5.
    if (payload.size() & 1) out.push_back(0);
    return out;
}

std::vector<uint8_t> WavRiff(const std::vector<std::vector<uint8_t>>& chunks)
{
    // Starts with the 4 bytes of "WAVE"; "RIFF" and the size field itself do not count. The chunks
    // must already carry their headers and pad bytes.
    size_t size = 4;
    for (const auto& c : chunks) size += c.size();
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    PutLE32(out, (uint32_t)size);
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

std::vector<uint8_t> WavFmtPcm(int channels, int sampleRate, int bitsPerSample)
{
    std::vector<uint8_t> out;
    const int blockAlign = channels * (bitsPerSample / 8);
    PutLE16(out, 1);
    PutLE16(out, (uint32_t)channels);
    PutLE32(out, (uint32_t)sampleRate);
    // Bytes per second: 2 channels of 16 bits at 44,100 Hz give a block of 4 bytes and 176,400.
    PutLE32(out, (uint32_t)(sampleRate * blockAlign));
    PutLE16(out, (uint32_t)blockAlign);
    PutLE16(out, (uint32_t)bitsPerSample);
    return out;
}

int ImaSamplesPerBlock(int channels, int blockAlign)
{
    if (channels <= 0 || blockAlign <= 4 * channels) return 0;
    // Each data byte holds two codes, and the header supplies one more frame. One channel with
    // 256-byte blocks gives 252 * 2 + 1 = 505.
    return (blockAlign - 4 * channels) * 2 / channels + 1;
}

std::vector<uint8_t> WavFmtIma(int channels, int sampleRate, int blockAlign)
{
    std::vector<uint8_t> out;
    const int spb = ImaSamplesPerBlock(channels, blockAlign);
    PutLE16(out, 17);
    PutLE16(out, (uint32_t)channels);
    PutLE32(out, (uint32_t)sampleRate);
    // The product is taken in 64 bits because it can pass 32. For 44,100 Hz, 256-byte blocks and
    // 505 frames it gives 22,355.
    PutLE32(out, spb > 0 ? (uint32_t)((long long)sampleRate * blockAlign / spb) : 0);
    PutLE16(out, (uint32_t)blockAlign);
    PutLE16(out, 4);
    PutLE16(out, 2);  // extra bytes
    PutLE16(out, (uint32_t)spb);
    return out;
}

std::vector<uint8_t> WavFact(uint32_t frames)
{
    std::vector<uint8_t> out;
    PutLE32(out, frames);
    return out;
}

std::vector<uint8_t> WavPcm16Bytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples) PutLE16(out, (uint16_t)s);
    return out;
}

std::vector<uint8_t> ImaEncode(const std::vector<int16_t>& samples, int channels, int blockAlign)
{
    // A block is the headers plus whole groups of 4 bytes per channel.
    if (channels < 1 || channels > 8 || blockAlign <= 4 * channels || (blockAlign - 4 * channels) % (4 * channels))
        return {};
    // Samples after the last whole frame are dropped.
    const size_t frames = samples.size() / (size_t)channels;
    const int spb = ImaSamplesPerBlock(channels, blockAlign);
    const int groups = (blockAlign - 4 * channels) / (4 * channels);
    std::vector<uint8_t> out;
    std::vector<ImaChannel> state((size_t)channels);
    auto sampleAt = [&](size_t frame, int c) -> int {
        if (frames == 0) return 0;
        if (frame >= frames) frame = frames - 1;
        return samples[frame * (size_t)channels + (size_t)c];
    };
    for (size_t first = 0; first < frames; first += (size_t)spb) {
        for (int c = 0; c < channels; ++c) {
            // Each block restarts from its exact first sample, but the step index runs on from the
            // block before. Both go in the header, so a block can be decoded without its
            // predecessors.
            state[(size_t)c].predictor = sampleAt(first, c);
            PutLE16(out, (uint16_t)(int16_t)state[(size_t)c].predictor);
            out.push_back((uint8_t)state[(size_t)c].index);
            out.push_back(0);
        }
        for (int g = 0; g < groups; ++g) {
            for (int c = 0; c < channels; ++c) {
                for (int b = 0; b < 4; ++b) {
                    // In the first block, group 1 and byte 2 give 1 + 8 + 4 = 13, so the byte
                    // holds frames 13 and 14. The earlier frame goes in the low half and must be
                    // encoded first.
                    const size_t f = first + 1 + (size_t)g * 8 + (size_t)b * 2;
                    unsigned lo = EncodeSample(state[(size_t)c], sampleAt(f, c));
                    unsigned hi = EncodeSample(state[(size_t)c], sampleAt(f + 1, c));
                    out.push_back((uint8_t)(lo | (hi << 4)));
                }
            }
        }
    }
    return out;
}

std::vector<uint8_t> MakePcm16Wav(const std::vector<int16_t>& samples, int channels, int sampleRate)
{
    return WavRiff({WavChunk("fmt ", WavFmtPcm(channels, sampleRate, 16)), WavChunk("data", WavPcm16Bytes(samples))});
}

std::vector<uint8_t> MakeImaWav(const std::vector<int16_t>& samples, int channels, int sampleRate, int blockAlign)
{
    std::vector<uint8_t> data = ImaEncode(samples, channels, blockAlign);
    // Samples without any block mean refused arguments or less than one whole frame.
    if (data.empty() && !samples.empty()) return {};
    // The real length, without the frames repeated to fill the last block.
    const uint32_t frames = (uint32_t)(samples.size() / (size_t)channels);
    return WavRiff({WavChunk("fmt ", WavFmtIma(channels, sampleRate, blockAlign)), WavChunk("fact", WavFact(frames)),
                    WavChunk("data", data)});
}

bool WriteWavFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // because buffered bytes may only reach the disk here.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace tools
