/*
 * Turns a request text into a marker, a number and pairs, then compares the pairs with a table of
 * layouts kept by answer id. ParseRequestText has to succeed first, because CheckRequestPairs
 * relies on the marker and number it fills in. Parsing stops at its first finding, while the pair
 * check carries on past a bad pair, so one request can yield several findings. Both append to the
 * caller's list without clearing it. The layout table is the only thing kept between calls, and it
 * is only read once built.
 */
#include "RequestFormat.h"

#include <climits>

namespace onlinesvc {

// The first match wins when a key is repeated. The pointer leads into `pairs`, so it lasts only
// while that list is unchanged.
const std::string* RequestText::Get(const std::string& key) const
{
    for (const auto& p : pairs) {
        if (p.first == key) {
            return &p.second;
        }
    }
    return nullptr;
}

bool IsDecimalInt(const std::string& s, long long* value)
{
    size_t k = 0;
    bool neg = false;
    if (k < s.size() && s[k] == '-') {
        neg = true;
        ++k;
    }
    // Refuses "" and a lone "-". The limit of ten digits is the length of INT_MAX and keeps the
    // sum below far inside a long long.
    if (k == s.size() || s.size() - k > 10) {
        return false;
    }
    // "007" is refused here, while "0" alone passes.
    if (s[k] == '0' && s.size() - k > 1) {
        return false;
    }
    if (neg && s[k] == '0') {
        return false;  // "%d" never writes "-0"
    }
    long long v = 0;
    for (; k < s.size(); ++k) {
        if (s[k] < '0' || s[k] > '9') {
            return false;
        }
        v = v * 10 + (s[k] - '0');
    }
    if (neg) {
        v = -v;
    }
    // Ten digits can still be too large: "2147483648" gets this far and is refused, "-2147483648"
    // is accepted.
    if (v < INT_MIN || v > INT_MAX) {
        return false;
    }
    // Written only on success, so a caller's variable keeps its old value when the text is
    // refused.
    if (value) {
        *value = v;
    }
    return true;
}

bool ParseRequestText(const std::string& text, RequestText& out, std::vector<std::string>& errors)
{
    // Clears what an earlier parse left. After a refusal further down, the marker and perhaps the
    // number are already set, but `pairs` is still empty.
    out = RequestText();
    if (text.empty()) {
        errors.push_back("empty request text");
        return false;
    }
    // The loop below depends on this: without a final '|', find would return npos, `bar + 1` would
    // wrap to 0 and the split would start over without end.
    if (text.back() != '|') {
        errors.push_back("the request text does not end with '|'");
        return false;
    }
    std::vector<std::string> fields;
    size_t start = 0;
    // "f|16|i|5|" gives the fields f, 16, i and 5. Two bars in a row give an empty field, which is
    // kept so that keys and values stay in step; the final bar adds none.
    while (start < text.size()) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    if (fields.size() < 2) {
        errors.push_back("the request text has no function number");
        return false;
    }
    if (fields[0] != "f" && fields[0] != "g") {
        errors.push_back("marker \"" + fields[0] + "\" is neither f nor g");
        return false;
    }
    out.marker = fields[0][0];
    long long number = 0;
    // IsDecimalInt has already limited the number to an int, so the cast below loses nothing.
    if (!IsDecimalInt(fields[1], &number) || number < 0) {
        errors.push_back("function number \"" + fields[1] + "\" is not a decimal number");
        return false;
    }
    out.number = static_cast<int>(number);
    // At least two fields exist here, so the subtraction cannot wrap. "f|16|i|" leaves one field
    // over and is refused; no pairs at all is accepted, and the missing keys are left to
    // CheckRequestPairs.
    if ((fields.size() - 2) % 2 != 0) {
        errors.push_back("a key without a value: the fields after the number are not pairs");
        return false;
    }
    for (size_t k = 2; k + 1 < fields.size(); k += 2) {
        out.pairs.emplace_back(fields[k], fields[k + 1]);
    }
    return true;
}

namespace {

enum class Kind {
    Text,    // any non-empty text
    Int,     // decimal int
    NonNeg,  // decimal int >= 0
    Pos,     // decimal int > 0
    Flag,    // 0 or 1
    Fixed,   // exactly `fixed`
    Ggi,     // the game's id
};

// `fixed` must be set for Kind::Fixed, where CheckValue compares against it; the other kinds leave
// it null.
struct KeyRule {
    const char* key;
    bool optional;
    Kind kind;
    const char* fixed;
};

// The order of `keys` is the order in which the pairs must arrive.
struct RequestForm {
    int id;  // the answer id (g functions: number + 500)
    std::vector<KeyRule> keys;
};

constexpr bool kReq = false;
constexpr bool kOpt = true;

const std::vector<RequestForm>& Forms()
{
    // Built on the first call and constant afterwards, so pointers into it stay valid. A key's
    // kind belongs to its row: "p" is free text in 5, a flag in 105 and the fixed value "10" in
    // 612.
    static const std::vector<RequestForm> forms = {
        {1, {{"i", kReq, Kind::Ggi, nullptr}, {"v", kReq, Kind::Text, nullptr}}},
        {5, {{"i", kReq, Kind::Ggi, nullptr}, {"u", kReq, Kind::Text, nullptr}, {"p", kReq, Kind::Text, nullptr}}},
        {11,
         {{"i", kReq, Kind::Ggi, nullptr},
          {"u", kReq, Kind::Text, nullptr},
          {"p", kReq, Kind::Text, nullptr},
          {"e", kReq, Kind::Text, nullptr},
          {"c", kReq, Kind::Text, nullptr},
          {"ef", kReq, Kind::Flag, nullptr},
          {"o", kReq, Kind::Flag, nullptr},
          {"d", kOpt, Kind::Text, nullptr},
          {"udid", kOpt, Kind::Text, nullptr},
          {"ver", kOpt, Kind::Text, nullptr},
          {"zorvu", kReq, Kind::Flag, nullptr}}},
        {15,
         {{"i", kReq, Kind::Ggi, nullptr},
          {"u", kReq, Kind::Text, nullptr},
          {"p", kReq, Kind::Text, nullptr},
          {"o", kOpt, Kind::Pos, nullptr},
          {"d", kOpt, Kind::Text, nullptr},
          {"un", kReq, Kind::Fixed, "1"},
          {"n", kReq, Kind::Fixed, "1"},
          {"l", kOpt, Kind::Text, nullptr},
          {"t", kOpt, Kind::Pos, nullptr},
          {"udid", kOpt, Kind::Text, nullptr},
          {"zorvu", kReq, Kind::Flag, nullptr},
          {"ver", kOpt, Kind::Text, nullptr}}},
        {16, {{"i", kReq, Kind::Ggi, nullptr}, {"u", kReq, Kind::Text, nullptr}}},
        {17, {{"i", kReq, Kind::Ggi, nullptr}, {"u", kReq, Kind::Text, nullptr}}},
        {83, {{"i", kReq, Kind::Ggi, nullptr}, {"u", kReq, Kind::Text, nullptr}, {"t", kReq, Kind::Int, nullptr}}},
        {95, {{"i", kReq, Kind::Ggi, nullptr}, {"u", kReq, Kind::Text, nullptr}, {"l", kOpt, Kind::Text, nullptr}}},
        {104, {{"i", kReq, Kind::Ggi, nullptr}, {"u", kReq, Kind::Text, nullptr}}},
        {105,
         {{"i", kReq, Kind::Ggi, nullptr},
          {"u", kReq, Kind::Text, nullptr},
          {"gu", kReq, Kind::Text, nullptr},
          {"gp", kReq, Kind::Text, nullptr},
          {"l", kReq, Kind::Text, nullptr},
          {"vc", kReq, Kind::Text, nullptr},
          {"p", kReq, Kind::Flag, nullptr},
          {"pt", kOpt, Kind::Fixed, "1"},
          {"v", kOpt, Kind::Text, nullptr}}},
        {106, {{"i", kReq, Kind::Ggi, nullptr}, {"u", kReq, Kind::Text, nullptr}, {"vid", kReq, Kind::Text, nullptr}}},
        {107,
         {{"i", kReq, Kind::Ggi, nullptr},
          {"u", kReq, Kind::Text, nullptr},
          {"ver", kOpt, Kind::Text, nullptr},
          {"hu", kOpt, Kind::Text, nullptr}}},
        {108, {{"i", kReq, Kind::Ggi, nullptr}, {"u", kReq, Kind::Text, nullptr}, {"cn", kReq, Kind::Text, nullptr}}},
        {601,
         {{"i", kReq, Kind::Ggi, nullptr},
          {"u", kReq, Kind::Text, nullptr},
          {"l", kReq, Kind::Fixed, "-5"},
          {"t", kReq, Kind::Fixed, "1"},
          {"s", kReq, Kind::Int, nullptr},
          {"tid", kReq, Kind::NonNeg, nullptr},
          {"tname", kReq, Kind::Text, nullptr}}},
        {612,
         {{"i", kReq, Kind::Ggi, nullptr},
          {"u", kReq, Kind::Text, nullptr},
          {"p", kReq, Kind::Fixed, "10"},
          {"t", kReq, Kind::Fixed, "1"},
          {"l", kReq, Kind::Fixed, "-5"},
          {"x", kReq, Kind::Int, nullptr},
          {"tid", kOpt, Kind::NonNeg, nullptr},
          {"country", kOpt, Kind::Text, nullptr}}},
    };
    return forms;
}

// Adds at most one finding per value, prefixed with the key.
void CheckValue(const KeyRule& rule, const std::string& value, const CheckContext& ctx, std::vector<std::string>& errors)
{
    const std::string where = std::string("pair ") + rule.key + ": ";
    long long v = 0;
    switch (rule.kind) {
    case Kind::Text:
        if (value.empty()) {
            errors.push_back(where + "empty value");
        }
        break;
    case Kind::Int:
        if (!IsDecimalInt(value)) {
            errors.push_back(where + "\"" + value + "\" is not a decimal number");
        }
        break;
    case Kind::NonNeg:
    case Kind::Pos:
        // `v` is read only after the parse succeeded. "0" passes as NonNeg and fails as Pos.
        if (!IsDecimalInt(value, &v) || v < (rule.kind == Kind::Pos ? 1 : 0)) {
            errors.push_back(where + "\"" + value + "\" is not a " +
                             (rule.kind == Kind::Pos ? "positive" : "non-negative") + " decimal number");
        }
        break;
    case Kind::Flag:
        // Compared as text, so "01" is refused too.
        if (value != "0" && value != "1") {
            errors.push_back(where + "\"" + value + "\" is not 0 or 1");
        }
        break;
    case Kind::Fixed:
        if (value != rule.fixed) {
            errors.push_back(where + "\"" + value + "\" where \"" + rule.fixed + "\" belongs");
        }
        break;
    case Kind::Ggi:
        // Zero and negative values stop here, so the conversion to unsigned long in the next
        // branch cannot wrap.
        if (!IsDecimalInt(value, &v) || v <= 0) {
            errors.push_back(where + "\"" + value + "\" is not a GGI (a positive decimal number)");
        } else if (ctx.ggi != 0 && static_cast<unsigned long>(v) != ctx.ggi) {
            errors.push_back(where + "GGI " + value + " where " + std::to_string(ctx.ggi) + " belongs");
        }
        break;
    }
}

}  // namespace

void CheckRequestPairs(const RequestText& req, const CheckContext& ctx, std::vector<std::string>& errors)
{
    const RequestForm* form = nullptr;
    for (const auto& s : Forms()) {
        if (s.id == req.Id()) {
            form = &s;
        }
    }
    // Ids above 500 belong to g alone: "g|101" has id 601 and passes, while "f|601" finds the same
    // layout but is refused for its marker. Without a layout there is nothing to compare, hence
    // the return.
    if (!form || (req.marker == 'g') != (req.Id() > 500)) {
        errors.push_back(std::string("unknown function ") + req.marker + "|" + std::to_string(req.number));
        return;
    }
    // Walk the layout and the pairs together: every pair must be the next key
    // of the layout (optional keys before it may be missing).
    size_t k = 0;
    for (const auto& pair : req.pairs) {
        size_t found = k;
        // Searches forward from `k` only, so a key already passed is not found again.
        while (found < form->keys.size() && pair.first != form->keys[found].key) {
            ++found;
        }
        // `k` stays put for a pair that does not fit, so the next pair is judged from the same
        // place. The value of such a pair is not checked.
        if (found == form->keys.size()) {
            bool known = false;
            for (const auto& ks : form->keys) {
                known = known || pair.first == ks.key;
            }
            errors.push_back(known ? "pair " + pair.first + " out of order or repeated"
                                   : "pair " + pair.first + " does not belong to this function");
            continue;
        }
        // For function 16 sent as u then i, "u" is found at index 1 and "i" is reported missing
        // before it; the late "i" is then reported as out of order, which makes two findings.
        for (size_t m = k; m < found; ++m) {
            if (!form->keys[m].optional) {
                errors.push_back(std::string("pair ") + form->keys[m].key + " missing before " + pair.first);
            }
        }
        CheckValue(form->keys[found], pair.second, ctx, errors);
        k = found + 1;
    }
    // Whatever the pairs did not reach is left over here. With no pairs at all, each required key
    // of the layout is reported.
    for (; k < form->keys.size(); ++k) {
        if (!form->keys[k].optional) {
            errors.push_back(std::string("pair ") + form->keys[k].key + " missing at the end");
        }
    }
}

}  // namespace onlinesvc
