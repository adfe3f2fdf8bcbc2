// genModuleProfiler: the timing channels, their drawing, and the loading, frame and frame-rate reports.
#include "genModuleProfiler.h"

#include "P3f.h"
#include "coDebugMenu.h"
#include "dispDev.h"
#include "qgEngineDx.h"
#include "qgFog.h"
#include "qgFontDx.h"
#include "qgRasterBar.h"
#include "qgRasterManager.h"
#include "qkPerformanceClock.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

// Set by the constructor, so a module can be found through GetInstance before it has been ignited.
// The newest one constructed wins.
genModuleProfiler* s_Instance = nullptr;
genModuleProfiler* s_Ignited = nullptr;
// These two optional sources replace the built-in ones: with them null, ReadCounts counts by
// camera and ReadFigures asks the engine.
genModuleProfiler::DisplayCounter s_Counter = nullptr;
const genModuleProfiler::FrameFigures* s_Figures = nullptr;
// The debug menu's switches (the menu keeps their addresses) and the menu they were added to.
bool s_MenuBars = false;
bool s_MenuText = false;
// Remembers which menu already has the entries, so igniting again with the same menu does not add
// them twice. A different menu gets its own set.
const coDebugMenu* s_Menu = nullptr;

// The format must contain exactly one conversion for a long long, such as %lld. Output beyond 127
// characters is cut off.
void AppendInt(std::string& text, const char* format, long long value)
{
    char line[128];
    std::snprintf(line, sizeof(line), format, value);
    text += line;
}

} // namespace

genModuleProfiler::genModuleProfiler(wdControllerBase* controller)
    : wdModuleBase(controller), m_FrameRaster(std::make_unique<qgRasterManager>(P3f(1.0f, 1.0f, 1.0f))),
      m_LoadingRaster(std::make_unique<qgRasterManager>(P3f(1.0f, 1.0f, 1.0f)))
{
    s_Instance = this;
}

genModuleProfiler::~genModuleProfiler()
{
    // The test keeps the destruction of an older module from clearing the pointer to a newer one.
    if (s_Instance == this)
        s_Instance = nullptr;
    if (s_Ignited == this)
        s_Ignited = nullptr;
}

genModuleProfiler* genModuleProfiler::GetInstance()
{
    return s_Instance;
}

void genModuleProfiler::SetDisplayCounter(DisplayCounter counter)
{
    s_Counter = counter;
}

// Keeps the address, not the figures: the structure must outlive its use here, and changes made to
// it show up at the next read. Null goes back to the engine's figures.
void genModuleProfiler::SetFrameFigures(const FrameFigures* figures)
{
    s_Figures = figures;
}

// The result tells whether the frame raster exists. It is made in the constructor and dropped by
// Shutdown, and Ignite makes no new one, so igniting after a shutdown returns false.
bool genModuleProfiler::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    s_Ignited = this;
    RegisterDebugMenu();
    return m_FrameRaster != nullptr;
}

bool genModuleProfiler::Shutdown()
{
    // With the rasters gone, the null tests in AddChannel, Render, EndFrame and the two file
    // reports turn those calls into no-ops.
    m_FrameRaster.reset();
    m_LoadingRaster.reset();
    if (s_Ignited == this)
        s_Ignited = nullptr;
    return wdModuleBase::Shutdown();
}

// Returns the manager's index, or 0 when there is no raster or no name. The loops over the
// channels start at 1, so 0 never stands for a channel that is reported.
int32_t genModuleProfiler::AddChannel(const char* name, uint32_t colour)
{
    if (m_FrameRaster == nullptr || name == nullptr)
        return 0;
    // The names are stored without an entry for channel 0, which is why the report looks up
    // channel i under i - 1.
    m_FrameChannelNames.push_back(qkString(name));
    // The manager keeps the name's address, which a growing vector would move: it gets a copy that stays.
    m_ChannelNameStore.emplace_back(name);
    const int32_t index = int32_t(m_FrameRaster->AddChannel(m_ChannelNameStore.back().c_str()));
    // The colour is packed with one byte per component and the top byte is ignored: 0xFF8000 is
    // passed on as 0xFF, 0x80, 0x00.
    m_FrameRaster->SetChannelColour(uint32_t(index), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
    return index;
}

double genModuleProfiler::TicksToMilliseconds(int64_t ticks) const
{
    return double(ticks) * qkPerformanceClock::GetMsPerTick();
}

genModuleProfiler::FrameFigures genModuleProfiler::ReadFigures() const
{
    if (s_Figures != nullptr)
        return *s_Figures;
    FrameFigures figures;
    // Without an engine the figures keep the defaults of a fresh structure.
    if (const qgEngineDx* engine = qgEngineDx::Get())
    {
        figures.m_Fps = engine->GetFramesPerSecond();
        figures.m_FrameTime = engine->GetMillisecondsPerFrame();
        figures.m_Primitives = engine->GetPrimitiveCount();
        figures.m_Triangles = engine->GetPrimitiveCount();
        figures.m_TextureMemory = uint64_t(engine->GetUsedTextureMem());
    }
    return figures;
}

// Runs once a frame, and its order matters: the report reads the channels' times, and EndFrame at
// the bottom moves them to the bars and sets them to zero.
void genModuleProfiler::Render()
{
    if (m_FrameRaster == nullptr)
        return;
    // A countdown of 1 writes the report in the next call, 3 in the third. At 0 nothing is
    // pending, and the first test keeps it from going below zero.
    if (m_ReportCountdown > 0 && --m_ReportCountdown == 0)
        WriteRasterReport();
    qgEngineDx* engine = qgEngineDx::Get();
    // A default fog replaces whatever the scene had set before the bars and the text are drawn.
    if ((m_ShowBars || m_ShowText) && engine != nullptr)
        if (dispDev* device = dispDev::GetCurrent())
            device->SetFog(qgFog());
    if (m_ShowBars)
        m_FrameRaster->Update();
    if (m_ShowText && engine != nullptr)
        if (qgFontDx* font = engine->GetDebugFont())
            for (const TextLine& line : BuildStatisticsText())
                font->DrawTxt(800.0f, line.m_Y, 0.0f, TEXT_COLOUR, line.m_Text.c_str(), 0);
    EndFrame();
}

// Pairs each line with its height on the screen, ten units apart. The lines under the last heading
// come from the most recent raster report; before the first one only the heading appears.
std::deque<genModuleProfiler::TextLine> genModuleProfiler::BuildStatisticsText() const
{
    const FrameFigures figures = ReadFigures();
    std::deque<TextLine> lines;
    char line[160];
    std::snprintf(line, sizeof(line), "Frame time: %f ms\n", double(figures.m_FrameTime));
    lines.push_back({30.0f, line});
    std::snprintf(line, sizeof(line), "Frame rate: %f \n", double(figures.m_Fps));
    lines.push_back({40.0f, line});
    std::snprintf(line, sizeof(line), "Nb tri: %d\n", int(figures.m_Triangles));
    lines.push_back({50.0f, line});
    std::snprintf(line, sizeof(line), "Nb prim: %d\n", int(figures.m_Primitives));
    lines.push_back({60.0f, line});
    lines.push_back({70.0f, "Last printed info :"});
    float y = 70.0f;
    // The height is raised before it is used, so the first line lands at 80, and the six lines of
    // a report reach down to 130.
    for (const qkString& info : m_PrintedInfo)
        lines.push_back({y += 10.0f, info.c_str()});
    return lines;
}

void genModuleProfiler::RegisterDebugMenu()
{
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu == nullptr || menu == s_Menu)
        return;
    s_Menu = menu;
    menu->AddView2ToggleGroup("Profiler");
    menu->AddView2Toggle("Profiler", "Graphic raster", &s_MenuBars, [](bool on) {
        if (genModuleProfiler* profiler = GetInstance())
            profiler->ShowRasterBars(on);
    });
    menu->AddView2Toggle("Profiler", "Text raster", &s_MenuText, [](bool on) {
        if (genModuleProfiler* profiler = GetInstance())
            profiler->ShowText(on);
    });
    menu->AddCategory("Profiler");
    menu->AddCommand("Profiler", "Write Raster.txt", [] {
        // A countdown of 1 leaves the writing to the next Render, before that frame's times are
        // cleared.
        if (genModuleProfiler* profiler = GetInstance())
            profiler->SetReportCountdown(1);
    });
}

genModuleProfiler::DisplayCounts genModuleProfiler::ReadCounts()
{
    return s_Counter != nullptr ? s_Counter() : CountDisplayedByCamera();
}

void genModuleProfiler::EndFrame()
{
    if (m_FrameRaster == nullptr)
        return;
    for (uint32_t i = 1; i < m_FrameRaster->GetChannelCount(); ++i)
    {
        qgRasterManager::Channel& channel = m_FrameRaster->GetChannel(i);
        // The bar takes over the finished frame's time first; only then is the channel cleared to
        // collect the next frame from zero.
        m_FrameRaster->GetBar(i).SetTicks(channel.m_Time);
        channel.m_Time = 0;
        channel.m_Start = 0;
        channel.m_Count = 0;
    }
}

// Appends to the text already in out instead of replacing it.
void genModuleProfiler::BuildFrameRateInfo(qkString& out)
{
    std::string text;
    const FrameFigures figures = ReadFigures();
    const DisplayCounts counts = ReadCounts();
    text += "\n";
    text += "-----------------------FrameRate Info---------------------";
    text += "\n";
    text += "\n";
    char line[160];
    std::snprintf(line, sizeof(line), "Fps : %4.2f   Frame time : %4.2f ms", double(figures.m_Fps),
                  double(figures.m_FrameTime));
    text += line;
    text += "\n";
    AppendInt(text, "Nb Tri : %5lld", (long long)figures.m_Triangles);
    text += "\n";
    // Frames per second times triangles, in 64 bits: a 32-bit product wraps at a few million triangles.
    AppendInt(text, "Nb Tri/sec : %lld", (long long)(int64_t(double(figures.m_Fps) * double(figures.m_Triangles))));
    text += "\n";
    AppendInt(text, "Nb Prim : %5lld", (long long)figures.m_Primitives);
    text += "\n";
    // The line is left out when there are no primitives, which avoids a division by zero. The
    // average is a whole number: 1000 triangles in 300 primitives give 3.
    if (figures.m_Primitives != 0)
    {
        AppendInt(text, "Avg Tri/Prim : %5lld", (long long)(figures.m_Triangles / figures.m_Primitives));
        text += "\n";
    }
    // The shift turns bytes into whole units of 1,048,576, rounding down: 150,000,000 bytes show
    // as 143.
    AppendInt(text, "UsedTextMem : %3lld", (long long)(figures.m_TextureMemory >> 20));
    text += "\n";
    // Each label is also the format for its first number, so it must keep its single %lld.
    const struct
    {
        const char* m_Label;
        uint32_t m_Shown, m_Total;
    } rows[3] = {{"Displayed trees : %lld", counts.m_TreesShown, counts.m_Trees},
                 {"Displayed buildings : %lld", counts.m_BuildingsShown, counts.m_Buildings},
                 {"Displayed puppets : %lld", counts.m_PuppetsShown, counts.m_Puppets}};
    for (const auto& row : rows)
    {
        AppendInt(text, row.m_Label, (long long)row.m_Shown);
        AppendInt(text, "/%lld", (long long)row.m_Total);
        text += "\n";
    }
    out = out + text.c_str();
}

// An empty report folder leaves the bare name, which is opened relative to the working directory.
// An existing report is overwritten.
bool genModuleProfiler::WriteText(const char* name, const std::string& text) const
{
    const std::string path =
        m_ReportFolder.IsEmpty() ? std::string(name) : std::string(m_ReportFolder.c_str()) + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "w");
    // A report that cannot be written is skipped.
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.c_str(), 1, text.size(), file) == text.size();
    // Closing comes first in the expression, so the file is closed even after a short write. Its
    // result counts too, because buffered text may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

void genModuleProfiler::WriteRasterReport()
{
    if (m_FrameRaster == nullptr)
        return;
    std::string text;
    char line[256];
    for (uint32_t i = 1; i < m_FrameRaster->GetChannelCount(); ++i)
    {
        // A channel that has no stored name is still listed, with an empty one.
        const char* name = i - 1 < m_FrameChannelNames.size() ? m_FrameChannelNames[i - 1].c_str() : "";
        std::snprintf(line, sizeof(line), "%s : %f ms\n", name,
                      TicksToMilliseconds(m_FrameRaster->GetChannel(i).m_Time));
        text += line;
    }
    // Emptied so that the on-screen list holds this report alone and does not grow with each one.
    m_PrintedInfo.clear();
    text += "\n\n//===================================================================/";
    text += "\n//    Frame Rate info                                                /";
    text += "\n//===================================================================/";
    const DisplayCounts counts = ReadCounts();
    const struct
    {
        const char* m_Shown;
        const char* m_Total;
        uint32_t m_ShownCount, m_TotalCount;
    } rows[3] = {{"Nb displayed trees : ", "Nb trees : ", counts.m_TreesShown, counts.m_Trees},
                 {"Nb displayed buildings : ", "Nb buildings : ", counts.m_BuildingsShown, counts.m_Buildings},
                 {"Nb displayed puppets : ", "Nb puppets : ", counts.m_PuppetsShown, counts.m_Puppets}};
    bool first = true;
    for (const auto& row : rows)
    {
        text += first ? "\n\n" : "";
        first = false;
        text += row.m_Shown;
        std::snprintf(line, sizeof(line), "%u", row.m_ShownCount);
        text += line;
        text += " \n";
        text += row.m_Total;
        std::snprintf(line, sizeof(line), "%u", row.m_TotalCount);
        text += line;
        text += " \n";
        // The same counts are formatted a second time as single lines for BuildStatisticsText to
        // show.
        std::snprintf(line, sizeof(line), "%s%d", row.m_Shown, int(row.m_ShownCount));
        m_PrintedInfo.push_back(qkString(line));
        std::snprintf(line, sizeof(line), "%s%d", row.m_Total, int(row.m_TotalCount));
        m_PrintedInfo.push_back(qkString(line));
    }
    WriteText("Raster.txt", text);
}

void genModuleProfiler::WriteLoadingReport()
{
    if (m_LoadingRaster == nullptr)
        return;
    // The sum is needed in full before the first line is written, since each line gives its share
    // of it.
    double total = 0.0;
    for (uint32_t i = 1; i < m_LoadingRaster->GetChannelCount(); ++i)
        total += TicksToMilliseconds(m_LoadingRaster->GetChannel(i).m_Time);
    std::string text;
    char line[256];
    for (uint32_t i = 1; i < m_LoadingRaster->GetChannelCount(); ++i)
    {
        const double time = TicksToMilliseconds(m_LoadingRaster->GetChannel(i).m_Time);
        const char* name = i - 1 < m_LoadingChannelNames.size() ? m_LoadingChannelNames[i - 1].c_str() : "";
        // A channel with 30 ms out of 120 prints 25.00%. When nothing was timed the share is 0
        // instead of a division by zero.
        std::snprintf(line, sizeof(line), "%s : %f ms %0.02f%%\n", name, time,
                      total > 0.0 ? time * 100.0 / total : 0.0);
        text += line;
    }
    std::snprintf(line, sizeof(line), "\nTotal: %f ms %f s\n", total, total * 0.001);
    text += line;
    WriteText("RasterLoading.txt", text);
}
