// MotifCarpetEditor: the "Carpet Pattern Editor": the motif carpets of CarpetMotifs.xml, their elements and links.
#pragma once

#include "CPaletteBase.h"
#include "CRenderView.h"
#include "P2f.h"
#include "P3f.h"
#include "qgCamera.h"
#include "qgRenderContext.h"
#include "sgPassList.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class envDayEffect;
class pfDesktopCheckBox;
class pfDesktopComboBox;
class pfDesktopEditBox;
class pfDesktopListBox;
class pfDesktopPushButton;
class qgTextureDx;
class qkXML;
class qkXMLNode;
class sgGraphEngine;
class sgActor;
class sgNode;

// The editor works straight on the element tree of the motif file: every edit changes the tree at once and
// "Save All" writes it back (through a temporary file, the old one kept as ".bak") and has the game's motif
// manager read it again. A carpet is a child of "Carpets_Motif" named by the carpet, with "SizeX", "SizeY" and
// "Texture"; its children are its elements, "Element%d", whose empty children name their random prototypes or,
// on a waypoint, the waypoints it is linked with (a link is stored on both). Its 3-D view picks points on the
// ground plane under the cursor, selects, drags and creates elements and draws a polygon that limits a trial.
class MotifCarpetEditor final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 166;
    static constexpr const char* s_MotifFile = "..\\data\\system\\CarpetMotifs.xml";
    static constexpr const char* s_TextureFile = "../DATA/System/CarpetRefEnumEdit.ini";
    static constexpr const char* s_DesignFolder = "../Data/Design/";
    static constexpr const char* s_DayEffectFile = "..\\data\\system\\NightDayEffect\\jour.ndfx";
    static constexpr const char* s_ListName = "Carpets_Motif";
    // The root element a new file gets, which the game's manager reads the list under.
    static constexpr const char* s_RootName = "CarpetMotifs";
    enum : int32_t
    {
        ID_PROTOTYPES = 1014,
        ID_DELETE_CHILD = 1022,
        ID_ADD_PROTOTYPE = 1023,
        ID_CARPETS = 1031,
        ID_TEXTURE = 1032,
        ID_EDIT_POLYGON = 1034,
        ID_DELETE_CARPET = 1035,
        ID_TEST_MOTIF = 1036,
        ID_ADD_ELEMENT = 1037,
        ID_DELETE_ELEMENT = 1038,
        ID_ADD_CARPET = 1039,
        ID_ELEMENTS = 1045,
        ID_RELOAD_ALL = 1090,
        ID_SAVE_ALL = 1091,
        ID_WAYPOINT = 1100,
        ID_OUTSIDE_WAY = 1101,
        ID_SIZE_X = 1119,
        ID_SIZE_Y = 1120,
        ID_POS_X = 1121,
        ID_POS_Y = 1122,
        ID_ORIENTATION = 1123,
        ID_CHILDREN = 1124,
        ID_POS_Z = 1125,
        ID_LINKS = 1172,
        ID_ADD_LINK = 1173,
        ID_SEE_TEXTURE = 1177,
        ID_DISPLACE = 1178,
        ID_CREATE_WAYPOINTS = 1179,
        ID_SEE_SQUARES = 1180,
    };
    // Lines of this length or more are ignored by the selection handlers.
    static constexpr size_t s_MaxLine = 128;

    explicit MotifCarpetEditor(pfDesktopWindow* parent = nullptr);
    ~MotifCarpetEditor() override;

    // Reads the motif file (or starts an empty list), fills the prototype list, the carpets and the textures,
    // and sets the view up.
    int32_t OnActivate() override;
    // Clears the fields and forgets the carpet, element and child.
    void OnDeactivate() override;
    // The trial's actors advance to the game clock's real time.
    void Refresh() override;

    // The dialog's operations, as its controls run them.
    void SelectCarpet(const std::string& line);
    void AddCarpet(const std::string& name);
    void DeleteCarpet();
    void SelectTexture(int32_t index);
    void SelectElement(const std::string& line);
    // A new element of the current carpet with the first free "Element%d" name; null without a carpet.
    qkXMLNode* NewElement(const P3f& position, float orientation, bool waypoint);
    void DeleteElement();
    void SelectChild(const std::string& line);
    void DeleteChild();
    void SelectPrototype(const std::string& line);
    void AddRandomPrototype();
    void SelectLink(const std::string& line);
    void AddLink();
    void SwitchWaypoint(bool on);
    void SwitchOutsideWay(bool on);
    // Links two waypoints both ways; nothing unless both are distinct waypoints.
    void Link(qkXMLNode* a, qkXMLNode* b);
    // Reads the file again; the carpet, element and child are forgotten.
    bool ReloadAll();
    // Writes the file and has the game's manager read it again; false, reported, when it could not be written.
    bool SaveAll();
    // The edits' change handlers (the typed text).
    void OnSizeEdit(const char* attribute, const std::string& text);
    void OnPositionEdit(const char* attribute, const std::string& text);
    void OnHeightEdit(const std::string& text);

    // The 3-D view: the idle tick, the mouse and wheel from the render view, picking and the polygon.
    void Tick();
    // One frame of the view into the engine's device: the overlay over a grey ground; false when the device is
    // not there, not ready or lost.
    bool Frame();
    // The carpet's tiles, the elements' spheres and the links, the polygon and the reference squares.
    void DrawOverlay();
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonDown();
    void OnRButtonDown();
    void OnMouseWheel(int32_t delta);
    void EditPolygon();
    void TestMotif();
    // The ground point under the ray, when it falls on the current carpet; false leaves it unchanged.
    bool PickGround(const P3f& origin, const P3f& direction);
    // Takes the render view's routes while the window is visible.
    void Attach(CRenderView::Routes& routes);

    qkXML* GetDocument() const { return m_Document.get(); }
    qkXMLNode* GetTop() const { return m_Top; }
    qkXMLNode* GetCarpet() const { return m_Carpet; }
    qkXMLNode* GetElement() const { return m_Element; }
    qkXMLNode* GetChild() const { return m_Child; }
    const std::string& GetSelectedPrototype() const { return m_Prototype; }
    const std::string& GetSelectedLink() const { return m_Link; }
    const std::vector<std::string>& GetTextureFiles() const { return m_TextureFiles; }
    void SetMotifFile(const std::string& path) { m_Path = path; }
    const std::string& GetMotifFile() const { return m_Path; }
    void SetTextureFile(const std::string& path) { m_TexturePath = path; }
    void SetDesignFolder(const std::string& path) { m_DesignPath = path; }

    qgCamera& GetCamera() { return m_Camera; }
    // The render context the frames draw with; it stands at the camera's eye from the first frame.
    const qgRenderContext& GetContext() const { return m_Context; }
    CRenderView::CarpetInput& GetInput() { return m_Input; }
    const P3f& GetGroundPoint() const { return m_Ground; }
    void SetGroundPoint(const P3f& point) { m_Ground = point; }
    bool IsPolygonMode() const { return m_PolygonMode; }
    bool IsPolygonStarted() const { return m_PolygonStarted; }
    bool IsPolygonClosed() const { return m_PolygonClosed; }
    const std::vector<P2f>& GetPolygon() const { return m_Polygon; }
    const P3f& GetRubberBand() const { return m_RubberBand; }
    bool IsTesting() const { return m_Testing; }
    // The trial: the elements laid out and the prototype each drew.
    const std::vector<qkXMLNode*>& GetTrialElements() const { return m_TrialElements; }
    const std::vector<std::string>& GetTrialPrototypes() const { return m_TrialPrototypes; }
    const std::vector<sgNode*>& GetTrialNodes() const { return m_TrialNodes; }
    // One figure in one of the trial graphic's "DUM_ANIM" dummies (chosen from the process-wide stream), when the
    // data holds the model its name gives after nine characters; it plays "<name>.anim" when there is one.
    void AddTrialFigure(sgNode* graphic);
    // The trial's figures: actors made in the graphics' "DUM_ANIM" dummies, advanced by Refresh.
    const std::vector<sgActor*>& GetTrialActors() const { return m_TrialActors; }
    // The clock the tick reads (milliseconds); the global clock unless a test sets one.
    void SetClock(int64_t (*clock)()) { m_Clock = clock; }

    // An element's attribute as an integer (atoi: 0 when missing or not a number).
    static int32_t ReadInt(const qkXMLNode* node, const char* attribute);
    static const char* ReadText(const qkXMLNode* node, const char* attribute);
    // Sets the attribute when present, else adds it.
    static void WriteText(qkXMLNode* node, const char* attribute, const char* value);
    static qkXMLNode* FindChild(const qkXMLNode* parent, const std::string& name);

private:
    void ClearFields(bool elementPartOnly);
    void FillCarpets();
    void FillCarpetFields();
    void FillElementFields();
    void FillElements();
    void FillChildren();
    void FillLinks();
    void FillPrototypes();
    void FillPrototypeFolder(const std::string& folder);
    void FillTextures();
    void SetUpView();
    void Deselect();
    bool IsNear(const qkXMLNode* element) const;
    void SelectElementLine(const qkXMLNode* element);
    void TakeTop();
    void RemoveTrial();

    std::unique_ptr<qkXML> m_Document;
    std::string m_Path = s_MotifFile;
    std::string m_TexturePath = s_TextureFile;
    std::string m_DesignPath = s_DesignFolder;
    qkXMLNode* m_Top = nullptr;
    qkXMLNode* m_Carpet = nullptr;
    qkXMLNode* m_Element = nullptr;
    qkXMLNode* m_Child = nullptr;
    std::string m_Prototype;
    std::string m_Link;
    std::vector<std::string> m_TextureFiles;
    // The texture of each entry of the texture combo, loaded when first drawn.
    std::vector<boost::shared_ptr<qgTextureDx>> m_Textures;
    int32_t m_Texture = -1;
    std::vector<std::string> m_PrototypeLines;
    // Set while the program writes the controls' texts.
    bool m_Filling = false;

    qgCamera m_Camera;
    bool m_ViewMade = false;
    CRenderView::CarpetInput m_Input;
    P2f m_Cursor = P2f(0.0f, 0.0f);
    P3f m_Ground = P3f(0.0f, 0.0f, 0.0f);
    P2f m_Grab = P2f(0.0f, 0.0f);
    std::vector<P2f> m_Polygon;
    std::vector<P3f> m_Polygon3;
    P3f m_LastPoint = P3f(0.0f, 0.0f, 0.0f);
    P3f m_RubberBand = P3f(0.0f, 0.0f, 0.0f);
    bool m_PolygonMode = false;
    bool m_PolygonStarted = false;
    bool m_PolygonClosed = false;
    bool m_Testing = false;
    std::vector<qkXMLNode*> m_TrialElements;
    std::vector<std::string> m_TrialPrototypes;
    // The trial's graphics under the view's scene root, one per trial element.
    std::vector<sgNode*> m_TrialNodes;
    std::vector<sgActor*> m_TrialActors;
    sgGraphEngine* m_Engine = nullptr;
    // The day effect the view lights its trees with, read from s_DayEffectFile at each opening.
    std::unique_ptr<envDayEffect> m_DayEffect;
    qgRenderContext m_Context;
    sgPassList m_Passes;
    int64_t m_PreviousTick = 0;
    int64_t (*m_Clock)() = nullptr;
};
