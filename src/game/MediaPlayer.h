// The player of the user's music library: queries the library (songs,
// artists, playlists) for the music box and plays its songs through the
// game's sound engine, in the music group (the music volume applies).
// Queries are answered at once; nothing here is ever busy.
#pragma once

#include <cstddef>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "src/system/MusicLibrary.h"

// Where the songs sound.
class IMusicOutput {
public:
    virtual ~IMusicOutput() = default;
    virtual void Play(const std::string& path) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    // True once the song last given to Play has played to its end.
    virtual bool Finished() const = 0;
};

// The songs through the sound engine (Ogg Vorbis, WAV and Musepack files): a
// song streams from its file on an emitter of the music group. A song the
// engine cannot open counts as ended at once.
class SoundEngineMusicOutput : public IMusicOutput {
public:
    SoundEngineMusicOutput();
    ~SoundEngineMusicOutput() override;
    void Play(const std::string& path) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    bool Finished() const override;
    // True while a song's emitter plays.
    bool Sounding() const;

private:
    struct Song;
    std::unique_ptr<Song> m_pSong;
    bool m_bFailed = false;
};

class cMediaPlayer {
public:
    // Query types.
    enum { kQueryArtists = 2, kQuerySongs = 3, kQueryPlaylists = 4 };

    cMediaPlayer(int, int);
    ~cMediaPlayer();

    // The folder "MusicDir" of the install's settings ("oconf.bar"), "" when
    // they name none.
    static std::string SettingsMusicFolder();
    // The folder read by the next query; "" (the default) reads
    // MusicLibrary::DefaultFolder with the settings' folder.
    void SetMusicFolder(const std::string& folder) { m_folderSetting = folder; }
    // Not owned; null goes back to the sound engine.
    void SetOutput(IMusicOutput* output);
    IMusicOutput* GetOutput() const { return m_pOutput; }

    void Initialize() {}
    void ShutDown() { Stop(); }
    void Play();
    void Stop();
    void Pause();
    void StopForGame() { Stop(); }
    int IsPlaying() const { return m_bPlaying ? 1 : 0; }
    int IsBusy() const { return 0; }
    int IsCollectionsReady() const { return m_bReady ? 1 : 0; }
    // Forgets the answered query and the library read (the next query reads
    // the folder again).
    int ClearCollections();
    // Answers the query of the main query type from the library, reading
    // the folder first when it has not been read.
    void QueryCollection();
    void Reset(int type);
    void SetMainQueryType(int type) { m_nQueryType = type; }
    int GetMainQueryType() const { return m_nQueryType; }
    void SetTitleName(const wchar_t* title) { m_title = title ? title : L""; }
    const std::wstring& GetTitleName() const { return m_title; }

    // The current list: the groups of the query (artists, playlists or
    // songs), or a group's songs after OpenGroup.
    int GetNumberOfGroups() const { return m_bReady ? static_cast<int>(m_names.size()) : 0; }
    // Writes the name of an entry as a wide text into out (size characters
    // with the terminating 0); returns its length, 0 for an index out of range.
    int GetGroupName(int index, wchar_t* out, size_t size) const;
    // The name of an entry (UTF-8), "" out of range.
    std::string GroupName(int index) const;
    // True while the current list is songs (the songs query or an opened group).
    bool ListHoldsSongs() const { return m_bReady && m_bSongs; }
    // Replaces an artists or playlists list by the songs of one of its
    // entries; returns the new count, -1 when there is no such group.
    int OpenGroup(int index);
    // Plays the song at index of the current songs list and queues the songs
    // after it; false when the list holds no such song.
    bool PlayListEntry(int index);
    // Once a frame: a song that has ended makes way for the next of the queue.
    void UpdatePlayState();
    // The path of the song playing or paused, "" when none.
    std::string NowPlayingPath() const;

    const MusicLibrary& Library() const { return m_library; }

private:
    void ReadLibrary();
    void StartQueued();

    MusicLibrary m_library;
    bool m_bLibraryRead = false;
    std::string m_folderSetting;
    std::unique_ptr<IMusicOutput> m_pEngineOutput;
    IMusicOutput* m_pOutput = nullptr;
    int m_nQueryType = 0;
    bool m_bReady = false;
    bool m_bSongs = false;
    std::wstring m_title;
    std::vector<std::string> m_names;  // the current list's names
    std::vector<int> m_songs;          // track indices when the list holds songs
    std::vector<std::string> m_queue;  // paths of the songs to play
    size_t m_nQueuePos = 0;
    bool m_bPlaying = false;
    bool m_bPaused = false;
};
