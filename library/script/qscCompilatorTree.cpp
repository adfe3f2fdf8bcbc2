// qscCompilatorTree: what the parser's productions build: syntax nodes, declarations and the functions to
// translate.
#include "qkString.h"
#include "qscCompilator.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscSyntaxNode.h"
#include "qscTypeCtrl.h"

#include <cstdio>
#include <cstring>

namespace {

// Edges along which lists grow: the compiler walks them in loops, so they add no nesting.
bool IsListEdge(const qscSyntaxNode& node, int32_t child)
{
    // Only child 0 of a list is such an edge; the item in another slot counts a level. With a
    // child 0 of depth 7 and an item of depth 2, a list node gets depth 7, where another kind
    // would get 8.
    return child == 0 && (node.m_Kind == qscNODE_STATEMENT_LIST || node.m_Kind == qscNODE_LIST_ARG ||
                          node.m_Kind == qscNODE_DECL_LOCAL_VARIABLE_LIST);
}

// The message table of the compiler; "ARG1" stands for the argument.
qkString CompilerMessage(int32_t index, const char* argument)
{
    qkString text;
    // An index outside 1 to 3 leaves the text empty.
    if (index == 1 || index == 2)
        text = "Vous n'avez pas déclaré le type ARG1 dans le script";
    else if (index == 3)
        text = "Type de paramètres inconnu";
    // A null argument counts as empty. The text for index 3 has no ARG1, so its argument is not
    // shown.
    qkReplaceAll(text, qkString("ARG1"), qkString(argument != nullptr ? argument : ""));
    return text;
}

} // namespace

const char* qscNodeName(int32_t kind)
{
    // Indexed by node kind, so the order must follow the enumeration. Two kinds share the name
    // OpAssign: a name alone does not tell the kind.
    static const char* const s_Names[qscNODE_LAST + 1] = {
        "NODE_ERROR",
        "NODE_EMPTY",
        "NODE_ELEMENT_LIST",
        "NODE_FUNCTION",
        "NODE_STATEMENT_LIST",
        "NODE_DECL_LOCAL_VARIABLE",
        "NODE_DECL_LOCAL_VARIABLE_LIST",
        "NODE_DECL_LOCAL_VARIABLE_NAME",
        "NODE_IF_ELSE",
        "NODE_WHILE",
        "NODE_FOR",
        "OpAssign",
        "NODE_WAIT_TRAME",
        "NODE_PARALLEL",
        "NODE_CALL",
        "NODE_LIST_ARG",
        "NODE_VARIABLE",
        "NODE_CONST_ENTIER",
        "NODE_CONST_FLOAT",
        "NODE_STRING",
        "OpAssign",
        "OpAddAssign",
        "OpSubAssign",
        "OpMulAssign",
        "OpDivAssign",
        "OpAdd",
        "OpSub",
        "OpMul",
        "OpDiv",
        "OpSubUnary",
        "OpAddOneUnary",
        "OpSubOneUnary",
        "OpNotUnary",
        "OpAnd",
        "OpOr",
        "TestEqual",
        "TestNotEqual",
        "TestSupStrict",
        "TestInfStrict",
        "TestSupEqual",
        "TestInfEqual",
        "NODE_NULL",
        "On ne devrait pas etre la !",
    };
    // qscNODE_LAST itself is a valid index, hence the table's extra element.
    if (kind < 0 || kind > qscNODE_LAST)
        return "erreur de switch";
    return s_Names[kind];
}

qscSyntaxNode* qscCompilator::MakeNode(int32_t kind, qscSyntaxNode* c0, qscSyntaxNode* c1, qscSyntaxNode* c2,
                                       qscSyntaxNode* c3)
{
    qscSyntaxNode& node = *NewNode();
    node.m_Kind = kind;
    // The compiler's current line when the node is built; for a function, AddFunction replaces it
    // later.
    node.m_Line = m_Line;
    node.m_Type = m_VoidType;
    qscSyntaxNode* children[4] = {c0, c1, c2, c3};
    for (int32_t i = 0; i < 4; ++i)
    {
        // A null child keeps its slot, so the position of the others still tells their role.
        node.m_Children[i] = children[i];
        if (children[i] == nullptr)
            continue;
        // The count runs to the last child present, gaps included: children (null, x, null, null)
        // give 2 with slot 0 null. Code that walks the children has to accept null.
        node.m_ChildCount = i + 1;
        const int32_t depth = children[i]->m_Depth + (IsListEdge(node, i) ? 0 : 1);
        if (depth > node.m_Depth)
            node.m_Depth = depth;
    }
    // One error is enough for a tree that is too deep, since each node built above the first
    // offender would exceed the limit too. The node is still returned, so the parser never
    // receives null from here.
    if (node.m_Depth > qscMAX_NESTING && !m_NestingReported)
    {
        // A deeper tree would exhaust the stack of the passes that walk it; the file is refused instead.
        m_NestingReported = true;
        qkString message;
        message.Sprintf("nesting deeper than %d levels is refused", static_cast<int>(qscMAX_NESTING));
        Error(message.c_str(), m_Line);
    }
    return &node;
}

qscSyntaxNode* qscCompilator::MakeNamedNode(int32_t kind, const char* name, qscSyntaxNode* c0, qscSyntaxNode* c1)
{
    qscSyntaxNode* node = MakeNode(kind, c0, c1);
    node->m_Name = name;
    return node;
}

qscSyntaxNode* qscCompilator::MakeFor(qscSyntaxNode* start, qscSyntaxNode* condition, qscSyntaxNode* step,
                                      qscSyntaxNode* body)
{
    // Without a body, MakeNode would stop counting at the last child present: start and condition
    // alone would give 2.
    qscSyntaxNode* node = MakeNode(qscNODE_FOR, start, condition, step, body);
    // The start and the step may be absent, the count of children is always four.
    node->m_ChildCount = 4;
    return node;
}

qscSyntaxNode* qscCompilator::MakeIntConst(int32_t value)
{
    qscSyntaxNode* node = MakeNode(qscNODE_CONST_ENTIER);
    node->m_IntValue = value;
    return node;
}

qscSyntaxNode* qscCompilator::MakeFloatConst(float value)
{
    qscSyntaxNode* node = MakeNode(qscNODE_CONST_FLOAT);
    node->m_FloatValue = value;
    return node;
}

qscSyntaxNode* qscCompilator::MakeStringConst(const char* text)
{
    // The text goes to the global variables as a constant and the node refers to it by the name
    // handed back. That name is a local string, gone on return, so the node receives the PoolText
    // copy of it.
    const qkString name = m_Globals.AddStringConstant(qkString(text));
    return MakeNamedNode(qscNODE_VARIABLE, PoolText(name.c_str(), name.GetLength()));
}

qscSyntaxNode* qscCompilator::MakeDeclarator(const char* name, uint32_t dim1, uint32_t dim2)
{
    qscSyntaxNode* node = MakeNamedNode(qscNODE_DECL_LOCAL_VARIABLE_NAME, name);
    node->m_Dim1 = dim1;
    node->m_Dim2 = dim2;
    return node;
}

qscSyntaxNode* qscCompilator::MakeInitializer(const char* name, qscSyntaxNode* value)
{
    // The value is child 0 and the declarator child 1, so one node carries both the declaration
    // and its assignment. Dimensions 0 and 0 stand for a plain variable.
    return MakeNamedNode(qscNODE_ASSIGN, name, value, MakeDeclarator(name, 0, 0));
}

qscSyntaxNode* qscCompilator::MakeNegatedInitializer(const char* name, qscSyntaxNode* primary)
{
    // A constant is negated in place and needs no operator node: for 5, child 0 of the initializer
    // is the constant -5. Both value fields are flipped, whichever of them the kind uses.
    if (primary->m_Kind == qscNODE_CONST_ENTIER || primary->m_Kind == qscNODE_CONST_FLOAT)
    {
        primary->m_FloatValue = -primary->m_FloatValue;
        // The subtraction is unsigned because negating the smallest int32_t would overflow as a
        // signed operation; here it wraps back to the same value.
        primary->m_IntValue = static_cast<int32_t>(0u - static_cast<uint32_t>(primary->m_IntValue));
        return MakeInitializer(name, primary);
    }
    // Any other primary is negated by its operator, as the same text in an expression would be.
    return MakeInitializer(name, MakeNode(qscNODE_SUB_UNARY, primary));
}

qscSyntaxNode* qscCompilator::MarkValueUnused(qscSyntaxNode* node)
{
    // Null passes straight through, so an optional expression can be handed over without a test.
    if (node != nullptr)
        node->m_ValueUnused = true;
    return node;
}

void qscCompilator::AddPendingGlobal(const char* name, uint32_t dim1, uint32_t dim2)
{
    // The type is not known here: the declarators wait in this list until
    // ProcessGlobalDeclarations gives them all one type. The dimensions are checked there too.
    PendingGlobal& pending = m_PendingGlobals.emplace_back();
    pending.m_Name = name;
    pending.m_Dim1 = dim1;
    pending.m_Dim2 = dim2;
}

void qscCompilator::ProcessGlobalDeclarations(const char* typeName, bool isExtern, int32_t line)
{
    for (const PendingGlobal& pending : m_PendingGlobals)
    {
        // Only two zero dimensions mean a plain variable; a single zero goes on to the array check
        // and is refused.
        if (pending.m_Dim1 == 0 && pending.m_Dim2 == 0)
        {
            if (m_Globals.AddGlobal(pending.m_Name.c_str(), typeName, isExtern) == 1)
                Warning(CompilerMessage(1, typeName).c_str(), line);
            continue;
        }
        // The descriptor keeps each dimension in 16 bits; the elements are globals of their own.
        const uint64_t elements = static_cast<uint64_t>(pending.m_Dim1) * pending.m_Dim2;
        // [256][256] gives 65536 elements and passes, [257][256] gives 65792 and fails, and
        // [65536][1] fails on its first dimension. The product is taken in 64 bits, as
        // [65536][65536] would wrap to 0 in 32 bits and look small.
        if (pending.m_Dim1 == 0 || pending.m_Dim2 == 0 || pending.m_Dim1 > 0xFFFF || pending.m_Dim2 > 0xFFFF ||
            elements > 65536)
        {
            qkString message;
            message.Sprintf("array %s [%u][%u] is refused: each dimension from 1 to 65535, at most 65536 elements",
                            pending.m_Name.c_str(), pending.m_Dim1, pending.m_Dim2);
            Error(message.c_str(), line);
            // A refused array does not stop the other names of the same declaration.
            continue;
        }
        m_Globals.AddGlobalArray(pending.m_Name.c_str(), pending.m_Dim1, pending.m_Dim2, typeName, isExtern, line,
                                 *this);
    }
    // Otherwise the next declaration would declare these names again under its own type.
    m_PendingGlobals.clear();
}

void qscCompilator::AddPendingParameter(const char* typeName, const char* name)
{
    // The type is recorded even for an unnamed parameter, so the two lists match by position only
    // when every parameter has a name.
    m_PendingTypes.emplace_back(typeName);
    if (name != nullptr)
        m_PendingNames.emplace_back(name);
}

void qscCompilator::DeclareExternFunction(const char* name, const char* returnType)
{
    // Parameter names are not passed on: a declaration is identified by its name and argument
    // types.
    m_Functions.DeclareFunction(name, returnType, m_PendingTypes, 0, 0);
    m_PendingTypes.clear();
    m_PendingNames.clear();
}

int32_t qscCompilator::DeclareFunctionAndReport(const char* name, const char* returnType, int32_t line)
{
    // A script body never replaces a native: that would turn the program's function into a script one.
    const int32_t existing = m_Functions.FindFunctionByTypeNames(name, m_PendingTypes);
    // Tested before anything is declared, so the native's entry keeps its argument names and
    // binding.
    if (existing >= 0 && !m_Functions.IsScriptCall(existing))
    {
        qkString message;
        message.Sprintf("Function %s is a native of the program; a script cannot define it", name);
        Warning(message.c_str(), line);
        return -1;
    }
    int32_t status = 0;
    const int32_t index =
        m_Functions.DeclareScriptFunction(name, returnType, m_PendingTypes, m_PendingNames, 0, line, &status);
    // DeclareFunction has already warned about each unknown type by name; status 3 adds the
    // general message on parameters. An unknown return type alone leaves the status at 0.
    if (status != 0)
        Warning(CompilerMessage(status, returnType).c_str(), line);
    return index;
}

qscSyntaxNode* qscCompilator::DefineFunction(const char* name, const char* returnType, qscSyntaxNode* body)
{
    const int32_t index = DeclareFunctionAndReport(name, returnType, m_Line);
    // Cleared before the test below, so that a refused function does not leave its parameters to
    // the next one.
    m_PendingTypes.clear();
    m_PendingNames.clear();
    if (index == -1)
        return nullptr;
    qscSyntaxNode* node = MakeNamedNode(qscNODE_FUNCTION, name, body);
    // For a function node the integer value is its index in the function table.
    node->m_IntValue = index;
    return node;
}

void qscCompilator::AddFunction(qscSyntaxNode* function, int32_t line)
{
    // DefineFunction returns null for a function it could not declare; its body is then not
    // translated.
    if (function == nullptr)
        return;
    // MakeNode stamped the line reached once the body was parsed; the caller's line takes its
    // place.
    function->m_Line = line;
    if (function->m_IntValue != -1)
        m_FunctionsToTranslate.push_back(function);
}

void qscCompilator::IncludeFile(const char* text)
{
    std::printf("line %d: include %s\n", static_cast<int>(m_Line), text != nullptr ? text : "");
    // Flushed at once, so the line does not wait in the buffer behind later output.
    std::fflush(stdout);
}

void qscCompilator::ClearPending()
{
    // Empties the three lists together, so that a declaration left halfway adds nothing to the
    // next one.
    m_PendingGlobals.clear();
    m_PendingTypes.clear();
    m_PendingNames.clear();
}
