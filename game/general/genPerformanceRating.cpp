// genPerformanceRating: the rating record's properties, its file and the rule that it is met.
#include "genPerformanceRating.h"

#include "qkBenchmark.h"
#include "qkFileSystem.h"
#include "qkXML.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpTreePropertySet.h"

namespace {

// The class's table while the property manager that owns it lives.
class RatingTable : public qpPropertySet<genPerformanceRating>
{
public:
    // The constructor records the table, so later GetPropertyTable calls find it and do not
    // register the class twice.
    RatingTable() { s_Current = this; }
    ~RatingTable() override
    {
        // Once the manager deletes the table the pointer is cleared, and the next request builds a
        // new one instead of using a dead one.
        if (s_Current == this)
            s_Current = nullptr;
    }
    static inline RatingTable* s_Current = nullptr;
};

} // namespace

// Builds the table on first use and gives it to the manager. The result is null without a manager,
// and Load and Save then return false.
qpPropertySet<genPerformanceRating>* genPerformanceRating::GetPropertyTable()
{
    if (RatingTable::s_Current != nullptr)
        return RatingTable::s_Current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    RatingTable* table = qkNEW(qkMEM_CAT_PROPERTIES, RatingTable);
    if (table == nullptr)
        return nullptr;
    using C = genPerformanceRating;
    table->CreateRootProperty();
    table->AddProperty("CPU", &C::m_Cpu);
    table->AddProperty("Shader", &C::m_Shader);
    table->AddProperty("VRAM", &C::m_Vram);
    table->AddProperty("SYSRAM", &C::m_Sysram);
    manager->RegisterClass(table);
    return table;
}

bool genPerformanceRating::Load(const char* path)
{
    qpPropertySet<genPerformanceRating>* table = GetPropertyTable();
    if (path == nullptr || table == nullptr)
        return false;
    qkXML document;
    if (!document.XML_InitFromFile(path))
        return false;
    // Reading goes into a copy, so a file that fails halfway leaves this rating unchanged.
    genPerformanceRating read = *this;
    qpIterator iterator = table->GetIterator(&read);
    if (!qpTreePropertySet::SerializeXML(iterator, document, 0))
        return false;
    *this = read;
    return true;
}

bool genPerformanceRating::Save(const char* path)
{
    qpPropertySet<genPerformanceRating>* table = GetPropertyTable();
    if (path == nullptr || table == nullptr)
        return false;
    qkXML document;
    qpIterator iterator = table->GetIterator(this);
    // The file is written only when the serialisation succeeded.
    return qpTreePropertySet::SerializeXML(iterator, document, 2) && document.XML_SaveAs(path);
}

bool genPerformanceRating::LoadOrCreate(const char* path)
{
    if (path == nullptr)
        return false;
    if (qkFileExists(qkString(path), true))
        return Load(path);
    // True means that values were read from a file. After creating one the result is false,
    // whether or not the save worked, and the current values stay in use.
    Save(path);
    return false;
}

bool genPerformanceRating::IsMet(const qkBenchmark& benchmark, uint32_t systemMemory, uint32_t videoMemory) const
{
    // All four minimums must hold, and an equal value passes: a CPU minimum of 100 accepts a score
    // of 100 and refuses 99. The two memory amounts have the same type, so swapping them at a call
    // would go unnoticed.
    return benchmark.m_CpuScore >= m_Cpu && benchmark.m_ScoreVS >= m_Shader && videoMemory >= m_Vram &&
           systemMemory >= m_Sysram;
}
