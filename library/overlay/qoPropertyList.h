// qoPropertyList: the "PROPERTYLIST" control: a name and value list with in-place editors and owner notifications.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class pfDesktopPropertyGrid;
class pfDesktopWindow;
struct qoPropertyListItem;

// Registers the "PROPERTYLIST" control once before such controls are made; true (also when it already was).
bool qoRegisterPropertyList();
// Whether the control is registered; taking it out again makes Create refuse until the next registration.
bool qoIsPropertyListRegistered();
void qoUnregisterPropertyList();

// The instance data of one property list, made with its window and freed with it. The owner adds rows (its own
// qoPropertyListItem records), and a person edits their values in place: text, integers and reals within
// bounds, choices, and files through the file dialog. The owner hears of changes, right clicks and clicks.
class qoPropertyList
{
public:
    // Notification codes; the row is the identifier field.
    enum : uint32_t
    {
        NotifyValueChanged = 0,
        NotifyRightClick = 1,
        NotifyClick = 2,
    };
    using NotifyHandler = std::function<void(qoPropertyList& list, uint32_t code, int32_t row)>;

    // Makes the control as a child of the parent; null when the control is not registered or its list
    // cannot be made. The control is freed with its window (Destroy, or its parent going).
    static qoPropertyList* Create(pfDesktopWindow* parent, int32_t id, int32_t x, int32_t y, int32_t width,
                                  int32_t height);
    void Destroy();

    void SetNotifyHandler(NotifyHandler handler) { m_NotifyHandler = std::move(handler); }
    pfDesktopPropertyGrid* GetWindow() const { return m_List; }

    // Adds a row at the end; false (nothing added) for a null row.
    bool InsertItem(qoPropertyListItem* item);
    void DeleteAllItems();
    // Shows every value again from the rows' buffers; nothing while a value is edited.
    void UpdateValues();
    // Moves and sizes the control; an edit under way ends first (committed).
    void Move(int32_t x, int32_t y, int32_t width, int32_t height);

    uint32_t GetItemCount() const { return static_cast<uint32_t>(m_Items.size()); }
    bool IsEditing() const { return m_Editing; }
    int32_t GetEditedIndex() const { return m_EditedIndex; }
    int32_t GetNameWidth() const { return m_NameWidth; }
    int32_t GetValueWidth() const { return m_ValueWidth; }

    // The part of a chosen file's path that a file row keeps: the rest after the base folder when the path
    // lies in that folder (both made absolute and normalised, compared without regard to case), else the
    // whole path; the extension cut off when asked.
    static std::string FileValue(const std::string& chosen, const char* baseFolder, bool stripExtension);

private:
    explicit qoPropertyList(pfDesktopPropertyGrid* list);
    ~qoPropertyList();
    void Layout();
    void StartEdit();
    void EndEdit(bool commit);
    void EndEditAndFocus(bool commit);
    void Notify(uint32_t code, int32_t row);

    pfDesktopPropertyGrid* m_List = nullptr;
    std::vector<qoPropertyListItem*> m_Items;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_NameWidth = 0;
    int32_t m_ValueWidth = 0;
    bool m_Editing = false;
    int32_t m_EditedIndex = -1;
    char m_EditBuffer[256] = {};
    NotifyHandler m_NotifyHandler;
};
