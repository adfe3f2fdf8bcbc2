// sgBillboard: the scene graph's billboard node, a textured quad that the billboard control draws in batches.
#pragma once

#include "P3f.h"
#include "qgBillboard.h"
#include "qkBoost.h"
#include "sgGraphic.h"

#include <cstdint>

class qgTextureDx;
class qkString;
class qgVBDx;
class qmFrustum;
class sgActionCulling;
class sgActionDepthSort;
class sgPriorityList;

// A quad around a centre, spanned by two half-axes, in one colour. A node loaded from its settings places its
// quad itself every frame through its billboard record (toward the camera, turned and faded); a node given
// its centre, axes and colour by its maker keeps them. Its shader kind (0 to 2) and texture choose its batch;
// the batch index is -1 until the billboard control registers it.
class sgBillboard : public sgGraphic
{
public:
    static constexpr uint32_t VERTICES = 6;

    sgBillboard();
    explicit sgBillboard(const char* name);

    int32_t GetType() const override { return Type_Billboard; }
    bool IsType(int32_t type) const override { return type == Type_Billboard || sgGraphic::IsType(type); }
    const char* GetClassName() const override { return "sgBillboard"; }
    // The pass the node's batch is drawn in (the billboard control's shader slots): the blended one (2) for
    // kind 2, the additive one (4) for kinds 0 and 1; the node submits itself in that pass.
    uint32_t GetPassMask() const override { return m_ShaderKind == 2 ? 2u : 4u; }
    // Places the quad (a node whose record follows its world matrix) and submits the node to its batch.
    void Draw(qgRenderContext& context) override;
    // Loads the look from the ".bb" file named like the node's file: the record's numbers, the blend kind and
    // the texture from "Textures\" beside the file (merged with its alpha image when one is named). From then on
    // the record places the quad. False when the file names no colour texture, or a texture name that is not a
    // plain file name ('/', '\\', "..", ':' or a control character: the packs are outside input), which loads
    // nothing. A blend kind outside the control's table is reported and the node draws nothing.
    bool LoadSettings(const qkString& path);
    bool Load(const qkString& path) { return LoadSettings(path); }
    // Whether the blend kind is one of the control's.
    bool HasKnownKind() const { return m_KnownKind; }
    // The distance from the eye beyond which the culling pass does not enter the node (the settings' fade end).
    float GetVisibilityDistance() const { return m_Billboard.m_FadeEnd; }

    // The culling callback of billboards: the graphic's (hidden: passed over; the visible mark from the world
    // sphere, whose radius the settings' size gives), then a node farther from the engine's eye than its visibility
    // distance is not entered.
    static bool ActionCulling(sgNode* node, const qmFrustum& volume, sgActionCulling& action, sgPriorityList& list);
    // The depth callback of billboards, the graphic's: a hidden node keys -1 and is not entered, one the cull did
    // not see keys -1, a seen one the distance from the eye to its world sphere's centre.
    static bool ActionDepthSort(float& depth, sgNode* node, const P3f& eye, sgActionDepthSort& action);

    // Writes the six vertices (two triangles) at vertex first of the locked buffer.
    void WriteVertices(qgVBDx& buffer, uint32_t first) const;

    // Set before the node is attached to a graph; once attached, PassMaskChanged follows a change.
    uint32_t m_ShaderKind = 0;
    boost::shared_ptr<qgTextureDx> m_Texture;
    int32_t m_BatchIndex = -1;
    P3f m_Centre;
    P3f m_Right = P3f(50.0f, 0.0f, 0.0f);
    P3f m_Up = P3f(0.0f, 0.0f, 50.0f);
    uint32_t m_Colour = 0xFFFFFFFFu;
    // The placement, fade and turn of a loaded node (its world matrix is the node's cached one).
    qgBillboard m_Billboard;
    // The size the settings gave the node.
    float m_Size = 1.0f;

private:
    bool m_KnownKind = true;
};
