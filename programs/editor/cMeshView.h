// cMeshView: the "View Mesh" window: a 256 x 192 preview of one model (a mesh, an actor or a tree).
#pragma once

#include "CPaletteBase.h"
#include "qkBoost.h"
#include "qkString.h"
#include "sgPassList.h"

#include <cstdint>
#include <functional>
#include <memory>

class fxRenderTarget;
class pfDesktopPicture;
class proPrototype;
class sgActionCtrl;
class sgActor;
class sgCamera;
class sgGraphEngine;
class sgGraphic;
class sgLight;
class sgMesh;
class stTreeNode;

// The viewer keeps a small scene of its own (camera, light and the one model at the origin) and draws it once
// per Show, from the editor's idle step, into the engine's back buffer; the back buffer is shrunk into a
// 256 x 192 render texture whose pixels go straight into the window's picture, which the window then shows
// until the next Show. An actor is lit by the viewer's light, as every mesh of a graphic is in the game, and plays
// the motion named as its model ("<title>.anim") when the data holds one: such a moving actor is drawn again at
// every idle step. Only the model's file name is looked up in the virtual file table, so a model kept
// under another folder is found; a name the table does not know leaves no model and nothing is drawn. A draw
// missed while the device is lost is not retried: the picture stays as it was until the next Show.
class cMeshView final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 161;
    static constexpr int32_t s_PictureWidth = 256;
    static constexpr int32_t s_PictureHeight = 192;
    // The picture's place in the window.
    static constexpr int32_t s_PictureTop = 40;
    // The background the model is drawn over: mid grey.
    static constexpr uint32_t s_Background = 0xFF808080u;

    enum class Kind
    {
        NONE,
        MESH,
        ACTOR,
        TREE,
    };

    cMeshView();
    ~cMeshView() override;

    // Replace the shown model; false (and no model) when the file name is not in the virtual file table or the
    // model cannot be made.
    bool ShowMesh(const qkString& path);
    bool ShowActor(const qkString& path);
    bool ShowTree(const qkString& path, float height, int32_t seed);

    // The idle step's call while the window is visible: a model shown since the last draw is drawn (when the
    // device is ready) and its pixels put into the picture.
    void RenderAndPaint();

    // What a prototype's model is shown as: a tree for an "spt" first model file (even for an actor), else an
    // actor when "IDENTITY/IsSgActor" is set, else a mesh for a ".mesh" file; NONE without a first model file
    // or for any other file.
    static Kind KindOf(const proPrototype& prototype);
    // Shows the prototype's first model file in the main frame's viewer as KindOf says and shows the window;
    // false, the viewer unchanged, for NONE or without a viewer.
    static bool ShowPrototypeModel(const proPrototype& prototype);

    Kind GetKind() const { return m_Kind; }
    const qkString& GetFile() const { return m_File; }
    float GetTreeHeight() const { return m_TreeHeight; }
    int32_t GetTreeSeed() const { return m_TreeSeed; }
    // Set by a Show, cleared by a draw (made or missed).
    bool IsDirty() const { return m_Dirty; }
    // The scene: null before the first Show.
    sgGraphEngine* GetGraph() const { return m_Graph.get(); }
    sgCamera* GetCamera() const { return m_Camera; }
    // The shown model's node, or null.
    sgGraphic* GetModelNode() const;
    pfDesktopPicture& GetPicture() const { return *m_Picture; }
    // The milliseconds the trees sway to at a draw: the global clock's unless set (a test's fixed time).
    void SetTimeSource(std::function<uint64_t()> now) { m_Now = std::move(now); }
    // True while an actor with a motion is shown: it is drawn at every idle step.
    bool IsMoving() const;
    // How many pictures were drawn.
    uint32_t GetDrawCount() const { return m_Draws; }

private:
    bool Show(Kind kind, const qkString& path, float height, int32_t seed);
    void Reset();
    // The time source's milliseconds: the test's, else the global clock's.
    uint64_t Now() const;
    void StartMotion(const qkString& model);
    void SetUp();
    // The model at the origin, the camera on the main diagonal at the length of its bounding box's diagonal.
    void Frame();
    bool Draw();

    Kind m_Kind = Kind::NONE;
    qkString m_File;
    float m_TreeHeight = 0.0f;
    int32_t m_TreeSeed = 0;
    bool m_Dirty = true;
    uint32_t m_Draws = 0;

    std::unique_ptr<sgActionCtrl> m_Actions;
    std::unique_ptr<sgGraphEngine> m_Graph;
    // Under the graph's root, which owns them.
    sgCamera* m_Camera = nullptr;
    sgLight* m_Light = nullptr;
    sgMesh* m_Mesh = nullptr;
    sgActor* m_Actor = nullptr;
    stTreeNode* m_Tree = nullptr;
    sgPassList m_Passes;
    boost::shared_ptr<fxRenderTarget> m_Target;
    pfDesktopPicture* m_Picture = nullptr;
    std::function<uint64_t()> m_Now;
};
