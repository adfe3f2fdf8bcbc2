// pfDesktopWxView: the part of every wx view that shows a window's common state; included by the layer only.
#pragma once

#include "pfDesktopView.h"
#include "pfDesktopWindow.h"
#include "pfDesktopWx.h"

#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/window.h>

// Shows the model's place, enabled state, visibility and focus on its wx window, hands the window's keys and
// focus changes to the model, and destroys the window when the model goes. Views of each kind derive from it.
// The view is the window's client object, so that it lives exactly as long as the window: events that wx
// still delivers to a window being destroyed find the view, see no model, and do nothing.
class pfDesktopWxView : public pfDesktopView, public wxClientData
{
public:
    pfDesktopWxView(pfDesktopWindow* model, wxWindow* window) : m_Model(model), m_Window(window)
    {
        m_Window->SetClientObject(this);
    }

    // Binds keys and focus of the wx window (or of another, such as a frame's client panel) to the model.
    void BindInput(wxWindow* window);
    // Applies the model's common state to the window once it is made.
    void ApplyCommon();

    void Update(uint32_t what, int32_t first, int32_t second) override;
    void Detach() override;
    wxWindow* GetWxWindow() override { return m_Window; }

    // The layer's key for a wx key event; false when the key has no virtual key of the layer.
    static bool TranslateKey(const wxKeyEvent& event, pfDesktopKeyKind kind, pfDesktopKey& key);

protected:
    // Shows a change of the kind's own state while m_Applying is set; false for a change that the kind does
    // not show itself, which the common part then shows (the window's text, enabled state, visibility, place
    // and focus). Every kind's Update ends so.
    virtual bool ShowOwnChange(uint32_t what, int32_t first, int32_t second);
    // Shows the model's text (a label by default).
    virtual void ShowText();
    // Places the window; a frame places itself by its outer size.
    virtual void ShowRect();

    pfDesktopWindow* m_Model;
    wxWindow* m_Window;
    // Set while the view applies the model's state, so that wx's echo of it is not taken for a person's act.
    bool m_Applying = false;
};
