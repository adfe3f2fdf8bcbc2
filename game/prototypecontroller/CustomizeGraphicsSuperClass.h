// CustomizeGraphicsSuperClass: the catalogue and the templates of the customizable graphics of buildings.
#pragma once

#include "ClassRegisterStringValue.h"
#include "CustomizeRepro.h"
#include "qkRandom.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>

class CustomizeCategory;
class CustomizeInstance;
class proPrototype;
class qkStreamIO;
class sgGraphEngine;

// Holds the catalogue (categories of named lists of prototype names) and the templates keyed by graphic
// name, which placed buildings draw their extra graphics from, and reads and writes both files. Picks and
// chances are drawn from the project's 15-bit generator: the process-wide stream unless a stream of the
// caller's is given, so that a test places the same graphics from the same seed.
class CustomizeGraphicsSuperClass
{
public:
    static constexpr const char* TEMPLATE_FILE = "..\\data\\customGraphicsTemplate.cg";
    static constexpr const char* CATEGORY_FILE = "..\\data\\customGraphicsCategory.cat";
    // The culture index of a graphic name that begins with no culture word.
    static constexpr int32_t NO_CULTURE = 6;

    CustomizeGraphicsSuperClass();
    virtual ~CustomizeGraphicsSuperClass();
    CustomizeGraphicsSuperClass(const CustomizeGraphicsSuperClass&) = delete;
    CustomizeGraphicsSuperClass& operator=(const CustomizeGraphicsSuperClass&) = delete;

    // The one instance its creator published, or null.
    static CustomizeGraphicsSuperClass* Get();
    static void Publish(CustomizeGraphicsSuperClass* instance);

    // Reads the template file, then the category file; a missing file is skipped silently, a damaged one is
    // reported and leaves what was held before. Elements that the catalogue cannot supply are dropped.
    void Load();
    // Writes both files; a file that may not be written (a missing one may be created) is reported and
    // stops the save, the template file first.
    bool Save();

    // The file forms, on any stream. Reading replaces the content only when the whole file was read. The
    // templates' form is CustomizeTemplateFile's, which the building-pack importer writes too.
    bool ReadTemplates(qkStreamIO& stream);
    bool ReadCategories(qkStreamIO& stream);
    void WriteTemplates(qkStreamIO& stream);
    void WriteCategories(qkStreamIO& stream);
    // Drops, with a report, every template element whose category or list vector is empty, whose two vectors
    // differ in length, or one of whose pairs names no list of the catalogue.
    void DropUnsuppliedElements();

    CustomizeRepro* FindGraphic(const qkString& name) const;
    // Replaces (and deletes) a template of the same name; true when inserted. The map owns the template.
    bool AddGraphic(const qkString& name, CustomizeRepro* repro);
    bool RemoveGraphic(const qkString& name);
    void ListGraphicNames(qkVString& out) const;
    uint32_t GetGraphicCount() const { return m_Templates.GetCount(); }

    // Null when a category of that name exists (without regard to case).
    CustomizeCategory* AddCategory(const qkString& name);
    bool HasCategory(const qkString& name) const;
    uint32_t GetCategoryCount() const { return static_cast<uint32_t>(m_Categories.size()); }
    CustomizeCategory* GetCategory(int32_t index) const;

    // A prototype drawn from the list of the category, unless the chance draw says no; null for an empty or
    // missing list.
    proPrototype* PickPrototype(int32_t category, int32_t list, int32_t chance);
    // One draw (0 to qkRAND_MAX) of the generator the picks use.
    int32_t Rand() { return m_Random->Next(); }
    // The stream the picks draw from; null goes back to the process-wide stream. The caller keeps it alive.
    void SetRandom(qkRandom* random) { m_Random = random != nullptr ? random : &qkGetRandom(); }

    // The instances of the placed buildings: entities register and unregister their own; clearing (and the
    // destructor) deletes every instance still registered. An instance is registered once at most.
    void RegisterInstance(CustomizeInstance* instance);
    void UnregisterInstance(CustomizeInstance* instance);
    // Whether the instance is registered (compared by address only, so that any pointer may be asked about).
    bool HasInstance(const CustomizeInstance* instance) const;
    void ClearInstances();
    uint32_t GetInstanceCount() const { return static_cast<uint32_t>(m_Instances.size()); }
    // The night or day look of every part of every registered instance.
    void SetNight(sgGraphEngine& engine);
    void SetDay(sgGraphEngine& engine);
    // The motions of every registered instance advanced to the time (milliseconds), scaled by the time factor.
    void UpdateAnimations(int64_t time);

    // 0 "suit", 1 "prepy", 3 "lowlife", 2 "allam", 4 "fringe", 5 "bobo" at the start of the name, else 6.
    static int32_t CultureOfGraphicName(const qkString& name);

    uint8_t m_Preview = 0;

private:
    void DeleteCategories(qkVector<CustomizeCategory*>& categories);

    qkVector<CustomizeCategory*> m_Categories;
    ClassRegisterStringValue<CustomizeRepro> m_Templates{100};
    qkVector<CustomizeInstance*> m_Instances;
    qkRandom* m_Random = &qkGetRandom();
};
