// genSoundTestWorld: a game sound module over a started engine, entities with ambient prototypes, a test clock.
#pragma once

#include "entBase.h"
#include "genModuleSound.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qsSoundTestWorld.h"
#include "vhKeptHooks.h"
#include "wdGameModeHooks.h"

#include <memory>
#include <string>
#include <vector>

// Ambient entries (3-D, looping or not, in categories 1 and 2), a menu category 1001 of two streams, a title
// entry; the module reads its categories from the same file. The game state and the real time are the test's.
class genSoundTestWorld
{
public:
    static inline int64_t s_Now = 0;
    static inline int64_t s_FrameTime = 20;
    static inline int s_State = 13;

    explicit genSoundTestWorld(pfSoundMode mode = pfSoundMode::Null)
        : m_World(mode, "[AMB_LOOP]\nFILENAME = " + Tone() +
                            "\nUSE_3D = 1\nLOOP = 1\nPRIORITY = 50\n3D_MIN_DISTANCE = 5\n3D_MAX_DISTANCE = 40\n\n"
                            "[AMB_A]\nFILENAME = " +
                            Tone() +
                            "\nUSE_3D = 1\nLOOP = 1\nCATEGORY = 1\nPRIORITY = 50\n3D_MAX_DISTANCE = 40\n\n"
                            "[AMB_B]\nFILENAME = " +
                            Tone() +
                            "\nUSE_3D = 1\nLOOP = 1\nCATEGORY = 1\nPRIORITY = 50\n3D_MAX_DISTANCE = 40\n\n"
                            "[AMB_SHORT]\nFILENAME = " +
                            std::string(VH_DATA_DIR) + "/sound/ui/click.wav" +
                            "\nUSE_3D = 1\nCATEGORY = 2\nPRIORITY = 50\n3D_MAX_DISTANCE = 40\n\n"
                            "[AMB_NODIST]\nFILENAME = " +
                            Tone() +
                            "\nUSE_3D = 1\nLOOP = 1\n\n"
                            "[MENU_A]\nFILENAME = " +
                            std::string(VH_DATA_DIR) +
                            "/music/track01.ogg\nUSE_STREAMING = 1\nCATEGORY = 1001\n\n"
                            "[MENU_B]\nFILENAME = " +
                            std::string(VH_DATA_DIR) + "/music/track02.mp3\nUSE_STREAMING = 1\nCATEGORY = 1001\n\n")
    {
        s_Now = 0;
        s_FrameTime = 20;
        s_State = 13;
        wdGetGameModeHooks().m_GetGameState = [] { return s_State; };
        genModuleSound::SetTimeSources([] { return s_Now; }, [] { return s_FrameTime; });
        m_Module = std::make_unique<genModuleSound>(nullptr);
        m_Module->SetEngine(&m_World.Engine());
        m_Module->ReadCategories(qkString(m_World.Folder().c_str()));
        // The frames' listener stands on the camera's eye.
        m_Module->GetListener().GetParams(7).m_Coeff = 0.0f;
    }
    ~genSoundTestWorld()
    {
        m_Module.reset();
        m_Entities.clear();
        genModuleSound::SetTimeSources(nullptr, nullptr);
    }

    // A mono sample of the data folder: 1.5 s of garden ambience.
    static std::string Tone() { return std::string(VH_DATA_DIR) + "/sound/game/garden.wav"; }

    genModuleSound& Module() { return *m_Module; }
    qsSoundTestWorld& World() { return m_World; }

    // An entity at a place whose prototype names an entry, or a category, in its first and second slot.
    entBase& AddEntity(const P3f& at, const char* name, uint32_t category = 0, uint32_t secondCategory = 0,
                       uint32_t silenceMin = 0, uint32_t silenceMax = 0)
    {
        auto prototype = std::make_unique<proPrototype>();
        prototype->m_EmitSoundKeyName = name != nullptr ? name : "";
        prototype->m_EmitSoundCategoryId = category;
        prototype->m_EmitSoundCategoryIdSup = secondCategory;
        prototype->m_IntervalSilenceMin = silenceMin;
        prototype->m_IntervalSilenceMax = silenceMax;
        auto entity = std::make_unique<entBase>();
        entity->StorePrototype(prototype.get());
        entity->SetPosition(at.x, at.y, at.z);
        m_Module->AddEntityEmitters(entity.get());
        m_Prototypes.push_back(std::move(prototype));
        m_Entities.push_back(std::move(entity));
        return *m_Entities.back();
    }
    // One frame: the module's Process at the listener placed there (world units), then the clock goes on.
    void Frame(const P3f& listener = P3f(0.0f, 0.0f, 0.0f))
    {
        m_Module->GetListener().Place(listener, listener + P3f(0.0f, 1000.0f, 0.0f), P3f(0.0f, 0.0f, 1.0f), 7);
        m_Module->Process();
        s_Now += s_FrameTime;
    }
    // The emitters whose sound plays.
    int Sounding() const
    {
        int count = 0;
        for (const genSoundEmitter& emitter : m_Module->GetEmitters())
            count += m_Module->IsSoundPlaying(emitter.m_Handle) ? 1 : 0;
        return count;
    }
    void RemoveEntity(entBase& entity)
    {
        for (auto it = m_Entities.begin(); it != m_Entities.end(); ++it)
            if (it->get() == &entity)
            {
                m_Module->RemoveEntityEmitters(&entity);
                m_Entities.erase(it);
                return;
            }
    }

private:
    vhKeptHooks m_Kept;
    qsSoundTestWorld m_World;
    std::unique_ptr<genModuleSound> m_Module;
    std::vector<std::unique_ptr<proPrototype>> m_Prototypes;
    std::vector<std::unique_ptr<entBase>> m_Entities;
};
