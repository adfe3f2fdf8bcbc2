// shdQKLoader: the game shader loader's shader kinds, shared inputs, property table and batch flushes.
#include "shdQKLoader.h"

#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkMem.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpValueTypes.h"
#include "shdBank.h"
#include "shdContext.h"
#include "shdQKBridge.h"
#include "shdQKBuilding.h"
#include "shdQKCar.h"
#include "shdQKInstanceBatchList.h"
#include "shdQKMobilier.h"
#include "shdQKPeople.h"
#include "shdQKWaterReflection.h"

#include <algorithm>
#include <strings.h>

namespace {

// Creates the shader that a mesh's data name asks for and holds the inputs those shaders read
// while drawing, such as sun light, water, matrices and time. One loader at a time is registered,
// and GetShdQKLoader hands it out, falling back on a spare. Street-furniture and bridge shaders
// are built with a pointer to one of the loader's two batch lists; they queue objects there until
// FlushInstanceBatches draws them. Shared inputs therefore have to be set before the flush. A
// property set, built on first demand, exposes the settings by path.
const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Not owned. The loader constructed last takes the place of an earlier one.
shdQKLoader* s_Registered = nullptr;
// Kept between calls but returned only while the property manager still lists it.
qpPropertySet<shdQKLoader>* s_Properties = nullptr;

// The game's shader kinds in the order the loader compares them.
enum Kind
{
    BUILDING,
    CAR,
    PEOPLE,
    WATER_REFLECTION,
    MOBILIER,
    BRIDGE,
    KIND_COUNT
};
// Indexed by Kind, so names and enumerators must keep the same order. A new kind also needs its
// case in Load.
const char* const s_KindNames[KIND_COUNT] = {"QKBuilding",        "QKCar",      "QKPeople",
                                             "QKWaterReflection", "QKMobilier", "QKBridge"};

// The kind a mesh data name names, or KIND_COUNT.
uint32_t KindOf(const qkString& name)
{
    if (name.IsEmpty())
        return KIND_COUNT;
    // The whole name must match, in any letter case: "qkcar" gives CAR, while "QKCar2" gives
    // KIND_COUNT.
    for (uint32_t i = 0; i < KIND_COUNT; ++i)
        if (strcasecmp(name.c_str(), s_KindNames[i]) == 0)
            return i;
    return KIND_COUNT;
}

} // namespace

shdQKLoader::shdQKLoader() : shdLoader(nullptr)
{
    // Identity until SetGlobalMatrix is called, so a shader that reads a matrix early gets a
    // neutral transform.
    for (float* matrix : m_GlobalMatrices)
        std::copy(s_Identity, s_Identity + 16, matrix);
    s_Registered = this;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->AddDynamicTextureOwner(this);
}

shdQKLoader::~shdQKLoader()
{
    // An older loader destroyed after a newer one has registered must not unregister its
    // successor.
    if (s_Registered == this)
        s_Registered = nullptr;
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RemoveDynamicTextureOwner(this);
    m_ReflectionTexture.Set(boost::shared_ptr<qgTextureDx>());
    m_WavesBumpTexture.Set(boost::shared_ptr<qgTextureDx>());
}

shdQKLoader* shdQKLoader::GetRegistered()
{
    return s_Registered;
}

void shdQKLoader::Load(Ref& result, const qkString&, uint32_t, const shdContext* context)
{
    // The result is emptied first, so a missing context, missing mesh data or an unknown name all
    // return an empty reference.
    result.reset();
    if (context == nullptr || context->m_MeshData == nullptr)
        return;
    const uint32_t kind = KindOf(context->m_MeshData->m_Name);
    if (kind == KIND_COUNT)
        return;
    // Material and texture folder come from the bank's current state, so the bank must already be
    // at the right material. Without a bank the shader is loaded with a null material and an empty
    // folder.
    const shdBank* bank = shdBank::GetEngineBank();
    const shdStdmat* material = bank != nullptr ? bank->GetCurrentMaterial() : nullptr;
    const qkString folder = bank != nullptr ? bank->GetTextureFolder() : qkString();
    // What the shader's load reports is its own: the shader is returned either way.
    switch (kind)
    {
    case BUILDING: {
        shdQKBuilding* shader = qkNEW(qkMEM_CAT_DEFAULT, shdQKBuilding);
        shader->Load(material, "", folder, context);
        result = qkAdoptShared<shdShader>(shader);
        break;
    }
    case CAR: {
        shdQKCar* shader = qkNEW(qkMEM_CAT_DEFAULT, shdQKCar);
        shader->Load(material, context, "Data/Shader/QKCar.fx", folder);
        result = qkAdoptShared<shdShader>(shader);
        break;
    }
    case PEOPLE: {
        shdQKPeople* shader = qkNEW(qkMEM_CAT_DEFAULT, shdQKPeople);
        shader->Load(material, context, "Data/Shader/QKPeople.fx", folder);
        result = qkAdoptShared<shdShader>(shader);
        break;
    }
    case WATER_REFLECTION: {
        shdQKWaterReflection* shader = qkNEW(qkMEM_CAT_DEFAULT, shdQKWaterReflection);
        shader->Load(context);
        result = qkAdoptShared<shdShader>(shader);
        break;
    }
    case MOBILIER: {
        // The shader joins the list in its constructor and keeps the pointer. It takes its batch
        // out again when destroyed, unless the list goes first and tells it so.
        shdQKMobilier* shader = qkNEW(qkMEM_CAT_DEFAULT, shdQKMobilier, &m_StreetFurnitureBatches);
        shader->Load(material, context, folder);
        result = qkAdoptShared<shdShader>(shader);
        break;
    }
    case BRIDGE: {
        shdQKBridge* shader = qkNEW(qkMEM_CAT_DEFAULT, shdQKBridge, &m_BridgeBatches);
        shader->Load(material, context, folder);
        result = qkAdoptShared<shdShader>(shader);
        break;
    }
    default:
        break;
    }
}

bool shdQKLoader::Accepts(const qkString&)
{
    // Refuses every name, since Load decides by the mesh data's name and not by the string given
    // here.
    return false;
}

bool shdQKLoader::MustRebuild(const shdContext*)
{
    return false;
}

void shdQKLoader::OnLostDevice()
{
    // Only the reflection texture is released; the waves bump texture stays.
    m_ReflectionTexture.Set(boost::shared_ptr<qgTextureDx>());
}

qpPropertySet<shdQKLoader>* shdQKLoader::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The cached pointer is compared and not dereferenced until it is found in the manager's list.
    // If the manager no longer knows the set, a new one is built and registered.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_Properties)
            return s_Properties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<shdQKLoader>);
    set->EnsureRoot();
    DescribeProperties(*set);
    manager->RegisterClass(set);
    s_Properties = set;
    return set;
}

void shdQKLoader::DescribeProperties(qpPropertySet<shdQKLoader>& set)
{
    set.AddAggregation(shdQKSettings::GetPropertySet(), &shdQKLoader::m_Settings, "Settings");
    set.AddProperty("Mobilier/Shadow", &shdQKLoader::m_StreetFurnitureShadow, 0, "");
}

qpIterator shdQKLoader::GetIterator()
{
    qpPropertySet<shdQKLoader>* set = GetPropertySet();
    // Without a property manager there is no set, and the caller gets an empty iterator;
    // GetVariable likewise returns null, as it does for an unknown path.
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* shdQKLoader::GetVariable(const char* path)
{
    qpPropertySet<shdQKLoader>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

void shdQKLoader::GetReflectionTexture(boost::shared_ptr<qgTextureDx>& result) const
{
    result = m_ReflectionTexture.Get();
}

void shdQKLoader::GetWavesBumpTexture(boost::shared_ptr<qgTextureDx>& result) const
{
    result = m_WavesBumpTexture.Get();
}

void shdQKLoader::SetSunLight(const float direction[3], const float colour[3], const float ambient[3])
{
    // Each argument must point at three floats, as null is not checked. The values are copied, so
    // the caller's arrays may go afterwards.
    std::copy(direction, direction + 3, m_SunDirection);
    std::copy(colour, colour + 3, m_SunColor);
    std::copy(ambient, ambient + 3, m_SunAmbient);
}

void shdQKLoader::FlushInstanceBatches(qgRenderContext& context)
{
    // Street furniture is drawn before bridges. Both lists are empty afterwards, so a second flush
    // draws nothing until objects have been queued again.
    m_StreetFurnitureBatches.Flush(context);
    m_BridgeBatches.Flush(context);
}

void shdQKLoader::ClearInstanceBatches()
{
    m_StreetFurnitureBatches.Clear();
    m_BridgeBatches.Clear();
}

qgTextureDx* shdQKLoader::GetLightMap() const
{
    // The caller gets a plain pointer without a share in the texture, so it should not be kept
    // past a change of the settings.
    return m_Settings.m_LightMap.Get().get();
}

void shdQKLoader::SetTime(uint32_t milliseconds)
{
    m_Time = milliseconds;
    // The water animation runs in seconds: 2500 milliseconds become 2.5.
    m_Settings.m_Water.m_AnimationTime = float(milliseconds) * 0.001f;
}

void shdQKLoader::SetShadowMatrixProduct(const float* matrix16)
{
    // A null matrix leaves the previous product in place.
    if (matrix16 != nullptr)
        std::copy(matrix16, matrix16 + 16, m_ShadowMatrixProduct);
}

void shdQKLoader::SetWaterParameters(const float parameters[WATER_PARAMETER_COUNT])
{
    std::copy(parameters, parameters + WATER_PARAMETER_COUNT, m_WaterParameters);
}

void shdQKLoader::SetGlobalMatrix(uint32_t index, const float* matrix16)
{
    if (index < GLOBAL_MATRIX_COUNT && matrix16 != nullptr)
        std::copy(matrix16, matrix16 + 16, m_GlobalMatrices[index]);
}

const float* shdQKLoader::GetGlobalMatrix(uint32_t index) const
{
    // An index out of range yields the identity, so the result is never null; SetGlobalMatrix
    // ignores such an index.
    return index < GLOBAL_MATRIX_COUNT ? m_GlobalMatrices[index] : s_Identity;
}

shdQKLoader& GetShdQKLoader()
{
    if (s_Registered != nullptr)
        return *s_Registered;
    // Before the start-up's loader (and in runs without one) a loader of the program's own stands in; it is
    // kept to the end, so that a reference taken from it stays good.
    static shdQKLoader s_Spare;
    // The constructor registers the spare only the first time. If a later loader replaced it and
    // was then destroyed, nothing is registered and the spare is not constructed again, so it has
    // to be put back here.
    s_Registered = &s_Spare;
    return s_Spare;
}

void shdQKShaderClassRegistration()
{
    // The loader's set comes last because its description aggregates the set of shdQKSettings.
    shdQKWaterSettings::GetPropertySet();
    shdQKBuildingTextureLOD::GetPropertySet();
    shdQKSnowSettings::GetPropertySet();
    shdQKFogLayer::GetPropertySet();
    shdQKSettings::GetPropertySet();
    shdQKLoader::GetPropertySet();
}
