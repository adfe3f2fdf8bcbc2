// pfDesktopFrame: a top-level desktop window with its title, menu bar with check marks, and close, size and commands.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A top-level window (a tool window, a dialog, the script editor): its place is its outer size on the screen
// and its text its title. It starts hidden. Its menu bar holds popups of items with command identifiers;
// choosing an item (a person in the view, ChooseMenuItem in a test) sends the command to the command handler
// unless the item or its popup is grayed. Children are placed in its client area.
class pfDesktopFrame final : public pfDesktopWindow
{
public:
    using CommandHandler = std::function<void(pfDesktopFrame& frame, uint32_t commandId)>;
    // The close button was pressed; without a handler the frame hides.
    using CloseHandler = std::function<void(pfDesktopFrame& frame)>;
    // The frame's outer size changed (by the program or by a person).
    using SizeHandler = std::function<void(pfDesktopFrame& frame, int32_t width, int32_t height)>;

    // A frame owned by its maker; an owner frame (or null) keeps it above the owner in the wx form.
    explicit pfDesktopFrame(pfDesktopFrame* owner = nullptr, int32_t id = 0);
    ~pfDesktopFrame() override;

    void SetCommandHandler(CommandHandler handler) { m_CommandHandler = std::move(handler); }
    void SetCloseHandler(CloseHandler handler) { m_CloseHandler = std::move(handler); }
    void SetSizeHandler(SizeHandler handler) { m_SizeHandler = std::move(handler); }

    // The command, as a menu item sends it.
    void Command(uint32_t commandId);
    // The close button.
    void Close();
    // Maximised: the frame covers the screen's work area (in the wx form; headless it keeps its place) and
    // the window system shows it maximised.
    void Maximise(bool maximised);
    bool IsMaximised() const { return m_Maximised; }

    // Menus: popups in order, each with its items; items are named by their command identifiers.
    size_t AddMenu(const std::string& title);
    bool AddMenuItem(size_t menu, uint32_t commandId, const std::string& text);
    bool AddMenuSeparator(size_t menu);
    size_t GetMenuCount() const { return m_Menus.size(); }
    std::string GetMenuTitle(size_t menu) const;
    size_t GetMenuItemCount(size_t menu) const;
    // The command identifier of an item (0 for a separator or a position outside the popup).
    uint32_t GetMenuItemId(size_t menu, size_t item) const;
    std::string GetMenuItemText(uint32_t commandId) const;
    bool CheckMenuItem(uint32_t commandId, bool checked);
    bool IsMenuItemChecked(uint32_t commandId) const;
    bool EnableMenuItem(uint32_t commandId, bool enabled);
    bool IsMenuItemEnabled(uint32_t commandId) const;
    bool EnableMenu(size_t menu, bool enabled);
    bool IsMenuEnabled(size_t menu) const;
    // A person chooses an item: nothing for a grayed item or popup, or an identifier no item has.
    bool ChooseMenuItem(uint32_t commandId);

    // Layer use: the change numbers of the frame's view.
    enum : uint32_t
    {
        ChangeMenus = 100,
        ChangeMenuItem,
        ChangeMenuEnabled,
        ChangeMaximised,
    };

    struct MenuItem
    {
        uint32_t m_Id = 0;
        std::string m_Text;
        bool m_Checked = false;
        bool m_Enabled = true;
        bool m_Separator = false;
    };
    struct Menu
    {
        std::string m_Title;
        bool m_Enabled = true;
        std::vector<MenuItem> m_Items;
    };
    const std::vector<Menu>& GetMenus() const { return m_Menus; }
    pfDesktopFrame* GetOwner() const { return m_Owner; }

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;
    void OnMoved() override;

private:
    MenuItem* FindItem(uint32_t commandId, size_t* menu = nullptr);
    const MenuItem* FindItem(uint32_t commandId, size_t* menu = nullptr) const;

    pfDesktopFrame* m_Owner = nullptr;
    std::vector<Menu> m_Menus;
    CommandHandler m_CommandHandler;
    CloseHandler m_CloseHandler;
    SizeHandler m_SizeHandler;
    bool m_Maximised = false;
};
