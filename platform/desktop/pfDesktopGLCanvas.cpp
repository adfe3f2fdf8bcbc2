// pfDesktopGLCanvas: the canvas's model as the window layer's host, and its wx view: a borderless frame with a GL
// canvas.
#include "pfDesktopGLCanvas.h"

#include "pfDesktopApp.h"
#include "pfDesktopWxView.h"
#include "pfWindow.h"

#include <algorithm>

#include <dlfcn.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>

namespace {

// The frame shows the canvas over its whole client area; the canvas's events are the model's input.
class pfDesktopGLCanvasView final : public pfDesktopWxView, public pfDesktopGLCanvas::GL
{
public:
    pfDesktopGLCanvasView(pfDesktopGLCanvas* model, wxFrame* frame) : pfDesktopWxView(model, frame), m_Canvas(model)
    {
        wxGLAttributes display;
        display.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).Stencil(8).EndList();
        m_GLWindow = new wxGLCanvas(frame, display, wxID_ANY, wxDefaultPosition, frame->GetClientSize(),
                                    wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE);
        wxGLContextAttrs context;
        context.PlatformDefaults().CoreProfile().OGLVersion(3, 3).EndList();
        m_Context = new wxGLContext(m_GLWindow, nullptr, &context);
        if (!m_Context->IsOK())
        {
            delete m_Context;
            m_Context = nullptr;
        }
        BindEvents();
        ApplyCommon();
        // The canvas's own X window must exist before the device makes its context current on it, which it
        // does before the program shows the window: the toolkit is asked to make it without mapping it (a
        // window shown and hidden again would leave the toolkit waiting for a move the X server never
        // confirms when no window manager runs).
        using Realize = void (*)(void*);
        if (auto realize = reinterpret_cast<Realize>(dlsym(RTLD_DEFAULT, "gtk_widget_realize")))
            realize(m_GLWindow->GetHandle());
    }
    ~pfDesktopGLCanvasView() override { delete m_Context; }

    bool MakeCurrent() override { return m_Context != nullptr && m_GLWindow->SetCurrent(*m_Context); }
    void ReleaseCurrent() override {}
    void Swap() override
    {
        if (m_Context != nullptr)
            m_GLWindow->SwapBuffers();
    }
    bool IsOk() const override { return m_Context != nullptr; }

protected:
    void ShowText() override { m_Window->SetLabel(pfDesktopToWx(m_Model->GetText())); }
    void ShowRect() override
    {
        pfDesktopWxView::ShowRect();
        // A shown top-level window is also placed on the X server at once: without a window manager the
        // toolkit's own move of a mapped window waits for a confirmation that never comes.
        if (m_Window->IsShown())
            MoveOnServer();
    }
    bool ShowOwnChange(uint32_t what, int32_t first, int32_t second) override
    {
        if (what == pfDesktopGLCanvas::ChangeRaise)
        {
            m_Window->Raise();
            return true;
        }
        if (what != pfDesktopChangeShown)
            return pfDesktopWxView::ShowOwnChange(what, first, second);
        m_Window->Show(m_Model->IsShown());
        if (m_Model->IsShown())
            MoveOnServer();
        return true;
    }

private:
    void MoveOnServer()
    {
        using WindowOf = void* (*)(void*);
        using Move = void (*)(void*, int, int, int, int);
        static const auto windowOf = reinterpret_cast<WindowOf>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        static const auto move = reinterpret_cast<Move>(dlsym(RTLD_DEFAULT, "gdk_window_move_resize"));
        void* window = windowOf != nullptr ? windowOf(m_Window->GetHandle()) : nullptr;
        if (window != nullptr && move != nullptr)
        {
            const pfDesktopRect& rect = m_Model->GetRect();
            move(window, rect.m_X, rect.m_Y, rect.m_Width, rect.m_Height);
        }
    }

    void BindEvents()
    {
        m_GLWindow->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            if (m_Model != nullptr)
                m_Canvas->ViewMouseMove(event.GetX(), event.GetY());
        });
        const auto button = [this](pfDesktopButton which, bool down) {
            return [this, which, down](wxMouseEvent& event) {
                if (m_Model != nullptr)
                {
                    if (down)
                        m_GLWindow->SetFocus();
                    m_Canvas->ViewMouseMove(event.GetX(), event.GetY());
                    m_Canvas->ViewMouseButton(which, down);
                }
                event.Skip();
            };
        };
        // wx gives a second press in quick succession as a double click: the layer tells double clicks itself.
        m_GLWindow->Bind(wxEVT_LEFT_DOWN, button(pfDesktopButton::Left, true));
        m_GLWindow->Bind(wxEVT_LEFT_DCLICK, button(pfDesktopButton::Left, true));
        m_GLWindow->Bind(wxEVT_LEFT_UP, button(pfDesktopButton::Left, false));
        m_GLWindow->Bind(wxEVT_RIGHT_DOWN, button(pfDesktopButton::Right, true));
        m_GLWindow->Bind(wxEVT_RIGHT_DCLICK, button(pfDesktopButton::Right, true));
        m_GLWindow->Bind(wxEVT_RIGHT_UP, button(pfDesktopButton::Right, false));
        m_GLWindow->Bind(wxEVT_MIDDLE_DOWN, button(pfDesktopButton::Middle, true));
        m_GLWindow->Bind(wxEVT_MIDDLE_DCLICK, button(pfDesktopButton::Middle, true));
        m_GLWindow->Bind(wxEVT_MIDDLE_UP, button(pfDesktopButton::Middle, false));
        m_GLWindow->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
            if (m_Model != nullptr)
                m_Canvas->ViewWheel(event.GetWheelRotation());
        });
        m_GLWindow->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
            if (m_Model != nullptr)
                m_Canvas->ViewMouseLeave();
            event.Skip();
        });
        m_GLWindow->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(m_GLWindow);
            if (m_Model != nullptr)
                m_Canvas->ViewExposed();
        });
        m_GLWindow->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            if (m_Model != nullptr && !m_Applying)
                m_Canvas->ViewSized(event.GetSize().x, event.GetSize().y);
            event.Skip();
        });
        m_Window->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            m_GLWindow->SetSize(m_Window->GetClientSize());
            event.Skip();
        });
        m_Window->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            // The layer's window decides; the frame goes only with the model.
            if (event.CanVeto())
                event.Veto();
            if (m_Model != nullptr)
                m_Canvas->ViewClose();
        });
        BindInput(m_GLWindow);
    }

    pfDesktopGLCanvas* m_Canvas;
    wxGLCanvas* m_GLWindow = nullptr;
    wxGLContext* m_Context = nullptr;
};

} // namespace

pfDesktopGLCanvas::pfDesktopGLCanvas(pfWnd layerWindow, const std::string& title, int32_t x, int32_t y, int32_t width,
                                     int32_t height)
    : pfDesktopWindow(nullptr, 0), m_LayerWindow(layerWindow)
{
    // A top-level window starts hidden, as the layer's windows do.
    Show(false);
    StoreText(title);
    Move(x, y, width, height);
    SetFocusHandler([this](pfDesktopWindow&, bool gained) {
        if (m_LayerWindow != nullptr)
            pfHostFocus(m_LayerWindow, gained);
    });
    Realise();
    m_GL = dynamic_cast<GL*>(GetView());
}

pfDesktopGLCanvas::~pfDesktopGLCanvas()
{
    m_GL = nullptr;
    std::vector<pfDesktopGLCanvas*>& detached = Detached();
    detached.erase(std::remove(detached.begin(), detached.end(), this), detached.end());
}

bool pfDesktopGLCanvas::HasContext() const
{
    return m_GL != nullptr && m_GL->IsOk();
}

void pfDesktopGLCanvas::ViewKey(const pfDesktopKey& key)
{
    Key(key);
}

bool pfDesktopGLCanvas::OnKey(const pfDesktopKey& key)
{
    if (m_LayerWindow == nullptr)
        return false;
    if (key.m_Kind == pfDesktopKeyKind::Char)
    {
        if (key.m_Code < 0x20 || key.m_Code == 0x7F)
            return true;
        char utf8[5] = {};
        const uint32_t c = key.m_Code;
        if (c < 0x80)
            utf8[0] = char(c);
        else if (c < 0x800)
        {
            utf8[0] = char(0xC0 | (c >> 6));
            utf8[1] = char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            utf8[0] = char(0xE0 | (c >> 12));
            utf8[1] = char(0x80 | ((c >> 6) & 0x3F));
            utf8[2] = char(0x80 | (c & 0x3F));
        }
        else
        {
            utf8[0] = char(0xF0 | (c >> 18));
            utf8[1] = char(0x80 | ((c >> 12) & 0x3F));
            utf8[2] = char(0x80 | ((c >> 6) & 0x3F));
            utf8[3] = char(0x80 | (c & 0x3F));
        }
        pfHostText(m_LayerWindow, utf8);
        return true;
    }
    pfHostKey(m_LayerWindow, uint8_t(key.m_Code), key.m_Kind == pfDesktopKeyKind::Down, false);
    return true;
}

void pfDesktopGLCanvas::ViewMouseMove(int32_t x, int32_t y)
{
    if (m_LayerWindow != nullptr)
        pfHostMouseMove(m_LayerWindow, x, y);
}

void pfDesktopGLCanvas::ViewMouseButton(pfDesktopButton button, bool down)
{
    // The layer numbers the buttons left, middle, right.
    const int32_t number = button == pfDesktopButton::Left ? 0 : button == pfDesktopButton::Middle ? 1 : 2;
    if (m_LayerWindow != nullptr)
        pfHostMouseButton(m_LayerWindow, number, down);
}

void pfDesktopGLCanvas::ViewMouseLeave()
{
    if (m_LayerWindow != nullptr)
        pfHostMouseLeave(m_LayerWindow);
}

void pfDesktopGLCanvas::ViewWheel(int32_t delta)
{
    if (m_LayerWindow != nullptr)
        pfHostWheel(m_LayerWindow, delta);
}

void pfDesktopGLCanvas::ViewSized(int32_t width, int32_t height)
{
    const pfDesktopRect& rect = GetRect();
    ViewMoved(pfDesktopRect{rect.m_X, rect.m_Y, width, height});
}

void pfDesktopGLCanvas::OnMoved()
{
    if (m_LayerWindow != nullptr && !m_LayerMoving)
        pfHostSized(m_LayerWindow, GetRect().m_Width, GetRect().m_Height);
}

void pfDesktopGLCanvas::ViewClose()
{
    if (m_LayerWindow != nullptr)
        pfHostClose(m_LayerWindow);
}

void pfDesktopGLCanvas::ViewExposed()
{
    if (m_LayerWindow != nullptr)
        pfHostExposed(m_LayerWindow);
}

void pfDesktopGLCanvas::HostShow(bool shown)
{
    Show(shown);
    // Shown again, it comes above the windows shown since (the editor's main frame).
    if (shown)
        Changed(ChangeRaise);
}

void pfDesktopGLCanvas::HostMove(int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_LayerMoving = true;
    Move(x, y, width, height);
    m_LayerMoving = false;
}

void pfDesktopGLCanvas::HostSetTitle(const std::string& title)
{
    SetText(title);
}

bool pfDesktopGLCanvas::HostMakeCurrent()
{
    return m_GL != nullptr && m_GL->MakeCurrent();
}

void pfDesktopGLCanvas::HostReleaseCurrent()
{
    if (m_GL != nullptr)
        m_GL->ReleaseCurrent();
}

void pfDesktopGLCanvas::HostSwap()
{
    if (m_GL != nullptr)
        m_GL->Swap();
}

void pfDesktopGLCanvas::HostDrawableSize(int32_t& width, int32_t& height) const
{
    width = GetRect().m_Width;
    height = GetRect().m_Height;
}

void pfDesktopGLCanvas::HostDetach()
{
    // The render device may still make the context current while it is taken down (the layer's window goes
    // before the engine does): the canvas stays, hidden, until the program deletes the detached canvases.
    m_LayerWindow = nullptr;
    Show(false);
    Detached().push_back(this);
}

std::vector<pfDesktopGLCanvas*>& pfDesktopGLCanvas::Detached()
{
    static std::vector<pfDesktopGLCanvas*> s_Detached;
    return s_Detached;
}

size_t pfDesktopGLCanvas::DeleteDetached()
{
    std::vector<pfDesktopGLCanvas*> canvases;
    canvases.swap(Detached());
    for (pfDesktopGLCanvas* canvas : canvases)
        delete canvas;
    return canvases.size();
}

pfDesktopView* pfDesktopGLCanvas::MakeView(pfDesktopView*)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, pfDesktopToWx(GetText()), wxDefaultPosition, wxDefaultSize,
                                 wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    return new pfDesktopGLCanvasView(this, frame);
}
