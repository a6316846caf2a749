// The 6-bit text encoding of the online requests, as the service reads it:
// bytes as one bit stream (least significant bit of each byte first), cut
// into groups of 6 bits, each group an index into a 64-symbol alphabet.
#pragma once

#include <optional>
#include <string>

namespace onlinesvc {

// The alphabet the game's request encoder uses; the service may be started
// with another one (option --alphabet) when the game's order changes.
inline constexpr const char* kDefaultAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

class BlobCodec {
public:
    // `alphabet` must hold 64 distinct characters; Valid() tells.
    explicit BlobCodec(const std::string& alphabet = kDefaultAlphabet);

    bool Valid() const { return valid_; }
    const std::string& Alphabet() const { return alphabet_; }

    // The encoding of `bytes`: ceil(8n/6) symbols, plus the symbol of index 0
    // when n is a non-zero multiple of 3; nothing for no bytes.
    std::string Encode(const std::string& bytes) const;

    // The bytes of a blob (floor(6s/8) of them), or nothing when a character is
    // not in the alphabet or the blob is not exactly what Encode gives for its
    // bytes (a wrong symbol count, set filler bits, a missing last symbol).
    // `why` receives the reason of a refusal.
    std::optional<std::string> Decode(const std::string& blob, std::string* why = nullptr) const;

private:
    std::string alphabet_;
    int index_[256];
    bool valid_ = false;
};

}  // namespace onlinesvc
