// The music library: which folder it reads, the tags of its songs, their
// order, the artists and the playlists (entries outside the library are
// left out).
#include "src/system/MusicLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/TestSupport.h"
#include "tests/src/system/MusicFiles.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope, putting the old value back.
class Env {
public:
    // Copies the old value before changing anything, because setenv and unsetenv may invalidate
    // the pointer that getenv returned. A null value removes the variable instead of setting it.
    Env(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // m_had tells a variable that was unset from one that was empty, so an unset one is removed
    // again rather than left behind as an empty string.
    ~Env()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Artists and playlists refer to songs by their index in Tracks(), so the indexes are turned into
// titles for comparing. They must come from the library's current scan.
std::vector<std::string> Titles(const MusicLibrary& lib, const std::vector<int>& idx)
{
    std::vector<std::string> out;
    for (int i : idx)
        out.push_back(lib.Tracks()[static_cast<size_t>(i)].title);
    return out;
}

TEST(MusicLibraryFolder, EnvironmentThenSettingsThenXdgThenHomeMusic)
{
    const std::string dir = testsupport::MakeTempDir("music_folder");
    ASSERT_FALSE(dir.empty());
    musicfiles::WriteText(dir + "cfg/user-dirs.dirs",
                          "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                          "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    musicfiles::WriteText(dir + "abs/user-dirs.dirs", "XDG_MUSIC_DIR=\"/srv/music\"\n");
    // Rows go from the strongest source to the weakest. The fourth sets the variable to an empty
    // string, which counts as not set, and the fifth names a config folder without a
    // user-dirs.dirs file, which leaves the Music folder under HOME.
    struct Case {
        const char* musicDir;
        const char* settings;  // the folder the game's settings name
        const char* configHome;
        const char* expected;
    } cases[] = {
        {"/data/songs", "/from/settings", "cfg", "/data/songs"},
        {nullptr, "/from/settings", "cfg", "/from/settings"},
        {nullptr, "", "cfg", "HOME/Tunes"},
        {"", "", "abs", "/srv/music"},
        {nullptr, "", "none", "HOME/Music"},
    };
    Env home("HOME", (dir + "home").c_str());
    for (const Case& c : cases) {
        // Both objects live for one pass of the loop, so a row does not inherit the variables of
        // the row before it.
        Env music("TOLVANE_MUSIC_DIR", c.musicDir);
        Env config("XDG_CONFIG_HOME", (dir + c.configHome).c_str());
        std::string expected = c.expected;
        // A leading HOME in the table stands for the test's own home folder: HOME/Tunes becomes
        // dir + "home/Tunes".
        if (expected.compare(0, 4, "HOME") == 0)
            expected = dir + "home" + expected.substr(4);
        EXPECT_EQ(MusicLibrary::DefaultFolder(c.settings), expected) << c.configHome << " " << c.settings;
    }
}

TEST(MusicLibraryScan, MissingOrEmptyFolderGivesNoSongs)
{
    const std::string dir = testsupport::MakeTempDir("music_empty");
    ASSERT_FALSE(dir.empty());
    MusicLibrary lib;
    EXPECT_FALSE(lib.Scan(dir + "no_such_folder"));
    EXPECT_TRUE(lib.Tracks().empty());
    EXPECT_FALSE(lib.Scan(""));
    musicfiles::WriteText(dir + "only/notes.txt", "not music");
    // The result tells whether the folder could be read, not whether it holds songs: one with only
    // a text file scans successfully and gives empty lists.
    EXPECT_TRUE(lib.Scan(dir + "only"));
    EXPECT_TRUE(lib.Tracks().empty());
    EXPECT_TRUE(lib.Playlists().empty());
    EXPECT_TRUE(lib.Artists().empty());
}

TEST(MusicLibraryScan, ReadsTagsSortsByArtistAlbumTitleAndKeepsPlaylistsInside)
{
    const std::string dir = testsupport::MakeTempDir("music_scan");
    ASSERT_FALSE(dir.empty());
    const std::string root = dir + "Music/";
    ASSERT_TRUE(musicfiles::WriteTagged(root + "nordlys/morning.wav", "Nordlys", "Fjord", "Morning"));
    ASSERT_TRUE(musicfiles::WriteTagged(root + "nordlys/evening.WAV", "Nordlys", "Fjord", "Evening"));
    ASSERT_TRUE(musicfiles::WriteTagged(root + "deep/er/tide.wav", "Alba", "Sea", "Tide"));
    ASSERT_TRUE(musicfiles::WriteTagged(root + "Ålborg.wav", "Åse", "", "Sang for Ålborg"));
    musicfiles::WriteWav(root + "untitled take.wav");  // no tags at all
    musicfiles::WriteText(root + "broken.ogg", "this is not an Ogg stream");
    musicfiles::WriteText(root + "cover.txt", "not music");
    // This song exists and has tags but lies beside the library folder, so the playlist must drop
    // it because of its place.
    ASSERT_TRUE(musicfiles::WriteTagged(dir + "outside.wav", "Stranger", "", "Outside"));
    // Two of the five entries are kept. The relative one is resolved from the playlist's folder,
    // and the absolute one points inside the library and loses its carriage return. The others lie
    // outside the library or do not exist.
    musicfiles::WriteText(root + "Evening walk.m3u",
                          "#EXTM3U\n#EXTINF:1,Evening\nnordlys/evening.WAV\n../outside.wav\n/etc/passwd\n"
                          "missing.wav\n" + root + "deep/er/tide.wav\r\n\n");
    musicfiles::WriteText(root + "empty.m3u8", "#EXTM3U\n");

    MusicLibrary lib;
    ASSERT_TRUE(lib.Scan(dir + "Music"));
    struct Expected {
        const char* artist;
        const char* album;
        const char* title;
        const char* file;
    } expected[] = {
        {"Alba", "Sea", "Tide", "deep/er/tide.wav"},
        {"Nordlys", "Fjord", "Evening", "nordlys/evening.WAV"},
        {"Nordlys", "Fjord", "Morning", "nordlys/morning.wav"},
        {"Åse", "", "Sang for Ålborg", "Ålborg.wav"},
        {"", "", "untitled take", "untitled take.wav"},
    };
    // This check is fatal because the loop below indexes Tracks() by the expected rows. Five songs
    // also means that broken.ogg was left out.
    ASSERT_EQ(lib.Tracks().size(), std::size(expected));
    // Track paths come back in canonical form, so a temporary folder reached through a symbolic
    // link has to be resolved before comparing.
    const std::string canonicalRoot = fs::weakly_canonical(root).string();
    for (size_t i = 0; i < std::size(expected); ++i) {
        const MusicTrack& t = lib.Tracks()[i];
        EXPECT_EQ(t.artist, expected[i].artist) << i;
        EXPECT_EQ(t.album, expected[i].album) << i;
        EXPECT_EQ(t.title, expected[i].title) << i;
        EXPECT_EQ(t.path, (fs::path(canonicalRoot) / expected[i].file).string()) << i;
    }
    EXPECT_EQ(lib.Artists(), (std::vector<std::string>{"Alba", "Nordlys", "Åse", ""}));
    EXPECT_EQ(Titles(lib, lib.TracksOfArtist("Nordlys")), (std::vector<std::string>{"Evening", "Morning"}));
    EXPECT_EQ(Titles(lib, lib.TracksOfArtist("")), (std::vector<std::string>{"untitled take"}));

    ASSERT_EQ(lib.Playlists().size(), 2u);
    // Capital E sorts before small e here; an order that ignored case would put "empty" first.
    EXPECT_EQ(lib.Playlists()[0].name, "Evening walk");
    EXPECT_EQ(Titles(lib, lib.Playlists()[0].tracks), (std::vector<std::string>{"Evening", "Tide"}));
    EXPECT_EQ(lib.Playlists()[1].name, "empty");
    EXPECT_TRUE(lib.Playlists()[1].tracks.empty());

    // A new scan forgets what the last one found.
    EXPECT_FALSE(lib.Scan(dir + "gone"));
    EXPECT_TRUE(lib.Tracks().empty());
    EXPECT_TRUE(lib.Playlists().empty());
}

}  // namespace
