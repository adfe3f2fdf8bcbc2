// qscgCtrl: the script library through which scripts build and change the scene graph directly.
#pragma once

#include "qkBoost.h"
#include "qkVector.h"

#include <cstdint>

class motActorMotion;
class qscFunctionCtrl;
class sgGraphEngine;
class sgNode;

// Declares the scene-graph script functions (nodes created under the graph engine's root, found by name,
// linked, moved and destroyed; light, camera and background settings) and holds the motions given to the
// actors it made, so that a motion outlives the script that started it. There is one instance.
class qscgCtrl
{
public:
    // Stores the two references, becomes the instance the natives reach and declares the functions.
    qscgCtrl(qscFunctionCtrl& functions, sgGraphEngine& engine);
    // Clears the instance pointers, frees the detached subtrees still without a father (forgetting the camera
    // targets into them; the graph engine outlives the library) and releases the held motions.
    virtual ~qscgCtrl();
    qscgCtrl(const qscgCtrl&) = delete;
    qscgCtrl& operator=(const qscgCtrl&) = delete;

    // Makes the one instance (from the core memory manager, destroyed with the library's singletons);
    // nothing when it exists already. Returns the instance.
    static qscgCtrl* Create(qscFunctionCtrl& functions, sgGraphEngine& engine);
    // The instance made by Create, or null.
    static qscgCtrl* GetInstance() { return s_Instance; }
    // The instance the natives act on: the one constructed last and still alive.
    static qscgCtrl* Get() { return s_Current; }

    // Declares and binds the 21 functions in their order.
    void RegisterFunctions();

    sgGraphEngine& GetGraphEngine() const { return m_Engine; }
    const qkVector<boost::shared_ptr<motActorMotion>>& GetMotions() const { return m_Motions; }
    void HoldMotion(const boost::shared_ptr<motActorMotion>& motion) { m_Motions.push_back(motion); }

    // Whether the node and every node below it were made by this library, which alone lets a script
    // destroy them; the root never is.
    bool IsScriptSubtree(const sgNode* node) const;
    // Marks the node and every node below it as made by this library.
    void MarkScriptSubtree(sgNode* node);
    // Keeps a subtree that this library made and a script detached from the graph (no search finds it again),
    // so that it is freed with the library instead of lost.
    void KeepDetached(sgNode* node);
    const qkVector<sgNode*>& GetDetached() const { return m_Detached; }

private:
    qscFunctionCtrl& m_Functions;
    sgGraphEngine& m_Engine;
    qkVector<boost::shared_ptr<motActorMotion>> m_Motions;
    qkVector<sgNode*> m_Detached;
    static inline qscgCtrl* s_Instance = nullptr;
    static inline qscgCtrl* s_Current = nullptr;
};
