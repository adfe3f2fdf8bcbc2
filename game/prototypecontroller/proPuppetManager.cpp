// proPuppetManager: the puppet manager: the model and object registries, the puppets and their render step.
#include "proPuppetManager.h"

#include "cSimParameters.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "pfDiskPath.h"
#include "proAnimPlayer.h"
#include "proAnimationLists.h"
#include "proPlacedEntity.h"
#include "proPuppetIA.h"
#include "proPuppetModel.h"
#include "proPuppetObject.h"
#include "proPuppetShadow.h"
#include "proScene.h"
#include "qgEngineDx.h"
#include "qkINISection.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "sgNode.h"
#include "wdMessageCodes.h"

namespace {

// Reads puppet models and props from an INI file into two registries, picks a weighted random
// model for each new puppet, and steps the animations of the listed puppets by the elapsed game
// time. Puppets of the manager go into m_PuppetList, which doubles as the record of ownership:
// Destroy deletes only what it finds there. Release just queues a puppet, and FlushReleased
// destroys the queue later. The lists hold raw pointers and one puppet may sit in several, so it
// has to leave them all when it is deleted.
proPuppetManager* s_Manager = nullptr;

} // namespace

proPuppetManager::proPuppetManager()
{
    m_ActionCodes.assign(proACTION_COUNT, 0);
    s_Manager = this;
}

proPuppetManager::~proPuppetManager()
{
    DestroyAll();
    for (sgNode* node : m_Nodes)
        qkDELETE(node);
    m_Nodes.clear();
    // The pointer is cleared only while it still names this manager, so a manager built later
    // stays published.
    if (s_Manager == this)
        s_Manager = nullptr;
}

proPuppetManager* proPuppetManager::Get()
{
    return s_Manager;
}

bool proPuppetManager::LoadModelFile(const qkString& path)
{
    qkINI ini;
    if (!ini.Load(path, true, false))
    {
        qkREPORT(wdMSG_WARNING, "[proPuppetManager] cannot read the puppet models of %s",
                 pfDisplayPath(path.c_str()).c_str());
        return false;
    }
    for (uint32_t i = 0; i < ini.GetSectionCount(); ++i)
    {
        const qkString section = ini.GetSectionName(i);
        if (section.IsEmpty() || ini.IsDirectiveSection(section.c_str()))
            continue;
        if (section.IsEqual(OBJECT_SECTION))
        {
            const qkINISection* objects = ini.FindSection(section.c_str());
            const qkINIHashTable& keys = objects->GetKeys();
            for (const qkINIHashTable::Node* key = keys.First(); key != nullptr; key = keys.Next(key))
            {
                proPuppetObject* object = qkNEW(qkMEM_CAT_DEFAULT, proPuppetObject);
                object->m_Name = qkString(key->m_Key);
                object->m_File = qkString(qkINISection::ValueOf(key));
                // A refused object still belongs to this loop and is deleted here. For a repeated
                // name the entry registered first stays.
                if (!RegisterObject(object))
                    qkDELETE(object);
            }
            continue;
        }
        proPuppetModel* model = qkNEW(qkMEM_CAT_DEFAULT, proPuppetModel);
        model->LoadIni(ini, section.c_str());
        if (!RegisterModel(model))
            qkDELETE(model);
    }
    return true;
}

bool proPuppetManager::RegisterModel(proPuppetModel* model)
{
    if (model == nullptr)
        return false;
    // The model's own name is folded, not a copy, so m_Name and the registry key stay equal.
    // FindModel folds its argument the same way.
    model->m_Name.MakeUpper();
    return m_Models.Insert(model->m_Name, model);
}

bool proPuppetManager::RegisterObject(proPuppetObject* object)
{
    if (object == nullptr)
        return false;
    object->m_Name.MakeLower();
    return m_Objects.Insert(object->m_Name, object);
}

proPuppetModel* proPuppetManager::FindModel(const qkString& name, bool load)
{
    qkString key = name;
    key.MakeUpper();
    proPuppetModel* model = m_Models.Find(key);
    // An unknown name yields FARMER when that is registered, so a non-null result does not prove
    // that the name exists.
    if (model == nullptr)
        model = m_Models.Find(qkString("FARMER"));
    if (load && model != nullptr)
        model->Load();
    return model;
}

proPuppetObject* proPuppetManager::FindObject(const qkString& name) const
{
    qkString key = name;
    key.MakeLower();
    return m_Objects.Find(key);
}

proPuppetIA* proPuppetManager::CreatePuppet(proPlacedEntity* owner, bool forScene)
{
    qkRandom& random = qkGetRandom();
    proPuppetIA* puppet = qkNEW(qkMEM_CAT_DEFAULT, proPuppetIA, owner, 1);
    const int32_t p = random.Next() % 100;
    int32_t walked = 0;
    // Summed wide: the weights are the model file's numbers, and two large ones must not overflow.
    int64_t sum = 0;
    proPuppetModel* chosen = nullptr;
    // Takes the first model whose running weight sum reaches p. With weights 30, 0 and 50 in walk
    // order, p = 45 gets past 30, skips the 0 and stops at 80: the third model is chosen and
    // walked is 2. With p = 90 the sum ends at 80, so chosen stays null and walked is 3. Once a
    // model is chosen, the remaining calls return at once.
    m_Models.ForEach([&](const qkString&, proPuppetModel* model) {
        if (chosen != nullptr)
            return;
        if (model->m_PickWeight != 0)
        {
            sum += model->m_PickWeight;
            if (sum >= p)
            {
                chosen = model;
                return;
            }
        }
        ++walked;
    });
    puppet->SetModel(chosen);
    puppet->m_Id = walked;
    // A scene puppet leaves here with its model and id only. It is not listed, so Destroy will not
    // delete it, and it gets no idle choice or position.
    if (forScene)
        return puppet;
    // Without a model there is no idle motion to choose, and the offset waits for the model too.
    if (chosen != nullptr && chosen->m_Static == 0)
    {
        const int32_t r = random.Next();
        puppet->m_IdleAction = 0;
        if (chosen->HasMotion(proACTION_IDLE1))
        {
            // A q below 60 leaves the idle action at 0, 60 to 79 gives IDLE1 and 80 to 99 gives
            // IDLE2.
            const int32_t q = random.Next() % 100;
            if (q >= 60)
                puppet->m_IdleAction = q < 80 ? proACTION_IDLE1 : proACTION_IDLE2;
        }
        // An r of 620 leaves 120 and gives an offset of 130; for a non-negative r the range is
        // -249 to 250.
        puppet->m_RandomOffset = static_cast<float>(250 - (r % 500));
        puppet->m_Word1 = 0;
        puppet->m_Word2 = 0;
    }
    m_PuppetList.push_back(puppet);
    if (owner != nullptr && owner->IsPlacedBuilding())
    {
        const P3f position = owner->GetPlacedPosition();
        puppet->SetPosition(position.x, position.y, position.z);
    }
    return puppet;
}

void proPuppetManager::Release(proPuppetIA* puppet)
{
    // The flag keeps OnRelease from running twice and the puppet from entering the queue twice.
    if (puppet == nullptr || puppet->m_Released != 0)
        return;
    puppet->OnRelease();
    puppet->m_Released = 1;
    m_Released.push_back(puppet);
}

void proPuppetManager::FlushReleased()
{
    qkVector<proPuppetIA*> released;
    // Destroy removes the puppet from m_Released through Detach, which would shift the list under
    // the loop. Walking a swapped-out copy avoids that, and a puppet released meanwhile waits for
    // the next flush.
    released.swap(m_Released);
    for (proPuppetIA* puppet : released)
        Destroy(puppet);
}

void proPuppetManager::Remove(qkVector<proPuppetIA*>& list, proPuppetIA* puppet)
{
    // Erasing moves the next entry into slot i, so i advances only when nothing was erased. This
    // also removes neighbouring duplicates, which AddToRenderList does not prevent.
    for (size_t i = 0; i < list.size();)
        if (list[i] == puppet)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
}

void proPuppetManager::Destroy(proPuppetIA* puppet)
{
    if (puppet == nullptr)
        return;
    // Ownership has to be looked up before Detach, which takes the puppet out of the very list
    // that proves it.
    bool owned = false;
    for (proPuppetIA* listed : m_PuppetList)
        owned = owned || listed == puppet;
    Detach(puppet);
    // A puppet of a scene instance is deleted by its instance, never here.
    if (owned)
        qkDELETE(puppet);
}

void proPuppetManager::Detach(proPuppetIA* puppet)
{
    Remove(m_PuppetList, puppet);
    Remove(m_RenderList, puppet);
    Remove(m_Puppets, puppet);
    Remove(m_Released, puppet);
}

void proPuppetManager::DestroyAll()
{
    qkVector<proPuppetIA*> owned;
    // The list is emptied before the first delete, so m_PuppetList never shows a puppet that is
    // already gone.
    owned.swap(m_PuppetList);
    for (proPuppetIA* puppet : owned)
    {
        // The other lists must not keep a deleted puppet.
        Remove(m_Puppets, puppet);
        qkDELETE(puppet);
    }
    m_Count = 0;
    // These two lists are emptied whole, entries of scene puppets included, while m_Puppets loses
    // only the puppets deleted above.
    m_Released.clear();
    m_RenderList.clear();
}

void proPuppetManager::Reset()
{
    DestroyAll();
    for (sgNode* node : m_Nodes)
        qkDELETE(node);
    m_Nodes.clear();
    // Only the pointers are dropped here; unlike the nodes, what they point at is not deleted. The
    // model and object registries and the action codes survive a reset.
    m_Pointers.clear();
    m_Settings.Clear();
    if (proScene* scene = proScene::Get())
        scene->Clear();
    if (proAnimationLists* lists = proAnimationLists::Get())
        lists->Clear();
}

bool proPuppetManager::Save(qkFileZipDir&)
{
    qkREPORT(wdMSG_INFO, "[proPuppetManager] Saving...");
    return true;
}

void proPuppetManager::AddToRenderList(proPuppetIA* puppet)
{
    if (puppet != nullptr)
        m_RenderList.push_back(puppet);
}

void proPuppetManager::SetActionCode(int32_t action, uint8_t code)
{
    if (action < 0)
        return;
    // Grows the table to fit: with 40 codes, action 50 resizes it to 51 and the codes between read
    // 0.
    if (m_ActionCodes.size() <= static_cast<size_t>(action))
        m_ActionCodes.resize(static_cast<size_t>(action) + 1, 0);
    m_ActionCodes[action] = code;
}

void proPuppetManager::Update()
{
    const cSimParameters* parameters = cSimParameters::Get();
    qgEngineDx* engine = qgEngineDx::Get();
    if (parameters == nullptr || engine == nullptr || !parameters->GetBool("DEBUG/ShowPuppetPath", false))
        return;
    static const uint8_t kGreen[4] = {0, 255, 0, 0};
    for (const proPuppetIA* puppet : m_PuppetList)
        engine->DrawDebugMarker(puppet->m_Position, 50.0f, kGreen, 0);
}

void proPuppetManager::Render()
{
    qkPROBASE_SCOPE("Puppet render");
    // Returning here leaves m_LastRenderTime alone, so the first render after enabling again
    // measures its step across the whole gap.
    if (m_RenderDisabled != 0)
        return;
    proPuppetShadow* shadow = proPuppetShadow::Get();
    if (shadow != nullptr)
        shadow->BeginFrame();
    m_RenderContext.m_Set = 1;
    // Without a camera the position of the previous render stays in use for the distances.
    if (const genCameraModule* camera = genCameraModule::Get())
        m_RenderContext.m_CameraPosition = camera->GetCurrentCameraPosition();
    const genModuleChrono* chrono = genModuleChrono::Get();
    const int64_t gameTime = chrono != nullptr ? chrono->GetGameTime() : 0;
    const bool paused = chrono != nullptr && chrono->IsPaused();
    // Each render advances the animations by the game time that passed since the previous one.
    const int64_t step = m_LastRenderTime >= 0 && gameTime > m_LastRenderTime ? gameTime - m_LastRenderTime : 0;
    // Stored on paused frames too, so paused renders leave no time to catch up. The first render
    // steps 0, going from 1000 to 1016 steps 16, and a clock that went back steps 0.
    m_LastRenderTime = gameTime;
    const cSimParameters* parameters = cSimParameters::Get();
    const float skip = parameters != nullptr ? parameters->GetFloat("PUPPET/DistanceSkip", 10000.0f) : 10000.0f;
    // Entries stay listed from frame to frame until Detach or DestroyAll takes them out.
    for (proPuppetIA* puppet : m_RenderList)
    {
        const P3f position(puppet->m_Position[0], puppet->m_Position[1], puppet->m_Position[2]);
        // The distance is refreshed for far and paused puppets as well. A puppet out of range
        // misses this step for good, because no time is saved up per puppet.
        puppet->m_CameraDistance = (position - m_RenderContext.m_CameraPosition).Length();
        if (puppet->m_CameraDistance < skip && !paused)
            puppet->m_Player->Advance(static_cast<float>(step));
        // The puppet's own drawing is not part of the puppets yet.
    }
    // The batch drawing of the puppets is not part of the puppets yet.
    if (shadow != nullptr)
        shadow->EndFrame();
}
