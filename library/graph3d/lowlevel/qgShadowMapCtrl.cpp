// qgShadowMapCtrl: the path's choice, the pool of maps, the shared resources and the published settings.
#include "qgShadowMapCtrl.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgShadowMap.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpValueTypes.h"

#include <algorithm>

// Picks how shadow maps are rendered on this device and keeps the pool of maps with the one
// resource they share, a depth buffer or a colour target. A caller takes a map with GetShadowMap,
// and that map's BeginRender and EndRender call BeginShadow and EndShadow to bind and unbind the
// shared resource. ResetUsage frees the maps for the next round. When the device or the path
// changes, ReleaseResources and then RecreateResources renew the textures, while the pool and its
// sizes stay.
qkSHARED_DECLARE(qgShadowMap);

namespace {

const char* const s_PathNames[] = {"qgEShadowMapRenderingPath_FLOAT_SURFACE", "qgEShadowMapRenderingPath_DEPTH_BUFFER",
                                   "qgEShadowMapRenderingPath_NONE", nullptr};

// Not owned here: it may point to a freed set once the property manager has stopped, so
// GetPropertySet looks for it among the registered sets before returning it.
qpPropertySet<qgShadowMapCtrl>* s_Properties = nullptr;

// The engine's colour types of the two requirements.
constexpr uint32_t s_DepthTexture = 28, s_FloatTexture = 34;

} // namespace

qkDEFINE_ENUM_DESCRIPTOR(qgEShadowMapRenderingPath, "qgEShadowMapRenderingPath_", s_PathNames);

qgShadowMapCtrl::qgShadowMapCtrl(qgEngineDx& engine) : m_Engine(engine)
{
    ChoosePath();
}

// A device that offers both formats gets the depth-buffer path, and a path set earlier through
// SetRenderingPath is overwritten. The new path must be stored before RecreateResources, which
// chooses the formats by it.
void qgShadowMapCtrl::ChoosePath()
{
    ReleaseResources();
    if (m_Engine.HasTextureFormat(s_DepthTexture))
        m_Path = qgEShadowMapRenderingPath_DEPTH_BUFFER;
    else if (m_Engine.HasTextureFormat(s_FloatTexture))
        m_Path = qgEShadowMapRenderingPath_FLOAT_SURFACE;
    else
        m_Path = qgEShadowMapRenderingPath_NONE;
    RecreateResources();
}

qgShadowMapCtrl::~qgShadowMapCtrl()
{
    // This must come before Orphan: a map reaches the device through its controller, and Orphan
    // clears the map's pointers without releasing anything.
    ReleaseResources();
    // Maps still held elsewhere (by a light) outlive the controller without it.
    for (const auto& map : m_Maps)
        map->Orphan();
    m_LastMap.reset();
    m_Maps.clear();
}

bool qgShadowMapCtrl::IsPathSupported(uint32_t path) const
{
    switch (path)
    {
    case qgEShadowMapRenderingPath_FLOAT_SURFACE:
        return m_Engine.HasTextureFormat(s_FloatTexture);
    case qgEShadowMapRenderingPath_DEPTH_BUFFER:
        return m_Engine.HasTextureFormat(s_DepthTexture);
    // NONE lands here as well, so SetRenderingPath cannot be used to turn shadows off; SetEnabled
    // is there for that.
    default:
        qkREPORT(qkERR_ASSERT, "an unknown rendering path was asked.");
        return false;
    }
}

bool qgShadowMapCtrl::IsEnabled() const
{
    return m_Path != qgEShadowMapRenderingPath_NONE && m_Enabled && m_Engine.IsStarted();
}

void qgShadowMapCtrl::SetRenderingPath(qgEShadowMapRenderingPath path)
{
    if (!IsPathSupported(path))
        return;
    // Do not change the path between BeginShadow and EndShadow: EndShadow decides by m_Path what
    // to pop and would restore the wrong target.
    m_Path = path;
    ReleaseResources();
    RecreateResources();
}

boost::shared_ptr<qgShadowMap> qgShadowMapCtrl::GetShadowMap(uint32_t width, uint32_t height)
{
    // The first pass looks for a free map of exactly this size; if there is none, one is added and
    // the second pass finds and marks it. With two 1024 x 1024 maps in use, a third request grows
    // the pool to three. The map returned may have no texture, and its BeginRender then returns
    // false.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        for (const auto& map : m_Maps)
            if (!map->IsInUse() && map->GetSize() == std::pair<uint32_t, uint32_t>(width, height))
            {
                map->SetInUse(true);
                return map;
            }
        AddShadowMap(width, height);
    }
    return boost::shared_ptr<qgShadowMap>();
}

boost::shared_ptr<qgShadowMap> qgShadowMapCtrl::AddShadowMap(uint32_t width, uint32_t height)
{
    boost::shared_ptr<qgShadowMap> map = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgShadowMap, *this);
    if (!map)
        return map;
    map->SetSize(width, height);
    m_Maps.push_back(map);
    // The shared resource keeps the larger size of each side, so that every map of the pool fits it.
    if (m_SharedWidth < width || m_SharedHeight < height)
    {
        // After maps of 1024 x 512 and 512 x 2048 the shared size is 1024 x 2048. Growing releases
        // the old resource, so take no new map while another is being drawn.
        m_SharedWidth = std::max(m_SharedWidth, width);
        m_SharedHeight = std::max(m_SharedHeight, height);
        MakeSharedResource();
    }
    return map;
}

void qgShadowMapCtrl::ResetUsage()
{
    for (const auto& map : m_Maps)
        map->SetInUse(false);
}

void qgShadowMapCtrl::MakeSharedResource()
{
    // If the creation below fails, the pointer stays null and BeginShadow refuses to start; the
    // shared size is kept, so RecreateResources can try again.
    ReleaseSharedResource();
    if (!m_Engine.IsStarted() || m_SharedWidth == 0 || m_SharedHeight == 0)
        return;
    pfRenderDevice& device = m_Engine.GetDevice();
    if (m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE)
    {
        if (device.CreateDepthStencilSurface(m_SharedWidth, m_SharedHeight, pfD3DFMT_D24X8, 0, 0, true,
                                             m_SharedDepth) != pfD3D_OK)
            m_SharedDepth = nullptr;
    }
    else if (device.CreateTexture(m_SharedWidth, m_SharedHeight, 1, pfD3DUSAGE_RENDERTARGET, pfD3DFMT_A8R8G8B8,
                                  m_SharedColour) != pfD3D_OK)
        m_SharedColour = nullptr;
}

void qgShadowMapCtrl::ReleaseSharedResource()
{
    if (m_Engine.IsStarted())
    {
        if (m_SharedDepth != nullptr)
            m_Engine.GetDevice().ReleaseSurface(m_SharedDepth);
        if (m_SharedColour != nullptr)
            m_Engine.GetDevice().ReleaseTexture(m_SharedColour);
    }
    m_SharedDepth = nullptr;
    m_SharedColour = nullptr;
}

// A true result has pushed exactly one target and a false one none, so EndShadow may follow only a
// true result.
bool qgShadowMapCtrl::BeginShadow()
{
    if (!m_Engine.IsStarted())
        return false;
    dispDev& wrapper = m_Engine.GetDispDev();
    pfRenderDevice& device = m_Engine.GetDevice();
    if (m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE)
    {
        if (m_SharedDepth == nullptr)
            return false;
        wrapper.PushDepthStencil();
        device.SetDepthStencilSurface(m_SharedDepth);
        device.Clear(0, nullptr, pfD3DCLEAR_ZBUFFER, 0, 1.0f, 0);
        return true;
    }
    if (m_SharedColour == nullptr || m_SharedColour->GetSurfaceLevel(0) == nullptr)
        return false;
    wrapper.PushRenderTarget(0);
    device.SetRenderTarget(0, m_SharedColour->GetSurfaceLevel(0));
    return true;
}

void qgShadowMapCtrl::EndShadow()
{
    if (!m_Engine.IsStarted())
        return;
    if (m_Path == qgEShadowMapRenderingPath_FLOAT_SURFACE)
        m_Engine.GetDispDev().PopDepthStencil();
    else
        m_Engine.GetDispDev().PopRenderTarget(0);
}

void qgShadowMapCtrl::ReleaseResources()
{
    ReleaseSharedResource();
    for (const auto& map : m_Maps)
        map->ReleaseResources();
    // m_LastMap is kept, so that RecreateResources can read the same map's new texture once Create
    // has made it.
    m_LastTexture = nullptr;
}

void qgShadowMapCtrl::RecreateResources()
{
    if (m_SharedWidth != 0 && m_SharedHeight != 0)
        MakeSharedResource();
    for (const auto& map : m_Maps)
        map->Create();
    m_LastTexture = m_LastMap ? m_LastMap->GetTexture() : nullptr;
}

void qgShadowMapCtrl::SetLastMap(const boost::shared_ptr<qgShadowMap>& map)
{
    m_LastMap = map;
    m_LastTexture = map ? map->GetTexture() : nullptr;
}

qpPropertySet<qgShadowMapCtrl>* qgShadowMapCtrl::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<qgShadowMapCtrl>);
    set->EnsureRoot();
    // The path is written through a setter because a change must remake the resources; the biases
    // are plain members and are written directly.
    set->AddProperty<qgEShadowMapRenderingPath>("Shadow/Rendering Path", &qgShadowMapCtrl::GetPathProperty,
                                                &qgShadowMapCtrl::SetPathProperty);
    set->AddProperty("Shadow/ZBias (NV)", &qgShadowMapCtrl::m_DepthBufferBias);
    set->AddProperty("Shadow/Distance Bias (ATI)", &qgShadowMapCtrl::m_DistanceBias);
    manager->RegisterClass(set);
    s_Properties = set;
    return set;
}

qpIterator qgShadowMapCtrl::GetIterator()
{
    qpPropertySet<qgShadowMapCtrl>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* qgShadowMapCtrl::FindVariable(const char* path)
{
    // One set serves the whole class, and passing this selects the controller. Without a property
    // manager, or when no property is found, the result is null.
    qpPropertySet<qgShadowMapCtrl>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}
