/*
 * Builds a sorted track list and its playlists from a music folder. Scan collects the files, reads
 * their tags, sorts the tracks and only then turns playlist lines into indices into that list.
 * TracksOfArtist hands out the same kind of index, so the indices hold only until the next Scan or
 * Clear. DefaultFolder picks a folder on its own and does not touch the library.
 */
#include "src/system/MusicLibrary.h"

#include <fileref.h>
#include <tag.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Folders below the music folder deeper than this are not read (a link
// loop or a very deep tree stops here).
const int kMaxDepth = 16;
// A playlist file larger than this is not read.
const std::uintmax_t kMaxPlaylistBytes = 1u << 20;

std::string Lower(std::string s)
{
    // The cast matters because tolower is undefined for negative values, which bytes above 127 can
    // be where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsAudio(const fs::path& p)
{
    static const std::set<std::string> kExt = {".ogg", ".wav", ".mpc"};
    return kExt.count(Lower(p.extension().string())) != 0;
}

bool IsPlaylist(const fs::path& p)
{
    const std::string ext = Lower(p.extension().string());
    return ext == ".m3u" || ext == ".m3u8";
}

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// The true asks TagLib for UTF-8 instead of Latin-1.
std::string TagText(const TagLib::String& s) { return Trim(s.to8Bit(true)); }

// XDG_MUSIC_DIR of a user-dirs.dirs file: a line XDG_MUSIC_DIR="$HOME/..."
// or an absolute path in quotes.
std::string XdgMusicDir(const std::string& home)
{
    std::string config;
    // An empty variable counts as unset, so the search falls back to .config in the home folder.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        config = x;
    else if (!home.empty())
        config = home + "/.config";
    if (config.empty())
        return std::string();
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        const std::string key = "XDG_MUSIC_DIR=";
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // Only a leading $HOME is replaced: with home /home/u, "$HOME/Music" becomes
        // /home/u/Music. Without a home the value is emptied and the line is passed over.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home.empty() ? std::string() : home + value.substr(5);
        // A value that is not absolute is ignored, and later lines still get a chance.
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return std::string();
}

}  // namespace

std::string MusicLibrary::DefaultFolder(const std::string& settingsFolder)
{
    // The environment comes first, then the setting, then the desktop's music folder, then Music
    // in the home folder. Nothing here checks that the folder exists; Scan does.
    if (const char* dir = std::getenv("TOLVANE_MUSIC_DIR"); dir && *dir)
        return dir;
    if (!settingsFolder.empty())
        return settingsFolder;
    const char* h = std::getenv("HOME");
    const std::string home = h ? h : "";
    std::string xdg = XdgMusicDir(home);
    if (!xdg.empty())
        return xdg;
    return home.empty() ? std::string() : home + "/Music";
}

void MusicLibrary::Clear()
{
    m_folder.clear();
    m_tracks.clear();
    m_playlists.clear();
}

bool MusicLibrary::Scan(const std::string& folder)
{
    // Clearing before the checks means a failed scan leaves an empty library, not the previous
    // one.
    Clear();
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec))
        return false;
    // The root is made canonical, with its own path as the fallback if that fails.
    m_folder = fs::weakly_canonical(fs::path(folder), ec).string();
    if (ec)
        m_folder = folder;

    std::vector<fs::path> audio, lists;
    fs::recursive_directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec), end;
    // An error in the walk ends it, but the files found so far are still used.
    while (!ec && it != end) {
        // Entries directly in the music folder have depth 0, so a folder at depth 16 is seen but
        // not entered.
        if (it.depth() >= kMaxDepth)
            it.disable_recursion_pending();
        // A separate error code keeps one unreadable entry from ending the whole walk through ec.
        std::error_code fec;
        if (it->is_regular_file(fec)) {
            if (IsAudio(it->path()))
                audio.push_back(it->path());
            else if (IsPlaylist(it->path()))
                lists.push_back(it->path());
        }
        it.increment(ec);
    }

    for (const fs::path& p : audio) {
        // The false skips the audio properties, such as length, since only tags are used.
        TagLib::FileRef ref(p.c_str(), false);
        if (ref.isNull())
            continue;  // not a file TagLib can read: not offered
        MusicTrack t;
        // Playlist entries are looked up by this exact string, so both sides go through
        // weakly_canonical.
        t.path = fs::weakly_canonical(p, ec).string();
        if (ec)
            t.path = p.string();
        if (const TagLib::Tag* tag = ref.tag()) {
            t.artist = TagText(tag->artist());
            t.album = TagText(tag->album());
            t.title = TagText(tag->title());
        }
        if (t.title.empty())
            t.title = p.stem().string();
        m_tracks.push_back(std::move(t));
    }
    // Artist (unnamed last), album, title, then path for equal tags.
    std::sort(m_tracks.begin(), m_tracks.end(), [](const MusicTrack& a, const MusicTrack& b) {
        // False sorts before true, which puts tracks without an artist last. Names compare in
        // lower case, and the path settles ties so the order is the same on every scan.
        return std::make_tuple(a.artist.empty(), Lower(a.artist), Lower(a.album), Lower(a.title), a.path) <
               std::make_tuple(b.artist.empty(), Lower(b.artist), Lower(b.album), Lower(b.title), b.path);
    });

    // Must be filled after the sort, because it stores positions in the sorted list.
    std::map<std::string, int> byPath;
    for (size_t i = 0; i < m_tracks.size(); ++i)
        byPath[m_tracks[i].path] = static_cast<int>(i);
    std::sort(lists.begin(), lists.end());
    for (const fs::path& p : lists) {
        std::error_code sec;
        // On failure file_size returns the largest possible value and sets sec, so an unreadable
        // playlist is skipped too.
        if (fs::file_size(p, sec) > kMaxPlaylistBytes || sec)
            continue;
        std::ifstream in(p);
        MusicPlaylist pl;
        pl.name = p.stem().string();
        std::string line;
        while (std::getline(in, line)) {
            line = Trim(line);
            if (line.empty() || line[0] == '#')
                continue;
            // Entries are files of the library only: relative to the
            // playlist's folder or absolute; anything else is skipped.
            fs::path entry(line);
            if (entry.is_relative())
                entry = p.parent_path() / entry;
            std::error_code eec;
            // This resolves dots and links: "../a/x.ogg" in a playlist under /m/lists becomes
            // /m/a/x.ogg, the form a track path has.
            const std::string key = fs::weakly_canonical(entry, eec).string();
            auto found = byPath.find(key);
            if (!eec && found != byPath.end())
                pl.tracks.push_back(found->second);
        }
        // A playlist keeps its own order and repeats, and is listed even when none of its entries
        // matched.
        m_playlists.push_back(std::move(pl));
    }
    return true;
}

std::vector<std::string> MusicLibrary::Artists() const
{
    std::vector<std::string> out;
    // A name is compared only with the last one added, which relies on the sort in Scan keeping an
    // artist's tracks together. Untagged tracks give an empty name.
    for (const MusicTrack& t : m_tracks)
        if (out.empty() || out.back() != t.artist)
            out.push_back(t.artist);
    return out;
}

std::vector<int> MusicLibrary::TracksOfArtist(const std::string& artist) const
{
    std::vector<int> out;
    // The match is exact, case included, and an empty name selects the tracks without an artist.
    // Indices come out in list order.
    for (size_t i = 0; i < m_tracks.size(); ++i)
        if (m_tracks[i].artist == artist)
            out.push_back(static_cast<int>(i));
    return out;
}
