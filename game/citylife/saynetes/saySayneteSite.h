// saySayneteSite: a place where saynetes start: at the objects of a carpet, on a roof, in a street.
#pragma once

#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

class sayCommonManager;
class saySaynete;
class saySayneteDscr;
class saySayneteType;
class sgNode;

// The base of every place that starts saynetes: it knows the types of its manager, lists the saynetes it
// started (the manager owns them) and drops those that have finished. An object (a scene-graph node) that
// already has a child node is occupied.
class saySayneteSite
{
public:
    saySayneteSite() = default;
    virtual ~saySayneteSite() = default;
    saySayneteSite(const saySayneteSite&) = delete;
    saySayneteSite& operator=(const saySayneteSite&) = delete;

    void SetTypes(const qkVector<saySayneteType>* types, sayCommonManager* manager);
    // Starts the description at the object when its condition allows it: the code is a culture (0 to 5)
    // whose words replace those of the actor names; the saynete, or null.
    saySaynete* StartSaynete(const saySayneteDscr& description, sgNode* object, int32_t code, bool pedestrian);
    // Starts a saynete of the first type whose name the object's name holds; false for an occupied object.
    bool TryStartAtObject(sgNode* object, int32_t code, bool pedestrian);
    // Tries the objects from a random one on until a saynete starts.
    void TryStartAtRandomObject(const qkVector<sgNode*>& objects, int32_t code);
    // Destroys the saynetes of this site that have no choreography left.
    void RemoveFinished();
    // The actor names of the description with the culture word of each replaced by the culture's word.
    static void ReplaceCultures(const saySayneteDscr& description, int32_t culture, qkVString& names);
    // Whether the description's condition script allows a start: a missing function does not block.
    static bool ConditionAllows(const saySayneteDscr& description);

    const qkVector<saySaynete*>& GetRunning() const { return m_Running; }
    // Empties the running list when the manager has destroyed every saynete.
    void ForgetRunning() { m_Running.clear(); }

protected:
    qkVector<saySaynete*> m_Running;
    const qkVector<saySayneteType>* m_Types = nullptr;
    sayCommonManager* m_Manager = nullptr;
};
