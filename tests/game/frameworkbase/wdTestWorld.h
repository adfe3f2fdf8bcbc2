// wdTestWorld: a small world of logging controllers and modules that save a payload and a reference.
#pragma once

#include "cLinkTable.h"
#include "qkStreamIO.h"
#include "wdControllerBase.h"
#include "wdModuleBase.h"
#include "wdWorldInstanceBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the objects of a test world did, in order: "<name>.<operation>".
inline std::vector<std::string>& wdTestLog()
{
    static std::vector<std::string> s_Log;
    return s_Log;
}

// A module that logs every call. Its situation data is its own identifier, a reference to another module
// and a payload; what it does in Serialize is chosen per test.
class wdTestModule : public wdModuleBase
{
public:
    enum class Mode
    {
        Saves,
        NothingToSave,
        Fails,
    };

    wdTestModule(wdControllerBase* controller, std::string name) : wdModuleBase(controller), m_Name(std::move(name)) {}

    void Reset() override { Log("Reset"); }
    void Process() override { Log("Process"); }
    void RenderReflection() override { Log("RenderReflection"); }
    void PrepareRender() override { Log("PrepareRender"); }
    void Render() override { Log("Render"); }
    void NoSituation() override { Log("NoSituation"); }
    void HookA() override { Log("HookA"); }
    void HookD() override { Log("HookD"); }
    void HookE() override { Log("HookE"); }
    // Logged with the level indices it was given: "OnOptionsChanged 1 0".
    void OnOptionsChanged(const int32_t* values, uint32_t count) override
    {
        std::string what = "OnOptionsChanged";
        for (uint32_t i = 0; i < count; ++i)
            what += " " + std::to_string(values[i]);
        Log(what.c_str());
    }
    const char* GetName() override { return m_Name.c_str(); }

    bool Serialize(qkStreamIO& stream) override
    {
        Log("Serialize");
        if (m_Mode == Mode::NothingToSave)
            return wdModuleBase::Serialize(stream);
        if (m_Mode == Mode::Fails)
            return false;
        cLinkTable* links = cLinkTable::Get();
        if (!links->SerializePointer(stream, this, cLinkKind::Module) || !links->SerializeReference(stream, m_Partner))
            return false;
        uint32_t size = uint32_t(m_Payload.size());
        if (stream.Serialize(&size, 4, 1) != 1)
            return false;
        if (stream.GetMode() == qkSTREAM_MODE_READ)
        {
            if (size > stream.GetRemaining())
                return false;
            m_Payload.assign(size, '\0');
        }
        return size == 0 || stream.Serialize(m_Payload.data(), 1, size) == size;
    }

    bool SerializeLate(qkStreamIO& stream) override
    {
        Log("SerializeLate");
        m_LateFirstWord = 0;
        return stream.Read(&m_LateFirstWord, 4, 1) == 1;
    }

    bool m_bLinkSituation() override
    {
        Log("Link");
        if (cLinkTable* links = cLinkTable::Get())
            links->LinkReference(m_Partner, cLinkKind::Module);
        return true;
    }

    bool m_bPostLinkSituation() override
    {
        Log("PostLink");
        return true;
    }

    void Log(const char* what) { wdTestLog().push_back(m_Name + "." + what); }

    std::string m_Name;
    Mode m_Mode = Mode::Saves;
    std::string m_Payload;
    void* m_Partner = nullptr;
    uint32_t m_LateFirstWord = 0;
};

// A controller that logs the calls the world makes and owns its modules.
class wdTestController : public wdControllerBase
{
public:
    explicit wdTestController(std::string name) : m_Name(std::move(name)) {}

    // Makes, ignites and keeps a module.
    wdTestModule& Add(const std::string& name)
    {
        m_Owned.push_back(std::make_unique<wdTestModule>(this, name));
        m_Owned.back()->Ignite("");
        return *m_Owned.back();
    }

    bool PostIgnite() override
    {
        Log("PostIgnite");
        return true;
    }
    void Reset() override { Log("Reset"); }
    void Process() override { Log("Process"); }
    bool PrepareRender() override
    {
        Log("PrepareRender");
        return m_PrepareResult;
    }
    void Render() override { Log("Render"); }
    void OnFrameMessage(int, int, int) override { Log("OnFrameMessage"); }
    void HookD() override
    {
        Log("HookD");
        wdControllerBase::HookD();
    }
    // What a controller writes after every block (the puppets), logged only where a test asks.
    bool m_bLateSaveSituation(qkFileZipDir&) override
    {
        if (m_LogsLateSave)
            Log("LateSave");
        return m_LateSaveResult;
    }

    void Log(const char* what) { wdTestLog().push_back(m_Name + "." + what); }

    std::string m_Name;
    bool m_PrepareResult = true;
    bool m_LogsLateSave = false;
    bool m_LateSaveResult = true;
    std::vector<std::unique_ptr<wdTestModule>> m_Owned;
};

// A world of controllers, each with its modules; shut down and taken apart when it goes.
class wdTestWorld
{
public:
    wdTestWorld()
    {
        wdTestLog().clear();
        cLinkTable::Publish(&m_Links);
        m_World.Ignite();
    }
    ~wdTestWorld()
    {
        for (auto& controller : m_Controllers)
        {
            for (auto& module : controller->m_Owned)
                module->Shutdown();
            controller->Shutdown();
        }
        m_World.Shutdown();
        m_Controllers.clear();
        cLinkTable::Publish(nullptr);
    }
    wdTestWorld(const wdTestWorld&) = delete;
    wdTestWorld& operator=(const wdTestWorld&) = delete;

    wdTestController& Add(const std::string& name)
    {
        m_Controllers.push_back(std::make_unique<wdTestController>(name));
        m_Controllers.back()->Ignite("");
        return *m_Controllers.back();
    }

    wdWorldInstanceBase m_World;
    cLinkTable m_Links;
    std::vector<std::unique_ptr<wdTestController>> m_Controllers;
};
