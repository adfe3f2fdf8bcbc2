// Fuzz target of the effect format: the input is read as an effect file (its includes are a fixed text and the
// input itself) and, when it is accepted, made on the null device with two definitions; every technique's
// passes are begun with every parameter set (every element and member of the arrays and structures) on a
// state manager that records what the passes set, and the effect's programs go with it.
#include "FuzzHarness.h"
#include "pfDirect3D.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// "common.fxh" is a shared block, "self.fxh" the input again, anything else is missing.
class FuzzInclude : public pfEffectInclude
{
public:
    FuzzInclude(const uint8_t* data, size_t size) : m_Self(reinterpret_cast<const char*>(data), size) {}
    int32_t Open(const char* name, const void*& data, uint32_t& bytes) override
    {
        static const std::string s_Common = "shared\n{\n    float Half(float x) { return x * 0.5; }\n}\n";
        const std::string* text = std::string(name) == "common.fxh" ? &s_Common
                                  : std::string(name) == "self.fxh" ? &m_Self
                                                                    : nullptr;
        if (text == nullptr)
            return pfD3DERR_NOTAVAILABLE;
        data = text->data();
        bytes = uint32_t(text->size());
        ++m_Open;
        return pfD3D_OK;
    }
    void Close(const void*) override { --m_Open; }
    std::string m_Self;
    int m_Open = 0;
};

// The null machine, whose control counts the programs its devices hold.
const pfNullMachine& GetMachine()
{
    static const pfNullMachine s_Machine = pfDefaultNullMachine();
    return s_Machine;
}

pfRenderDevice& GetDevice()
{
    static std::unique_ptr<pfDirect3D> s_System = pfCreateNullDirect3D(GetMachine());
    static pfRenderDevice* s_Device = [] {
        pfD3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = 4;
        parameters.BackBufferHeight = 4;
        parameters.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        parameters.Windowed = true;
        pfRenderDevice* device = nullptr;
        s_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device);
        return device;
    }();
    return *s_Device;
}

// Counts what the passes send; render and sampler states are checked against the pass that set them.
class RecordingStateManager : public pfEffectStateManager
{
public:
    pfHRESULT SetTransform(uint32_t, const float*) override { return pfD3D_OK; }
    pfHRESULT SetMaterial(const pfD3DMATERIAL9&) override { return pfD3D_OK; }
    pfHRESULT SetLight(uint32_t, const pfD3DLIGHT9&) override { return pfD3D_OK; }
    pfHRESULT LightEnable(uint32_t, bool) override { return pfD3D_OK; }
    pfHRESULT SetRenderState(uint32_t state, uint32_t value) override
    {
        m_States.push_back({pfEffectState::Render, 0, state, value});
        return pfD3D_OK;
    }
    pfHRESULT SetTexture(uint32_t stage, const void*) override
    {
        FUZZ_REQUIRE(stage < pfEffectFile::MaxTextures);
        return pfD3D_OK;
    }
    pfHRESULT SetTextureStageState(uint32_t, uint32_t, uint32_t) override { return pfD3D_OK; }
    pfHRESULT SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) override
    {
        m_States.push_back({pfEffectState::Sampler, sampler, state, value});
        return pfD3D_OK;
    }
    pfHRESULT SetFVF(uint32_t) override { return pfD3D_OK; }
    pfHRESULT SetProgram(pfRenderProgram* program) override
    {
        m_Programs += program != nullptr ? 1 : 0;
        return GetDevice().SetProgram(program);
    }
    std::vector<pfEffectState> m_States;
    uint32_t m_Programs = 0;
};

uint32_t GetProgramCount()
{
    return GetMachine().m_Control->m_LivePrograms;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size > (1u << 16))
        return 0;
    pfRenderDevice& device = GetDevice();
    FuzzInclude include(data, size);
    const char* text = reinterpret_cast<const char*>(data);

    pfEffectFile file;
    std::string errors;
    const bool parsed = file.Parse(text, size, "fuzz.fx", &include, errors);
    FUZZ_REQUIRE(include.m_Open == 0);
    // A refusal says where: a line of the effect or of one of its includes.
    FUZZ_REQUIRE(parsed || (!errors.empty() && errors.back() == '\n' && errors.find('(') != std::string::npos));

    const pfEffectDefine defines[] = {{"_FOG_D", "1"}, {"_B_SHADOW_RECEIVE", "1"}, {nullptr, nullptr}};
    pfEffect* effect = nullptr;
    const uint32_t programs = GetProgramCount();
    const pfHRESULT made =
        pfEffect::Create(device, text, uint32_t(size), "fuzz.fx", defines, &include, 0, effect, &errors);
    FUZZ_REQUIRE(include.m_Open == 0);
    FUZZ_REQUIRE((made == pfD3D_OK) == (effect != nullptr));
    FUZZ_REQUIRE(made != pfD3D_OK || parsed);
    if (effect == nullptr)
    {
        FUZZ_REQUIRE(GetProgramCount() == programs);
        return 0;
    }
    const float values[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (const pfEffectParameter& p : effect->GetFile().GetParameters())
    {
        pfEffectHandle handle = effect->GetParameterByName(nullptr, p.m_Name.c_str());
        FUZZ_REQUIRE(handle != nullptr);
        if (p.m_Type == pfEffectParameterType::Texture)
            FUZZ_REQUIRE(effect->SetTexture(handle, &device) == pfD3D_OK);
        else
            FUZZ_REQUIRE(effect->SetFloatArray(handle, values, 16) == pfD3D_OK);
    }
    // Every parameter by index is the one of its name, names are unique, and a vertex stage's inputs are
    // known usages, each once.
    for (uint32_t i = 0; i < effect->GetParameterCount(); ++i)
    {
        const pfEffectParameter* desc = effect->GetParameterDesc(effect->GetParameter(i));
        FUZZ_REQUIRE(desc != nullptr &&
                     effect->GetParameterByName(nullptr, desc->m_Name.c_str()) == effect->GetParameter(i));
    }
    RecordingStateManager manager;
    effect->SetStateManager(&manager);
    for (const pfEffectTechnique& t : effect->GetFile().GetTechniques())
        for (const pfEffectPass& pass : t.m_Passes)
            for (size_t i = 0; i < pass.m_Inputs.size(); ++i)
            {
                const pfEffectInput& in = pass.m_Inputs[i];
                FUZZ_REQUIRE(in.m_Usage <= pfD3DDECLUSAGE_COLOR && in.m_UsageIndex < 8);
                for (size_t k = 0; k < i; ++k)
                    FUZZ_REQUIRE(!(pass.m_Inputs[k] == in));
            }
    for (const pfEffectTechnique& t : effect->GetFile().GetTechniques())
    {
        FUZZ_REQUIRE(effect->SetTechnique(effect->GetTechniqueByName(t.m_Name.c_str())) == pfD3D_OK);
        uint32_t passes = 0;
        FUZZ_REQUIRE(effect->Begin(&passes, 0) == pfD3D_OK && passes == t.m_Passes.size());
        for (uint32_t i = 0; i < passes; ++i)
        {
            manager.m_States.clear();
            FUZZ_REQUIRE(effect->BeginPass(i) == pfD3D_OK && device.GetProgram() != nullptr);
            const std::vector<pfEffectState>& states = t.m_Passes[i].m_States;
            FUZZ_REQUIRE(manager.m_States.size() == states.size());
            for (size_t k = 0; k < states.size(); ++k)
                FUZZ_REQUIRE(manager.m_States[k].m_Kind == states[k].m_Kind &&
                             manager.m_States[k].m_State == states[k].m_State &&
                             manager.m_States[k].m_Value == states[k].m_Value &&
                             manager.m_States[k].m_Sampler < pfEffectFile::MaxTextures);
            FUZZ_REQUIRE(effect->CommitChanges() == pfD3D_OK && effect->EndPass() == pfD3D_OK);
        }
        FUZZ_REQUIRE(effect->End() == pfD3D_OK && device.GetProgram() == nullptr);
    }
    FUZZ_REQUIRE(manager.m_Programs != 0);
    effect->Release();
    FUZZ_REQUIRE(GetProgramCount() == programs);
    return 0;
}
