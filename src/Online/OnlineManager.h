// Online services: the online manager singleton. Nothing creates it yet.
#pragma once

class COnlineManager {
public:
    // The online manager, null before it is created.
    static COnlineManager* GetInstance();

private:
    static COnlineManager* s_pInstance;
};
