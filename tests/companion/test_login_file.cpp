// The login file: its layout and scrambling as given, round trips of any
// Latin-1 texts up to 255 bytes, damaged files read as empty fields, and
// the file kept owner-only.
#include <gtest/gtest.h>

#include <sys/stat.h>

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
    // A longer text keeps its first 255 bytes.
    ASSERT_TRUE(zorvu::WriteLoginFile(path, {std::string(300, 'z'), "", ""}));
    EXPECT_EQ(zorvu::ReadLoginFile(path).userName, std::string(255, 'z'));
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
