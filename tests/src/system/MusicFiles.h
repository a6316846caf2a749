// Small tagged audio files for the music library's tests: a short mono WAV
// tone with ID3 tags written by TagLib.
#pragma once

#include <fileref.h>
#include <tag.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace musicfiles {

inline void Put32(std::ofstream& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void Put16(std::ofstream& out, uint16_t v)
{
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

// A 16-bit mono tone of `samples` samples at 8000 Hz.
inline void WriteWav(const std::string& path, int samples = 1600, double hz = 440.0)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const uint32_t data = static_cast<uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    Put32(out, 36 + data);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 8000);
    Put32(out, 16000);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, data);
    for (int i = 0; i < samples; ++i)
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(i * hz * 6.283185307 / 8000.0))));
}

// A tone with the given tags (an empty text leaves that tag out).
inline bool WriteTagged(const std::string& path, const std::string& artist, const std::string& album,
                        const std::string& title, int samples = 1600)
{
    WriteWav(path, samples);
    TagLib::FileRef ref(path.c_str());
    if (ref.isNull() || !ref.tag())
        return false;
    if (!artist.empty())
        ref.tag()->setArtist(TagLib::String(artist, TagLib::String::UTF8));
    if (!album.empty())
        ref.tag()->setAlbum(TagLib::String(album, TagLib::String::UTF8));
    if (!title.empty())
        ref.tag()->setTitle(TagLib::String(title, TagLib::String::UTF8));
    return ref.save();
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::trunc) << text;
}

}  // namespace musicfiles
