// The news feed's in-memory model: an RSS 2.0 document's channels and
// their items, read from a small element tree (XmlNode), and the cleaning
// of item descriptions (trimHTMLstr).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// One element of a parsed XML document: its name, the character data
// directly inside it, and its child elements in document order.
class XmlNode {
public:
    std::string name;
    std::string text;
    std::vector<std::unique_ptr<XmlNode>> children;

    // The first child element of that name, or null.
    const XmlNode* FirstChild(const char* childName) const;
    // Every child element of that name, in document order.
    std::vector<const XmlNode*> Children(const char* childName) const;
    // The text of the first child element of that name ("" when none).
    std::string ChildText(const char* childName) const;

    // Parses length bytes of XML text into a document node whose children
    // are the top-level elements. A malformed document keeps what was read
    // before the fault. Depth, element count and text size are bounded so
    // that an answer cannot exhaust memory.
    static std::unique_ptr<XmlNode> Parse(const char* data, size_t length);

    enum { kMaxDepth = 32, kMaxElements = 20000, kMaxText = 64 * 1024 };
};

struct kx_item {
    std::string title;
    std::string description;
    std::string link;
    std::string attachment_id;
    std::string fileType;
    std::string fileSize;
    std::string width;
    std::string height;
    std::string pubDate;

    void read(const XmlNode* node);
    void write() {}
};

struct kx_channel {
    std::string title;
    std::string link;
    std::string description;
    std::vector<kx_item> items;

    void read(const XmlNode* node);
    void write() {}
};

struct kx_rss {
    std::vector<kx_channel> channels;

    void read(const XmlNode* node);
    void write() {}
};

// Entities to characters ("&lt;", "&gt;", "&amp;" until none is left,
// "&quot;", "&apos;", in this order), then every tag from "<" through the
// next ">" removed (to the end of the text when no ">" follows).
std::string trimHTMLstr(const std::string& text);
