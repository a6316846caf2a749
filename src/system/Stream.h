// Byte streams: the abstract stream with typed little- and big-endian readers
// and writers, a file stream over the C library's buffered files, and a memory
// stream over a byte buffer (which is how game data is loaded by name).
#pragma once

#include <cstdio>
#include <string>

// Abstract stream. Every concrete stream implements all operations.
class CStream {
public:
    virtual ~CStream() {}

    virtual int GetLength() = 0;
    virtual int GetPosition() = 0;
    // Both return 1 on success, 0 when the position cannot be reached.
    virtual int SetPosition(int pos) = 0;
    virtual int Skip(int n) = 0;
    virtual bool IsReadOnly() = 0;

    // Copies up to n bytes to dst and advances; returns the count copied.
    // Bytes of dst beyond that count are set to 0.
    virtual int Read(void* dst, int n) = 0;
    // Typed readers; bytes missing at the end of the data read as 0.
    virtual signed char ReadByte() = 0;
    virtual unsigned char ReadUByte() = 0;
    virtual short ReadShortLE() = 0;
    virtual unsigned short ReadUShortLE() = 0;
    virtual int ReadIntLE() = 0;
    virtual unsigned int ReadUIntLE() = 0;
    virtual short ReadShortBE() = 0;
    virtual unsigned short ReadUShortBE() = 0;
    virtual int ReadIntBE() = 0;
    virtual unsigned int ReadUIntBE() = 0;

    // Writers return the count of bytes written.
    virtual int Write(const void* src, int n) = 0;
    virtual int WriteByte(int v) = 0;
    virtual int WriteShortLE(int v) = 0;
    virtual int WriteIntLE(int v) = 0;
    virtual int WriteShortBE(int v) = 0;
    virtual int WriteIntBE(int v) = 0;

    virtual int Close() = 0;
};

// Open flags of file streams, tested in this order: write, read/write, append;
// anything else reads.
enum {
    STREAM_READ = 1,
    STREAM_READWRITE = 2,
    STREAM_WRITE = 4,
    STREAM_APPEND = 8,
};

// A C library file. Names are relative to one of the two path roots and are
// refused when they could leave that root (a leading '/' or a ".." part) or
// when root plus name does not fit the 256-byte path buffer.
class CRawFile {
public:
    CRawFile() : m_pFile(nullptr) {}
    virtual ~CRawFile();

    // Opens g_moudlePath + name; 1 when the file opened, else 0.
    int Open(const char* name, int flags);
    // Open g_saveDataPath + name; the two calls are the same.
    int OpenMacOtherPath(const char* name, int flags);
    int OpenNewDB(const char* name, int flags);
    // From now on, reading copyName with OpenNewDB opens installName below
    // the data directory instead (the save area's copy is unusable); null
    // names end that.
    static void ReadNewDBFromInstall(const char* copyName, const char* installName);

    unsigned Read(void* dst, unsigned n);
    unsigned Write(const void* src, unsigned n);
    int GetPosition();
    int GetLength();
    // origin 0 start, 1 current, 2 end; 1 on success, 0 otherwise.
    int Seek(int offset, int origin);
    int Close();

    bool IsOpen() const { return m_pFile != nullptr; }

    // The fopen mode for a set of open flags ("wb", "rb+", "ab" or "rb").
    static const char* ModeFromFlags(int flags);
    // Builds root + name into out (size bytes); 0 when the name is refused
    // or the path does not fit.
    static int BuildPath(char* out, int size, const char* root, const char* name);

private:
    int OpenUnder(const char* root, const char* name, int flags);

    FILE* m_pFile;
};

// Stream over a file of the data directory or the save area.
class CFileStream : public CStream {
public:
    CFileStream() : m_nFlags(0) {}
    ~CFileStream() override;

    int Open(const char* name, int flags);
    int OpenMacOtherPath(const char* name, int flags);
    int OpenNewDB(const char* name, int flags);

    int GetLength() override;
    int GetPosition() override;
    int SetPosition(int pos) override;
    int Skip(int n) override;
    // True only for a stream opened with flags exactly 1.
    bool IsReadOnly() override;

    int Read(void* dst, int n) override;
    signed char ReadByte() override;
    unsigned char ReadUByte() override;
    short ReadShortLE() override;
    unsigned short ReadUShortLE() override;
    int ReadIntLE() override;
    unsigned int ReadUIntLE() override;
    short ReadShortBE() override;
    unsigned short ReadUShortBE() override;
    int ReadIntBE() override;
    unsigned int ReadUIntBE() override;

    int Write(const void* src, int n) override;
    int WriteByte(int v) override;
    int WriteShortLE(int v) override;
    int WriteIntLE(int v) override;
    int WriteShortBE(int v) override;
    int WriteIntBE(int v) override;

    int Close() override;

    int GetFlags() const { return m_nFlags; }

private:
    CRawFile m_file;
    int m_nFlags;
};

// Stream over a byte buffer. Reads, writes and moves never leave the buffer:
// they stop at its end and report what they did.
class CMemoryStream : public CStream {
public:
    // Wraps a caller's buffer (not owned).
    CMemoryStream(void* buffer, int length);
    // Allocates an owned buffer of size bytes.
    explicit CMemoryStream(int size);
    // Loads a game file: the record of that name in the resource archives
    // (slot 0, then slot 1), else the file of that name in the data
    // directory. A name found nowhere, or a record that cannot be unpacked,
    // gives an empty stream.
    explicit CMemoryStream(const char* name);
    ~CMemoryStream() override;

    CMemoryStream(const CMemoryStream&) = delete;
    CMemoryStream& operator=(const CMemoryStream&) = delete;

    int GetLength() override;
    int GetPosition() override;
    // 0 (and the position moved to the nearer end) when out of range.
    int SetPosition(int pos) override;
    int Skip(int n) override;
    bool IsReadOnly() override;

    int Read(void* dst, int n) override;
    signed char ReadByte() override;
    unsigned char ReadUByte() override;
    short ReadShortLE() override;
    unsigned short ReadUShortLE() override;
    int ReadIntLE() override;
    unsigned int ReadUIntLE() override;
    short ReadShortBE() override;
    unsigned short ReadUShortBE() override;
    int ReadIntBE() override;
    unsigned int ReadUIntBE() override;

    int Write(const void* src, int n) override;
    int WriteByte(int v) override;
    int WriteShortLE(int v) override;
    int WriteIntLE(int v) override;
    int WriteShortBE(int v) override;
    int WriteIntBE(int v) override;

    // Frees an owned buffer; the stream is then empty.
    int Close() override;

    // The buffer start (null when empty or closed).
    unsigned char* GetBuffer() const { return m_pBuffer; }
    // The game file name a stream was loaded from ("" for other streams), so
    // that what was made from it can be loaded again later.
    const std::string& GetName() const { return m_name; }

private:
    int Remaining() const { return m_pBuffer ? m_nLength - (int)(m_pPos - m_pBuffer) : 0; }
    // Copies up to n (<= 4) bytes into out, zero-filling what is missing.
    void ReadSmall(unsigned char* out, int n);
    void LoadByName(const char* name);

    unsigned char* m_pBuffer;
    unsigned char* m_pPos;
    int m_nLength;
    bool m_bOwnBuffer;
    std::string m_name;
};
