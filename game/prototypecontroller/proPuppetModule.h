// proPuppetModule: the prototype controller's puppet module, owner of the puppets' shared machinery.
#pragma once

#include "qkVector.h"
#include "wdModuleBase.h"

class proAnimationLists;
class proPuppetIA;
class proPuppetManager;
class proPuppetShadow;
class proPuppetState;
class proScene;

// The five shared behaviour states, in the order the module makes them.
enum proPuppetStateId
{
    proSTATE_GOIN = 0,
    proSTATE_GOOUT,
    proSTATE_WANDER,
    proSTATE_ALARM,
    proSTATE_RIOT,
    proSTATE_COUNT,
};

// Owns the puppet settings' reading, the five behaviour states, the puppet shadow, the puppet manager, the
// scene registry and the animation lists, and publishes each. It has no situation data: puppets are made
// again from the entities.
class proPuppetModule : public wdModuleBase
{
public:
    explicit proPuppetModule(wdControllerBase* controller);
    ~proPuppetModule() override;

    static proPuppetModule* Get();
    // A shared behaviour state (null before the module exists).
    static proPuppetState* GetState(proPuppetStateId id);

    // Reads the puppet settings and the states' settings from the global settings file, then makes the
    // shadow, the manager (with the models of its model file), the scene registry and the animation lists.
    bool Ignite(const char* name) override;
    void Reset() override {}
    void Process() override {}
    void RenderReflection() override {}
    void PrepareRender() override {}
    // The manager's Update, then its Render.
    void Render() override;
    bool SerializeLate(qkStreamIO& stream) override;
    const char* GetName() override { return "proPuppetModule"; }
    // Draws the frame's shadow batch; called from the prototype controller's own render slot.
    void RenderShadows();

    proPuppetShadow* GetShadow() const { return m_Shadow; }
    proPuppetManager* GetManager() const { return m_Manager; }
    proScene* GetScene() const { return m_Scene; }
    proAnimationLists* GetAnimationLists() const { return m_AnimationLists; }

private:
    proPuppetShadow* m_Shadow = nullptr;
    proPuppetManager* m_Manager = nullptr;
    proScene* m_Scene = nullptr;
    proAnimationLists* m_AnimationLists = nullptr;
    qkVector<proPuppetIA*>* m_PuppetList = nullptr;
};
