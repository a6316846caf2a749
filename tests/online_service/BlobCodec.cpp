/*
 * Converts between bytes and 6-bit text through a small bit accumulator; a reverse table built
 * once from the alphabet serves decoding, and Decode proves a blob by running Encode on its own
 * result.
 */
#include "BlobCodec.h"

namespace onlinesvc {

BlobCodec::BlobCodec(const std::string& alphabet) : alphabet_(alphabet)
{
    for (int& i : index_) {
        i = -1;
    }
    valid_ = alphabet_.size() == 64;
    for (size_t k = 0; valid_ && k < alphabet_.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(alphabet_[k]);
        // A repeated character would make decoding ambiguous, so it ends the loop with valid_
        // false. Encode needs a valid alphabet, since it indexes with 0 to 63.
        if (index_[c] >= 0) {
            valid_ = false;
        }
        index_[c] = static_cast<int>(k);
    }
}

std::string BlobCodec::Encode(const std::string& bytes) const
{
    std::string out;
    unsigned int acc = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        // With the default alphabet the byte 0x41 gives index 1, then its two left-over bits 01
        // give index 1 again: "BB".
        acc |= static_cast<unsigned int>(b) << bits;
        bits += 8;
        while (bits >= 6) {
            out.push_back(alphabet_[acc & 63u]);
            acc >>= 6;
            bits -= 6;
        }
    }
    if (bits > 0) {
        out.push_back(alphabet_[acc & 63u]);
    } else if (!bytes.empty()) {
        out.push_back(alphabet_[0]);
    }
    return out;
}

std::optional<std::string> BlobCodec::Decode(const std::string& blob, std::string* why) const
{
    std::string out;
    unsigned int acc = 0;
    int bits = 0;
    for (size_t k = 0; k < blob.size(); ++k) {
        const int v = index_[static_cast<unsigned char>(blob[k])];
        if (v < 0) {
            if (why) {
                *why = "character " + std::to_string(k) + " is not in the alphabet";
            }
            return std::nullopt;
        }
        acc |= static_cast<unsigned int>(v) << bits;
        bits += 6;
        if (bits >= 8) {
            out.push_back(static_cast<char>(acc & 0xFFu));
            acc >>= 8;
            bits -= 8;
        }
    }
    // "BF" also yields 0x41 but has a filler bit set, so it differs from "BB" and is refused. An
    // empty blob passes as no bytes.
    if (Encode(out) != blob) {
        if (why) {
            *why = "the blob of " + std::to_string(blob.size()) +
                   " symbols is not the encoding of the bytes it carries (symbol count, filler bits or last symbol)";
        }
        return std::nullopt;
    }
    return out;
}

}  // namespace onlinesvc
