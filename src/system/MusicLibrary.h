// The user's music library: the audio files of a music folder (and its
// sub-folders) with the artist, album and title of their tags, and the
// playlists (.m3u / .m3u8) kept in that folder.
#pragma once

#include <string>
#include <vector>

struct MusicTrack {
    std::string path;    // absolute, normalised
    std::string artist;  // "" when the tags name none
    std::string album;
    std::string title;   // the tag's title, else the file name without its extension
};

struct MusicPlaylist {
    std::string name;          // the file name without its extension
    std::vector<int> tracks;   // indices into the library's tracks, in playlist order
};

class MusicLibrary {
public:
    // The folder to read: TOLVANE_MUSIC_DIR when set, else the folder the
    // settings name (settingsFolder, "" for none), else the XDG music
    // directory (XDG_MUSIC_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, else
    // $HOME/Music). "" when none can be named.
    static std::string DefaultFolder(const std::string& settingsFolder = std::string());

    // Reads the folder: every audio file the game's sound engine plays (Ogg
    // Vorbis .ogg, .wav, Musepack .mpc; any case) whose tags TagLib reads,
    // sorted by artist, album and title; the playlists keep only entries
    // that are tracks of the library. A missing or empty folder gives an
    // empty library (returns false when the folder does not exist).
    bool Scan(const std::string& folder);
    void Clear();

    const std::string& Folder() const { return m_folder; }
    const std::vector<MusicTrack>& Tracks() const { return m_tracks; }
    const std::vector<MusicPlaylist>& Playlists() const { return m_playlists; }

    // Artist names in order ("" for tracks without one sorts last).
    std::vector<std::string> Artists() const;
    // Indices of the tracks of one artist, in library order.
    std::vector<int> TracksOfArtist(const std::string& artist) const;

private:
    std::string m_folder;
    std::vector<MusicTrack> m_tracks;
    std::vector<MusicPlaylist> m_playlists;
};
