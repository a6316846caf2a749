// The start arguments, the start URL and the pure URL rules of the page:
// which bar buttons show for a URL and mode, and where back leads.
#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include <cstdint>
#include <vector>

#include "companion/CompanionGlobals.h"
#include "companion/ZorvuLinks.h"

using namespace zorvu;

namespace {

// Feeds fixed inputs to the companion's argument parser and URL rules and compares the results,
// mostly from tables with one row per case. The start URL tests go through StartQuery, which
// builds the address, checks its form and hands back the parsed query, so they compare parameters
// instead of raw text. The bar tests go through Shown, which packs the visible buttons into a
// short string. The tests share only constants, so they can run in any order.
TEST(CompanionArguments, ReadByTheCLibraryRules)
{
    // Only two or three arguments after the program name are accepted. Numbers are read up to the
    // first other character, so "12ab" gives 12 and "abc" gives 0. Languages 7 and -1 fall back to
    // 0, while 4 is kept. The lists have no closing null pointer, so the parser has to go by the
    // count.
    struct Case {
        std::vector<const char*> argv;
        bool accepted;
        int32_t ggi, lang;
        int64_t trophies;
    } cases[] = {
        {{"Z"}, false, 0, 0, 0},
        {{"Z", "1", "2", "3", "4"}, false, 0, 0, 0},
        {{"Z", "48170"}, false, 0, 0, 0},
        {{"Z", "48170", "2"}, true, 48170, 2, 0},
        {{"Z", "48170", "7"}, true, 48170, 0, 0},
        {{"Z", "48170", "-1"}, true, 48170, 0, 0},
        {{"Z", "abc", "4"}, true, 0, 4, 0},
        {{"Z", "12ab", "3x", "5"}, true, 12, 3, 5},
        {{"Z", "1", "1", "-9223372036854775808"}, true, 1, 1, INT64_MIN},
        {{"Z", "1", "1", "9223372036854775807"}, true, 1, 1, INT64_MAX},
    };
    for (const Case& c : cases) {
        const StartArguments a = ParseStartArguments(static_cast<int>(c.argv.size()), c.argv.data());
        EXPECT_EQ(a.accepted, c.accepted) << c.argv.size();
        // The numbers in a rejected row are placeholders and are not compared.
        if (!a.accepted)
            continue;
        EXPECT_EQ(a.ggi, c.ggi);
        EXPECT_EQ(a.languageIdx, c.lang);
        EXPECT_EQ(a.trophies, c.trophies);
    }
    // The trophy mask is passed as a signed number, so the smallest 64-bit value stands for bit 63
    // alone.
    const char* minArgs[] = {"Z", "1", "0", "-9223372036854775808"};
    EXPECT_EQ(static_cast<uint64_t>(ParseStartArguments(4, minArgs).trophies), uint64_t(1) << 63);
}

// Uses a fixed game id and device. The checks are EXPECT because gtest's ASSERT macros need a
// function that returns void.
QUrlQuery StartQuery(const QString& base, int lang, const QString& user, const QString& pass, const QString& autoLogin)
{
    // The model holds spaces and an '&' on purpose: unescaped, it would break the query apart.
    DeviceValues d{"DE", "Model & Co", "6.1", "123456789012345"};
    const QString url = BuildStartUrl(base, lang, 48170, d, user, pass, autoLogin);
    // Strict mode refuses badly encoded text instead of repairing it, so a missing escape shows up
    // as an invalid URL.
    const QUrl parsed = QUrl::fromEncoded(url.toLatin1(), QUrl::StrictMode);
    EXPECT_TRUE(parsed.isValid()) << url.toStdString();
    EXPECT_TRUE(url.startsWith(base + "/zorvu/?lg=")) << url.toStdString();
    return QUrlQuery(parsed);
}

TEST(CompanionStartUrl, CarriesLanguageGameAndScreen)
{
    const QUrlQuery q = StartQuery("https://c.example", 2, QString(), QString(), QString());
    EXPECT_EQ(q.queryItemValue("lg"), "DE");
    EXPECT_EQ(q.queryItemValue("GGI"), "48170");
    EXPECT_EQ(q.queryItemValue("width"), "480");
    EXPECT_EQ(q.queryItemValue("height"), "854");
    EXPECT_EQ(q.queryItemValue("type"), "HANDSET");
    EXPECT_EQ(q.queryItemValue("fb"), "1");
    // FullyDecoded undoes every escape, so the value can be compared with the plain text.
    EXPECT_EQ(q.queryItemValue("d", QUrl::FullyDecoded), "Model & Co");
    EXPECT_EQ(q.queryItemValue("username"), "");
    EXPECT_EQ(q.queryItemValue("pass"), "");
    EXPECT_EQ(q.queryItemValue("remember_me"), "0");
    // An index outside the languages falls back to English, while index 2 above gives German.
    EXPECT_EQ(StartQuery("https://c.example", 9, "", "", "").queryItemValue("lg"), "EN");
}

TEST(CompanionStartUrl, ValuesAreEncodedAndReplacedInOnePass)
{
    // A user name holding a later placeholder's name and an '&' neither
    // changes nor adds a parameter.
    const QUrlQuery q = StartQuery("https://c.example", 0, "PASSWORD&GGI=1", "p w+d", "yes");
    // If the placeholders were filled one after another, the word PASSWORD inside the user name
    // would be replaced by the password in a later step.
    EXPECT_EQ(q.queryItemValue("username", QUrl::FullyDecoded), "PASSWORD&GGI=1");
    EXPECT_EQ(q.queryItemValue("pass", QUrl::FullyDecoded), "p w+d");
    EXPECT_EQ(q.queryItemValue("remember_me"), "1");
    // Asks for every GGI in the query, as a second one smuggled in through the user name would not
    // show in a lookup of the first.
    EXPECT_EQ(q.allQueryItemValues("GGI"), QStringList{"48170"});
}

TEST(CompanionStartUrl, CredentialsGoOnlyToAnHttpsHost)
{
    // Over plain http even a full login with remembering switched on is sent as empty fields and
    // 0; the loopback address is no exception.
    const QUrlQuery q = StartQuery("http://127.0.0.1:8080", 0, "mara", "s3cret", "1");
    EXPECT_EQ(q.queryItemValue("username"), "");
    EXPECT_EQ(q.queryItemValue("pass"), "");
    EXPECT_EQ(q.queryItemValue("remember_me"), "0");
}

TEST(CompanionStartUrl, TheDeviceIsNamedOnlyToAnHttpsHost)
{
    // The scheme is matched without regard to case and a port does not matter, as the second row
    // shows. Over http the model, firmware and id are empty, while country and game id are still
    // sent.
    struct Case {
        const char* base;
        const char* model;
        const char* firmware;
        const char* id;
    } cases[] = {
        {"https://c.example", "Model & Co", "6.1", "123456789012345"},
        {"HTTPS://c.example:8443", "Model & Co", "6.1", "123456789012345"},
        {"http://c.example", "", "", ""},
        {"http://127.0.0.1:8080", "", "", ""},
    };
    for (const Case& c : cases) {
        // Adds the base address to every failure below, including those raised inside StartQuery,
        // which would not tell the rows apart.
        SCOPED_TRACE(c.base);
        const QUrlQuery q = StartQuery(c.base, 0, "", "", "");
        EXPECT_EQ(q.queryItemValue("d", QUrl::FullyDecoded), c.model);
        EXPECT_EQ(q.queryItemValue("f", QUrl::FullyDecoded), c.firmware);
        EXPECT_EQ(q.queryItemValue("udid", QUrl::FullyDecoded), c.id);
        EXPECT_EQ(q.queryItemValue("country"), "DE");
        EXPECT_EQ(q.queryItemValue("GGI"), "48170");
    }
}

const QString kBase = "http://c.example";

// Visible top buttons as a string of ids, toggles as 'T'.
std::string Shown(const QString& path, int mode)
{
    const BarVisibility v = DecideBars(kBase + path, mode, kBase);
    std::string out;
    // Each id becomes one digit, which works only for ids up to 9. Buttons 1 and 2 with the
    // toggles give "12T", so expected strings list the digits in rising order with the T last.
    for (int id = 0; id < kTopButtonCount; ++id) {
        if (v.top[id])
            out += static_cast<char>('0' + id);
    }
    if (v.toggles)
        out += 'T';
    return out;
}

TEST(CompanionBars, VisibilityByUrlAndMode)
{
    // In mode 0 the path decides and the toggles show. Small differences count: "/zorvu/friends"
    // gives "6T", but a closing slash or a query adds button 0. In modes 1 and 2 the toggles are
    // gone and buttons 7 and 8 show, joined by 9 on the account page.
    struct Case {
        const char* path;
        int mode;
        const char* shown;
    } cases[] = {
        {"/zorvu/", 0, "12T"},
        {"/ZORVU/", 0, "12T"},  // equality ignores case
        {"/zorvu/?lg=EN&x=1", 0, "2T"},
        {"/ZORVU/?lg=EN", 0, "0T"},  // the start test counts case
        {"/zorvu/login", 0, "2T"},
        {"/zorvu/login/index/x", 0, "2T"},
        {"/zorvu/login?iDelete=1", 0, "2T"},
        {"/zorvu/friends", 0, "6T"},
        {"/zorvu/friends/", 0, "06T"},
        {"/zorvu/friends?iDelete=4", 0, "06T"},
        {"/zorvu/friends/index/page/2", 0, "06T"},
        {"/zorvu/messages/index", 0, "3T"},
        {"/zorvu/messages/index/page/2", 0, "03T"},
        {"/zorvu/games", 0, "T"},
        {"/zorvu/games/show-game/gid/7", 0, "04T"},
        {"/zorvu/games/recommend-via-mail/id/", 0, "4T"},
        {"/zorvu/games/recommend-via-mail/id/7", 0, "04T"},
        {"/zorvu/account", 0, "09T"},
        {"/zorvu/account/index/uid/12", 0, "05T"},
        {"/ZORVU/ACCOUNT/INDEX/UID/12", 0, "05T"},
        {"/zorvu/account", 1, "789"},
        {"/zorvu/account", 2, "789"},
        {"/zorvu/", 1, "78"},
        {"/zorvu/games/recommend-via-mail/id/7", 2, "78"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shown(c.path, c.mode), c.shown) << c.path << " mode " << c.mode;
}

TEST(CompanionBars, BackLeadsUpTheGamePages)
{
    // The paths carry game 7 while the call passes 42, which proves that the target takes its id
    // from the argument and not from the URL. The last row shows that case counts here.
    struct Case {
        const char* path;
        const char* target;  // "" = one step back in the history
    } cases[] = {
        {"/zorvu/games/show-game/gid/7", "/zorvu/games"},
        {"/zorvu/games/trophies/gid/7", "/zorvu/games/show-game/gid/42"},
        {"/zorvu/games/signal-twitter-send/gid/7", "/zorvu/games/trophies/gid/42"},
        {"/zorvu/friends/", ""},
        {"/zorvu/GAMES/show-game/gid/7", ""},
    };
    for (const Case& c : cases) {
        const QString got = BackTarget(kBase + c.path, "42", kBase);
        // A null QString equals an empty one, so either passes where no target is expected.
        EXPECT_EQ(got, *c.target ? kBase + c.target : QString()) << c.path;
    }
    // The game id from the page is one path segment.
    EXPECT_EQ(BackTarget(kBase + "/zorvu/games/trophies/gid/7", "4/../x?y", kBase),
              kBase + "/zorvu/games/show-game/gid/4%2F..%2Fx%3Fy");
}

TEST(CompanionPosts, BodiesAndAddresses)
{
    // Bit 63 is shifted as unsigned and then cast, since it does not fit a positive signed 64-bit
    // number. The body lists the set bits in rising order, each as its own trophy_id[] field in
    // escaped form.
    const int64_t bits = (int64_t(1) << 0) | (int64_t(1) << 5) | static_cast<int64_t>(uint64_t(1) << 63);
    EXPECT_EQ(TrophyBody(bits), "trophy_id%5B%5D=0&trophy_id%5B%5D=5&trophy_id%5B%5D=63");
    EXPECT_EQ(TrophyBody(0), "");
    EXPECT_EQ(TrophyUrl(kBase, "1001", 48170), kBase + "/zorvu/index/add-trophy/android_uid/1001/ggi_game/48170");
    // A slash in the user id is escaped, so the id stays one path segment and cannot shift the
    // parts after it.
    EXPECT_EQ(TrophyUrl(kBase, "1/2", 1), kBase + "/zorvu/index/add-trophy/android_uid/1%2F2/ggi_game/1");
    // Spaces become %20 rather than '+', and the '&' and '=' of the message are escaped so they
    // cannot start a new field.
    EXPECT_EQ(MessageBody({"7", "9"}, "Hi & bye=1"), "user_id%5B%5D=7&user_id%5B%5D=9&message=Hi%20%26%20bye%3D1");
    // Each address is sent twice, as name and as email, and the pairs keep the order of the list.
    EXPECT_EQ(EmailBody({"a@x.org", "b@y.org"}),
              "name%5B%5D=a%40x.org&email%5B%5D=a%40x.org&name%5B%5D=b%40y.org&email%5B%5D=b%40y.org");
    EXPECT_EQ(MessageUrl(kBase, "1001"), kBase + "/zorvu/messages/send-message/android_uid/1001");
    // The game id comes first here and as text, whereas TrophyUrl takes the user id first and the
    // game as a number.
    EXPECT_EQ(EmailUrl(kBase, "48170", "1001"), kBase + "/zorvu/games/recommend-via-mail/id/48170/android_uid/1001");
}

TEST(CompanionLinks, CommunityHostCheck)
{
    // Scheme, host and port all have to match. Names are compared as written, so localhost does
    // not count as 127.0.0.1.
    EXPECT_TRUE(IsCommunityUrl(QUrl("http://127.0.0.1:8080/zorvu/"), "http://127.0.0.1:8080"));
    EXPECT_FALSE(IsCommunityUrl(QUrl("http://localhost:8080/zorvu/"), "http://127.0.0.1:8080"));
    EXPECT_FALSE(IsCommunityUrl(QUrl("http://127.0.0.1:8081/zorvu/"), "http://127.0.0.1:8080"));
    EXPECT_FALSE(IsCommunityUrl(QUrl("https://127.0.0.1:8080/zorvu/"), "http://127.0.0.1:8080"));
    EXPECT_TRUE(IsCommunityUrl(QUrl("https://zorvu.brenmoor.com/zorvu/"), "https://zorvu.brenmoor.com"));
}

}  // namespace
