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
class qmFrustum;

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
    // The countdown of the frame report, the bars and the text when shown (without the scene's fog), then the
    // frame's channels cleared.
    void Render() override;

    // A frame channel of that name and colour (0xAARRGGBB): its index (0 is the manager's "Total Time"), or 0
    // without a frame raster.
    int32_t AddChannel(const char* name, uint32_t colour);
    // The frame report in so many frames (1: at the next Render).
    void SetReportCountdown(int32_t frames) { m_ReportCountdown = frames; }
    int32_t GetReportCountdown() const { return m_ReportCountdown; }
    // The display switches (the debug menu's "Graphic raster" and "Text raster"; both start off).
    void ShowRasterBars(bool on) { m_ShowBars = on; }
    void ShowText(bool on) { m_ShowText = on; }
    bool IsShowingRasterBars() const { return m_ShowBars; }
    bool IsShowingText() const { return m_ShowText; }
    // The statistics text as drawn: each line with its place (x 800; y 30, 40, ... ten apart).
    struct TextLine
    {
        float m_Y = 0.0f;
        std::string m_Text;
    };
    std::deque<TextLine> BuildStatisticsText() const;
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

    // What the view volume shows: the entity manager's trees and buildings that are not hidden and whose
    // sphere of 2000 around their position touches it, the puppet manager's puppets within a sphere of 200.
    // Without a volume everything is counted and nothing shown.
    static DisplayCounts CountDisplayed(const qmFrustum* volume);
    // The same in the view volume of the camera module's current camera.
    static DisplayCounts CountDisplayedByCamera();
    // The counts of what is displayed, and the frame's figures (tests give theirs; without a counter the
    // current camera's counts, and the figures are the engine's).
    static void SetDisplayCounter(DisplayCounter counter);
    static void SetFrameFigures(const FrameFigures* figures);
    // The folder the reports go to ("" the current folder).
    void SetReportFolder(const qkString& folder) { m_ReportFolder = folder; }

    // The debug menu's display switches and report command, added once to the menu of the moment.
    static void RegisterDebugMenu();

    // The text's colour: opaque yellow.
    static constexpr uint32_t TEXT_COLOUR = 0xFFFFFF00u;

private:
    static DisplayCounts ReadCounts();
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
