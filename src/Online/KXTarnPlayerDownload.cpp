/*
 * Fetches a file with an HTTP GET and stores downloaded bytes on disk without exposing a
 * half-written file. SendDownloadFile starts the request, Update has to be polled until the client
 * is done, and OnUpdateParse then reads the status token and hands the remaining bytes to the
 * observer. The free functions at the end do not depend on a request: they write a ".part" file
 * and rename it over the target once their checks have passed.
 */
#include "src/Online/KXTarnPlayerDownload.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "src/Online/TarnPlayerSereverConfig.h"
#include "src/Online/XPApi.h"
#include "src/game/ShellGlobals.h"
#include "src/system/ResFile.h"

KXTarnPlayerDownload::KXTarnPlayerDownload()
{
    // InitClient has to run before the limit is set, because the limit is stored in m_http; the
    // test covers a client that could not be set up.
    InitClient();
    if (m_http)
        m_http->SetResponseLimit(kDownloadLimit);
}

KXTarnPlayerDownload::~KXTarnPlayerDownload() = default;

const char* KXTarnPlayerDownload::GetDownloadCredential()
{
    // The static string keeps the returned pointer alive after the call. Each call reloads the
    // settings and overwrites it, so a caller that needs an older value must copy it.
    static std::string credential;
    credential = online::LoadInstallConfig().credential;
    return credential.c_str();
}

int KXTarnPlayerDownload::LoadConfig()
{
    const char* url = TarnPlayerSereverConfig::GetZidivDWURL();
    if (!ApplyServiceUrl(url, TarnPlayerSereverConfig::GetPhpVer()))
        ApplyServiceUrl("", "");
    SetGGI(TarnPlayerSereverConfig::GetGgi());
    return 1;
}

int KXTarnPlayerDownload::SendDownloadFile(int, const char* user, const char* file)
{
    if (m_ggi == 0 || !user || !file || !m_http || m_serviceUrl.empty())
        return Refuse(kFunction);
    // The user is the service credential: it goes only over https (or plain
    // http under the developer setting).
    if (!MaySendSecrets())
        return Refuse(kFunction);
    TarnPlayerRequestText text('f', kFunction);
    text.AddUnsigned("i", m_ggi).Add("u", user).Add("p", file);
    if (!text.Ok())
        return Refuse(kFunction);
    // Only the length is logged, because the text contains the user's credential.
    XP_DEBUG_OUT("[SendDownloadFile] request f|%d, %d bytes\n", kFunction, (int)text.Text().size());
    return SendByGet(text.c_str());
}

void KXTarnPlayerDownload::Update()
{
    if (!m_busy || !m_http)
        return;
    m_http->UpdateRequest();
    // Taken before the progress test, so the count also covers the bytes that arrived in the final
    // step.
    m_receivedBytes = m_http->GetResponseLen();
    if (m_http->IsInProgress()) {
        if (m_http->IsSendByPost())
            return;
        // The limit runs from the moment of sending, not from the last byte received: a download
        // still in progress after 180000 ms (three minutes) is cancelled even if data is flowing.
        if (XP_API_GET_TIME() - m_sendTime > kDownloadTimeoutMs) {
            Cancel();
            if (m_observer)
                m_observer->OnRequestTimeout(kFunction);
        }
        return;
    }
    // Cleared before the observer is called, so that inside its callback the download already
    // counts as finished.
    m_busy = false;
    XP_DEBUG_OUT("TarnPlayerWebComponent::Update(): m_enable is changed to false!!\n");
    if (!m_http->IsErrorOccurred())
        OnUpdateParse();
    else if (m_observer)
        m_observer->OnNetworkError();
}

void KXTarnPlayerDownload::OnUpdateParse()
{
    StartResponseParser(m_http->GetResponse(), m_http->GetResponseLen());
    if (!GetResponseCursor() || GetResponseRemaining() <= 0) {
        if (m_observer)
            m_observer->OnNetworkError();
        return;
    }
    char token[kTokenSize];
    GetNextResponseToken(token, sizeof token);
    // One leading field before the status is tolerated. With "s|DATA" the first token is "s" and
    // the cursor stands on DATA; with "x|s|DATA" the first token is "x", the rest starts with
    // "s|", and a second read moves the cursor to DATA.
    const char* rest = GetResponseCursor();
    if (rest && GetResponseRemaining() >= 2 && rest[0] == 's' && rest[1] == '|')
        GetNextResponseToken(token, sizeof token);
    if (std::strcmp(token, "s") == 0)
        OnUpdateSuccess(kFunction);
    else if (std::strcmp(token, "e") == 0)
        OnUpdateFailure(kFunction);
}

void KXTarnPlayerDownload::OnUpdateSuccess(int function)
{
    if (function != kFunction)
        return;
    // The payload is what follows the tokens read, however many were.
    if (m_observer)
        m_observer->OnRequestSuccess(kFunction, GetResponseCursor(), GetResponseRemaining());
}

int KXTarnPlayerDownload::CalcProgress(float total) const
{
    if (total <= 0.0f)
        return 0;
    // The fraction is cut off: 512 of 2048 bytes gives 25, and 2047 of 2048 gives 99.
    return (int)((float)m_receivedBytes / total * 100.0f);
}

namespace {

// Writes the bytes to path and flushes them to disk.
bool WriteWhole(const std::string& path, const char* data, int length)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // write() may take fewer bytes than asked, so the loop continues from where the last call
    // stopped.
    int done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, data + done, (size_t)(length - done));
        if (n <= 0)
            break;
        done += (int)n;
    }
    // fsync comes before the callers' rename; otherwise the new name could reach the disk ahead of
    // its contents.
    const bool ok = done == length && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Opens the save-area file as an archive and unpacks every record.
bool ArchiveReadsWhole(const std::string& saveName, bool (*accept)(CResFile&))
{
    CResFile archive;
    if (!archive.OpenNewDB(saveName.c_str()))
        return false;
    std::vector<char> buffer;
    for (int i = 0; i < archive.GetRecordCount(); ++i) {
        stResEntry* entry = archive.GetRecordEntry(i);
        const unsigned int size = archive.GetRecordSize(entry);
        // The size comes from the downloaded file itself, so it is checked before it decides how
        // much memory to allocate.
        if (!archive.IsRecordSizePlausible(entry, size))
            return false;
        // An empty record still gets one byte, so that data() is a real pointer.
        buffer.resize(size ? size : 1);
        if (archive.ReadRecord(entry, buffer.data(), size) != 0)
            return false;
    }
    return !accept || accept(archive);
}

}  // namespace

bool ReplaceFileAtomically(const char* path, const char* data, int length, bool (*validate)(const char*, int))
{
    if (!path || !data || length < 0 || (validate && !validate(data, length)))
        return false;
    // Being in the same directory keeps the temporary file on the same file system, which rename()
    // needs to replace the target in one step.
    const std::string temp = std::string(path) + ".part";
    const bool ok = WriteWhole(temp, data, length);
    if (!ok || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}


bool SaveDownloadedArchive(const char* saveName, const char* data, int length, bool (*accept)(CResFile&))
{
    char finalPath[1024];
    char tempPath[1024];
    if (!saveName || !data || length <= 0)
        return false;
    // The temporary file is named twice, as a save-area name for the archive reader and as a full
    // path for writing and renaming; both must lead to the same file.
    const std::string tempName = std::string(saveName) + ".part";
    if (!GetSaveFilePath(finalPath, sizeof finalPath, saveName) ||
        !GetSaveFilePath(tempPath, sizeof tempPath, tempName.c_str()))
        return false;
    // The order matters: the archive is read back from the written file, and the rename is reached
    // only when that succeeded. Any failure removes the temporary file.
    if (!WriteWhole(tempPath, data, length) || !ArchiveReadsWhole(tempName, accept) || std::rename(tempPath, finalPath) != 0) {
        std::remove(tempPath);
        return false;
    }
    return true;
}
