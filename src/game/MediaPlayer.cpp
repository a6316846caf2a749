/*
 * Plays songs from a music library, one at a time, through a replaceable output. QueryCollection
 * fills a list of artists, playlists or songs, OpenGroup turns a chosen artist or playlist into
 * its songs, and PlayListEntry copies the paths of the listed songs into a queue. UpdatePlayState
 * has to be called regularly, because it alone notices that a song has ended and starts the next.
 * The built-in output plays through the sound engine and holds the engine's lock around its calls.
 */
#include "src/game/MediaPlayer.h"

#include <cstdio>

#include "engine/murv/src/MurvEngine.h"
#include "engine/murv/src/MurvSound.h"
#include "src/Online/OnlineSettings.h"
#include "src/game/ShellGlobals.h"

namespace {

const char kUnknownArtist[] = "Unknown artist";

// UTF-8 to wide characters; a malformed byte becomes U+FFFD.
std::wstring Widen(const std::string& s)
{
    std::wstring out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte tell how many continuation bytes follow: 0xC3 >> 5 is 6,
        // so one follows. A byte that cannot start a character gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The second test catches a sequence cut off by the end of the string, before the loop
        // below could read past it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        // The mask drops the length bits: for C3 A9 it is 0x1F, leaving 3, and the loop then forms
        // (3 << 6) | 0x29 = 0xE9.
        unsigned long cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        // Only the lead byte is skipped, so a valid character that follows a broken sequence is
        // still decoded.
        if (!ok) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

// --- Sound engine output ----------------------------------------------------

namespace {
// The sound layer's music group (its volume is the music volume).
const int kMusicGroup = 1;

// Chooses the decoder from the file extension, ignoring ASCII case, and returns -1 for an
// unsupported one.
int DecoderFor(const std::string& path)
{
    std::string ext;
    const size_t dot = path.find_last_of('.');
    // A dot followed by a slash belongs to a folder name: "my.music/song" has no extension.
    if (dot != std::string::npos && path.find('/', dot) == std::string::npos)
        ext = path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (ext == "ogg")
        return murv::DECODER_TYPE_STB_VORBIS;
    if (ext == "wav")
        return murv::DECODER_TYPE_MSWAV;
    if (ext == "mpc")
        return murv::DECODER_TYPE_MPC8;
    return -1;
}
}  // namespace

// The emitter is created from the data source, so Stop ends the emitter before it releases the
// data.
struct SoundEngineMusicOutput::Song {
    murv::DataHandle data;
    murv::EmitterHandle emitter;
};

SoundEngineMusicOutput::SoundEngineMusicOutput() = default;

SoundEngineMusicOutput::~SoundEngineMusicOutput() { Stop(); }

// The lock is recursive because Stop takes it again inside this call.
void SoundEngineMusicOutput::Play(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> hold(SoundEngineLock());
    Stop();
    // Failure is assumed until the song has started, so each early return below leaves Finished
    // true and the player moves on. This must come after Stop, which clears the flag.
    m_bFailed = true;
    const int decoder = DecoderFor(path);
    if (decoder < 0)
        return;
    murv::MurvEngine* engine = murv::MurvEngine::GetMurvEngine();
    if (!engine)
        return;
    auto song = std::make_unique<Song>();
    song->data = engine->LoadDataSource(murv::STREAM_TYPE_CFILE, const_cast<char*>(path.c_str()), decoder, nullptr,
                                        kMusicGroup);
    if (!engine->IsValid(song->data)) {
        std::printf("music: cannot play %s\n", path.c_str());
        return;
    }
    song->emitter = engine->CreateEmitter(song->data, 0, nullptr);
    // The song is not yet stored in m_pSong, so Stop could not find this data source; it has to be
    // released here.
    if (!engine->IsAlive(song->emitter)) {
        engine->ReleaseDatasource(song->data);
        return;
    }
    engine->SetGroup(song->emitter, kMusicGroup);
    engine->Play(song->emitter, false, 0.0f);
    m_pSong = std::move(song);
    m_bFailed = false;
}

void SoundEngineMusicOutput::Pause()
{
    std::lock_guard<std::recursive_mutex> hold(SoundEngineLock());
    if (m_pSong)
        murv::MurvEngine::GetMurvEngine()->Pause(m_pSong->emitter, 0.0f);
}

void SoundEngineMusicOutput::Resume()
{
    std::lock_guard<std::recursive_mutex> hold(SoundEngineLock());
    if (m_pSong)
        murv::MurvEngine::GetMurvEngine()->Play(m_pSong->emitter, false, 0.0f);
}

void SoundEngineMusicOutput::Stop()
{
    std::lock_guard<std::recursive_mutex> hold(SoundEngineLock());
    m_bFailed = false;
    if (!m_pSong)
        return;
    murv::MurvEngine* engine = murv::MurvEngine::GetMurvEngine();
    // The emitter may already have ended by itself, but the data source still has to be released.
    if (engine->IsAlive(m_pSong->emitter))
        engine->KillEmitter(m_pSong->emitter);
    engine->ReleaseDatasource(m_pSong->data);
    m_pSong.reset();
}

// A failed start counts as finished, while an output with no song at all does not.
bool SoundEngineMusicOutput::Finished() const
{
    if (m_bFailed)
        return true;
    if (!m_pSong)
        return false;
    std::lock_guard<std::recursive_mutex> hold(SoundEngineLock());
    return murv::MurvEngine::GetMurvEngine()->IsDone(m_pSong->emitter);
}

bool SoundEngineMusicOutput::Sounding() const
{
    std::lock_guard<std::recursive_mutex> hold(SoundEngineLock());
    return m_pSong && murv::MurvEngine::GetMurvEngine()->IsPlaying(m_pSong->emitter);
}

// --- Player ------------------------------------------------------------------

cMediaPlayer::cMediaPlayer(int, int)
    : m_pEngineOutput(std::make_unique<SoundEngineMusicOutput>()), m_pOutput(m_pEngineOutput.get())
{
}

cMediaPlayer::~cMediaPlayer() { Stop(); }

// Stops the old output before switching, which also empties the queue. The new output is not owned
// and must stay valid until it is replaced or the player is destroyed; null selects the built-in
// one.
void cMediaPlayer::SetOutput(IMusicOutput* output)
{
    Stop();
    m_pOutput = output ? output : m_pEngineOutput.get();
}

// The music folder the install's settings name: "MusicDir" in "oconf.bar".
std::string cMediaPlayer::SettingsMusicFolder()
{
    char path[1024];
    std::string text, folder;
    if (GetConfigFilePath(path, sizeof path, "oconf.bar") && online::ReadSmallFile(path, text))
        online::ParseConfigLines(text, [&folder](const std::string& key, const std::string& value) {
            // If the key appears more than once, the last value wins.
            if (key == "MusicDir")
                folder = value;
        });
    // Trailing blanks would otherwise become part of the folder path.
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\t'))
        folder.pop_back();
    return folder;
}

void cMediaPlayer::ReadLibrary()
{
    const std::string folder =
        m_folderSetting.empty() ? MusicLibrary::DefaultFolder(SettingsMusicFolder()) : m_folderSetting;
    if (!m_library.Scan(folder))
        std::printf("music library: no folder \"%s\"\n", folder.c_str());
    else
        std::printf("music library: %zu songs, %zu playlists in %s\n", m_library.Tracks().size(),
                    m_library.Playlists().size(), m_library.Folder().c_str());
    // Set even when the scan failed, so a missing folder is not searched again on each query;
    // ClearCollections allows a new scan.
    m_bLibraryRead = true;
}

// Clears the list but not the queue, so a song that is playing goes on.
void cMediaPlayer::Reset(int type)
{
    m_nQueryType = type;
    m_bReady = false;
    m_bSongs = false;
    m_names.clear();
    m_songs.clear();
}

int cMediaPlayer::ClearCollections()
{
    Reset(m_nQueryType);
    m_library.Clear();
    m_bLibraryRead = false;
    return 1;
}

// Reads the library on first use. For songs, m_songs and m_names are filled in step, so a row
// number serves both. An unknown query type gives an empty list that still counts as ready.
void cMediaPlayer::QueryCollection()
{
    if (!m_bLibraryRead)
        ReadLibrary();
    m_names.clear();
    m_songs.clear();
    m_bSongs = false;
    const std::vector<MusicTrack>& tracks = m_library.Tracks();
    switch (m_nQueryType) {
    case kQueryArtists:
        for (const std::string& a : m_library.Artists())
            m_names.push_back(a.empty() ? kUnknownArtist : a);
        break;
    case kQueryPlaylists:
        for (const MusicPlaylist& p : m_library.Playlists())
            m_names.push_back(p.name);
        break;
    case kQuerySongs:
        m_bSongs = true;
        for (size_t i = 0; i < tracks.size(); ++i) {
            m_songs.push_back(static_cast<int>(i));
            m_names.push_back(tracks[i].title);
        }
        break;
    default:
        break;
    }
    m_bReady = true;
}

// Replaces the group list with the songs of one row and returns their number, or -1 if no group
// can be opened. Since m_bSongs is then set, going back to the groups takes a new QueryCollection.
int cMediaPlayer::OpenGroup(int index)
{
    if (!m_bReady || m_bSongs || index < 0 || index >= static_cast<int>(m_names.size()))
        return -1;
    std::vector<int> songs;
    if (m_nQueryType == kQueryArtists) {
        // The row number is used as an index here, so the artists must come in the same order as
        // when the list was filled.
        const std::vector<std::string> artists = m_library.Artists();
        songs = m_library.TracksOfArtist(artists[static_cast<size_t>(index)]);
    } else if (m_nQueryType == kQueryPlaylists) {
        songs = m_library.Playlists()[static_cast<size_t>(index)].tracks;
    } else {
        return -1;
    }
    m_songs = songs;
    m_names.clear();
    for (int t : m_songs)
        m_names.push_back(m_library.Tracks()[static_cast<size_t>(t)].title);
    m_bSongs = true;
    return static_cast<int>(m_names.size());
}

// The size counts wide characters including the terminator: with size 8 at most 7 are copied.
// Returns the number copied, and 0 with an empty string for a bad index.
int cMediaPlayer::GetGroupName(int index, wchar_t* out, size_t size) const
{
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    if (!m_bReady || index < 0 || index >= static_cast<int>(m_names.size()))
        return 0;
    const std::wstring w = Widen(m_names[static_cast<size_t>(index)]);
    const size_t n = w.size() < size - 1 ? w.size() : size - 1;
    w.copy(out, n);
    out[n] = 0;
    return static_cast<int>(n);
}

std::string cMediaPlayer::GroupName(int index) const
{
    if (!m_bReady || index < 0 || index >= static_cast<int>(m_names.size()))
        return std::string();
    return m_names[static_cast<size_t>(index)];
}

bool cMediaPlayer::PlayListEntry(int index)
{
    if (!ListHoldsSongs() || index < 0 || index >= static_cast<int>(m_songs.size()))
        return false;
    // The queue holds paths, not library indices, so it stays usable after the library is cleared.
    // The whole list is queued: choosing row 2 of 5 plays rows 2, 3 and 4.
    m_queue.clear();
    for (int t : m_songs)
        m_queue.push_back(m_library.Tracks()[static_cast<size_t>(t)].path);
    m_nQueuePos = static_cast<size_t>(index);
    StartQueued();
    return true;
}

void cMediaPlayer::StartQueued()
{
    // Running past the last song ends playback and, through Stop, empties the queue.
    if (m_nQueuePos >= m_queue.size()) {
        Stop();
        return;
    }
    m_bPlaying = true;
    m_bPaused = false;
    if (m_pOutput)
        m_pOutput->Play(m_queue[m_nQueuePos]);
}

// Resumes a paused song, or starts the queue if nothing is playing. After Stop the queue is empty,
// so this does nothing.
void cMediaPlayer::Play()
{
    if (m_bPaused) {
        m_bPaused = false;
        m_bPlaying = true;
        if (m_pOutput)
            m_pOutput->Resume();
    } else if (!m_bPlaying && m_nQueuePos < m_queue.size()) {
        StartQueued();
    }
}

void cMediaPlayer::Pause()
{
    if (!m_bPlaying)
        return;
    m_bPlaying = false;
    m_bPaused = true;
    if (m_pOutput)
        m_pOutput->Pause();
}

void cMediaPlayer::Stop()
{
    // Remembered before the flags are cleared, so the output is told to stop only if a song was
    // playing or paused.
    const bool was = m_bPlaying || m_bPaused;
    m_bPlaying = false;
    m_bPaused = false;
    m_queue.clear();
    m_nQueuePos = 0;
    if (was && m_pOutput)
        m_pOutput->Stop();
}

// Advances at most one song per call, so a song that failed to start is passed over on the next
// update. While paused the queue does not move.
void cMediaPlayer::UpdatePlayState()
{
    if (!m_bPlaying || !m_pOutput || !m_pOutput->Finished())
        return;
    ++m_nQueuePos;
    StartQueued();
}

// A paused song still counts as the current one; when stopped the path is empty.
std::string cMediaPlayer::NowPlayingPath() const
{
    if ((!m_bPlaying && !m_bPaused) || m_nQueuePos >= m_queue.size())
        return std::string();
    return m_queue[m_nQueuePos];
}
