// qoWidgetProperties: the published property set of the widget base, its accessors and the editor's setters.
#include "lcDataHandlerL.h"
#include "pfMessageBox.h"
#include "qgColor.h"
#include "qkBoost.h"
#include "qkINI.h"
#include "qoClassPropertySet.h"
#include "qoWidget.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetManager.h"
#include "qpAggregatedProperty.h"
#include "qpRestrictionFile.h"
#include "qpRestrictionManager.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The event labels and definition keys of "TemplateEvents.ini".
struct EventNames
{
    // An event with an empty label is not published as a property by DeclareProperties.
    qkString m_Labels[qoEVENT_COUNT];
    // Holds "EVENT_" and the event's own name unless the second word of the file's entry replaces
    // it.
    qkString m_Keys[qoEVENT_COUNT];

    EventNames() { Reset(); }
    // Empties the labels and restores the default keys. LoadTemplateEvents calls it before
    // reading, so nothing from an earlier file is left over.
    void Reset()
    {
        for (int32_t i = 0; i < qoEVENT_COUNT; ++i)
        {
            m_Labels[i] = qkString();
            m_Keys[i] = "EVENT_";
            m_Keys[i].Append(qoWidgetEventRecord::GetEventName(i));
        }
    }
};

// The names are built on the first call, so they are ready whenever another static object might
// ask for them.
EventNames& Events()
{
    static EventNames s_Names;
    return s_Names;
}

// The comparison is case-sensitive; SetSoundProperty therefore puts both sides in upper case
// first.
bool BeginsWith(const qkString& text, const char* prefix)
{
    return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool EndsWith(const qkString& text, const qkString& ending)
{
    // The length is compared first, since a longer ending would put the pointer before the start
    // of the text.
    return text.GetLength() >= ending.GetLength() &&
           std::strcmp(text.c_str() + text.GetLength() - ending.GetLength(), ending.c_str()) == 0;
}

// The words of a value: runs of characters between spaces or tabs; a double-quoted word is taken whole,
// without its quotes.
qkVector<qkString> SplitWords(const qkString& text)
{
    // The text "Left down" in quotes followed by EVENT_LD gives two words, Left down and EVENT_LD.
    // A pair of quotes with nothing between gives an empty word, and a missing closing quote lets
    // the word run to the end of the text.
    qkVector<qkString> words;
    const char* c = text.c_str();
    while (*c != '\0')
    {
        while (*c == ' ' || *c == '\t')
            ++c;
        if (*c == '\0')
            break;
        qkString word;
        if (*c == '"')
        {
            ++c;
            while (*c != '\0' && *c != '"')
                word.AppendChar(*c++);
            if (*c == '"')
                ++c;
        }
        else
            while (*c != '\0' && *c != ' ' && *c != '\t')
                word.AppendChar(*c++);
        words.push_back(word);
    }
    return words;
}

// The order must be that of the widget's sounds, because the index into this table is also the
// index into m_Sounds and the number in GetSoundProperty and SetSoundEntry.
const char* const s_SoundPaths[qoWidget::Sound_Count] = {
    "Sound/On_Down", "Sound/On_Up",     "Sound/On_Down_Disable", "Sound/On_Up_Disable", "Sound/On_Visible",
    "Sound/On_Hide", "Sound/On_Enable", "Sound/On_Disable",      "Sound/On_Focus",
};

// Folder and extension serve twice: for the file restrictions set up in DeclareProperties, and as
// the fallback in SetSoundProperty when no restriction is found.
const char* const s_SoundFolder = "Data";
const char* const s_SoundExtension = "wav";

// The way from a widget to the graphic object of one of its states (null for a state it lacks).
class StateAccess : public qpAccessMethod
{
public:
    explicit StateAccess(int32_t state) : m_State(state) {}
    // The pointer must have been a qoWidget pointer when it became a void pointer, because the
    // cast back adjusts nothing.
    void* Access(void* outer) const override
    {
        return outer != nullptr ? static_cast<qoWidget*>(outer)->GetTextureState(m_State) : nullptr;
    }

private:
    int32_t m_State;
};

// The way from a widget to its common flag block.
class CommonAccess : public qpAccessMethod
{
public:
    void* Access(void* outer) const override
    {
        // The result points into the widget itself, so it is good only as long as the widget
        // lives.
        return outer != nullptr ? &static_cast<qoWidget*>(outer)->GetCommonFlags() : nullptr;
    }
};

// Starts without a declaring function; RegisterProperties assigns the real set. That is why
// GetIterator and FindPropertyInstance call RegisterProperties before they use it.
qoClassPropertySet<qoWidget> s_Set(nullptr);

// An empty result stands for an empty key, for no manager and for a key without text alike. The
// key setters therefore treat a key whose text is empty as one that is not found.
qkUniString LocalisedKeyText(const qkString& key)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || key.IsEmpty())
        return qkUniString();
    return manager->GetTextTable().GetText(key.c_str());
}

qkString KeySourceFile(const qkString& key)
{
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager == nullptr || key.IsEmpty())
        return qkString();
    return manager->GetTextTable().GetSourceFile(key.c_str());
}

// The question put when a key has no text; Yes stores the key. Where nobody can answer, the box's policy answers.
bool AskToStoreKey()
{
    return pfMessageBox("Localization",
                        "Can't find this key!\nDo you want to store it in the default localization file?\n",
                        pfMessageBoxButtons::YesNo, pfMessageBoxIcon::Warning) == pfMessageBoxAnswer::Yes;
}

} // namespace

// Fills the set with the widget's own properties, then the pictures, texts, events, sounds and
// flags. The event names must have been loaded before, since the labels decide which events get a
// property and under what path.
void qoWidget::DeclareProperties(qpPropertySet<qoWidget>& set)
{
    using W = qoWidget;
    set.AddProperty<qkString>("Name", &W::GetName, &W::SetNameProperty);
    set.AddProperty<float>("x", &W::GetX, &W::SetXProperty);
    set.AddProperty<float>("y", &W::GetY, &W::SetYProperty);
    set.AddProperty<float>("Width", &W::GetWidth, &W::SetWidthProperty);
    set.AddProperty<float>("Height", &W::GetHeight, &W::SetHeightProperty);
    set.AddProperty<float>("z", &W::GetZPriority, &W::SetZProperty);
    set.AddProperty<E_QO_WIDGET>("Type", &W::GetTypeProperty, &W::SetTypeProperty, qpEFlag_READONLY);
    set.AddProperty<qkString>("INI filename", &W::GetDefinitionFileProperty, &W::SetDefinitionFile, qpEFlag_READONLY,
                              "To change the INI filename where the widget will be saved: right click on the widget "
                              "in the overlay tree view");
    set.AddProperty<qgColor>("Back color", &W::GetBackColorProperty, &W::SetBackColorProperty);
    set.AddProperty<qgColor>("Border color", &W::GetBorderColorProperty, &W::SetBorderColorProperty);
    static const char* const s_Groups[4] = {"Texture", "Texture_Behavior", "TextureZoom", "TextureZoom_Behavior"};
    // Each of the four states publishes the same picture properties under its own group; the
    // StateAccess object carries the state's number and so leads to the right picture. Without a
    // picture set the groups are left out.
    if (qpPropertySet<qoGraphicObject>* pictures = qoGraphicObject::GetPropertySet())
        for (int32_t state = 0; state < 4; ++state)
            set.AddAggregatedSet(pictures,
                                 static_cast<qpAccessMethod*>(qkNEW(qkMEM_CAT_PROPERTIES, StateAccess, state)),
                                 s_Groups[state]);
    set.AddProperty<qkUniString>("Text/Text", &W::GetText, &W::StoreText);
    set.AddProperty<qgColor>("Text/Color", &W::GetTextColorProperty, &W::SetTextColorProperty);
    set.AddProperty<qkString>("Text/Font name", &W::GetFontNameProperty, &W::SetFontByName);
    set.AddProperty<E_QO_FONT_>("Text/Justification", &W::GetJustificationProperty, &W::SetJustificationProperty);
    set.AddProperty<int32_t>("Text/Height", &W::GetTextHeightProperty, &W::SetTextHeightProperty);
    set.AddProperty<bool>("Text/Stroke", &W::GetStrokeProperty, &W::SetStrokeProperty, 0,
                          "Stroke effect around the text");
    set.AddProperty<qkString>("Text/Loc key", &W::GetTextKey, &W::SetTextKeyProperty, 0, "Localization key");
    set.AddProperty<qkString>("Text/Loc file", &W::GetTextFileProperty, &W::SetFileProperty, qpEFlag_READONLY,
                              "Localization file");
    set.AddProperty<qkUniString>("Hint/Text", &W::GetHint, &W::StoreHint);
    set.AddProperty<qkString>("Hint/Loc key", &W::GetHintKey, &W::SetHintKeyProperty, 0, "Localization key");
    set.AddProperty<qkString>("Hint/Loc file", &W::GetHintFileProperty, &W::SetFileProperty, qpEFlag_READONLY,
                              "Localization file");

    // One entry per labelled event, in the order of the events.
    using Getter = qkString (W::*)() const;
    using Setter = void (W::*)(qkString);
    // The event number is a template argument and must be known at compile time, so the loop below
    // needs a table of instances. Were qoEVENT_COUNT raised without new entries here, the
    // remaining pointers would be null and still compile.
    static const Getter s_EventGetters[qoEVENT_COUNT] = {
        &W::GetEventProperty<0>,  &W::GetEventProperty<1>,  &W::GetEventProperty<2>,  &W::GetEventProperty<3>,
        &W::GetEventProperty<4>,  &W::GetEventProperty<5>,  &W::GetEventProperty<6>,  &W::GetEventProperty<7>,
        &W::GetEventProperty<8>,  &W::GetEventProperty<9>,  &W::GetEventProperty<10>, &W::GetEventProperty<11>,
        &W::GetEventProperty<12>, &W::GetEventProperty<13>, &W::GetEventProperty<14>, &W::GetEventProperty<15>,
        &W::GetEventProperty<16>, &W::GetEventProperty<17>,
    };
    // Must run parallel to the getters, as both tables are indexed with the same event number.
    static const Setter s_EventSetters[qoEVENT_COUNT] = {
        &W::SetEventProperty<0>,  &W::SetEventProperty<1>,  &W::SetEventProperty<2>,  &W::SetEventProperty<3>,
        &W::SetEventProperty<4>,  &W::SetEventProperty<5>,  &W::SetEventProperty<6>,  &W::SetEventProperty<7>,
        &W::SetEventProperty<8>,  &W::SetEventProperty<9>,  &W::SetEventProperty<10>, &W::SetEventProperty<11>,
        &W::SetEventProperty<12>, &W::SetEventProperty<13>, &W::SetEventProperty<14>, &W::SetEventProperty<15>,
        &W::SetEventProperty<16>, &W::SetEventProperty<17>,
    };
    for (int32_t event = 0; event < qoEVENT_COUNT; ++event)
        if (!Events().m_Labels[event].IsEmpty())
            set.AddProperty<qkString>(Events().m_Labels[event].c_str(), s_EventGetters[event], s_EventSetters[event], 0,
                                      "Function names to call in the script");

    // The sounds name wave files of the data folder.
    static const Getter s_SoundGetters[Sound_Count] = {
        &W::GetSoundProperty<0>, &W::GetSoundProperty<1>, &W::GetSoundProperty<2>,
        &W::GetSoundProperty<3>, &W::GetSoundProperty<4>, &W::GetSoundProperty<5>,
        &W::GetSoundProperty<6>, &W::GetSoundProperty<7>, &W::GetSoundProperty<8>,
    };
    static const Setter s_SoundSetters[Sound_Count] = {
        &W::SetSoundEntry<0>, &W::SetSoundEntry<1>, &W::SetSoundEntry<2>, &W::SetSoundEntry<3>, &W::SetSoundEntry<4>,
        &W::SetSoundEntry<5>, &W::SetSoundEntry<6>, &W::SetSoundEntry<7>, &W::SetSoundEntry<8>,
    };
    qpRestrictionManager* restrictions = qpRestrictionManager::Get();
    for (int32_t sound = 0; sound < Sound_Count; ++sound)
    {
        // The restriction is registered under the very path of the property, which is how
        // SetSoundProperty finds it again. Without a restriction manager the property is still
        // added, only unrestricted.
        if (restrictions != nullptr)
        {
            qkVString extensions;
            extensions.push_back(qkString(s_SoundExtension));
            restrictions->AddRestriction(s_SoundPaths[sound],
                                         restrictions->CreateFileRestriction(s_SoundFolder, extensions));
        }
        set.AddProperty<qkString>(s_SoundPaths[sound], s_SoundGetters[sound], s_SoundSetters[sound]);
    }

    set.AddProperty<bool>("Flags/Enable", &W::IsEnabled, &W::SetEnable);
    // The common flags under "Flags"; its own Enable gives way to the one above, which notifies.
    qpPropertySet<qoCommonWidget>* common = qoCommonWidget::RegisterProperties();
    qpProperty* root = common != nullptr ? common->GetRoot() : nullptr;
    // The properties above stay published when there are no common flags to add.
    if (root == nullptr)
        return;
    // One access object is shared by all the flags, because each of them is reached through the
    // same flag block.
    const boost::shared_ptr<qpAccessMethod> access =
        qkAdoptShared(static_cast<qpAccessMethod*>(qkNEW(qkMEM_CAT_PROPERTIES, CommonAccess)));
    // Only the direct sons of the root are visited. Sons without a variable or a name are passed
    // over, as they have nothing to bind or no path to be published under.
    for (uint32_t index = 0; index < root->GetSonCount(); ++index)
    {
        qpProperty* source = root->GetSon(index);
        if (source == nullptr || source->GetVariableField() == nullptr || source->GetName() == nullptr ||
            *source->GetName() == "Enable")
            continue;
        qkString path("Flags/");
        path.Append(*source->GetName());
        qpProperty* made = set.AddAggregatedProperty(path.c_str(), access, source);
        if (made == nullptr)
            continue;
        const qkString* description = source->GetDescription();
        made->SetDescription(description != nullptr ? description->c_str() : "");
        // The flag gets a clone, so that the two sets do not hold the same variable object.
        // SetVariable hands back the variable it replaced, and that one is deleted here.
        if (qpVariable* previous = made->SetVariable(source->GetVariableField()->Clone(), &set.GetComponents()))
            qkDELETE(previous);
    }
}

// The flag is raised before the set is assigned, so a nested call cannot start the installation
// again. Later calls only return the set.
qpPropertySet<qoWidget>* qoWidget::RegisterProperties()
{
    static bool s_Installed = false;
    if (!s_Installed)
    {
        s_Installed = true;
        s_Set = qoClassPropertySet<qoWidget>([](qpPropertySet<qoWidget>& set) {
            // The editor's event names are read from the current folder, else from the overlay folder.
            if (!LoadTemplateEvents("TemplateEvents.ini"))
                LoadTemplateEvents("..\\Data\\Overlay\\TemplateEvents.ini");
            // Comes after the loading because the event properties take their paths from the
            // labels. If neither file could be read, the labels are empty and no event property is
            // declared.
            DeclareProperties(set);
        });
    }
    return s_Set.Get();
}

qpIterator qoWidget::GetIterator()
{
    RegisterProperties();
    return s_Set.Iterate(this);
}

qpVariable* qoWidget::FindPropertyInstance(const char* path)
{
    RegisterProperties();
    return s_Set.Find(this, path);
}

// Reads the entries EVENT_0, EVENT_1 and so on of the section EVENTS. The first word of a value
// becomes the label and an optional second word the definition key. False means that the path was
// null or the file could not be loaded; the defaults are then in force, even if an earlier file
// had been read.
bool qoWidget::LoadTemplateEvents(const char* path)
{
    EventNames& names = Events();
    names.Reset();
    qkINI ini;
    if (path == nullptr || !ini.Load(qkString(path), true, false))
        return false;
    for (int32_t event = 0; event < qoEVENT_COUNT; ++event)
    {
        char key[16];
        std::snprintf(key, sizeof(key), "EVENT_%d", event);
        if (!ini.GetValueIn("EVENTS", key, names.m_Labels[event]))
            continue;
        const qkVector<qkString> words = SplitWords(names.m_Labels[event]);
        // The label first holds the whole value; the words were copied out above, so it can now be
        // cut down to the first one. A blank value leaves the label empty.
        names.m_Labels[event] = words.empty() ? qkString() : words[0];
        // The second word replaces the whole default key, including its "EVENT_" start.
        if (words.size() > 1 && !words[1].IsEmpty())
            names.m_Keys[event] = words[1];
    }
    return true;
}

// The static empty string gives an out-of-range event something lasting to refer to. For a valid
// event the reference leads into the shared names, so a later LoadTemplateEvents changes what it
// shows.
const qkString& qoWidget::GetEventLabel(int32_t event)
{
    static const qkString s_Empty;
    return event >= 0 && event < qoEVENT_COUNT ? Events().m_Labels[event] : s_Empty;
}

const qkString& qoWidget::GetEventKeyName(int32_t event)
{
    static const qkString s_Empty;
    return event >= 0 && event < qoEVENT_COUNT ? Events().m_Keys[event] : s_Empty;
}

// A template widget keeps its prefix when renamed: "_TEMPL_Menu" given the name "List" becomes
// "_TEMPL_List". A name that already has the prefix is taken as it is, so the prefix is not
// doubled.
void qoWidget::SetNameProperty(const qkString& name)
{
    static const char s_Prefix[] = "_TEMPL_";
    qkString taken = name;
    if (BeginsWith(m_Name, s_Prefix) && !BeginsWith(name, s_Prefix))
    {
        taken = s_Prefix;
        taken.Append(name);
    }
    SetName(taken);
    // The manager is told after the new name is in place.
    if (qoWidgetManager* manager = qoWidgetManager::Get())
        manager->SetNamesChanged(true);
}

// An empty key clears key and text, and a key with a text takes both over. For an unknown key the
// user is asked, and unless the answer is Yes the widget keeps its old key and text.
void qoWidget::SetTextKeyProperty(const qkString& key)
{
    if (key.IsEmpty())
    {
        m_TextKey = qkString();
        ClearText();
        return;
    }
    const qkUniString text = LocalisedKeyText(key);
    if (!text.IsEmpty())
    {
        m_TextKey = key;
        SetText(text);
        return;
    }
    if (!AskToStoreKey())
        return;
    // StoreText is handed only the text, so the new key is set beforehand. The placeholder gives
    // the new key a text that is not empty.
    m_TextKey = key;
    StoreText(qkToWideString("Empty TEXT"));
}

// Follows the same three cases as SetTextKeyProperty, with the hint's own key and text. A known
// hint is applied with SetInfoString, while a new one goes through StoreHint.
void qoWidget::SetHintKeyProperty(const qkString& key)
{
    if (key.IsEmpty())
    {
        m_HintKey = qkString();
        ClearHint();
        return;
    }
    const qkUniString hint = LocalisedKeyText(key);
    if (!hint.IsEmpty())
    {
        m_HintKey = key;
        SetInfoString(hint);
        return;
    }
    if (!AskToStoreKey())
        return;
    m_HintKey = key;
    StoreHint(qkToWideString("Empty HINT"));
}

// Turns what the editor gives into an upper-case path in the sound folder. With the folder Data
// and the extension wav, "click" becomes DATA\CLICK.WAV, and "Data\click.wav" only changes its
// case. An empty value removes the sound.
void qoWidget::SetSoundProperty(const char* path, const qkString& value)
{
    int32_t sound = 0;
    // A null path matches nothing and is never passed to strcmp; the search then ends at
    // Sound_Count and the call does nothing.
    while (sound < Sound_Count && (path == nullptr || std::strcmp(path, s_SoundPaths[sound]) != 0))
        ++sound;
    if (sound == Sound_Count)
        return;
    if (value.IsEmpty())
    {
        m_Sounds[sound] = qkString();
        return;
    }
    qkString folder(s_SoundFolder);
    qkString extension(s_SoundExtension);
    if (qpRestrictionManager* restrictions = qpRestrictionManager::Get())
    {
        const auto restriction = restrictions->FindRestriction(path);
        // The cast gives null both for a missing restriction and for one of another kind, and the
        // default folder and extension then stay. Only the first extension of a file restriction
        // is used.
        if (const auto* file = dynamic_cast<const qpRestrictionFile*>(restriction.get()))
        {
            folder = file->GetFolder();
            if (!file->GetExtensions().empty())
            {
                extension = file->GetExtensions()[0];
                // The extensions are kept as patterns ("*.wav").
                const char* dot = std::strrchr(extension.c_str(), '.');
                // Takes what follows the last dot, so "*.wav" gives "wav"; an extension without a
                // dot is kept whole.
                if (dot != nullptr)
                    extension = qkString(dot + 1);
            }
        }
    }
    qkString name = value;
    name.MakeUpper();
    // Name, folder and ending are all raised to upper case, since the comparisons below tell upper
    // from lower case.
    folder.MakeUpper();
    qkString ending(".");
    ending.Append(extension);
    ending.MakeUpper();
    // Folder and ending must both be there for the name to be kept; if either is missing, both are
    // added around it.
    if (!(BeginsWith(name, folder.c_str()) && EndsWith(name, ending)))
    {
        qkString made = folder;
        made.Append("\\");
        made.Append(name);
        made.Append(ending);
        name = made;
    }
    m_Sounds[sound] = name;
}

// Gives each sound a setter with the plain signature the property table needs; the template
// argument stands in for the path that SetSoundProperty expects.
template <int32_t Sound> void qoWidget::SetSoundEntry(qkString value)
{
    SetSoundProperty(s_SoundPaths[Sound], value);
}

// The other coordinate is passed back unchanged, because position is set as a pair. SetYProperty
// does the same with x.
void qoWidget::SetXProperty(float x)
{
    SetPositionAndUpdate(x, m_Y, true);
}

void qoWidget::SetYProperty(float y)
{
    SetPositionAndUpdate(m_X, y, true);
}

// Unlike the position, the size is written straight to the member, so Refresh has to follow for
// the change to take effect; height and z work likewise.
void qoWidget::SetWidthProperty(float width)
{
    m_Width = width;
    Refresh();
}

void qoWidget::SetHeightProperty(float height)
{
    m_Height = height;
    Refresh();
}

void qoWidget::SetZProperty(float z)
{
    m_ZPriority = z;
    Refresh();
}

// State 0 speaks for the whole widget in the colour, justification, height and stroke getters. It
// is used without a null test, so every widget must have that state before its properties are
// read.
qgColor qoWidget::GetBackColorProperty() const
{
    return qgColor(m_States[0]->GetBackColor());
}

// Only state 0 is changed; the other states keep their own colours. The border and text colour
// setters do the same.
void qoWidget::SetBackColorProperty(qgColor color)
{
    m_States[0]->SetBackColorValue(color.m_Value);
}

qgColor qoWidget::GetBorderColorProperty() const
{
    return qgColor(m_States[0]->GetBorderColor());
}

void qoWidget::SetBorderColorProperty(qgColor color)
{
    m_States[0]->SetBorderColorValue(color.m_Value);
}

qgColor qoWidget::GetTextColorProperty() const
{
    return qgColor(m_States[0]->GetTextColor());
}

void qoWidget::SetTextColorProperty(qgColor color)
{
    m_States[0]->SetTextColorValue(color.m_Value);
}

// In editor mode the name stored in the widget is returned. Otherwise it is looked up in the font
// bank by the number state 0 holds, and is empty when there is no manager or no font.
qkString qoWidget::GetFontNameProperty() const
{
    const qoWidgetManager* manager = qoWidgetManager::Get();
    if (manager != nullptr && manager->IsEditorMode())
        return m_FontName;
    if (manager == nullptr || !m_States[0]->HasFont())
        return qkString();
    return manager->GetFontBank().GetFontName(static_cast<int32_t>(m_States[0]->GetFont()));
}

E_QO_FONT_ qoWidget::GetJustificationProperty() const
{
    return static_cast<E_QO_FONT_>(m_States[0]->GetJustification());
}

// The value is read from state 0 but written through the widget's own SetJustification; the text
// height is split in the same way.
void qoWidget::SetJustificationProperty(E_QO_FONT_ bits)
{
    SetJustification(static_cast<uint32_t>(bits));
}

int32_t qoWidget::GetTextHeightProperty() const
{
    return static_cast<int32_t>(m_States[0]->GetTextHeight());
}

void qoWidget::SetTextHeightProperty(int32_t height)
{
    SetTextHeight(static_cast<uint32_t>(height));
}

bool qoWidget::GetStrokeProperty() const
{
    return m_States[0]->HasStroke();
}

void qoWidget::SetStrokeProperty(bool on)
{
    m_States[0]->SetStroke(on);
}

// The file is not stored in the widget but looked up from the key at each call, so it follows a
// change of key by itself. It is empty without a key or a manager.
qkString qoWidget::GetTextFileProperty() const
{
    return KeySourceFile(m_TextKey);
}

qkString qoWidget::GetHintFileProperty() const
{
    return KeySourceFile(m_HintKey);
}

// Adds the widget base's properties to a tree set under an empty path, that is, with no group in
// front of their names. RegisterProperties builds the base set first if it does not exist yet.
void qoCopyWidgetProperties(qpTreePropertySet& set)
{
    if (qpPropertySet<qoWidget>* base = qoWidget::RegisterProperties())
        set.AddPropertySet(base, "");
}
