// genModuleProfiler: the general controller's timing and statistics module: named timing channels and reports.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class qgRasterManager;

// Owns a frame raster manager, where any controller registers a named, coloured timing channel, and a loading
// raster manager; can draw the bars, and writes the loading report "RasterLoading.txt", the frame report
// "Raster.txt" (a countdown of frames away) and the "FrameRate Info" block a script function asks for.
class genModuleProfiler : public wdModuleBase
{
public:
    // What is displayed among what exists: trees, buildings and puppets.
    struct DisplayCounts
    {
        uint32_t m_Trees = 0, m_TreesShown = 0;
        uint32_t m_Buildings = 0, m_BuildingsShown = 0;
        uint32_t m_Puppets = 0, m_PuppetsShown = 0;
    };
    // What the frame counted: frames per second, frame time, triangles, primitives, texture memory in bytes.
    struct FrameFigures
    {
        float m_Fps = 0.0f;
        float m_FrameTime = 0.0f;
        uint32_t m_Triangles = 0;
        uint32_t m_Primitives = 0;
        uint64_t m_TextureMemory = 0;
    };
    using DisplayCounter = DisplayCounts (*)();

    explicit genModuleProfiler(wdControllerBase* controller);
    ~genModuleProfiler() override;
    static genModuleProfiler* GetInstance();
    const char* GetName() override { return "genModuleProfiler"; }

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    // The countdown of the frame report, the bars and the text when shown, then the frame's channels cleared.
    void Render() override;

    // A frame channel of that name and colour (0xAARRGGBB): its index (0 is the manager's "Total Time"), or 0
    // without a frame raster.
    int32_t AddChannel(const char* name, uint32_t colour);
    // The frame report in so many frames (1: at the next Render).
    void SetReportCountdown(int32_t frames) { m_ReportCountdown = frames; }
    int32_t GetReportCountdown() const { return m_ReportCountdown; }
    void ShowRasterBars(bool on) { m_ShowBars = on; }
    void ShowText(bool on) { m_ShowText = on; }
    // Appends the "FrameRate Info" block.
    void BuildFrameRateInfo(qkString& text);
    // Writes "RasterLoading.txt": each loading channel's time and share, then the total.
    void WriteLoadingReport();
    // Writes "Raster.txt": the frame channels' times so far, then the display counts.
    void WriteRasterReport();
    // Every frame channel's time becomes its bar's last value, and the channel starts again.
    void EndFrame();
    qgRasterManager* GetFrameRaster() const { return m_FrameRaster.get(); }
    const qkVString& GetPrintedInfo() const { return m_PrintedInfo; }

    // The counts of what is displayed, and the frame's figures (tests and the programs give theirs; without a
    // counter nothing is counted as displayed, and the figures are the engine's).
    static void SetDisplayCounter(DisplayCounter counter);
    static void SetFrameFigures(const FrameFigures* figures);
    // The folder the reports go to ("" the current folder).
    void SetReportFolder(const qkString& folder) { m_ReportFolder = folder; }

private:
    FrameFigures ReadFigures() const;
    double TicksToMilliseconds(int64_t ticks) const;
    bool WriteText(const char* name, const std::string& text) const;

    int32_t m_ReportCountdown = 0;
    bool m_ShowBars = false;
    bool m_ShowText = false;
    std::unique_ptr<qgRasterManager> m_FrameRaster;
    std::unique_ptr<qgRasterManager> m_LoadingRaster;
    qkVString m_FrameChannelNames;
    qkVString m_LoadingChannelNames;
    qkVString m_PrintedInfo;
    qkString m_ReportFolder;
    std::deque<std::string> m_ChannelNameStore;
};
