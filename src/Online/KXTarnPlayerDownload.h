// File download of the online library (function 5): the roster-database
// screens fetch the version answer and the database archive with it. The
// answer is "s|" followed by the file's bytes; the service URL is the
// configuration's "ZidivDWURL".
#pragma once

#include "src/Online/TarnPlayerWebComponent.h"

class KXTarnPlayerDownload : public TarnPlayerWebComponent {
public:
    enum { kFunction = 5, kDownloadTimeoutMs = 180000 };
    // Downloads may be larger than the answers of the other requests.
    static constexpr size_t kDownloadLimit = 16u * 1024u * 1024u;

    KXTarnPlayerDownload();
    ~KXTarnPlayerDownload() override;

    void Update() override;
    void OnUpdateParse() override;
    void OnUpdateSuccess(int function) override;
    int LoadConfig() override;

    // 1 when sent; 0 when refused (no GGI, no user or file name, a value
    // with "|", no usable URL): the observer has then had
    // OnRequestFailure(5, -100). The first argument is not used.
    int SendDownloadFile(int, const char* user, const char* file);
    int CalcProgress(float total) const;

    // The credential the roster screens send as the user, from the
    // install's settings ("DWCredential" in "oconf.bar"); empty when none.
    static const char* GetDownloadCredential();

    // The response length seen at the last Update; callers may reset it.
    int m_receivedBytes = 0;
};

// Replaces the file at path by data after validate accepted all of it: the
// bytes go to a temporary file beside it, are flushed to disk and renamed
// over the old file, so that a reader sees the old file or the whole new
// one. False (and the old file untouched) when validation or writing fails.
bool ReplaceFileAtomically(const char* path, const char* data, int length, bool (*validate)(const char*, int));

// Stores a downloaded database archive as the file `saveName` of the save
// area: the bytes are written beside it first, opened as an archive and
// every record unpacked (and, when given, accepted by `accept`); only an
// archive that reads whole replaces the old file (atomically). False leaves
// the old file as it was.
class CResFile;
bool SaveDownloadedArchive(const char* saveName, const char* data, int length,
                           bool (*accept)(CResFile& archive) = nullptr);
