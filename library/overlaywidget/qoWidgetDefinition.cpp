// qoWidget: reading and writing the keys every widget section holds (geometry, flags, pictures, events,
// sounds and texts).
#include "qoWidget.h"

#include "lcDataHandlerL.h"
#include "pfDiskPath.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qoDefinitionLineWriter.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetManager.h"
#include "qoWidgetType.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Reads one INI section into a widget and writes its keys back, so both directions must agree on
// key names, defaults and text formats; the shared key tables and the colour and justification
// helpers keep them in step. Texts go through the manager's text table, and editor mode changes
// which font is shown and which is saved. Two further methods fill a widget from another one in
// memory and order a widget tree by priority.
const char* const s_SoundKeys[qoWidget::Sound_Count] = {
    "SOUND_ON_DOWN", "SOUND_ON_UP",     "SOUND_ON_DOWN_DISABLE", "SOUND_ON_UP_DISABLE", "SOUND_ON_VISIBLE",
    "SOUND_ON_HIDE", "SOUND_ON_ENABLE", "SOUND_ON_DISABLE",      "SOUND_ON_FOCUS",
};
// Indexed by picture state 0 to 3, in step with s_FrameKeys and m_States, so the order must stay
// the same in both tables.
const char* const s_TextureKeys[4] = {"TEXTURE", "TEXTURE_BEHAVIOR", "TEXTUREZOOM", "TEXTUREZOOM_BEHAVIOR"};
const char* const s_FrameKeys[4] = {"TEXTURE_FRAME", "TEXTURE_BEHAVIOR_FRAME", "TEXTUREZOOM_FRAME",
                                    "TEXTUREZOOM_BEHAVIOR_FRAME"};
struct FlagKey
{
    const char* m_Key;
    uint32_t m_Flag;
};
// Loading and saving both walk this table, so a flag added here is read and written alike.
const FlagKey s_FlagKeys[] = {
    {"USER_MOVABLE", qoWidget::Flag_Movable},
    {"DRAGGABLE", qoWidget::Flag_Draggable},
    {"ALIGN_LEFT", qoWidget::Flag_AlignLeft},
    {"ALIGN_UP", qoWidget::Flag_AlignTop},
    {"ALIGN_RIGHT", qoWidget::Flag_AlignRight},
    {"ALIGN_DOWN", qoWidget::Flag_AlignBottom},
    {"ALIGN_CENTER", qoWidget::Flag_AlignCenter},
    {"ALIGN_CENTER_X", qoWidget::Flag_AlignCenterX},
    {"ALIGN_CENTER_Y", qoWidget::Flag_AlignCenterY},
    {"ALIGN_CENTER_RELATIVE_X", qoWidget::Flag_AlignCenterRelativeX},
    {"ALIGN_CENTER_RELATIVE_Y", qoWidget::Flag_AlignCenterRelativeY},
};
const char* const s_DefaultEditorFont = "DATA/FONTE/FONT.FNT";

// The editor's font is named from the data folder ("DATA/..."): from the program folder it lies under the folder's
// parent, as the films do. The name itself when neither exists (the font bank reports it).
qkString EditorFontPath()
{
    if (pfDiskPathExists(s_DefaultEditorFont))
        return qkString(s_DefaultEditorFont);
    qkString parent("../");
    parent.Append(s_DefaultEditorFont);
    return pfDiskPathExists(parent.c_str()) ? parent : qkString(s_DefaultEditorFont);
}

void Warn(qkINI& ini, const char* section, const char* key, const char* why)
{
    qkREPORT(qkERR_WARNING, "qoWidget::LoadDefinition () : %s [%s] %s : %s", ini.GetFileName().c_str(), section, key,
             why);
}

bool ReadBool(qkINI& ini, const char* section, const char* key, bool defaultValue)
{
    // Only the lowest bit counts: 1 and 3 read as true, 0 and 2 as false.
    return (ini.GetInt(section, key, defaultValue ? 1 : 0) & 1) != 0;
}

// A finite float of the key; false (with a warning) for a value that is not a finite number.
bool ReadFinite(qkINI& ini, const char* section, const char* key, float& out)
{
    const float value = ini.GetFloat(section, key, 0.0f);
    if (!std::isfinite(value))
    {
        Warn(ini, section, key, "not a finite number, ignored");
        return false;
    }
    out = value;
    return true;
}

// Four integers red, green, blue, alpha, each kept within 0 to 255; false when the key does not hold four.
bool ReadColor(qkINI& ini, const char* section, const char* key, uint8_t rgba[4])
{
    qkVector<int32_t> values;
    if (ini.GetIntList(section, key, values) < 4)
    {
        Warn(ini, section, key, "four numbers are needed, ignored");
        return false;
    }
    // Clamping comes before the byte cast, which would wrap: 300 gives 255 instead of 44, and -5
    // gives 0 instead of 251. Entries after the fourth are ignored.
    for (int32_t i = 0; i < 4; ++i)
        rgba[i] = static_cast<uint8_t>(std::clamp(values[static_cast<size_t>(i)], 0, 255));
    return true;
}

// The D3D colour value (0xAARRGGBB) as "r g b a".
qkString ColorText(uint32_t color)
{
    qkString text;
    // Alpha sits in the top byte but is written last, the order ReadColor expects: 0x80FF4000
    // gives "255 64 0 128".
    text.Sprintf("%u %u %u %u", (color >> 16) & 0xFFu, (color >> 8) & 0xFFu, color & 0xFFu, color >> 24);
    return text;
}

qkUniString Localised(const qkString& key)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || key.IsEmpty())
        return qkUniString();
    return manager->GetTextTable().GetText(key.c_str());
}

bool IsEditorMode()
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    return manager != nullptr && manager->IsEditorMode();
}

} // namespace

uint32_t qoParseJustification(const qkString& text)
{
    uint32_t bits = 0;
    qkString words(text);
    // Bars become blanks so that "LEFT|UP" and "LEFT | UP" split into the same two words, giving 1
    // | 4 = 5.
    for (uint32_t i = 0; i < words.GetLength(); ++i)
        if (words[i] == '|')
            words[i] = ' ';
    qkString word;
    uint32_t position = 0;
    while (word.ParseToken(words, position))
    {
        // Bits 1 and 2 are the horizontal pair, 4 and 8 the vertical one, so X is 1 + 2, Y is 4 +
        // 8 and CENTER is all four. Case is ignored and an unknown word adds nothing.
        static const struct
        {
            const char* m_Word;
            uint32_t m_Bits;
        } s_Words[] = {{"CENTER", 15}, {"X", 3}, {"Y", 12}, {"LEFT", 1}, {"RIGHT", 2}, {"UP", 4}, {"DOWN", 8}};
        for (const auto& entry : s_Words)
            if (strcasecmp(word.c_str(), entry.m_Word) == 0)
                bits |= entry.m_Bits;
    }
    return bits;
}

qkString qoJustificationText(uint32_t bits)
{
    // The index is the bit number. CENTER is not written as such: 15 becomes "LEFT | RIGHT | UP |
    // DOWN", which qoParseJustification reads back as 15.
    static const char* const s_Names[4] = {"LEFT", "RIGHT", "UP", "DOWN"};
    qkString text;
    for (uint32_t bit = 0; bit < 4; ++bit)
        if (bits & (1u << bit))
        {
            if (!text.IsEmpty())
                text.Append(" | ");
            text.Append(s_Names[bit]);
        }
    return text;
}

// Applies the section on top of the widget's present state and returns true even when single keys
// were rejected. Type, parent and equivalent name are not read here; m_Type must be set before the
// call, because the TEXT step tests it.
bool qoWidget::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    const char* section = sectionName.c_str();
    SetName(sectionName);
    if (ini.GetValue(section, "TEMPLATE", ""))
        m_TemplateName = ini.GetCurrentValue();

    // The definition file, kept only when it differs from the one the widget inherits.
    qkString file(ini.GetFileName());
    file.MakeLower();
    for (uint32_t i = 0; i < file.GetLength(); ++i)
        if (file[i] == '/')
            file[i] = '\\';
    const qkString& inherited = GetDefinitionFile();
    if (!file.IsEmpty() && (inherited.IsEmpty() || strcasecmp(file.c_str(), inherited.c_str()) != 0))
        m_DefinitionFile = file;
    else if (file.IsEmpty() && !inherited.IsEmpty())
        m_DefinitionFile = qkString();

    // Geometry: SIZE, or all four of X, Y, WIDTH and HEIGHT; values that are not finite or negative sides are
    // ignored.
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool hasGeometry = false;
    // SIZE wins when present: a bad SIZE is reported and does not fall back to the four single
    // keys.
    if (ini.HasKey(section, "SIZE"))
    {
        qkVector<float> size;
        ini.GetFloatList(section, "SIZE", size);
        bool good = size.size() == 4;
        for (size_t i = 0; good && i < 4; ++i)
            good = std::isfinite(size[i]) && std::fabs(size[i]) <= 1.0e7f;
        if (good && (size[2] < 0.0f || size[3] < 0.0f))
            good = false;
        if (good)
        {
            x = size[0], y = size[1], width = size[2], height = size[3];
            hasGeometry = true;
        }
        else
            Warn(ini, section, "SIZE", "four finite numbers with sides not negative are needed, ignored");
    }
    else if (ini.HasKey(section, "X") && ini.HasKey(section, "Y") && ini.HasKey(section, "WIDTH") &&
             ini.HasKey(section, "HEIGHT"))
    {
        hasGeometry = ReadFinite(ini, section, "X", x) && ReadFinite(ini, section, "Y", y) &&
                      ReadFinite(ini, section, "WIDTH", width) && ReadFinite(ini, section, "HEIGHT", height);
        if (hasGeometry && (width < 0.0f || height < 0.0f))
        {
            Warn(ini, section, "WIDTH", "a side is negative, ignored");
            hasGeometry = false;
        }
    }
    if (hasGeometry)
    {
        SetSizeAndUpdate(width, height);
        SetRelativePosition(x, y, true);
    }
    float z = 0.0f;
    if (ini.HasKey(section, "ZPRIORITY") && ReadFinite(ini, section, "ZPRIORITY", z))
        m_ZPriority = z;
    if (ini.HasKey(section, "USER_ID"))
        m_UserId = ini.GetInt(section, "USER_ID", -1);

    // Flags.
    SetFlag(Flag_Visible, ReadBool(ini, section, "VISIBLE", false));
    const bool enable = ReadBool(ini, section, "ENABLE", false);
    // SetEnable runs the enable hook, so it is called only when the state really changes.
    if (enable != IsEnabled())
        SetEnable(enable);
    // A missing key reads as false, so a flag the widget already had, for instance from a
    // template, is cleared unless the section turns it on.
    for (const FlagKey& entry : s_FlagKeys)
    {
        const bool on = ReadBool(ini, section, entry.m_Key, false);
        if (on != HasFlag(entry.m_Flag))
            SetFlag(entry.m_Flag, on);
    }
    // Outside the editor the flag is off whatever the key says; in the editor it is on unless the
    // key turns it off.
    SetFlag(Flag_VisibleInEditor, IsEditorMode() && ReadBool(ini, section, "VISIBLE_IN_EDITOR", true));

    // Pictures.
    if (ini.GetValue(section, s_TextureKeys[0], ""))
        SetTexture(ini.GetCurrentValue(), 0);
    SetTextureFrame(ini.GetInt(section, s_FrameKeys[0], 0), 0);
    uint8_t rgba[4];
    if (ini.HasKey(section, "BORDER_COLOR") && ReadColor(ini, section, "BORDER_COLOR", rgba))
        SetBorderColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    if (ini.HasKey(section, "BACK_COLOR") && ReadColor(ini, section, "BACK_COLOR", rgba))
        SetColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    for (int32_t state = 1; state < 4; ++state)
    {
        if (ini.GetValue(section, s_TextureKeys[state], ""))
            SetTexture(ini.GetCurrentValue(), state);
        SetTextureFrame(ini.GetInt(section, s_FrameKeys[state], 0), state);
    }

    // Events: the raw text and the function names of each event whose key is present.
    for (int32_t event = 0; event < qoEVENT_COUNT; ++event)
    {
        const qkString& key = GetEventKeyName(event);
        if (ini.GetValue(section, key.c_str(), ""))
            SetEventScripts(event, ini.GetCurrentValue());
    }
    // A missing sound key clears the sound, whereas a missing event key above leaves the present
    // scripts in place.
    for (int32_t sound = 0; sound < Sound_Count; ++sound)
        SetSoundName(sound, ini.GetValue(section, s_SoundKeys[sound], "") ? ini.GetCurrentValue() : qkString());

    // Text attributes.
    if (ini.HasKey(section, "TEXT_COLOR") && ReadColor(ini, section, "TEXT_COLOR", rgba))
        SetTextColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    if (ini.HasKey(section, "TEXT_HEIGHT"))
        SetTextHeight(static_cast<uint32_t>(ini.GetInt(section, "TEXT_HEIGHT", 0xFF)));
    if (ini.GetValue(section, "TEXT_FONT", ""))
    {
        const qkString font = ini.GetCurrentValue();
        if (IsEditorMode())
        {
            // The editor draws with its own font and keeps the section's name in m_FontName, so
            // that SaveDefinition writes back that name and not the editor's.
            m_FontName = font;
            SetFontByName(EditorFontPath());
        }
        else
            SetFontByName(font);
    }
    MakeTextureState(0)->SetStroke(ReadBool(ini, section, "TEXT_STROKE_EFFECT", false));
    SetJustification(ini.GetValue(section, "TEXT_JUSTIFY", "") ? qoParseJustification(ini.GetCurrentValue()) : 0);

    if (ini.GetValue(section, "HINT", ""))
    {
        SetHintKey(ini.GetCurrentValue());
        const qkUniString hint = Localised(m_HintKey);
        m_Hint = hint.IsEmpty() ? qkToWideString("Empty HINT") : hint;
    }
    if (ini.GetValue(section, "TEXT", ""))
    {
        SetTextKey(ini.GetCurrentValue());
        if (m_Type != Type_List)
        {
            const qkUniString text = Localised(m_TextKey);
            SetText(text.IsEmpty() ? qkToWideString("Empty TEXT") : text);
        }
    }
    return true;
}

// Writes the widget's own keys, not its children's. It also changes the widget: when a text or
// hint key yields no text, the placeholder is stored again.
void qoWidget::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved())
        return;
    const bool editor = IsEditorMode();
    if (!m_TemplateName.IsEmpty())
        writer.Append("TEMPLATE", m_TemplateName);
    writer.Append("ENABLE", IsEnabled());
    writer.Append("VISIBLE", HasFlag(Flag_Visible));
    if (m_UserId != -1)
        writer.Append("USER_ID", static_cast<int32_t>(m_UserId));
    for (const FlagKey& entry : s_FlagKeys)
        if (HasFlag(entry.m_Flag))
            writer.Append(entry.m_Key, true);
    // Outside the editor every load turns this flag off, so writing it there would record a choice
    // the section never made.
    if (editor && !HasFlag(Flag_VisibleInEditor))
        writer.Append("VISIBLE_IN_EDITOR", false);
    writer.Append("ZPRIORITY", m_ZPriority);
    // m_X and m_Y are absolute, while the section holds the offset from the parent: x 120 under a
    // parent at 100 is saved as 20. A widget without a parent is measured from 0.
    const float parentX = m_Parent != nullptr ? m_Parent->GetX() : 0.0f;
    const float parentY = m_Parent != nullptr ? m_Parent->GetY() : 0.0f;
    qkString size;
    size.Sprintf("%d %d %d %d", static_cast<int32_t>(m_X - parentX), static_cast<int32_t>(m_Y - parentY),
                 static_cast<int32_t>(m_Width), static_cast<int32_t>(m_Height));
    writer.Append("SIZE", size);
    writer.Append("PARENT", m_Parent != nullptr ? m_Parent->GetName().c_str() : "ROOT");
    if (!m_EquivalentName.IsEmpty())
        writer.Append("EQUIVALENT", m_EquivalentName);
    writer.Append("TYPE", qoWidgetTypeName(m_Type));
    qoGraphicObject* normal = MakeTextureState(0);
    if (HasFlag(Flag_HasBorder))
        writer.Append("BORDER_COLOR", ColorText(normal->GetBorderColor()));
    if (HasFlag(Flag_HasBackground))
        writer.Append("BACK_COLOR", ColorText(normal->GetBackColor()));
    qoWidgetManager* manager = qoWidgetManager::Get();
    for (int32_t state = 0; state < 4; ++state)
    {
        const qoGraphicObject* object = m_States[state].get();
        if (object == nullptr || !object->HasGraphic() || manager == nullptr || !manager->HasServices())
            continue;
        qkString name;
        manager->GetGraphicCtrl().GetGraphicName(object->GetGraphic(), name);
        writer.Append(s_TextureKeys[state], name);
        // Frame 0 is what loading assumes without a key, so it needs no line.
        if (object->GetFrame() != 0 && object->GetFrame() != qoGraphicObject::s_None)
            writer.Append(s_FrameKeys[state], static_cast<int32_t>(object->GetFrame()));
    }
    if (editor && !m_FontName.IsEmpty())
        writer.Append("TEXT_FONT", m_FontName);
    else if (normal->HasFont() && manager != nullptr && manager->HasServices())
    {
        const qkString font = manager->GetFontBank().GetFontName(static_cast<int32_t>(normal->GetFont()));
        if (!font.IsEmpty())
            writer.Append("TEXT_FONT", font);
    }
    if (normal->HasStroke())
        writer.Append("TEXT_STROKE_EFFECT", true);
    if (normal->HasJustification() && (normal->GetJustification() & 15) != 0)
        writer.Append("TEXT_JUSTIFY", qoJustificationText(normal->GetJustification()));
    writer.Append("TEXT_COLOR", ColorText(normal->GetTextColor()));
    if (normal->HasTextHeight())
        writer.Append("TEXT_HEIGHT", static_cast<int32_t>(normal->GetTextHeight()));
    if (!m_TextKey.IsEmpty())
    {
        writer.Append("TEXT", m_TextKey);
        if (Localised(m_TextKey).IsEmpty())
            StoreText(qkToWideString("Empty TEXT"));
    }
    if (!m_HintKey.IsEmpty())
    {
        writer.Append("HINT", m_HintKey);
        if (Localised(m_HintKey).IsEmpty())
            StoreHint(qkToWideString("Empty HINT"));
    }
    // The parsed scripts decide whether the event is written, but the line carries the raw text,
    // not a list rebuilt from the names.
    for (int32_t event = 0; event < qoEVENT_COUNT; ++event)
        if (!m_Events[event].m_Scripts.empty())
            writer.Append(GetEventKeyName(event).c_str(), m_Events[event].m_RawText);
    for (int32_t sound = 0; sound < Sound_Count; ++sound)
        if (!m_Sounds[sound].IsEmpty())
            writer.Append(s_SoundKeys[sound], m_Sounds[sound]);
}

void qoWidget::SortChildrenByZ()
{
    // The highest priority comes first, and stability keeps widgets of equal priority in their
    // earlier order. A NaN would break the ordering the sort requires; LoadDefinition lets only
    // finite priorities through.
    std::stable_sort(m_Children.begin(), m_Children.end(),
                     [](const qoWidget* a, const qoWidget* b) { return a->GetZPriority() > b->GetZPriority(); });
    for (qoWidget* child : m_Children)
        child->SortChildrenByZ();
}

// Overwrites this widget with the source's look, place, type and callbacks. Its name, children,
// events and sounds are not touched.
void qoWidget::CopyFromTemplate(const qoWidget& source)
{
    // The walk starts at the source and goes up through its parents. Only a source within the
    // templates' tree is recorded, so copying from an ordinary widget leaves m_TemplateName
    // unchanged.
    for (const qoWidget* widget = &source; widget != nullptr; widget = widget->GetParent())
        if (strcmp(widget->GetName().c_str(), "_TEMPL_TEMPLATES") == 0)
        {
            m_TemplateName = source.GetName();
            break;
        }
    for (int32_t state = 0; state < 4; ++state)
    {
        const qoGraphicObject* from = source.m_States[state].get();
        if (from == nullptr)
        {
            // A state missing in the source is dropped here too, except state 0, where this widget
            // keeps its own.
            if (state != 0)
                m_States[state].reset();
            continue;
        }
        // Each state becomes an object of this widget's own, and SetOwner then ties it to this
        // widget and state instead of the source.
        m_States[state] = std::make_unique<qoGraphicObject>(*from);
        m_States[state]->SetOwner(this, state);
    }
    // An empty source text leaves this widget's text in place, but the key is copied either way;
    // the hint works the same.
    if (!source.m_Text.IsEmpty())
        SetText(source.m_Text);
    m_TextKey = source.m_TextKey;
    if (!source.m_Hint.IsEmpty())
        SetInfoString(source.m_Hint);
    m_HintKey = source.m_HintKey;
    // The mask covers bits 0 to 20 (0x1FFFFF). Those come from the source, and bits 21 and up keep
    // this widget's own values.
    constexpr uint32_t s_CommonFlags = (1u << 21) - 1;
    m_Common.m_Flags = (m_Common.m_Flags & ~s_CommonFlags) | (source.m_Common.m_Flags & s_CommonFlags);
    m_Type = source.m_Type;
    m_ZPriority = source.m_ZPriority;
    m_X = source.m_X;
    m_Y = source.m_Y;
    m_Width = source.m_Width;
    m_Height = source.m_Height;
    m_UserId = source.m_UserId;
    // The entries are copied by value, so later changes to one widget's table do not reach the
    // other. Without a source table, this widget keeps whatever it has.
    if (source.m_Callbacks)
        *CreateCallbackTable() = *source.m_Callbacks;
}
