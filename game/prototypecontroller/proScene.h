// proScene: the scene registry: the scene instances of the placed entities, civil and military.
#pragma once

#include "qkVector.h"

class proPlacedEntity;
class proSceneInstance;

// Makes and owns the scene instance of every placed entity whose prototype has a scene, in two lists.
// Published through a program-wide pointer while it lives.
class proScene
{
public:
    proScene();
    ~proScene();
    proScene(const proScene&) = delete;
    proScene& operator=(const proScene&) = delete;

    static proScene* Get();

    proSceneInstance* CreateCivil(proPlacedEntity* entity);
    proSceneInstance* CreateMilitary(proPlacedEntity* entity);
    // Takes the instance out of its list and deletes it; an instance of neither list is left alone.
    void Remove(proSceneInstance* instance);
    void Clear();

    const qkVector<proSceneInstance*>& GetCivil() const { return m_Civil; }
    const qkVector<proSceneInstance*>& GetMilitary() const { return m_Military; }

private:
    qkVector<proSceneInstance*> m_Civil;
    qkVector<proSceneInstance*> m_Military;
};
