// News feeds from arbitrary bytes: the element tree, the channel and item
// model read from it, and the cleaning of every description.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "src/Online/RSSFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    auto doc = XmlNode::Parse(text, size);
    kx_rss rss;
    if (const XmlNode* r = doc->FirstChild("rss"))
        rss.read(r);
    size_t total = 0;
    for (const kx_channel& c : rss.channels) {
        for (const kx_item& i : c.items)
            total += i.title.size() + i.description.size() + i.pubDate.size();
    }
    const std::string cleaned = trimHTMLstr(std::string(text, size));
    if (cleaned.size() > size)
        std::abort();
    return total == (size_t)-1 ? 1 : 0;
}
