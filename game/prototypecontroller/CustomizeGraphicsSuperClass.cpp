// CustomizeGraphicsSuperClass: the catalogue and the templates of the customizable graphics of buildings.
#include "CustomizeGraphicsSuperClass.h"

#include "CustomizeCategory.h"
#include "CustomizeInstance.h"
#include "CustomizeReproElement.h"
#include "CustomizeTemplateFile.h"
#include "pfDiskPath.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkFile.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "wdMessageCodes.h"

#include <cstring>

namespace {

// Holds the catalogue categories, the templates that refer to them by index, and the registered
// instances of placed buildings. Load reads templates and categories through memory streams, then
// drops the elements whose references the catalogue cannot meet. PickPrototype later turns such a
// category and list pair into a prototype by random draw. The night, day and animation calls are
// passed on to the registered instances. This pointer is what Publish sets and Get answers.
CustomizeGraphicsSuperClass* g_CustomizeGraphics = nullptr;

// The smallest category record: a name of one byte and the fixed words around it.
constexpr uint32_t kMinCategoryBytes = 4 + 4 + 1 + 4 + 4;

// FindGraphic, AddGraphic and RemoveGraphic pass their names through here, so "Suit_A" and
// "suit_a" reach the same template key.
qkString Lowered(const qkString& name)
{
    qkString lower = name;
    lower.MakeLower();
    return lower;
}

// A file may be written when it exists and is writable, or when it is missing and its folder is writable,
// so that a fresh data set can be saved.
bool MayWrite(const qkString& path)
{
    // For an existing file its own permission decides; the folder is asked only when the file is
    // missing.
    if (qkFileExists(path, false))
        return qkIsPathWritable(path);
    qkString folder;
    qkGetDirectory(folder, path);
    return qkIsDirectoryPath(folder) && qkIsPathWritable(folder);
}

bool WriteFile(const char* path, qkStreamBin& bytes)
{
    qkFile file;
    if (!file.Open(path, "wb"))
        return false;
    const uint32_t size = bytes.GetLength();
    // An empty stream counts as written without a Write call, since opening with "wb" has already
    // emptied the file. A short write answers false.
    const bool written = size == 0 || file.Write(bytes.GetBuffer(), 1, size) == size;
    file.Close();
    return written;
}

// Reads a whole file into memory for reading; false, silently, when the file does not exist.
bool ReadFile(const char* path, qkStreamBin& bytes)
{
    if (!qkFileExists(qkString(path), true) || !bytes.Open(path))
        return false;
    bytes.Seek(0, qkSEEK_SET);
    // The Serialize methods take their direction from the mode, so it must be set before the
    // stream is handed on.
    bytes.SetMode(qkSTREAM_MODE_READ);
    return true;
}

} // namespace

CustomizeGraphicsSuperClass::CustomizeGraphicsSuperClass() = default;

CustomizeGraphicsSuperClass::~CustomizeGraphicsSuperClass()
{
    m_Templates.Clear();
    DeleteCategories(m_Categories);
    ClearInstances();
    // Destroying an object that is not the published one leaves the published pointer alone.
    if (g_CustomizeGraphics == this)
        g_CustomizeGraphics = nullptr;
}

void CustomizeGraphicsSuperClass::RegisterInstance(CustomizeInstance* instance)
{
    // An instance registered twice would be deleted twice by ClearInstances.
    if (instance == nullptr)
        return;
    for (const CustomizeInstance* registered : m_Instances)
        if (registered == instance)
            return;
    m_Instances.push_back(instance);
}

// Only forgets the pointer. Deleting the instance is then up to the caller, as ClearInstances no
// longer reaches it.
void CustomizeGraphicsSuperClass::UnregisterInstance(CustomizeInstance* instance)
{
    for (size_t i = 0; i < m_Instances.size(); ++i)
        if (m_Instances[i] == instance)
        {
            m_Instances.erase(m_Instances.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

bool CustomizeGraphicsSuperClass::HasInstance(const CustomizeInstance* instance) const
{
    for (const CustomizeInstance* registered : m_Instances)
        if (registered == instance)
            return true;
    return false;
}

void CustomizeGraphicsSuperClass::ClearInstances()
{
    // The list is emptied before any instance is deleted, so an UnregisterInstance call made
    // during deletion finds nothing and cannot disturb this loop.
    qkVector<CustomizeInstance*> instances;
    instances.swap(m_Instances);
    for (CustomizeInstance* instance : instances)
    {
        instance->Clear();
        qkDELETE(instance);
    }
}

void CustomizeGraphicsSuperClass::SetNight(sgGraphEngine& engine)
{
    // The loop walks m_Instances itself, so nothing called from it may register or unregister an
    // instance. The same holds for SetDay and UpdateAnimations.
    for (CustomizeInstance* instance : m_Instances)
        instance->SetNight(engine);
}

void CustomizeGraphicsSuperClass::SetDay(sgGraphEngine& engine)
{
    for (CustomizeInstance* instance : m_Instances)
        instance->SetDay(engine);
}

void CustomizeGraphicsSuperClass::UpdateAnimations(int64_t time)
{
    // The time is passed on unscaled; each instance applies the time factor itself, so a caller
    // must not scale it first.
    for (CustomizeInstance* instance : m_Instances)
        instance->UpdateAnimations(time);
}

CustomizeGraphicsSuperClass* CustomizeGraphicsSuperClass::Get()
{
    return g_CustomizeGraphics;
}

// Stores the pointer without taking ownership: the object published before is not deleted, and
// null withdraws it.
void CustomizeGraphicsSuperClass::Publish(CustomizeGraphicsSuperClass* instance)
{
    g_CustomizeGraphics = instance;
}

void CustomizeGraphicsSuperClass::DeleteCategories(qkVector<CustomizeCategory*>& categories)
{
    for (CustomizeCategory* category : categories)
        if (category != nullptr)
            qkDELETE(category);
    categories.clear();
}

void CustomizeGraphicsSuperClass::Load()
{
    qkStreamBin templates;
    // A file that is missing or cannot be opened ends the condition early, so only a failed parse
    // is reported here.
    if (ReadFile(TEMPLATE_FILE, templates) && !ReadTemplates(templates))
        qkREPORT(qkERR_FAILED, "Unable to read '%s': the templates held before are kept",
                 pfDisplayPath(TEMPLATE_FILE).c_str());
    qkStreamBin categories;
    if (ReadFile(CATEGORY_FILE, categories) && !ReadCategories(categories))
        qkREPORT(qkERR_FAILED, "Unable to read '%s': the categories held before are kept",
                 pfDisplayPath(CATEGORY_FILE).c_str());
    // Must follow both reads, because elements name categories by index. It also runs when the
    // category file was skipped: with no categories held, every template element is dropped.
    DropUnsuppliedElements();
}

bool CustomizeGraphicsSuperClass::ReadTemplates(qkStreamIO& stream)
{
    return CustomizeTemplateFile::Read(stream, m_Templates);
}

bool CustomizeGraphicsSuperClass::ReadCategories(qkStreamIO& stream)
{
    uint32_t count = 0;
    if (stream.Read(&count, 4, 1) != 1)
        return false;
    // A record takes at least 17 bytes, so with 40 bytes left a count of 3 is refused before
    // anything is allocated.
    if (count > stream.GetRemaining() / kMinCategoryBytes)
    {
        qkREPORT(qkERR_FAILED, "Customization categories: %u categories do not fit in the file", count);
        return false;
    }
    qkVector<CustomizeCategory*> read;
    for (uint32_t i = 0; i < count; ++i)
    {
        CustomizeCategory* category = qkNEW(qkMEM_CAT_DEFAULT, CustomizeCategory);
        // Stored before it is read, so that DeleteCategories also frees the half-read category on
        // failure.
        read.push_back(category);
        if (!category->Serialize(stream))
        {
            DeleteCategories(read);
            return false;
        }
    }
    // After the swap the local vector holds the old categories, which the next line deletes.
    // Pointers obtained earlier from GetCategory are then invalid.
    m_Categories.swap(read);
    DeleteCategories(read);
    return true;
}

void CustomizeGraphicsSuperClass::DropUnsuppliedElements()
{
    m_Templates.ForEach([this](const qkString& name, CustomizeRepro* repro) {
        for (uint32_t slot = 0; slot < repro->GetSlotCount(); ++slot)
        {
            const CustomizeReproElement* element = repro->GetElement(slot);
            if (element == nullptr)
                continue;
            // The two vectors are read in pairs: categories {0, 2} with lists {1, 5} need list 1
            // in category 0 and list 5 in category 2. One bad pair condemns the whole element. An
            // existing list without items still counts as supplied.
            bool supplied = !element->m_Categories.empty() && element->m_Categories.size() == element->m_Lists.size();
            for (size_t i = 0; supplied && i < element->m_Categories.size(); ++i)
            {
                const CustomizeCategory* category = GetCategory(element->m_Categories[i]);
                supplied = category != nullptr && category->GetItems(element->m_Lists[i]) != nullptr;
            }
            if (!supplied)
            {
                // Reported before the deletion, because the message reads the element's dummy
                // name.
                qkREPORT(qkERR_FAILED,
                         "Customization template '%s': the element of dummy '%s' names no list of the "
                         "catalogue and is dropped",
                         name.c_str(), element->m_DummyName.c_str());
                repro->DeleteElement(slot);
            }
        }
    });
}

void CustomizeGraphicsSuperClass::WriteTemplates(qkStreamIO& stream)
{
    CustomizeTemplateFile::Write(stream, m_Templates, false);
}

void CustomizeGraphicsSuperClass::WriteCategories(qkStreamIO& stream)
{
    // Each category's Serialize follows the stream's mode. The count goes first, as ReadCategories
    // expects.
    stream.SetMode(qkSTREAM_MODE_WRITE);
    uint32_t count = GetCategoryCount();
    stream.Write(&count, 4, 1);
    for (CustomizeCategory* category : m_Categories)
        category->Serialize(stream);
}

bool CustomizeGraphicsSuperClass::Save()
{
    if (!MayWrite(qkString(TEMPLATE_FILE)))
    {
        qkREPORT(qkERR_FAILED, "Unable to save '%s'.\nFile is write-protected", pfDisplayPath(TEMPLATE_FILE).c_str());
        return false;
    }
    qkStreamBin templates;
    // The content is composed in memory before WriteFile opens, and thereby empties, the file on
    // disk.
    WriteTemplates(templates);
    if (!WriteFile(TEMPLATE_FILE, templates))
    {
        qkREPORT(qkERR_FAILED, "Unable to save '%s'", pfDisplayPath(TEMPLATE_FILE).c_str());
        return false;
    }
    // From here on the template file is already written, so a false answer does not mean that
    // nothing was saved.
    if (!MayWrite(qkString(CATEGORY_FILE)))
    {
        qkREPORT(qkERR_FAILED, "Unable to save '%s'.\nFile is write-protected", pfDisplayPath(CATEGORY_FILE).c_str());
        return false;
    }
    qkStreamBin categories;
    WriteCategories(categories);
    if (!WriteFile(CATEGORY_FILE, categories))
    {
        qkREPORT(qkERR_FAILED, "Unable to save '%s'", pfDisplayPath(CATEGORY_FILE).c_str());
        return false;
    }
    return true;
}

CustomizeRepro* CustomizeGraphicsSuperClass::FindGraphic(const qkString& name) const
{
    return m_Templates.Find(Lowered(name));
}

bool CustomizeGraphicsSuperClass::AddGraphic(const qkString& name, CustomizeRepro* repro)
{
    const qkString key = Lowered(name);
    // The old template is deleted before the insertion, so the caller must not pass the very
    // template already stored under this name.
    if (CustomizeRepro* old = m_Templates.Remove(key))
        qkDELETE(old);
    return m_Templates.Insert(key, repro);
}

bool CustomizeGraphicsSuperClass::RemoveGraphic(const qkString& name)
{
    CustomizeRepro* removed = m_Templates.Remove(Lowered(name));
    if (removed == nullptr)
        return false;
    // The template is already out of the map, so the names listed are those that remain.
    m_Templates.ForEach([](const qkString& key, CustomizeRepro*) { qkREPORT(wdMSG_INFO, "--> %s", key.c_str()); });
    qkDELETE(removed);
    return true;
}

void CustomizeGraphicsSuperClass::ListGraphicNames(qkVString& out) const
{
    m_Templates.ForEach([&out](const qkString& key, CustomizeRepro*) { out.push_back(key); });
}

bool CustomizeGraphicsSuperClass::HasCategory(const qkString& name) const
{
    for (const CustomizeCategory* category : m_Categories)
        if (category->m_Name == name)
            return true;
    return false;
}

CustomizeCategory* CustomizeGraphicsSuperClass::AddCategory(const qkString& name)
{
    if (HasCategory(name))
        return nullptr;
    CustomizeCategory* category = qkNEW(qkMEM_CAT_DEFAULT, CustomizeCategory);
    category->m_Number = static_cast<int32_t>(m_Categories.size()) - 1;
    category->m_Name = name;
    m_Categories.push_back(category);
    return category;
}

CustomizeCategory* CustomizeGraphicsSuperClass::GetCategory(int32_t index) const
{
    // The index is the position in m_Categories, not m_Number; template elements and saved parts
    // rely on that order.
    return index >= 0 && static_cast<uint32_t>(index) < m_Categories.size() ? m_Categories[static_cast<uint32_t>(index)]
                                                                            : nullptr;
}

proPrototype* CustomizeGraphicsSuperClass::PickPrototype(int32_t category, int32_t list, int32_t chance)
{
    const CustomizeCategory* owner = GetCategory(category);
    const qkVString* items = owner != nullptr ? owner->GetItems(list) : nullptr;
    if (items == nullptr || items->empty())
        return nullptr;
    // Both draws are taken before the chance is tested, so a refusal uses up as much of the random
    // stream as a pick. An empty or missing list uses none.
    const int32_t r1 = Rand();
    // Truncated to 0 to 100, with 100 only for a draw of qkRAND_MAX. A draw just over half gives
    // 50, which passes a chance of 50 but not 49. A chance of 100 never refuses, and 0 still
    // passes when the percent is 0.
    const int32_t percent = static_cast<int32_t>(static_cast<float>(Rand()) / static_cast<float>(qkRAND_MAX) * 100.0f);
    if (chance < percent)
        return nullptr;
    // The first draw wraps around the list: 10 with 4 items takes index 2. A name that finds no
    // prototype must be expected, and AddPart tests for null.
    return proFindPrototype((*items)[static_cast<uint32_t>(r1) % items->size()].c_str());
}

int32_t CustomizeGraphicsSuperClass::CultureOfGraphicName(const qkString& name)
{
    // Each row carries its own index, so the row order need not follow the numbers. No word begins
    // another, so at most one row matches.
    static const struct
    {
        const char* m_Word;
        int32_t m_Culture;
    } kCultures[] = {{"suit", 0}, {"prepy", 1}, {"lowlife", 3}, {"allam", 2}, {"fringe", 4}, {"bobo", 5}};
    const qkString lower = Lowered(name);
    // Only the start of the name counts: "Suit_Lamp" gives 0, while "mysuit" and an empty name
    // give NO_CULTURE. CustomizeInstance uses the result to mark culture parts and to ask for
    // their citizen count.
    for (const auto& culture : kCultures)
        if (std::strncmp(lower.c_str(), culture.m_Word, std::strlen(culture.m_Word)) == 0)
            return culture.m_Culture;
    return NO_CULTURE;
}
