#include "src/Online/RSSUtility.h"

CRSSUtility* CRSSUtility::s_pInstance = nullptr;

void CRSSUtility::GetRSS(int, eRSSType)
{
    if (!s_pInstance)
        s_pInstance = new CRSSUtility();
}

void CRSSUtility::Destory()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

int CRSSUtility::GetCount() const
{
    return m_rss.channels.empty() ? 0 : (int)m_rss.channels[0].items.size();
}
