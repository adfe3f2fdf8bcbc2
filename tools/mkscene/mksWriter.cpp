// mksWriter: the scene file, the box meshes, the LOD and camera files, and the data files written by assetmake.
#include "mksWriter.h"

#include "amCommands.h"
#include "mshSkinMdl.h"
#include "mshTriMesh.h"
#include "qgCameraMdl.h"
#include "qgTriMeshdata.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qmBox3f.h"
#include "qmMatrix.h"
#include "qmSphere.h"
#include "sgLodInstance.h"
#include "siGraph.h"
#include "siNode.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

// Turns a tree of described nodes into a scene file and the data files its nodes need. Write makes
// the graph's nodes from each top-level description, then sends the same description through
// WriteNode, which picks the writer by kind and goes on to the sons. Meshes are built here as
// boxes or as skins over a skeleton, while lights, emitters, force fields and billboards are
// handed to assetmake's commands. A skin looks up its skeleton in the whole description, so Write
// must set m_Nodes before any node is written. The first failure is kept in m_Error and ends the
// run, leaving the files written so far in place.
constexpr float s_Pi = 3.14159265358979f;

// False stands both for a file that cannot be opened and for a writer that fails, so callers
// report the two alike. The stream is set to writing before the writer sees it, because the
// Serialize methods are given no direction of their own.
template <class Writer> bool WriteFile(const std::string& path, Writer writer)
{
    qkFile file(path.c_str(), "wb");
    if (!file.IsOpen())
        return false;
    file.SetMode(qkSTREAM_MODE_WRITE);
    return writer(static_cast<qkStreamIO&>(file));
}

// The shortest text of a number that reads back to it, for file names and descriptions.
std::string Number(float value)
{
    char text[32];
    // Whole numbers go out as plain digits: at one digit the loop below would accept "1e+03" for
    // 1000, since it reads back equal, and that text would end up in file names.
    if (value == float(int64_t(value)) && std::fabs(value) < 1e7f)
    {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        return text;
    }
    // Nine significant digits are enough for any float, so the loop ends with a text that reads
    // back. 62.5 is tried as "6e+01" and "62" before "62.5" is taken.
    for (int digits = 1; digits <= 9; ++digits)
    {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value)
            break;
    }
    return text;
}

// One face of four corners, counter-clockwise seen from outside: origin, origin + u, origin + u + v, origin + v.
void AddFace(qgTriMeshdata& mesh, const P3f& origin, const P3f& u, const P3f& v, const P3f& normal)
{
    // The indices are 16 bits wide and count from the corners already in the mesh, so a mesh may
    // hold 65536 corners at most. Faces share no corners, which keeps their normals and texture
    // places apart.
    const uint16_t first = uint16_t(mesh.m_Positions.size());
    const P3f corners[4] = {origin, origin + u, origin + u + v, origin + v};
    // The texture places come from the lengths of the edges, not from their directions: a wall
    // 1000 wide and 600 high runs to 2.5 across and 2 up.
    const float uLength = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    const float vLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The textures repeat every four metres across and three up.
    const P2f uvs[4] = {P2f(0.0f, 0.0f), P2f(uLength / 400.0f, 0.0f), P2f(uLength / 400.0f, vLength / 300.0f),
                        P2f(0.0f, vLength / 300.0f)};
    for (int i = 0; i < 4; ++i)
    {
        mesh.m_Positions.push_back(corners[i]);
        mesh.m_Normals.push_back(normal);
        mesh.m_TexCoords[0].push_back(uvs[i]);
        mesh.m_TexCoords[1].push_back(uvs[i]);
        mesh.m_Colors.push_back(0xFFFFFFFFu);
    }
    // Two triangles share the diagonal from corner 0 to corner 2. Both keep the turning sense of
    // the corners, so u and v must be given such that their cross product points along the normal.
    for (uint16_t index : {0, 1, 2, 0, 2, 3})
        mesh.m_Indices.push_back(uint16_t(first + index));
}

// The box of the footprint, standing on z = 0: four walls (24 indices), then the top (6).
void MakeBox(qgTriMeshdata& mesh, float width, float depth, float height)
{
    const float a = width * 0.5f, b = depth * 0.5f;
    AddFace(mesh, P3f(-a, -b, 0), P3f(width, 0, 0), P3f(0, 0, height), P3f(0, -1, 0));
    AddFace(mesh, P3f(a, b, 0), P3f(-width, 0, 0), P3f(0, 0, height), P3f(0, 1, 0));
    AddFace(mesh, P3f(a, -b, 0), P3f(0, depth, 0), P3f(0, 0, height), P3f(1, 0, 0));
    AddFace(mesh, P3f(-a, b, 0), P3f(0, -depth, 0), P3f(0, 0, height), P3f(-1, 0, 0));
    // The top must stay the last face: WriteMesh gives the indices from 24 to 30 to the top's
    // material. The box has no bottom.
    AddFace(mesh, P3f(-a, -b, height), P3f(width, 0, 0), P3f(0, depth, 0), P3f(0, 0, 1));
}

// A closed block of the footprint between the heights z0 and z1: four walls, the top and the bottom (36
// indices).
void MakeBlock(qgTriMeshdata& mesh, float width, float depth, float z0, float z1)
{
    // z1 must lie above z0, or the walls turn inside out. A part hanging 45 below its bone comes
    // as z0 = -45 and z1 = 0.
    const float a = width * 0.5f, b = depth * 0.5f, h = z1 - z0;
    AddFace(mesh, P3f(-a, -b, z0), P3f(width, 0, 0), P3f(0, 0, h), P3f(0, -1, 0));
    AddFace(mesh, P3f(a, b, z0), P3f(-width, 0, 0), P3f(0, 0, h), P3f(0, 1, 0));
    AddFace(mesh, P3f(a, -b, z0), P3f(0, depth, 0), P3f(0, 0, h), P3f(1, 0, 0));
    AddFace(mesh, P3f(-a, b, z0), P3f(0, -depth, 0), P3f(0, 0, h), P3f(-1, 0, 0));
    AddFace(mesh, P3f(-a, -b, z1), P3f(width, 0, 0), P3f(0, depth, 0), P3f(0, 0, 1));
    // The bottom starts at the far edge and runs back towards -y, which makes its corners turn the
    // right way for a normal pointing down.
    AddFace(mesh, P3f(-a, b, z0), P3f(width, 0, 0), P3f(0, -depth, 0), P3f(0, 0, -1));
}

// Needs three numbers in the place. It is written into the matrix after the turn, so the turn
// spins the node about its own origin and does not swing its place around the father's.
qmMatrix NodeMatrix(const std::vector<float>& at, float turnDegrees)
{
    qmMatrix matrix;
    matrix.SetIdentity();
    if (turnDegrees != 0.0f)
        matrix.RotationZ(turnDegrees * s_Pi / 180.0f);
    matrix[12] = at[0];
    matrix[13] = at[1];
    matrix[14] = at[2];
    return matrix;
}

// The node's matrix in its father's space; false when its place is not numbers.
bool LocalMatrix(const mksNode& node, qmMatrix& matrix)
{
    std::vector<float> at, turn;
    // A missing key gives the default, and a key that is there has its full count of words because
    // the parser refuses a line with fewer. The indexing that follows rests on both.
    if (!node.Floats("at", at, {0, 0, 0}) || !node.Floats("turn", turn, {0}))
        return false;
    matrix = NodeMatrix(at, turn[0]);
    return true;
}

// The node of the name (or, with a null name, the node itself) below the list, with its place in the scene: its
// matrix carried through every father's. Null when no node answers or a place on the way is not numbers.
const mksNode* FindPlaced(const std::vector<mksNode>& list, const qmMatrix& father, const std::string* name,
                          const mksNode* target, qmMatrix& world)
{
    // The search goes depth first in the order of the lines, a node before its sons, so of two
    // nodes with one name the earlier line answers.
    for (const mksNode& node : list)
    {
        qmMatrix local, placed;
        // A node without a usable place is passed over with everything below it, since its sons'
        // places in the scene could not be worked out either.
        if (!LocalMatrix(node, local))
            continue;
        placed.SetProduct(father, local);
        // The target is compared by address, so it must be a node of this very tree; a copy with
        // the same content would not be found.
        if (name != nullptr ? node.m_Name == *name : &node == target)
        {
            world = placed;
            return &node;
        }
        if (const mksNode* found = FindPlaced(node.m_Sons, placed, name, target, world))
            return found;
    }
    return nullptr;
}

// One bone of a skin: its node, its place in the scene when the skin is bound, and its father's number in the
// bone list (-1 for the skeleton's root).
struct mksBone
{
    // Points into the description's tree, which must stay unchanged while the bone list is in use.
    const mksNode* m_Node;
    qmMatrix m_World;
    int m_Father;
};

// The skeleton below its root, fathers before sons: the plain nodes and dummies; a node of another kind (a hat's
// mesh on the head) is no bone, nor is anything below it.
void CollectBones(const mksNode& node, const qmMatrix& world, int father, std::vector<mksBone>& bones)
{
    // The number is taken before the bone is added, so it is the bone's own index, and the sons
    // receive it as their father's. The root gets 0 with father -1, and its direct sons get father
    // 0.
    const int number = int(bones.size());
    bones.push_back({&node, world, father});
    for (const mksNode& son : node.m_Sons)
    {
        qmMatrix local, placed;
        if ((son.m_Kind != 1 && son.m_Kind != 24) || !LocalMatrix(son, local))
            continue;
        placed.SetProduct(world, local);
        CollectBones(son, placed, number, bones);
    }
}

// Builds the graph's node for a description and, by recursion, for its sons. The numbers are
// checked before anything is allocated, so a bad key leaves nothing to release at this level.
siNode* MakeImported(const mksNode& node, std::string& error)
{
    std::vector<float> at, turn, shadow;
    if (!node.Floats("at", at, {0, 0, 0}) || !node.Floats("turn", turn, {0}) || !node.Floats("shadow", shadow, {1}))
    {
        error = "\"at\", \"turn\" and \"shadow\" take numbers";
        return nullptr;
    }
    siNode* imported = qkNEW(qkMEM_CAT_DEFAULT, siNode);
    imported->SetKind(node.m_Kind);
    imported->SetName(node.m_Name.c_str());
    imported->SetLocalMatrix(NodeMatrix(at, turn[0]));
    imported->SetVector1(at[0], at[1], at[2]);
    // The flag is 1 for a mesh unless it says "shadow 0"; the default of 1 makes a mesh without
    // the key count as having it. Other kinds get 0 whatever their key says.
    imported->SetFlag(node.m_Kind == 5 && shadow[0] != 0.0f ? 1 : 0);
    for (const mksNode& son : node.m_Sons)
    {
        siNode* made = MakeImported(son, error);
        // Null travels up through the recursion, and each father releases the node it had begun.
        if (made == nullptr)
        {
            qkDELETE(imported);
            return nullptr;
        }
        imported->AddSon(made);
    }
    return imported;
}

} // namespace

bool mksWriter::Fail(const mksNode& node, const std::string& message)
{
    // The first message stays, as it names the place nearest the cause. The result is false so
    // that a writer can return the call directly.
    if (m_Error.empty())
        m_Error = "line " + std::to_string(node.m_Line) + " (" + node.m_Name + "): " + message;
    return false;
}

bool mksWriter::Write(const std::string& sceneName, const std::vector<mksNode>& nodes)
{
    // Only the address is kept, so the list must outlive the call. FindPlaced needs the list
    // itself for its comparison by address.
    m_Nodes = &nodes;
    // The result is not looked at: a folder that could not be made shows itself when the first
    // file in it fails to open.
    std::error_code ignored;
    std::filesystem::create_directories(m_Output, ignored);
    siGraph graph;
    siNode* root = qkNEW(qkMEM_CAT_DEFAULT, siNode);
    root->SetName("Root");
    graph.SetRoot(root);
    for (const mksNode& node : nodes)
    {
        std::string error;
        siNode* made = MakeImported(node, error);
        if (made == nullptr)
            return Fail(node, error);
        root->AddSon(made);
        if (!WriteNode(node))
            return false;
    }
    // The scene file comes last, so a failing node means that no new scene file is written for
    // this name.
    const std::string path = m_Output + "/" + sceneName + ".sg";
    if (!WriteFile(path, [&](qkStreamIO& stream) { return graph.Serialize(stream, false); }))
    {
        m_Error = path + ": cannot be written";
        return false;
    }
    return true;
}

bool mksWriter::WriteNode(const mksNode& node)
{
    bool written = true;
    switch (node.m_Kind)
    {
    case 5:
        written = WriteMesh(node);
        break;
    case 21:
        written = WriteLod(node);
        break;
    case 10:
        written = WriteCamera(node);
        break;
    case 6:
        written = WriteByAssetmake(node, "lgt");
        break;
    case 12:
        written = WriteByAssetmake(node, "sspray");
        break;
    case 13:
        written = WriteByAssetmake(node, "pcloud");
        break;
    case 15:
        written = WriteByAssetmake(node, "wind");
        break;
    case 16:
        written = WriteByAssetmake(node, "gravity");
        break;
    case 18:
        written = WriteByAssetmake(node, "bb");
        break;
    // Plain nodes, targets and dummies have no file of their own, but their sons are still visited
    // below.
    default:
        break;
    }
    for (const mksNode& son : node.m_Sons)
        written = written && WriteNode(son);
    return written;
}

bool mksWriter::WriteMesh(const mksNode& node)
{
    if (node.Has("skin"))
        return WriteSkinnedMesh(node);
    std::vector<float> box;
    // The test for the key must come first: without it Floats would return true with the empty
    // fallback, and box[0] would read past its end.
    if (!node.Has("box") || !node.Floats("box", box, {}) || box[0] <= 0 || box[1] <= 0 || box[2] <= 0)
        return Fail(node, "a mesh takes \"box WIDTH DEPTH HEIGHT\", each above 0");
    // Boxes of one size share their mesh data.
    const std::string data = "box_" + Number(box[0]) + "x" + Number(box[1]) + "x" + Number(box[2]) + ".trdt";
    qgTriMeshdata mesh;
    mesh.m_Name = data.c_str();
    MakeBox(mesh, box[0], box[1], box[2]);
    if (!WriteFile(m_Output + "/" + data, [&](qkStreamIO& stream) { return mesh.Serialize(stream); }))
        return Fail(node, data + " cannot be written");
    mshTriMesh triMesh;
    triMesh.SetFileNames(data.c_str(), "", "");
    const std::string material = node.Word("material", "BuildingWall") + ".stdmat";
    if (node.Has("top"))
    {
        // The last two numbers are the first index and the one after the last: 0 to 24 for the
        // four walls, 24 to 30 for the top.
        triMesh.AddSubMesh(material.c_str(), 0, 24);
        triMesh.AddSubMesh((node.Word("top", "BuildingRoof") + ".stdmat").c_str(), 24, 30);
    }
    else
        triMesh.AddSubMesh(material.c_str(), 0, 30);
    const float a = box[0] * 0.5f, b = box[1] * 0.5f, h = box[2];
    // The sphere sits at half the height and reaches the corners: for 1000 by 1000 by 600 the
    // radius is the root of 250000 + 250000 + 90000, about 768.
    triMesh.SetBounds(qmSphere(P3f(0, 0, h * 0.5f), std::sqrt(a * a + b * b + h * h * 0.25f)),
                      qmBox3f(P3f(-a, -b, 0), P3f(a, b, h)));
    const std::string path = m_Output + "/" + node.m_Name + ".mesh";
    if (!WriteFile(path, [&](qkStreamIO& stream) { return triMesh.Serialize(stream); }))
        return Fail(node, path + " cannot be written");
    return true;
}

bool mksWriter::WriteSkinnedMesh(const mksNode& node)
{
    qmMatrix meshWorld, rootWorld, inverseMesh, top;
    top.SetIdentity();
    const std::string rootName = node.Word("skin", "");
    // The skeleton is looked up by name in the whole scene, so it may stand before or after the
    // mesh and need not lie below it.
    const mksNode* root = FindPlaced(*m_Nodes, top, &rootName, nullptr, rootWorld);
    if (root == nullptr || (root->m_Kind != 1 && root->m_Kind != 24))
        return Fail(node, "\"skin\" names the plain node at the root of its skeleton, not \"" + rootName + "\"");
    // The mesh is found by its address, to get its place through its fathers. The inverse is
    // needed to bring the parts from the scene into the mesh's space.
    if (FindPlaced(*m_Nodes, top, nullptr, &node, meshWorld) == nullptr || !inverseMesh.Inverse(meshWorld))
        return Fail(node, "the skinned mesh's place is no place");
    std::vector<mksBone> bones;
    CollectBones(*root, rootWorld, -1, bones);
    // The inverses are made for the whole skeleton beforehand, because a corner at a joint needs
    // the inverse of the father bone too.
    std::vector<qmMatrix> inBoneSpace(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        if (!inBoneSpace[i].Inverse(bones[i].m_World))
            return Fail(*bones[i].m_Node, "the bone's place is no place");

    const std::string data = node.m_Name + ".trdt";
    const std::string skinFile = node.m_Name + ".skin";
    qgTriMeshdata mesh;
    mesh.m_Name = data.c_str();
    mshSkinMdl skin;
    // The vertices lie in the mesh's space; the bind matrix carries them into the scene where the bones stand.
    skin.SetBindMatrix(meshWorld);
    qkVector<mshInfluenceList>& influences = skin.GetInfluences();
    for (size_t i = 0; i < bones.size(); ++i)
    {
        const mksBone& bone = bones[i];
        // A bone goes into the skin even when it has no part, before the test that skips it. That
        // keeps its number here equal to its number in the bone list, which the influences and
        // m_Father use.
        skin.GetBones().push_back({qkString(bone.m_Node->m_Name.c_str()), bone.m_World});
        const bool stands = bone.m_Node->Has("box");
        if (!stands && !bone.m_Node->Has("hang"))
            continue;
        std::vector<float> size;
        if ((stands && bone.m_Node->Has("hang")) || !bone.m_Node->Floats(stands ? "box" : "hang", size, {}) ||
            size[0] <= 0 || size[1] <= 0 || size[2] <= 0)
            return Fail(*bone.m_Node, "a bone's part is one \"box W D H\" (standing on the bone) or \"hang W D H\" "
                                      "(hanging below it), each above 0");
        const size_t first = mesh.m_Positions.size();
        // The bone's origin is at height 0 of its part either way: "box 20 20 45" reaches from 0
        // to 45, "hang 20 20 45" from -45 to 0.
        MakeBlock(mesh, size[0], size[1], stands ? 0.0f : -size[2], stands ? size[2] : 0.0f);
        // Exactly 65536 corners still fit, since the highest index is then 65535. Beyond that the
        // indices have wrapped, so the mesh is given up before anything is written.
        if (mesh.m_Positions.size() > 65536)
            return Fail(node, "the skin's parts have more corners than a mesh holds");
        qmMatrix toMesh;
        // Carries a point from the bone's space into the scene and from there into the mesh's
        // space.
        toMesh.SetProduct(inverseMesh, bone.m_World);
        for (size_t v = first; v < mesh.m_Positions.size(); ++v)
        {
            // The corner is copied before it is overwritten, because the influences below need it
            // in the bone's space.
            const P3f inBone = mesh.m_Positions[v];
            mesh.m_Positions[v] = qmTransformPoint(inBone, toMesh);
            P3f normal = qmTransformDirection(mesh.m_Normals[v], toMesh);
            const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
            if (length > 0.0f)
                normal = normal * (1.0f / length);
            mesh.m_Normals[v] = normal;
            // The corners at the joint (the bone's own height) are held half and half with the father bone, so
            // that the body bends there instead of breaking.
            mshInfluenceList list;
            // The exact comparison holds because MakeBlock puts that end of the part at height 0
            // without rounding. The root has no father to share with, so its corners there keep
            // the full weight of 1.
            const bool joint = inBone.z == 0.0f && bone.m_Father >= 0;
            list.push_back({joint ? 0.5f : 1.0f, uint32_t(i), nullptr, inBone});
            if (joint)
            {
                // The same corner is expressed in the father's space by way of the scene. In the
                // bound pose both bones then put it at the same point, so the halves add up to the
                // place it already has.
                const P3f inScene = qmTransformPoint(inBone, bone.m_World);
                const P3f inFather = qmTransformPoint(inScene, inBoneSpace[size_t(bone.m_Father)]);
                list.push_back({0.5f, uint32_t(bone.m_Father), nullptr, inFather});
            }
            // One list is added per corner, in the order of the corners, so the lists and the
            // mesh's positions match by index.
            influences.push_back(list);
        }
    }
    // This also guards the bounds below, which start from the first corner.
    if (mesh.m_Positions.empty())
        return Fail(node, "no bone of the skeleton \"" + rootName + "\" has a part (\"box\" or \"hang\")");
    // The bounds of the skin in its bound pose.
    P3f low = mesh.m_Positions[0], high = mesh.m_Positions[0];
    for (const P3f& p : mesh.m_Positions)
    {
        low = P3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = P3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const P3f centre = (low + high) * 0.5f, half = (high - low) * 0.5f;
    if (!WriteFile(m_Output + "/" + data, [&](qkStreamIO& stream) { return mesh.Serialize(stream); }))
        return Fail(node, data + " cannot be written");
    if (!WriteFile(m_Output + "/" + skinFile, [&](qkStreamIO& stream) { return skin.Serialize(stream); }))
        return Fail(node, skinFile + " cannot be written");
    mshTriMesh triMesh;
    triMesh.SetFileNames(data.c_str(), skinFile.c_str(), "");
    triMesh.AddSubMesh((node.Word("material", "BuildingWall") + ".stdmat").c_str(), 0, uint32_t(mesh.m_Indices.size()));
    // The sphere stands around the middle of the box with half its diagonal as radius, so it holds
    // the box and with it the corners of the bound pose.
    triMesh.SetBounds(qmSphere(centre, std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z)),
                      qmBox3f(low, high));
    const std::string path = m_Output + "/" + node.m_Name + ".mesh";
    if (!WriteFile(path, [&](qkStreamIO& stream) { return triMesh.Serialize(stream); }))
        return Fail(node, path + " cannot be written");
    return true;
}

bool mksWriter::WriteLod(const mksNode& node)
{
    sgLodInstance lod;
    // The levels are added in the order of their lines under the names of the sons, whose own
    // files WriteNode writes after this one.
    for (const mksNode& son : node.m_Sons)
    {
        std::vector<float> distance;
        if (!son.Has("distance") || !son.Floats("distance", distance, {}))
            return Fail(son, "each level of a lod takes \"distance D\"");
        lod.AddLevel(son.m_Name.c_str(), distance[0]);
    }
    if (lod.GetNbLevels() == 0)
        return Fail(node, "a lod needs its levels as its sons");
    const std::string path = m_Output + "/" + node.m_Name + ".lod";
    if (!WriteFile(path, [&](qkStreamIO& stream) { return lod.Write(stream); }))
        return Fail(node, path + " cannot be written");
    return true;
}

bool mksWriter::WriteCamera(const mksNode& node)
{
    std::vector<float> fov, eye, look;
    // A camera without keys gets 45 degrees and looks at the origin from (0, -1000, 500). "aim"
    // may be missing too, which leaves the name empty.
    if (!node.Floats("fov", fov, {45}) || !node.Floats("eye", eye, {0, -1000, 500}) ||
        !node.Floats("look", look, {0, 0, 0}))
        return Fail(node, "\"fov\", \"eye\" and \"look\" take numbers");
    qgCameraMdl camera;
    camera.m_Name = node.Word("aim", "").c_str();
    camera.m_Eye = P3f(eye[0], eye[1], eye[2]);
    camera.m_Target = P3f(look[0], look[1], look[2]);
    camera.m_Up = P3f(0, 0, 1);
    // The description gives degrees and the projection receives radians: 45 becomes about 0.785.
    camera.SetProjection(fov[0] * s_Pi / 180.0f, 4.0f / 3.0f, 10.0f, 100000.0f);
    const std::string path = m_Output + "/" + node.m_Name + ".cam";
    if (!WriteFile(path, [&](qkStreamIO& stream) { return camera.Serialize(stream); }))
        return Fail(node, path + " cannot be written");
    return true;
}

bool mksWriter::WriteByAssetmake(const mksNode& node, const char* extension)
{
    if (!node.Has("data"))
        return Fail(node, std::string("a ") + mksDescription::KindWord(node.m_Kind) +
                              " takes \"data FILE\", the assetmake description of its file");
    const std::string description = m_Descriptions + "/" + node.Word("data", "");
    const std::string output = m_Output + "/" + node.m_Name + "." + extension;
    // The subcommands take their arguments after their own name, which stands before them.
    std::string words[3] = {extension, description, output};
    // The commands take writable character pointers, so the words are held in strings of this
    // method that live until the command returns. A command is passed two words, the description
    // and the output; the extension stands just before them.
    char* argv[3] = {words[0].data(), words[1].data(), words[2].data()};
    // Starting from 1 makes a kind without a command count as a failure; the commands report
    // success with 0.
    int result = 1;
    switch (node.m_Kind)
    {
    case 6:
        result = amLightMain(2, argv + 1);
        break;
    case 12:
    case 13:
        result = amParticleMain(2, argv + 1);
        break;
    case 15:
    case 16:
        result = amForceMain(2, argv + 1);
        break;
    case 18:
        result = amBillboardMain(2, argv + 1);
        break;
    default:
        break;
    }
    return result == 0 || Fail(node, "assetmake could not write " + output + " from " + description);
}

// The text must parse as a description, so the name may hold no blanks: it is written without
// quotes. The indented meshes become the sons of the lod, and the dummy stands beside it at the
// top level.
std::string mksWriter::RuleDescription(const std::string& name, float width, float depth, float height)
{
    // The levels have one size and therefore share one data file; they differ in distance and in
    // the first one's roof material.
    const std::string box = " box " + Number(width) + " " + Number(depth) + " " + Number(height);
    std::ostringstream text;
    text << "lod " << name << "\n";
    text << "    mesh " << name << "_L1" << box << " top BuildingRoof distance 6000\n";
    text << "    mesh " << name << "_L2" << box << " distance 20000\n";
    text << "    mesh " << name << "_L3" << box << " distance 60000\n";
    // The door stands on the ground in the middle of the wall facing -y: a depth of 800 puts it at
    // "0 -400 0".
    text << "dummy dum_door at 0 " << Number(-depth * 0.5f) << " 0\n";
    return text.str();
}
