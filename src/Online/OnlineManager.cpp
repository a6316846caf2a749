#include "src/Online/OnlineManager.h"

COnlineManager* COnlineManager::s_pInstance = nullptr;

COnlineManager* COnlineManager::GetInstance() { return s_pInstance; }
