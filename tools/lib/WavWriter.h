// Writer of RIFF/WAVE files: 16-bit linear PCM, and IMA ADPCM with its fact
// chunk (our own encoder over the published IMA step and index tables). The
// chunk helpers let callers lay out files chunk by chunk (extra chunks,
// several data chunks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// One chunk: id, 32-bit size, payload, and a pad byte when the size is odd.
std::vector<uint8_t> WavChunk(const char* id, const std::vector<uint8_t>& payload);
// "RIFF", size, "WAVE", then the chunks as given.
std::vector<uint8_t> WavRiff(const std::vector<std::vector<uint8_t>>& chunks);

// Payloads of the "fmt " chunk: 16 bytes for PCM; 20 for IMA ADPCM (with the
// extra size 2 and the samples per block).
std::vector<uint8_t> WavFmtPcm(int channels, int sampleRate, int bitsPerSample);
std::vector<uint8_t> WavFmtIma(int channels, int sampleRate, int blockAlign);
// Payload of the "fact" chunk.
std::vector<uint8_t> WavFact(uint32_t frames);
// Little-endian bytes of 16-bit samples.
std::vector<uint8_t> WavPcm16Bytes(const std::vector<int16_t>& samples);

// Frames in one IMA ADPCM block: (blockAlign - 4 x channels) x 2 / channels + 1.
int ImaSamplesPerBlock(int channels, int blockAlign);
// IMA ADPCM blocks of interleaved 16-bit samples. Each block starts with one
// header per channel (the block's first sample as predictor, the encoder's
// step index); the last block is filled up by repeating the last frame.
// Empty for bad arguments.
std::vector<uint8_t> ImaEncode(const std::vector<int16_t>& samples, int channels, int blockAlign);

// Whole files.
std::vector<uint8_t> MakePcm16Wav(const std::vector<int16_t>& samples, int channels, int sampleRate);
std::vector<uint8_t> MakeImaWav(const std::vector<int16_t>& samples, int channels, int sampleRate, int blockAlign);

bool WriteWavFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tools
