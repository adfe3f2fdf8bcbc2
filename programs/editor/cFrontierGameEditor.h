// cFrontierGameEditor: the "Game Frontiers Palette": the map's forbidden borders and the cameras' limits.
#pragma once

#include "CPaletteBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GameFrontiersModule;
class pfDesktopCheckBox;
class pfDesktopComboBox;
class pfDesktopEditBox;
class pfDesktopPushButton;
class qkIniEditable;

// Edits the frontier module's values directly: the default and the level's own borders, which set applies, the
// default and level limits of each of the twelve camera types and their orientation coefficients, and the two
// red and yellow displays. The defaults reach GameFrontiers.ini only through the two save buttons, which rewrite
// the changed keys and keep the old file as "<file>.bak"; the level's values go with the map.
class cFrontierGameEditor final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 172;
    static constexpr int32_t s_NoCamera = 12;
    enum : int32_t
    {
        ID_USE_LEVEL_BORDERS = 1039,
        ID_USE_LEVEL_CAMERA = 1040,
        ID_SHOW_BORDERS = 1100,
        ID_SHOW_CAMERA = 1101,
        ID_DEFAULT_NORTH = 1154,
        ID_DEFAULT_WEST = 1155,
        ID_DEFAULT_SOUTH = 1156,
        ID_DEFAULT_EAST = 1157,
        ID_SAVE_BORDERS = 1158,
        ID_LEVEL_NORTH = 1159,
        ID_LEVEL_WEST = 1124,
        ID_LEVEL_SOUTH = 1160,
        ID_LEVEL_EAST = 1126,
        ID_CAMERA = 1161,
        ID_CAM_DEFAULT_NORTH = 1162,
        ID_CAM_DEFAULT_WEST = 1128,
        ID_CAM_DEFAULT_SOUTH = 1130,
        ID_CAM_DEFAULT_EAST = 1129,
        ID_CAM_DEFAULT_COEF = 1131,
        ID_CAM_LEVEL_NORTH = 1164,
        ID_CAM_LEVEL_WEST = 1132,
        ID_CAM_LEVEL_SOUTH = 1134,
        ID_CAM_LEVEL_EAST = 1133,
        ID_CAM_LEVEL_COEF = 1135,
        ID_SAVE_CAMERA = 1163,
    };
    // Where the module comes from: the terrain controller's frontier module by default.
    using ModuleSource = std::function<GameFrontiersModule*()>;

    explicit cFrontierGameEditor(pfDesktopWindow* parent);
    ~cFrontierGameEditor() override;

    // Finds and loads GameFrontiers.ini the first time it exists, and shows the module's values.
    int32_t OnActivate() override;
    // Both displays off.
    void OnDeactivate() override;

    // "Save Default Borders" and "Save Current Camera Default Limits": false when nothing could be written.
    bool SaveDefaultBorders();
    bool SaveCameraDefaults();
    // The camera type of a name, whatever its case; s_NoCamera for an empty or unknown name.
    static int32_t CameraOfName(const std::string& name);
    // The camera type's name as the combo box lists it ("Street", ...).
    static const char* CameraName(int32_t camera);

    void SetModuleSource(ModuleSource source) { m_Source = std::move(source); }
    int32_t GetCamera() const { return m_Camera; }
    const qkIniEditable* GetIni() const { return m_Ini.get(); }
    pfDesktopComboBox& GetCameraCombo() { return *m_CameraCombo; }

private:
    GameFrontiersModule* Module() const;
    // Finds the file in the virtual table; empty when it has none.
    static std::string FindFile();
    bool LoadIni(const std::string& path);
    bool WriteIni();
    void EnableBorderEdits();
    void EnableCameraColumns();
    void ShowCamera();
    void ReadBorders(bool level);
    void ReadCamera(bool level);
    void ChooseCamera(int32_t selection);

    ModuleSource m_Source;
    std::unique_ptr<qkIniEditable> m_Ini;
    std::string m_IniPath;
    int32_t m_Camera = s_NoCamera;
    pfDesktopComboBox* m_CameraCombo = nullptr;
};
