// shdFXShader: the effect shader's load, begin, passes, matrices, parameters and shader defaults.
#include "shdFXShader.h"

#include "dispDev.h"
#include "dispEffectInclude.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"
#include "shdFXBank.h"
#include "shdFXDefines.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewShader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// a times b, row-major 4 x 4 matrices of row vectors.
void Multiply(const float* a, const float* b, float* out)
{
    // Each cell of out is written while a and b are still being read, so out must be a third
    // array; passing one of the inputs as out would corrupt later cells. With row vectors the
    // product a * b applies a first, which is why the callers build view * projection and then
    // world * viewProj.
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

// A shader destroyed between Begin and End closes what it opened, since a shared effect lives on
// with its other holders. The call happens inside a destructor, so it reaches this class's End,
// not an override in a derived class.
shdFXShader::~shdFXShader()
{
    if (m_InPass || m_EffectPasses != 0 || m_OverrideBegun)
        End();
}

// The new shader is blank, without effect, technique or handles; Copy or a load has to fill it.
shdShader* shdFXShader::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdFXShader);
}

// The override is made on demand and then stays until this shader is destroyed. A null context, or
// one without the attribute, returns early and leaves an existing override with the settings it
// was last given.
void shdFXShader::PrepareOverride(qgRenderContext* context)
{
    if (context == nullptr || context->GetAttribute(shdPerfViewEnable::KIND) == nullptr)
        return;
    if (!m_Override)
        m_Override = std::make_unique<shdPerfViewShader>();
    m_Override->ApplySettings(*context);
}

// Reached through SetTexture for each texture bound, so the size the override is told last is that
// of the latest bound texture.
void shdFXShader::SetOverrideTexture(const qgTextureDx* texture)
{
    if (m_Override && texture != nullptr)
    {
        // The size getters read the device texture once; they change nothing seen.
        qgTextureDx& sized = *const_cast<qgTextureDx*>(texture);
        m_Override->SetTextureSize(sized.GetWidth(), sized.GetHeight());
    }
}

int32_t shdFXShader::GetDrawThreshold() const
{
    return m_Override ? m_Override->GetMaxBatchSize() : 0;
}

bool shdFXShader::LoadFile(const char* name, const pfEffectDefine* definitions, bool forceCopy, uint32_t flags)
{
    qgEngineDx* engine = qgEngineDx::Get();
    shdFXBank* bank = shdFXBank::Get();
    if (engine == nullptr || bank == nullptr || !engine->IsStarted())
    {
        // Without a running engine and a bank the effect held before is dropped too, so a failed
        // load does not leave the shader drawing its old effect.
        SetEffect(boost::shared_ptr<pfEffect>());
        return false;
    }
    // The includes come from the effect's own folder.
    dispEffectInclude& include = engine->GetDispDev().GetEffectInclude();
    // The folder keeps its trailing separator: "fx/water/a.fx" gives "fx/water/", and a bare
    // "a.fx" gives the empty folder. It is set before the bank's Load because the include object
    // is shared through the device and still carries the folder of the previous load.
    const std::string file(name != nullptr ? name : "");
    const size_t slash = file.find_last_of("/\\");
    include.SetFolder(slash != std::string::npos ? file.substr(0, slash + 1).c_str() : "");
    shdFXBank::Ref effect;
    bank->Load(effect, name, definitions, flags, &include, nullptr, forceCopy);
    // The reference starts empty and is handed over whatever the bank answered, so a failed
    // compile replaces the old effect with none and the return value tells of it.
    SetEffect(effect);
    return m_Effect != nullptr;
}

bool shdFXShader::LoadFile(const char* name, const shdFXDefines& definitions, bool forceCopy, uint32_t flags)
{
    std::vector<pfEffectDefine> list;
    // The bound is inclusive: the entry at index GetCount() goes along as well, because the
    // overload called below receives a bare pointer and no length.
    for (uint32_t i = 0; i <= definitions.GetCount(); ++i)
        list.push_back({definitions.GetDefines()[i].first, definitions.GetDefines()[i].second});
    return LoadFile(name, list.data(), forceCopy, flags);
}

void shdFXShader::SetEffect(const boost::shared_ptr<pfEffect>& effect)
{
    m_EffectRef = effect;
    m_Effect = effect.get();
    // Handles belong to the effect they were looked up in, so none may outlive a change of effect.
    // The light handles are cleared for the same reason and are found again at the next
    // SetLightArray; the others wait for BindParameters or GetHandles.
    m_hWorld = m_hViewProj = m_hWorldViewProj = nullptr;
    m_hEyePos = m_hEyePosObj = nullptr;
    m_Technique = nullptr;
    m_LightHandles.clear();
}

uint32_t shdFXShader::Begin(qgRenderContext* context)
{
    // RenderPass, DoBeginPass and End choose their path by this flag. It is cleared ahead of the
    // early return so that a Begin without effect does not leave them going to the override of an
    // earlier Begin.
    m_OverrideBegun = false;
    // A shader without effect draws nothing, in the performance view too.
    if (m_Effect == nullptr)
        return 0;
    if (context != nullptr)
    {
        PrepareOverride(context);
        if (m_Override && m_Override->IsActive())
        {
            // From here until End the effect stays untouched: neither the base's Begin nor the
            // effect's runs, and the pass count answered is that of the override.
            m_OverrideBegun = true;
            return m_Override->Begin(context);
        }
    }
    shdShader::Begin(context);
    // A shared effect may have been left on another shader's technique.
    if (m_Technique != nullptr && m_Effect->GetCurrentTechnique() != m_Technique)
        m_Effect->SetTechnique(m_Technique);
    uint32_t passes = 0;
    // State saving off: the device wrapper keeps the states.
    if (m_Effect->Begin(&passes, 7) != pfD3D_OK)
        return 0;
    m_EffectPasses = passes;
    if (passes == 0)
        End();
    return passes;
}

bool shdFXShader::BeginPass(uint32_t pass)
{
    // The parameters are skipped here because no effect pass follows that would read them.
    if (m_OverrideBegun)
        return m_Override->RenderPass(pass);
    {
        qkPROBASE_SCOPE("shdFX:ActParams");
        // The parameters go in before the effect's pass begins, so that the pass starts with this
        // object's values and not with those an earlier user of a shared effect left behind.
        ActivateParameters(pass);
    }
    return DoBeginPass(pass);
}

bool shdFXShader::RenderPass(uint32_t pass) const
{
    if (m_OverrideBegun)
    {
        // The view's pass is set up and the buffers drawn once; no effect pass is begun, none ended.
        if (!m_Override->RenderPass(pass))
            return false;
        Draw(0);
        return true;
    }
    // The signature is const because the base declares it so, yet beginning a pass changes the
    // shader; the cast also lets the virtual BeginPass and EndPass of derived shaders take part.
    shdFXShader& self = *const_cast<shdFXShader*>(this);
    if (!self.BeginPass(pass))
        return false;
    {
        qkPROBASE_SCOPE("shdFX:ActBuffer");
        // Three indices make one triangle, counted in the first index buffer only. With a
        // threshold of 100, 300 indices give 100 triangles and are not drawn, while 303 give 101
        // and are. Without index buffers the count is 0, so a positive threshold suppresses the
        // draw. The pass is begun and ended either way.
        const int64_t triangles = GetIndexBuffers().empty() ? 0 : GetIndexBuffers()[0]->GetCount() / 3;
        const int32_t threshold = GetDrawThreshold();
        if (threshold == 0 || triangles > threshold)
            Draw(0);
    }
    self.EndPass();
    return true;
}

bool shdFXShader::DoBeginPass(uint32_t pass) const
{
    // Derived shaders that begin their passes themselves get the view's pass too.
    if (m_OverrideBegun)
        return m_Override->RenderPass(pass);
    if (m_Effect == nullptr)
        return false;
    // A pass left open by the caller is ended before any state changes, so passes never nest. The
    // flag is lowered at once and raised again only if the new pass really begins, which keeps
    // EndPass from ending a pass that failed to start.
    if (m_InPass)
        m_Effect->EndPass();
    m_InPass = false;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->IsStarted())
        if (const shdPass* own = GetPass(pass))
        {
            // The state set goes to the device ahead of the effect's own pass, so a state that the
            // effect pass sets for itself comes later and prevails. An index for which the shader
            // has no pass simply skips this part.
            engine->GetDispDev().ApplyStateSet(own->GetStateSet());
            if (IsFixedFunction())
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

// Harmless when no pass is open, so End and the destructor can call it without asking first.
void shdFXShader::EndPass()
{
    if (m_Effect != nullptr && m_InPass)
        m_Effect->EndPass();
    m_InPass = false;
}

void shdFXShader::End()
{
    if (m_OverrideBegun)
    {
        // The override's passes were begun in place of the effect's, so there is nothing to end on
        // the effect and the function returns before that part.
        m_OverrideBegun = false;
        m_Override->End();
        return;
    }
    // The open pass has to end before the effect itself does. Clearing the pass count afterwards
    // makes a second End do nothing.
    EndPass();
    if (m_Effect != nullptr && m_EffectPasses != 0)
        m_Effect->End();
    m_EffectPasses = 0;
}

void shdFXShader::Copy(const shdShader& base)
{
    shdShader::Copy(base);
    // A source of another shader class still gets the base copy; what follows applies only between
    // effect shaders.
    const auto* fx = dynamic_cast<const shdFXShader*>(&base);
    if (fx == nullptr)
        return;
    const shdFXShader& other = *fx;
    // The shared reference and the raw pointer are copied as a pair, since m_Effect is valid only
    // as long as m_EffectRef keeps its target alive. The handles, those of the lights included,
    // remain usable because both shaders now hold the same effect.
    m_EffectRef = other.m_EffectRef;
    m_Effect = other.m_Effect;
    m_Declaration = other.m_Declaration;
    m_hWorld = other.m_hWorld;
    m_hViewProj = other.m_hViewProj;
    m_hWorldViewProj = other.m_hWorldViewProj;
    m_hEyePos = other.m_hEyePos;
    m_hEyePosObj = other.m_hEyePosObj;
    m_NearOffset = other.m_NearOffset;
    m_FarOffset = other.m_FarOffset;
    m_LightHandles = other.m_LightHandles;
}

// Looks up the three matrices directly and leaves the eye position handles as they were, unlike
// BindParameters, which walks the whole parameter list and resets the world eye handle as well.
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

// Sets all three matrices whenever it is called and takes no account of the depth offsets;
// ActivateParameters is the path that applies those, and only on pass 0.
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
    // The setters funnel through this test, so callers may pass the null handle of a parameter the
    // effect lacks and need no check of their own.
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
    // No texture means no change: the parameter keeps what was bound before. The override learns
    // the size even when the handle is null, because that call comes ahead of the handle test.
    if (texture == nullptr)
        return;
    SetOverrideTexture(texture);
    if (m_Effect != nullptr && handle != nullptr)
        m_Effect->SetTexture(handle, texture->GetD3DTexture());
}

bool shdFXShader::IsFixedFunction() const
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // Direct3D writes pixel shader 1.1 as 0xFFFF0101 and 2.0 as 0xFFFF0200, so a plain unsigned
    // comparison orders the versions. A missing engine counts as fixed pipeline.
    return engine == nullptr || engine->GetPixelShaderVersion() < 0xFFFF0101u;
}

uint32_t shdFXShader::ApplySettings(const shdSettings& settings)
{
    return shdShader::ApplySettings(settings);
}

bool shdFXShader::Load(const char* fileName, const shdFXDefines& definitions, uint32_t flags)
{
    qkPROBASE_SCOPE("shdFXShader::Load");
    {
        qkPROBASE_SCOPE("shdFXShader::LoadFile");
        if (!LoadFile(fileName, definitions, false, flags))
            return false;
    }
    // The order matters. LoadFile has cleared the technique and the handles; InitTechnique must
    // choose a technique before it is made current, and PrepareVBDeclaration reads the passes of
    // that same technique. Both InitTechnique and BindParameters are virtual, so a derived
    // shader's choices are used here.
    InitTechnique();
    m_Effect->SetTechnique(m_Technique);
    {
        qkPROBASE_SCOPE("shdFXShader::BindParameters");
        BindParameters();
    }
    {
        qkPROBASE_SCOPE("shdFXShader::PrepareVBDeclaration");
        PrepareVBDeclaration();
    }
    return true;
}

void shdFXShader::SetTechniqueHandle(pfEffectHandle technique)
{
    // The handle is remembered even when null; Begin then leaves the effect on whatever technique
    // is current.
    m_Technique = technique;
    if (m_Effect != nullptr && technique != nullptr)
        m_Effect->SetTechnique(technique);
}

void shdFXShader::InitTechnique()
{
    m_Technique = m_Effect != nullptr ? m_Effect->GetTechnique(0) : nullptr;
}

void shdFXShader::BindParameters()
{
    // m_hEyePosObj is not reset or searched for here: it comes from SetEyePosObjHandle, and
    // SetEffect clears it.
    m_hWorld = m_hViewProj = m_hWorldViewProj = m_hEyePos = nullptr;
    if (m_Effect == nullptr)
        return;
    for (uint32_t i = 0; i < m_Effect->GetParameterCount(); ++i)
    {
        const pfEffectHandle handle = m_Effect->GetParameter(i);
        const std::string& name = m_Effect->GetParameterDesc(handle)->m_Name;
        if (name == "WorldViewProj")
            m_hWorldViewProj = handle;
        else if (name == "World")
            m_hWorld = handle;
        else if (name == "EyePos")
            m_hEyePos = handle;
        else if (name == "ViewProj")
            m_hViewProj = handle;
    }
}

void shdFXShader::PrepareVBDeclaration()
{
    m_DeclarationElements.clear();
    if (m_Effect == nullptr)
        return;
    // Elements are packed without gaps in the order met: position, normal and one texture
    // coordinate land at offsets 0, 12 and 24, for 32 bytes in all. The offset moves on only when
    // an element is really added.
    uint16_t offset = 0;
    for (uint32_t p = 0; p < m_Effect->GetPassCount(m_Technique); ++p)
        for (const pfEffectInput& input : m_Effect->GetPassDesc(m_Technique, p)->m_Inputs)
        {
            uint8_t type = 0;
            uint16_t size = 0;
            switch (input.m_Usage)
            {
            case pfD3DDECLUSAGE_POSITION:
            case pfD3DDECLUSAGE_NORMAL:
            case pfD3DDECLUSAGE_TANGENT:
            case pfD3DDECLUSAGE_BINORMAL:
                type = pfD3DDECLTYPE_FLOAT3, size = 12;
                break;
            case pfD3DDECLUSAGE_TEXCOORD:
                type = pfD3DDECLTYPE_FLOAT2, size = 8;
                break;
            case pfD3DDECLUSAGE_COLOR:
                type = pfD3DDECLTYPE_D3DCOLOR, size = 4;
                break;
            default:
                // Blend weights and indices are added by the shaders that need them.
                continue;
            }
            // Usage and usage index together identify an input, so texture coordinates 0 and 1 are
            // both kept, while a position read by two passes is stored once.
            bool present = false;
            for (const pfD3DVERTEXELEMENT9& e : m_DeclarationElements)
                present = present || (e.Usage == input.m_Usage && e.UsageIndex == input.m_UsageIndex);
            if (present)
                continue;
            pfD3DVERTEXELEMENT9 element;
            element.Stream = 0;
            element.Offset = offset;
            element.Type = type;
            element.Usage = uint8_t(input.m_Usage);
            element.UsageIndex = uint8_t(input.m_UsageIndex);
            m_DeclarationElements.push_back(element);
            // The buffers are filled and drawn with the shader's own declaration.
            shdShader::GetDeclaration().AddIndexed(type, input.m_Usage, input.m_UsageIndex);
            offset = uint16_t(offset + size);
        }
}

void shdFXShader::ActivateParameters(uint32_t passIndex)
{
    // The matrices are set once per Begin: the effect keeps them for the later passes.
    qgEngineDx* engine = qgEngineDx::Get();
    // Later passes rely on pass 0 having run in the same Begin. A caller starting at pass 1 would
    // draw with the matrices last set on the effect, perhaps by another shader sharing it.
    if (passIndex != 0 || m_Effect == nullptr || engine == nullptr || !engine->IsStarted())
        return;
    float world[16], view[16], projection[16], viewProj[16], worldViewProj[16];
    pfRenderDevice& device = engine->GetDevice();
    device.GetTransform(pfD3DTS_WORLD, world);
    device.GetTransform(pfD3DTS_VIEW, view);
    device.GetTransform(pfD3DTS_PROJECTION, projection);
    if (m_hViewProj != nullptr)
    {
        // ViewProj is computed from the projection as the device holds it; the depth offsets below
        // reach WorldViewProj only, which is why the product is built a second time there.
        Multiply(view, projection, viewProj);
        m_Effect->SetMatrix(m_hViewProj, viewProj);
    }
    if (m_hWorldViewProj != nullptr)
    {
        // The depth terms of a right-handed perspective, moved by this shader's offsets.
        if ((m_NearOffset != 0.0f || m_FarOffset != 0.0f) && projection[10] != 0.0f && projection[10] != -1.0f)
        {
            // Near 1 and far 5 give the terms -1.25 and -1.25, from which near = 1 and far = -1.25
            // / -0.25 = 5 are recovered. A far offset of -2 moves far to 3, and the new terms are
            // 3 / (1 - 3) = -1.5 and -1.5 * 1 = -1.5.
            const float nearZ = projection[14] / projection[10];
            const float farZ = projection[10] * nearZ / (projection[10] + 1.0f);
            const float nearOut = nearZ + m_NearOffset;
            const float farOut = farZ + m_FarOffset;
            // Offsets that bring both planes together would divide by zero, so the projection then
            // stays as it was.
            if (nearOut != farOut)
            {
                projection[10] = farOut / (nearOut - farOut);
                projection[14] = projection[10] * nearOut;
            }
        }
        Multiply(view, projection, viewProj);
        Multiply(world, viewProj, worldViewProj);
        SetMatrixTranspose(m_hWorldViewProj, worldViewProj);
    }
    if (m_hWorld != nullptr)
        SetMatrixTranspose(m_hWorld, world);
    if (m_hEyePos != nullptr || m_hEyePosObj != nullptr)
    {
        qmMatrix viewMatrix, inverseView, worldMatrix, inverseWorld;
        for (int i = 0; i < 16; ++i)
            viewMatrix[i] = view[i], worldMatrix[i] = world[i];
        // The eye is the origin of view space, so the inverse view takes it to the world and the
        // inverse world on to the object. With the eye at (0, 0, 10) and an object moved by (0, 0,
        // 4), the object sees it at (0, 0, 6).
        inverseView.Inverse(viewMatrix);
        const P3f eye = qmTransformPoint(P3f(0.0f, 0.0f, 0.0f), inverseView);
        const float eyeWorld[4] = {eye.x, eye.y, eye.z, 1.0f};
        SetVector(m_hEyePos, eyeWorld);
        if (m_hEyePosObj != nullptr)
        {
            inverseWorld.Inverse(worldMatrix);
            const P3f local = qmTransformPoint(eye, inverseWorld);
            const float eyeObject[4] = {local.x, local.y, local.z, 1.0f};
            SetVector(m_hEyePosObj, eyeObject);
        }
    }
}

void shdFXShader::SetFog(pfEffectHandle fogHandle1, pfEffectHandle fogHandle2)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return;
    dispDev& dev = engine->GetDispDev();
    const qgFog* records[2] = {&dev.GetFog(), &dev.GetEffectFog()};
    const pfEffectHandle handles[2] = {fogHandle1, fogHandle2};
    // Record 0 goes with the first handle and record 1 with the second. A disabled record leaves
    // its parameter at the value set before.
    for (int i = 0; i < 2; ++i)
        if (records[i]->m_Enable)
        {
            // A fog from 10 to 60 gives 1 / 50 = 0.02; equal start and end give 0 instead of a
            // division by zero.
            const float range = records[i]->GetEnd() - records[i]->GetStart();
            SetVector(handles[i], records[i]->GetStart(), range != 0.0f ? 1.0f / range : 0.0f, records[i]->m_Density,
                      1.0f);
        }
}

uint32_t shdFXShader::SetLightArray(uint32_t maxLights, const qmMatrix& worldToObject)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Effect == nullptr || engine == nullptr || !engine->IsStarted())
        return 0;
    dispDev& dev = engine->GetDispDev();
    const uint32_t n = std::min(maxLights, dev.GetLitLightCount());
    // The four names of each light are looked up once for the effect held, not at every draw.
    static const char* const s_Members[4] = {"PosObj", "Pos", "Color", "Attn"};
    // The table grows only as far as needed: after a draw with two lights, one with four looks up
    // just lights 2 and 3. A name the effect lacks is stored as null and skipped by SetVector.
    while (m_LightHandles.size() < n)
    {
        std::array<pfEffectHandle, 4> handles;
        for (size_t m = 0; m < handles.size(); ++m)
        {
            char name[64];
            std::snprintf(name, sizeof(name), "LightArray[%u].%s", unsigned(m_LightHandles.size()), s_Members[m]);
            handles[m] = m_Effect->GetParameterByName(nullptr, name);
        }
        m_LightHandles.push_back(handles);
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        const lgtLightMdl& light = *dev.GetLitLight(i);
        const std::array<pfEffectHandle, 4>& handles = m_LightHandles[i];
        const float* p = light.GetWorldPosition();
        const P3f local = qmTransformPoint(P3f(p[0], p[1], p[2]), worldToObject);
        SetVector(handles[0], local.x, local.y, local.z, 1.0f);
        SetVector(handles[1], p[0], p[1], p[2], 1.0f);
        float colour[4];
        light.GetDiffuseValue(colour);
        SetVector(handles[2], colour);
        // Range equal to near would divide by zero, so such a light is treated like one without
        // attenuation. Near 2 and range 10 give (2, 0.125, 0, 0).
        if (light.IsUsingAttenuation() && light.GetRange() != light.GetNear())
            SetVector(handles[3], light.GetNear(), 1.0f / (light.GetRange() - light.GetNear()), 0.0f, 0.0f);
        else
            SetVector(handles[3], lgtLightMdl::MaxRange, 1.0f, 0.0f, 0.0f);
    }
    return n;
}

void shdFXShader::GetEyePosition(float* out)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    // Writes exactly three floats, zeros when there is no engine.
    for (int i = 0; i < 3; ++i)
        out[i] = engine != nullptr ? engine->GetEyePosition()[i] : 0.0f;
}

void shdFXShader::SetTextureD3D(pfEffectHandle handle, const void* deviceTexture)
{
    // Unlike SetTexture, a null texture is passed on to the effect, and the override is not told
    // of any size.
    if (m_Effect != nullptr && handle != nullptr)
        m_Effect->SetTexture(handle, deviceTexture);
}

void shdFXShader::SetVector2(pfEffectHandle handle, const float* xy)
{
    SetVector(handle, xy[0], xy[1], 0.0f, 1.0f);
}

void shdFXShader::SetPoint(pfEffectHandle handle, const float* xyz)
{
    SetVector(handle, xyz[0], xyz[1], xyz[2], 1.0f);
}

void shdFXShader::SetVectorRaw(pfEffectHandle handle, const float* xyzw)
{
    SetVector(handle, xyzw);
}

void shdFXShader::SetColor(pfEffectHandle handle, uint32_t argb)
{
    // Alpha sits in the top byte but goes last in the vector: 0x80FF0000 becomes (1, 0, 0, 0.502).
    SetVector(handle, float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
              float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f);
}

void shdFXShader::SetMatrixTranspose(pfEffectHandle handle, const float* matrix16)
{
    SetMatrix(handle, matrix16);
}
