/*
 * Wraps each online component in a stage that reduces its callbacks to a state (idle, busy or
 * failed), and keeps the stages in one process-wide manager. A request marks its stage busy,
 * COnlineManager::Update drives the components, and their observer callbacks move the stage on.
 * Create must come first, since without an instance Add and Update do nothing and GetStage returns
 * null; Destory cancels and frees the stages.
 */
#include "src/Online/OnlineManager.h"

#include <zlib.h>

std::unique_ptr<COnlineManager> COnlineManager::m_pInstance;

// ---- Stages ---------------------------------------------------------------------

COnlineStage::COnlineStage(std::unique_ptr<TarnPlayerComponent> component) : m_component(std::move(component))
{
    // The component reports to this stage through a plain pointer. The stage owns the component,
    // so the pointer stays valid as long as reports can arrive.
    m_component->RegisterObserver(this);
}

COnlineStage::~COnlineStage() = default;

void COnlineStage::OnNetworkError() { m_state = STATE_FAILED; }

void COnlineStage::OnRequestTimeout(int) { m_state = STATE_FAILED; }

void COnlineStage::OnRequestSuccess(int, char*, int) { m_state = STATE_IDLE; }

// Of the failure callbacks, only this one records a code; after a time-out or network error
// m_errorCode still holds its earlier value.
void COnlineStage::OnRequestFailure(int, int code)
{
    m_errorCode = code;
    m_state = STATE_FAILED;
}

void COnlineStage::OnDownloadError(int) { m_state = STATE_FAILED; }

void COnlineStage::Update() { m_component->Update(); }

void COnlineStage::Cancel()
{
    // Cancel belongs to the web components, so a component of another kind is left alone.
    if (auto* web = dynamic_cast<TarnPlayerWebComponent*>(m_component.get()))
        web->Cancel();
}

COnlineStageConfig::COnlineStageConfig() : COnlineStage(std::make_unique<TarnPlayerSereverConfig>(g_szVersion))
{
    m_component->SetUID("0");
}

void COnlineStageConfig::GetServerConfig()
{
    // The loaded flag is static and shared by the whole process, so once the configuration is in,
    // a further call sends nothing and leaves the state as it was.
    if (TarnPlayerSereverConfig::s_isLoadConfig)
        return;
    m_state = STATE_BUSY;
    Config()->SendGetServerConfig(m_errorCode);
    // A request that could not be sent gets no report.
    if (m_errorCode == -1)
        m_state = STATE_FAILED;
}

COnlineStageLogin::COnlineStageLogin() : COnlineStage(std::make_unique<TarnPlayerLogin>()) {}

void COnlineStageLogin::Login(const char* user, const char* password)
{
    // Busy is set before sending, here and in the other requests, because a refused request can
    // report its failure from inside the send call; setting it afterwards would overwrite
    // STATE_FAILED.
    m_state = STATE_BUSY;
    GetLogin()->SendLogin(user, password, nullptr, 1, nullptr, "EN", false);
}

void COnlineStageLogin::Logout()
{
    m_state = STATE_BUSY;
    GetLogin()->SendLogout();
}

// The stage state cannot answer this: a successful login and a successful logout both end in
// STATE_IDLE.
bool COnlineStageLogin::IsLogin() { return GetLogin()->IsLogin(); }

const char* COnlineStageLogin::GetUID() { return GetLogin()->GetUID(); }

COnlineStageKXLeague::COnlineStageKXLeague() : COnlineStage(std::make_unique<TarnPlayerKXLeague>()) {}

void COnlineStageKXLeague::SubmitScore(unsigned short teamId, const char* teamName, int score)
{
    m_state = STATE_BUSY;
    League()->sendSubmitKXLeageuScore(teamId, teamName, score);
}

void COnlineStageKXLeague::UpdateScoreTable(int first, int team, const char* country)
{
    m_state = STATE_BUSY;
    League()->sendGetKXLeagueRandking(first, team, country);
}

void COnlineStageKXLeague::SetUID(const char* uid) { m_component->SetUID(uid); }

COnlineStageYoutube::COnlineStageYoutube() : COnlineStage(std::make_unique<TarnPlayerYoutube>())
{
    m_component->SetUID("0");
}

COnlineStageYoutube::~COnlineStageYoutube() = default;

void COnlineStageYoutube::AddVideoInfo(const char* user, const char* password, const char* l, const char* vc, bool p,
                                       bool pt, const char* v)
{
    m_state = STATE_BUSY;
    Youtube()->sendAddVideoInfo(user, password, l, vc, p, pt, v);
}

void COnlineStageYoutube::AddVideoData(const void* data, int size)
{
    m_state = STATE_BUSY;
    // Holds the size before compression, while the size sent is the compressed one.
    m_bufferSize = size;
    if (!data || size <= 0) {
        int none = 0;
        Youtube()->sendAddVideoData(nullptr, none);
        return;
    }
    // compressBound gives the worst case, so the buffer is large enough even for data that does
    // not shrink. compress then lowers length to the bytes really produced, and only those are
    // sent.
    uLongf length = compressBound((uLong)size);
    m_buffer.resize(length);
    const int z = compress(m_buffer.data(), &length, static_cast<const Bytef*>(data), (uLong)size);
    if (z != Z_OK) {
        // Nothing has been sent at this point, so the stage reports the failure to itself, which
        // turns the busy state set above into failed.
        OnRequestFailure(TarnPlayerYoutube::kVideoData,
                         z == Z_MEM_ERROR ? TARN_ERR_COMPRESS_MEMORY : TARN_ERR_COMPRESS_OTHER);
        return;
    }
    int sent = (int)length;
    Youtube()->sendAddVideoData(reinterpret_cast<const char*>(m_buffer.data()), sent);
}

COnlineStageDownload::COnlineStageDownload() : COnlineStage(std::make_unique<KXTarnPlayerDownload>()) {}

int COnlineStageDownload::CalcProgress(float total)
{
    const int received = Download()->m_receivedBytes;
    // Also keeps a total of zero, as when the size is not known yet, out of the division.
    if (received == 0 || total <= 0.0f)
        return 0;
    return (int)((float)received * 100.0f / total);
}

// ---- Manager --------------------------------------------------------------------

COnlineManager::~COnlineManager()
{
    // Requests are cancelled before their stage is freed, going through the slots in index order.
    for (auto& stage : m_stages) {
        if (stage) {
            stage->Cancel();
            stage.reset();
        }
    }
}

std::unique_ptr<COnlineStage> COnlineManager::CreateStage(int n)
{
    switch (n) {
    case ONLINE_STAGE_CONFIG:
        return std::make_unique<COnlineStageConfig>();
    case ONLINE_STAGE_LOGIN:
        return std::make_unique<COnlineStageLogin>();
    case ONLINE_STAGE_KXLEAGUE:
        return std::make_unique<COnlineStageKXLeague>();
    case ONLINE_STAGE_YOUTUBE:
        return std::make_unique<COnlineStageYoutube>();
    case ONLINE_STAGE_DOWNLOAD:
        return std::make_unique<COnlineStageDownload>();
    default:
        return nullptr;
    }
}

void COnlineManager::Create()
{
    if (!m_pInstance)
        m_pInstance.reset(new COnlineManager());
    // Calling Create again is harmless to existing stages, since Add skips a filled slot; the
    // configuration is requested again only if it has not been loaded.
    Add(ONLINE_STAGE_CONFIG);
    if (auto* config = static_cast<COnlineStageConfig*>(GetStage(ONLINE_STAGE_CONFIG)))
        config->GetServerConfig();
}

void COnlineManager::Add(ONLINE_STAGE n)
{
    // A filled slot is never replaced, so pointers obtained from GetStage stay valid until
    // Destory.
    if (!m_pInstance || n < 0 || n >= ONLINE_STAGE_COUNT || m_pInstance->m_stages[n])
        return;
    m_pInstance->m_stages[n] = CreateStage(n);
}

COnlineStage* COnlineManager::GetStage(ONLINE_STAGE n)
{
    if (!m_pInstance || n < 0 || n >= ONLINE_STAGE_COUNT)
        return nullptr;
    return m_pInstance->m_stages[n].get();
}

bool COnlineManager::IsBusy(ONLINE_STAGE n)
{
    COnlineStage* s = GetStage(n);
    // A stage that was never added counts as not busy.
    return s && s->GetState() == COnlineStage::STATE_BUSY;
}

bool COnlineManager::IsBusy()
{
    for (int i = 0; i < ONLINE_STAGE_COUNT; ++i) {
        if (IsBusy((ONLINE_STAGE)i))
            return true;
    }
    return false;
}

void COnlineManager::Update()
{
    if (!m_pInstance)
        return;
    // The loop walks the instance's own array, so Destory must not be called from within a stage's
    // Update.
    for (auto& stage : m_pInstance->m_stages) {
        if (stage)
            stage->Update();
    }
}

int COnlineManager::Destory()
{
    // reset() empties m_pInstance before the destructor runs, so GetStage already returns null
    // while the stages are being torn down. A later Create starts afresh.
    m_pInstance.reset();
    return 0;
}
