// shdFXShader: the effect shader's load, begin, passes, matrices, parameters and shader defaults.
#include "shdFXShader.h"

#include "dispDev.h"
#include "dispEffectInclude.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "shdFXBank.h"
#include "shdFXDefines.h"

#include <string>
#include <vector>

namespace {

// a times b, row-major 4 x 4 matrices of row vectors.
void Multiply(const float* a, const float* b, float* out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

} // namespace

shdFXShader::~shdFXShader()
{
    if (m_InPass || m_EffectPasses != 0)
        End();
}

bool shdFXShader::LoadFile(const char* name, const pfEffectDefine* definitions)
{
    qgEngineDx* engine = qgEngineDx::Get();
    shdFXBank* bank = shdFXBank::Get();
    if (engine == nullptr || bank == nullptr || !engine->IsStarted())
    {
        SetEffect(boost::shared_ptr<pfEffect>());
        return false;
    }
    // The includes come from the effect's own folder.
    dispEffectInclude& include = engine->GetDispDev().GetEffectInclude();
    const std::string file(name != nullptr ? name : "");
    const size_t slash = file.find_last_of("/\\");
    include.SetFolder(slash != std::string::npos ? file.substr(0, slash + 1).c_str() : "");
    shdFXBank::Ref effect;
    bank->Load(effect, name, definitions, 0, &include, nullptr, true);
    SetEffect(effect);
    return m_Effect != nullptr;
}

bool shdFXShader::LoadFile(const char* name, const shdFXDefines& definitions)
{
    std::vector<pfEffectDefine> list;
    for (uint32_t i = 0; i <= definitions.GetCount(); ++i)
        list.push_back({definitions.GetDefines()[i].first, definitions.GetDefines()[i].second});
    return LoadFile(name, list.data());
}

void shdFXShader::SetEffect(const boost::shared_ptr<pfEffect>& effect)
{
    m_EffectRef = effect;
    m_Effect = effect.get();
    m_hWorld = m_hViewProj = m_hWorldViewProj = nullptr;
}

uint32_t shdFXShader::Begin(qgRenderContext*)
{
    if (m_Effect == nullptr)
        return 0;
    uint32_t passes = 0;
    if (m_Effect->Begin(&passes, 0) != pfD3D_OK)
        return 0;
    m_EffectPasses = passes;
    if (passes == 0)
        End();
    return passes;
}

bool shdFXShader::BeginPass(uint32_t pass)
{
    SetMatrices();
    return DoBeginPass(pass);
}

bool shdFXShader::RenderPass(uint32_t pass) const
{
    const_cast<shdFXShader*>(this)->SetMatrices();
    return DoBeginPass(pass);
}

bool shdFXShader::DoBeginPass(uint32_t pass) const
{
    if (m_Effect == nullptr)
        return false;
    if (m_InPass)
        m_Effect->EndPass();
    m_InPass = false;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->IsStarted())
        if (const shdPass* own = GetPass(pass))
        {
            engine->GetDispDev().ApplyStateSet(own->GetStateSet());
            if (IsFixedPipeline())
            {
                pfD3DMATERIAL9 material;
                for (uint32_t i = 0; i < 17; ++i)
                    material.Values[i] = const_cast<shdPass*>(own)->GetMaterial()[i];
                engine->GetDevice().SetMaterial(material);
            }
        }
    m_InPass = m_Effect->BeginPass(pass) == pfD3D_OK;
    return m_InPass;
}

void shdFXShader::EndPass()
{
    if (m_Effect != nullptr && m_InPass)
        m_Effect->EndPass();
    m_InPass = false;
}

void shdFXShader::End()
{
    EndPass();
    if (m_Effect != nullptr && m_EffectPasses != 0)
        m_Effect->End();
    m_EffectPasses = 0;
}

void shdFXShader::Copy(const shdFXShader& other)
{
    SetPasses(other.GetPasses());
    SetPassMask(other.GetPassMask());
    m_EffectRef = other.m_EffectRef;
    m_Effect = other.m_Effect;
    m_Declaration = other.m_Declaration;
    m_hWorld = other.m_hWorld;
    m_hViewProj = other.m_hViewProj;
    m_hWorldViewProj = other.m_hWorldViewProj;
}

void shdFXShader::GetHandles()
{
    if (m_Effect == nullptr)
    {
        m_hWorld = m_hViewProj = m_hWorldViewProj = nullptr;
        return;
    }
    m_hWorld = m_Effect->GetParameterByName(nullptr, "World");
    m_hViewProj = m_Effect->GetParameterByName(nullptr, "ViewProj");
    m_hWorldViewProj = m_Effect->GetParameterByName(nullptr, "WorldViewProj");
}

void shdFXShader::SetMatrices()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Effect == nullptr || engine == nullptr || !engine->IsStarted())
        return;
    float world[16], view[16], projection[16], viewProj[16], worldViewProj[16];
    pfRenderDevice& device = engine->GetDevice();
    device.GetTransform(pfD3DTS_WORLD, world);
    device.GetTransform(pfD3DTS_VIEW, view);
    device.GetTransform(pfD3DTS_PROJECTION, projection);
    Multiply(view, projection, viewProj);
    Multiply(world, viewProj, worldViewProj);
    if (m_hWorld != nullptr)
        m_Effect->SetMatrix(m_hWorld, world);
    if (m_hViewProj != nullptr)
        m_Effect->SetMatrix(m_hViewProj, viewProj);
    if (m_hWorldViewProj != nullptr)
        m_Effect->SetMatrix(m_hWorldViewProj, worldViewProj);
}

void shdFXShader::SetVector(pfEffectHandle handle, const float* vector4)
{
    if (m_Effect != nullptr && handle != nullptr)
        m_Effect->SetVector(handle, vector4);
}

void shdFXShader::SetVector(pfEffectHandle handle, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    SetVector(handle, v);
}

void shdFXShader::SetFloat(pfEffectHandle handle, float value)
{
    if (m_Effect != nullptr && handle != nullptr)
        m_Effect->SetFloat(handle, value);
}

void shdFXShader::SetMatrix(pfEffectHandle handle, const float* matrix16)
{
    if (m_Effect != nullptr && handle != nullptr)
        m_Effect->SetMatrix(handle, matrix16);
}

void shdFXShader::SetTexture(pfEffectHandle handle, const qgTextureDx* texture)
{
    if (m_Effect != nullptr && handle != nullptr)
        m_Effect->SetTexture(handle, texture != nullptr ? texture->GetD3DTexture() : nullptr);
}

bool shdFXShader::IsFixedPipeline() const
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine == nullptr || engine->GetPixelShaderVersion() < 0xFFFF0101u;
}

uint32_t shdFXShader::ApplySettings(const shdSettings& settings)
{
    return shdShader::ApplySettings(settings);
}
