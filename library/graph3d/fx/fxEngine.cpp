// fxEngine: the pool's requests, the effects it makes and owns, the float clear and device loss and reset.
#include "fxEngine.h"

#include "fxBlur.h"
#include "fxClearFloatSurface.h"
#include "fxGrayScaleTint.h"
#include "fxGrayscaleToNormalMap.h"
#include "fxHLSL.h"
#include "fxLayer.h"
#include "fxLuminanceBlur.h"
#include "fxMotionBlur.h"
#include "fxRenderTarget.h"
#include "fxStreaks.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "qkFileSystem.h"
#include "qkMem.h"

// Lends out render targets from a shared pool and owns the effects that draw with them. A request
// searches the pool for a free match and creates a target only when none fits; the in-use flag on
// the target is the sole record of lending. The render engine creates this object through a
// registered maker, and the constructor registers it in turn for device loss and reset. Those
// callbacks then walk the same pool, so lent and free targets are treated alike.
qkSHARED_DECLARE(fxRenderTarget);
qkSHARED_DECLARE(fxGrayscaleToNormalMap);
qkSHARED_DECLARE(fxClearFloatSurface);
qkSHARED_DECLARE(fxMotionBlur);

namespace {

// The object is returned as its listener base; the static casts in ClearFloat and Get rely on the
// engine holding an fxEngine.
qgDeviceListener* MakeForEngine()
{
    return qkNEW(qkMEM_CAT_DEFAULT, fxEngine);
}

// Reads four floats from the colour. They stay set in the clear effect, so a later
// ClearFloatSurface without a new colour uses them again.
void ClearFloat(qgDeviceListener& effects, const float* colour)
{
    fxEngine& engine = static_cast<fxEngine&>(effects);
    engine.SetFloatClearColor(colour[0], colour[1], colour[2], colour[3]);
    engine.ClearFloatSurface();
}

// Loading this library gives the render engine its post-effect engine.
[[maybe_unused]] const bool s_Installed = (fxEngine::Install(), true);

} // namespace

// Only registers the two functions; no post-effect engine is made here.
void fxEngine::Install()
{
    qgEngineDx::SetFXEngineMaker(MakeForEngine, ClearFloat);
}

fxEngine* fxEngine::Get()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? static_cast<fxEngine*>(engine->GetFXEngine()) : nullptr;
}

fxEngine::fxEngine()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr)
    {
        engine->AddDynamicTextureOwner(this);
        // Remembered so that the destructor unregisters only an object that was registered.
        m_Listening = true;
    }
    // The five fixed-function layers, initialised in their order once the device is there; then the motion
    // blur, the normal-map effect (initialised at once) and the float clear.
    const bool started = engine != nullptr && engine->IsStarted();
    m_Layer = qkNEW(qkMEM_CAT_DEFAULT, fxLayer);
    m_Blur = qkNEW(qkMEM_CAT_DEFAULT, fxBlur);
    m_LuminanceBlur = qkNEW(qkMEM_CAT_DEFAULT, fxLuminanceBlur);
    m_Streaks = qkNEW(qkMEM_CAT_DEFAULT, fxStreaks);
    m_GrayScaleTint = qkNEW(qkMEM_CAT_DEFAULT, fxGrayScaleTint);
    // The list is what owns the layers. The named members are second pointers to the same objects
    // and must not be deleted on their own.
    m_Effects = {m_Layer, m_Blur, m_LuminanceBlur, m_Streaks, m_GrayScaleTint};
    // Before the device has started the layers exist but are not initialised here.
    if (started)
        for (fxLayer* effect : m_Effects)
            effect->Init();
    m_MotionBlur = qkSHARED_NEW(qkMEM_CAT_DEFAULT, fxMotionBlur, this);
    m_NormalMap = qkSHARED_NEW(qkMEM_CAT_DEFAULT, fxGrayscaleToNormalMap);
    if (m_NormalMap && started)
        m_NormalMap->Init();
    m_ClearFloatSurface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, fxClearFloatSurface);
}

fxEngine::~fxEngine()
{
    // Deletes the five built-in layers and those that joined through AddEffect in one pass. The
    // named pointers are only cleared afterwards, since a delete through them would be a second
    // one.
    for (fxLayer*& effect : m_Effects)
    {
        qkDELETE(effect);
        effect = nullptr;
    }
    m_Effects.clear();
    m_Layer = nullptr;
    m_Blur = nullptr;
    m_LuminanceBlur = nullptr;
    m_Streaks = nullptr;
    m_GrayScaleTint = nullptr;
    m_ClearFloatSurface.reset();
    m_NormalMap.reset();
    m_MotionBlur.reset();
    m_HLSLEffects.clear();
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Listening && engine != nullptr)
        engine->RemoveDynamicTextureOwner(this);
    // The pool is emptied last, after the effects are gone and the listener is removed, so that no
    // device callback walks it meanwhile.
    m_Pool.clear();
}

boost::shared_ptr<fxRenderTarget> fxEngine::GetRenderTarget(std::pair<uint32_t, uint32_t> size, uint32_t format,
                                                            bool withDepth, bool withStencil)
{
    // Every property must match exactly. A free 256 by 256 target without depth does not serve a
    // request for the same size with depth; that request adds a second target to the pool.
    for (const auto& target : m_Pool)
        if (!target->IsInUse() && target->GetSize() == size && target->HasDepth() == withDepth &&
            target->HasStencil() == withStencil && target->GetFormat() == format)
        {
            target->SetInUse(true);
            return target;
        }
    boost::shared_ptr<fxRenderTarget> target = CreateRenderTarget(size, format, withDepth, withStencil);
    if (target)
        target->SetInUse(true);
    return target;
}

boost::shared_ptr<fxRenderTarget> fxEngine::GetScaledRenderTarget(float scale, uint32_t format, bool withDepth,
                                                                  bool withStencil)
{
    // The scale is compared exactly and the pixel size is not looked at: a request for 0.25 takes
    // only a target whose scale is 0.25, whatever size that now gives.
    for (const auto& target : m_Pool)
        if (!target->IsInUse() && target->GetScale() == scale && target->HasDepth() == withDepth &&
            target->HasStencil() == withStencil && target->GetFormat() == format)
        {
            target->SetInUse(true);
            return target;
        }
    boost::shared_ptr<fxRenderTarget> target = CreateScaledRenderTarget(scale, format, withDepth, withStencil);
    if (target)
        target->SetInUse(true);
    return target;
}

boost::shared_ptr<fxRenderTarget> fxEngine::CreateRenderTarget(std::pair<uint32_t, uint32_t> size, uint32_t format,
                                                               bool withDepth, bool withStencil)
{
    boost::shared_ptr<fxRenderTarget> target = qkSHARED_NEW(qkMEM_CAT_DEFAULT, fxRenderTarget);
    if (!target)
        return target;
    target->Create(size, format, withDepth, withStencil);
    // Pool and caller share the same object, so the in-use flag set on the returned pointer is
    // what later searches see.
    m_Pool.push_back(target);
    return target;
}

boost::shared_ptr<fxRenderTarget> fxEngine::CreateScaledRenderTarget(float scale, uint32_t format, bool withDepth,
                                                                     bool withStencil)
{
    boost::shared_ptr<fxRenderTarget> target = qkSHARED_NEW(qkMEM_CAT_DEFAULT, fxRenderTarget);
    if (!target)
        return target;
    target->CreateScaled(scale, format, withDepth, withStencil);
    m_Pool.push_back(target);
    return target;
}

void fxEngine::ReleaseRenderTarget(const boost::shared_ptr<fxRenderTarget>& target)
{
    for (auto it = m_Pool.begin(); it != m_Pool.end(); ++it)
        if (*it == target)
        {
            // Erasing invalidates the iterator, so the function leaves at once. The target itself
            // lives on while another shared pointer holds it.
            m_Pool.erase(it);
            return;
        }
}

// Only the flags change; the textures and pool entries stay for reuse. A borrower still drawing
// with its target could then share it with the next request, so call this when all borrowing is
// over.
void fxEngine::ReleaseAll()
{
    for (const auto& target : m_Pool)
        target->SetFree();
}

void fxEngine::ConvertGrayscaleToNormalMap(const boost::shared_ptr<fxRenderTarget>& destination,
                                           const boost::shared_ptr<fxRenderTarget>& source)
{
    if (m_NormalMap && destination && source)
        m_NormalMap->Convert(destination, source);
}

void fxEngine::SetFloatClearColor(float r, float g, float b, float a)
{
    if (m_ClearFloatSurface)
        m_ClearFloatSurface->SetClearColor(r, g, b, a);
}

void fxEngine::ClearFloatSurface()
{
    if (m_ClearFloatSurface)
        m_ClearFloatSurface->Render(nullptr);
}

void fxEngine::AddEffect(fxLayer* effect)
{
    if (effect == nullptr)
        return;
    // From here the engine owns the layer and deletes it in its destructor, so the caller must not
    // delete it or add it twice.
    effect->Init();
    m_Effects.push_back(effect);
}

void fxEngine::AddHLSLEffect(const boost::shared_ptr<fxHLSL>& effect)
{
    if (effect)
        m_HLSLEffects.push_back(effect);
}

// Direct3D 9 cannot reset a device while default-pool resources such as render targets exist. The
// target objects stay in the pool, so pointers held by borrowers remain valid until the textures
// are made again.
void fxEngine::OnLostDevice()
{
    for (const auto& target : m_Pool)
        target->ReleaseTexture();
}

void fxEngine::OnResetDevice()
{
    for (const auto& target : m_Pool)
        target->Recreate();
}
