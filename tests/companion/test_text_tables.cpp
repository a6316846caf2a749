// The companion's built-in texts: every entry of every table fits its
// fixed width with its terminating zero, and the captions drawn on the bar
// buttons fit the buttons in every language.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include <cstring>

#include "companion/CompanionWidgets.h"
#include "companion/TextTables.h"
#include "tests/companion/CompanionTestSupport.h"

namespace {

TEST(CompanionTexts, EveryEntryFitsItsWidthWithItsZero)
{
    ASSERT_GE(zorvu::kTextTableCount, 24u);
    for (size_t t = 0; t < zorvu::kTextTableCount; ++t) {
        const zorvu::TextTable& table = zorvu::kTextTables[t];
        for (int lang = 0; lang < zorvu::kLanguageCount; ++lang) {
            const char* entry = table.bytes + lang * table.width;
            const size_t len = strnlen(entry, table.width);
            EXPECT_LT(len, table.width) << table.name << " language " << lang << " has no room for its zero";
            EXPECT_GT(len, 0u) << table.name << " language " << lang << " is empty";
        }
    }
}

TEST(CompanionTexts, LanguageColumnsAsGiven)
{
    struct Case {
        const char* got;
        const char* want;
    } cases[] = {
        {zorvu::TXT_ZORVU_LANGUAGES[2], "DE"},  {zorvu::TXT_ZORVU_LANGUAGES[4], "SP"},
        {zorvu::TXT_BACK[2], "Zur\374ck"},   {zorvu::TXT_SEND_TO[1], "\xC0: "},
        {zorvu::TXT_SUBJECT[0], "Subject: "},    {zorvu::TXT_EMAIL[4], "Correo electr\xF3nico"},
        {zorvu::TXT_RATE_DOWN[2], "Gef\xE4llt mir nicht"},
        {zorvu::TXT_NO_RECIEPIENTS[0], "Please select at least one recipient"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.got, c.want);
}

// Bar captions are drawn in a bold font (13 pixels on the top bar, 14 on
// the toggles) inside the button's image or rectangle; measured with the
// fonts the buttons draw with.
TEST(CompanionTexts, DrawnCaptionsFitTheirButtons)
{
    CompanionTestApp();
    const QFontMetrics topM(SelectButton::captionFont()), bottomM(ToggleButton::captionFont());
    struct Case {
        const char* name;
        const char (*table)[16];
        int width;
        const QFontMetrics* m;
    } wide[] = {
        {"TXT_EDIT", zorvu::TXT_EDIT, 80, &topM},
        {"TXT_FOOTER_INBOX", zorvu::TXT_FOOTER_INBOX, 90, &bottomM},
        {"TXT_FOOTER_FRIENDS", zorvu::TXT_FOOTER_FRIENDS, 90, &bottomM},
        {"TXT_ZORVU_CANCEL", zorvu::TXT_ZORVU_CANCEL, 120, &topM},
    };
    for (int lang = 0; lang < zorvu::kLanguageCount; ++lang) {
        for (const Case& c : wide)
            EXPECT_LE(c.m->horizontalAdvance(QString::fromLatin1(c.table[lang])), c.width) << c.name << " " << lang;
        EXPECT_LE(topM.horizontalAdvance(QString::fromLatin1(zorvu::TXT_BACK[lang])), 59) << "TXT_BACK " << lang;
        EXPECT_LE(bottomM.horizontalAdvance(QString::fromLatin1(zorvu::TXT_FOOTER_HOME[lang])), 90) << lang;
        EXPECT_LE(bottomM.horizontalAdvance(QString::fromLatin1(zorvu::TXT_FOOTER_GAMES[lang])), 90) << lang;
        EXPECT_LE(bottomM.horizontalAdvance(QString::fromLatin1(zorvu::TXT_SEND[lang])), 120) << lang;
    }
}

}  // namespace
