// ovwOverlayWidgetManager: loading the game's overlay, its definition index and cache, the button rule, debug.
#include "ovwOverlayWidgetManager.h"

#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "fwkFrameWnd.h"
#include "fwkGlobalSettings.h"
#include "lcDataHandlerL.h"
#include "qkCString.h"
#include "qkDateTime.h"
#include "qkFile.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Starts the base widget manager on an overlay folder, loads its graphics, texts and root
// definition file, then builds an index of section names from the INI files. Init sets the running
// flags before it asks for the index, which comes from the cache when that still matches the files
// and otherwise from a scan that rewrites the cache. The name lookups and debug commands work on
// that index and find nothing while it is empty. The pointer below is set by the constructor and
// read by Get and by the debug menu's commands.
ovwOverlayWidgetManager* s_Manager = nullptr;

// Bytes blue, green, red, alpha.
constexpr uint32_t Color(uint32_t red, uint32_t green, uint32_t blue)
{
    // Color(241, 237, 213) gives 0xFFF1EDD5. The parts are not masked, so each must stay within 0
    // to 255 or it spills into its neighbour.
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

bool IsIncludeName(const qkString& name)
{
    return qkStrICmp(name.c_str(), "[#INCLUDE]") == 0 || qkStrICmp(name.c_str(), "#INCLUDE") == 0;
}

// A linear search in which a null name is looked up as the empty string, so the comparison gets a
// real string in either case.
bool Contains(const qkVString& list, const char* name)
{
    const char* wanted = name != nullptr ? name : "";
    for (const qkString& entry : list)
        if (qkStrICmp(entry.c_str(), wanted) == 0)
            return true;
    return false;
}

bool SwallowPress(qoWidget*, int32_t, const qoMouseState*)
{
    return true;
}

// FNV-1a over the bytes.
struct Hash64
{
    uint64_t m_Value = 1469598103934665603ull;
    void Add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            m_Value = (m_Value ^ bytes[i]) * 1099511628211ull;
    }
    // The eight bytes go in as they lie in memory, so the result depends on the machine's byte
    // order.
    void Add(uint64_t value) { Add(&value, sizeof value); }
    // Only the path, size and time are hashed; the contents are not read, which keeps checking the
    // cache cheap.
    void AddFile(const qkString& path)
    {
        qkDateTime time;
        qkGetFileTime(time, path, true);
        Add(path.c_str(), path.GetLength());
        Add(uint64_t(path.GetLength()));
        // A missing file counts as size 0xFFFFFFFF, so its later appearance changes the hash.
        Add(uint64_t(qkFileExists(path, false) ? qkGetFileSize(path) : 0xFFFFFFFFu));
        // The day fills the upper half and the seconds the lower: day 2, second 5 gives
        // 0x0000000200000005.
        Add(uint64_t(time.m_DayNumber) << 32 | time.m_SecondsOfDay);
    }
};

bool ReadU32(qkStreamIO& stream, uint32_t& value)
{
    return stream.Read(&value, 4, 1) == 1;
}

uint32_t BytesLeft(qkStreamIO& stream)
{
    // A position at or past the end gives 0; a plain unsigned subtraction would wrap to a huge
    // count.
    const uint32_t length = stream.GetLength(), position = stream.Tell();
    return position < length ? length - position : 0;
}

// A list: its count (each string takes at least its own count and zero, 5 bytes), then the strings.
bool ReadList(qkStreamIO& stream, qkVString& list)
{
    uint32_t count = 0;
    // Checked before reserve, so a damaged count cannot ask for a huge allocation: with 50 bytes
    // left, 10 strings are accepted and 11 refused. Dividing the bytes, rather than multiplying
    // the count, avoids overflow.
    if (!ReadU32(stream, count) || count > BytesLeft(stream) / 5)
        return false;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        qkString text;
        // On failure the strings read so far stay in the list; ReadDefinitionIndex empties the
        // whole index in that case.
        if (!text.Serialize(stream))
            return false;
        list.push_back(text);
    }
    return true;
}

bool WriteList(qkStreamIO& stream, const qkVString& list)
{
    uint32_t count = uint32_t(list.size());
    bool good = stream.Write(&count, 4, 1) == 1;
    // Serialize serves both directions and is not const, hence the cast; the stream must already
    // be in write mode. After the first failure nothing more is written.
    for (const qkString& text : list)
        good = good && const_cast<qkString&>(text).Serialize(stream);
    return good;
}

} // namespace

ovwOverlayWidgetManager::ovwOverlayWidgetManager()
{
    SetHintFillColor(Color(241, 237, 213));
    SetHintBorderColor(Color(102, 93, 111));
    SetHintTextColor(Color(255, 255, 255));
    s_Manager = this;
}

ovwOverlayWidgetManager::~ovwOverlayWidgetManager()
{
    if (m_Running)
    {
        qkREPORT(qkERR_WARNING, "[ovwOverlayWidgetManager] desctructor called while still running, force-calling "
                                "\"this->m_bGlobalReset()\"");
        m_bGlobalReset();
    }
    ClearIndex();
    // A manager made later may have taken the pointer; destroying the older one must not clear it.
    if (s_Manager == this)
        s_Manager = nullptr;
}

ovwOverlayWidgetManager* ovwOverlayWidgetManager::Get()
{
    return s_Manager;
}

bool ovwOverlayWidgetManager::Init(const qkString& folder)
{
    if (m_Running)
    {
        qkREPORT(qkERR_WARNING, "[ovwOverlayWidgetManager] manager is running, reset it first.");
        return false;
    }
    // Held in locals until the load has gone through, so an early return leaves the members at
    // their former values.
    const float screenWidth = float(fwkFrameWnd::GetScreenWidth());
    const float screenHeight = float(fwkFrameWnd::GetScreenHeight());
    if (!qoWidgetManager::Init(1024.0f, 768.0f))
    {
        qkREPORT(wdMSG_ERROR, "[ovwOverlayWidgetManager] failed to initialize itself.");
        return false;
    }
    const qkString definitions = folder + "overlay.ini";
    if (!qkFileExists(definitions, false))
    {
        qkREPORT(wdMSG_ERROR, "[ovwOverlayWidgetManager] invalid root module \"%s\"", folder.c_str());
        return false;
    }
    LoadGraphicFile(folder + "overlay_graphics.ini");
    fwkFrameWnd::ShowLoadingProgress(35);

    qkINI* settings = fwkGetGlobalSettings();
    m_Language = settings != nullptr && settings->GetValue("DISPLAY_PARAM", "LANGUAGE", "uk")
                     ? settings->GetCurrentValue()
                     : qkString("uk");
    // The language becomes part of the file pattern: "UK" selects "*_uk.loc".
    m_Language.MakeLower();
    qkVString texts;
    qkListFiles(texts, folder + "texts/", qkString("*_") + m_Language + ".loc", true, true, false);
    for (const qkString& text : texts)
        GetTextTable().AddFile(text.c_str());
    fwkFrameWnd::ShowLoadingProgress(40);

    SetButtonMapping(0, 0);
    SetButtonMapping(2, 1);
    LoadDefinitionFile(definitions, false);
    fwkFrameWnd::ShowLoadingProgress(50);

    // From here on Init returns true: a cache that cannot be written or a script list that cannot
    // be read is only logged.
    m_Running = 1;
    m_NeedsReset = 1;
    BuildDefinitionIndex(folder);
    const qkString scriptWidgets = folder + "scriptwidgets.ini";
    if (qkFileExists(scriptWidgets, false))
        LoadScriptWidgets(scriptWidgets);
    m_ScreenWidth = screenWidth;
    m_ScreenHeight = screenHeight;
    if (coDebugMenu* menu = coDebugMenu::Get())
    {
        menu->AddCategory("General Debug");
        // The commands capture nothing and look up the manager when they run, so one chosen after
        // its destruction does nothing.
        menu->AddCommand("General Debug", "CreateAllHints", [] {
            if (s_Manager != nullptr)
                s_Manager->CreateAllHints();
        });
        menu->AddCommand("General Debug", "CreateBorders", [] {
            if (s_Manager != nullptr)
                s_Manager->CreateBorders();
        });
    }
    fwkFrameWnd::ShowLoadingProgress(55);
    return true;
}

bool ovwOverlayWidgetManager::m_bGlobalReset()
{
    if (!m_NeedsReset)
        return false;
    Shutdown();
    // Clearing both flags lets Init run again and makes a second reset return false. The index is
    // left alone; the next build replaces it.
    m_NeedsReset = 0;
    m_Running = 0;
    return true;
}

// The four lists form one index, with m_SectionsPerFile[i] belonging to m_Files[i], so they are
// emptied together. The script widgets are not part of it.
void ovwOverlayWidgetManager::ClearIndex()
{
    m_WidgetSections.clear();
    m_Files.clear();
    m_GraphicSections.clear();
    m_SectionsPerFile.clear();
}

void ovwOverlayWidgetManager::BuildDefinitionIndex(const qkString& folder)
{
    const qkString cache = IndexFileName(folder);
    if (qkFileExists(cache, true))
    {
        qkStreamBin stream;
        if (stream.Open(cache.c_str()) && ReadDefinitionIndex(stream, folder))
            return;
        qkREPORT(qkERR_TRACE, "[ovwOverlayWidgetManager] <%s> is made again", cache.c_str());
    }
    ScanDefinitionIndex(folder);
    qkStreamBin bytes;
    qkFile out;
    // The bytes are completed in memory before the file is opened with "wb", so a failed
    // serialization leaves the old cache file untouched. The hash needs m_Files and therefore
    // follows the scan. If writing fails, the index in memory still serves.
    if (!WriteDefinitionIndex(bytes, HashDefinitionFiles(folder, m_Files)) || !out.Open(cache.c_str(), "wb") ||
        out.Write(bytes.GetBuffer(), 1, bytes.GetLength()) != bytes.GetLength())
        qkREPORT(qkERR_WARNING, "[ovwOverlayWidgetManager] <%s> could not be written", cache.c_str());
}

void ovwOverlayWidgetManager::ScanDefinitionIndex(const qkString& folder)
{
    ClearIndex();
    qkINI graphics;
    if (graphics.Load(folder + "overlay_graphics.ini", true, false))
        for (uint32_t i = 0; i < graphics.GetSectionCount(); ++i)
        {
            const qkString& name = graphics.GetSectionName(i);
            if (!name.IsEmpty() && !IsIncludeName(name))
                m_GraphicSections.push_back(name);
        }
    const qkString definitions = folder + "overlay.ini";
    qkINI root;
    if (root.Load(definitions, true, true))
        root.GetIncludedFiles(m_Files, true);
    // The root file comes after its includes and is listed even when it could not be loaded.
    m_Files.push_back(definitions);

    cVirtualTable* table = cVirtualTable::Get();
    for (const qkString& file : m_Files)
    {
        qkVString sections;
        qkString bare;
        qkGetFileName(bare, file);
        // With a virtual table, the file is looked up by its bare name, and one the table lacks is
        // not opened. Without a table the listed path is used.
        const qkString* path = table != nullptr ? table->Find(bare) : &file;
        qkINI ini;
        if (path != nullptr && ini.Load(*path, true, false))
            for (uint32_t i = 0; i < ini.GetSectionCount(); ++i)
            {
                qkString name = ini.GetSectionName(i);
                if (name.IsEmpty() || IsIncludeName(name))
                    continue;
                // One pair of surrounding brackets comes off.
                if (name[0] == '[')
                {
                    // The end is exclusive: "[MENU]" has length 6, so characters 1 to 4 remain,
                    // "MENU". An unclosed "[MENU" has length 5 and gives the same.
                    const uint32_t end = name.GetLength() > 1 && name[name.GetLength() - 1] == ']'
                                             ? name.GetLength() - 1
                                             : name.GetLength();
                    qkString inner;
                    inner.AssignRange(name, 1, end);
                    name = inner;
                }
                // Tested after the brackets are off, so "[#DEFAULT]" is skipped as well.
                if (qkStrICmp(name.c_str(), "#DEFAULT") == 0)
                    continue;
                // Both lists take the name in the same order, duplicates included;
                // ReadDefinitionIndex relies on this when it checks a cache.
                m_WidgetSections.push_back(name);
                sections.push_back(name);
            }
        // Added even for a file that was not loaded, as an empty list, so that the positions keep
        // matching m_Files.
        m_SectionsPerFile.push_back(sections);
    }
}

bool ovwOverlayWidgetManager::ReadDefinitionIndex(qkStreamIO& stream, const qkString& folder)
{
    stream.SetMode(qkSTREAM_MODE_READ);
    ClearIndex();
    uint32_t magic = 0, version = 0, count = 0;
    uint64_t hash = 0;
    bool good = ReadU32(stream, magic) && ReadU32(stream, version) && stream.Read(&hash, 8, 1) == 1 &&
                magic == s_IndexMagic && version == s_IndexVersion;
    // The chain stops at the first failure, so nothing is read from a stream that has lost its
    // place. There must be one section list per file.
    good = good && ReadList(stream, m_WidgetSections) && ReadList(stream, m_Files) &&
           ReadList(stream, m_GraphicSections) && ReadU32(stream, count) && count == m_Files.size();
    for (uint32_t i = 0; good && i < count; ++i)
    {
        qkVString sections;
        good = ReadList(stream, sections);
        m_SectionsPerFile.push_back(sections);
    }
    // Leftover bytes mean a damaged cache. The hash is taken over the file list just read, and
    // only once the structure has held, so a bad cache costs no file queries.
    good = good && BytesLeft(stream) == 0 && hash == HashDefinitionFiles(folder, m_Files);
    // The widget sections are the files' sections one after the other, as the scan lists them.
    size_t next = 0;
    for (const qkVString& sections : m_SectionsPerFile)
        for (const qkString& name : sections)
            good = good && next < m_WidgetSections.size() &&
                   std::strcmp(m_WidgetSections[next++].c_str(), name.c_str()) == 0;
    // Files holding {A, B} and {C} need exactly the widget list A, B, C; a longer list ends up
    // here with names left over and is refused.
    good = good && next == m_WidgetSections.size();
    if (!good)
        ClearIndex();
    return good;
}

// The order of the fields must match ReadDefinitionIndex. A change of layout needs a new
// s_IndexVersion, or old caches would be read as the new form.
bool ovwOverlayWidgetManager::WriteDefinitionIndex(qkStreamIO& stream, uint64_t hash) const
{
    stream.SetMode(qkSTREAM_MODE_WRITE);
    uint32_t magic = s_IndexMagic, version = s_IndexVersion, count = uint32_t(m_SectionsPerFile.size());
    bool good = stream.Write(&magic, 4, 1) == 1 && stream.Write(&version, 4, 1) == 1 && stream.Write(&hash, 8, 1) == 1;
    good = good && WriteList(stream, m_WidgetSections) && WriteList(stream, m_Files) &&
           WriteList(stream, m_GraphicSections) && stream.Write(&count, 4, 1) == 1;
    for (const qkVString& sections : m_SectionsPerFile)
        good = good && WriteList(stream, sections);
    return good;
}

uint64_t ovwOverlayWidgetManager::HashDefinitionFiles(const qkString& folder, const qkVString& files) const
{
    Hash64 hash;
    hash.AddFile(folder + "overlay.ini");
    hash.AddFile(folder + "overlay_graphics.ini");
    hash.Add(uint64_t(files.size()));
    // The order of the list counts. After a scan "overlay.ini" is also in it and so enters the
    // hash twice, which does no harm as reading and writing do the same.
    for (const qkString& file : files)
        hash.AddFile(file);
    return hash.m_Value;
}

bool ovwOverlayWidgetManager::IsWidgetDefined(const char* name) const
{
    return Contains(m_WidgetSections, name);
}

bool ovwOverlayWidgetManager::IsGraphicDefined(const char* name) const
{
    return Contains(m_GraphicSections, name);
}

void ovwOverlayWidgetManager::SwallowButtonDowns(qoWidget* widget)
{
    if (widget == nullptr)
        widget = GetRoot();
    if (widget == nullptr)
        return;
    // A press handler already present is kept, so calling this again changes nothing. Other
    // widgets are left as they are, but their children are still visited.
    if (widget->GetType() == qoWidget::Type_Button)
        if (qoWidgetCallbacks* table = widget->GetCallbackTable();
            table != nullptr && table->m_OnButtonUp && !table->m_OnButtonDown)
            table->m_OnButtonDown = SwallowPress;
    for (qoWidget* child : widget->GetChildren())
        SwallowButtonDowns(child);
}

void ovwOverlayWidgetManager::CreateAllHints()
{
    for (const qkString& name : m_WidgetSections)
        if (qoWidget* widget = FindWidget(name))
        {
            qkString hint;
            // A visible, disabled widget MENU at z 0.5 shows "#MENU - 0.500000 1 0".
            hint.Sprintf("#%s - %f %d %d", name.c_str(), double(widget->GetZPriority()), widget->IsVisible() ? 1 : 0,
                         widget->IsEnabled() ? 1 : 0);
            widget->SetInfoString(qkToWideString(hint));
        }
}

void ovwOverlayWidgetManager::CreateBorders()
{
    // The index names sections, not live widgets, so those FindWidget does not know are passed
    // over.
    for (const qkString& name : m_WidgetSections)
        if (qoWidget* widget = FindWidget(name))
            widget->SetBorderColor(255, 255, 255, 255);
}

bool ovwOverlayWidgetManager::LoadScriptWidgets(const qkString& path)
{
    qkINI ini;
    if (!ini.Load(path, true, false))
    {
        qkREPORT(wdMSG_WARNING, "[ovwOverlayWidgetManager] the script widget list \"%s\" cannot be read", path.c_str());
        return false;
    }
    // Cleared only after the file has loaded; this also drops names added earlier through
    // AddScriptWidget.
    m_ScriptWidgets.clear();
    // The numbering must have no gap: with widget0, widget1 and widget3 only the first two are
    // taken.
    for (int32_t i = 0;; ++i)
    {
        const std::string key = "widget" + std::to_string(i);
        if (!ini.GetValue("SCRIPT_WIDGETS", key.c_str(), "") || ini.GetCurrentValue().IsEmpty())
            break;
        m_ScriptWidgets.push_back(ini.GetCurrentValue());
    }
    return true;
}

bool ovwOverlayWidgetManager::IsScriptWidget(const char* name) const
{
    const char* wanted = name != nullptr ? name : "";
    for (const qkString& entry : m_ScriptWidgets)
        if (qkStrICmp(entry.c_str(), wanted) == 0)
            return true;
    return false;
}
