/*
 * Keeps a three-text login in one small binary file. SaveLogin decides between removing the file
 * and writing it; a write is checked by FitsLoginFile, turned into bytes by PackLogin and put in
 * place by ReplaceFile. ReadLoginFile takes the way back through UnpackLogin, which undoes the two
 * coding steps in the opposite order: reverse first, then decode. The key is the only data the
 * functions share, and files already written stay readable only while it is unchanged.
 */
#include "companion/LoginFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zorvu {

namespace {

// Any eight non-zero bytes do; writer and reader share them.
const unsigned char kKey[8] = {0x5A, 0x3C, 0xA7, 0x19, 0xE2, 0x6B, 0x91, 0x4D};

// Goes through an unsigned value so that the shifts are well defined for negative numbers too. The
// count 3 becomes the bytes 03 00 00 00.
void PutInt(std::string& out, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<char>((u >> (8 * k)) & 0xFF));
}

// Reads what PutInt wrote and moves pos past it; on failure pos and v keep their values.
bool GetInt(const std::string& in, size_t& pos, int32_t& v)
{
    // The size is tested first because in.size() - 4 would wrap round for a shorter text.
    if (in.size() < 4 || pos > in.size() - 4)
        return false;
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
        u |= static_cast<uint32_t>(static_cast<unsigned char>(in[pos + k])) << (8 * k);
    pos += 4;
    v = static_cast<int32_t>(u);
    return true;
}

}  // namespace

// The first eight bytes are XORed with the key, later ones with the plain byte eight places
// before: 'a' (0x61) at index 0 becomes 0x61 ^ 0x5A = 0x3B. dst needs len + 1 bytes and must not
// be src, whose earlier bytes are still read. Equal bytes eight apart give a zero, so coded text
// must travel with its length, not as a C string.
void encode(const char* src, char* dst, int len)
{
    for (int i = 0; i < len; ++i)
        dst[i] = static_cast<char>(src[i] ^ (i < 8 ? static_cast<char>(kKey[i]) : src[i - 8]));
    dst[len > 0 ? len : 0] = '\0';
}

// Must run upwards: from index 8 on, each step needs the plain byte that this same loop recovered
// eight places earlier.
void decode(const char* src, char* dst, int len)
{
    for (int i = 0; i < len; ++i)
        dst[i] = static_cast<char>(src[i] ^ (i < 8 ? static_cast<char>(kKey[i]) : dst[i - 8]));
    dst[len > 0 ? len : 0] = '\0';
}

// Its own inverse, so packing and unpacking both use it. The two buffers must differ, or the
// second half would copy bytes already overwritten.
void reverse(const char* src, char* dst, int len)
{
    for (int j = 0; j < len; ++j)
        dst[j] = src[len - 1 - j];
    dst[len > 0 ? len : 0] = '\0';
}

std::string PackLogin(const LoginFields& fields)
{
    std::string out;
    PutInt(out, 3);
    for (const std::string* text : {&fields.userName, &fields.password, &fields.autoLogin}) {
        char plain[kLoginFieldMax + 1] = {};
        char coded[kLoginFieldMax + 1];
        char stored[kLoginFieldMax + 1];
        // A longer text keeps its first 255 bytes; a zero byte ends it.
        const size_t n = text->size() < static_cast<size_t>(kLoginFieldMax) ? text->size() : kLoginFieldMax;
        std::memcpy(plain, text->data(), n);
        // plain starts zeroed and is one byte larger than the longest copy, so strlen finds an end
        // even for a full 255-byte field.
        const int len = static_cast<int>(std::strlen(plain));
        encode(plain, coded, len);
        reverse(coded, stored, len);
        PutInt(out, len);
        out.append(stored, static_cast<size_t>(len));
    }
    return out;
}

LoginFields UnpackLogin(const std::string& bytes)
{
    LoginFields out;
    size_t pos = 0;
    int32_t count = 0;
    if (!GetInt(bytes, pos, count) || count != 3)
        return LoginFields();
    std::string* targets[3] = {&out.userName, &out.password, &out.autoLogin};
    for (std::string* target : targets) {
        int32_t len = 0;
        // GetInt leaves pos at or before the end, so the subtraction cannot wrap. The upper bound
        // on len also protects the fixed buffers below.
        if (!GetInt(bytes, pos, len) || len < 0 || len > kLoginFieldMax ||
            static_cast<size_t>(len) > bytes.size() - pos)
            return LoginFields();
        char stored[kLoginFieldMax + 1];
        char coded[kLoginFieldMax + 1];
        char plain[kLoginFieldMax + 1];
        std::memcpy(stored, bytes.data() + pos, static_cast<size_t>(len));
        pos += static_cast<size_t>(len);
        reverse(stored, coded, len);
        decode(coded, plain, len);
        *target = std::string(plain);
    }
    // Bytes left after the third field mean damage, and the fields already decoded are dropped
    // with them.
    if (pos != bytes.size())
        return LoginFields();
    return out;
}

std::string LoginFilePath()
{
    const char* env = std::getenv("TOLVANE_ZORVU_LOGIN_FILE");
    if (env && *env)
        return env;
    return "/home/user/zorvu_kx2011.dat";
}

bool FitsLoginFile(const LoginFields& fields, std::string* why)
{
    const struct {
        const std::string* text;
        const char* name;
    } texts[] = {{&fields.userName, "user name"}, {&fields.password, "password"}, {&fields.autoLogin, "remember-me text"}};
    for (const auto& t : texts) {
        const char* fault = nullptr;
        if (t.text->size() > static_cast<size_t>(kLoginFieldMax))
            fault = "is longer than 255 characters";
        else if (t.text->find('\0') != std::string::npos)
            fault = "holds a zero character";
        if (fault) {
            if (why)
                *why = std::string("the ") + t.name + " " + fault;
            return false;
        }
    }
    return true;
}

bool RememberAsked(const std::string& autoLogin)
{
    return !autoLogin.empty() && autoLogin != "0" && autoLogin != "false";
}

namespace {

// Writes the bytes to a new owner-only file in the path's folder, flushes
// it and renames it over the path; the new file is removed on any failure.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    std::string temp = path + ".XXXXXX";
    // mkstemp creates the file exclusively (never through a link) with
    // mode 0600.
    const int fd = ::mkostemp(&temp[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    // The umask can narrow the mode given at creation; this sets exactly 0600.
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // write may take only part of the bytes, so the loop goes on from done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // The content has to be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    // rename replaces whatever stands at the path, a link included, without
    // following it.
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const size_t slash = path.rfind('/');
    // The folder is "/home/user" for "/home/user/a.dat", "/" for "/a.dat" and "." for a bare
    // "a.dat".
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // The new file is already in place here, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    return true;
}

}  // namespace

bool WriteLoginFile(const std::string& path, const LoginFields& fields, std::string* why)
{
    // Checked before packing because PackLogin would shorten an unfit text without telling.
    if (!FitsLoginFile(fields, why))
        return false;
    if (!ReplaceFile(path, PackLogin(fields))) {
        if (why)
            *why = "the file cannot be written";
        return false;
    }
    return true;
}

bool SaveLogin(const std::string& path, const LoginFields& fields, std::string* why)
{
    if (!RememberAsked(fields.autoLogin)) {
        RemoveLoginFile(path);
        return true;
    }
    return WriteLoginFile(path, fields, why);
}

LoginFields ReadLoginFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return LoginFields();
    // The largest valid file is 4 + 3 * (4 + 255) bytes: read one more to see
    // an oversized one.
    const size_t limit = 4 + 3 * (4 + kLoginFieldMax) + 1;
    std::string bytes;
    char buf[1024];
    ssize_t n;
    while (bytes.size() < limit && (n = ::read(fd, buf, sizeof buf)) > 0)
        bytes.append(buf, static_cast<size_t>(n));
    ::close(fd);
    // The limit is 4 + 3 * 259 + 1 = 782, so 781 bytes still pass and 782 or more are refused.
    if (bytes.size() >= limit)
        return LoginFields();
    return UnpackLogin(bytes);
}

// An empty file reads back as three empty fields, since UnpackLogin finds no count in it.
void ClearLoginFile(const std::string& path) { ReplaceFile(path, std::string()); }

void RemoveLoginFile(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace zorvu
