// sgNode: the base of every object that lives in a scene graph, with its father, owned sons and transform.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class motActorMotion;
class motMotion;
class qgRenderContext;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;
class sgCullTable;

// A node of a scene-graph tree: it owns its sons, knows its father, has a name pooled in the name registry
// (compared without regard to case; an unnamed node reports "EmptyName"), a local transform relative to its
// father and a world transform cached until the node or one of its fathers is invalidated. Every node class
// reports its type id; IsType answers for the id of the class and of each of its bases.
class sgNode : public qpIteratorMaster
{
public:
    // The node type ids of the classes built so far.
    enum Type : int32_t
    {
        Type_Node = 1,
        Type_Root = 2,
        Type_Graphic = 4,
        Type_Mesh = 5,
        Type_Light = 6,
        Type_Target = 7,
        Type_Actor = 9,
        Type_Camera = 10,
        Type_Particle = 11,
        Type_SuperSpray = 12,
        Type_PCloud = 13,
        Type_ForceField = 14,
        Type_Wind = 15,
        Type_Gravity = 16,
        Type_Billboard = 18,
        Type_Switch = 20,
        Type_Lod = 21,
        Type_SpeedTree = 23,
        Type_Dummy = 24,
        // The sector quad tree's nodes and the doodad quads.
        Type_SectorQuadTree = 30,
        Type_DoodadQuad = 33,
        // The sector graph's nodes, which the layers below the sectors recognise by their kind alone: a
        // sector graphic, a sector building and a fade-alpha group.
        Type_SectorGraphic = 45,
        Type_SectorBuilding = 46,
        Type_SectorFadeAlpha = 47,
        Type_SectorBridge = 48,
    };
    // The attachment record type that names the entity owning a subtree.
    static constexpr int32_t ATTACH_OWNER = 2;

    // The memory category of scene-graph nodes ("SceneGraph").
    static constexpr uint32_t s_MemCategory = 37;

    sgNode();
    explicit sgNode(const char* name);
    // Detaches the node from its father and destroys its sons.
    virtual ~sgNode();
    sgNode(const sgNode&) = delete;
    sgNode& operator=(const sgNode&) = delete;

    virtual int32_t GetType() const { return Type_Node; }
    virtual bool IsType(int32_t type) const { return type == Type_Node; }
    virtual const char* GetClassName() const { return "sgNode"; }
    qkString& GetClassName(qkString& out) const
    {
        out = GetClassName();
        return out;
    }

    // The pooled name, or the registry's "EmptyName" while the node has none.
    const qkString& GetName() const;
    bool HasName() const { return m_Name != nullptr; }
    // Registers the text in the name registry and keeps its pooled copy (a former name stays registered).
    void SetName(const qkString& name);

    // Reads (stream mode 1) or writes the node without its sons: the module header "node" version 100, a has-name
    // byte and the name, the user value's two words, the local and the world matrix. A stream that is no node's,
    // or too old, is reported by the header check and changes nothing (false).
    bool Serialize(qkStreamIO& stream);

    // The class's published properties, built once: "Name" and "Father", both strings and read-only; every node
    // class that publishes its own includes them under "Node". Null while no property manager runs.
    static qpPropertySet<sgNode>* GetPropertySet();
    // An iterator over the class's properties bound to this node, and the variable of a path for this node (null
    // for a path that names no property).
    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    // The property data of the most derived class.
    virtual qpIteratorMaster* GetProperties() { return this; }
    // The accessors of the two properties: the father's name, or "EmptyName" without a father; the name's setter
    // is refused by the read-only flag, the father's does nothing.
    qkString GetNameProperty() const { return GetName(); }
    void SetNameProperty(qkString name) { SetName(name); }
    qkString GetFatherName() const;
    void SetFatherName(qkString) {}

    // Attaches the node under a new father (null: detaches it and marks it dirty), at the end of its son list,
    // also when it is the current father. A father that is the node itself or one of its descendants would make a
    // cycle: it is refused and nothing changes (false).
    bool SetFather(sgNode* father);
    sgNode* GetFather() const { return m_Father; }
    bool HasFather() const { return m_Father != nullptr; }
    // Whether the node is this node or lies in its subtree.
    bool IsInSubtree(const sgNode* node) const;
    // The low-level list operations, which do not touch the son's father field: AddSon appends (no duplicate
    // check) and then tells OnSonAdded; RemoveSon tells OnSonRemoved and erases the first equal entry.
    void AddSon(sgNode* son);
    void RemoveSon(sgNode* son);
    // Told when a son joins or leaves this node's list (the base does nothing).
    virtual void OnSonAdded(sgNode* son);
    virtual void OnSonRemoved(sgNode* son);
    uint32_t GetNbSons() const { return static_cast<uint32_t>(m_Sons.size()); }
    sgNode* GetSon(uint32_t index) const { return index < m_Sons.size() ? m_Sons[index] : nullptr; }
    // The last node of the subtree, this node included, in pre-order, whose name is the given one without regard
    // to case; the nodes below a match are not searched.
    sgNode* FindNode(const qkString& name);
    sgNode* FindNode(const char* name) { return name != nullptr ? FindNode(qkString(name)) : nullptr; }

    // Writes the translation row of the local matrix; rotation and scale stay.
    void SetLocalPosition(float x, float y, float z);
    void SetLocalPosition(const P3f& position) { SetLocalPosition(position.x, position.y, position.z); }
    void GetLocalPosition(float& x, float& y, float& z) const;
    P3f GetLocalPosition() const { return m_LocalMatrix.GetTranslation(); }
    const qmMatrix& GetLocalMatrix() const { return m_LocalMatrix; }
    void SetLocalMatrix(const qmMatrix& matrix);
    // Whether the cached world matrix must be recomputed: the node's own flag, else its fathers'.
    bool IsWorldDirty() const;
    // The puppets' names for the local matrix.
    const qmMatrix& GetMatrix() const { return m_LocalMatrix; }
    void SetMatrix(const qmMatrix& matrix) { SetLocalMatrix(matrix); }
    // The world matrix: the local matrix applied first, then each father's in turn (row vectors), brought up to
    // date first when the node or a father is dirty.
    const qmMatrix& GetWorldMatrix() const;
    P3f GetWorldPosition() const { return GetWorldMatrix().GetTranslation(); }
    // Recomputes the cached world matrix of the node (and of its dirty fathers, from the highest down) when it
    // is dirty; a loop, so that a deep chain cannot exhaust the stack.
    void UpdateWorldMatrix() const;
    // Marks the cached world data stale (the node moved, or its father changed): the node and every node below
    // it, stopping at subtrees already dirty.
    void Invalidate() { MarkDirty(); }
    // Invalidate on every son, in order.
    void InvalidateSons();
    // Takes the matrix as the world matrix and clears the dirty flag without touching the sons' caches; with
    // update-local the local matrix becomes the one that reproduces it from the father's world (kept as it is
    // when the father's world cannot be inverted).
    void SetWorldMatrix(const qmMatrix& world, bool updateLocal);
    // The world matrix a walk of the graph keeps: local x the father's world, computed from the father's that
    // the walk gives. The cached matrix is what the last walk (or UpdateWorldMatrix) left.
    void UpdateWorldMatrix(const qmMatrix& fatherWorld);
    // The same from the father's cached matrix (none: the identity), sparing the product where the local
    // matrix and the father's world are translations alone, as for most objects of a city.
    void UpdateWorldMatrixFrom(const sgNode* father) const;
    const qmMatrix& GetCachedWorldMatrix() const { return m_WorldMatrix; }

    // Asks for the memory a walk reads of a node it is about to visit: the base's first two lines (father, sons,
    // flags, world matrix) and the first fields of the class derived from it (a graphic's sphere and flags).
    static void PrefetchWalked(const sgNode* node)
    {
        const char* bytes = reinterpret_cast<const char*>(node);
        __builtin_prefetch(bytes);
        __builtin_prefetch(bytes + 64);
        __builtin_prefetch(bytes + sizeof(sgNode));
        __builtin_prefetch(bytes + sizeof(sgNode) + 48);
    }
    // Asks for the list of a node's sons (the node's own first line is read).
    static void PrefetchSons(const sgNode* node)
    {
        if (!node->m_Sons.empty())
            __builtin_prefetch(node->m_Sons.data());
    }

    // Drawing: a drawable node is listed by the culling walk and drawn in the passes whose kind its pass mask
    // holds (bit value = pass kind). The base draws nothing.
    bool IsDrawable() const { return m_Drawable; }
    virtual uint32_t GetPassMask() const { return 1; }
    virtual void Draw(qgRenderContext& context);
    // Said each time what a node's pass mask follows changes (a class's own data, or a field its owner sets),
    // so that the graph's cull table keeps the mask the draws read.
    void PassMaskChanged() { NoteFlags(); }

    // The attachment record: a type and a record pointer that the node's owner sets (the sectors name the
    // owning entity with type 2); the node never reads the record.
    void SetAttachment(int32_t type, void* record)
    {
        m_AttachType = type;
        m_Attachment = record;
    }
    int32_t GetAttachmentType() const { return m_AttachType; }
    void* GetAttachment() const { return m_Attachment; }

    // The actor overrides both: it hides and shows the graphic nodes of its body with it.
    virtual void Hide()
    {
        m_Hidden = true;
        NoteFlags();
    }
    virtual void Show()
    {
        m_Hidden = false;
        NoteFlags();
    }
    bool IsHidden() const { return m_Hidden; }

    // Motions. ApplyMotion poses the subtree at a time of the motion (milliseconds): each node evaluates the
    // channels the motion holds for its name, in order, and applies them (ApplyTrack); its sons follow in order.
    // BlendMotion poses it between two motions by the weight (0: A, 1: B): a node pairs its channels of both
    // in order (BlendTracks) when the two lists are as long, and otherwise takes motion B's channels alone. An
    // actor met below the start node poses its own subtree by its own rule. The walks take a work list, not the
    // stack.
    virtual void ApplyMotion(const motActorMotion& motion, float timeMs);
    virtual void BlendMotion(const motActorMotion& a, float timeA, const motActorMotion& b, float timeB, float weight);
    // Applies a channel already evaluated: the node base takes only the transform channel, whose value becomes
    // the local matrix (scale, then rotation, then the position as translation); the node classes driven by
    // other kinds take theirs.
    virtual void ApplyTrack(const motMotion& channel);
    // Evaluates both channels at their frames and, when both are transforms, sets the local matrix to A's
    // value moved towards B's by the weight; other kinds change nothing.
    virtual void BlendTracks(motMotion& a, float frameA, motMotion& b, float frameB, float weight);

    // A free slot for the node's owner (the script library puts its own address there on the nodes it made);
    // the node never reads it.
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }
    // A free value of the node's owner.
    uint32_t GetUserValue() const { return m_UserValue; }
    void SetUserValue(uint32_t value) { m_UserValue = value; }

protected:
    void MarkDirty()
    {
        if (m_CullTable != nullptr)
            NoteMoved();
        if (!m_WorldDirty)
            InvalidateSubtree();
    }
    // A drawable class says so when it has something to draw.
    void SetDrawable(bool drawable)
    {
        m_Drawable = drawable;
        NoteFlags();
    }

private:
    friend class sgCullTable;
    void NoteFlags()
    {
        if (m_CullTable != nullptr)
            NoteFlagsChanged();
    }
    void NoteMoved();
    void InvalidateSubtree();
    void NoteFlagsChanged();
    void NoteShapeChanged();

    // What every walk reads of a node comes first, so that it shares the node's first two cache lines: the
    // father and sons, the flags and the world matrix; the rest follows.
    sgNode* m_Father = nullptr;
    qkVector<sgNode*> m_Sons;
    // What the local matrix is (0 the identity, 1 a translation alone, 2 anything else) and whether the
    // cached world matrix is a translation alone.
    uint8_t m_LocalKind = 0;
    mutable bool m_WorldTranslation = true;
    bool m_Drawable = false;
    mutable bool m_WorldDirty = true;
    bool m_Hidden = false;
    uint32_t m_UserValue = 0;
    int32_t m_AttachType = 0;
    // The cache, which the const reads bring up to date.
    mutable qmMatrix m_WorldMatrix;
    qmMatrix m_LocalMatrix;
    // The table of the graph the node was last read into, and its record there.
    sgCullTable* m_CullTable = nullptr;
    uint32_t m_CullSlot = 0;
    void* m_UserData = nullptr;
    const qkString* m_Name = nullptr;
    void* m_Attachment = nullptr;
};
