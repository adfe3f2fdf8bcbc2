// MotifCarpetEditor: the carpet pattern editor's controls and its edits of the motif file's element tree.
#include "MotifCarpetEditor.h"

#include "envDayEffect.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPushButton.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "proFindPrototype.h"
#include "qkCString.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkXML.h"
#include "qkXMLAttribute.h"
#include "scaCarpet.h"
#include "scaMotifCarpetManager.h"
#include "sgGraphEngine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Works byte by byte in the current C locale. The edits and lists compare names in this lowered
// form, so "Element3" appears as "element3".
std::string Lower(std::string text)
{
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for accented letters.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Number(int32_t value)
{
    // The longest int32_t text, "-2147483648", takes 11 characters and the terminator, so 16 leave
    // room.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// atoi of at most 31 characters, as the edits read their texts.
int32_t ReadTyped(const std::string& text)
{
    return int32_t(std::atoi(text.substr(0, 31).c_str()));
}

// Gives the extension lowered and without its dot: "Rug.XML" gives "xml", and a name without an
// extension gives an empty string.
std::string Extension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (!extension.empty() && extension[0] == '.')
        extension.erase(0, 1);
    return Lower(extension);
}

} // namespace

// Builds the dialog from small helper lambdas that create a control, place it and hook its handler
// to an editor operation. The controls are created with the window as parent and are not kept as
// members; the other methods look them up again by id, so each id used there must be created here.
MotifCarpetEditor::MotifCarpetEditor(pfDesktopWindow* parent)
    : CPaletteBase(s_TemplateId, "Carpet Pattern Editor", parent), m_Document(std::make_unique<qkXML>())
{
    pfDesktopWindow* window = GetWindow();
    // Just a window without a parent gets its place and size here.
    if (parent == nullptr)
        window->Move(0, 0, 720, 590);
    const auto label = [window](const char* text, int32_t x, int32_t y, int32_t width) {
        auto* made = new pfDesktopLabel(window, -1);
        made->SetText(text);
        made->Move(x, y, width, 18);
    };
    const auto group = [window](const char* text, int32_t x, int32_t y, int32_t width, int32_t height) {
        auto* made = new pfDesktopGroupBox(window, -1);
        made->SetText(text);
        made->Move(x, y, width, height);
    };
    // The handler holds its own copy of the action, because it runs long after this constructor
    // and its locals have gone.
    const auto button = [window](int32_t id, const char* text, int32_t x, int32_t y, int32_t width, auto clicked) {
        auto* made = new pfDesktopPushButton(window, id);
        made->SetText(text);
        made->Move(x, y, width, 26);
        made->SetClickHandler([clicked](pfDesktopPushButton&) { clicked(); });
        return made;
    };
    const auto check = [window](int32_t id, const char* text, int32_t x, int32_t y, auto clicked) {
        auto* made = new pfDesktopCheckBox(window, id);
        made->SetText(text);
        made->Move(x, y, 200, 20);
        made->SetClickHandler([clicked](pfDesktopCheckBox&, bool checked) { clicked(checked); });
        return made;
    };
    // The handler tests m_Filling when the text changes, so texts set by the fill methods do not
    // come back as user edits of the tree.
    const auto edit = [this, window](int32_t id, int32_t x, int32_t y, auto changed) {
        auto* made = new pfDesktopEditBox(window, id);
        made->Move(x, y, 60, 22);
        made->SetChangeHandler([this, changed](pfDesktopEditBox& box) {
            if (!m_Filling)
                changed(box.GetText());
        });
    };
    // Hands over the text of the chosen line and not its index, since the lists are sorted and
    // their order differs from that of the tree. An index below zero means no selection and is
    // dropped.
    const auto list = [this, window](int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, auto chosen) {
        auto* made = new pfDesktopListBox(window, id);
        made->Move(x, y, width, height);
        made->SetSelectionHandler([this, chosen](pfDesktopListBox& box) {
            const int32_t line = box.GetSelection();
            if (!m_Filling && line >= 0)
                chosen(box.GetString(size_t(line)));
        });
    };

    label("Motif Carpets", 26, 16, 190);
    auto* carpets = new pfDesktopComboBox(window, ID_CARPETS, true);
    carpets->Move(26, 36, 285, 24);
    carpets->SetSelectionHandler([this](pfDesktopComboBox& box, int32_t selection) {
        if (!m_Filling && selection >= 0)
            SelectCarpet(box.GetItem(size_t(selection)));
    });
    // The name of a new carpet is whatever text stands in the carpet combo when the button is
    // clicked.
    button(ID_ADD_CARPET, "Add New Motif Carpet", 320, 30, 150, [this] { AddCarpet(GetCombo(ID_CARPETS).GetText()); });
    button(ID_DELETE_CARPET, "Delete Selected Motif Carpet", 320, 60, 200, [this] { DeleteCarpet(); });
    check(ID_SEE_TEXTURE, "See Carpet Texture", 535, 16, [](bool) {});
    check(ID_SEE_SQUARES, "See reference squares", 535, 38, [](bool) {});
    check(ID_CREATE_WAYPOINTS, "Create Way Points", 535, 60, [](bool) {});

    group("Motif Carpet", 24, 93, 200, 416);
    label("Size X ", 32, 116, 60);
    edit(ID_SIZE_X, 96, 114, [this](const std::string& text) { OnSizeEdit("SizeX", text); });
    label("cm", 160, 116, 30);
    label("Size Y", 32, 142, 60);
    edit(ID_SIZE_Y, 96, 140, [this](const std::string& text) { OnSizeEdit("SizeY", text); });
    label("cm", 160, 142, 30);
    label("Texture", 32, 170, 60);
    auto* texture = new pfDesktopComboBox(window, ID_TEXTURE);
    texture->Move(32, 190, 180, 24);
    // A negative selection is passed on here, as SelectTexture checks the index itself.
    texture->SetSelectionHandler([this](pfDesktopComboBox&, int32_t selection) {
        if (!m_Filling)
            SelectTexture(selection);
    });
    label("Elements on carpet", 32, 222, 160);
    list(ID_ELEMENTS, 32, 242, 180, 200, [this](const std::string& line) { SelectElement(line); });
    button(ID_DELETE_ELEMENT, "Delete selected element", 32, 448, 180, [this] { DeleteElement(); });
    button(ID_ADD_ELEMENT, "Add a new element", 32, 478, 180,
           [this] { NewElement(P3f(0.0f, 0.0f, 0.0f), 0.0f, false); });

    group("Selected Element", 236, 93, 210, 416);
    label("Position X", 244, 116, 80);
    edit(ID_POS_X, 330, 114, [this](const std::string& text) { OnPositionEdit("PosX", text); });
    label("Position Y", 244, 142, 80);
    edit(ID_POS_Y, 330, 140, [this](const std::string& text) { OnPositionEdit("PosY", text); });
    label("Position Z", 244, 168, 80);
    edit(ID_POS_Z, 330, 166, [this](const std::string& text) { OnHeightEdit(text); });
    label("Orientation", 244, 194, 80);
    edit(ID_ORIENTATION, 330, 192, [this](const std::string& text) { OnPositionEdit("Orientation", text); });
    label("degrés", 396, 194, 46);
    check(ID_WAYPOINT, "WayPoint", 244, 222, [this](bool on) { SwitchWaypoint(on); });
    check(ID_OUTSIDE_WAY, "Automatic link if near other waypoint", 244, 244, [this](bool on) { SwitchOutsideWay(on); });
    label("Random prototypes or waypoints links", 244, 270, 200);
    list(ID_CHILDREN, 244, 290, 190, 180, [this](const std::string& line) { SelectChild(line); });
    button(ID_DELETE_CHILD, "Delete selected random prototype or link", 244, 478, 196, [this] { DeleteChild(); });

    group("Prototypes", 456, 93, 245, 254);
    list(ID_PROTOTYPES, 464, 113, 228, 190, [this](const std::string& line) { SelectPrototype(line); });
    button(ID_ADD_PROTOTYPE, "Add in random prototypes", 464, 310, 228, [this] { AddRandomPrototype(); });
    group("Possible waiPoint links", 456, 357, 246, 152);
    list(ID_LINKS, 464, 377, 228, 90, [this](const std::string& line) { SelectLink(line); });
    button(ID_ADD_LINK, "Add a waypoint link", 464, 474, 228, [this] { AddLink(); });

    button(ID_TEST_MOTIF, "Test Motif", 24, 525, 135, [this] { TestMotif(); });
    button(ID_EDIT_POLYGON, "Edit Polygon", 168, 525, 135, [this] { EditPolygon(); });
    auto* displace = check(ID_DISPLACE, "Displace Selection", 320, 530, [](bool) {});
    displace->Show(false);
    displace->Enable(false);
    button(ID_RELOAD_ALL, "Reload All", 540, 525, 75, [this] { ReloadAll(); });
    button(ID_SAVE_ALL, "Save All", 625, 525, 75, [this] { SaveAll(); });
}

// The trial is removed while the engine still exists, because its nodes hang in the view's scene.
// The element tree goes afterwards with its unique_ptr.
MotifCarpetEditor::~MotifCarpetEditor()
{
    RemoveTrial();
    delete m_Engine;
}

// Null tells a missing node or attribute apart from an empty value. FillLinks and OnPositionEdit
// rely on that difference, which ReadInt hides by giving 0 for both.
const char* MotifCarpetEditor::ReadText(const qkXMLNode* node, const char* attribute)
{
    const qkXMLAttribute* found = node != nullptr ? node->XML_FindAttribute(attribute) : nullptr;
    return found != nullptr ? found->GetValue() : nullptr;
}

int32_t MotifCarpetEditor::ReadInt(const qkXMLNode* node, const char* attribute)
{
    const char* text = ReadText(node, attribute);
    return text != nullptr ? int32_t(std::atoi(text)) : 0;
}

// A null node is ignored, so callers may pass a failed lookup.
void MotifCarpetEditor::WriteText(qkXMLNode* node, const char* attribute, const char* value)
{
    if (node == nullptr)
        return;
    if (qkXMLAttribute* found = node->XML_FindAttribute(attribute))
        found->SetRawValue(value);
    else
        node->XML_AddAttribute(attribute, value);
}

// The first child whose name matches without regard to case wins. This is what lets a lowered list
// line such as "element3" find the node "Element3", and it makes names that differ just in case
// count as one.
qkXMLNode* MotifCarpetEditor::FindChild(const qkXMLNode* parent, const std::string& name)
{
    if (parent == nullptr)
        return nullptr;
    for (qkXMLNode* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (qkStrICmp(child->GetName(), name.c_str()) == 0)
            return child;
    return nullptr;
}

// Leaves m_Top pointing at a carpet list in any case, creating the missing levels in memory. An
// empty document thus gains a root with an empty list under it, which reaches the disk when
// SaveAll runs.
void MotifCarpetEditor::TakeTop()
{
    // The game's layout keeps the list under the document's root element; a list at the top is taken too.
    m_Top = FindChild(m_Document.get(), s_ListName);
    if (m_Top == nullptr)
    {
        qkXMLNode* root = m_Document->GetFirstChild();
        // The root is null for an empty document; FindChild then gives null and the creation below
        // takes over.
        m_Top = FindChild(root, s_ListName);
        if (m_Top == nullptr)
        {
            if (root == nullptr)
                root = m_Document->XML_AddElement(s_RootName);
            m_Top = root->XML_AddElement(s_ListName);
        }
    }
    // Selections belong to the tree that was there before, so a new list starts without them.
    m_Carpet = m_Element = m_Child = nullptr;
}

// Rebuilds the whole state from the disk, so edits not saved since the last opening are dropped.
// The order matters: the tree must be read before TakeTop, and the fields cleared before the lists
// they would empty are filled. The result is 0 even when the file could not be read.
int32_t MotifCarpetEditor::OnActivate()
{
    // The pointers lead into the tree that XML_Reset is about to discard, so they are forgotten
    // first.
    m_Carpet = m_Element = m_Child = nullptr;
    ClearFields(false);
    m_Document->XML_Reset();
    // A missing file is an ordinary start with an empty list and is not reported; a file that
    // exists but cannot be read is.
    if (pfGetFileInfo(m_Path.c_str(), nullptr) && !m_Document->XML_InitFromFile(m_Path.c_str()))
    {
        qkREPORT(qkERR_WARNING, "The carpet motifs of %s could not be read: the editor starts with an empty list",
                 m_Path.c_str());
        // Drops whatever part was read before the failure, so that TakeTop starts from an empty
        // document.
        m_Document->XML_Reset();
    }
    TakeTop();
    FillPrototypes();
    // This also empties the carpet combo, so it has to come before FillCarpets.
    ClearFields(false);
    FillCarpets();
    // The visible selection is dropped together with m_Prototype and m_Link, so that the lists and
    // the remembered names agree.
    GetList(ID_PROTOTYPES).SetSelection(-1);
    m_Prototype.clear();
    m_Link.clear();
    SetUpView();
    FillTextures();
    GetCheck(ID_SEE_TEXTURE).SetChecked(true);
    return 0;
}

// The document itself stays in memory, but with m_Top null AddCarpet and DeleteCarpet do nothing
// until the next OnActivate.
void MotifCarpetEditor::OnDeactivate()
{
    ClearFields(false);
    m_Top = m_Carpet = m_Element = m_Child = nullptr;
}

// With elementPartOnly the carpet combo, the element and link lists, the sizes and the two check
// boxes are left alone. The flag m_Filling is false on return, whatever it was before, so a caller
// that needs it must raise it after this call.
void MotifCarpetEditor::ClearFields(bool elementPartOnly)
{
    m_Filling = true;
    // The sizes are kept while a carpet is current; they are emptied once m_Carpet is null, so
    // callers reset the pointer first.
    if (m_Carpet == nullptr && !elementPartOnly)
    {
        GetEdit(ID_SIZE_X).SetText("");
        GetEdit(ID_SIZE_Y).SetText("");
    }
    if (!elementPartOnly)
        GetList(ID_ELEMENTS).ResetContent();
    // The position texts likewise stay as long as an element is current.
    if (m_Element == nullptr)
        for (const int32_t id : {ID_POS_X, ID_POS_Y, ID_POS_Z, ID_ORIENTATION})
            GetEdit(id).SetText("");
    GetList(ID_CHILDREN).ResetContent();
    if (!elementPartOnly)
    {
        GetCombo(ID_CARPETS).Clear();
        GetList(ID_LINKS).ResetContent();
        GetCheck(ID_WAYPOINT).SetChecked(false);
        GetCheck(ID_OUTSIDE_WAY).SetChecked(false);
    }
    m_Filling = false;
}

// Lists the carpets by lowered name in sorted order, without changing the current carpet. A null
// m_Top gives an empty combo.
void MotifCarpetEditor::FillCarpets()
{
    std::vector<std::string> names;
    for (const qkXMLNode* child = m_Top != nullptr ? m_Top->GetFirstChild() : nullptr; child != nullptr;
         child = child->GetNextSibling())
        names.push_back(Lower(child->GetName()));
    std::sort(names.begin(), names.end());
    m_Filling = true;
    pfDesktopComboBox& combo = GetCombo(ID_CARPETS);
    combo.Clear();
    for (const std::string& name : names)
        combo.AddItem(name);
    m_Filling = false;
}

void MotifCarpetEditor::SelectCarpet(const std::string& line)
{
    // The longest line accepted has 127 characters, which is also the length AddCarpet cuts names
    // to.
    if (line.size() >= s_MaxLine)
        return;
    m_Carpet = FindChild(m_Top, Lower(line));
    if (m_Carpet != nullptr)
    {
        // The old element belongs to another carpet. Resetting it before the fill makes
        // ClearFields empty the position texts too.
        m_Element = m_Child = nullptr;
        FillCarpetFields();
    }
    // Runs whether or not the carpet was found; without one it empties the link list.
    FillLinks();
}

// Shows the sizes, texture and elements of the current carpet. It also writes to the tree, since
// sizes are stored back as integers and a matched texture by its full name. NewElement and
// DeleteElement call it to refresh the element list.
void MotifCarpetEditor::FillCarpetFields()
{
    // Ends the trial mode when the view of the tree changes. Just the flag is lowered; the trial's
    // own lists are not touched here.
    m_Testing = false;
    if (m_Carpet == nullptr)
    {
        ClearFields(false);
        return;
    }
    // Keeps the carpet combo, whose selection led here.
    ClearFields(true);
    const char* sizeX = ReadText(m_Carpet, "SizeX");
    const char* sizeY = ReadText(m_Carpet, "SizeY");
    // The flag keeps the change handlers quiet while both texts are set; the write-back is then
    // done by hand. A stored "250 cm" is shown as it stands and stored as "250", while a missing
    // size is shown empty and stored as "0".
    m_Filling = true;
    GetEdit(ID_SIZE_X).SetText(Lower(sizeX != nullptr ? sizeX : ""));
    GetEdit(ID_SIZE_Y).SetText(Lower(sizeY != nullptr ? sizeY : ""));
    m_Filling = false;
    // Filling the edits runs their change handlers, which write the sizes back as integers.
    OnSizeEdit("SizeX", GetEdit(ID_SIZE_X).GetText());
    OnSizeEdit("SizeY", GetEdit(ID_SIZE_Y).GetText());
    const char* texture = ReadText(m_Carpet, "Texture");
    // The stored name is used as a prefix, so "wool" picks the first entry that begins with it,
    // such as "wool red". When nothing matches, the attribute and the selection stay as they were.
    const std::string prefix = Lower(texture != nullptr ? texture : "");
    pfDesktopComboBox& combo = GetCombo(ID_TEXTURE);
    for (size_t i = 0; i < combo.GetItemCount(); ++i)
        if (combo.GetItem(i).compare(0, prefix.size(), prefix) == 0)
        {
            // The flag silences the combo's handler, so SelectTexture is called directly
            // afterwards to store the name and set m_Texture.
            m_Filling = true;
            combo.SetSelection(int32_t(i));
            m_Filling = false;
            SelectTexture(int32_t(i));
            break;
        }
    FillElements();
}

void MotifCarpetEditor::FillElements()
{
    m_Testing = false;
    std::vector<std::string> names;
    for (const qkXMLNode* child = m_Carpet != nullptr ? m_Carpet->GetFirstChild() : nullptr; child != nullptr;
         child = child->GetNextSibling())
        names.push_back(Lower(child->GetName()));
    // The order is that of text and not of numbers: "element10" comes before "element2".
    std::sort(names.begin(), names.end());
    m_Filling = true;
    pfDesktopListBox& list = GetList(ID_ELEMENTS);
    list.ResetContent();
    for (const std::string& name : names)
        list.AddString(name);
    m_Filling = false;
}

// Shows the current element and then stores its numbers back as integers, so "12.7" becomes "12".
// A null element leaves the texts as they are.
void MotifCarpetEditor::FillElementFields()
{
    m_Testing = false;
    if (m_Element == nullptr)
        return;
    const auto text = [this](const char* attribute) {
        const char* value = ReadText(m_Element, attribute);
        return Lower(value != nullptr ? value : "");
    };
    m_Filling = true;
    GetEdit(ID_POS_X).SetText(text("PosX"));
    GetEdit(ID_POS_Y).SetText(text("PosY"));
    // A missing or empty height is shown as "0", and OnHeightEdit below then stores it.
    const std::string z = text("PosZ");
    GetEdit(ID_POS_Z).SetText(z.empty() ? "0" : z);
    GetEdit(ID_ORIENTATION).SetText(text("Orientation"));
    GetCheck(ID_WAYPOINT).SetChecked(ReadInt(m_Element, "Waypoint") != 0);
    GetCheck(ID_OUTSIDE_WAY).SetChecked(ReadInt(m_Element, "OutsideWay") != 0);
    m_Filling = false;
    // These calls need m_Filling lowered no longer than for the texts: they bypass the handlers. A
    // missing PosX, PosY or Orientation stays missing, as OnPositionEdit does not add attributes.
    OnPositionEdit("PosX", GetEdit(ID_POS_X).GetText());
    OnPositionEdit("PosY", GetEdit(ID_POS_Y).GetText());
    OnHeightEdit(GetEdit(ID_POS_Z).GetText());
    OnPositionEdit("Orientation", GetEdit(ID_ORIENTATION).GetText());
}

// The same list serves random prototypes and waypoint links. A prototype added twice has two
// lines, since nothing removes duplicates.
void MotifCarpetEditor::FillChildren()
{
    m_Testing = false;
    std::vector<std::string> names;
    if (m_Carpet != nullptr && m_Element != nullptr)
        for (const qkXMLNode* child = m_Element->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            names.push_back(Lower(child->GetName()));
    std::sort(names.begin(), names.end());
    m_Filling = true;
    pfDesktopListBox& list = GetList(ID_CHILDREN);
    list.ResetContent();
    for (const std::string& name : names)
        list.AddString(name);
    m_Filling = false;
}

// Lists the waypoints of the carpet, the current element included; Link refuses to join an element
// to itself.
void MotifCarpetEditor::FillLinks()
{
    std::vector<std::string> names;
    for (qkXMLNode* child = m_Carpet != nullptr ? m_Carpet->GetFirstChild() : nullptr; child != nullptr;
         child = child->GetNextSibling())
    {
        // Listing also completes the tree: an element without "Waypoint" gets it with "0", so
        // merely selecting a carpet can change what is saved.
        if (ReadText(child, "Waypoint") == nullptr)
            child->XML_AddAttribute("Waypoint", "0");
        else if (ReadInt(child, "Waypoint") != 0)
            names.push_back(Lower(child->GetName()));
    }
    std::sort(names.begin(), names.end());
    m_Filling = true;
    pfDesktopListBox& list = GetList(ID_LINKS);
    list.ResetContent();
    for (const std::string& name : names)
        list.AddString(name);
    m_Filling = false;
}

// Collects all folders first and sorts the whole result once. Since '+' sorts before digits and
// letters, the folder lines gather at the top and not beside their contents.
void MotifCarpetEditor::FillPrototypes()
{
    m_PrototypeLines.clear();
    FillPrototypeFolder(m_DesignPath);
    std::sort(m_PrototypeLines.begin(), m_PrototypeLines.end());
    m_Filling = true;
    pfDesktopListBox& list = GetList(ID_PROTOTYPES);
    list.ResetContent();
    for (const std::string& line : m_PrototypeLines)
        list.AddString(line);
    m_Filling = false;
}

// The folder is passed down in the game's form, and pfDiskPath turns it into a disk path anew at
// each level. A folder that cannot be opened adds no lines.
void MotifCarpetEditor::FillPrototypeFolder(const std::string& folder)
{
    std::error_code error;
    const std::filesystem::path disk(pfDiskPath(folder.c_str()));
    std::vector<std::filesystem::path> entries;
    // The error_code forms report a failure through the variable instead of throwing, and the loop
    // ends at the first one.
    for (std::filesystem::directory_iterator it(disk, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& entry : entries)
    {
        if (std::filesystem::is_directory(entry, error))
        {
            // The tree's folders become lines of their own; the list keeps the tree's lines, not its levels.
            m_PrototypeLines.push_back("+ " + Lower(entry.filename().string()));
            FillPrototypeFolder((std::filesystem::path(folder) / entry.filename()).string());
            continue;
        }
        const std::string extension = Extension(entry);
        const std::string stem = Lower(entry.stem().string());
        if (extension == "xml")
        {
            // A design with both files is listed once, through its ".ini": "rug.ini" and "rug.xml"
            // give a single "rug".
            std::filesystem::path ini = entry;
            ini.replace_extension(".ini");
            if (std::filesystem::exists(ini, error))
                continue;
        }
        else if (extension != "ini")
            continue;
        // Files without a known prototype are left out, so that a chosen line can be found again
        // by SelectPrototype.
        if (proFindPrototype(stem.c_str()) != nullptr)
            m_PrototypeLines.push_back(stem);
    }
}

void MotifCarpetEditor::FillTextures()
{
    // Each opening lists the textures again, the list emptied first.
    m_TextureFiles.clear();
    m_Textures.clear();
    // The old index referred to the list just emptied.
    m_Texture = -1;
    pfDesktopComboBox& combo = GetCombo(ID_TEXTURE);
    m_Filling = true;
    combo.Clear();
    m_Filling = false;
    qkINI ini;
    // Without the file the combo stays empty, and SelectTexture then refuses any index.
    if (!ini.Load(qkString(m_TexturePath.c_str()), false, false))
        return;
    uint32_t count = 0;
    const scaCarpetTypeName* names = scaGetCarpetTypeNames(count);
    // Sections are read from "Carpet0" upwards and the first gap ends the list: with 0, 1 and 3
    // present, 3 is not reached.
    for (int32_t i = 0; i < 100; ++i)
    {
        char section[32];
        std::snprintf(section, sizeof section, "Carpet%d", i);
        qkString file;
        if (!ini.GetValueIn(section, "File", file) || file.IsEmpty())
            break;
        // A section whose number has no name in the table is passed over. The combo index can
        // therefore differ from the section number: if 1 has no name, "Carpet2" takes index 1. The
        // text and the file are added together so that one index serves both lists.
        for (uint32_t n = 0; n < count; ++n)
            if (names[n].m_Value == i)
            {
                combo.AddItem(Lower(names[n].m_Name));
                m_TextureFiles.push_back(file.c_str());
                break;
            }
    }
}

// Stores the texture's name in the carpet and remembers the index for drawing. Without a carpet or
// with an index out of range nothing changes.
void MotifCarpetEditor::SelectTexture(int32_t index)
{
    pfDesktopComboBox& combo = GetCombo(ID_TEXTURE);
    if (m_Carpet == nullptr || index < 0 || size_t(index) >= combo.GetItemCount())
        return;
    const std::string line = combo.GetItem(size_t(index));
    if (line.size() >= s_MaxLine)
        return;
    WriteText(m_Carpet, "Texture", Lower(line).c_str());
    if (size_t(index) < m_TextureFiles.size())
        m_Texture = index;
}

void MotifCarpetEditor::AddCarpet(const std::string& typed)
{
    // Cutting the name to 127 characters keeps it selectable, because SelectCarpet ignores longer
    // lines.
    const std::string name = Lower(typed.substr(0, s_MaxLine - 1));
    if (name.empty() || m_Top == nullptr)
        return;
    // A name that exists already, in any case, is not added again; the combo is refilled all the
    // same.
    if (FindChild(m_Top, name) == nullptr)
    {
        qkXMLNode* carpet = m_Top->XML_AddElement(name.c_str());
        carpet->XML_AddAttribute("SizeX", "0");
        carpet->XML_AddAttribute("SizeY", "0");
        carpet->XML_AddAttribute("Texture", "");
    }
    // Empties the combo with its typed text. The new carpet is not selected, and the current one
    // stays current.
    ClearFields(false);
    FillCarpets();
}

void MotifCarpetEditor::DeleteCarpet()
{
    if (m_Carpet == nullptr || m_Top == nullptr)
        return;
    m_Top->RemoveChild(m_Carpet);
    // The element and child lay under the removed carpet, so all three are dropped before
    // ClearFields, which then empties the sizes and positions as well.
    m_Carpet = m_Element = m_Child = nullptr;
    ClearFields(false);
    FillCarpets();
}

// Stores the number at the start of the text: "120abc" gives 120, and an empty text or one without
// a number gives 0. The edit box keeps what was typed.
void MotifCarpetEditor::OnSizeEdit(const char* attribute, const std::string& text)
{
    if (m_Carpet != nullptr)
        WriteText(m_Carpet, attribute, Number(ReadTyped(text)).c_str());
}

// Updates an attribute that is already there and does not add a missing one; NewElement gives each
// element it makes all of them.
void MotifCarpetEditor::OnPositionEdit(const char* attribute, const std::string& text)
{
    if (m_Element != nullptr && ReadText(m_Element, attribute) != nullptr)
        WriteText(m_Element, attribute, Number(ReadTyped(text)).c_str());
}

// Unlike the other positions, a missing "PosZ" is added, so elements stored without a height gain
// one when shown.
void MotifCarpetEditor::OnHeightEdit(const std::string& text)
{
    if (m_Element == nullptr)
        return;
    if (ReadText(m_Element, "PosZ") == nullptr)
        m_Element->XML_AddAttribute("PosZ", "0");
    WriteText(m_Element, "PosZ", Number(ReadTyped(text)).c_str());
}

// The line needs no lowering, since FindChild ignores case. An unknown line leaves no current
// element and an empty child list.
void MotifCarpetEditor::SelectElement(const std::string& line)
{
    if (m_Carpet == nullptr || line.size() >= s_MaxLine)
        return;
    m_Element = FindChild(m_Carpet, line);
    FillElementFields();
    FillChildren();
}

qkXMLNode* MotifCarpetEditor::NewElement(const P3f& position, float orientation, bool waypoint)
{
    if (m_Carpet == nullptr)
        return nullptr;
    // Takes the lowest free number, so gaps are reused: with Element0 and Element2 present the new
    // one is Element1.
    int32_t number = 0;
    while (FindChild(m_Carpet, "Element" + Number(number)) != nullptr)
        ++number;
    qkXMLNode* element = m_Carpet->XML_AddElement(("Element" + Number(number)).c_str());
    // The casts cut toward zero: 12.9 is stored as 12 and -3.7 as -3.
    element->XML_AddAttribute("PosX", Number(int32_t(position.x)).c_str());
    element->XML_AddAttribute("PosY", Number(int32_t(position.y)).c_str());
    element->XML_AddAttribute("PosZ", Number(int32_t(position.z)).c_str());
    element->XML_AddAttribute("Orientation", Number(int32_t(orientation)).c_str());
    element->XML_AddAttribute("Waypoint", waypoint ? "1" : "0");
    // Refreshes the element list without selecting the new element. The returned node belongs to
    // the tree.
    FillCarpetFields();
    return element;
}

void MotifCarpetEditor::DeleteElement()
{
    if (m_Element == nullptr || m_Carpet == nullptr)
        return;
    // The name and the waypoint state are copied before the removal, because the node cannot be
    // read after it.
    const std::string name = m_Element->GetName();
    const bool waypoint = ReadInt(m_Element, "Waypoint") != 0;
    if (!m_Carpet->RemoveChild(m_Element))
        return;
    m_Element = m_Child = nullptr;
    // The other elements hold links to a waypoint as children with its name, and these must go
    // with it. The children of a plain element's neighbours are left alone, as no link can lead to
    // it. The inner loop also catches a name stored more than once.
    if (waypoint)
        for (qkXMLNode* other = m_Carpet->GetFirstChild(); other != nullptr; other = other->GetNextSibling())
            while (qkXMLNode* link = FindChild(other, name))
                other->RemoveChild(link);
    FillCarpetFields();
}

void MotifCarpetEditor::SelectChild(const std::string& line)
{
    if (m_Element == nullptr || line.size() >= s_MaxLine)
        return;
    m_Child = FindChild(m_Element, Lower(line));
}

void MotifCarpetEditor::DeleteChild()
{
    if (m_Element == nullptr || m_Child == nullptr)
        return;
    // A copy is needed, since the name is used to find the opposite waypoint after the child is
    // gone.
    const std::string name = m_Child->GetName();
    m_Element->RemoveChild(m_Child);
    m_Child = nullptr;
    // A link is stored on both waypoints, so the child naming this element is removed from the
    // other one too. For a plain element the name is a prototype and there is no other side.
    if (ReadInt(m_Element, "Waypoint") != 0)
        if (qkXMLNode* other = FindChild(m_Carpet, name))
            if (qkXMLNode* back = FindChild(other, m_Element->GetName()))
                other->RemoveChild(back);
    FillElementFields();
    FillChildren();
}

// A line that names no prototype clears the choice, and AddRandomPrototype then does nothing.
void MotifCarpetEditor::SelectPrototype(const std::string& line)
{
    m_Prototype = proFindPrototype(line.c_str()) != nullptr ? line : std::string();
}

void MotifCarpetEditor::AddRandomPrototype()
{
    // A waypoint is refused because its children are read as links.
    if (m_Element == nullptr || m_Prototype.empty() || ReadInt(m_Element, "Waypoint") != 0)
        return;
    m_Element->XML_AddElement(m_Prototype.c_str());
    FillChildren();
}

void MotifCarpetEditor::SelectLink(const std::string& line)
{
    if (line.size() < s_MaxLine)
        m_Link = Lower(line);
}

// The link is remembered by name and looked up in the current carpet at each use. If the carpet
// has no such element, Link receives null and does nothing.
void MotifCarpetEditor::AddLink()
{
    if (m_Element != nullptr && !m_Link.empty())
        Link(m_Element, FindChild(m_Carpet, m_Link));
}

void MotifCarpetEditor::Link(qkXMLNode* a, qkXMLNode* b)
{
    if (a == nullptr || b == nullptr || a == b || ReadInt(a, "Waypoint") == 0 || ReadInt(b, "Waypoint") == 0)
        return;
    // Each side is tested by itself, so a repeated link adds nothing and a half link is completed:
    // if Element1 already names Element2, just the entry on Element2 is added.
    if (FindChild(a, b->GetName()) == nullptr)
        a->XML_AddElement(b->GetName());
    if (FindChild(b, a->GetName()) == nullptr)
        b->XML_AddElement(a->GetName());
    FillChildren();
}

// Changes the kind of the element. Its children go because their names mean prototypes in one
// state and links in the other.
void MotifCarpetEditor::SwitchWaypoint(bool on)
{
    if (m_Element == nullptr)
        return;
    WriteText(m_Element, "Waypoint", on ? "1" : "0");
    m_Element->XML_RemoveAttribute("OutsideWay");
    // Takes the first child again each time, so the loop does not step on from a node it has
    // removed.
    while (qkXMLNode* child = m_Element->GetFirstChild())
        m_Element->RemoveChild(child);
    m_Child = nullptr;
    FillChildren();
    // The set of waypoints has changed, so the list of possible links is built again.
    FillLinks();
}

// Goes by the waypoint check box and not by the stored attribute; while the box is off the click
// stores nothing.
void MotifCarpetEditor::SwitchOutsideWay(bool on)
{
    if (GetCheck(ID_WAYPOINT).IsChecked() && m_Element != nullptr)
        WriteText(m_Element, "OutsideWay", on ? "1" : "0");
}

// Drops unsaved edits. When the file cannot be read the result is false and the editor goes on
// with an empty list. The prototype and texture lists are not read again, as they do not come from
// this file.
bool MotifCarpetEditor::ReloadAll()
{
    m_Document->XML_Reset();
    const bool read = m_Document->XML_InitFromFile(m_Path.c_str());
    if (!read)
        m_Document->XML_Reset();
    // The references pointed into the tree just discarded: the list is taken again, as opening does.
    TakeTop();
    m_Testing = false;
    ClearFields(false);
    FillCarpets();
    return read;
}

bool MotifCarpetEditor::SaveAll()
{
    // The old file is kept as ".bak"; the document's writer replaces the file in one step.
    if (pfGetFileInfo(m_Path.c_str(), nullptr))
        pfCopyFile(m_Path.c_str(), (m_Path + ".bak").c_str(), false);
    // On failure the method returns before the manager is touched, so the game keeps the motifs it
    // has loaded.
    if (!m_Document->XML_SaveAs(m_Path.c_str()))
    {
        qkREPORT(qkERR_FILE_WRITE, "Unable to save '%s'.\nFile is write-protected", m_Path.c_str());
        return false;
    }
    // Without a manager there is nothing to refresh, and the save still counts as done.
    if (scaMotifCarpetManager* manager = scaMotifCarpetManager::Get())
        manager->Load();
    return true;
}
