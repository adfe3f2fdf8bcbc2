// shdFXDynRoad: the overlay effect's declaration, pass and load.
#include "shdFXDynRoad.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qkMem.h"
#include "shdFXDefines.h"
#include "shdFXRoad.h"
#include "shdPass.h"

shdFXDynRoad::~shdFXDynRoad()
{
    m_Declaration.ReleaseD3DDeclaration();
}

shdFXDynRoad* shdFXDynRoad::Create()
{
    return qkNEW(7, shdFXDynRoad);
}

// Always asks for the offsets of layer 2, so the overlay is shifted exactly as the road decals are
// and keeps its depth relative to them. The declaration and matrices are set before DoBeginPass
// starts the pass.
bool shdFXDynRoad::BeginPass(uint32_t pass)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->IsStarted())
        engine->GetDevice().SetVertexDeclaration(GetDeclaration());
    float nearOffset = 0.0f, farOffset = 0.0f;
    shdFXRoad::GetDepthOffsets(2, nearOffset, farOffset);
    shdFXRoad::SetOffsetMatrices(*this, nearOffset, farOffset);
    return DoBeginPass(pass);
}

void shdFXDynRoad::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    // A source of another class gives only its base part; this object then keeps its own
    // technique.
    if (const auto* dyn = dynamic_cast<const shdFXDynRoad*>(&other))
    {
        m_Technique = dyn->m_Technique;
        SetTechniqueHandle(m_Technique);
    }
}

bool shdFXDynRoad::LoadDyn(const char* entry)
{
    m_Declaration.Reset();
    m_Declaration.Add(2, 0);
    m_Declaration.Add(4, 10);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && engine->IsStarted())
        SetDeclaration(m_Declaration.GetD3DDeclaration());

    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(7, 1);
    // State 14 is the depth write, as in the road passes: at 0 the blended triangles leave no
    // depth that could hide what is drawn after them.
    pass->SetRenderState(14, 0);
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    // As the road passes: the segments' and the crossroads' triangles turn opposite ways.
    pass->SetRenderState(22, 1);
    AddPass(pass);

    // The texture quality is pushed and popped as the road effect does, though the overlay loads no texture.
    if (engine != nullptr)
    {
        engine->GetTextureCtrl().PushLoadOptions();
        engine->GetTextureCtrl().PopLoadOptions();
    }
    const bool loaded = shdFXShader::Load(entry, shdFXDefines(), 0);
    // The technique can be looked up only after Load has made the effect. An effect that loads but
    // lacks t0 still makes the result false.
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName("t0") : nullptr;
    if (GetEffect() != nullptr && m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    GetHandles();
    return loaded && m_Technique != nullptr;
}
