// fxLayer: the layer's buffer and shader, its base pass states and its draw.
#include "fxLayer.h"

#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "shdPass.h"
#include "shdShader.h"

qkSHARED_DECLARE(shdPass);
qkSHARED_DECLARE(shdShader);

fxLayer::fxLayer() = default;

fxLayer::~fxLayer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && m_Buffer)
        engine->GetVBCtrl().Destroy(m_Buffer);
}

bool fxLayer::CreateBase(const qgVBDeclaration& declaration)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    m_Buffer = engine->GetVBCtrl().CreateVBFromDeclaration(4, qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY,
                                                           declaration, pfD3DPT_TRIANGLEFAN);
    if (!m_Buffer)
        return false;
    // A buffer is made locked: the quad is written at each FillQuad.
    m_Buffer->Unlock();
    m_Shader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    if (!m_Shader || !pass)
        return false;
    SetupPass(*pass);
    m_Shader->AddPass(pass);
    return true;
}

void fxLayer::SetupPass(shdPass& pass)
{
    pass.SetRenderState(pfD3DRS_ZENABLE, 0);
    pass.SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    pass.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
}

void fxLayer::BeginDraw()
{
    if (m_Shader)
        m_Shader->RenderPass(0);
}

void fxLayer::Draw()
{
    if (!m_Buffer)
        return;
    m_Buffer->Activate(0);
    m_Buffer->Draw(0, 2);
}
