// mksWriter: the scene file, the box meshes, the LOD and camera files, and the data files written by assetmake.
#include "mksWriter.h"

#include "amCommands.h"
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

constexpr float s_Pi = 3.14159265358979f;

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
    if (value == float(int64_t(value)) && std::fabs(value) < 1e7f)
    {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
        return text;
    }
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
    const uint16_t first = uint16_t(mesh.m_Positions.size());
    const P3f corners[4] = {origin, origin + u, origin + u + v, origin + v};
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
    AddFace(mesh, P3f(-a, -b, height), P3f(width, 0, 0), P3f(0, depth, 0), P3f(0, 0, 1));
}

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
    imported->SetFlag(node.m_Kind == 5 && shadow[0] != 0.0f ? 1 : 0);
    for (const mksNode& son : node.m_Sons)
    {
        siNode* made = MakeImported(son, error);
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
    if (m_Error.empty())
        m_Error = "line " + std::to_string(node.m_Line) + " (" + node.m_Name + "): " + message;
    return false;
}

bool mksWriter::Write(const std::string& sceneName, const std::vector<mksNode>& nodes)
{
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
    default:
        break;
    }
    for (const mksNode& son : node.m_Sons)
        written = written && WriteNode(son);
    return written;
}

bool mksWriter::WriteMesh(const mksNode& node)
{
    std::vector<float> box;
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
        triMesh.AddSubMesh(material.c_str(), 0, 24);
        triMesh.AddSubMesh((node.Word("top", "BuildingRoof") + ".stdmat").c_str(), 24, 30);
    }
    else
        triMesh.AddSubMesh(material.c_str(), 0, 30);
    const float a = box[0] * 0.5f, b = box[1] * 0.5f, h = box[2];
    triMesh.SetBounds(qmSphere(P3f(0, 0, h * 0.5f), std::sqrt(a * a + b * b + h * h * 0.25f)),
                      qmBox3f(P3f(-a, -b, 0), P3f(a, b, h)));
    const std::string path = m_Output + "/" + node.m_Name + ".mesh";
    if (!WriteFile(path, [&](qkStreamIO& stream) { return triMesh.Serialize(stream); }))
        return Fail(node, path + " cannot be written");
    return true;
}

bool mksWriter::WriteLod(const mksNode& node)
{
    sgLodInstance lod;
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
    if (!node.Floats("fov", fov, {45}) || !node.Floats("eye", eye, {0, -1000, 500}) ||
        !node.Floats("look", look, {0, 0, 0}))
        return Fail(node, "\"fov\", \"eye\" and \"look\" take numbers");
    qgCameraMdl camera;
    camera.m_Name = node.Word("aim", "").c_str();
    camera.m_Eye = P3f(eye[0], eye[1], eye[2]);
    camera.m_Target = P3f(look[0], look[1], look[2]);
    camera.m_Up = P3f(0, 0, 1);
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
    char* argv[3] = {words[0].data(), words[1].data(), words[2].data()};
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

std::string mksWriter::RuleDescription(const std::string& name, float width, float depth, float height)
{
    const std::string box = " box " + Number(width) + " " + Number(depth) + " " + Number(height);
    std::ostringstream text;
    text << "lod " << name << "\n";
    text << "    mesh " << name << "_L1" << box << " top BuildingRoof distance 6000\n";
    text << "    mesh " << name << "_L2" << box << " distance 20000\n";
    text << "    mesh " << name << "_L3" << box << " distance 60000\n";
    text << "dummy dum_door at 0 " << Number(-depth * 0.5f) << " 0\n";
    return text.str();
}
