// qgStats: the statistics overlay's parts, the property set of its switches and the statistics log.
#include "qgStats.h"

#include "lgtLightMdl.h"
#include "qgCamera.h"
#include "qgCameraMdl.h"
#include "qgEngineDx.h"
#include "qgFog.h"
#include "qgFontDx.h"
#include "qgShadowMapCtrl.h"
#include "qgStatsQueries.h"
#include "qkBoost.h"
#include "qkHDFile.h"
#include "qkMem.h"
#include "qkMemReport.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"

#include <utility>

namespace {

// Draws frame, memory and resource figures as debug text, publishes the switches of these parts as
// boolean properties and appends a text log to a file. Draw first drives the two device queries,
// then gathers the short figures into one overlay text, whose measured height decides where the
// tables and resource reports below it start. The flag word chooses the parts, and the properties
// read and write that same word. The query objects last as long as the overlay object, while
// device loss and reset are passed on to them. The property set can be made only while the
// property manager exists.
const char* const s_FlagNames[qgStats::FlagCount] = {
    "qgStats/Fps",           "qgStats/NbTri",         "qgStats/Prim",         "qgStats/Memory",      "qgStats/Bank",
    "qgStats/Allocator",     "qgStats/NodeAllocator", "qgStats/Surface",      "qgStats/Volume",      "qgStats/Texture",
    "qgStats/VolumeTexture", "qgStats/CubeTexture",   "qgStats/VertexBuffer", "qgStats/IndexBuffer",
};

const uint32_t s_Black = 0xFF000000u;
const uint32_t s_White = 0xFFFFFFFFu;
const char s_Underscores[] = "________________";
const char s_Space[] = " ";
const double s_Mebibyte = 1048576.0;

// Does not own the set. It can outlive the set it points to, so it is compared with the manager's
// registered sets before it is returned.
qpPropertySet<qgStats>* s_StatsProperties = nullptr;

// Expands to one AddProperty call for each bit, pairing s_FlagNames[Bits] with the accessors of
// the same bit. The order of the names must therefore follow the bit numbers: name 0 switches bit
// 0, name 13 bit 13.
template <uint32_t... Bits>
void AddFlagProperties(qpPropertySet<qgStats>& set, std::integer_sequence<uint32_t, Bits...>)
{
    (set.AddProperty<bool>(s_FlagNames[Bits], &qgStats::GetFlagBit<Bits>, &qgStats::SetFlagBit<Bits>, 0, ""), ...);
}

// Given to the shared pointer as its deleter, so that an object made with qkNEW is released with
// qkDELETE and not with a plain delete.
void DeleteVertexStats(qgVertexStatsQuery* query)
{
    qkDELETE(query);
}

void DeleteResources(qgResourceManagerQuery* query)
{
    qkDELETE(query);
}

} // namespace

// The header declares these two instantiations extern, so they are made here, where the query
// classes are complete.
template class qkSharedSlot<qgVertexStatsQuery>;
template class qkSharedSlot<qgResourceManagerQuery>;

// Makes the query objects only; MakeQueries has to run before they have anything on a device.
qgStats::qgStats()
{
    m_OverlayText.Reserve(1024);
    m_TableText.Reserve(256);
    m_VertexStats.Set(
        boost::shared_ptr<qgVertexStatsQuery>(qkNEW(qkMEM_CAT_DEFAULT, qgVertexStatsQuery), DeleteVertexStats));
    m_Resources.Set(
        boost::shared_ptr<qgResourceManagerQuery>(qkNEW(qkMEM_CAT_DEFAULT, qgResourceManagerQuery), DeleteResources));
}

// Takes the same path as a reset but leaves m_Resets alone, so first creation is not counted as
// one.
void qgStats::MakeQueries()
{
    GetVertexStatsQuery()->OnResetDevice();
    GetResourceQuery()->OnResetDevice();
}

qgStats::~qgStats()
{
    WriteLog();
    m_VertexStats.Set(boost::shared_ptr<qgVertexStatsQuery>());
    m_Resources.Set(boost::shared_ptr<qgResourceManagerQuery>());
}

// The raw pointer shares no ownership: it is good only while the slot holds the query, which the
// destructor ends.
qgVertexStatsQuery* qgStats::GetVertexStatsQuery() const
{
    return m_VertexStats.Get().get();
}

qgResourceManagerQuery* qgStats::GetResourceQuery() const
{
    return m_Resources.Get().get();
}

// Looks for the cached set among the registered ones at each call, so repeated calls give the same
// set and a restarted manager gets a fresh one.
qpPropertySet<qgStats>* qgStats::GetPropertySet()
{
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    // The manager owns the set and frees it when it stops; a later start needs a new one.
    for (qpBasePropertySet* registered : manager->GetClasses())
        if (registered == s_StatsProperties)
            return s_StatsProperties;
    auto* set = qkNEW(qkMEM_CAT_PROPERTIES, qpPropertySet<qgStats>);
    set->EnsureRoot();
    AddFlagProperties(*set, std::make_integer_sequence<uint32_t, FlagCount>());
    manager->RegisterClass(set);
    s_StatsProperties = set;
    return set;
}

qpIterator qgStats::GetIterator()
{
    qpPropertySet<qgStats>* set = GetPropertySet();
    return set != nullptr ? set->GetIterator(this) : qpIterator();
}

// Null means either that the property system is not started or that no property has this path.
qpVariable* qgStats::FindVariable(const char* path)
{
    qpPropertySet<qgStats>* set = GetPropertySet();
    qpProperty* property = set != nullptr ? set->FindProperty(path) : nullptr;
    return property != nullptr ? property->GetVariable(this) : nullptr;
}

void qgStats::OnLostDevice()
{
    ++m_Losses;
    GetVertexStatsQuery()->OnLostDevice();
    GetResourceQuery()->OnLostDevice();
}

void qgStats::OnResetDevice()
{
    ++m_Resets;
    GetVertexStatsQuery()->OnResetDevice();
    GetResourceQuery()->OnResetDevice();
}

// The black copy goes first so that the white one covers it where they overlap. Engine and font
// are used unchecked; Draw tests both before it gets here.
void qgStats::DrawShadowed(float x, float y, const char* text)
{
    qgFontDx* font = qgEngineDx::Get()->GetDebugFont();
    font->DrawTxt(x + 1.0f, y + 1.0f, 0.0f, s_Black, text, 0);
    font->DrawTxt(x, y, 0.0f, s_White, text, 0);
}

void qgStats::Draw()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || engine->GetDebugFont() == nullptr)
        return;
    qgFontDx* font = engine->GetDebugFont();
    qgResourceManagerQuery& resources = *GetResourceQuery();
    // Each display ends the measurement running, reads what has come and begins the next one: while an
    // answer is outstanding the end and the begin are skipped.
    qgVertexStatsQuery& vertices = *GetVertexStatsQuery();
    vertices.IssueEnd();
    vertices.GetData();
    vertices.IssueBegin();
    resources.IssueEnd();
    resources.GetData();

    m_OverlayText.Assign("");
    const float fps = engine->GetFramesPerSecond();
    if (m_Flags & 1u)
    {
        m_LineText.Sprintf("%4.1f fps   %4.2f ms\n", double(fps), double(engine->GetMillisecondsPerFrame()));
        m_OverlayText.Append(m_LineText);
    }
    if (m_Flags & 2u)
    {
        const uint32_t triangles = engine->GetPrimitiveCount();
        // Triangles of a frame times frames per second, in millions: 20000 triangles at 60 fps
        // give 1.20 MTri/sec.
        m_LineText.Sprintf("nTri  = %5d (%.2f MTri/sec)\n", int(triangles), double(fps) * triangles / 1000000.0);
        m_OverlayText.Append(m_LineText);
    }
    if (m_Flags & 4u)
    {
        m_LineText.Sprintf("nPrim = %5d\n", int(engine->GetDeviceCounters().m_DrawCalls));
        m_OverlayText.Append(m_LineText);
    }
    if (m_Flags & 8u)
    {
        const qgResourceManagerQuery& q = resources;
        // Sums an inclusive range of resource types, in double so that adding several 32-bit byte
        // counts cannot wrap. Types 3 to 5 are the textures, 6 and 7 the vertex and index buffers.
        auto working = [&q](uint32_t first, uint32_t last) {
            double sum = 0.0;
            for (uint32_t type = first; type <= last; ++type)
                sum += q.GetStats(type).m_WorkingSetBytes;
            return sum / s_Mebibyte;
        };
        auto total = [&q](uint32_t first, uint32_t last) {
            double sum = 0.0;
            for (uint32_t type = first; type <= last; ++type)
                sum += q.GetStats(type).m_TotalBytes;
            return sum / s_Mebibyte;
        };
        // The shift by 20 turns bytes into whole mebibytes and drops the rest, while the sums keep
        // one decimal.
        m_LineText.Sprintf("Used VideoMem = %3d Mo  Free VideoMem = %3d Mo\nTexture in video  = %3.1f Mo Buffers in "
                           "video  = %3.1f Mo\nTexture in system = %3.1f Mo Buffers in system = %3.1f Mo\n\n",
                           int(engine->GetUsedTextureMem() >> 20), int(engine->GetAvailableTextureMem() >> 20),
                           working(3, 5), working(6, 7), total(3, 5), total(6, 7));
        m_OverlayText.Append(m_LineText);
    }

    // Stays zero when no overlay text was gathered, which puts the tables at the top of the
    // screen.
    uint32_t extent[2] = {0, 0};
    if (!m_OverlayText.IsEmpty())
        font->GetTextExtent(m_OverlayText.c_str(), extent, 0, 0xFFFFFFFFu);
    const float h = float(extent[1]);
    const float l = float(font->GetNominalSize());
    auto at = [h, l](uint32_t line) { return h + float(line) * l; };
    uint32_t c = 0;
    qkMem* mem = qkMem::Get();
    char row[qkMEM_ROW_TEXT_SIZE];
    const char* u = s_Underscores;
    const char* s = s_Space;

    if ((m_Flags & 32u) && mem != nullptr)
    {
        // Equal width and precision, as in %-16.16s, both pad and cut a cell to 16 characters,
        // which keeps the columns aligned whatever the string's length.
        m_TableText.Sprintf(" _%-16.16s___%-10.10s___%-10.10s___%-10.10s___%-10.10s_ \n", u, u, u, u, u);
        m_LineText.Sprintf("|_%-16.16s_|_%-10.10s_|_%-10.10s_|_%-10.10s_|_%-10.10s_|\n", "Allocator_NAME__",
                           "___Bytes__", "_Nb_Alloc_", "___Real___", "Peak__Real");
        m_TableText.Append(m_LineText);
        m_LineText.Sprintf("| %-16.16s | %-10.10s | %-10.10s | %-10.10s | %-10.10s |\n", s, s, s, s, s);
        m_TableText.Append(m_LineText);
        DrawShadowed(5.0f, h, m_TableText.c_str());
        // The heading has three lines but takes two: the first row goes where the third, with
        // blank cells, is drawn.
        c = 2;
        uint64_t sums[4] = {0, 0, 0, 0};
        // A category whose row is not formatted takes no line. The sums pass through each call and
        // must be complete before the total below is printed.
        for (uint32_t category = 0; category < qkMEM_CATEGORY_COUNT; ++category)
            if (mem->FormatAllocatorRow(row, category, sums))
                DrawShadowed(5.0f, at(c++), row);
        if (mem->FormatInfoBlockRow(row, sums))
            DrawShadowed(5.0f, at(c++), row);
        m_TableText.Sprintf("|_%-16.16s_|_%-10.10s_|_%10.10s_|_%10.10s_|_%10.10s_|\n", u, u, u, u, u);
        DrawShadowed(5.0f, at(c), m_TableText.c_str());
        char number[qkMEM_NUMBER_TEXT_SIZE];
        // The four totals share one number buffer, so each is printed into a string before the
        // next is formatted.
        m_TableText.Sprintf("  %-16.16s : %10s", "Total", qkMemFormatNumber(number, sums[0]));
        m_LineText.Sprintf("   %10s", qkMemFormatNumber(number, sums[1]));
        m_TableText.Append(m_LineText);
        m_LineText.Sprintf("   %10s", qkMemFormatNumber(number, sums[2]));
        m_TableText.Append(m_LineText);
        m_LineText.Sprintf("   %10s\n\n", qkMemFormatNumber(number, sums[3]));
        m_TableText.Append(m_LineText);
        DrawShadowed(5.0f, at(c + 1), m_TableText.c_str());
        // Counts the closing rule and the total line.
        c += 2;
    }

    if ((m_Flags & 64u) && mem != nullptr)
    {
        const char* n = "______________";
        m_TableText.Sprintf(" _%-16.16s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9.9s___%-9."
                            "9s_ \n",
                            u, n, n, n, n, n, n, n, n, n);
        m_LineText.Sprintf(
            "|_%-16.16s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|\n",
            "Allocator_NAME__", "_Blocks__", "_Refill__", "__Hits___", "Hits_1/2_", "Hits_1/4_", "__Miss___",
            "Miss_1.5_", "Miss_2.0_", "AvgMissSz");
        m_TableText.Append(m_LineText);
        m_LineText.Sprintf(
            "| %-16.16s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s | %-9.9s |\n", s, s, s,
            s, s, s, s, s, s, s);
        m_TableText.Append(m_LineText);
        DrawShadowed(5.0f, at(c), m_TableText.c_str());
        c += 2;
        for (uint32_t category = 0; category < qkMEM_CATEGORY_COUNT; ++category)
            if (mem->FormatNodeRow(row, category))
                DrawShadowed(5.0f, at(c++), row);
        if (mem->FormatInfoBlockNodeRow(row))
            DrawShadowed(5.0f, at(c++), row);
        m_TableText.Sprintf(
            "|_%-16.16s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|_%-9.9s_|\n\n\n", u, u,
            u, u, u, u, u, u, u, u);
        DrawShadowed(5.0f, at(c), m_TableText.c_str());
        c += 1;
    }

    uint32_t b = c + 1;
    for (uint32_t type = 1; type <= 7; ++type)
    {
        // Resource type 1 is switched by bit 7 and type 7 by bit 13.
        if ((m_Flags & (1u << (type + 6))) == 0)
            continue;
        // FormatStats appends, so the previous type's report has to be cleared first.
        m_LineText.Assign("");
        resources.FormatStats(type, m_LineText);
        DrawShadowed(5.0f, at(b), m_LineText.c_str());
        b += 6;
    }

    if (!m_OverlayText.IsEmpty())
        DrawShadowed(5.0f, 0.0f, m_OverlayText.c_str());
}

void qgStats::WriteLog()
{
    if (m_LogText.IsEmpty())
        return;
    // If the file does not open, the text is kept and a later call can still write it; it is
    // emptied only after printing.
    qkHDFile file;
    if (!file.Open("EngineStats.log", "a+t"))
        return;
    file.Printf("%s\n", m_LogText.c_str());
    m_LogText.Assign("");
    file.Close();
}

// The returned sets are ignored, since the calls are made for the registering they do. The
// property manager must already exist, or the first call registers nothing.
void qgRegisterGraphicsPropertySets()
{
    // The classes of this library and the light model, in the registry's order, the shadow-map control last; the
    // particle systems, the shader settings and the performance view register theirs with their libraries.
    qgStats::GetPropertySet();
    lgtLightMdl::GetPropertySet();
    qgCameraMdl::GetPropertySet();
    qgCamera::GetPropertySet();
    qgFog::GetPropertySet();
    qgShadowMapCtrl::GetPropertySet();
}
