// entAnimationManager: the animation links of animated buildings and the program-wide animation-name registry.
#include "entAnimationManager.h"

void entAnimationManager::AddLink(entAnimationLink* link)
{
    if (link != nullptr)
        m_Links.push_back(link);
}

void entAnimationManager::RemoveLink(entAnimationLink* link)
{
    for (size_t i = 0; i < m_Links.size(); ++i)
        if (m_Links[i] == link)
        {
            m_Links.erase(m_Links.begin() + static_cast<long>(i));
            return;
        }
}
