// Request protocol of the online library: the pipe-separated request text,
// its 6-bit encoding into the query pair b, the answer dispatch, and the
// base of the request components with the observer through which every
// request ends.
#pragma once

#include "src/Online/TarnPlayerHttp.h"

#include <memory>
#include <string>

// ---- 6-bit encoding ----------------------------------------------------------
// The 64 symbols, index 0 first. The services decode with the same order.
extern const char kSSEncDecAlphabet[65];
// Encodes length bytes into symbols; returns the symbol count. out must hold
// SSEncDec_BlobLength(length) + 1 bytes (a NUL is written).
int SSEncDec_ByteArray2Blob(const unsigned char* bytes, int length, char* out);
int SSEncDec_String2Blob(const char* text, char* out);
// The number of symbols that length bytes encode to.
int SSEncDec_BlobLength(int length);
// Decodes symbols; returns the byte count, floor(6 * symbols / 8), or -1 for
// a character outside the alphabet. out must hold that many bytes.
int SSEncDec_Blob2ByteArray(const char* blob, int symbols, unsigned char* out);
// The same into a NUL-terminated text (out holds the byte count + 1).
int SSEncDec_Blob2String(const char* blob, char* out);
std::string SSEncDec_Encode(const std::string& bytes);

// ---- Codes of the library -------------------------------------------------------
enum {
    TARN_ERR_MISSING_ARGUMENT = -100,  // also: a value with "|", a request that does not fit
    TARN_ERR_COMPRESS_MEMORY = -6,
    TARN_ERR_COMPRESS_OTHER = -7,
    TARN_ERR_NO_DATA = 40,
};

// The receiver of a request component's reports.
class TarnPlayerObserver {
public:
    virtual ~TarnPlayerObserver() = default;
    virtual void OnNetworkError() = 0;
    virtual void OnRequestTimeout(int function) = 0;
    virtual void OnRequestSuccess(int function, char* data, int length) = 0;
    virtual void OnRequestFailure(int function, int code) = 0;
    virtual void OnDownloadError(int) {}
};

// Builds a request text "marker|function|key|value|...|". A value containing
// "|" (or a NUL-free text too long for a request) spoils the text: Ok() is
// then false and the component must refuse the request with -100.
class TarnPlayerRequestText {
public:
    TarnPlayerRequestText(char marker, int function);
    TarnPlayerRequestText& Add(const char* key, const char* value);
    TarnPlayerRequestText& Add(const char* key, long long value);
    TarnPlayerRequestText& AddUnsigned(const char* key, unsigned long value);
    bool Ok() const { return m_ok; }
    int Function() const { return m_function; }
    const std::string& Text() const { return m_text; }
    char* c_str() { return &m_text[0]; }

private:
    std::string m_text;
    int m_function;
    bool m_ok = true;
};

// Where a web component's default LoadConfig finds the service URL, the PHP
// version and the GGI (the server configuration registers itself here).
class TarnPlayerConfigSource {
public:
    virtual ~TarnPlayerConfigSource() = default;
    virtual const char* GetZidivURL() = 0;
    virtual const char* GetPhpVer() = 0;
    virtual unsigned long GetGgi() = 0;
};

class TarnPlayerComponent {
public:
    TarnPlayerComponent() = default;
    TarnPlayerComponent(const TarnPlayerComponent&) = delete;
    TarnPlayerComponent& operator=(const TarnPlayerComponent&) = delete;
    virtual ~TarnPlayerComponent() = default;
    virtual void Update() = 0;

    void RegisterObserver(TarnPlayerObserver* observer) { m_observer = observer; }
    TarnPlayerObserver* GetObserver() const { return m_observer; }
    void SetGGI(unsigned long ggi) { m_ggi = ggi; }
    unsigned long GetGGI() const { return m_ggi; }
    void SetUID(const char* uid);
    // Null until set.
    const char* GetUID() const { return m_hasUid ? m_uid.c_str() : nullptr; }

protected:
    TarnPlayerObserver* m_observer = nullptr;
    unsigned long m_ggi = 0;
    std::string m_uid;
    bool m_hasUid = false;
};

class TarnPlayerWebComponent : public TarnPlayerComponent {
public:
    enum {
        kGetTimeoutMs = 18000,
        kQueryAreaSize = 4096,
        kTokenSize = 256,
        kDispatchTokenSize = 4096,
    };
    // The bound on an answer of a request component.
    static constexpr size_t kAnswerLimit = 256u * 1024u;

    TarnPlayerWebComponent();
    ~TarnPlayerWebComponent() override;

    void Update() override;
    // 1 when sent; 0 when refused: the observer then has had
    // OnRequestFailure(function, -100) (a text that does not fit, an
    // invalid service URL, a missing client).
    virtual int SendByGet(char* text);
    virtual int SendByPost(char* text);
    virtual void Cancel();
    virtual void OnUpdateParse();
    virtual void OnUpdateSuccess(int id);
    virtual void OnUpdateFailure(int id);
    // Takes the service URL, the PHP version and the GGI from the registered
    // configuration source (empty texts when there is none). Returns 1.
    virtual int LoadConfig();

    // The process-wide configuration source (not owned; null for none).
    static void SetConfigSource(TarnPlayerConfigSource* source);
    static TarnPlayerConfigSource* GetConfigSource();

    // Secrets (passwords, credentials) go only over https unless the
    // developer setting TOLVANE_ONLINE_PLAIN_HTTP=1 is in the environment.
    bool MaySendSecrets() const;
    static bool PlainHttpAllowed();

    bool IsBusy() const { return m_busy; }
    TarnPlayerHttp* GetHttp() { return m_http.get(); }
    const char* GetServiceURL() const { return m_serviceUrl.c_str(); }
    const char* GetHostText() const { return m_host.c_str(); }
    const char* GetPathText() const { return m_path.c_str(); }
    const char* GetPhpVersion() const { return m_phpVer.c_str(); }

    // Token readers on the answer cursor.
    void StartResponseParser(char* data, int length);
    char* GetNextResponseToken(char* out, int outSize = kTokenSize);
    int GetNextResponseIntToken();
    bool IsNextResponseIntToken(int value);
    bool IsNextResponseStringToken(const char* text);
    static int GetFunctionID(char marker, int number);
    // The unread rest of the answer.
    char* GetResponseCursor() const { return m_cursor; }
    int GetResponseRemaining() const { return m_length; }

protected:
    // Sets service URL, host, path and PHP version; false (and empty texts)
    // for a URL that ParseUrl refuses.
    bool ApplyServiceUrl(const char* url, const char* phpVersion);
    // LoadConfig, then the HTTP client with host, PHP version and path: the
    // concrete component's constructor calls it.
    void InitClient();
    // Reports -100 for the function and returns 0.
    int Refuse(int function);
    // Encodes the text into the query b=<blob> and sends it by GET, with
    // the version pair or (the server configuration) without it.
    int SendEncoded(const char* text, bool withVersion);

    std::string m_host, m_path, m_phpVer, m_serviceUrl;
    std::unique_ptr<TarnPlayerHttp> m_http;
    char* m_cursor = nullptr;
    int m_length = 0;
    bool m_busy = false;
    int m_sendTime = 0;
    int m_functionId = -1;
};
