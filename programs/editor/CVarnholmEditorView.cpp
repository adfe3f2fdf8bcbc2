// CVarnholmEditorView: the view's creation and its resize of the engine's back buffer.
#include "CVarnholmEditorView.h"

#include "CRenderView.h"
#include "CVarnholmEditorDoc.h"

CVarnholmEditorView::CVarnholmEditorView(CVarnholmEditorDoc& document) : m_Document(document)
{
    (void)m_Previous;
}

int32_t CVarnholmEditorView::OnCreate()
{
    m_Document.SetView(this);
    return 0;
}

void CVarnholmEditorView::OnSize(uint32_t /*type*/, int32_t width, int32_t height)
{
    if (width == 0 || height == 0)
        return;
    m_BackBuffer[0] = float(width);
    m_BackBuffer[1] = float(height);
    CRenderView::ResizeEngine(width, height);
}
