// uniShowInfo: the information display's floating texts, 3-D labels, icon records and subject.
#include "uniShowInfo.h"

#include "cVirtualTable.h"
#include "entBase.h"
#include "entPosing.h"
#include "entPosingRender.h"
#include "fwkGlobalSettings.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qgScreenMessages.h"
#include "qgTextureDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetManager.h"
#include "secGraphEngine.h"
#include "sgActor.h"
#include "sgNode.h"
#include "simSimulationController.h"
#include "uniFloatingText.h"
#include "uniLabel3D.h"
#include "uniUnitHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Shows information over the city in three forms: texts that rise and expire, 3-D labels hung in
// the scene graph, and icons with optional captions. Render advances and draws the texts, then the
// icons; the labels are actors of the graph and are just created, placed, shown and freed here.
// Texts and labels are owned through raw pointers in their lists, while icons are plain records
// that stay until ClearAll. The instance is published by Ignite, which also loads the icon fonts,
// and withdrawn by Shutdown or the destructor.
uniShowInfo* s_ShowInfo = nullptr;

constexpr uint32_t s_TraceColour = 0xFFE1FFFFu;     // bytes 255, 255, 225, 255 in memory order
constexpr uint32_t s_AlternateColour = 0xFFE10000u; // bytes 0, 0, 225, 255: red
constexpr float s_TextDepth = 0.01f;
constexpr float s_IconDepth = 0.2f;
// PlaceLabels asks the entity for its shortage icons in slots 0 to 8.
constexpr uint32_t s_LabelSlots = 9;

// The font of the data path: the file of that name the virtual table knows, else the path as it is.
qgFontDx* LoadFont(const char* name)
{
    cVirtualTable* files = cVirtualTable::Get();
    // The table is searched by bare file name: "Data/Fonte/Arial_Bold_24.fnt" is looked up as
    // "Arial_Bold_24.fnt".
    const char* slash = std::strrchr(name, '/');
    const qkString* path = files != nullptr ? files->Find(slash != nullptr ? slash + 1 : name) : nullptr;
    return qgFontDx::Create(path != nullptr ? path->c_str() : name, 256, 1, 3);
}

// This font is borrowed from the placement renderer, so it is not deleted here, and it is null
// while there is no renderer.
qgFontDx* PlacementFont()
{
    const entPosing* posing = entPosing::Get();
    const entPosingRender* render = posing != nullptr ? posing->GetRenderer() : nullptr;
    return render != nullptr ? render->GetSmallFont() : nullptr;
}

bool IsHidden()
{
    return simSimulationController::IsGameInterfaceHidden();
}

// Detaches the actor from its father before deleting it, so the graph keeps no pointer to a dead
// child. The caller has to take the label out of m_Labels itself.
void FreeLabel(uniLabel3D* label)
{
    if (label->m_Actor != nullptr)
    {
        label->m_Actor->SetFather(nullptr);
        qkDELETE(label->m_Actor);
    }
    qkDELETE(label);
}

// A widget texture and its size; false (size 0) when the game has none of that number.
bool FindTexture(int32_t id, const void*& texture, uint32_t& width, uint32_t& height)
{
    // Cleared before the first test, so a failed search leaves defined values; RenderIcons relies
    // on the zero sizes.
    texture = nullptr;
    width = height = 0;
    // The icons are graphics of the overlay's graphic bank: the device texture of the graphic's picture.
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (widgets == nullptr || !widgets->HasServices())
        return false;
    qoGraphicCtrl& graphics = widgets->GetGraphicCtrl();
    qoGraphicEntry* entry = graphics.GetGraphic(id);
    if (entry == nullptr)
        return false;
    // The picture is loaded the first time it is asked for, then tested again because the load can
    // fail.
    if (!entry->m_Texture)
        graphics.LoadTexture(id);
    if (!entry->m_Texture || entry->m_Texture->GetD3DTexture() == nullptr)
        return false;
    texture = entry->m_Texture->GetD3DTexture();
    width = entry->m_Texture->GetWidth();
    height = entry->m_Texture->GetHeight();
    return width != 0 && height != 0;
}

// Draws a widget texture with its top left at the point, recorded as a textured quad.
void DrawTexture(qgEngineDx& engine, int32_t id, const void* texture, float x, float y, uint32_t width, uint32_t height)
{
    engine.DrawScreenQuad(x, y, float(width), float(height), 0xFFFFFFFFu, s_IconDepth, texture);
    // The quad has been drawn by now; a full list costs just its record.
    if (engine.IsDrawListFull())
    {
        engine.DropDraw();
        return;
    }
    qgDrawRecord record;
    record.m_Kind = qgDrawRecord::Kind_TexturedQuad;
    record.m_X = x;
    record.m_Y = y;
    record.m_Width = float(width);
    record.m_Height = float(height);
    record.m_Depth = s_IconDepth;
    record.m_Colour = 0xFFFFFFFFu;
    // The record's font field carries the device texture here, and its flags carry the graphic's
    // number.
    record.m_Font = texture;
    record.m_Flags = uint32_t(id);
    engine.RecordDraw(std::move(record));
}

} // namespace

uniShowInfo::uniShowInfo(wdControllerBase* controller) : wdModuleBase(controller) {}

// Repeats the cleanup of Shutdown, so an instance destroyed without it still frees its texts and
// labels. The fonts are freed here and not in Shutdown.
uniShowInfo::~uniShowInfo()
{
    ClearSubject();
    ClearFloatingTexts();
    ClearLabels3D();
    if (m_LargeFont != nullptr)
        qkDELETE(m_LargeFont);
    if (m_SmallFont != nullptr)
        qkDELETE(m_SmallFont);
    // Compared first, so that destroying an old instance does not withdraw a newer one.
    if (s_ShowInfo == this)
        s_ShowInfo = nullptr;
}

uniShowInfo* uniShowInfo::Get()
{
    return s_ShowInfo;
}

bool uniShowInfo::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    s_ShowInfo = this;
    // The loop deletes through copies, so the members keep their old addresses until the two
    // assignments below replace them. Nothing may use the fonts or return in between.
    for (qgFontDx* font : {m_LargeFont, m_SmallFont})
        if (font != nullptr)
            qkDELETE(font);
    m_LargeFont = LoadFont("Data/Fonte/Arial_Bold_24.fnt");
    m_SmallFont = LoadFont("Data/Fonte/Arial_Bold_14.fnt");
    m_IconDistance = 150.0f;
    // The distance stays at 150 when there are no settings or the key is absent.
    if (qkINI* settings = fwkGetGlobalSettings())
        m_IconDistance = settings->GetFloat("GRAPHICS", "DISTANCE_ICON_ON_BUILDING", 150.0f);
    return true;
}

bool uniShowInfo::Shutdown()
{
    // The base shuts down first; its result is kept and returned after the cleanup here.
    const bool result = wdModuleBase::Shutdown();
    ClearSubject();
    ClearFloatingTexts();
    ClearLabels3D();
    if (s_ShowInfo == this)
        s_ShowInfo = nullptr;
    return result;
}

// Ends what is tied to the current city but keeps the fonts and the published instance, so the
// module works on without another Ignite.
void uniShowInfo::Reset()
{
    ClearSubject();
    ClearFloatingTexts();
    ClearLabels3D();
}

bool uniShowInfo::Serialize(qkStreamIO& stream)
{
    return wdModuleBase::Serialize(stream);
}

bool uniShowInfo::IsTraceDisplayOn() const
{
    return m_TraceDisplay || simSimulationController::IsCitizensMovesOn();
}

// A text added while the interface is hidden is dropped, not kept for later. The list owns the
// record until it has risen past its limit or ClearFloatingTexts runs.
void uniShowInfo::AddFloatingText(const P3f& position, const qkUniString& text, uint32_t colour)
{
    if (IsHidden())
        return;
    uniFloatingText* record = qkNEW(qkMEM_CAT_DEFAULT, uniFloatingText);
    record->m_Position = position;
    record->m_Text = text;
    // Converted once here, because the font draws the narrow form every frame.
    record->m_Narrow = qkToNarrow(text);
    record->m_Colour = colour;
    m_FloatingTexts.push_back(record);
}

void uniShowInfo::AddFloatingValue(const P3f& position, float value, uint32_t colour)
{
    if (value == 0.0f)
        return;
    char text[64];
    std::snprintf(text, sizeof(text), "%.0f", double(value));
    AddFloatingText(position, qkToWideString(qkString(text)), colour);
}

// Shows the current trace text twice, as a screen message and floating at the position. The data
// pointer is just remembered, not read, and the result is 0 in each case.
int32_t uniShowInfo::ShowEntityText(const P3f& position, void* data, bool alternateColour)
{
    if (!IsTraceDisplayOn())
        return 0;
    if (qgScreenMessages* messages = qgScreenMessages::Get())
        messages->Add(m_TraceText, 7000);
    AddFloatingText(position, qkToWideString(m_TraceText), alternateColour ? s_AlternateColour : s_TraceColour);
    m_LastTraceData = data;
    return 0;
}

void uniShowInfo::ClearFloatingTexts()
{
    for (uniFloatingText* text : m_FloatingTexts)
        qkDELETE(text);
    m_FloatingTexts.clear();
}

// Returns null without allocating anything when the city update is off or the virtual table does
// not know the file. The label returned belongs to m_Labels: the caller may keep the pointer but
// must free it through RemoveLabel3D, and it dies with Reset or Shutdown.
uniLabel3D* uniShowInfo::CreateLabel3D(entBase* entity, sgNode* node, const P3f& offset, const char* file, float value)
{
    (void)entity;
    if (!simSimulationController::IsCityUpdateOn() || file == nullptr)
        return nullptr;
    cVirtualTable* files = cVirtualTable::Get();
    const qkString* path = files != nullptr ? files->Find(file) : nullptr;
    if (path == nullptr)
        return nullptr;
    secGraphEngine* graph = secGraphEngine::Get();
    sgNode* parent = graph != nullptr ? graph->GetGraph() : nullptr;
    uniLabel3D* label = qkNEW(qkMEM_CAT_DEFAULT, uniLabel3D);
    label->m_Value = value;
    label->m_Actor = qkNEW(sgNode::s_MemCategory, sgActor, *path, nullptr, nullptr, nullptr);
    // Without a node the offset itself is the position; with one it is added to the node's local
    // position.
    P3f position = offset;
    if (node != nullptr)
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        node->GetLocalPosition(x, y, z);
        position = P3f(x + offset.x, y + offset.y, z + offset.z);
    }
    label->m_Actor->SetLocalPosition(position.x, position.y, position.z);
    if (parent != nullptr)
        label->m_Actor->SetFather(parent);
    // An offset within 0.01 of zero on all three axes creates the label hidden, as does a hidden
    // interface.
    const bool flat = std::fabs(offset.x) < 0.01f && std::fabs(offset.y) < 0.01f && std::fabs(offset.z) < 0.01f;
    if (IsHidden() || flat)
        label->m_Actor->Hide();
    else
        label->m_Actor->Show();
    m_Labels.push_back(label);
    return label;
}

// Places the graphic above the top of the entity: a height of 40 with the default distance of 150
// puts it 190 above the graphic's position.
uniLabel3D* uniShowInfo::AttachGraphicOverEntity(entBase* entity, const char* file)
{
    if (entity == nullptr)
        return nullptr;
    return CreateLabel3D(entity, entity->GetGraphic(), P3f(0.0f, 0.0f, entity->GetHeight() + m_IconDistance), file,
                         -1.0f);
}

void uniShowInfo::RemoveLabel3D(uniLabel3D* label)
{
    // The pointer is looked up by address before it is read, so a label already freed by a clear
    // is ignored rather than deleted twice.
    auto found = std::find(m_Labels.begin(), m_Labels.end(), label);
    if (label == nullptr || found == m_Labels.end())
        return;
    m_Labels.erase(found);
    FreeLabel(label);
}

// Stacks the entity's icons upwards from the first free height. Empty slots take no room: with
// slots 0 and 4 filled, the second icon sits one LABEL_STEP above the first, not four.
void uniShowInfo::PlaceLabels(entBase* entity)
{
    if (entity == nullptr)
        return;
    P3f point = entity->GetPosition();
    point.z += entity->GetHeight() + m_IconDistance;
    for (uint32_t slot = 0; slot < s_LabelSlots; ++slot)
    {
        uniLabel3D* label = static_cast<uniLabel3D*>(entity->GetShortageIcon(int32_t(slot)));
        if (label == nullptr)
            continue;
        if (label->m_Actor != nullptr)
            label->m_Actor->SetLocalPosition(point.x, point.y, point.z);
        point.z += LABEL_STEP;
    }
}

// Applies to each label in the list, including those hidden at creation for a zero offset. Labels
// created later follow the interface's own hidden state.
void uniShowInfo::SetLabelsVisible(bool visible)
{
    for (uniLabel3D* label : m_Labels)
        if (label->m_Actor != nullptr)
        {
            if (visible)
                label->m_Actor->Show();
            else
                label->m_Actor->Hide();
        }
}

void uniShowInfo::ClearLabels3D()
{
    for (uniLabel3D* label : m_Labels)
        FreeLabel(label);
    m_Labels.clear();
}

// Sets the first texture of each distance and leaves the second ones and the offsets at the
// record's initial values. A texture of -1 draws nothing.
void uniShowInfo::AddIcon(const qkUniString& text, const P3f& position, uint32_t colour, int32_t farTexture,
                          int32_t nearTexture, int32_t kind)
{
    uniIconRecord record;
    record.m_Text = text;
    record.m_Position = position;
    record.m_Colour = colour;
    record.m_Textures[uniIconRecord::FAR_FIRST] = farTexture;
    record.m_Textures[uniIconRecord::NEAR_FIRST] = nearTexture;
    record.m_Kind = kind;
    m_Icons.push_back(record);
}

void uniShowInfo::AddIconWithOffsets(const qkUniString& text, const P3f& position, uint32_t colour, int32_t farTexture,
                                     int32_t nearTexture, int32_t kind, float farX, float farY, float nearX,
                                     float nearY)
{
    AddIcon(text, position, colour, farTexture, nearTexture, kind);
    // The reference points into the vector, so it must not be kept past the next icon added.
    uniIconRecord& record = m_Icons.back();
    // The first two offsets are read with the far variant, the last two with the near one, and
    // they move the caption alone.
    record.m_Offsets[0] = farX;
    record.m_Offsets[1] = farY;
    record.m_Offsets[2] = nearX;
    record.m_Offsets[3] = nearY;
}

// The record carries no caption. The second texture of each distance is drawn just for kinds 2 and
// 3, which stack it above the first.
void uniShowInfo::AddIconPair(const P3f& position, int32_t farTexture, int32_t farSecond, int32_t nearTexture,
                              int32_t nearSecond, int32_t kind)
{
    uniIconRecord record;
    record.m_Position = position;
    record.m_Textures[uniIconRecord::FAR_FIRST] = farTexture;
    record.m_Textures[uniIconRecord::NEAR_FIRST] = nearTexture;
    record.m_Textures[uniIconRecord::FAR_SECOND] = farSecond;
    record.m_Textures[uniIconRecord::NEAR_SECOND] = nearSecond;
    record.m_Kind = kind;
    m_Icons.push_back(record);
}

// Empties the icon records alone; floating texts, labels and the subject stay.
void uniShowInfo::ClearAll()
{
    m_Icons.clear();
}

void uniShowInfo::SetSubject(entBase* entity)
{
    // The old subject's information is emptied first, so it cannot be shown for the new one.
    ClearSubject();
    m_Subject = entity;
}

void uniShowInfo::ClearSubject()
{
    m_SubjectInfo.clear();
    m_Subject = nullptr;
}

// Meant for an entity about to go: it drops the subject if it is that entity, so no dangling
// pointer remains. Any other entity changes nothing.
void uniShowInfo::ForgetEntity(entBase* entity)
{
    if (entity != nullptr && entity == m_Subject)
        ClearSubject();
}

// Gives the play time since the last call, so it must be called once a frame: a second call would
// find almost nothing left. The first call gives 0, and so does a clock that went back: after
// 1000, a time of 1016 gives 16, while 500 gives 0 and becomes the new base. A fixed frame time of
// 0 or more replaces the clock.
float uniShowInfo::FrameMilliseconds()
{
    if (m_FixedFrameTime >= 0.0f)
        return m_FixedFrameTime;
    const genModuleChrono* chrono = genModuleChrono::Get();
    const int64_t now = chrono != nullptr ? chrono->GetGameModeTime() : 0;
    const int64_t frame = m_LastPlayTime >= 0 && now >= m_LastPlayTime ? now - m_LastPlayTime : 0;
    m_LastPlayTime = now;
    return float(frame);
}

void uniShowInfo::Render()
{
    RenderFloatingTexts();
    RenderIcons();
}

void uniShowInfo::RenderFloatingTexts()
{
    // The movement follows game speed: 16 ms at speed 50 gives 0.8 of a pixel.
    const float rise = FrameMilliseconds() * uniGetUnitHooks().m_GetSpeedValue() * 0.001f;
    const genCameraModule* camera = genCameraModule::Get();
    P3f eye, forward(0.0f, 0.0f, -1.0f);
    if (camera != nullptr)
    {
        eye = camera->GetCurrentCameraPosition();
        forward = camera->GetCurrentCameraTarget() - eye;
    }
    qgFontDx* font = PlacementFont();
    // The texts are drawn as one batch of the font: one setting of its states, their glyphs in shared draws.
    if (font != nullptr)
        font->BeginBatch();
    // Compacts the list in place while drawing: survivors move down in their order, so five texts
    // with the second expired end as four.
    size_t kept = 0;
    for (size_t i = 0; i < m_FloatingTexts.size(); ++i)
    {
        uniFloatingText* text = m_FloatingTexts[i];
        // The value falls and is added to the screen's y, which grows downwards, so the text
        // climbs.
        text->m_Rise -= rise;
        if (text->m_Rise < RISE_LIMIT)
        {
            qkDELETE(text);
            continue;
        }
        // Kept before the visibility tests, so a text out of view goes on ageing and still
        // expires.
        m_FloatingTexts[kept++] = text;
        float x = 0.0f, y = 0.0f;
        // Points level with or behind the eye are left out before projection, as they have no
        // meaningful place on the screen.
        if (forward.Dot(text->m_Position - eye) <= 0.0f || !entPosingRender::Project(text->m_Position, x, y))
            continue;
        if (font != nullptr)
            font->DrawTxt(x, y + text->m_Rise, s_TextDepth, text->m_Colour, text->m_Narrow.c_str(), 0);
    }
    if (font != nullptr)
        font->EndBatch();
    // The tail holds pointers that were deleted or moved down, so it is cut off without deleting
    // anything.
    m_FloatingTexts.resize(kept);
}

void uniShowInfo::RenderIcons()
{
    if (m_Icons.empty())
        return;
    const genCameraModule* camera = genCameraModule::Get();
    // Without a camera the icons are drawn as for the game camera.
    const int32_t type = camera != nullptr ? int32_t(camera->GetCurrentCameraType()) : int32_t(GCM_CAMERA_GAME);
    const bool nearVariant = type == GCM_CAMERA_GAME || type == GCM_CAMERA_HIGH_GAME;
    uniUnitHooks& hooks = uniGetUnitHooks();
    // The icons' quads share one setting of the device's screen states (a text between them keeps its own).
    qgEngineDx* engine = qgEngineDx::Get();
    // Paired with EndScreenQuads after the loop, so the loop may skip records but must not return.
    if (engine != nullptr)
        engine->BeginScreenQuads();
    for (const uniIconRecord& record : m_Icons)
    {
        if (!hooks.m_IsInViewVolume(record.m_Position, 10.0f))
            continue;
        // Kinds 1 to 3 appear with three camera types only, and kind 3 not with the high game
        // camera. Other kinds have no camera restriction.
        if (record.m_Kind >= 1 && record.m_Kind <= 3)
        {
            const bool allowed =
                type == GCM_CAMERA_NEIGHBOUR || type == GCM_CAMERA_GAME || type == GCM_CAMERA_HIGH_GAME;
            if (!allowed || (record.m_Kind == 3 && type == GCM_CAMERA_HIGH_GAME))
                continue;
        }
        float fx = 0.0f, fy = 0.0f;
        if (!entPosingRender::Project(record.m_Position, fx, fy))
            continue;
        // Cut to whole pixels, and the halves below use integer division, so the icons stay on the
        // pixel grid: a width of 33 moves left by 16.
        const float x = std::trunc(fx), y = std::trunc(fy);
        const int32_t first = record.m_Textures[nearVariant ? uniIconRecord::NEAR_FIRST : uniIconRecord::FAR_FIRST];
        const int32_t second = record.m_Textures[nearVariant ? uniIconRecord::NEAR_SECOND : uniIconRecord::FAR_SECOND];
        uint32_t width = 0, height = 0, secondWidth = 0, secondHeight = 0;
        const void* texture = nullptr;
        const void* secondTexture = nullptr;
        if (record.m_Kind == 2 || record.m_Kind == 3)
        {
            if (first != -1 && FindTexture(first, texture, width, height) && engine != nullptr)
                DrawTexture(*engine, first, texture, x - float(width / 2), y - float(height / 2), width, height);
            // The second icon sits above the first with a gap of one pixel. With y 200 and a first
            // icon 32 high, which starts at 184, a second one 16 high starts at 167 and ends at
            // 183. If the first is -1, its height is 0 and the second ends one pixel above the
            // point.
            if (second != -1 && FindTexture(second, secondTexture, secondWidth, secondHeight) && engine != nullptr)
                DrawTexture(*engine, second, secondTexture, x - float(secondWidth / 2),
                            y - float(height / 2) - float(secondHeight) - 1.0f, secondWidth, secondHeight);
            continue;
        }
        qgFontDx* font = nearVariant ? m_SmallFont : m_LargeFont;
        if (!record.m_Text.IsEmpty() && font != nullptr)
        {
            const qkString narrow = qkToNarrow(record.m_Text);
            uint32_t extent[2] = {0, 0};
            font->GetTextExtent(narrow.c_str(), extent, 0, 0xFFFFFFFFu);
            const float* offset = record.m_Offsets + (nearVariant ? 2 : 0);
            // Centres the caption on the point before the offset is added: a text 60 wide at x 300
            // starts at 270.
            font->DrawTxt(x - float(extent[0]) * 0.5f + offset[0], y + offset[1], s_TextDepth, record.m_Colour,
                          narrow.c_str(), 0);
        }
        // Stands on the point instead of being centred on it as for kinds 2 and 3: at y 200 an
        // icon 32 high starts at 168.
        if (first != -1 && FindTexture(first, texture, width, height) && engine != nullptr)
            DrawTexture(*engine, first, texture, x - float(width / 2), y - float(height), width, height);
    }
    if (engine != nullptr)
        engine->EndScreenQuads();
}
