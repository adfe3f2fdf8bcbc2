// sayCastingManager: the casting file: which model an actor name becomes, and the building of cast actors.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "sayActorType.h"

#include <memory>

class sayCastActor;
class sgGraphEngine;

// Reads "_casting.ini" (the model path, the actor types and per type its models, walk and run-panic
// animations) and casts actors: a name that is an actor type becomes one of its models, drawn from the
// process-wide stream (saynetes follow the local camera, not the simulation), any other name is a model file.
class sayCastingManager
{
public:
    static constexpr const char* DEFAULT_PATH = "../Data/Saynete/_casting.ini";

    // Keeps the engine and reads the casting file; false, with no actor types, when it cannot be read.
    bool Load(sgGraphEngine* engine, const qkString& path = qkString(DEFAULT_PATH));
    // The actor type of the name (any case) with the model file of one of its models drawn at random; null,
    // the model untouched, for a name that is no actor type or a type without models.
    const sayActorType* PickModel(const qkString& name, qkString& model) const;
    // A new actor of the name, built in the engine: shadows cast by its graphics, meshes listed, the meshes
    // of the second level of detail ("_L2") hidden and the others transparent until the actor fades in.
    std::unique_ptr<sayCastActor> CastActor(const qkString& name) const;

    const qkString& GetPath() const { return m_Path; }
    const qkVString& GetActorTypeNames() const { return m_ActorTypeNames; }
    const sayActorType& GetActorType(uint32_t index) const { return m_Entries[index]; }
    sgGraphEngine* GetGraphEngine() const { return m_Engine; }

private:
    qkString m_Path;
    qkVString m_ActorTypeNames;
    qkVector<sayActorType> m_Entries;
    sgGraphEngine* m_Engine = nullptr;
};
