// qoWidgetComboBox: the combo box, an edit box showing the choice, a drop-down list box and the button opening it.
#pragma once

#include "qoWidget.h"

#include <cstdint>

class qoWidgetButton;
class qoWidgetEditText;
class qoWidgetListBox;

// A combo box (TYPE 8): its parts are the list box "CbLb", the edit box "CbEdit" (shown, disabled: it only shows
// the choice) and the button "CbBtnDeploy". Closed, the combo is as high as its reduced height; open, the list box
// hangs below. A left release on the button opens or closes it; on a line of the list it closes and the edit box
// shows the first cell's text of the selected line.
class qoWidgetComboBox : public qoWidget
{
public:
    qoWidgetComboBox();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetComboBox>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;
    int32_t GetReducedHeight() const { return m_ReducedHeight; }
    void SetReducedHeight(int32_t height) { m_ReducedHeight = height; }
    int32_t GetScrollWidth() const { return m_ScrollWidth; }
    void SetScrollWidth(int32_t width) { m_ScrollWidth = width; }
    bool IsOpen() const { return (m_ComboFlags & 1u) != 0; }
    // Open: the list box shown and enabled, the combo as high as the reduced height and the list; closed: the list
    // hidden and disabled, the combo the reduced height. The width stays; no resize notification.
    void SetOpen(bool open);
    qoWidgetListBox* GetListBox() const;
    qoWidgetEditText* GetEditBox() const;
    qoWidgetButton* GetButton() const;

    void CreateParts() override;
    bool LoadDefinition(qkINI& ini, const qkString& section) override;
    // CB_LB_LINE_HEIGHT, given to the list box.
    void LoadPartsDefinition(qkINI& ini, const qkString& section) override;
    void SaveDefinition(qoDefinitionLineWriter& writer) override;
    void CopyFromTemplate(const qoWidget& source) override;
    void SetSize(float width, float height) override;
    // Lays the parts out.
    void Changed() override;
    bool OnMouseButtonUp(int32_t button, const qoMouseState& state) override;

private:
    static void DeclareProperties(qpPropertySet<qoWidgetComboBox>& set);
    static qoClassPropertySet<qoWidgetComboBox>& ClassSet();
    // The line height of the combo box's list; 0, and nothing stored, while it has no list.
    int32_t GetListLineHeight() const;
    void SetListLineHeight(int32_t height);

    uint32_t m_ComboFlags = 1u;
    int32_t m_ListId = -1;
    int32_t m_ButtonId = -1;
    int32_t m_EditId = -1;
    int32_t m_ReducedHeight = 0;
    int32_t m_ScrollWidth = 0;
};
