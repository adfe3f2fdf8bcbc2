// shdQKBuildingTextureLOD: the texture LOD block's "All" and its property table with the shared range.
#include "shdQKBuildingTextureLOD.h"

#include "qkBoost.h"
#include "qkMem.h"
#include "qpRestrictionLimit.h"
#include "qpValueTypes.h"
#include "qpVariable.h"

// Publishes the texture levels as seven integer properties held to one shared range, with "All" as
// a shortcut that overwrites the six channels. The copy goes one way: after All is set to 3 and
// Diffuse to 5, All still reads 3.
void shdQKBuildingTextureLOD::SetAll(int32_t level)
{
    m_Diffuse = m_Opacity = m_Dirt = m_Normal = m_SelfIllum = m_Specular = level;
    m_All = level;
}

void shdQKBuildingTextureLOD::DescribeProperties(qpPropertySet<shdQKBuildingTextureLOD>& set)
{
    using LOD = shdQKBuildingTextureLOD;
    // One range object for the seven properties.
    const boost::shared_ptr<qpRestriction> range =
        qkMakeShared<qpRestrictionLimit<int32_t>>(qkMEM_CAT_PROPERTIES, qkMEM_FILE, __LINE__, 0, MAX_LEVEL);
    qpProperty* const properties[] = {
        set.AddProperty<int32_t>("All", &LOD::GetAll, &LOD::SetAll, 0, ""),
        set.AddProperty("Diffuse", &LOD::m_Diffuse, 0, ""),
        set.AddProperty("Opacity", &LOD::m_Opacity, 0, ""),
        set.AddProperty("Dirt", &LOD::m_Dirt, 0, ""),
        set.AddProperty("Normal", &LOD::m_Normal, 0, ""),
        set.AddProperty("SelfIllum", &LOD::m_SelfIllum, 0, ""),
        set.AddProperty("Specular", &LOD::m_Specular, 0, ""),
    };
    // The limit of 0 to 12 belongs to the properties, not to SetAll, which stores its argument as
    // given. An entry that is null or has no variable field is passed over.
    for (qpProperty* property : properties)
        if (property != nullptr && property->GetVariableField() != nullptr)
            property->GetVariableField()->SetRestriction(range);
}
