// The phone's music library player. This platform has none: every
// operation answers a fixed value, nothing is queried or played.
#pragma once

#include <cwchar>

class cMediaPlayer {
public:
    cMediaPlayer(int, int) : m_nQueryType(0) {}
    ~cMediaPlayer() {}

    void Initialize() {}
    void ShutDown() {}
    void PlayAll() {}
    void Play() {}
    void Stop() {}
    void Pause() {}
    void StopForGame() {}
    int IsPlaying() { return 1; }
    int IsPlayReady() { return 0; }
    int IsBusy() { return 0; }
    int IsCollectionsReady() { return 0; }
    int ClearCollections() { return 0; }
    void QueryCollection() {}
    void Reset(int) {}
    void Prepare() {}
    void Prepare(int) {}
    void SetQueueWithQueryAndPlay(int) {}
    int AddFilter(int, char*, int) { return 0; }
    void RemoveFilter(int) {}
    void Skip(int) {}
    void Seek(int) {}
    int GetNumberOfGroups() { return 30; }
    int GetGroupName(int, wchar_t*) { return 0; }
    void ShowPlaylistDialog() {}
    void SetSelectedPlaylist() {}
    void SetCustomPlaylist(int*, int) {}
    int IsPlaylistSelected() { return 1; }
    int IsPlaylistCancelled() { return 0; }
    void SetMainQueryType(int type) { m_nQueryType = type; }
    int GetMainQueryType() { return m_nQueryType; }
    void SetTitleName(const wchar_t*) {}
    void SetNowPlayingItem(int) {}
    void UpdatePlayState() {}
    int PlayBackEnd() { return 0; }
    int UpdatePlayStateByMP() { return 0; }

private:
    int m_nQueryType;
};
