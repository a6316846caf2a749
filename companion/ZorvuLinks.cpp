/*
 * Builds the community URLs and form bodies and decides, from a URL's text alone, which buttons
 * show and where Back leads. Nothing here keeps state or touches the network: ZorvuPage passes in
 * its base address, ids and mode, then loads or posts the result. The start URL comes from filling
 * a template, while the other addresses are a base, a fixed path and percent-encoded ids joined
 * together. The decisions compare plain text, so they depend on the base having no slash at its
 * end.
 */
#include "companion/ZorvuLinks.h"

#include "companion/TextTables.h"

namespace zorvu {

// The upper-case words are matched by exact, case-sensitive text against the holder names in
// BuildStartUrl. Renaming one here without the other would send the bare word to the server.
const char K_LINK_ZORVU_TEMPLATE[512] =
    "/zorvu/?lg=LANG&country=COUNTRY_DETECTED&d=DEVICE_ANDROID&f=FIRMWARE_ANDROID&udid=UDIDPHONE&GGI=GGIGAME"
    "&username=USER_NAME&pass=PASSWORD&remember_me=AUTOLOGIN&type=HANDSET&width=SCREEN_WIDTH&height=SCREEN_HEIGHT"
    "&fb=1";
const char K_LINK_ZORVU[256] = "/zorvu/";
const char K_LINK_LOGIN[256] = "/zorvu/login";
const char K_LINK_MESSAGES_INDEX[256] = "/zorvu/messages/index";
const char K_LINK_FRIENDS[256] = "/zorvu/friends";
const char K_LINK_GAMES[256] = "/zorvu/games";
const char K_LINK_INFO[256] = "/zorvu/info/";
const char K_LINK_ADD_FRIENDS[256] = "/zorvu/friends/add-friends/";
const char K_LINK_EDIT_ACCOUNT[256] = "/zorvu/account";
const char K_LINK_SEND_MESSAGE[256] = "/zorvu/messages/send-message/android_uid/";
const char K_LINK_RECOMMEND_EMAIL[256] = "/zorvu/games/recommend-via-mail/id/";
const char K_LINK_RECOMMEND_TWITTER[256] = "/zorvu/games/recommend-via-twitter/id/";
// GAMEID stands in the middle of the path, so the caller replaces it instead of appending an id as
// with the paths that end in a slash.
const char K_LINK_RECOMMEND_FACEBOOK[256] = "/zorvu/games/show-game/gid/GAMEID/fb_send/yes";
const char K_LINK_COMPARE[256] = "/zorvu/games/compare/uid/";
const char K_LINK_DELETE_FRIEND[256] = "/zorvu/friends/delete-friend/uid/";
const char K_LINK_ADD_FRIEND[256] = "/zorvu/account/add-friend/uid/";
// FRIEND_ID is replaced by the caller, which then appends 1 or 0 after the last slash.
const char K_LINK_RATE_FRIEND[256] = "/zorvu/friends/evaluate/fid/FRIEND_ID/value/";
const char K_LINK_NOTIFY_TROPHY[256] = "/zorvu/index/add-trophy";

QString CommunityBase()
{
    // An unset variable and an empty one both read as empty text, so both take the default
    // address.
    QString base = qEnvironmentVariable("TOLVANE_COMMUNITY_URL");
    if (base.isEmpty())
        base = QStringLiteral("https://zorvu.brenmoor.com");
    // The paths begin with a slash and DecideBars compares whole strings. A base left as "host/"
    // would give "host//zorvu/" and match no rule.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString Link(const char* path) { return CommunityBase() + QString::fromLatin1(path); }

// Default ports are filled in before comparing, so an https URL without a port equals one with
// port 443. A different scheme already fails in the first comparison, which is why the base's
// scheme can choose the default for both sides.
bool IsCommunityUrl(const QUrl& url, const QString& base)
{
    const QUrl b(base);
    return url.isValid() && url.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           url.port(b.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// The encoded form is pure ASCII, so reading it as Latin-1 loses nothing. For example "a b&c"
// becomes "a%20b%26c".
QString Encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QString BuildStartUrl(const QString& base, int languageIdx, int32_t ggi, const DeviceValues& device,
                      const QString& userName, const QString& password, const QString& autoLogin)
{
    const bool secure = QUrl(base).scheme() == QLatin1String("https");
    // An index outside the language table falls back to row 0, so the lookup below stays within
    // the array.
    const int lang = (languageIdx >= 0 && languageIdx < kLanguageCount) ? languageIdx : 0;
    const struct {
        const char* name;
        QString value;
    } holders[] = {
        {"LANG", QString::fromLatin1(TXT_ZORVU_LANGUAGES[lang])},
        {"COUNTRY_DETECTED", device.country},
        // What identifies the device is sent only over https.
        {"DEVICE_ANDROID", secure ? device.model : QString()},
        {"FIRMWARE_ANDROID", secure ? device.firmware : QString()},
        {"UDIDPHONE", secure ? device.imei : QString()},
        {"GGIGAME", QString::number(ggi)},
        {"USER_NAME", secure ? userName : QString()},
        {"PASSWORD", secure ? password : QString()},
        {"AUTOLOGIN", QString::fromLatin1(secure && !autoLogin.isEmpty() ? "1" : "0")},
        {"SCREEN_WIDTH", QStringLiteral("480")},
        {"SCREEN_HEIGHT", QStringLiteral("854")},
    };
    // One pass over the template: a value never meets a later placeholder.
    const QString tmpl = QString::fromLatin1(K_LINK_ZORVU_TEMPLATE);
    // At each position the holders are tried in turn. A match appends the encoded value and skips
    // the whole name, otherwise one character is copied. "lg=LANG&" with the value "en" thus gives
    // "lg=en&". No holder name is the beginning of another, so their order does not matter.
    QString out = base;
    for (int i = 0; i < tmpl.size();) {
        bool replaced = false;
        for (const auto& h : holders) {
            const QLatin1String name(h.name);
            if (tmpl.midRef(i, name.size()) == name) {
                out += Encoded(h.value);
                i += name.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += tmpl.at(i++);
    }
    return out;
}

// Compose modes drop the toggles and show Cancel and Send, while browse mode goes by the URL. At
// "/zorvu/" Info and Back to game show but Back does not; at "/zorvu/friends/add-friends/" Back
// shows. The helpers differ in strictness: eq ignores case and needs the whole URL, starts and
// contains respect case.
BarVisibility DecideBars(const QString& url, int pageMode, const QString& base)
{
    auto eq = [&](const char* path) { return url.compare(base + QLatin1String(path), Qt::CaseInsensitive) == 0; };
    auto starts = [&](const char* path) { return url.startsWith(base + QLatin1String(path)); };
    auto startsNoCase = [&](const char* path) {
        return url.startsWith(base + QLatin1String(path), Qt::CaseInsensitive);
    };
    auto contains = [&](const char* path) { return url.contains(base + QLatin1String(path)); };

    BarVisibility v;
    const bool browse = pageMode == PAGE_BROWSE;
    v.toggles = browse;
    v.top[BTN_INFO] = browse && eq("/zorvu/");
    v.top[BTN_BACK_TO_GAME] = browse && (eq("/zorvu/") || starts("/zorvu/?") || eq("/zorvu/login") ||
                                         starts("/zorvu/login/index") || starts("/zorvu/login?iDelete="));
    v.top[BTN_NEW_MESSAGE] = browse && contains("/zorvu/messages/index");
    v.top[BTN_BACK] = browse && !(eq("/zorvu/") || starts("/zorvu/?") || eq("/zorvu/friends") ||
                                  eq("/zorvu/messages/index") || eq("/zorvu/games") ||
                                  eq("/zorvu/games/recommend-via-mail/id/") || contains("/zorvu/login"));
    v.top[BTN_EDIT_ACCOUNT] = eq("/zorvu/account");
    v.top[BTN_ADD_FRIENDS] = browse && (eq("/zorvu/friends") || eq("/zorvu/friends/") ||
                                        contains("/zorvu/friends?iDelete") || contains("/zorvu/friends/index/page"));
    v.top[BTN_INTERACT] = browse && startsNoCase("/zorvu/account/index/uid/");
    v.top[BTN_RECOMMEND] = browse && (starts("/zorvu/games/show-game/") || starts("/zorvu/games/recommend-via-mail/id"));
    v.top[BTN_CANCEL] = !browse;
    v.top[BTN_SEND] = !browse;
    return v;
}

// Climbs one level in the games section instead of following the history. With game id 12,
// signal-twitter-send leads to trophies/gid/12, that to show-game/gid/12, and that to the games
// list. The id comes from gameId, not from the URL.
QString BackTarget(const QString& url, const QString& gameId, const QString& base)
{
    const QString games = base + QLatin1String(K_LINK_GAMES);
    if (url.startsWith(games + QLatin1String("/show-game/gid")))
        return games;
    if (url.startsWith(base + QLatin1String("/zorvu/games/trophies/gid/")))
        return games + QLatin1String("/show-game/gid/") + Encoded(gameId);
    if (url.startsWith(base + QLatin1String("/zorvu/games/signal-twitter-send/gid/")))
        return base + QLatin1String("/zorvu/games/trophies/gid/") + Encoded(gameId);
    return QString();
}

namespace {

// Joins pairs with an ampersand before each one but the first. Key and value are both encoded, so
// an ampersand inside a message cannot split the pair, and the brackets of "user_id[]" go out as
// %5B%5D.
void AddItem(QByteArray& body, const char* key, const QString& value)
{
    if (!body.isEmpty())
        body += '&';
    body += QUrl::toPercentEncoding(QString::fromLatin1(key));
    body += '=';
    body += QUrl::toPercentEncoding(value);
}

}  // namespace

QByteArray TrophyBody(int64_t trophies)
{
    QByteArray body;
    // The bits are tested unsigned and with a 64-bit one, because shifting a plain int that far is
    // undefined. A value of 5 has bits 0 and 2 set and yields two items, 0 and 2; a value of 0
    // yields an empty body.
    const uint64_t bits = static_cast<uint64_t>(trophies);
    for (int n = 0; n < 64; ++n) {
        if (bits & (uint64_t(1) << n))
            AddItem(body, "trophy_id[]", QString::number(n));
    }
    return body;
}

QString TrophyUrl(const QString& base, const QString& userId, int32_t ggi)
{
    return base + QLatin1String(K_LINK_NOTIFY_TROPHY) + QLatin1String("/android_uid/") + Encoded(userId) +
           QLatin1String("/ggi_game/") + QString::number(ggi);
}

QByteArray MessageBody(const QStringList& uids, const QString& text)
{
    QByteArray body;
    for (const QString& uid : uids)
        AddItem(body, "user_id[]", uid);
    AddItem(body, "message", text);
    return body;
}

QString MessageUrl(const QString& base, const QString& userId)
{
    return base + QLatin1String(K_LINK_SEND_MESSAGE) + Encoded(userId);
}

QByteArray EmailBody(const QStringList& addresses)
{
    QByteArray body;
    // One address fills both fields, so the two lists stay equally long and in the same order.
    for (const QString& a : addresses) {
        AddItem(body, "name[]", a);
        AddItem(body, "email[]", a);
    }
    return body;
}

QString EmailUrl(const QString& base, const QString& gameId, const QString& userId)
{
    // Game 7 and user 42 give "/zorvu/games/recommend-via-mail/id/7/android_uid/42" after the
    // base.
    return base + QLatin1String(K_LINK_RECOMMEND_EMAIL) + Encoded(gameId) + QLatin1String("/android_uid/") +
           Encoded(userId);
}

}  // namespace zorvu
