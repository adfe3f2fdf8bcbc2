// qscSyntaxNode: one node of the syntax tree that the parser builds for a script function.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

// Node kinds; for the operator kinds 20 to 40 the node-name table holds the operator function's name.
enum : int32_t
{
    qscNODE_ERROR = 0,
    qscNODE_EMPTY = 1,
    qscNODE_ELEMENT_LIST = 2,
    qscNODE_FUNCTION = 3,
    qscNODE_STATEMENT_LIST = 4,
    qscNODE_DECL_LOCAL_VARIABLE = 5,
    qscNODE_DECL_LOCAL_VARIABLE_LIST = 6,
    qscNODE_DECL_LOCAL_VARIABLE_NAME = 7,
    qscNODE_IF_ELSE = 8,
    qscNODE_WHILE = 9,
    qscNODE_FOR = 10,
    qscNODE_RETURN = 11,
    qscNODE_WAIT_TRAME = 12,
    qscNODE_PARALLEL = 13,
    qscNODE_CALL = 14,
    qscNODE_LIST_ARG = 15,
    qscNODE_VARIABLE = 16,
    qscNODE_CONST_ENTIER = 17,
    qscNODE_CONST_FLOAT = 18,
    qscNODE_STRING = 19,
    qscNODE_ASSIGN = 20,
    qscNODE_ADD_ASSIGN = 21,
    qscNODE_SUB_ASSIGN = 22,
    qscNODE_MUL_ASSIGN = 23,
    qscNODE_DIV_ASSIGN = 24,
    qscNODE_ADD = 25,
    qscNODE_SUB = 26,
    qscNODE_MUL = 27,
    qscNODE_DIV = 28,
    qscNODE_SUB_UNARY = 29,
    qscNODE_ADDONE_UNARY = 30,
    qscNODE_SUBONE_UNARY = 31,
    qscNODE_NOT_UNARY = 32,
    qscNODE_AND = 33,
    qscNODE_OR = 34,
    qscNODE_TEST_EQUAL = 35,
    qscNODE_TEST_NOT_EQUAL = 36,
    qscNODE_TEST_SUP_STRICT = 37,
    qscNODE_TEST_INF_STRICT = 38,
    qscNODE_TEST_SUP_EQUAL = 39,
    qscNODE_TEST_INF_EQUAL = 40,
    qscNODE_NULL = 41,
    qscNODE_LAST = 42,
};

// The name of a kind in the node-name table ("OpAdd" for 25), "On ne devrait pas etre la !" for 42 and
// "erreur de switch" outside the table.
const char* qscNodeName(int32_t kind);

// The name of a node: text of the compiler's text pool, which lives exactly as long as the tree, so that naming
// a node copies nothing. Never null: a node without a name has the empty text.
class qscNodeText
{
public:
    qscNodeText& operator=(const char* text)
    {
        m_Text = text != nullptr ? text : "";
        return *this;
    }
    const char* c_str() const { return m_Text; }
    bool IsEmpty() const { return m_Text[0] == 0; }

private:
    const char* m_Text = "";
};

// A node of the tree. The compiler owns every node of a compile and frees them all when the next compile
// starts, so a node never frees its children itself.
struct qscSyntaxNode
{
    int32_t m_Kind = qscNODE_ERROR;
    qscSyntaxNode* m_Children[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t m_ChildCount = 0;
    int32_t m_Type = 0;        // after analysis: the type of the node's value
    bool m_IsLocal = true;     // after analysis of a variable operand: a local, else a global
    int32_t m_LocalIndex = -1; // index in the local table
    int32_t m_GlobalIndex = -1;
    qscNodeText m_Name; // pooled text: the scanner's, or pooled by the compiler
    float m_FloatValue = 0.0f;
    int32_t m_IntValue = 0; // constant, function index, chosen operator or declared type
    qkVector<int32_t> m_ArgTypes;
    uint32_t m_Dim1 = 0;
    uint32_t m_Dim2 = 0;
    int32_t m_Line = 0;
    bool m_Detached = false;
    // Nesting of expressions below this node (statement and argument lists do not count).
    int32_t m_Depth = 0;
    // A ++ or -- whose value nobody reads (a statement, or the start or step of a for).
    bool m_ValueUnused = false;
    // Helpers chosen by analysis: the local entry of a converted condition, of the old value of a ++ or --,
    // of its constant 1, or of a copied array index; and the function of that conversion or copy.
    int32_t m_AuxLocal = -1;
    int32_t m_AuxLocal2 = -1;
    int32_t m_AuxFunction = -1;
    int32_t m_AuxFunction2 = -1;
};
