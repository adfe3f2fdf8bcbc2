// proPuppetManager: the puppet manager: the model and object registries, the puppets and their render step.
#pragma once

#include "ClassRegisterStringValue.h"
#include "P3f.h"
#include "qkINI.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class proPlacedEntity;
class qkFileZipDir;
class proPuppetIA;
class proPuppetModel;
class proPuppetObject;
class sgNode;

// What the render step hands to the puppet drawing: set at each render, with the camera position.
struct proPuppetRenderContext
{
    uint8_t m_Set = 0;
    P3f m_CameraPosition;
};

// The one puppet manager: it registers the puppet models and objects, makes puppets, keeps the puppets
// that no scene owns, releases and destroys puppets, and advances the animation of the puppets near the
// camera once a frame. Published through a program-wide pointer while it lives.
class proPuppetManager
{
public:
    // The file that registers the puppet models and puppet objects.
    static constexpr const char* MODEL_FILE = "../Data/Prototype/PuppetModels.ini";
    static constexpr const char* OBJECT_SECTION = "OBJECTS";

    proPuppetManager();
    ~proPuppetManager();
    proPuppetManager(const proPuppetManager&) = delete;
    proPuppetManager& operator=(const proPuppetManager&) = delete;

    // The program's manager, or null.
    static proPuppetManager* Get();

    // Registers the models (every section but [OBJECTS]) and the objects ([OBJECTS]: name = file) of a model
    // file; false, with a report, when the file cannot be read. Names already registered keep their entry.
    bool LoadModelFile(const qkString& path);
    // Registers a model under its upper-case name or an object under its lower-case name; the registry owns
    // it then. False (and the caller keeps it) when the name is taken.
    bool RegisterModel(proPuppetModel* model);
    bool RegisterObject(proPuppetObject* object);
    uint32_t GetModelCount() const { return m_Models.GetCount(); }
    // The model of the name (without regard to case), else "FARMER", else null; loaded when asked.
    proPuppetModel* FindModel(const qkString& name, bool load);
    proPuppetObject* FindObject(const qkString& name) const;

    // Makes a puppet for an owner (or none): a scene's puppet belongs to the scene instance, any other one
    // to the manager.
    proPuppetIA* CreatePuppet(proPlacedEntity* owner, bool forScene);
    // Marks a puppet released, once; FlushReleased destroys the released puppets.
    void Release(proPuppetIA* puppet);
    void FlushReleased();
    // Takes the puppet out of every list and deletes it when the manager owns it.
    void Destroy(proPuppetIA* puppet);
    // Takes a puppet that a scene instance owns out of every list, before the instance deletes it.
    void Detach(proPuppetIA* puppet);
    void DestroyAll();
    void Reset();
    // The manager's part of a situation, after every controller saved its blocks. So far the puppets are made
    // again from their owners after a load, so nothing is written; true.
    bool Save(qkFileZipDir& archive);
    // The debug markers of the puppets' positions, when "DEBUG/ShowPuppetPath" is set.
    void Update();
    // Advances the animation of the rendered puppets near the camera, between the shadow's frame brackets.
    void Render();

    // The puppets that the render step walks.
    void AddToRenderList(proPuppetIA* puppet);
    const qkVector<proPuppetIA*>& GetRenderList() const { return m_RenderList; }
    const qkVector<proPuppetIA*>& GetPuppetList() const { return m_PuppetList; }
    const qkVector<proPuppetIA*>& GetReleased() const { return m_Released; }
    qkVector<proPuppetIA*>& GetPuppetVector() { return m_Puppets; }
    qkVector<sgNode*>& GetNodes() { return m_Nodes; }
    qkVector<void*>& GetPointers() { return m_Pointers; }
    qkINI& GetSettingsFile() { return m_Settings; }
    const proPuppetRenderContext& GetRenderContext() const { return m_RenderContext; }

    uint8_t GetActionCode(int32_t action) const
    {
        return action >= 0 && static_cast<size_t>(action) < m_ActionCodes.size() ? m_ActionCodes[action] : 0;
    }
    void SetActionCode(int32_t action, uint8_t code);

    bool IsNotifying() const { return m_Notify != 0; }
    void SetNotify(bool notify) { m_Notify = notify ? 1 : 0; }
    bool IsRenderDisabled() const { return m_RenderDisabled != 0; }
    void SetRenderDisabled(bool disabled) { m_RenderDisabled = disabled ? 1 : 0; }
    uint32_t GetCount() const { return m_Count; }

private:
    static void Remove(qkVector<proPuppetIA*>& list, proPuppetIA* puppet);

    qkVector<proPuppetIA*> m_Puppets;
    qkVector<proPuppetIA*> m_RenderList;
    qkVector<proPuppetIA*> m_PuppetList;
    qkVector<proPuppetIA*> m_Released;
    qkVector<sgNode*> m_Nodes;
    qkVector<void*> m_Pointers;
    proPuppetRenderContext m_RenderContext;
    qkVector<uint8_t> m_ActionCodes;
    uint8_t m_Notify = 1;
    qkINI m_Settings;
    uint8_t m_RenderDisabled = 0;
    ClassRegisterStringValue<proPuppetModel> m_Models{100};
    ClassRegisterStringValue<proPuppetObject> m_Objects{100};
    uint32_t m_Count = 0;
    // The game time of the previous render, from which each render's animation step is measured.
    int64_t m_LastRenderTime = -1;
};
