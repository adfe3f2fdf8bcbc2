// genModuleSound: the situation block, the property set and the sound configuration file.
#include "genModuleSound.h"

#include "genListener.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "qkXML.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpTreePropertySet.h"
#include "qsSoundDatabase.h"
#include "qsSoundEngine.h"

#include <vector>

namespace {

// The class's table while the property manager that owns it lives.
class SoundModuleTable : public qpPropertySet<genModuleSound>
{
public:
    // The constructor publishes the table in s_Current, where GetPropertyTable looks first, so the
    // properties are built once and not at every call.
    SoundModuleTable() { s_Current = this; }
    ~SoundModuleTable() override
    {
        // Only the table that is current clears the pointer; a newer one that has replaced it
        // stays published.
        if (s_Current == this)
            s_Current = nullptr;
    }
    static inline SoundModuleTable* s_Current = nullptr;
};

// Moves one fixed-size value in the direction of the stream's mode. The raw bytes go through, so
// the type of the variable passed decides the size in the block.
template <typename T> bool Transfer(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

// A qkString as the streams keep it: a 32-bit count of its length + 1, the characters and the terminator. A
// read title is at most the longest title the block takes.
bool TransferTitle(qkStreamIO& stream, qkString& title, uint32_t maximum)
{
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        // The terminator is counted, so an empty title is written as the count 1 and one zero
        // byte.
        uint32_t count = title.GetLength() + 1;
        return Transfer(stream, count) && stream.Serialize(const_cast<char*>(title.c_str()), 1, count) == count;
    }
    uint32_t count = 0;
    // The count is checked against the limit and the bytes left before the buffer is allocated, so
    // a damaged count cannot ask for a huge one. With a maximum of 255, counts from 1 to 256 pass.
    if (!Transfer(stream, count) || count == 0 || count > maximum + 1 || count > stream.GetRemaining())
        return false;
    std::vector<char> text(count);
    // A final zero is required because the qkString below is built from a bare pointer and would
    // otherwise read past the buffer.
    if (stream.Serialize(text.data(), 1, count) != count || text[count - 1] != '\0')
        return false;
    title = qkString(text.data());
    // Refuses a zero inside the text: a count of 6 holding "ab", a zero, "cd" and a zero gives a
    // length of 2, not 5.
    return title.GetLength() == count - 1;
}

} // namespace

// The block is the version, then for version 1 the category and the title, then two integers and a
// byte. Reading and writing share this one sequence, so a change of order or size changes both.
bool genModuleSound::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    int32_t version = 1;
    if (!Transfer(stream, version))
        return false;
    if (version != 0 && version != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "genModuleSound: sound block of version %d refused", version);
        return false;
    }
    // The values are read into locals and reach the members only after the last transfer has
    // succeeded. A version 0 block has no music, so the current category and title are kept.
    int32_t category = m_CurrentCategory;
    // Music chosen by a category was drawn at random from it, and a load draws again whatever title is saved:
    // the title is written only for music chosen by title, so that one situation saves to the same bytes
    // whatever the cosmetic stream drew.
    qkString title = reading || m_CurrentCategory == CATEGORY_TITLE ? m_CurrentTitle : qkString();
    if (version == 1)
    {
        // A refused block changes nothing.
        if (!Transfer(stream, category) || !TransferTitle(stream, title, MAX_TITLE_LENGTH))
        {
            qkREPORT(qkERR_CORRUPT_DATA, "genModuleSound: the sound block's music is damaged; it is not read");
            return false;
        }
    }
    // These nine bytes are written as zeros and ignored on reading, but they must be transferred
    // so that the stream stands at the end of the block.
    int32_t unused[2] = {0, 0};
    uint8_t flag = 0;
    if (!Transfer(stream, unused[0]) || !Transfer(stream, unused[1]) || !Transfer(stream, flag))
        return false;
    if (reading)
    {
        qsSoundDatabase* database = m_Engine != nullptr ? m_Engine->GetDatabase() : nullptr;
        // A title the database lacks is dropped with a warning and the load goes on. Without an
        // engine or a database it cannot be checked and is kept as read.
        if (!title.IsEmpty() && database != nullptr && database->Find(title) == nullptr)
        {
            qkREPORT(qkERR_WARNING, "genModuleSound: the saved music <%s> is not in the SOUND database", title.c_str());
            title = qkString();
        }
        m_CurrentCategory = category;
        m_CurrentTitle = title;
    }
    if (m_Engine != nullptr)
    {
        // The category decides, not the title: a title is selected by name only under
        // CATEGORY_TITLE. Category 1001 with an empty title selects from 1001, while category 1000
        // with an empty title selects nothing.
        if (!m_CurrentTitle.IsEmpty())
        {
            if (m_CurrentCategory == CATEGORY_TITLE)
                SelectMusicTitle(m_CurrentTitle);
            else
                SelectMusicCategory(m_CurrentCategory);
        }
        else if (m_CurrentCategory != CATEGORY_TITLE)
            SelectMusicCategory(m_CurrentCategory);
    }
    return true;
}

qpPropertySet<genModuleSound>* genModuleSound::GetPropertyTable()
{
    if (SoundModuleTable::s_Current != nullptr)
        return SoundModuleTable::s_Current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    qpPropertySet<genListener>* listener = genListener::GetPropertyTable();
    // Both are checked before the table is allocated, so giving up here leaves nothing to free,
    // and a later call can try again.
    if (manager == nullptr || listener == nullptr)
        return nullptr;
    SoundModuleTable* table = qkNEW(qkMEM_CAT_PROPERTIES, SoundModuleTable);
    if (table == nullptr)
        return nullptr;
    using C = genModuleSound;
    table->CreateRootProperty();
    // The volumes go through accessors so that setting a property runs the same setter as the
    // game's own calls; the debug flags below are bound straight to their members.
    table->AddProperty<int32_t>("Volume/Master", &C::GetMasterProperty, &C::SetMasterProperty, 0, "Volume in percent");
    table->AddProperty<int32_t>("Volume/Music", &C::GetMusicProperty, &C::SetMusicProperty, 0, "Volume in percent");
    table->AddProperty<int32_t>("Volume/InGame", &C::GetInGameProperty, &C::SetInGameProperty, 0, "Volume in percent");
    table->AddProperty<int32_t>("Volume/Interface", &C::GetInterfaceProperty, &C::SetInterfaceProperty, 0,
                                "Volume in percent");
    table->AddAggregation(listener, &C::m_Listener, "Listener");
    table->AddProperty("Debug/Sounds", &C::m_ShowSounds, 0, "Show sound infos");
    table->AddProperty("Debug/Sound_Range_Min", &C::m_ShowRangeMin, 0, "Show sound range min");
    table->AddProperty("Debug/Sound_Range_Max", &C::m_ShowRangeMax, 0, "Show sound range max");
    manager->RegisterClass(table);
    return table;
}

qpIterator genModuleSound::GetIterator()
{
    qpPropertySet<genModuleSound>* table = GetPropertyTable();
    // Without a table the iterator is a default one, which LoadConfig and SaveConfig detect with
    // IsValid.
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

qpVariable* genModuleSound::FindVariable(const char* path)
{
    qpPropertySet<genModuleSound>* table = GetPropertyTable();
    qpProperty* property = table != nullptr ? table->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

bool genModuleSound::LoadConfig(const char* path)
{
    qkXML document;
    if (!document.XML_InitFromFile(path))
        return false;
    qpIterator iterator = GetIterator();
    return iterator.IsValid() && qpTreePropertySet::SerializeXML(iterator, document, 0);
}

bool genModuleSound::SaveConfig(const char* path)
{
    qkXML document;
    qpIterator iterator = GetIterator();
    // The chain stops at the first failure, so the file is written only once the whole tree has
    // been put into the document.
    return iterator.IsValid() && qpTreePropertySet::SerializeXML(iterator, document, 2) && document.XML_SaveAs(path);
}
