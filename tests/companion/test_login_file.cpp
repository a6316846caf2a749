// The login file: its layout and scrambling as given, round trips of any
// Latin-1 texts up to 255 bytes, texts it cannot hold refused, damaged files
// read as empty fields, and the file kept owner-only, replaced whole (a link
// at its path replaced, not followed) and kept only when asked for.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "companion/LoginFile.h"

namespace {

std::string TmpPath(const char* name)
{
    const char* dir = std::getenv("TOLVANE_TEST_TMP");
    return std::string(dir ? dir : "/tmp") + "/companion_login_" + name;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string Le(int v)
{
    std::string out;
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xFF));
    return out;
}

TEST(CompanionLoginFile, ThreeCharacterNameMakesNineteenBytes)
{
    const std::string bytes = zorvu::PackLogin({"abc", "", ""});
    ASSERT_EQ(bytes.size(), 19u);
    EXPECT_EQ(bytes.substr(0, 8), Le(3) + Le(3));
    EXPECT_EQ(bytes.substr(11), Le(0) + Le(0));
    // Stored from the last encoded byte to the first: the plain text never
    // appears as it stands.
    EXPECT_NE(bytes.substr(8, 3), "abc");
    EXPECT_NE(bytes.substr(8, 3), "cba");
    EXPECT_EQ(zorvu::UnpackLogin(bytes).userName, "abc");
}

TEST(CompanionLoginFile, FromTheNinthByteEachByteIsCombinedWithThePlainByteEightBefore)
{
    const std::string same(16, 'q');
    char coded[17];
    zorvu::encode(same.data(), coded, 16);
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(coded[i], 0) << i;
    // In the file the eight zero bytes come first (the field is reversed).
    const std::string bytes = zorvu::PackLogin({same, "", ""});
    EXPECT_EQ(bytes.substr(8, 8), std::string(8, '\0'));
    char back[17];
    zorvu::decode(coded, back, 16);
    EXPECT_EQ(std::string(back), same);
    // The first eight bytes are scrambled by a key without zero bytes.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(coded[i], 'q') << i;
}

TEST(CompanionLoginFile, ReverseWritesOnlyTheZeroForNoBytes)
{
    char out[4] = {'x', 'x', 'x', 'x'};
    zorvu::reverse("abc", out, 0);
    EXPECT_EQ(out[0], '\0');
    EXPECT_EQ(out[1], 'x');
    zorvu::reverse("abc", out, 3);
    EXPECT_STREQ(out, "cba");
}

TEST(CompanionLoginFile, LatinOneTextsUpTo255BytesRoundTrip)
{
    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    const zorvu::LoginFields cases[] = {
        {"", "", ""},
        {"mara", "s3cret", "1"},
        {"J\xFCrgen M\xFCller", "p\xE4ss w\xF6rd&x=1", "on"},
        {all, std::string(all.rbegin(), all.rend()), std::string(255, '\xFF')},
        {std::string(9, 'a'), std::string(8, 'b'), std::string(7, 'c')},
    };
    const std::string path = TmpPath("roundtrip");
    for (const auto& c : cases) {
        ASSERT_TRUE(zorvu::WriteLoginFile(path, c));
        const zorvu::LoginFields back = zorvu::ReadLoginFile(path);
        EXPECT_EQ(back.userName, c.userName);
        EXPECT_EQ(back.password, c.password);
        EXPECT_EQ(back.autoLogin, c.autoLogin);
    }
}

TEST(CompanionLoginFile, TextsTheFileCannotHoldAreRefusedAndTheOldFileStays)
{
    const std::string path = TmpPath("refused");
    ASSERT_TRUE(zorvu::WriteLoginFile(path, {"mara", "s3cret", "1"}));
    const std::string before = ReadAll(path);
    struct Case {
        zorvu::LoginFields fields;
        const char* named;
    } cases[] = {
        {{"mara", std::string(256, 'p'), "1"}, "password is longer than 255"},
        {{"mara", std::string(1000, 'p'), "1"}, "password is longer than 255"},
        {{"mara", std::string("s3c\0ret", 7), "1"}, "password holds a zero"},
        {{std::string(256, 'u'), "s3cret", "1"}, "user name is longer than 255"},
        {{std::string("ma\0ra", 5), "s3cret", "1"}, "user name holds a zero"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(zorvu::FitsLoginFile(c.fields));
        EXPECT_FALSE(zorvu::WriteLoginFile(path, c.fields, &why));
        EXPECT_NE(why.find(c.named), std::string::npos) << why;
        EXPECT_EQ(ReadAll(path), before);
    }
    // 255 bytes still fit.
    EXPECT_TRUE(zorvu::WriteLoginFile(path, {"mara", std::string(255, 'p'), "1"}));
    EXPECT_EQ(zorvu::ReadLoginFile(path).password, std::string(255, 'p'));
    std::remove(path.c_str());
}

TEST(CompanionLoginFile, ALinkAtThePathIsReplacedNotFollowed)
{
    const std::string path = TmpPath("link"), victim = TmpPath("link_target");
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "clear" : "write");
        std::remove(path.c_str());
        { std::ofstream(victim) << "precious"; }
        ASSERT_EQ(chmod(victim.c_str(), 0644), 0);
        ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
        if (clear)
            zorvu::ClearLoginFile(path);
        else
            ASSERT_TRUE(zorvu::WriteLoginFile(path, {"mara", "s3cret", "1"}));
        EXPECT_EQ(ReadAll(victim), "precious");
        struct stat st {};
        ASSERT_EQ(stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(zorvu::ReadLoginFile(path).userName, clear ? "" : "mara");
    }
    // Removing the file removes a link, never its target.
    std::remove(path.c_str());
    ASSERT_EQ(symlink(victim.c_str(), path.c_str()), 0);
    zorvu::RemoveLoginFile(path);
    struct stat st {};
    EXPECT_NE(lstat(path.c_str(), &st), 0);
    EXPECT_EQ(ReadAll(victim), "precious");
    std::remove(victim.c_str());
}

TEST(CompanionLoginFile, TheFileIsReplacedWholeNeverRewrittenInPlace)
{
    const std::string path = TmpPath("whole");
    ASSERT_TRUE(zorvu::WriteLoginFile(path, {"mara", "s3cret", "1"}));
    const std::string first = ReadAll(path);
    // A reader that opened the old file keeps reading it whole: the new
    // login is a new file, renamed over the old one.
    std::ifstream old(path, std::ios::binary);
    ASSERT_TRUE(zorvu::WriteLoginFile(path, {"someone else", "other", "1"}));
    std::ostringstream s;
    s << old.rdbuf();
    EXPECT_EQ(s.str(), first);
    EXPECT_EQ(zorvu::ReadLoginFile(path).userName, "someone else");
    // Nothing is left beside it.
    const std::string dir = path.substr(0, path.rfind('/'));
    const std::string prefix = path.substr(path.rfind('/') + 1) + ".";
    int beside = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0)
                ++beside;
        closedir(d);
    }
    EXPECT_EQ(beside, 0);
    // A folder that does not exist: nothing written, a reason given.
    std::string why;
    EXPECT_FALSE(zorvu::WriteLoginFile(TmpPath("missing_dir") + "/login.dat", {"mara", "s3cret", "1"}, &why));
    EXPECT_FALSE(why.empty());
    std::remove(path.c_str());
}

TEST(CompanionLoginFile, NothingIsKeptUnlessTheUserAskedToBeRemembered)
{
    const std::string path = TmpPath("remember");
    struct Case {
        const char* remember;
        bool kept;
    } cases[] = {{"1", true}, {"yes", true}, {"true", true}, {"", false}, {"0", false}, {"false", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remember);
        // An earlier remembered login is there.
        ASSERT_TRUE(zorvu::WriteLoginFile(path, {"old", "old-pass", "1"}));
        EXPECT_EQ(zorvu::RememberAsked(c.remember), c.kept);
        EXPECT_TRUE(zorvu::SaveLogin(path, {"mara", "s3cret", c.remember}));
        const zorvu::LoginFields back = zorvu::ReadLoginFile(path);
        EXPECT_EQ(back.userName, c.kept ? "mara" : "");
        EXPECT_EQ(back.password, c.kept ? "s3cret" : "");
        struct stat st {};
        EXPECT_EQ(lstat(path.c_str(), &st) == 0, c.kept);
    }
    // A login to keep that does not fit is reported and not stored.
    std::remove(path.c_str());
    std::string why;
    EXPECT_FALSE(zorvu::SaveLogin(path, {"mara", std::string(300, 'p'), "1"}, &why));
    EXPECT_NE(why.find("password"), std::string::npos);
    struct stat st {};
    EXPECT_NE(lstat(path.c_str(), &st), 0);
}

TEST(CompanionLoginFile, DamagedFilesGiveEmptyFields)
{
    const std::string good = zorvu::PackLogin({"mara", "s3cret", "1"});
    std::string count2 = good;
    count2[0] = 2;
    std::string longField = Le(3) + Le(256) + std::string(256, 'a') + Le(0) + Le(0);
    std::string negative = Le(3) + Le(-1) + Le(0) + Le(0);
    std::string huge = Le(3) + Le(0x7FFFFFFF) + "abc";
    const std::string cases[] = {std::string(), count2, longField, negative, huge, good + "x",
                                 good + std::string(2000, 'y')};
    for (const std::string& bytes : cases) {
        const zorvu::LoginFields f = zorvu::UnpackLogin(bytes);
        EXPECT_TRUE(f.userName.empty() && f.password.empty() && f.autoLogin.empty()) << bytes.size();
    }
    // Every cut of a good file short of its end.
    for (size_t n = 0; n < good.size(); ++n) {
        const zorvu::LoginFields f = zorvu::UnpackLogin(good.substr(0, n));
        EXPECT_TRUE(f.userName.empty() && f.password.empty() && f.autoLogin.empty()) << n;
    }
    // The same through the file, and for a missing file.
    const std::string path = TmpPath("damaged");
    std::ofstream(path, std::ios::binary) << good + std::string(5000, 'y');
    EXPECT_TRUE(zorvu::ReadLoginFile(path).userName.empty());
    std::remove(path.c_str());
    EXPECT_TRUE(zorvu::ReadLoginFile(path).userName.empty());
}

TEST(CompanionLoginFile, FileIsOwnerOnly)
{
    const std::string path = TmpPath("mode");
    std::remove(path.c_str());
    const mode_t old = umask(0);
    {
        std::ofstream(path) << "left by someone";
    }
    chmod(path.c_str(), 0666);
    const bool ok = zorvu::WriteLoginFile(path, {"mara", "s3cret", "1"});
    umask(old);
    ASSERT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    zorvu::ClearLoginFile(path);
    EXPECT_EQ(ReadAll(path).size(), 0u);
    EXPECT_TRUE(zorvu::ReadLoginFile(path).userName.empty());
}

}  // namespace
