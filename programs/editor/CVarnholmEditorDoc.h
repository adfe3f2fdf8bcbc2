// CVarnholmEditorDoc: the editor's document, which holds no map data (the world frame keeps the world).
#pragma once

class CVarnholmEditorView;

// The single document of the editor: its view and its modified flag; a new document only resets that state.
class CVarnholmEditorDoc
{
public:
    CVarnholmEditorDoc();
    ~CVarnholmEditorDoc();
    CVarnholmEditorDoc(const CVarnholmEditorDoc&) = delete;
    CVarnholmEditorDoc& operator=(const CVarnholmEditorDoc&) = delete;

    // The program-wide document (null outside its life).
    static CVarnholmEditorDoc* Get();

    bool OnNewDocument();
    bool IsModified() const { return m_Modified; }
    void SetModified(bool modified) { m_Modified = modified; }
    CVarnholmEditorView* GetView() const { return m_View; }
    void SetView(CVarnholmEditorView* view) { m_View = view; }

private:
    CVarnholmEditorView* m_View = nullptr;
    bool m_Modified = false;
};
