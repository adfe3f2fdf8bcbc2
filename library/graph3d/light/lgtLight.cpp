// lgtLight: the light's ids, its property template, its file loading and its shadow camera.
#include "lgtLight.h"

#include "qkBoost.h"
#include "qkFile.h"
#include "qkIsContainedName.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpValueTypes.h"

namespace {

// Every light of the process counts on from the last; the engine runs lights on the main thread only.
uint32_t s_LastUniqueId = 0;
qpPropertySet<lgtLight>* s_SceneLightProperties = nullptr;

} // namespace

uint32_t lgtLight::NextUniqueId()
{
    ++s_LastUniqueId;
    if (s_LastUniqueId == 0)
        s_LastUniqueId = 1;
    return s_LastUniqueId;
}

// The light holds the shadow map it drew by a slot of its own (the map belongs to the render engine).
template class qkSharedSlot<qgShadowMap>;

lgtLight::lgtLight() : m_UniqueId(NextUniqueId()) {}

lgtLight::lgtLight(const lgtLight& other) : lgtLightMdl(other), m_UniqueId(NextUniqueId()) {}

lgtLight& lgtLight::operator=(const lgtLight& other)
{
    lgtLightMdl::operator=(other);
    return *this;
}

lgtLight::~lgtLight() = default;

qpPropertySet<lgtLight>* lgtLight::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_SceneLightProperties)
            return s_SceneLightProperties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<lgtLight>);
    set->EnsureRoot();
    DeclareProperties(set, "Mdl/");
    manager->RegisterClass(set);
    s_SceneLightProperties = set;
    return set;
}

qpIterator lgtLight::GetIterator()
{
    qpPropertySet<lgtLight>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

qpVariable* lgtLight::FindVariable(const char* path)
{
    qpPropertySet<lgtLight>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

bool lgtLight::Load(const qkString& fileName)
{
    qkPROBASE_SCOPE("lgtLight::Load");
    bool read = false;
    {
        qkFile stream(fileName.c_str(), "rb");
        if (!stream.IsOpen())
        {
            qkREPORT(qkERR_ASSERT, "qkBool sgLight::Load(const qkString & _Filename<%s>)", fileName.c_str());
            return false;
        }
        stream.SetMode(qkSTREAM_MODE_READ);
        read = Serialize(stream);
    }
    if (!read)
        return false;
    if (HasTextureName())
    {
        // The texture lies beside the light file; a name that climbs out of that folder is not opened.
        if (!qkIsContainedName(GetTextureName().c_str()))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "lgtLight: texture name <%s> of <%s> leaves the light's folder",
                     GetTextureName().c_str(), fileName.c_str());
            return true;
        }
        qkString folder;
        qkGetDirectory(folder, fileName);
        folder.Append("/Textures/");
        LoadTexture(folder);
    }
    return true;
}
