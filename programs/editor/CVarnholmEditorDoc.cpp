// CVarnholmEditorDoc: the document's program-wide pointer and its new-document reset.
#include "CVarnholmEditorDoc.h"

namespace {

CVarnholmEditorDoc* s_Document = nullptr;

} // namespace

CVarnholmEditorDoc::CVarnholmEditorDoc()
{
    s_Document = this;
}

CVarnholmEditorDoc::~CVarnholmEditorDoc()
{
    if (s_Document == this)
        s_Document = nullptr;
}

CVarnholmEditorDoc* CVarnholmEditorDoc::Get()
{
    return s_Document;
}

bool CVarnholmEditorDoc::OnNewDocument()
{
    m_Modified = false;
    return true;
}
