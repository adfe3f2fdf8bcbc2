// siNode: one node of an imported scene file, with its kind, name, local matrix and sons.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class qkStreamIO;

// What a read of a node tree met: whether it stopped short (the stream ended, or a son count or depth it cannot
// trust), and whether that was reported, so that one file gives one report.
struct siReadState
{
    // The file the tree comes from, for the report.
    const char* m_Source = "";
    bool m_Short = false;
    bool m_Reported = false;
};

// The record of one node as the content tools export it. The sons come before the node's own fields in the file
// and every record carries its own version; the flag byte exists from version 101 on. The second text, the two
// vectors and the quaternion are carried through unchanged; only the kind, the name, the matrix, the flag and the
// sons are used. The node owns its sons.
class siNode
{
public:
    // The version written; the first version that carries the flag byte.
    static constexpr uint32_t VERSION = 101;
    static constexpr uint32_t FLAG_VERSION = 101;
    // The smallest record: version, son count, kind, two empty texts, the matrix, the vectors and the quaternion.
    static constexpr uint32_t SMALLEST_RECORD = 126;
    // The deepest tree a read follows; a son below it stops the read.
    static constexpr uint32_t MAX_DEPTH = 256;

    siNode();
    ~siNode();
    siNode(const siNode&) = delete;
    siNode& operator=(const siNode&) = delete;

    // Reads or writes the record and, recursively, its sons. When reading, the old sons are destroyed first. A
    // read stops where the stream ends, at a son count larger than the bytes left can hold, or at a son deeper
    // than MAX_DEPTH; what was read before stays and the fields not read keep their values. False then.
    bool Serialize(qkStreamIO& stream);
    // The same with the depth of this node and the state of the whole read (reported once through it).
    bool Serialize(qkStreamIO& stream, uint32_t depth, siReadState& state);

    uint32_t GetKind() const { return m_Kind; }
    void SetKind(uint32_t kind) { m_Kind = kind; }
    const qkString& GetName() const { return m_Name; }
    void SetName(const qkString& name) { m_Name = name; }
    const qkString& GetSecondText() const { return m_SecondText; }
    void SetSecondText(const qkString& text) { m_SecondText = text; }
    const qmMatrix& GetLocalMatrix() const { return m_Matrix; }
    void SetLocalMatrix(const qmMatrix& matrix) { m_Matrix = matrix; }
    const float* GetVector1() const { return m_Vector1; }
    const float* GetVector2() const { return m_Vector2; }
    const float* GetQuaternion() const { return m_Quaternion; }
    void SetVector1(float x, float y, float z);
    void SetVector2(float x, float y, float z);
    void SetQuaternion(float x, float y, float z, float w);
    uint8_t GetFlag() const { return m_Flag; }
    void SetFlag(uint8_t flag) { m_Flag = flag; }
    // The version the record was read with (VERSION for a node made in code).
    uint32_t GetVersion() const { return m_Version; }
    void SetVersion(uint32_t version) { m_Version = version; }

    uint32_t GetNbSons() const { return static_cast<uint32_t>(m_Sons.size()); }
    siNode* GetSon(uint32_t i) const { return i < m_Sons.size() ? m_Sons[i] : nullptr; }
    // Takes the node as its last son (the content tools' and the tests' way to make a tree).
    void AddSon(siNode* son);

private:
    void ClearSons();

    uint32_t m_Kind = 0;
    qkString m_Name;
    qkString m_SecondText;
    qmMatrix m_Matrix;
    float m_Vector1[3] = {0.0f, 0.0f, 0.0f};
    float m_Vector2[3] = {0.0f, 0.0f, 0.0f};
    float m_Quaternion[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    uint8_t m_Flag = 0;
    uint32_t m_Version = VERSION;
    qkVector<siNode*> m_Sons;
};
