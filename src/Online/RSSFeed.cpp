/*
 * Turns RSS text into plain structs in two steps. XmlNode::Parse streams the XML into a bounded
 * element tree, then kx_rss::read walks down that tree, handing each channel to kx_channel::read
 * and each item to kx_item::read, which copy the text they want. The structs own their strings, so
 * the tree can be dropped after reading. Item descriptions also pass through trimHTMLstr, which
 * leaves bare text for display.
 */
#include "src/Online/RSSFeed.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>

// The returned pointer belongs to this node and is valid only while the tree lives.
const XmlNode* XmlNode::FirstChild(const char* childName) const
{
    for (const auto& c : children) {
        if (c->name == childName)
            return c.get();
    }
    return nullptr;
}

std::vector<const XmlNode*> XmlNode::Children(const char* childName) const
{
    std::vector<const XmlNode*> out;
    for (const auto& c : children) {
        if (c->name == childName)
            out.push_back(c.get());
    }
    return out;
}

std::string XmlNode::ChildText(const char* childName) const
{
    const XmlNode* c = FirstChild(childName);
    return c ? c->text : std::string();
}

std::unique_ptr<XmlNode> XmlNode::Parse(const char* data, size_t length)
{
    auto doc = std::make_unique<XmlNode>();
    if (!data || length == 0)
        return doc;
    // QByteArray takes an int size, so the length is capped at the largest int before the cast.
    QXmlStreamReader reader(QByteArray(data, (int)std::min(length, (size_t)0x7FFFFFFF)));
    // The path of open elements, with the document node at the bottom. The raw pointers stay valid
    // when a children vector grows, because the vectors hold pointers to the nodes and not the
    // nodes themselves.
    std::vector<XmlNode*> open{doc.get()};
    int elements = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType t = reader.readNext();
        if (t == QXmlStreamReader::StartElement) {
            // The document node counts in open.size(), so 32 nested elements fit and the 33rd
            // level ends the parse. What was built so far is still returned.
            if (open.size() > (size_t)kMaxDepth || ++elements > kMaxElements)
                break;
            auto node = std::make_unique<XmlNode>();
            // name() is the local name without its prefix, so an element written as media:title is
            // stored as "title".
            node->name = reader.name().toString().toStdString();
            XmlNode* raw = node.get();
            open.back()->children.push_back(std::move(node));
            open.push_back(raw);
        } else if (t == QXmlStreamReader::EndElement) {
            if (open.size() > 1)
                open.pop_back();
        } else if (t == QXmlStreamReader::Characters) {
            XmlNode* cur = open.back();
            // Text outside the top-level element is ignored. An element's text may come in several
            // pieces around its children; they are joined until kMaxText bytes are reached, and
            // the rest is cut.
            if (cur != doc.get() && cur->text.size() < (size_t)kMaxText) {
                std::string s = reader.text().toString().toStdString();
                const size_t room = (size_t)kMaxText - cur->text.size();
                cur->text.append(s, 0, std::min(room, s.size()));
            }
        }
    }
    return doc;
}

// A missing child leaves its field as it was. Sizes and dates stay text; nothing is converted or
// checked here.
void kx_item::read(const XmlNode* node)
{
    if (const XmlNode* n = node->FirstChild("title"))
        title = n->text;
    if (const XmlNode* n = node->FirstChild("description"))
        description = trimHTMLstr(n->text);
    if (const XmlNode* n = node->FirstChild("link"))
        link = n->text;
    if (const XmlNode* n = node->FirstChild("attachment_id"))
        attachment_id = n->text;
    if (const XmlNode* n = node->FirstChild("fileType"))
        fileType = n->text;
    if (const XmlNode* n = node->FirstChild("fileSize"))
        fileSize = n->text;
    if (const XmlNode* n = node->FirstChild("width"))
        width = n->text;
    if (const XmlNode* n = node->FirstChild("height"))
        height = n->text;
    if (const XmlNode* n = node->FirstChild("pubDate"))
        pubDate = n->text;
}

void kx_channel::read(const XmlNode* node)
{
    if (const XmlNode* n = node->FirstChild("title"))
        title = n->text;
    if (const XmlNode* n = node->FirstChild("link"))
        link = n->text;
    if (const XmlNode* n = node->FirstChild("description"))
        description = n->text;
    // Items are appended, so reading into a channel that already has some adds to them.
    for (const XmlNode* n : node->Children("item")) {
        items.emplace_back();
        items.back().read(n);
    }
}

void kx_rss::read(const XmlNode* node)
{
    for (const XmlNode* n : node->Children("channel")) {
        channels.emplace_back();
        channels.back().read(n);
    }
}

namespace {

// Replaces every occurrence of the entity by the character, left to right.
// None of these replacements can form the same entity again.
std::string ReplaceEntity(const std::string& in, const char* entity, char c)
{
    const size_t n = std::strlen(entity);
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        // compare() clamps to what is left of the text, so a cut-off entity at the end simply
        // doesn't match.
        if (in.compare(i, n, entity) == 0) {
            out.push_back(c);
            i += n;
        } else {
            out.push_back(in[i++]);
        }
    }
    return out;
}

// "&amp;" to "&" until none is left: a replaced "&" followed by "amp;"
// forms a new entity ("&amp;amp;" ends as "&"). Done in one pass by
// checking the end of the output after every ';'.
std::string ReplaceAmpersands(const std::string& in)
{
    std::string out;
    out.reserve(in.size());
    for (char c : in) {
        out.push_back(c);
        // Dropping 4 of the 5 characters keeps the "&", which can then begin the next entity.
        if (c == ';' && out.size() >= 5 && out.compare(out.size() - 5, 5, "&amp;") == 0)
            out.resize(out.size() - 4);
    }
    return out;
}

}  // namespace

// The order decides the result. "&lt;b&gt;Hi&lt;/b&gt;" becomes "<b>Hi</b>" and then "Hi", while
// "&amp;lt;" ends as the visible text "&lt;" because the "&lt;" pass is already over. "&amp;quot;"
// does become a quotation mark, since quotes are handled after ampersands.
std::string trimHTMLstr(const std::string& text)
{
    std::string s = ReplaceEntity(text, "&lt;", '<');
    s = ReplaceEntity(s, "&gt;", '>');
    s = ReplaceAmpersands(s);
    s = ReplaceEntity(s, "&quot;", '"');
    s = ReplaceEntity(s, "&apos;", '\'');
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            out.push_back(s[i++]);
            continue;
        }
        const size_t close = s.find('>', i);
        if (close == std::string::npos)
            break;
        i = close + 1;
    }
    return out;
}
