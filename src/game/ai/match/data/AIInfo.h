// The AI parameter block of the match: 397 signed 32-bit words read from
// "ai.bin" once, when the match device is built. The file holds 253 values,
// signed bytes and big-endian 32-bit integers in a fixed order that is not
// the order of the words; words 178..321 are not in the file and hold 72
// unset support links. What each word means belongs to the code that reads it.
#pragma once

class CStream;

class CAIInfo {
public:
    enum {
        kAIParamWords = 397,       // words of the block
        kAIFileSize = 634,         // bytes of "ai.bin"
        kAIFileValues = 253,       // values in the file
        kSupportFirstWord = 178,   // first word of the support links
        kSupportLinkCount = 72,    // (x, z) pairs from word 178 on
        kSupportUnsetX = -528,     // x of a link that is not set
        kSupportUnsetZ = -336,     // z of a link that is not set
    };

    // All words 0, the support links unset.
    CAIInfo();

    // Reads "ai.bin" by name (resource archives first, then the data
    // directory). A missing file or one of the wrong length is reported and
    // leaves every word from the file 0; returns true when the file loaded.
    // A loaded file whose divisor words are 0 is reported and mended.
    bool InitAIInfo();
    // The reader over an open stream holding the file's bytes from its start.
    bool Read(CStream& stream);

    // Word 0..396 of the block; 0 for any other index. Inline: the team
    // logic asks for words many times a frame.
    int GetAIParam(int word) const { return (word < 0 || word >= kAIParamWords) ? 0 : m_AIParam[word]; }
    // The whole block (kAIParamWords words).
    const int* GetAIParamBlock() const { return m_AIParam; }

private:
    void Clear();
    // Makes the words the team AI divides by (word 99 and the differences
    // 157-156, 153-158, 155-152, 323-322) non-zero.
    void ClampDivisors();

    int m_AIParam[kAIParamWords];
};
