// The request protocol's answers on hostile bytes: the dispatch of marker,
// function, "r" and status with the default endings, the token readers on
// over-long and empty tokens, and the 6-bit decoder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "src/Online/TarnPlayerWebComponent.h"
#include "src/Online/XPApi.h"

namespace {

struct Checker : TarnPlayerObserver {
    const char* begin = nullptr;
    const char* end = nullptr;
    void OnNetworkError() override {}
    void OnRequestTimeout(int) override {}
    void OnRequestSuccess(int, char* data, int length) override
    {
        // The data is the unread rest of the answer, inside it.
        if (length < 0 || data < begin || data + length > end)
            __builtin_trap();
    }
    void OnRequestFailure(int, int) override {}
};

class Component : public TarnPlayerWebComponent {
public:
    Component() { InitClient(); }
    int LoadConfig() override
    {
        ApplyServiceUrl("http://127.0.0.1/svc.php", "5");
        return 1;
    }
    using TarnPlayerWebComponent::OnUpdateParse;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Component* component = [] {
        XP_DEBUG_SET_ENABLED(false);
        static Component c;
        return &c;
    }();
    Checker checker;
    component->RegisterObserver(&checker);
    TarnPlayerHttp* http = component->GetHttp();
    std::string answer((const char*)data, size);
    http->SetResponseData(&answer[0], (int)answer.size());
    checker.begin = http->GetResponse();
    checker.end = checker.begin + http->GetResponseLen();
    component->OnUpdateParse();

    // The readers walk the whole answer token by token and never pass it.
    component->StartResponseParser(http->GetResponse(), http->GetResponseLen());
    char token[TarnPlayerWebComponent::kTokenSize];
    for (size_t i = 0; i <= size && component->GetResponseRemaining() > 0; ++i) {
        component->GetNextResponseToken(token);
        if (std::char_traits<char>::length(token) >= sizeof token)
            __builtin_trap();
    }
    if (component->GetResponseRemaining() != 0)
        __builtin_trap();
    (void)component->GetNextResponseIntToken();

    std::vector<unsigned char> bytes(size + 1);
    const int n = SSEncDec_Blob2ByteArray(answer.c_str(), (int)size, bytes.data());
    if (n > (int)(size * 6 / 8))
        __builtin_trap();
    return 0;
}
