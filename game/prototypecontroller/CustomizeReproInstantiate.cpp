// CustomizeReproInstantiate: a template's graphics placed on a building, which needs the catalogue and the scene.
#include "CustomizeGraphicsSuperClass.h"
#include "CustomizeInstance.h"
#include "CustomizeRepro.h"
#include "CustomizeReproElement.h"

// The template record and its file form live with the core (the importer links them too); placing the graphics
// belongs to the prototypes, so this one operation of the template is defined here.
uint32_t CustomizeRepro::Instantiate(CustomizeInstance& instance, sgGraphEngine& engine, sgNode* entityGraph) const
{
    instance.Clear();
    CustomizeGraphicsSuperClass* graphics = CustomizeGraphicsSuperClass::Get();
    for (const CustomizeReproElement* element : m_Slots)
    {
        // Files of other tools may hold elements without pairs: no draw is made from an empty vector.
        if (graphics == nullptr || element == nullptr || element->m_Categories.empty() || element->m_Lists.empty())
            continue;
        const uint32_t categoryDraw = static_cast<uint32_t>(graphics->Rand());
        const int32_t category = element->m_Categories[categoryDraw % element->m_Categories.size()];
        const uint32_t listDraw = static_cast<uint32_t>(graphics->Rand());
        const int32_t list = element->m_Lists[listDraw % element->m_Lists.size()];
        instance.AddPart(engine, entityGraph, element->m_DummyName, category, list, element->m_Chance,
                         CustomizePart::KIND_TEMPLATE);
    }
    return GetSlotCount();
}
