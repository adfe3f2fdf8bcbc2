// CustomizeGraphicsEditor: the "Building Customization Editor": a unit's customization slots, their choices and trials.
#pragma once

#include "CPaletteBase.h"
#include "P3f.h"
#include "qgCamera.h"
#include "qgRenderContext.h"
#include "sgPassList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CustomizeGraphicsSuperClass;
class CustomizeInstance;
class CustomizeRepro;
class pfDesktopComboBox;
class pfDesktopEditBox;
class pfDesktopLabel;
class pfDesktopListBox;
class pfDesktopPushButton;
class pfDesktopTreeCtrl;
class qoWidget;
class sgGraphEngine;
class sgNode;

// The unit's model carries dummies whose names hold "Dum": each is a slot the game fills at random with one
// graphic of the choices its template allows (pairs of catalogue category and list), with a percentage. The
// editor loads a unit into a preview scene of its own, shows its slots ten rows a page, edits a copy of its
// stored template and hands it to the customizable graphics with "Save Unit", which also writes the unit's
// template alone to unitTemplate.cg (the layout of a building pack's record file). While it is open it takes
// the idle tick and the view's mouse, and the game screen's overlay widgets are hidden.
class CustomizeGraphicsEditor final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 152;
    static constexpr int32_t s_Rows = 10;
    static constexpr const char* s_UnitTemplateFile = "..\\data\\unitTemplate.cg";
    static constexpr const char* s_BuildingsFolder = "..\\data\\design\\buildings";
    static constexpr const char* s_HousesFolder = "..\\data\\design\\houses";
    static constexpr const char* s_DesignFolder = "..\\data\\design\\";
    // The period "Run" takes for a text of 0 or no number: the system's shortest timer.
    static constexpr uint32_t s_ShortestTimer = 10;
    enum : int32_t
    {
        ID_ROW_LABEL_TEMPLATE = 1044,
        ID_ROW_CHOICES_TEMPLATE = 1046,
        ID_ROW_PERCENT_TEMPLATE = 1047,
        ID_CHOICES = 1048,
        ID_CATEGORY = 1049,
        ID_SUBCATEGORY = 1050,
        ID_ROW_PICK_TEMPLATE = 1051,
        ID_TEST = 1052,
        ID_PERIOD = 1053,
        ID_RUN = 1054,
        ID_STOP = 1055,
        ID_PREVIOUS_PAGE = 1057,
        ID_NEXT_PAGE = 1058,
        ID_PAGE = 1059,
        ID_APPLY_ALL = 1060,
        ID_SLOT_TYPE = 1061,
        ID_ROW_CLEAR_TEMPLATE = 1062,
        ID_CLEAR_ALL = 1063,
        ID_UNITS = 1064,
        ID_CENTER_CAMERA = 1065,
        ID_LOAD = 1066,
        ID_SAVE = 1067,
        ID_DESIGN = 1068,
        ID_RANDOMIZE_ALL = 1069,
        ID_TEMPLATES = 1070,
        ID_ADD_CHOICE = 1071,
        ID_REMOVE_CHOICE = 1072,
        ID_NEW_CATEGORY = 1074,
        ID_NEW_SUBCATEGORY = 1075,
        ID_ADD_CATEGORY = 1076,
        ID_REMOVE_CATEGORY = 1077,
        ID_ADD_SUBCATEGORY = 1078,
        ID_REMOVE_SUBCATEGORY = 1079,
        ID_CLEAR = 1082,
        ID_NIGHT = 1083,
        ID_DAY = 1084,
        ID_SAVE_UNIT = 1023,
        ID_DESTROY_SELECTED = 1114,
        ID_ROW_LABEL = 30000,
        ID_ROW_CHOICES = 35000,
        ID_ROW_PICK = 40000,
        ID_ROW_CLEAR = 41000,
        ID_ROW_PERCENT = 42000,
    };

    explicit CustomizeGraphicsEditor(pfDesktopWindow* parent = nullptr);
    ~CustomizeGraphicsEditor() override;

    // The editor flag on, the game screen's widgets hidden, the rows, the preview scene, the lists.
    int32_t OnActivate() override;
    // The editor flag off, "ROOT" and "VIEWPORT" shown again.
    void OnDeactivate() override;
    // The window closed: hidden, inactive, the remembered widgets given back their states.
    void Close();
    bool IsActive() const { return m_Active; }

    // Unit loading from a tree line: the prototype's graphic built into the preview, its slots discovered.
    void LoadUnit(const std::string& name);
    // Unit loading once the graphic is built: the unit's name and slots, a copy of its stored template (or
    // a new one of that many slots), the first page.
    void TakeUnit(const std::string& name, const std::vector<std::string>& slots);
    // The slot names of a unit's graph: every node whose name holds "Dum", a node before its sons, sons in order.
    static void DiscoverSlots(const sgNode* node, std::vector<std::string>& out);

    void PreviousPage();
    void NextPage();
    void Pick(int32_t row);
    void ClearRow(int32_t row);
    void OnPercentEdit(int32_t row);
    void ApplyAll();
    void ClearAll();
    void RandomizeAll();
    // False, reported, when unitTemplate.cg could not be written.
    bool SaveUnit();
    void DestroySelected();
    void AddChoice();
    void RemoveChoice();
    void AddCategory();
    void AddSubcategory();
    void SelectCategory(int32_t index);
    // "Test": the preview instance made when missing, the template tried once.
    void Test();
    void Run();
    void Stop();
    void ClearPreview();
    void SetDay();
    void SetNight();
    // The period "Run" takes from the text: seconds as atof reads them, in whole milliseconds; 0 or no number
    // gives the shortest timer.
    static uint32_t RunPeriod(const std::string& text);

    // The preview: camera moves from the view, the centring and the idle tick.
    void OnMouseMove(int32_t x, int32_t y, int32_t previousX, int32_t previousY);
    void OnMouseWheel(int32_t delta);
    void CenterCamera();
    // The camera put ten box diagonals away from the box's centre, looking at it from where it looked before.
    void CenterOn(const P3f& boxMin, const P3f& boxMax);
    void Tick();
    // One frame of the preview into the engine's device; false when the device is not there, not ready or lost.
    bool Frame();
    const sgPassList& GetPasses() const { return m_Passes; }
    // The render context the frames draw with; it stands at the camera's eye from the first frame.
    const qgRenderContext& GetContext() const { return m_Context; }
    // The clock the tick reads (milliseconds); the desktop's unless a test sets one.
    void SetClock(int64_t (*clock)()) { m_Clock = clock; }

    // The text of a record's choices, "[category,subcategory];" per pair; pairs past the lists are skipped.
    std::string ChoicesText(uint32_t slot) const;
    CustomizeRepro* GetTemplate() const { return m_Template; }
    CustomizeInstance* GetInstance() const { return m_Instance; }
    const std::vector<std::string>& GetSlotNames() const { return m_Slots; }
    const std::string& GetUnitName() const { return m_UnitName; }
    int32_t GetPage() const { return m_Page; }
    int32_t GetLastPage() const { return m_LastPage; }
    qgCamera& GetCamera() { return m_Camera; }
    bool HasCamera() const { return m_HasCamera; }
    float GetRotationSpeed() const { return m_RotationSpeed; }
    const P3f& GetBoxMin() const { return m_BoxMin; }
    const P3f& GetBoxMax() const { return m_BoxMax; }
    sgGraphEngine* GetGraphEngine() const { return m_Engine; }
    void SetUnitTemplateFile(const std::string& path) { m_UnitFile = path; }
    void SetDesignFolders(const std::string& buildings, const std::string& houses, const std::string& design);

    // The row's control of that kind (ID_ROW_LABEL … ID_ROW_PERCENT), null before the first opening.
    pfDesktopWindow* GetRowControl(int32_t kind, int32_t row) const;

private:
    struct Remembered
    {
        bool m_Visible;
        bool m_Enabled;
        qoWidget* m_Widget;
    };

    void MakeRows();
    void WriteRows();
    void WritePage();
    void FillCategories();
    void FillSubcategories(int32_t category);
    void FillChoices();
    void FillUnitTrees();
    void FillTemplateTree();
    // A folder's sub-folders (images 0 and 1, filled in turn) and its "ini" and "xml" designs (image 2) under
    // the parent item, in name order.
    void FillFolder(pfDesktopTreeCtrl& tree, uint32_t parent, const std::string& folder, int32_t depth);
    void SetUpScene();
    void EmptyPreview();
    void TryTemplate();
    void DeleteInstance();
    static CustomizeGraphicsSuperClass* Graphics();

    CustomizeRepro* m_Template = nullptr;
    CustomizeInstance* m_Instance = nullptr;
    // The customizable graphics it was registered with, which delete their instances when they go.
    CustomizeGraphicsSuperClass* m_InstanceOwner = nullptr;
    std::vector<std::string> m_Slots;
    std::string m_UnitName;
    int32_t m_Page = 0;
    int32_t m_LastPage = 0;
    bool m_Active = false;
    // Clear while the rows are written and during "Save Unit": the percentage edits' changes are not typing then.
    bool m_RefreshGuard = true;
    bool m_RowsMade = false;
    bool m_FillingTrees = false;
    std::array<std::array<pfDesktopWindow*, s_Rows>, 5> m_Rows{};
    std::vector<Remembered> m_Widgets;
    std::string m_UnitFile = s_UnitTemplateFile;
    std::string m_BuildingsFolder = s_BuildingsFolder;
    std::string m_HousesFolder = s_HousesFolder;
    std::string m_DesignFolder = s_DesignFolder;

    qgCamera m_Camera;
    bool m_HasCamera = false;
    sgGraphEngine* m_Engine = nullptr;
    // One render context and the three pass entries, kept over the openings.
    qgRenderContext m_Context;
    sgPassList m_Passes;
    sgNode* m_UnitNode = nullptr;
    // The first orbit turns at this speed; the centring sets it again.
    float m_RotationSpeed = 0.01f;
    P3f m_BoxMin = P3f(0.0f, 0.0f, 0.0f);
    P3f m_BoxMax = P3f(0.0f, 0.0f, 0.0f);
    int64_t m_PreviousTick = 0;
    int64_t (*m_Clock)() = nullptr;
};
