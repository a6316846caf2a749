// The request texts the game sends to its online services: "f" or "g", the
// function number, then key and value pairs, every field ended by '|'.
// The service parses each text and checks it against the function's layout
// (keys, their order, which are optional, the form of each value).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace onlinesvc {

struct RequestText {
    char marker = 0;  // 'f' or 'g'
    int number = -1;  // the function number as written
    std::vector<std::pair<std::string, std::string>> pairs;

    // The id the answers report under: the number for "f", number + 500 for "g".
    int Id() const { return marker == 'g' ? number + 500 : number; }
    // The value of `key`, or null when the text has no such pair.
    const std::string* Get(const std::string& key) const;
};

// Splits `text` into marker, number and pairs. Refusals (no trailing '|', a
// marker other than f/g, a number that is not decimal, an odd number of
// fields after the number) go to `errors`; false when the text cannot be read.
bool ParseRequestText(const std::string& text, RequestText& out, std::vector<std::string>& errors);

struct CheckContext {
    unsigned long ggi = 0;  // the GGI every request must carry; 0: any non-zero number
};

// Checks the pairs of a parsed text against its function's layout; the
// findings go to `errors`. An unknown function is one finding.
void CheckRequestPairs(const RequestText& req, const CheckContext& ctx, std::vector<std::string>& errors);

// True for a decimal integer as the game writes it with "%d" (optional '-',
// no leading zeros except "0" itself) that fits an int.
bool IsDecimalInt(const std::string& s, long long* value = nullptr);

}  // namespace onlinesvc
