// The news feed's model: description cleaning, and channels and items read
// from an RSS document.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "src/Online/RSSFeed.h"

namespace {

struct TrimCase {
    const char* in;
    const char* out;
};

class TrimHTML : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimHTML, DecodesEntitiesThenRemovesTags)
{
    EXPECT_EQ(trimHTMLstr(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TrimHTML,
    ::testing::Values(
        // Bold tags written as entities become tags first and then go.
        TrimCase{"&lt;b&gt;Goal&lt;/b&gt;", "Goal"},
        // A line-break tag between two words and an italic pair: the blanks
        // around the removed tag both stay.
        TrimCase{"one <br/> two <i>three</i>", "one  two three"},
        // A lone less-than sign loses everything from it to the end.
        TrimCase{"score 3 < 4 and more", "score 3 "},
        // A doubly escaped ampersand ends as one.
        TrimCase{"Tom &amp;amp; Jerry", "Tom & Jerry"}, TrimCase{"&amp;amp;amp;amp;", "&"},
        TrimCase{"&quot;q&quot; &apos;a&apos;", "\"q\" 'a'"},
        // &lt; is decoded before &amp;, so an escaped entity stays an entity.
        TrimCase{"&amp;lt;x", "&lt;x"}, TrimCase{"", ""}, TrimCase{"<>", ""},
        TrimCase{"a>b", "a>b"}));

const char kTwoChannels[] =
    "<?xml version=\"1.0\"?>\n"
    "<rss version=\"2.0\"><channel><title>News</title><link>http://x/</link>"
    "<description>Feed</description>"
    "<item><title>First</title><description>&lt;b&gt;Goal&lt;/b&gt;</description>"
    "<pubDate>Mon, 14 Dec 2026</pubDate><attachment_id>7</attachment_id><fileType>jpg</fileType>"
    "<fileSize>12</fileSize><width>64</width><height>32</height><link>http://x/1</link></item>"
    "<item><title>Second</title></item>"
    "</channel>"
    "<channel><title>Other</title><item><title>A</title></item><item><title>B</title></item>"
    "<item><title>C</title></item></channel></rss>";

std::unique_ptr<kx_rss> ReadFeed(const char* text)
{
    auto doc = XmlNode::Parse(text, std::strlen(text));
    auto rss = std::make_unique<kx_rss>();
    if (const XmlNode* r = doc->FirstChild("rss"))
        rss->read(r);
    return rss;
}

TEST(RssModel, ReadsChannelsAndItemsInDocumentOrder)
{
    auto rss = ReadFeed(kTwoChannels);
    ASSERT_EQ(rss->channels.size(), 2u);
    const kx_channel& c = rss->channels[0];
    EXPECT_EQ(c.title, "News");
    EXPECT_EQ(c.link, "http://x/");
    EXPECT_EQ(c.description, "Feed");
    ASSERT_EQ(c.items.size(), 2u);
    const kx_item& a = c.items[0];
    EXPECT_EQ(a.title, "First");
    EXPECT_EQ(a.description, "Goal");
    EXPECT_EQ(a.pubDate, "Mon, 14 Dec 2026");
    EXPECT_EQ(a.attachment_id, "7");
    EXPECT_EQ(a.fileType, "jpg");
    EXPECT_EQ(a.fileSize, "12");
    EXPECT_EQ(a.width, "64");
    EXPECT_EQ(a.height, "32");
    EXPECT_EQ(a.link, "http://x/1");
    // Missing elements leave empty members.
    EXPECT_EQ(c.items[1].title, "Second");
    EXPECT_TRUE(c.items[1].pubDate.empty());
    EXPECT_TRUE(c.items[1].description.empty());
    EXPECT_EQ(rss->channels[1].items.size(), 3u);
}

TEST(RssModel, MalformedDocumentKeepsWhatWasReadBeforeTheFault)
{
    auto rss = ReadFeed("<rss><channel><item><title>Kept</title></item><item><title>Cut");
    ASSERT_EQ(rss->channels.size(), 1u);
    ASSERT_GE(rss->channels[0].items.size(), 1u);
    EXPECT_EQ(rss->channels[0].items[0].title, "Kept");
    EXPECT_TRUE(ReadFeed("<html><body>500</body></html>")->channels.empty());
    EXPECT_TRUE(ReadFeed("")->channels.empty());
}

TEST(RssModel, DeepAndWideDocumentsAreBounded)
{
    std::string deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<a>";
    auto doc = XmlNode::Parse(deep.data(), deep.size());
    int depth = 0;
    for (const XmlNode* n = doc.get(); !n->children.empty(); n = n->children[0].get())
        ++depth;
    EXPECT_LE(depth, XmlNode::kMaxDepth + 1);

    std::string wide = "<rss>";
    for (int i = 0; i < 30000; ++i)
        wide += "<x/>";
    wide += "</rss>";
    doc = XmlNode::Parse(wide.data(), wide.size());
    ASSERT_EQ(doc->children.size(), 1u);
    EXPECT_LE(doc->children[0]->children.size(), (size_t)XmlNode::kMaxElements);
}

}  // namespace
