// proScenePrototype: the scene of one prototype: its puppet model, its switches and its people's actions.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qpIterator.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class qpVariable;
template <class T> class qpPropertySet;

// What a placed entity of the prototype shows around it: which puppet model its people use, whether they
// follow the entity, whether the scene is military, and the actions they draw from. The prototype owns it;
// its properties are published under "PuppetDefined", "Movable", "Military", "AlwaysAnimation" and
// "UseVirtualDummy".
class proScenePrototype : public qpIteratorMaster
{
public:
    // Reads [SCENE]: the puppet name, the four switches and the actions of "anim0", "anim1"... up to the
    // first missing key; names outside the known list add nothing.
    void LoadIni(qkINI& ini);
    // The scene block of the cache record; false when it cannot be read whole.
    bool Serialize(qkStreamIO& stream);

    // The ids a scene action name adds ("applause" adds four); none for an unknown name.
    static void AppendActionIds(const qkString& name, qkVector<int32_t>& out);

    // The class's property set, made and registered with the property manager at the first request; null
    // while the property system is not started.
    static qpPropertySet<proScenePrototype>* GetPropertySet();
    // The variable of a property path bound to this scene, or null.
    qpVariable* FindVariable(const char* path);
    // An iterator over this scene's properties (invalid without the property system).
    qpIterator GetIterator();

    bool GetMovable() const { return m_Movable != 0; }
    void SetMovable(bool on) { m_Movable = on ? 1 : 0; }
    bool GetMilitary() const { return m_Military != 0; }
    void SetMilitary(bool on) { m_Military = on ? 1 : 0; }
    bool GetAlwaysAnimation() const { return m_AlwaysAnimation != 0; }
    void SetAlwaysAnimation(bool on) { m_AlwaysAnimation = on ? 1 : 0; }
    bool GetUseVirtualDummy() const { return m_UseVirtualDummy != 0; }
    void SetUseVirtualDummy(bool on) { m_UseVirtualDummy = on ? 1 : 0; }

    qkVector<int32_t> m_Actions;
    qkString m_Puppet;
    uint8_t m_Movable = 0;
    uint8_t m_Military = 0;
    uint8_t m_AlwaysAnimation = 0;
    uint8_t m_UseVirtualDummy = 0;
};
