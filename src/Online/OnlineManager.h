// The game side of the online services: the online manager, a singleton
// that screens create when they need the services and destroy when they
// leave, and its five stages, each wrapping one request component, observing
// it and condensing its reports into a state and an error code that screens
// poll once per frame.
#pragma once

#include <memory>
#include <vector>

#include "src/Online/KXTarnPlayerDownload.h"
#include "src/Online/TarnPlayerKXLeague.h"
#include "src/Online/TarnPlayerLogin.h"
#include "src/Online/TarnPlayerSereverConfig.h"
#include "src/Online/TarnPlayerYoutube.h"
#include "src/system/StringInGame.h"

enum ONLINE_STAGE {
    ONLINE_STAGE_CONFIG = 0,
    ONLINE_STAGE_LOGIN = 1,
    ONLINE_STAGE_KXLEAGUE = 2,
    ONLINE_STAGE_YOUTUBE = 3,
    ONLINE_STAGE_DOWNLOAD = 4,
    ONLINE_STAGE_COUNT = 5,
};

class COnlineStage : public TarnPlayerObserver {
public:
    enum { STATE_IDLE = 0, STATE_BUSY = 1, STATE_FAILED = 2 };

    explicit COnlineStage(std::unique_ptr<TarnPlayerComponent> component);
    ~COnlineStage() override;

    void OnNetworkError() override;
    void OnRequestTimeout(int function) override;
    void OnRequestSuccess(int function, char* data, int length) override;
    void OnRequestFailure(int function, int code) override;
    void OnDownloadError(int) override;

    virtual void Update();
    virtual void Cancel();

    int GetState() const { return m_state; }
    int GetErrorCode() const { return m_errorCode; }
    void ResetErrorCode() { m_errorCode = 0; }
    // The replay-upload screen writes its own codes (73, 74) here.
    void SetErrorCode(int code) { m_errorCode = code; }
    TarnPlayerComponent* GetComponent() { return m_component.get(); }

protected:
    std::unique_ptr<TarnPlayerComponent> m_component;
    int m_state = STATE_IDLE;
    int m_errorCode = 0;
};

class COnlineStageConfig : public COnlineStage {
public:
    COnlineStageConfig();
    void GetServerConfig();
    TarnPlayerSereverConfig* Config() { return static_cast<TarnPlayerSereverConfig*>(m_component.get()); }
};

class COnlineStageLogin : public COnlineStage {
public:
    COnlineStageLogin();
    void Login(const char* user, const char* password);
    void Logout();
    bool IsLogin();
    const char* GetUID();
    TarnPlayerLogin* GetLogin() { return static_cast<TarnPlayerLogin*>(m_component.get()); }
};

class COnlineStageKXLeague : public COnlineStage {
public:
    COnlineStageKXLeague();
    void SubmitScore(unsigned short teamId, const char* teamName, int score);
    void UpdateScoreTable(int first, int team, const char* country);
    void SetUID(const char* uid);
    TarnPlayerKXLeague* League() { return static_cast<TarnPlayerKXLeague*>(m_component.get()); }
};

class COnlineStageYoutube : public COnlineStage {
public:
    COnlineStageYoutube();
    ~COnlineStageYoutube() override;
    void AddVideoInfo(const char* user, const char* password, const char* l, const char* vc, bool p, bool pt,
                      const char* v);
    // Compresses the replay into the stage's buffer (sized for the worst
    // case of every call; a failed compression reports -6 or -7) and hands
    // the compressed bytes to the component, which packs and sends them.
    void AddVideoData(const void* data, int size);
    int GetBufferSize() const { return m_bufferSize; }
    const std::vector<unsigned char>& GetBuffer() const { return m_buffer; }
    TarnPlayerYoutube* Youtube() { return static_cast<TarnPlayerYoutube*>(m_component.get()); }

private:
    std::vector<unsigned char> m_buffer;
    int m_bufferSize = 0;
};

class COnlineStageDownload : public COnlineStage {
public:
    COnlineStageDownload();
    int CalcProgress(float total);
    KXTarnPlayerDownload* Download() { return static_cast<KXTarnPlayerDownload*>(m_component.get()); }
};

class COnlineManager {
public:
    virtual ~COnlineManager();

    static void Create();
    static void Add(ONLINE_STAGE n);
    static COnlineStage* GetStage(ONLINE_STAGE n);
    static bool IsBusy(ONLINE_STAGE n);
    static bool IsBusy();
    static void Update();
    static COnlineManager* GetInstance() { return m_pInstance.get(); }
    static int Destory();
    static int IsInitialized() { return 0; }

private:
    COnlineManager() = default;
    static std::unique_ptr<COnlineStage> CreateStage(int n);

    static std::unique_ptr<COnlineManager> m_pInstance;
    std::unique_ptr<COnlineStage> m_stages[ONLINE_STAGE_COUNT];
};
