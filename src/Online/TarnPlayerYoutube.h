// Replay-video upload of the online library: the video's information
// (function 105, answered with a video id), then the packed replay as a
// multipart POST (106).
#pragma once

#include <string>
#include <vector>

#include "src/Online/TarnPlayerWebComponent.h"

class TarnPlayerYoutube : public TarnPlayerWebComponent {
public:
    enum { kAvailable = 104, kVideoInfo = 105, kVideoData = 106, kVideoIdSize = 32 };

    TarnPlayerYoutube();
    ~TarnPlayerYoutube() override;

    void OnUpdateSuccess(int id) override;

    void sendCheckReplayVideoAvailable();
    void sendAddVideoInfo(const char* user, const char* password, const char* l, const char* vc, bool p, bool pt,
                          const char* v);
    // length: the replay's byte count; on return the packed length sent.
    void sendAddVideoData(const char* data, int& length);
    virtual int SendVideoByPost(char* text, char* data, int& length, char* filename);

    // Null until a video-information answer named one.
    const char* GetVideoId() const { return m_hasVideoId ? m_videoId.c_str() : nullptr; }

    // The video site's password: each byte combined by exclusive or with the
    // account name's byte (the name repeated), then 6-bit encoded.
    static std::string ScramblePassword(const char* password, const char* user);
    // The replay as the upload sends it: its length in 4 bytes, most
    // significant first, then the zlib stream. Returns 0, or -6 when zlib
    // ran out of memory, -7 for any other compression error.
    static int PackReplay(const char* data, int length, std::vector<char>& out);

private:
    std::string m_videoId;
    bool m_hasVideoId = false;
};
