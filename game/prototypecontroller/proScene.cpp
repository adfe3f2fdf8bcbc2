// proScene: the scene registry: the scene instances of the placed entities, civil and military.
#include "proScene.h"

#include "proSceneInstance.h"
#include "qkMem.h"

namespace {

proScene* s_Scene = nullptr;

} // namespace

proScene::proScene()
{
    s_Scene = this;
}

proScene::~proScene()
{
    Clear();
    if (s_Scene == this)
        s_Scene = nullptr;
}

proScene* proScene::Get()
{
    return s_Scene;
}

proSceneInstance* proScene::CreateCivil(proPlacedEntity* entity)
{
    proSceneInstance* instance = qkNEW(qkMEM_CAT_DEFAULT, proSceneInstance);
    instance->Create(entity);
    m_Civil.push_back(instance);
    instance->m_Civil = 1;
    return instance;
}

proSceneInstance* proScene::CreateMilitary(proPlacedEntity* entity)
{
    proSceneInstance* instance = qkNEW(qkMEM_CAT_DEFAULT, proSceneInstance);
    instance->Create(entity);
    m_Military.push_back(instance);
    instance->m_Civil = 0;
    instance->m_Military = 1;
    return instance;
}

void proScene::Remove(proSceneInstance* instance)
{
    if (instance == nullptr)
        return;
    // The instance is found by its address before it is touched: its entity may still hold one that Clear
    // deleted.
    for (qkVector<proSceneInstance*>* list : {&m_Civil, &m_Military})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i] == instance)
            {
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
                qkDELETE(instance);
                return;
            }
}

void proScene::Clear()
{
    for (proSceneInstance* instance : m_Civil)
        qkDELETE(instance);
    for (proSceneInstance* instance : m_Military)
        qkDELETE(instance);
    m_Civil.clear();
    m_Military.clear();
}
