// genScriptCurrentEntity: the entity that the game's script functions act on.
#pragma once

class entBase;

// A building made the subject of the formulas (entBuilding::SetAsCurrentSubject) becomes the entity the script
// functions act on until another takes its place; the entity manager forgets it when it goes.
class genScriptCurrentEntity
{
public:
    static entBase* Get() { return s_Entity; }
    static void Set(entBase* entity) { s_Entity = entity; }
    // Forgets the entity when it is the current one.
    static void Forget(const entBase* entity)
    {
        if (s_Entity == entity)
            s_Entity = nullptr;
    }

private:
    static inline entBase* s_Entity = nullptr;
};
