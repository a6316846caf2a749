/*
 * Uploads a replay video in steps: an availability check, the video's information, then the packed
 * replay. The last two depend on their order, since the information's answer carries the id that
 * OnUpdateSuccess stores and without which sendAddVideoData refuses. The first two go out through
 * the inherited SendByGet, the replay through a POST, and the inherited Update collects the
 * answers.
 */
#include "src/Online/TarnPlayerYoutube.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "src/Online/XPApi.h"

TarnPlayerYoutube::TarnPlayerYoutube() { InitClient(); }

TarnPlayerYoutube::~TarnPlayerYoutube() = default;

void TarnPlayerYoutube::sendCheckReplayVideoAvailable()
{
    TarnPlayerRequestText text('f', kAvailable);
    // An unset user id goes out as an empty value, because a null would spoil the text.
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "");
    if (!text.Ok()) {
        Refuse(kAvailable);
        return;
    }
    SendByGet(text.c_str());
}

// Password ab with user b gives the bytes 3 and 0, encoded as DAA. Zero bytes are normal here, so
// the length comes from the string object, not from strlen. An empty user leaves the bytes as they
// are.
std::string TarnPlayerYoutube::ScramblePassword(const char* password, const char* user)
{
    const size_t n = std::strlen(password);
    const size_t m = std::strlen(user);
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = (char)(password[i] ^ (m ? user[i % m] : 0));
    return SSEncDec_Encode(bytes);
}

void TarnPlayerYoutube::sendAddVideoInfo(const char* user, const char* password, const char* l, const char* vc, bool p,
                                         bool pt, const char* v)
{
    if (!user || !password || !l || !vc || !MaySendSecrets()) {
        Refuse(kVideoInfo);
        return;
    }
    // The password's "|" check comes before scrambling: the scrambled form
    // only holds symbols of the encoding.
    if (std::strchr(password, '|') || (pt && !user[0])) {
        Refuse(kVideoInfo);
        return;
    }
    const std::string gp = pt ? ScramblePassword(password, user) : std::string(password);
    TarnPlayerRequestText text('f', kVideoInfo);
    text.AddUnsigned("i", m_ggi)
        .Add("u", GetUID() ? GetUID() : "")
        .Add("gu", user)
        .Add("gp", gp.c_str())
        .Add("l", l)
        .Add("vc", vc)
        .Add("p", p ? 1LL : 0LL);
    // pt appears only when true and v only when given, while p always goes out as 0 or 1.
    if (pt)
        text.Add("pt", 1LL);
    if (v)
        text.Add("v", v);
    if (!text.Ok()) {
        Refuse(kVideoInfo);
        return;
    }
    XP_DEBUG_OUT("[AddVideoInfo] request f|%d, %d bytes\n", kVideoInfo, (int)text.Text().size());
    SendByGet(text.c_str());
}

int TarnPlayerYoutube::PackReplay(const char* data, int length, std::vector<char>& out)
{
    uLongf capacity = compressBound((uLong)length);
    out.assign(capacity + 4, 0);
    const uint32_t n = (uint32_t)length;
    // A length of 258 gives the bytes 0, 0, 1, 2.
    out[0] = (char)(n >> 24);
    out[1] = (char)(n >> 16);
    out[2] = (char)(n >> 8);
    out[3] = (char)n;
    const int z = compress(reinterpret_cast<Bytef*>(out.data() + 4), &capacity, reinterpret_cast<const Bytef*>(data),
                           (uLong)length);
    if (z != Z_OK) {
        out.clear();
        return z == Z_MEM_ERROR ? TARN_ERR_COMPRESS_MEMORY : TARN_ERR_COMPRESS_OTHER;
    }
    // compress has replaced the bound in capacity with the real stream size.
    out.resize(capacity + 4);
    return 0;
}

void TarnPlayerYoutube::sendAddVideoData(const char* data, int& length)
{
    if (!data || length <= 0 || !m_hasVideoId) {
        Refuse(kVideoData);
        return;
    }
    std::vector<char> packed;
    const int z = PackReplay(data, length, packed);
    if (z != 0) {
        // Refuse would report -100 here and lose the compression code.
        if (m_observer)
            m_observer->OnRequestFailure(kVideoData, z);
        return;
    }
    TarnPlayerRequestText text('f', kVideoData);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "").Add("vid", m_videoId.c_str());
    if (!text.Ok()) {
        Refuse(kVideoData);
        return;
    }
    // The caller's length changes here, even if the POST is then refused.
    length = (int)packed.size();
    std::string filename = m_videoId;
    SendVideoByPost(text.c_str(), packed.data(), length, &filename[0]);
}

int TarnPlayerYoutube::SendVideoByPost(char* text, char* data, int& length, char* filename)
{
    if (!m_http)
        return Refuse(kVideoData);
    const std::string query = "b=" + SSEncDec_Encode(text ? text : "");
    XP_DEBUG_OUT("SendByPost buffer length %d\n", (int)query.size());
    m_busy = true;
    // The client gets a copy of the length, so the caller's value stays the packed size.
    int len = length;
    if (!m_http->sendVideoByPost(m_serviceUrl.c_str(), query.c_str(), data, &len, filename)) {
        m_busy = false;
        return Refuse(kVideoData);
    }
    return 1;
}

void TarnPlayerYoutube::OnUpdateSuccess(int id)
{
    if (id == kVideoInfo) {
        char field[kTokenSize];
        const char* rest = GetResponseCursor();
        const int remaining = GetResponseRemaining();
        // The prefix is compared without moving the cursor, so an answer without it reaches the
        // observer whole. After vid|abc| the observer gets an empty rest and can read the id with
        // GetVideoId.
        if (rest && remaining >= 4 && std::strncmp(rest, "vid|", 4) == 0) {
            GetNextResponseToken(field, sizeof field);
            GetNextResponseToken(field, sizeof field);
            // The id becomes the multipart filename: only letters, digits,
            // '-' and '_' are taken, so that it cannot break the header.
            const size_t n = std::min(std::strlen(field), (size_t)kVideoIdSize - 1);
            bool plain = n > 0;
            for (size_t i = 0; i < n; ++i) {
                const char c = field[i];
                plain = plain && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  c == '-' || c == '_');
            }
            if (plain) {
                m_videoId.assign(field, n);
                m_hasVideoId = true;
            }
        }
    }
    // Comes last, so that the observer can already call sendAddVideoData from its callback.
    TarnPlayerWebComponent::OnUpdateSuccess(id);
}
