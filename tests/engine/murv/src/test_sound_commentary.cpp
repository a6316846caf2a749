// Commentary over a recording sound layer: which piece may interrupt which,
// sequences, pairs; the name lookup over small tables and over the
// compiled-in tables, whose construction rules are checked here, and which
// must find the names of the generated database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundNameTables.h"
#include "engine/murv/src/SoundTables.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"

namespace {

// Records plays and stops; a started id plays until the test finishes it or
// a stop reaches it.
class RecordingLayer : public ISoundLayer {
public:
    void SndInit() override {}
    void LoadSound(int) override {}
    // Each play is logged as text such as "play 16 g2", with " loop" after the id of a looping
    // sound, so the tests can compare whole sequences of calls. The id then counts as playing
    // until its entry is erased, whatever its number of instances.
    void SndPlay(int id, int group, int loop, int) override
    {
        log.push_back("play " + std::to_string(id) + (loop ? " loop" : "") + " g" + std::to_string(group));
        ++playing[id];
    }
    void PlayCrowd(int, int id) override { SndPlay(id, 2, 0, 0); }
    bool IsPlaying(int id) override { return playing.count(id) != 0; }
    bool IsDone(int id) override { return !IsPlaying(id); }
    bool IsChangeCrowd(int id) override { return !IsPlaying(id); }
    void SndStopEffect(int id, bool) override
    {
        // The stop is logged even when the id is not playing, which lets the tests see stops sent
        // to a silent stream. Erasing the entry ends all instances at once.
        log.push_back("stop " + std::to_string(id));
        playing.erase(id);
    }
    void SndStopExcept(int) override {}
    void SndStopAll() override
    {
        log.push_back("stop all");
        playing.clear();
    }
    // A group stop is only logged. The layer does not keep the group of a sound, so the playing
    // list stays as it is.
    void SndStop(int group) override { log.push_back("stop group " + std::to_string(group)); }
    void SndUpdate(int) override {}
    void Pause() override { log.push_back("pause"); }
    void Resume() override { log.push_back("resume"); }
    void SetVolume(int) override {}
    void SetMusicVolume(int, int) override {}
    void SetSfxVolume(int) override {}
    void SetVoiceVolume(int) override {}
    void UnloadSoundEffect(int) override {}

    std::vector<std::string> log;
    std::map<int, int> playing;  // id -> instances
};

// Outside any match; random numbers from a script.
class ScriptedGame : public ISoundContext {
public:
    // Notes the argument and then hands out the scripted draws, or 0 once they are used up. A draw
    // is not checked against n, so a script has to stay within what the caller can use.
    int Random(int n) override
    {
        asked.push_back(n);
        if (draws.empty())
            return 0;
        const int r = draws.front();
        draws.pop_front();
        return r;
    }
    bool HasAIManager() const override { return aiManager; }
    int GetControlMode() const override { return controlMode; }
    int GetCvCUpdateRatio() const override { return cvcRatio; }

    std::deque<int> draws;
    std::vector<int> asked;
    bool aiManager = false;
    int controlMode = 0;
    int cvcRatio = 1;
};

class RecordingDirector : public CSoundManager {
public:
    // The cast holds because CreateSoundLayer below makes nothing but a RecordingLayer. SetUp
    // checks for null once, so the tests can use the result directly.
    RecordingLayer* Layer() { return static_cast<RecordingLayer*>(GetSoundLayer()); }

protected:
    ISoundLayer* CreateSoundLayer(bool) override { return new RecordingLayer; }
};

class CommentaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        director.SetContext(&game);
        director.SetMusicVolume(66, -1);
        director.Initialize(true);
        ASSERT_NE(director.Layer(), nullptr);
    }
    std::vector<std::string>& Log() { return director.Layer()->log; }
    // Lets a sound end by itself: the id leaves the playing list and no stop is logged.
    void Finish(int id) { director.Layer()->playing.erase(id); }

    // Declared ahead of the director, so it is destroyed after it; the director was given its
    // address in SetUp.
    ScriptedGame game;
    RecordingDirector director;
};

// --- Streams ---------------------------------------------------------------------------

TEST_F(CommentaryTest, AGoalCallCutsAnOrdinaryStreamAndASecondGoalCallIsIgnored)
{
    // 4800 is an ordinary piece, so the goal call 4854 stops it and starts at once. 4855 is a goal
    // call too, but finds one playing, so it leaves no trace in the log and 4854 stays current.
    director.PlayStream(4800, 0);
    director.PlayStream(4854, 0);
    director.PlayStream(4855, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"play 4800 g3", "stop 4800", "play 4854 g3"}));
    EXPECT_EQ(director.m_nCurStream, 4854);
    EXPECT_TRUE(director.isPlayingCurrentStream());
}

TEST_F(CommentaryTest, AnOrdinaryPieceWaitsForSilence)
{
    director.PlayStream(4800, 0);
    // A refused piece is dropped, not queued: 4801 has to be asked for again after 4800 has ended.
    director.PlayStream(4801, 0);
    director.PlayStream(4800, 0);  // the same piece again: ignored
    EXPECT_EQ(Log(), std::vector<std::string>{"play 4800 g3"});
    Finish(4800);
    director.PlayStream(4801, 0);
    EXPECT_EQ(Log().back(), "play 4801 g3");
    EXPECT_EQ(director.m_nCurStream, 4801);
}

TEST_F(CommentaryTest, TheFirstGoalLineCutsInEvenOverAGoalCall)
{
    // 4830 outranks the goal call 4856, which a second goal call could not have cut.
    director.PlayStream(4856, 0);
    director.PlayStream(4830, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"play 4856 g3", "stop 4856", "play 4830 g3"}));
}

TEST_F(CommentaryTest, SomePiecesStopTheOldSilentStreamFirst)
{
    // For these five ids a stop goes out to the current stream even though it is not playing. 4811
    // at the end is the contrast and starts without one. Each id is finished at the end of its
    // round, so nothing is still sounding when the next begins.
    for (int id : {4796, 4830, 4854, 4857, 4878}) {
        SCOPED_TRACE(id);
        director.m_nCurStream = 4810;  // current but silent (ended or paused)
        Log().clear();
        director.PlayStream(id, 0);
        EXPECT_EQ(Log(), (std::vector<std::string>{"stop 4810", "play " + std::to_string(id) + " g3"}));
        Finish(id);
    }
    director.m_nCurStream = 4810;
    Log().clear();
    director.PlayStream(4811, 0);
    EXPECT_EQ(Log(), std::vector<std::string>{"play 4811 g3"});
}

TEST_F(CommentaryTest, BlockedAndOutOfRangeIdsPlayNothing)
{
    testing::internal::CaptureStdout();
    // A blocked id prints a line with its file name and goes no further. The ids outside the
    // range, 5049 and -1, start nothing either, and the current stream stays at -1, the value for
    // none.
    director.PlayStream(3096, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, std::string("Init could not access ") + SoundFileName(3096) + ".ogg\n");
    director.PlayStream(5049, 0);
    director.PlayStream(-1, 0);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(director.m_nCurStream, -1);
}

TEST_F(CommentaryTest, AnAcceleratedComputerMatchSaysNothing)
{
    game.aiManager = true;
    game.controlMode = 2;
    game.cvcRatio = 4;
    director.PlayStream(4854, 0);
    EXPECT_TRUE(Log().empty());
    // Putting the ratio back to 1 is enough to let the goal call through, with the manager and the
    // control mode left as they were.
    game.cvcRatio = 1;
    director.PlayStream(4854, 0);
    EXPECT_EQ(Log(), std::vector<std::string>{"play 4854 g3"});
}

TEST_F(CommentaryTest, StopStreamAndPauseForgetTheCurrentStream)
{
    director.PlayStream(4800, 0);
    // Pause stops the current stream before it pauses the layer, and the log checks that order.
    // The stream is then forgotten, so m_nCurStream falls back to -1.
    director.Pause(0);
    EXPECT_EQ(director.m_nCurStream, -1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"play 4800 g3", "stop 4800", "pause"}));
    EXPECT_FALSE(director.isPlayingCurrentStream());
}

TEST(CommentaryWithoutLayer, TheStreamIsRecordedButNothingSounds)
{
    // Initialize is not called, so there is no layer to ask whether a sound is playing. The
    // current stream is then only a recorded number.
    CSoundManager director;
    director.PlayStream(4800, 0);
    EXPECT_EQ(director.m_nCurStream, 4800);
    EXPECT_FALSE(director.isPlayingCurrentStream());
    director.PlayConcat({4800, 4801}, false);
    director.Update(33);
    EXPECT_EQ(director.m_nConcatIndex, 0) << "a sequence advances only with a layer";
}

// --- Sequences -----------------------------------------------------------------------

TEST_F(CommentaryTest, AThreeItemSequencePlaysInOrder)
{
    // PlayConcat starts the first item itself. Each Update moves on only when the current item is
    // silent, so the one right after a Finish starts the next item. The second of two Updates in a
    // row changes nothing, because 600 has just begun.
    director.PlayConcat({4800, 600, 4801}, false);
    director.Update(33);
    EXPECT_EQ(Log(), std::vector<std::string>{"play 4800 g3"});
    // A fourth sequence is ignored while this one runs.
    director.PlayConcat({4900}, false);
    Finish(4800);
    director.Update(33);
    director.Update(33);
    Finish(600);
    director.Update(33);
    Finish(4801);
    // The last item needs one more Update after its end. That one finds no further item, empties
    // the list and puts the index back to -1.
    director.Update(33);
    EXPECT_EQ(Log(), (std::vector<std::string>{"play 4800 g3", "play 600 g3", "play 4801 g3"}));
    EXPECT_FALSE(director.m_bConcatActive);
    EXPECT_TRUE(director.m_vConcat.empty());
    EXPECT_EQ(director.m_nConcatIndex, -1);
}

TEST_F(CommentaryTest, ASequenceStartingWithTheFirstGoalLineReplacesARunningOne)
{
    director.PlayConcat({4800, 4801}, false);
    // A running sequence otherwise shuts out a new one, and a first item of 4830 lifts that. The
    // old item is stopped and the list replaced, so 4801 is dropped with it.
    director.PlayConcat({4830, 4802}, false);
    EXPECT_EQ(Log(), (std::vector<std::string>{"play 4800 g3", "stop 4800", "play 4830 g3"}));
    EXPECT_EQ(director.m_vConcat, (std::vector<int>{4830, 4802}));
}

TEST_F(CommentaryTest, AGoalCallCutsTheSequenceAndTheRefusedNextItemSwitchesItOff)
{
    director.PlayConcat({4800, 4801, 4802}, false);
    director.PlayStream(4900, 0);  // not the sequence's item: ignored, the sequence goes on
    EXPECT_TRUE(director.m_bConcatActive);
    // The goal call is not part of the sequence and does not end it directly. It silences 4800, so
    // the next Update tries 4801, which is refused like any ordinary piece during a goal call.
    // That refusal ends the sequence, and 4802 is not tried either.
    director.PlayStream(4854, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"play 4800 g3", "stop 4800", "play 4854 g3"}));
    director.Update(33);  // 4800 is silent: 4801 is asked for while the goal call plays
    EXPECT_FALSE(director.m_bConcatActive);
    EXPECT_EQ(Log().size(), 3u);
    director.Update(33);
    EXPECT_EQ(Log().size(), 3u);
}

TEST_F(CommentaryTest, AnEmptySequenceIsIgnored)
{
    // An empty list has no last index to draw up to, so music mode too must return before it asks
    // for a random number.
    director.PlayConcat({}, false);
    director.PlayConcat({}, true);
    EXPECT_FALSE(director.m_bConcatActive);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(game.asked.empty());
}

TEST_F(CommentaryTest, AMusicSequenceDrawsWithinItsLengthAndRestartsItsTrack)
{
    // The random call gets the last index and not the length: 0 for one track, 2 for three. A draw
    // of 2 from {0, 1, 5} picks track 5, which starts in group 1.
    game.draws = {0};
    director.PlayConcat({3}, true);
    EXPECT_EQ(game.asked, std::vector<int>{0});
    EXPECT_EQ(Log(), std::vector<std::string>{"play 3 g1"});
    EXPECT_EQ(director.m_nConcatIndex, 0);

    director.StopAll();
    game.asked.clear();
    Log().clear();
    game.draws = {2};
    director.PlayConcat({0, 1, 5}, true);
    EXPECT_EQ(game.asked, std::vector<int>{2});
    EXPECT_EQ(Log(), std::vector<std::string>{"play 5 g1"});
    director.Update(33);
    EXPECT_EQ(Log().size(), 1u);
    // When the track ends the index does not move on: Update starts track 5 again.
    Finish(5);
    director.Update(33);
    EXPECT_EQ(Log().back(), "play 5 g1");
    EXPECT_EQ(director.m_nCurMusicId, -1) << "the same track may start again when it ends";
}

TEST_F(CommentaryTest, StopAllEndsTheSequence)
{
    director.PlayConcat({4800, 4801}, false);
    director.StopAll();
    EXPECT_FALSE(director.m_bConcatActive);
    EXPECT_FALSE(director.m_bConcatMusic);
    EXPECT_TRUE(director.m_vConcat.empty());
}

TEST_F(CommentaryTest, APairPlaysItsSecondSound33CallsAfterTheFirst)
{
    // Call 1 plays the first sound, calls 2 to 33 only let the delay run down, and call 34 plays
    // the second. Calls 35 to 40 add nothing, so the caller can go on repeating the request.
    // Clear2Sounds makes the pair ready again with the full delay.
    for (int call = 1; call <= 40; ++call) {
        director.Play2Sounds(16, 17);
        if (call == 1) {
            EXPECT_EQ(Log(), std::vector<std::string>{"play 16 g2"});
        }
        if (call == 33) {
            EXPECT_EQ(Log().size(), 1u);
        }
        if (call == 34) {
            EXPECT_EQ(Log().back(), "play 17 g2");
        }
    }
    EXPECT_EQ(Log().size(), 2u);
    director.Clear2Sounds();
    director.Play2Sounds(15, 16);
    EXPECT_EQ(Log().back(), "play 15 g2");
    EXPECT_EQ(director.m_nPairDelay, 33);
}

// --- Name lookup over small tables --------------------------------------------------

using Key = CSoundManager::NameKey;

TEST(NameLookup, ScoreSounds)
{
    // The ids run in pairs from 380, two for each value of the first argument: 380 + 2 x 2 + 1 =
    // 385, and 380 + 2 x 40 + 1 = 461 is the last. Values below 0 or above 40 give -1.
    EXPECT_EQ(CSoundManager::FindScoreSound(2, 1), 385);
    EXPECT_EQ(CSoundManager::FindScoreSound(0, 0), 380);
    EXPECT_EQ(CSoundManager::FindScoreSound(40, 1), 461);
    EXPECT_EQ(CSoundManager::FindScoreSound(41, 0), -1);
    EXPECT_EQ(CSoundManager::FindScoreSound(-1, 0), -1);
}

TEST(NameLookup, KeyComparison)
{
    EXPECT_EQ(CSoundManager::KX_strcmp("varko", "varko"), 0);
    // Equality with "varko.2" shows that the full stop ends the comparison. "varkoo" goes on with
    // a letter instead and so comes out greater.
    EXPECT_EQ(CSoundManager::KX_strcmp("varko", "varko.2"), 0);
    EXPECT_LT(CSoundManager::KX_strcmp("varka", "varko"), 0);
    EXPECT_GT(CSoundManager::KX_strcmp("varkoo", "varko"), 0);
    EXPECT_LT(CSoundManager::KX_strcmp("var", "varko"), 0);
    // Bytes compare unsigned: an accented byte sorts after every letter.
    EXPECT_GT(CSoundManager::KX_strcmp("\xe9", "z"), 0);
    EXPECT_LT(CSoundManager::KX_strcmp("z", "\xe9"), 0);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(CSoundManager::IsLetter((char)c), (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
}

TEST(NameLookup, BinarySearchFindsTheLowestOfEqualRows)
{
    const Key table[] = {"abel", "bok", "bok", "bok", "bok", "bok", "bok", "cer", "dov", "dov"};
    const int rows = (int)(sizeof table / sizeof table[0]);
    // Halving can land anywhere within the equal rows 1 to 6, so the search must work its way to
    // the first. The surname lookup below expects the start of a run.
    EXPECT_EQ(CSoundManager::BinarySearchIn(table, rows, "bok", rows), 1);
    EXPECT_EQ(CSoundManager::BinarySearchIn(table, rows, "dov", rows), 8);
    EXPECT_EQ(CSoundManager::BinarySearchIn(table, rows, "abel", rows), 0);
    EXPECT_EQ(CSoundManager::BinarySearchIn(table, rows, "bo", rows), -1);
    EXPECT_EQ(CSoundManager::BinarySearchIn(table, rows, "zzz", rows), -1);
    EXPECT_EQ(CSoundManager::BinarySearchIn(table, rows, "dov", 8), -1) << "only the first count rows";
    // A count larger than the table is held to the number of rows, and a count of 0 finds nothing.
    EXPECT_EQ(CSoundManager::BinarySearchIn(table, rows, "cer", 1000), 7);
    EXPECT_EQ(CSoundManager::BinarySearchIn(table, rows, "abel", 0), -1);
}

struct SurnameCase {
    const char* name;
    int row;
    int variantsAdded;
};

TEST(NameLookup, SurnamesAreSqueezedCutAndSplitBeforeTheSearch)
{
    // Sorted rows, three per surname; "neil" and "oneil" are tested apart.
    const Key table[] = {"ab",     "ab",     "ab",     "brandt", "brandt", "brandt", "delmaur", "delmaur",
                         "delmaur", "kosovic", "kosovic", "kosovic", "neil",   "neil",   "neil",   "varkodel",
                         "varkodel", "varkodel", "zor",    "zor"};
    const int rows = (int)(sizeof table / sizeof table[0]);
    // Letters are lowered and joined first: "Varko-Del" becomes "varkodel", row 15. "Brandt 2a"
    // ends in a letter but has a digit before it, so both go. "D'Elmaur" is tried as d plus
    // "elmaur" and hits row 6. "Zor" counts two variants, since the table ends after row 19.
    const SurnameCase cases[] = {
        {"Kosovic", 9, 3},
        {"KOSOVIC", 9, 3},
        {"Varko-Del", 15, 3},       // hyphen left out
        {"Var Ko.Del", 15, 3},      // spaces and dots left out
        {"Kosovic2", 9, 3},         // a trailing digit is cut
        {"Kosovic'", 9, 3},
        {"Brandt 2a", 3, 3},        // a non-letter before the last cuts both
        {"O'Neil", 12, 1},          // "oneil" missing: the part after the apostrophe
        {"D'Elmaur", 6, 3},         // initial plus the part after the apostrophe
        {"Zor", 18, 2},             // only two rows of it are left in this table
        {"Ab", 0, 3},
        {"Nobody", -1, 0},
        {"'Neil", -1, 0},           // does not start with a letter
        {"1abc", -1, 0},
        {"", -1, 0},
        {"\xe9mile", -1, 0},
        {"A'", -1, 0},              // cut to "a", which is not in the table
        {"Neil\xe9", 12, 3},        // an accented byte at the end is cut
        {"K\xe9osovic", 9, 3},      // one inside: initial plus the rest

    };
    for (const SurnameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 10 tells adding from setting, and shows that a failed lookup leaves the
        // counter alone.
        int variants = 10;
        EXPECT_EQ(CSoundManager::FindSoundIndexIn(table, rows, c.name, variants), c.row);
        EXPECT_EQ(variants, 10 + c.variantsAdded);
    }
}

TEST(NameLookup, OApostropheNeilSearchesOneilFirstThenNeil)
{
    int variants = 0;
    // The joined key "oneil" goes first and wins when both are present, with row 3 and three
    // variants. Only without it is the tail "neil" tried. The last table has near misses, "nei"
    // shorter and "oneill" longer, and neither may match.
    const Key both[] = {"neil", "neil", "neil", "oneil", "oneil", "oneil"};
    EXPECT_EQ(CSoundManager::FindSoundIndexIn(both, 6, "O'Neil", variants), 3);
    EXPECT_EQ(variants, 3);
    const Key onlyTail[] = {"neil", "neil", "neil", "zor", "zor", "zor"};
    variants = 0;
    EXPECT_EQ(CSoundManager::FindSoundIndexIn(onlyTail, 6, "O'Neil", variants), 0);
    EXPECT_EQ(variants, 1) << "found by the second key: one intonation counted";
    const Key neither[] = {"nei", "nei", "nei", "oneill", "oneill", "oneill"};
    variants = 0;
    EXPECT_EQ(CSoundManager::FindSoundIndexIn(neither, 6, "O'Neil", variants), -1);
    EXPECT_EQ(variants, 0);
}

TEST(NameLookup, OverlongNamesAreRefusedCleanly)
{
    const Key table[] = {"ab", "ab", "ab"};
    const std::string forty(40, 'a');
    int variants = 0;
    EXPECT_EQ(CSoundManager::FindSoundIndexIn(table, 3, forty.c_str(), variants), -1);
    EXPECT_EQ(CSoundManager::FindSoundIndex(forty.c_str(), variants), -1);
    EXPECT_EQ(CSoundManager::FindTeamSound(forty.c_str(), 0), -1);
    EXPECT_EQ(variants, 0);
    const Key longKey[] = {"bbbbbbbbbbbbbbb"};
    // With the hyphen and the space left out, 17 characters shrink to 15 letters, which still
    // match. The 32 letters have nothing to drop and are refused.
    EXPECT_EQ(CSoundManager::FindTeamSoundIn(longKey, 1, "BBBBB-BBBBB BBBBB", 0), 0);
    EXPECT_EQ(CSoundManager::FindTeamSoundIn(longKey, 1, std::string(32, 'b').c_str(), 0), -1);
    EXPECT_EQ(CSoundManager::FindSoundIndex(nullptr, variants), -1);
    EXPECT_EQ(CSoundManager::FindTeamSound(nullptr, 0), -1);
}

TEST(NameLookup, TeamVariantsAndTheTwoSpecialKeys)
{
    // Eleven keys of five rows; keys 8 and 9 start at rows 40 and 45.
    std::vector<Key> table(55);
    // Each key fills five rows, so variant v of key k should sit at k * 5 + v, as "C.C" with 2
    // gives 12. For keys 8 and 9 variants 0 and 1 move one row further: "ii" gives 41, 42, 42, 43,
    // 44, and row 40 is not handed out.
    const char* const keys[] = {"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj", "kk"};
    for (int k = 0; k < 11; ++k)
        for (int v = 0; v < 5; ++v)
            std::snprintf(table[(size_t)(k * 5 + v)], sizeof(Key), "%s", keys[k]);
    struct Case {
        const char* name;
        int variant, row;
    } cases[] = {
        {"Cc", 0, 10}, {"C.C", 2, 12}, {"cc", 4, 14},  {"Ii", 0, 41}, {"ii", 1, 42}, {"ii", 2, 42},
        {"ii", 3, 43}, {"ii", 4, 44},  {"J-J", 0, 46}, {"jj", 1, 47}, {"jj", 3, 48}, {"Kk", 1, 51},
        {"kk", 5, -1}, {"kk", -1, -1}, {"zz", 0, -1},  {"'k", 0, -1}, {"...", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " variant " << c.variant);
        EXPECT_EQ(CSoundManager::FindTeamSoundIn(table.data(), 55, c.name, c.variant), c.row);
    }
    // A team name is not cut or split like a surname.
    EXPECT_EQ(CSoundManager::FindTeamSoundIn(table.data(), 55, "Kk2", 0), -1);
}

// --- The compiled-in tables --------------------------------------------------------------

std::string Row(const char (&row)[kNameKeySize]) { return std::string(row, strnlen(row, kNameKeySize)); }

TEST(NameTables, SurnameTableFollowsItsConstructionRules)
{
    std::set<int> entries;
    int spaced = 0;
    for (int r = 0; r < kNameListRows; ++r) {
        const std::string key = Row(kcNameList[r]);
        // strnlen gives kNameKeySize when it meets no end, so a smaller size proves that the key
        // is terminated. The strcmp calls below rely on that.
        ASSERT_LT(key.size(), (size_t)kNameKeySize);
        ASSERT_LE(key.size(), 13u) << r;
        ASSERT_FALSE(key.empty());
        if (r > 0) {
            ASSERT_LE(std::strcmp(kcNameList[r - 1], kcNameList[r]), 0) << "sorted at row " << r;
        }
        for (char c : key) {
            ASSERT_TRUE((c >= 'a' && c <= 'z') || c == ' ') << key;
            spaced += c == ' ';
        }
        entries.insert(kcNameIndexList[r]);
    }
    EXPECT_EQ(spaced, 3);
    // As many different entries as rows, the lowest 0 and the highest one less than the row count:
    // together this means that each entry number occurs exactly once.
    EXPECT_EQ(entries.size(), (size_t)kNameListRows);
    EXPECT_EQ(*entries.begin(), 0);
    EXPECT_EQ(*entries.rbegin(), kNameListRows - 1);
    // Runs of equal keys come in threes of consecutive entries, one player each.
    std::map<std::string, int> runLength;
    for (int r = 0; r < kNameListRows; r += 3) {
        // The first entry of a group must be a multiple of 3 and the next two follow it, for
        // instance 6, 7 and 8, so three rows in a row belong to one player.
        ASSERT_EQ(kcNameIndexList[r] % 3, 0) << r;
        ASSERT_EQ(kcNameIndexList[r + 1], kcNameIndexList[r] + 1);
        ASSERT_EQ(kcNameIndexList[r + 2], kcNameIndexList[r] + 2);
        ASSERT_STREQ(kcNameList[r], kcNameList[r + 1]);
        ASSERT_STREQ(kcNameList[r], kcNameList[r + 2]);
        ASSERT_STREQ(kcSurnameSpeech[r], kcSurnameSpeech[r + 2]);
        // Players who share a key lengthen its run, so 6 rows stand for two of them. The set below
        // expects shared runs of two, three and four players and no others.
        runLength[Row(kcNameList[r])] += 3;
    }
    std::set<int> shared;
    for (const auto& kv : runLength)
        if (kv.second > 3)
            shared.insert(kv.second);
    EXPECT_EQ(shared, (std::set<int>{6, 9, 12}));
    // Every row with a letters-only key is found at the start of its run.
    for (int r = 0; r < kNameListRows; ++r) {
        if (std::strchr(kcNameList[r], ' '))
            continue;
        int variants = 0;
        const int found = CSoundManager::FindSoundIndex(kcSurnameSpeech[r], variants);
        ASSERT_GE(found, 0) << kcSurnameSpeech[r];
        ASSERT_STREQ(kcNameList[found], kcNameList[r]);
        // The row before the hit has another key, so the hit is the start of its run. The count is
        // 3 even in runs of 6, 9 or 12: the lookup counts the intonations of one player, not the
        // whole run.
        ASSERT_TRUE(found == 0 || std::strcmp(kcNameList[found - 1], kcNameList[r]) != 0);
        ASSERT_EQ(variants, 3);
    }
    int variants = 0;
    // The lookup leaves out spaces and searches for "vanhal", which cannot equal a key stored with
    // a space.
    EXPECT_EQ(CSoundManager::FindSoundIndex("Van Hal", variants), -1);
}

TEST(NameTables, TeamTableFollowsItsConstructionRules)
{
    for (int r = 0; r < kTeamNameListRows; ++r) {
        const std::string key = Row(kcTeamNameList[r]);
        ASSERT_FALSE(key.empty());
        ASSERT_LE(key.size(), 12u) << key;
        for (char c : key)
            ASSERT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << key;
        // Within a group of kTeamVariants rows the key repeats, and at the start of the next group
        // it must be strictly greater. No key can then have two groups, and the table is sorted
        // for a binary search.
        if (r % kTeamVariants) {
            ASSERT_STREQ(kcTeamNameList[r], kcTeamNameList[r - 1]);
        } else if (r > 0) {
            ASSERT_LT(std::strcmp(kcTeamNameList[r - 1], kcTeamNameList[r]), 0) << r;
        }
    }
    // Every key with a recording is found by its spoken name; the two keys
    // whose sound ids are never played have none.
    for (int k = 0; k < kTeamKeyCount; ++k) {
        const int firstId = kTeamSoundBase + k * kTeamVariants;
        const bool blocked = IsBlockedSoundId(firstId);
        for (int v = 0; v < kTeamVariants; ++v)
            ASSERT_EQ(IsBlockedSoundId(firstId + v), blocked);
        // A key lacks spoken text exactly when its ids are blocked. The loop above has already
        // shown that the ids of one key are blocked together or not at all.
        ASSERT_EQ(kcTeamSpeech[k][0] == 0, blocked) << k;
        if (blocked)
            continue;
        // Variant 3 lands on the plain row for keys 8 and 9 as well, so one formula serves all
        // keys. Their shifted variants are checked after the loop: 40 + 1 = 41 and 45 + 2 = 47.
        const int row = CSoundManager::FindTeamSound(kcTeamSpeech[k], 3);
        ASSERT_EQ(row, k * kTeamVariants + 3) << kcTeamSpeech[k];
    }
    EXPECT_EQ(CSoundManager::FindTeamSound(kcTeamSpeech[8], 0), 41);
    EXPECT_EQ(CSoundManager::FindTeamSound(kcTeamSpeech[9], 1), 47);
}

TEST(NameTables, SurnameOfADatabaseName)
{
    EXPECT_STREQ(SurnameOfPlayerName("A. Varko"), "Varko");
    EXPECT_STREQ(SurnameOfPlayerName("A. Varko-Delmaur"), "Varko-Delmaur");
    EXPECT_STREQ(SurnameOfPlayerName("Varko"), "Varko");
    EXPECT_STREQ(SurnameOfPlayerName("Varko Delma"), "Varko Delma");
    EXPECT_STREQ(SurnameOfPlayerName("J. R. Tolk"), "Tolk");
    EXPECT_STREQ(SurnameOfPlayerName(""), "");
    EXPECT_STREQ(SurnameOfPlayerName(nullptr), "");
}

// --- The generated database ------------------------------------------------------------

class GeneratedDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the first possible skip, because gtest runs TearDown after a skipped SetUp
        // too, and TearDown copies this root back.
        std::memcpy(m_savedRoot, g_moudlePath, sizeof m_savedRoot);
        m_savedManager = GetGameResourceManager();
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !data[0])
            GTEST_SKIP() << "TOLVANE_DATA_DIR not set";
        // The root has to end in a slash, so "data" becomes "data/" and "data/" stays as it is.
        // The check for an empty string above keeps the look at the last character inside the
        // string.
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s%s", data, data[std::strlen(data) - 1] == '/' ? "" : "/");
        if (!m_res.Open("res.pak") || !m_db.Open("res_db.pak"))
            GTEST_SKIP() << "no sample data";
        m_manager.AddResFile(&m_res, 1);
        SetGameResourceManager(&m_manager);
        m_added = true;
    }
    void TearDown() override
    {
        if (m_added) {
            // The texts are freed while the test's own manager is still in place. Then the old
            // manager returns, and only after that is the archive taken out of the one no longer
            // in use.
            StringInGame::Free();
            SetGameResourceManager(m_savedManager);
            m_manager.RemoveResFile(&m_res);
        }
        std::memcpy(g_moudlePath, m_savedRoot, sizeof m_savedRoot);
    }
    std::vector<uint8_t> DbRecord(const char* name)
    {
        stResEntry* e = m_db.FindRecord(name);
        if (!e)
            return {};
        // A missing record, an empty one and a failed read all come back as an empty vector, so a
        // caller needs a single check. ReadRecord answers 0 for success.
        std::vector<uint8_t> out(m_db.GetRecordSize(e));
        if (out.empty() || m_db.ReadRecord(e, out.data(), (unsigned)out.size()) != 0)
            return {};
        return out;
    }

    char m_savedRoot[sizeof g_moudlePath];
    CResourceManager* m_savedManager = nullptr;
    CResourceManager m_manager;
    CResFile m_res, m_db;
    bool m_added = false;
};

// Every name of the database keeps to the editor's rule (1-12 letters,
// digits, full stops, spaces). Single surnames follow an initial
// ("A. Varko"); a double surname is written without one, its two parts
// apart ("Varko Delma"). Every single surname finds its recording, and every
// double surname the table records is found by exactly one player of the
// database, who hears it spoken as the database spells it.
TEST_F(GeneratedDatabase, EverySingleSurnameAndEveryRecordedDoubleOneIsFound)
{
    const std::vector<uint8_t> players = DbRecord("db_player_MEA.bin");
    const std::vector<uint8_t> names = DbRecord("db_name_MEA.bin");
    ASSERT_FALSE(players.empty());
    ASSERT_FALSE(names.empty());
    // The double surnames the table records: keys of the rows whose spoken
    // text has two words (the invented "Van Hal" is never found).
    std::map<std::string, int> recordedDoubles;
    // One row for each player is enough, as the intonations share their text. A double surname has
    // a space in the spoken text but none in its key. The counters start at 0 and are raised by
    // the players who find the key.
    for (int r = 0; r < kNameListRows; r += kNameIntonations)
        if (std::strchr(kcSurnameSpeech[r], ' ') && !std::strchr(kcNameList[r], ' '))
            recordedDoubles[Row(kcNameList[r])] = 0;
    EXPECT_GE(recordedDoubles.size(), 120u);
    const size_t recordSize = 30;
    int singles = 0, doubles = 0;
    for (size_t at = 0; at + recordSize <= players.size(); at += recordSize) {
        // Each 30-byte record holds the name's offset in bytes 0 to 3, low byte first, and its
        // length in byte 27. The bytes 10 01 00 00 in hex give 0x110 = 272. The top byte is cast
        // first, because shifting it as an int could run into the sign bit.
        const uint32_t offset = players[at] | players[at + 1] << 8 | players[at + 2] << 16 | (uint32_t)players[at + 3] << 24;
        const size_t length = players[at + 27];
        ASSERT_LE(offset + length, names.size());
        const std::string full((const char*)names.data() + offset, length);
        ASSERT_TRUE(length >= 1 && length <= 12) << full;
        for (char c : full)
            ASSERT_TRUE(std::isalnum((unsigned char)c) || c == '.' || c == ' ') << full;
        const char* surname = SurnameOfPlayerName(full.c_str());
        int variants = 0;
        const int row = CSoundManager::FindSoundIndex(surname, variants);
        // A single surname has lost its initial by now, so a space marks a double one. A double
        // surname may go unfound here, while a single one must have its row.
        if (std::strchr(surname, ' ')) {
            ++doubles;
            if (row >= 0) {
                ++recordedDoubles[Row(kcNameList[row])];
                EXPECT_EQ(variants, 3) << full;
                EXPECT_STREQ(kcSurnameSpeech[row], surname);
            }
        } else {
            ++singles;
            ASSERT_GE(row, 0) << full;
            EXPECT_EQ(variants, 3) << full;
            EXPECT_STREQ(kcSurnameSpeech[row], surname);
        }
    }
    EXPECT_GT(singles, 5000);
    EXPECT_GT(doubles, (int)recordedDoubles.size()) << "the table records only some of the double surnames";
    for (const auto& kv : recordedDoubles)
        EXPECT_EQ(kv.second, 1) << "players finding the recorded double surname " << kv.first;
}

TEST_F(GeneratedDatabase, NationalSidesAndMostClubsAreFoundByTheirTextName)
{
    StringInGame::Load(0);
    const int kTeamNameText = 496;
    int found = 0;
    for (int team = 0; team < 406; ++team) {
        const char* name = StringInGame::GetText(kTeamNameText + team);
        ASSERT_TRUE(name && name[0]) << team;
        EXPECT_LE(std::strlen(name), 12u) << name;
        const int row = CSoundManager::FindTeamSound(name, 0);
        // The recorded teams are 0 to 73 and 83 to 372, which makes 74 + 290 = 364, the total
        // checked at the end. The comparison works both ways, so finding a team outside these
        // ranges fails too.
        const bool recorded = team < 74 || (team >= 83 && team <= 372);
        EXPECT_EQ(row >= 0, recorded) << team << " " << name;
        if (row >= 0) {
            ++found;
            EXPECT_STREQ(kcTeamSpeech[row / kTeamVariants], name);
            EXPECT_FALSE(IsBlockedSoundId(kTeamSoundBase + row));
        }
    }
    EXPECT_EQ(found, 364);
}

}  // namespace

namespace {

std::string Lower(std::string s)
{
    // tolower is defined for the values of unsigned char, so each character is passed as one.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return s;
}

// One kind of match moment: the phrase slots the match plays at it (the
// numbers of the match code, or phrase names looked up in the table for the
// lines whose slots the table chooses) and words one of which the spoken
// phrase must contain.
struct MomentPhrases {
    // The kind appears only in failure messages. The words are in lower case because the spoken
    // text is lowered before the search, and they may be stems: "injur" fits both injury and
    // injured.
    const char* kind;
    std::vector<int> slots;
    std::vector<const char*> names;
    std::vector<const char*> words;
};

const std::vector<MomentPhrases>& Moments()
{
    static const std::vector<MomentPhrases> kMoments = {
        {"goal call", {4854, 4855, 4856, 4857, 4830, 4831, 4931, 4884}, {}, {"goal"}},
        {"corner", {4775, 4776, 4765, 4766, 5021}, {}, {"corner"}},
        {"throw-in", {5039, 4767, 4936, 5040}, {}, {"throw"}},
        {"free kick", {4846, 4847, 4849, 4850, 4852, 4853, 4935, 4909}, {}, {"free kick"}},
        {"goal kick", {4868, 4869, 4870, 4905}, {}, {"goal kick"}},
        {"yellow card", {5048}, {}, {"yellow"}},
        {"red card", {4992, 4995, 4996, 4750}, {}, {"red card", "ten men"}},
        {"offside", {4834, 4919}, {}, {"offside"}},
        {"kick-off", {4889, 4890, 4751, 4882}, {}, {"kick"}},
        {"half time", {4878, 4798, 4749}, {}, {"half time"}},
        {"full time",
         {4796, 4799, 4800, 4802, 4803, 4804, 4805, 4806, 4807, 4808, 4809, 4810, 4812, 4813, 4814, 4815, 4817, 4819,
          4820, 4821, 4823},
         {},
         {"end", "full time", "final whistle"}},
        {"added time", {4826, 4827, 4828}, {}, {"added time"}},
        {"extra time", {4797}, {}, {"extra time"}},
        {"substitution", {5014, 5015, 5016, 5018}, {}, {"substitution"}},
        {"penalty", {4929, 4997, 4998, 4999, 5000, 5001}, {}, {"penalty"}},
        {"foul", {4764, 4783, 4785, 4793, 4841, 4842, 4844, 4845, 4907, 4918, 4993}, {}, {"foul", "tackle"}},
        {"save", {4858, 4859, 4860, 4861, 4862, 4863, 4877, 5043, 5004, 5008, 5009}, {}, {"goalkeeper", "save", "stop"}},
        {"post", {4871, 5013, 4769}, {}, {"post"}},
        {"injury", {4885, 4930}, {}, {"injur", "hurt"}},
        {"ball control", {5045}, {}, {"control"}},
        // The tackles' slots (PlayerState_SlideTackle.h).
        {"tackle",
         {4912, 4784, 4788, 4881, 4763, 4894, 4780, 5041, 4792, 5042},
         {"vfx_nice_tackle", "vfx_defenser_tackle_01", "vfx_defenser_tackle_02", "vfx_hes_well_in", "vfx_ball_stolen",
          "vfx_loses_ball", "vfx_defence", "vfx_tough_on_ball", "vfx_elude_defender", "vfx_untouchable"},
         {"tackle", "stolen", "defence"}},
        {"pass",
         {4762, 4873, 4875, 4937, 4938, 4939, 4896, 4876, 4910, 4932, 4922},
         {"vfx_smart_pass", "vfx_ambitious_pass", "vfx_good_solution", "vfx_backward_pass", "vfx_one_two",
          "vfx_one_two_pass_01", "vfx_one_two_pass_02", "vfx_cross", "vfx_dangerous_cross", "vfx_pass_far_post",
          "vfx_pass_near_post", "vfx_centering", "vfx_centers", "vfx_long_pass", "vfx_long_pass_team_a",
          "vfx_wonderful"},
         {"pass", "cross"}},
        {"clearance", {}, {"vfx_defender_clear_ball", "vfx_cleared_it", "vfx_clears_area"}, {"clear"}},
        {"shot",
         {4904, 4920, 5002, 5003, 4933},
         {"vfx_acrobatic_shot", "vfx_nice_shot", "vfx_powerful_shot", "vfx_shot_on_goal", "vfx_diving_header",
          "vfx_what_header"},
         {"shot", "target", "header"}},
        {"dribble", {}, {"vfx_superb_dribbling"}, {"dribbling"}},
        {"keeper's throw", {}, {"vfx_goalkeeper_throws_ball"}, {"throws"}},
    };
    return kMoments;
}

}  // namespace

// The phrase the match plays at each kind of moment says that moment: the
// generated recording of every slot the match uses for it speaks one of the
// kind's words, and the lines whose slots the table chooses are named in it.
TEST(PhraseTable, EveryMomentsSlotSpeaksThatMoment)
{
    for (const MomentPhrases& m : Moments()) {
        std::vector<int> slots = m.slots;
        for (const char* name : m.names) {
            const int id = PhraseSoundId(name);
            EXPECT_GE(id, kSndPhraseFirst) << m.kind << ": no phrase named " << name;
            // A missing name has been reported by the EXPECT and the loop goes on, so its negative
            // id must be kept out of the slots.
            if (id >= 0)
                slots.push_back(id);
        }
        for (int id : slots) {
            const std::string text = Lower(PhraseSpeech(id));
            const bool fits = std::any_of(m.words.begin(), m.words.end(),
                                          [&](const char* w) { return text.find(w) != std::string::npos; });
            EXPECT_TRUE(fits) << m.kind << ": slot " << id << " (" << SoundFileName(id) << ") says \"" << text
                              << "\"";
        }
    }
}

// The names that the other parts of the sound table rely on, every phrase
// with words to speak and a name of its own.
TEST(PhraseTable, NamesAreUniqueAndEveryPhraseHasWords)
{
    const std::map<int, std::string> fixed = {
        {4796, "vfx_end"},     {4830, "vfx_first_goal_01"}, {4854, "vfx_goal1"},       {4857, "vfx_goal4"},
        {4878, "vfx_half_time"}, {4919, "vfx_offside"},     {5021, "vfx_take_corner"}, {5045, "vfx_what_control"},
        {5048, "vfx_yellow_card"}};
    for (const auto& f : fixed)
        EXPECT_EQ(SoundFileName(f.first), f.second);
    std::set<std::string> names;
    for (int id = kSndPhraseFirst; id <= kSndPhraseLast; ++id) {
        // insert reports false for a name already in the set, so two slots with the same name fail
        // at the second one.
        EXPECT_TRUE(names.insert(SoundFileName(id)).second) << id << " " << SoundFileName(id);
        EXPECT_GT(std::strlen(PhraseSpeech(id)), 1u) << id;
        EXPECT_EQ(PhraseSoundId(SoundFileName(id)), id);
    }
    EXPECT_STREQ(PhraseSpeech(kSndPhraseFirst - 1), "");
    EXPECT_EQ(PhraseSoundId("vfx_no_such_phrase"), -1);
}
