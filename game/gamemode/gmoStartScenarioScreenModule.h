// gmoStartScenarioScreenModule: the start-scenario (campaign) screen: campaign.ini, its missions and progression.
#pragma once

#include "gmoCampaignProgress.h"
#include "gmoScreenModule.h"
#include "qkSharedRef.h"
#include "qkString.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class qgTextureDx;
class qoWidget;
class sgGraphEngine;
class tcWaterModule;
class tcWaterSurface;

// The campaign board (game state 5, whose Show does nothing): the missions of campaign.ini with their story,
// target, glow and paths, the click areas that point at and select them, the difficulty and catastrophe panels,
// and the campaign's progression kept in proc.sec. Reading campaign.ini also gives the water its texture set and
// colour. The screen's frame step runs whenever its panel is visible. The board's scene nodes are switched by
// name: the names switched on are kept (GetNodesOn), and the node of that name in the board's scene is shown or
// hidden with every graphic node below it.
class gmoStartScenarioScreenModule : public gmoScreenModule
{
public:
    struct Mission
    {
        int32_t m_Id = 0;
        qkString m_Dummy;
        qkString m_FileName;
        qkString m_Map;
        qkString m_Wonder;
        qkString m_Title;
        qkString m_History;
        qkString m_Target;
        qkString m_Glow;
        qkString m_Path1;
        qkString m_Path2;
        qkString m_Territory;
        qkString m_Flag;
    };
    struct Object
    {
        qkString m_Dummy;
        qkString m_FileName;
        int32_t m_Value = 0;
    };
    static constexpr int32_t CLICK_AREAS = 8;

    explicit gmoStartScenarioScreenModule(wdControllerBase* controller);
    ~gmoStartScenarioScreenModule() override;

    // The one screen, or null.
    static gmoStartScenarioScreenModule* Get() { return s_Instance; }

    const char* GetName() override { return "gmoStartScenarioScreenModule"; }
    // InitScreen and Hide, then campaign.ini (through the virtual file table) and the progression.
    bool Ignite(const char* name) override;
    bool InitScreen() override;
    void Show() override;
    void Hide() override;
    // While the panel is visible: every glow but the hovered mission's off, every map node hidden, the hovered
    // mission's glow on, the selected mission's map node shown.
    void Process() override;

    // Reads a campaign description (the tests' own file); false when it cannot be read (nothing changes then).
    bool ReadCampaign(const qkString& path);
    // Click area n (1 to 8): every node off, then mission n selected when n is 1 or its entry is unlocked.
    bool ClickArea(int32_t n);
    // The pointer over click area n: that mission hovered, its map node shown.
    void HoverArea(int32_t n);
    // The play button: the selected mission's situation file name, logged (nothing is launched).
    qkString Play();
    // The map name and the story and target lists written for the selected mission.
    void RefreshDetail();
    // The name the glow of a mission shows: its glow, or "<glow>_red" while the mission is neither available
    // nor marked.
    qkString GetGlowName(const Mission& mission) const;

    const std::vector<Mission>& GetMissions() const { return m_Missions; }
    const std::vector<Object>& GetObjects() const { return m_Objects; }
    const std::vector<qkString>& GetArrows() const { return m_Arrows; }
    const std::vector<gmoCampaignProgress::ListEntry>& GetProgressionList() const { return m_ProgressionList; }
    gmoCampaignProgress& GetProgress() { return m_Progress; }
    const Mission* GetSelectedMission() const { return m_Selected; }
    const Mission* GetHoveredMission() const { return m_Hovered; }
    const qkString& GetWaterTexture() const { return m_WaterTexture; }
    // Alpha, red, green, blue, each clamped to 0 to 255.
    const int32_t* GetWaterColor() const { return m_WaterColor; }
    const std::set<std::string>& GetNodesOn() const { return m_NodesOn; }
    bool IsNodeOn(const char* name) const { return m_NodesOn.count(name) != 0; }
    // The scene the board's nodes are found in: the world's scene graph, which the overlay's 3-D view draws, or
    // the one given (tests; null: the world's again).
    static sgGraphEngine* GetBoardScene();
    static void SetBoardScene(sgGraphEngine* scene) { s_BoardScene = scene; }
    // The mission picture drawn over "PANEL_SELECTION_MISSION_MAP_PICTURE" in the widget's colour while a
    // mission is selected. Nothing of the game gives one yet (SetPicture); the save screen releases it from the
    // texture manager when it lists saves, closes or saves.
    void SetPicture(const boost::shared_ptr<qgTextureDx>& picture);
    bool HasPicture() const;
    void ReleasePicture();
    void DrawPicture(qoWidget& widget);
    // The water surface campaign.ini's texture set and colour are written to: the terrain's, or the one given
    // (tests; null: the terrain's again); null without one.
    static tcWaterSurface* GetWaterSurface();
    static void SetWaterSurface(tcWaterSurface* surface) { s_WaterSurface = surface; }
    // The water module the frame step sets up when it is not: the terrain's, or the one given (tests).
    static tcWaterModule* GetWaterModule();
    static void SetWaterModule(tcWaterModule* module) { s_WaterModule = module; }

private:
    void SwitchNode(const qkString& name, bool on);
    void SwitchGlow(const Mission& mission, bool on);
    void HideAllNodes();

    std::vector<Mission> m_Missions;
    std::vector<Object> m_Objects;
    std::vector<qkString> m_Arrows;
    std::vector<gmoCampaignProgress::ListEntry> m_ProgressionList;
    gmoCampaignProgress m_Progress;
    qkString m_PlayerPiece;
    qkString m_PlayerFlags;
    qkString m_WaterTexture{"Set_Sky04"};
    int32_t m_WaterColor[4] = {200, 155, 155, 155};
    const Mission* m_Selected = nullptr;
    const Mission* m_Hovered = nullptr;
    std::set<std::string> m_NodesOn;
    qkSharedSlot<qgTextureDx> m_Picture;
    static inline gmoStartScenarioScreenModule* s_Instance = nullptr;
    static inline sgGraphEngine* s_BoardScene = nullptr;
    static inline tcWaterSurface* s_WaterSurface = nullptr;
    static inline tcWaterModule* s_WaterModule = nullptr;
};

extern template class qkSharedSlot<qgTextureDx>;
