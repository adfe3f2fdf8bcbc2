// cMeshView: the "View Mesh" window: which model it shows (a mesh, an actor or a tree) and how it is chosen.
#pragma once

#include "CPaletteBase.h"
#include "qkString.h"

#include <cstdint>

class proPrototype;

// The viewer holds at most one model: the kind, the file the virtual file table found for the model's file
// name (only the name part is looked up, so a model kept under another folder is found), and a tree's height
// and seed. Each Show replaces the model; a name the table does not know leaves none. The palettes choose what
// to show from a prototype's first model file (ShowPrototypeModel).
class cMeshView final : public CPaletteBase
{
public:
    static constexpr uint32_t s_TemplateId = 161;

    enum class Kind
    {
        NONE,
        MESH,
        ACTOR,
        TREE,
    };

    cMeshView();

    // Replace the shown model; false (and no model) when the file name is not in the virtual file table.
    bool ShowMesh(const qkString& path);
    bool ShowActor(const qkString& path);
    bool ShowTree(const qkString& path, float height, int32_t seed);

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
    // Set by a Show, cleared by a draw.
    bool IsDirty() const { return m_Dirty; }

private:
    bool Show(Kind kind, const qkString& path);

    Kind m_Kind = Kind::NONE;
    qkString m_File;
    float m_TreeHeight = 0.0f;
    int32_t m_TreeSeed = 0;
    bool m_Dirty = true;
};
