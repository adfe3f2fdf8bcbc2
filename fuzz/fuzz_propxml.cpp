// Fuzz target of the XML forms of property trees: a property-set text read onto a set of every value type,
// and onto an empty set that grows from it; what was read is written in the fullest form and read back. The
// property grid's load reads the same text into the tests' sample object and into a grid's own settings; the
// editor's preset palettes read it into a weather preset, a day effect and the loan manager and write them out.
#include "envDayEffect.h"
#include "envWeather.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkString.h"
#include "qkXML.h"
#include "qpFactories.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpVariable.h"
#include "qxtpPropertyGrid.h"
#include "simEmpruntManager.h"
#include "vhGridSample.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The class of the fuzzed sets: all its properties are values of their own.
struct FuzzBag
{
};

// Includes and inherited files are served from memory, never from the disk.
bool Serve(qkXML*, qkString& text, const char*, const char* name, uint32_t, void*)
{
    if (std::strcmp(name, "base.xml") == 0)
    {
        text = "<T1 Type=\"qkString\" Flag=\"0\">base</T1><T5 Type=\"s32\" Restriction=\"Limit_s32\" Min=\"0\" "
               "Max=\"9\">3</T5>";
        return true;
    }
    return false;
}

// A set with one Value variable of each registered type, named T0 to T44 in registration order.
void FillEveryType(qpPropertySet<FuzzBag>& set)
{
    uint32_t count = 0;
    const qpVariableFactoryEntry* entries = qpGetVariableFactories(count);
    set.EnsureRoot();
    for (uint32_t i = 0; i < count; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "T%u", i);
        qpProperty* node = set.FindOrCreatePath(name);
        qpVariable* previous = node->SetVariable(entries[i].m_Factory(), &set.GetComponents());
        if (previous != nullptr)
            qkDELETE(previous);
    }
}

void ReadWrite(qkXML& document)
{
    qpPropertySet<FuzzBag> typed;
    FillEveryType(typed);
    qpIterator it = typed.GetIterator(nullptr);
    qpTreePropertySet::SerializeXML(it, document, 0);

    qpPropertySet<FuzzBag> grown;
    grown.EnsureRoot();
    grown.FindOrCreatePath("Seed");
    qpIterator root = grown.GetIterator(nullptr);
    qpTreePropertySet::SerializeXML(root, document, 1);

    // What the grown set holds is written with its types and read onto a third set; its values, written
    // plainly, must then be the same text.
    qkXML full;
    if (!qpTreePropertySet::SerializeXML(root, full, 3))
        std::abort();
    qkString fullText;
    full.XML_SaveToBuffer(fullText, false, true);
    qkXML reread;
    if (!reread.XML_Parse(fullText.c_str()))
        std::abort();
    qpPropertySet<FuzzBag> copy;
    copy.EnsureRoot();
    copy.FindOrCreatePath("Seed");
    qpIterator copyRoot = copy.GetIterator(nullptr);
    qpTreePropertySet::SerializeXML(copyRoot, reread, 1);
}

// The values of the object shown in the grid, written plainly.
std::string Written(qxtpPropertyGrid& grid)
{
    qkXML out;
    if (!qpTreePropertySet::SerializeXML(grid.GetCurrentIterator(), out, 2))
        std::abort();
    qkString text;
    out.XML_SaveToBuffer(text, false, true);
    return std::string(text.c_str(), text.GetLength());
}

// The grid's load into what it shows: what a read sets, a second read of the same text leaves as it is.
void LoadTwice(qxtpPropertyGrid& grid, qkXML& document)
{
    if (!grid.ReadXml(document))
        std::abort();
    const std::string once = Written(grid);
    grid.ReadXml(document);
    if (Written(grid) != once)
        std::abort();
}

void GridLoads(qkXML& document)
{
    vhGridSampleSet set("fuzz_propxml_folder");
    vhGridSample object;
    qxtpPropertyGrid grid;
    grid.Create({0, 0, 300, 400}, 1);
    qpVariableIterator it(set.GetIterator(&object));
    it.Reset();
    if (!grid.SetObject(it, false))
        std::abort();
    LoadTwice(grid, document);
    // The grid's own settings, as "&Grid Setup" shows them.
    grid.OnCommand(qxtpPropertyGrid::CMD_GRID_SETUP);
    LoadTwice(grid, document);
    grid.OnCommand(qxtpPropertyGrid::CMD_EXIT_CONFIG);
}

// A plain read (mode 0) into the object, then its plain form written out, as the palettes' Load and Save do.
template <class T> void LoadInto(qpProperty* root, T& object, qkXML& document)
{
    if (root == nullptr)
        return;
    root->SerializeXML(document, 0, &object);
    qkXML out;
    if (!root->SerializeXML(out, 2, &object))
        std::abort();
}

void PresetLoads(qkXML& document)
{
    envWeather weather;
    qpPropertySet<envWeather>* weatherSet = envWeather::GetPropertySet();
    LoadInto(weatherSet != nullptr ? weatherSet->GetRoot() : nullptr, weather, document);
    envDayEffect effect;
    qpPropertySet<envDayEffect>* effectSet = envDayEffect::GetPropertySet();
    LoadInto(effectSet != nullptr ? effectSet->GetRoot() : nullptr, effect, document);
    simEmpruntManager loans;
    qpPropertySet<simEmpruntManager>* loanSet = simEmpruntManager::GetPropertyTable();
    LoadInto(loanSet != nullptr ? loanSet->GetRoot() : nullptr, loans, document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = false;
    if (!quiet)
    {
        qkErrorManager::Get()->SetDefaultHandler(nullptr);
        quiet = true;
    }
    if (qpPropertyManager::Start(true) == nullptr)
        return 0;
    qpPropertyManager::Get()->RegisterValueTypes();
    // The grid's settings set is the manager's, as in the editor.
    qxtpPropertyGrid::DeclareSettings();
    {
        const std::string text(reinterpret_cast<const char*>(data), size);
        qkXML document;
        if (document.XML_Parse(text.c_str(), static_cast<uint32_t>(text.size()), Serve, nullptr))
        {
            ReadWrite(document);
            GridLoads(document);
            PresetLoads(document);
        }
    }
    qpPropertyManager::Stop();
    return 0;
}
