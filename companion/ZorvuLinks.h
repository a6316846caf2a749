// The community web app's URL set and the pure decisions of the page that
// depend only on a URL: the start URL, which bar buttons show, where the
// back button leads, and the bodies and addresses of the page's own posts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>

namespace zorvu {

// Paths after the community host (NUL-terminated, fixed arrays).
extern const char K_LINK_ZORVU_TEMPLATE[512];
extern const char K_LINK_ZORVU[256];
extern const char K_LINK_LOGIN[256];
extern const char K_LINK_MESSAGES_INDEX[256];
extern const char K_LINK_FRIENDS[256];
extern const char K_LINK_GAMES[256];
extern const char K_LINK_INFO[256];
extern const char K_LINK_ADD_FRIENDS[256];
extern const char K_LINK_EDIT_ACCOUNT[256];
extern const char K_LINK_SEND_MESSAGE[256];
extern const char K_LINK_RECOMMEND_EMAIL[256];
extern const char K_LINK_RECOMMEND_TWITTER[256];
extern const char K_LINK_RECOMMEND_FACEBOOK[256];
extern const char K_LINK_COMPARE[256];
extern const char K_LINK_DELETE_FRIEND[256];
extern const char K_LINK_ADD_FRIEND[256];
extern const char K_LINK_RATE_FRIEND[256];
extern const char K_LINK_NOTIFY_TROPHY[256];

// Page modes.
enum PageMode { PAGE_BROWSE = 0, PAGE_MESSAGE = 1, PAGE_EMAIL = 2 };

// Top bar button ids.
enum TopButton {
    BTN_BACK = 0, BTN_INFO = 1, BTN_BACK_TO_GAME = 2, BTN_NEW_MESSAGE = 3, BTN_RECOMMEND = 4,
    BTN_INTERACT = 5, BTN_ADD_FRIENDS = 6, BTN_CANCEL = 7, BTN_SEND = 8, BTN_EDIT_ACCOUNT = 9,
    kTopButtonCount = 10
};

// The community host with its scheme ("https://host[:port]", no slash at
// the end): TOLVANE_COMMUNITY_URL when set, else the service's own address.
QString CommunityBase();
// Base followed by the path.
QString Link(const char* path);
// True when the URL has the scheme, host and port of `base`.
bool IsCommunityUrl(const QUrl& url, const QString& base);

// A value placed into a path or a query: every byte outside the unreserved
// set percent-encoded (UTF-8).
QString Encoded(const QString& value);

// What the device-information layer reports for the start URL.
struct DeviceValues {
    QString country;
    QString model;
    QString firmware;
    QString imei;
};

// The start URL: every placeholder of the template replaced in one pass by
// its percent-encoded value. The user name and password, the device id, the
// model and the firmware go only to an https host; over plain http they stay
// empty and the auto-login value is "0".
QString BuildStartUrl(const QString& base, int languageIdx, int32_t ggi, const DeviceValues& device,
                      const QString& userName, const QString& password, const QString& autoLogin);

// Which native buttons show for a URL (full text) and page mode.
struct BarVisibility {
    bool toggles = false;
    bool top[kTopButtonCount] = {};
};
BarVisibility DecideBars(const QString& url, int pageMode, const QString& base);

// The last step of the back navigation: the URL to load for `url`, or an
// empty text for one step back in the history.
QString BackTarget(const QString& url, const QString& gameId, const QString& base);

// The trophy report: body "trophy_id[]=n&..." for every set bit, ascending.
QByteArray TrophyBody(int64_t trophies);
QString TrophyUrl(const QString& base, const QString& userId, int32_t ggi);
// The message post: "user_id[]" per recipient, then "message".
QByteArray MessageBody(const QStringList& uids, const QString& text);
QString MessageUrl(const QString& base, const QString& userId);
// The e-mail recommendation: "name[]" and "email[]" per address.
QByteArray EmailBody(const QStringList& addresses);
QString EmailUrl(const QString& base, const QString& gameId, const QString& userId);

}  // namespace zorvu
