// CPaletteBase: the base of every tool palette and dialog of the editor: its template, its window and four operations.
#pragma once

#include <cstdint>
#include <string>

class pfDesktopCheckBox;
class pfDesktopComboBox;
class pfDesktopEditBox;
class pfDesktopLabel;
class pfDesktopListBox;
class pfDesktopPushButton;
class pfDesktopTreeCtrl;
class pfDesktopWindow;

// A palette lives inside the toolbox as a panel under its "Palette" combo; a dialog is a captioned window of
// its own. Either is made once by the main frame and afterwards only shown and hidden. The four operations
// are empty here; each palette fills those it needs.
class CPaletteBase
{
public:
    // The template identifier, its caption, and the parent window: the toolbox's (a palette) or null (a dialog).
    CPaletteBase(uint32_t templateId, std::string caption, pfDesktopWindow* parent);
    virtual ~CPaletteBase();
    CPaletteBase(const CPaletteBase&) = delete;
    CPaletteBase& operator=(const CPaletteBase&) = delete;

    // Fills the palette's controls with the properties of the object it edits.
    virtual void ShowProperties() {}
    // The palette has just been shown by the palette host, or a dialog by its menu command; its result is the
    // host's selection result.
    virtual int32_t OnActivate() { return 0; }
    // The palette is being hidden because another one was chosen or the toolbox was closed.
    virtual void OnDeactivate() {}
    // Called on every idle pass while the window is visible.
    virtual void Refresh() {}

    uint32_t GetTemplateId() const { return m_TemplateId; }
    const std::string& GetCaption() const { return m_Caption; }
    pfDesktopWindow* GetWindow() const { return m_Window; }
    void ShowWindow(bool shown);
    // Shown, and (a palette) inside a shown toolbox.
    bool IsWindowVisible() const;
    // The window's controls by their template identifiers, as the template made them.
    pfDesktopEditBox& GetEdit(int32_t id) const;
    pfDesktopListBox& GetList(int32_t id) const;
    pfDesktopTreeCtrl& GetTree(int32_t id) const;
    pfDesktopComboBox& GetCombo(int32_t id) const;
    pfDesktopCheckBox& GetCheck(int32_t id) const;
    pfDesktopPushButton& GetButton(int32_t id) const;
    pfDesktopLabel& GetLabel(int32_t id) const;

private:
    uint32_t m_TemplateId = 0;
    std::string m_Caption;
    pfDesktopWindow* m_Window = nullptr;
    // A dialog's own window, deleted with it (a palette's panel belongs to the toolbox).
    bool m_OwnsWindow = false;
};
