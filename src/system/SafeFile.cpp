/*
 * Replaces files as a whole, so that an interruption leaves either the old content or the new
 * under the real name. WriteWhole takes its bytes from memory, while RewriteWith copies the
 * present file and lets a callback change the copy. Both work on "<path>.tmp" and end in Commit,
 * which syncs it and renames it over the path. KeepDamaged instead moves a bad file aside under a
 * free name. Writes go through WriteAll, whose process-wide counter lets a test kill the program
 * at a chosen write.
 */
#include "src/system/SafeFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

long g_killAt = -1;
long g_writes = 0;
bool g_killAtRead = false;

// The environment is consulted once, at the first counted write, and not at all after
// SetKillAtWrite.
void CountWrite()
{
    if (!g_killAtRead) {
        g_killAtRead = true;
        if (g_killAt < 0) {
            const char* env = std::getenv("TOLVANE_TEST_KILL_AT_WRITE");
            if (env && *env)
                g_killAt = std::strtol(env, nullptr, 10);
        }
    }
    ++g_writes;
    // SIGKILL cannot be caught, so no cleanup runs and the temporary file stays as it is. With 3,
    // two write calls are made and the third is not.
    if (g_killAt > 0 && g_writes == g_killAt)
        ::kill(::getpid(), SIGKILL);
}

bool WriteAll(int fd, const void* data, size_t len)
{
    const char* p = static_cast<const char*>(data);
    while (len > 0) {
        CountWrite();
        ssize_t n = ::write(fd, p, len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than asked: if 60 of 100 go out, the next round offers the
        // remaining 40.
        p += n;
        len -= static_cast<size_t>(n);
    }
    return true;
}

// fsync of the folder holding path, so that the rename itself is durable.
void SyncParent(const std::string& path)
{
    std::string dir = ".";
    size_t slash = path.rfind('/');
    if (slash != std::string::npos)
        dir = slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Closes fd on every path, so callers must not use it afterwards.
bool Commit(int fd, const std::string& tmp, const char* path)
{
    // The data must be on disk before the rename, or a power loss could leave the real name on
    // incomplete content.
    bool ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path) != 0)
        ok = false;
    if (!ok) {
        std::remove(tmp.c_str());
        return false;
    }
    SyncParent(path);
    return true;
}

}  // namespace

bool WriteWhole(const char* path, const void* data, size_t len)
{
    if (!path || !*path)
        return false;
    std::string tmp = std::string(path) + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    if (!WriteAll(fd, data, len)) {
        ::close(fd);
        std::remove(tmp.c_str());
        return false;
    }
    return Commit(fd, tmp, path);
}

bool RewriteWith(const char* path, bool (*patch)(int fd, void* ctx), void* ctx)
{
    if (!path || !*path || !patch)
        return false;
    std::string tmp = std::string(path) + ".tmp";
    int out = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        return false;
    bool ok = true;
    // A file that does not exist yet is no error: patch then starts from an empty one.
    int in = ::open(path, O_RDONLY);
    if (in >= 0) {
        static char buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(in, buffer, sizeof(buffer));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
                ok = false;
                break;
            }
        }
        ::close(in);
    }
    // The descriptor stands at the end of the copy, so patch must seek first, as WritePatch does,
    // and must leave it open.
    if (ok)
        ok = patch(out, ctx);
    if (!ok) {
        ::close(out);
        std::remove(tmp.c_str());
        return false;
    }
    return Commit(out, tmp, path);
}

std::string KeptName(const char* path, int n)
{
    return n == 0 ? std::string(path) + ".bad" : std::string(path) + ".bad." + std::to_string(n);
}

bool KeepDamaged(const char* path, const char* reason)
{
    if (!path || !*path)
        return false;
    struct stat st;
    if (::stat(path, &st) != 0)
        return true;
    // An earlier kept file is never replaced: it may hold what the user
    // still wants to rescue. The first free name of "<path>.bad",
    // "<path>.bad.1", "<path>.bad.2", ... takes this one.
    std::string bad = KeptName(path, 0);
    for (int n = 1; ::stat(bad.c_str(), &st) == 0; ++n) {
        // Here ".bad" and ".bad.1" up to ".bad.<kMaxKept>" are all taken, hence kMaxKept + 1
        // copies.
        if (n > kMaxKept) {
            printf("%s is damaged (%s) and could not be kept: %d earlier damaged copies are kept already\n", path,
                   reason ? reason : "unreadable", kMaxKept + 1);
            return false;
        }
        bad = KeptName(path, n);
    }
    if (std::rename(path, bad.c_str()) != 0) {
        printf("%s is damaged (%s) and could not be kept as %s: %s\n", path,
               reason ? reason : "unreadable", bad.c_str(), std::strerror(errno));
        return false;
    }
    printf("%s is damaged (%s); kept as %s, a fresh file is written\n", path,
           reason ? reason : "unreadable", bad.c_str());
    return true;
}

bool WritePatch(int fd, long offset, const void* data, size_t len)
{
    if (::lseek(fd, offset, SEEK_SET) < 0)
        return false;
    return WriteAll(fd, data, len);
}

// Restarts the count, so the next write is number 1; zero or a negative n turns the kill off.
void SetKillAtWrite(long n)
{
    g_killAt = n;
    g_killAtRead = true;
    g_writes = 0;
}

}  // namespace SafeFile
