// qgTextureBank: the loaders of the engine's texture bank.
#include "qgTextureBank.h"

#include "qgTextureLoader.h"

qgTextureBank::qgTextureBank() = default;

qgTextureBank::~qgTextureBank()
{
    Clear();
}

void qgTextureBank::AddLoader(const boost::shared_ptr<qgTextureLoader>& loader)
{
    if (loader)
        m_Loaders.push_back(loader);
}

qgTextureLoader* qgTextureBank::GetLoader(uint32_t index) const
{
    return index < m_Loaders.size() ? m_Loaders[index].get() : nullptr;
}

void qgTextureBank::Clear()
{
    // The last loader added goes first, as a stack of services is taken down.
    while (!m_Loaders.empty())
        m_Loaders.pop_back();
}
