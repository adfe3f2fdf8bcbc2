// stTreeNode: the scene-graph node of one placed tree, which queues its tree with the tree controller.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "sgActionCulling.h"
#include "sgGraphic.h"

#include <cstdint>

class stCtrl;
class stTree;

// Draws no geometry itself: in the main and the shadow-casting pass a visible node moves its tree to its world
// position and queues it with the controller, which draws the trees of a model together. A tree whose model
// the controller released is asked for again at the next draw.
class stTreeNode : public sgGraphic
{
public:
    stTreeNode(stCtrl* ctrl, const qkString& path, float size, int32_t seed);
    ~stTreeNode() override;

    int32_t GetType() const override { return Type_SpeedTree; }
    bool IsType(int32_t type) const override { return type == Type_SpeedTree || sgGraphic::IsType(type); }
    const char* GetClassName() const override { return "sgSpeedTree"; }
    // The main pass and the shadow-casting pass.
    uint32_t GetPassMask() const override { return 1u | 8u; }
    void Draw(qgRenderContext& context) override;

    // The controller's tree for the file, size and seed; the node's bounding sphere and box become the tree's.
    bool AttachTree(const qkString& path, float size, int32_t seed);
    // Whether the model's trees follow the global scale (shared by every tree of the model).
    void SetScaled(bool scaled);
    const boost::shared_ptr<stTree>& GetTree() const { return m_Tree; }

    // The culling of a tree node: its world bounding sphere against the view volume, kept as its visible flag.
    static bool SpeedTreeCullCallback(sgNode* node, const qmFrustum& volume, sgActionCulling& action,
                                      sgPriorityList& list);

private:
    stCtrl* m_Ctrl = nullptr;
    boost::shared_ptr<stTree> m_Tree;
    qkString m_Path;
    float m_Size = 0.0f;
    int32_t m_Seed = 0;
};
