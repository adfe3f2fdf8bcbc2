// qscCompilatorCode: the two passes over a function's tree: analysis (names, types, operators, frame) and
// generation of its byte code.
#include "qscBreakPointsCtrl.h"
#include "qscByteCode.h"
#include "qscCompilator.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscOpCode.h"
#include "qscReport.h"
#include "qscSyntaxNode.h"
#include "qscTypeCtrl.h"

#include <cstring>

namespace {

// Holds for two ranges of node kinds, so it depends on the order of the enumeration. A kind placed
// inside either range is treated as a binary operator by both passes, unless Analyse or Generate
// gives it a case of its own.
bool IsBinaryOperator(int32_t kind)
{
    return (kind >= qscNODE_ADD && kind <= qscNODE_DIV) || (kind >= qscNODE_AND && kind <= qscNODE_TEST_INF_EQUAL);
}

// Also depends on the enumeration's order. Generate uses this range, while Analyse lists the
// assignment kinds one by one, so a kind added to the range needs a case there too.
bool IsAssignment(int32_t kind)
{
    return kind >= qscNODE_ASSIGN && kind <= qscNODE_DIV_ASSIGN;
}

// A node's name for the local table: a string without buffer when the node has none, as the table keeps it.
qkString NameOf(const qscSyntaxNode& node)
{
    return node.m_Name.IsEmpty() ? qkString() : qkString(node.m_Name.c_str());
}

// Copies the bit pattern instead of converting the number, because the local table takes float
// constants as integers: 1.0f becomes 0x3F800000, not 1.
int32_t FloatBits(float value)
{
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The argument types of one lookup, in a vector kept for every lookup so that none allocates; each result
// is used by the one lookup it is made for.
const qkVector<int32_t>& Types(int32_t a)
{
    // The returned reference is to a vector that the next call of this overload on the same thread
    // overwrites, so it must not be held across lookups.
    static thread_local qkVector<int32_t> s_Types;
    s_Types.clear();
    s_Types.push_back(a);
    return s_Types;
}

// The order counts: operators pass (left, right), while assignments and conversions pass
// (destination, source).
const qkVector<int32_t>& Types(int32_t a, int32_t b)
{
    static thread_local qkVector<int32_t> s_Types;
    s_Types.clear();
    s_Types.push_back(a);
    s_Types.push_back(b);
    return s_Types;
}

// Walks a left-growing list (statements, declarators) into its items, first item first.
void CollectList(qscSyntaxNode* list, int32_t kind, qkVector<qscSyntaxNode*>& items)
{
    items.clear();
    // The newest item is at the root: for a; b; c the walk meets c, b, a. It stops at a null or at
    // a node of another kind without collecting that node, so the first item too must be the
    // second child of a list node.
    for (qscSyntaxNode* node = list; node != nullptr && node->m_Kind == kind; node = node->m_Children[0])
        items.push_back(node->m_Children[1]);
    // Reverses in place. With three items only the outer two change places; with none the test 1 <
    // 0 fails at once, so the unsigned j never goes below zero.
    for (size_t i = 0, j = items.size(); i + 1 < j; ++i, --j)
        std::swap(items[i], items[j - 1]);
}

} // namespace

// Goes on after a function with errors: each translation measures its errors from its own start,
// so one bad function does not stop the others from getting their code.
void qscCompilator::GenerateAll()
{
    for (qscSyntaxNode* function : m_FunctionsToTranslate)
        CreateFunctionByteCode(function);
}

// Lays out one function as its name, the description of its frame, its body and a closing return.
// Analysis has to finish first, because it is what fills m_Locals with the constants and
// temporaries that the frame description lists.
void qscCompilator::CreateFunctionByteCode(qscSyntaxNode* function)
{
    const int32_t f = function->m_IntValue;
    m_CurrentFunction = f;
    m_Code.SetCurrentFunction(f);
    m_BreakPoints.SetFunctionPlace(f, function->m_Line, m_CurrentFile.c_str());
    m_BreakPoints.ClearLocalVariables(f);
    const int32_t entry = m_Code.EmitName(m_Functions.GetMangledName(f));
    m_Functions.SetScriptFunction(f, entry);

    // The local table and the shared void slot belong to one function. A m_VoidResult kept from
    // the previous function would index an entry of a table that no longer exists.
    m_Locals.Reset();
    m_VoidResult = -1;
    // The result goes in first so that it becomes entry 0, which the analysis of a return
    // statement uses by number. The parameters follow in the order of their declaration.
    m_Locals.SetResult(m_Functions.GetReturnType(f));
    const qscFunctionInfo& info = m_Functions.GetInfo(f);
    for (size_t k = 0; k < info.m_ArgTypes.size(); ++k)
        m_Locals.AddParameter(k < info.m_ArgNames.size() ? info.m_ArgNames[k] : qkString(), info.m_ArgTypes[k]);

    // Only errors raised after this point decide whether the body's code is kept; those of earlier
    // functions or of the file do not count.
    const int32_t errorsBefore = m_ErrorCount;
    qscSyntaxNode* body = function->m_Children[0];
    if (body != nullptr)
        Analyse(body);
    // The frame can be measured only now, since each constant, temporary and array element met by
    // the analysis may have taken slots. The test comes before the error count is compared, so
    // that a frame too large counts as a failed analysis.
    if (m_Locals.GetNextSlot() > static_cast<int32_t>(qscSTACK_ENTRIES))
    {
        // Slot words must stay below the instruction codes.
        qkString message;
        message.Sprintf("function %s needs %d frame slots; at most %u fit", function->m_Name.c_str(),
                        static_cast<int>(m_Locals.GetNextSlot()), qscSTACK_ENTRIES);
        Error(message.c_str(), function->m_Line);
    }

    // Describes the frame in table order, two words per entry: one named local, one constant and
    // one temporary give six words. The description is complete before the body is generated, so
    // generation must not add entries to m_Locals; it only uses those that analysis made.
    for (int32_t i = 0; i < m_Locals.GetCount(); ++i)
    {
        const qscLocalEntry& local = m_Locals.Entry(i);
        switch (local.m_EntryKind)
        {
        case qscLOCAL_NAMED:
            m_Code.Emit(OP_LOCAL);
            m_Code.Emit(static_cast<uint32_t>(local.m_Type));
            break;
        case qscLOCAL_TEMPORARY:
            m_Code.Emit(OP_TEMP);
            m_Code.Emit(static_cast<uint32_t>(local.m_Type));
            break;
        // One instruction serves both kinds, because a float constant was entered as its bit
        // pattern and the word is copied unchanged.
        case qscLOCAL_INT_CONST:
        case qscLOCAL_FLOAT_CONST:
            m_Code.Emit(OP_CONST);
            m_Code.Emit(static_cast<uint32_t>(local.m_Value));
            break;
        // These get no words: the caller supplies them as operands of its call.
        case qscLOCAL_RESULT:
        case qscLOCAL_PARAMETER:
            break;
        default:
            qscLog("qscCompilator::CreateFunctionByteCode : Erreur de switch");
            break;
        }
    }
    // A function whose analysis failed keeps its frame and its return, but no code that would use names
    // and operators nobody resolved; its generation still runs, discarding its words, so that the errors
    // only generation finds (an assignment without its operator) are reported in the same compile.
    if (body != nullptr && m_ErrorCount == errorsBefore)
        Generate(body);
    else if (body != nullptr)
    {
        m_Code.BeginDiscarding();
        Generate(body);
        m_Code.EndDiscarding();
    }
    // Emitted outside the discarded stretch and for an empty body too, so execution that runs off
    // the end of any function meets a return.
    m_Code.Emit(OP_RETURN);
}

// ---------------------------------------------------------------------------------------------------------
// Analysis

void qscCompilator::AnalyseChildren(qscSyntaxNode* node)
{
    for (qscSyntaxNode* child : node->m_Children)
        if (child != nullptr)
            Analyse(child);
}

// Flattens the list before visiting it. Following the left children by recursion would go one
// level deeper for each statement, so a long function could exhaust the stack.
void qscCompilator::AnalyseStatementList(qscSyntaxNode* list)
{
    qkVector<qscSyntaxNode*> items;
    CollectList(list, qscNODE_STATEMENT_LIST, items);
    for (qscSyntaxNode* item : items)
        if (item != nullptr)
            Analyse(item);
}

// Gives the arguments in source order. No node means no arguments, and a single argument comes
// bare, without a list node around it.
void qscCompilator::CollectArguments(qscSyntaxNode* node, qkVector<qscSyntaxNode*>& arguments) const
{
    arguments.clear();
    if (node == nullptr)
        return;
    qscSyntaxNode* at = node;
    // For f(a, b, c) the tree is ((a, b), c): the loop takes c and b, and the node it stops at is
    // a, added after it. Unlike in CollectList, the last node is itself an item. Child 0 of a list
    // node must not be null.
    for (; at->m_Kind == qscNODE_LIST_ARG; at = at->m_Children[0])
        arguments.push_back(at->m_Children[1]);
    arguments.push_back(at);
    for (size_t i = 0, j = arguments.size(); i + 1 < j; ++i, --j)
        std::swap(arguments[i], arguments[j - 1]);
}

// Records where a name lives: an index into the local table, or a global index. Locals are
// searched first, so a local or parameter hides a global of the same name. The local index is not
// yet a slot; EmitLocalSlot makes that step.
void qscCompilator::ResolveVariable(qscSyntaxNode* node)
{
    const int32_t local = m_Locals.FindLocal(node->m_Name.c_str());
    if (local >= 0)
    {
        node->m_Type = m_Locals.Entry(local).m_Type;
        node->m_IsLocal = true;
        node->m_LocalIndex = local;
        return;
    }
    const int32_t global = m_Globals.FindGlobal(node->m_Name.c_str());
    if (global >= 0)
    {
        node->m_Type = m_Globals.GetType(global);
        node->m_IsLocal = false;
        node->m_GlobalIndex = global;
        return;
    }
    qkString message;
    message.Sprintf("Variable %s inconnue", node->m_Name.c_str());
    Error(message.c_str(), node->m_Line);
    // AnalyseIncrement reads this void type as a sign that the name has been reported and adds no
    // second message.
    node->m_Type = VoidType();
}

// A declaration of locals: its type must be known and not void; each declarator is analysed with it.
void qscCompilator::AnalyseLocalDeclaration(qscSyntaxNode* node)
{
    // When the type is refused, the declarators are not entered in the table, so later uses of
    // their names are reported as unknown too, unless a global has the name.
    const int32_t type = m_TypeCtrl.FindType(node->m_Name.c_str());
    if (type < 0)
    {
        qkString message;
        message.Sprintf("type %s inconnu", node->m_Name.c_str());
        Error(message.c_str(), node->m_Line);
        return;
    }
    if (type == VoidType())
    {
        Error("on ne peut déclarer une variable de type void", node->m_Line);
        return;
    }
    node->m_IntValue = type;
    AnalyseDeclarators(node->m_Children[0], type);
}

// Each declarator of the list, given the declared type.
void qscCompilator::AnalyseDeclarators(qscSyntaxNode* list, int32_t type)
{
    qkVector<qscSyntaxNode*> declarators;
    CollectList(list, qscNODE_DECL_LOCAL_VARIABLE_LIST, declarators);
    for (qscSyntaxNode* declarator : declarators)
    {
        if (declarator == nullptr)
            continue;
        // The type travels in m_IntValue, whether the item is a bare declarator or an initializer:
        // AnalyseAssignment hands it on to the declarator it holds.
        declarator->m_IntValue = type;
        Analyse(declarator);
    }
}

// The arguments of a call, whose types the call's lookup then reads.
void qscCompilator::AnalyseArguments(qscSyntaxNode* node)
{
    qkVector<qscSyntaxNode*> arguments;
    CollectArguments(node, arguments);
    node->m_ArgTypes.clear();
    for (qscSyntaxNode* argument : arguments)
    {
        Analyse(argument);
        node->m_ArgTypes.push_back(argument->m_Type);
    }
    node->m_Type = VoidType();
}

// An assignment: the target, then the value (a declarator there takes the assignment's type).
void qscCompilator::AnalyseAssignment(qscSyntaxNode* node)
{
    // With a named target child 0 is the value and child 1, if present, the declarator; with an
    // element target child 0 is the element and child 1 the value. In s32 a = a + 1 the right side
    // is therefore resolved before the new a exists.
    Analyse(node->m_Children[0]);
    if (qscSyntaxNode* second = node->m_Children[1])
    {
        if (second->m_Kind == qscNODE_DECL_LOCAL_VARIABLE_NAME)
            second->m_IntValue = node->m_IntValue;
        Analyse(second);
    }
    // Comes last because a declarator in child 1 enters the name only when it is analysed.
    // Resolving earlier would miss the new local, or pick a global of that name.
    ResolveVariable(node);
}

// An operator is the native function of its name for its operands' types, with a temporary for its result.
void qscCompilator::AnalyseOperator(qscSyntaxNode* node, bool binary)
{
    const int32_t kind = node->m_Kind;
    qscSyntaxNode* left = node->m_Children[0];
    qscSyntaxNode* right = binary ? node->m_Children[1] : nullptr;
    Analyse(left);
    if (binary)
        Analyse(right);
    // No operand is converted here: s32 + f32 compiles only if the function table answers for that
    // name with that pair of types, in that order.
    const int32_t function = binary ? m_Functions.FindFunction(qscNodeName(kind), Types(left->m_Type, right->m_Type))
                                    : m_Functions.FindFunction(qscNodeName(kind), Types(left->m_Type));
    if (function < 0)
    {
        qkString message;
        if (binary && !node->m_Name.IsEmpty())
            message.Sprintf("fonction %s inconnue", node->m_Name.c_str());
        else
            message.Sprintf("paramètres de %s non valides (vérifier si types identiques)", qscNodeName(kind));
        Error(message.c_str(), node->m_Line);
        node->m_Type = VoidType();
        return;
    }
    // GenerateOperator calls this index without another lookup. Each operator node asks for its
    // own temporary: (a + b) * (c + d) asks for three, so the first sum is kept while the second
    // is worked out.
    node->m_IntValue = function;
    node->m_Type = m_Functions.GetReturnType(function);
    node->m_LocalIndex = m_Locals.AddTemporary(node->m_Type);
}

// Leaves its findings in the node: the type, the place of the value and the functions to call.
// Parents read the types of their children, so operands are analysed before the node that uses
// them. Generate relies on all of this and resolves only assignment functions itself.
void qscCompilator::Analyse(qscSyntaxNode* node)
{
    if (node == nullptr)
        return;
    const int32_t kind = node->m_Kind;
    switch (kind)
    {
    case qscNODE_STATEMENT_LIST:
        AnalyseStatementList(node);
        node->m_Type = VoidType();
        break;
    // Both kinds share the same children; a while has no else part, and Analyse accepts the null.
    // The condition must be analysed before AnalyseCondition, which reads its type.
    case qscNODE_IF_ELSE:
    case qscNODE_WHILE:
        Analyse(node->m_Children[0]);
        AnalyseCondition(node, node->m_Children[0]);
        Analyse(node->m_Children[1]);
        Analyse(node->m_Children[2]);
        node->m_Type = VoidType();
        break;
    // The children are start, condition, step and body. No scope is opened or closed here, so a
    // variable declared in the start part stays in the local table for the rest of the function.
    case qscNODE_FOR:
        Analyse(node->m_Children[0]);
        Analyse(node->m_Children[1]);
        AnalyseCondition(node, node->m_Children[1]);
        Analyse(node->m_Children[2]);
        Analyse(node->m_Children[3]);
        node->m_Type = VoidType();
        break;
    case qscNODE_DECL_LOCAL_VARIABLE:
        AnalyseLocalDeclaration(node);
        break;
    case qscNODE_DECL_LOCAL_VARIABLE_LIST:
        AnalyseDeclarators(node, node->m_IntValue);
        break;
    case qscNODE_DECL_LOCAL_VARIABLE_NAME:
        AnalyseDeclarator(node);
        break;
    // A return is prepared as an assignment to entry 0, the function's result. A return without a
    // value has the void type, and Generate emits no copy for it.
    case qscNODE_RETURN:
        AnalyseChildren(node);
        node->m_LocalIndex = 0;
        node->m_IsLocal = true;
        node->m_Type = node->m_Children[0] != nullptr ? m_Locals.Entry(0).m_Type : VoidType();
        break;
    case qscNODE_CALL:
        AnalyseCall(node);
        break;
    case qscNODE_LIST_ARG:
        AnalyseArguments(node);
        break;
    case qscNODE_VARIABLE:
        ResolveVariable(node);
        break;
    // A constant gets an entry in the frame, so instructions refer to its slot as they do for a
    // variable instead of carrying the value.
    case qscNODE_CONST_ENTIER:
        node->m_Type = m_TypeCtrl.FindType("s32");
        node->m_LocalIndex = m_Locals.AddIntConst(NameOf(*node), node->m_IntValue);
        break;
    case qscNODE_CONST_FLOAT:
        node->m_Type = m_TypeCtrl.FindType("f32");
        node->m_LocalIndex = m_Locals.AddFloatConst(NameOf(*node), FloatBits(node->m_FloatValue));
        break;
    case qscNODE_STRING:
        qscLog("String non encore supportée dans les scripts");
        node->m_Type = m_TypeCtrl.FindStringType();
        break;
    case qscNODE_ASSIGN:
    case qscNODE_ADD_ASSIGN:
    case qscNODE_SUB_ASSIGN:
    case qscNODE_MUL_ASSIGN:
    case qscNODE_DIV_ASSIGN:
        AnalyseAssignment(node);
        break;
    case qscNODE_SUB_UNARY:
    case qscNODE_NOT_UNARY:
        AnalyseOperator(node, false);
        break;
    case qscNODE_ADDONE_UNARY:
    case qscNODE_SUBONE_UNARY:
        AnalyseIncrement(node);
        break;
    // Despite its name, this kind is an array element with one or two indexes, as in v[i] or
    // v[i][j].
    case qscNODE_NULL:
        AnalyseArray(node);
        break;
    default:
        if (IsBinaryOperator(kind))
        {
            AnalyseOperator(node, true);
            break;
        }
        // A kind outside the enumeration is logged without going through Error. It and the kinds
        // with no case of their own still have their children analysed, except qscNODE_LAST.
        if (kind < 0 || kind > qscNODE_LAST)
            qscLog("erreur de switch");
        if (kind != qscNODE_LAST)
            AnalyseChildren(node);
        node->m_Type = VoidType();
        break;
    }
}

void qscCompilator::AnalyseDeclarator(qscSyntaxNode* node)
{
    // The type must have been put here by AnalyseDeclarators or AnalyseAssignment. A first
    // dimension of 0 means a plain variable.
    const int32_t type = node->m_IntValue;
    if (node->m_Dim1 == 0)
    {
        m_Locals.AddLocal(NameOf(*node), type);
        return;
    }
    qkString message;
    // Element selection steps two slots per element and finds the descriptor two slots below the first
    // element: only elements of one value entry line up.
    if (m_Locals.FrameSlots(type) != 2)
    {
        message.Sprintf("local array %s of type %s is refused: the elements of a local array must be of a type "
                        "that fills one stack entry (s32, f32, qkBool)",
                        node->m_Name.c_str(), m_TypeCtrl.GetTypeName(type).c_str());
        Error(message.c_str(), node->m_Line);
        return;
    }
    // The product is taken in 64 bits: in 32 bits [65536][65536] would wrap to 0 elements and pass
    // for a small array. A second dimension of 0 counts as 1.
    const uint64_t elements = static_cast<uint64_t>(node->m_Dim1) * (node->m_Dim2 != 0 ? node->m_Dim2 : 1);
    // Each dimension has to fit the 16 bits it gets in the descriptor. These tests come first, so
    // the doubled product is used only for sizes where it cannot wrap. Refusing here also keeps
    // the loops below from adding a huge number of entries.
    if (node->m_Dim1 > 0xFFFF || node->m_Dim2 > 0xFFFF ||
        static_cast<uint64_t>(m_Locals.GetNextSlot()) + 1 + 2 * elements > qscSTACK_ENTRIES)
    {
        message.Sprintf("local array %s [%u][%u] does not fit in the frame of %u slots", node->m_Name.c_str(),
                        node->m_Dim1, node->m_Dim2, qscSTACK_ENTRIES);
        Error(message.c_str(), node->m_Line);
        return;
    }
    // The descriptor must be entered directly before the first element, because AnalyseArray
    // accepts an array only when the two entries are neighbours. It packs the sizes: [3][4] gives
    // (3 << 16) + 4 = 196612, and [3] gives 196608.
    qkString name;
    name.Sprintf("array_%s", node->m_Name.c_str());
    m_Locals.AddIntConst(name, static_cast<int32_t>((node->m_Dim1 << 16) + node->m_Dim2));
    for (uint32_t i = 0; i < node->m_Dim1; ++i)
    {
        // Each element is a named local of its own: v[2] makes v_0 and v_1, while v[2][3] makes
        // v_0_0, v_0_1, v_0_2, v_1_0 and so on, the second index running fastest.
        if (node->m_Dim2 == 0)
        {
            name.Sprintf("%s_%u", node->m_Name.c_str(), i);
            m_Locals.AddLocal(name, type);
            continue;
        }
        for (uint32_t j = 0; j < node->m_Dim2; ++j)
        {
            name.Sprintf("%s_%u_%u", node->m_Name.c_str(), i, j);
            m_Locals.AddLocal(name, type);
        }
    }
}

// Analyses the arguments before looking up the function, because the name together with the
// argument types selects it.
void qscCompilator::AnalyseCall(qscSyntaxNode* node)
{
    qkVector<qscSyntaxNode*> arguments;
    CollectArguments(node->m_Children[0], arguments);
    node->m_ArgTypes.clear();
    for (qscSyntaxNode* argument : arguments)
    {
        Analyse(argument);
        node->m_ArgTypes.push_back(argument->m_Type);
    }
    // Stored even when it is -1; GenerateCall tests for that and emits no call.
    const int32_t function = m_Functions.FindFunction(node->m_Name.c_str(), node->m_ArgTypes);
    node->m_IntValue = function;
    if (function < 0)
    {
        qkString message;
        message.Sprintf("fonction %s inconnue", node->m_Name.c_str());
        Error(message.c_str(), node->m_Line);
        node->m_LocalIndex = m_Locals.AddTemporary(m_TypeCtrl.FindType("f32"));
        node->m_Type = VoidType();
        return;
    }
    node->m_Type = m_Functions.GetReturnType(function);
    // GenerateCall writes a result operand when m_LocalIndex is 0 or more. A void native function
    // is given no index here.
    if (node->m_Type != VoidType())
        node->m_LocalIndex = m_Locals.AddTemporary(node->m_Type);
    else if (m_Functions.IsScriptCall(function))
    {
        // A script function reads its parameters from slot -2 on, slot -1 being its result: a void one gets
        // a result operand too, one void slot that every such call of the function shares.
        if (m_VoidResult < 0)
            m_VoidResult = m_Locals.AddTemporary(VoidType());
        node->m_LocalIndex = m_VoidResult;
    }
}

// The copy of one s32 into another, used for array indexes. It may answer -1; AnalyseArray reports
// that.
int32_t qscCompilator::FindArrayCopyFunction()
{
    const int32_t s32 = m_TypeCtrl.FindType("s32");
    return m_Functions.FindFunction("OpAssign", Types(s32, s32));
}

// Checks the indexes, then finds the array by the name of its first element, first among the
// locals and then among the globals. The node ends up with the place and type of that first
// element; the indexes are applied when the code runs.
void qscCompilator::AnalyseArray(qscSyntaxNode* node)
{
    const bool twoIndexes = node->m_Children[1] != nullptr;
    // The number of indexes is part of the name: v[1] looks for v_0 and v[1][2] for v_0_0. An
    // array declared with two dimensions is therefore not found with one index, nor the reverse.
    qkString element(node->m_Name.c_str());
    element.Append(twoIndexes ? "_0_0" : "_0");
    const int32_t s32 = m_TypeCtrl.FindType("s32");
    qkString message;
    for (int32_t i = 0; i < 2; ++i)
    {
        qscSyntaxNode* index = node->m_Children[i];
        if (index == nullptr)
            continue;
        Analyse(index);
        if (index->m_Type != s32)
        {
            // The interpreter reads every index as an s32 through its address.
            message.Sprintf("index of array %s must be an s32, not %s", node->m_Name.c_str(),
                            m_TypeCtrl.IsValidType(index->m_Type) ? m_TypeCtrl.GetTypeName(index->m_Type).c_str()
                                                                  : "?");
            Error(message.c_str(), node->m_Line);
            continue;
        }
        // An index that is itself an array element is copied first: an index operand is local or global.
        if (index->m_Kind == qscNODE_NULL)
        {
            // In v[w[i]] the value of w[i] goes to a temporary, which then serves as the index of
            // v. The two index positions keep separate temporaries, since both must hold their
            // values when the element is reached.
            node->m_AuxFunction = FindArrayCopyFunction();
            (i == 0 ? node->m_AuxLocal : node->m_AuxLocal2) = m_Locals.AddTemporary(s32);
            if (node->m_AuxFunction < 0)
                Error("Fonction Assign inconnue", node->m_Line);
        }
    }
    // The element operand designates the first element; the descriptor lies just before it.
    qkString descriptor;
    // Matching the element's name is not enough: a plain variable called v_0 must not pass for the
    // array v. The entry just before it must be an integer constant and must be the one found as
    // array_v. The test local > 0 keeps that entry within the table.
    const int32_t local = m_Locals.FindLocal(element.c_str());
    descriptor.Sprintf("array_%s", node->m_Name.c_str());
    if (local > 0 && m_Locals.Entry(local - 1).m_EntryKind == qscLOCAL_INT_CONST &&
        m_Locals.FindLocal(descriptor.c_str()) == local - 1)
    {
        node->m_LocalIndex = local;
        node->m_IsLocal = true;
        node->m_Type = m_Locals.Entry(local).m_Type;
        return;
    }
    // Globals are searched only when no local has the element's name, so a local v_0 hides a
    // global array v even though it is no array itself.
    const int32_t global = local < 0 ? m_Globals.FindGlobal(element.c_str()) : -1;
    descriptor.Sprintf("qsc_globarray_%s", node->m_Name.c_str());
    if (global > 0 && m_Globals.FindGlobal(descriptor.c_str()) == global - 1)
    {
        node->m_IsLocal = false;
        node->m_GlobalIndex = global;
        node->m_Type = m_Globals.GetType(global);
        return;
    }
    message.Sprintf("Variable tableau %s inconnue", node->m_Name.c_str());
    Error(message.c_str(), node->m_Line);
    node->m_Type = VoidType();
}

void qscCompilator::AnalyseIncrement(qscSyntaxNode* node)
{
    qscSyntaxNode* operand = node->m_Children[0];
    Analyse(operand);
    node->m_Type = VoidType();
    // Constants and results of operators or calls are refused, and so are globals that hold string
    // constants: the increment has to write back to its operand.
    const bool assignable = operand->m_Kind == qscNODE_NULL ||
                            (operand->m_Kind == qscNODE_VARIABLE &&
                             (operand->m_IsLocal || !m_Globals.IsStringConstant(operand->m_GlobalIndex)));
    qkString message;
    if (!assignable)
    {
        message.Sprintf("%s needs a variable or an array element", qscNodeName(node->m_Kind));
        Error(message.c_str(), node->m_Line);
        return;
    }
    if (operand->m_Type == VoidType())
        return; // its name was reported already
    // x++ adds 1 as x += 1 does, with a constant 1 of the first type the operator accepts.
    const char* name = node->m_Kind == qscNODE_ADDONE_UNARY ? "OpAddAssign" : "OpSubAssign";
    const int32_t type = operand->m_Type;
    // For an f32 variable, if no OpAddAssign takes (f32, s32), the second lookup tries (f32, f32)
    // and the constant becomes 1.0f.
    int32_t function = m_Functions.FindFunction(name, Types(type, m_TypeCtrl.FindType("s32")));
    if (function >= 0)
        node->m_AuxLocal = m_Locals.AddIntConst(qkString(), 1);
    else
    {
        function = m_Functions.FindFunction(name, Types(type, m_TypeCtrl.FindType("f32")));
        if (function < 0)
        {
            message.Sprintf("paramètres de %s non valides (vérifier si types identiques)", name);
            Error(message.c_str(), node->m_Line);
            return;
        }
        node->m_AuxLocal = m_Locals.AddFloatConst(qkString(), FloatBits(1.0f));
    }
    node->m_AuxFunction = function;
    node->m_Type = type;
    // In a statement such as x++; nobody reads the old value, so no temporary is made.
    // GenerateIncrement sees the negative m_AuxLocal2 and leaves the copy out.
    if (node->m_ValueUnused)
        return;
    // Used as a value, x++ gives the value x had before.
    const int32_t copy = m_Functions.FindFunction("OpAssign", Types(type, type));
    if (copy < 0)
    {
        Error("Fonction Assign inconnue", node->m_Line);
        return;
    }
    // The node's own place is the temporary, not the variable. With x at 5, y = x++ copies 5 to
    // the temporary, makes x 6 and assigns 5 to y.
    node->m_AuxFunction2 = copy;
    node->m_AuxLocal2 = m_Locals.AddTemporary(type);
    node->m_LocalIndex = node->m_AuxLocal2;
    node->m_IsLocal = true;
}

void qscCompilator::AnalyseCondition(qscSyntaxNode* statement, qscSyntaxNode* condition)
{
    // The jump tests one byte: a condition that is not a plain qkBool is first turned into one, so that the
    // whole value decides (256 is true).
    if (condition == nullptr)
        return;
    const int32_t boolType = m_TypeCtrl.FindType("qkBool");
    const int32_t type = condition->m_Type;
    // A qkBool array element does not take this exit: it is converted like other types, so the
    // jump tests a temporary rather than an element.
    if (type == boolType && condition->m_Kind != qscNODE_NULL)
        return;
    const int32_t convert = m_Functions.FindFunction("OpAssign", Types(boolType, type));
    // Script functions are refused because GenerateConditionJump calls the conversion with the
    // native call instruction. A non-negative m_AuxLocal is what tells it that there is a
    // conversion to call.
    if (convert >= 0 && !m_Functions.IsScriptCall(convert))
    {
        statement->m_AuxFunction = convert;
        statement->m_AuxLocal = m_Locals.AddTemporary(boolType);
        return;
    }
    const int32_t f32 = m_TypeCtrl.FindType("f32");
    // Without an assignment from f32 to qkBool, the condition is compared with 0.0 instead, so 0.5
    // is true. The comparison must return qkBool, because its result goes straight into the
    // temporary that the jump tests. Setting m_AuxLocal2 marks this form for the generation.
    const int32_t compare = type == f32 ? m_Functions.FindFunction("TestNotEqual", Types(f32, f32)) : -1;
    if (compare >= 0 && !m_Functions.IsScriptCall(compare) && m_Functions.GetReturnType(compare) == boolType)
    {
        statement->m_AuxFunction = compare;
        statement->m_AuxLocal2 = m_Locals.AddFloatConst(qkString(), FloatBits(0.0f));
        statement->m_AuxLocal = m_Locals.AddTemporary(boolType);
        return;
    }
    qkString message;
    message.Sprintf("a condition of type %s has no truth value",
                    m_TypeCtrl.IsValidType(type) ? m_TypeCtrl.GetTypeName(type).c_str() : "?");
    Error(message.c_str(), condition->m_Line);
}

// ---------------------------------------------------------------------------------------------------------
// Generation

void qscCompilator::Emit(uint32_t word, const qscSyntaxNode* node)
{
    // Ties the word to its source line. The record lives only for the duration of this call.
    qscEmitNode record;
    record.m_Line = node->m_Line;
    m_Code.Emit(word, &record);
}

// Turns an index into the local table into the slot word of the frame. A negative index means that
// there is no such operand and emits nothing.
void qscCompilator::EmitLocalSlot(int32_t local, const qscSyntaxNode* node)
{
    if (local < 0)
        return;
    const qscLocalEntry& entry = m_Locals.Entry(local);
    qscEmitNode record;
    record.m_Line = node->m_Line;
    record.m_IsLocal = true;
    record.m_IsCall = node->m_Kind == qscNODE_CALL;
    record.m_Type = entry.m_Type;
    // Only the node's own variable is handed to the debugger under the node's name.
    record.m_Name = local == node->m_LocalIndex ? node->m_Name.c_str() : nullptr;
    // Raised for the slot word alone and lowered at once, so that the words after it are not taken
    // for declarations.
    m_Code.SetDeclarationPending(true);
    m_Code.Emit(static_cast<uint32_t>(entry.m_Slot), &record);
    m_Code.SetDeclarationPending(false);
}

// Writes the temporary when analysis made one for this index, otherwise the index's own operand.
// The array node then provides the line.
void qscCompilator::EmitIndex(const qscSyntaxNode* index, int32_t copy, const qscSyntaxNode* array)
{
    if (copy >= 0)
        EmitLocalSlot(copy, array);
    else
        EmitOperand(index);
}

// Writes where a value lives, not the code that computes it, so Generate must have run on the node
// first. A local takes one word and a global two. For v[i] with both local the words are OP_ARRAY,
// the slot of v_0 and the slot of i; a global array has OP_GLOBAL and its index in place of the
// slot.
void qscCompilator::EmitOperand(const qscSyntaxNode* node)
{
    if (node->m_Kind == qscNODE_NULL)
    {
        Emit(OP_ARRAY, node);
        if (node->m_IsLocal)
            EmitLocalSlot(node->m_LocalIndex, node);
        else
        {
            Emit(OP_GLOBAL, node);
            Emit(static_cast<uint32_t>(node->m_GlobalIndex), node);
        }
        EmitIndex(node->m_Children[0], node->m_AuxLocal, node);
        if (node->m_Children[1] != nullptr)
            EmitIndex(node->m_Children[1], node->m_AuxLocal2, node);
        return;
    }
    if (!node->m_IsLocal)
    {
        Emit(OP_GLOBAL, node);
        Emit(static_cast<uint32_t>(node->m_GlobalIndex), node);
        return;
    }
    EmitLocalSlot(node->m_LocalIndex, node);
}

void qscCompilator::GenerateChildren(qscSyntaxNode* node)
{
    for (qscSyntaxNode* child : node->m_Children)
        if (child != nullptr)
            Generate(child);
}

void qscCompilator::GenerateStatementList(qscSyntaxNode* list)
{
    qkVector<qscSyntaxNode*> items;
    CollectList(list, qscNODE_STATEMENT_LIST, items);
    for (qscSyntaxNode* item : items)
        if (item != nullptr)
            Generate(item);
}

// Emits the conditional jump up to, but not including, its target. The caller must emit that word
// next and fill it in once the target is known.
void qscCompilator::GenerateConditionJump(qscSyntaxNode* statement, qscSyntaxNode* condition)
{
    if (statement->m_AuxLocal < 0)
    {
        // Analysis made no conversion: the condition is already a qkBool outside an array, and the
        // jump tests it directly.
        Emit(OP_JUMP_IF_FALSE, statement);
        EmitOperand(condition);
        return;
    }
    Emit(OP_CALL_NATIVE, statement);
    Emit(static_cast<uint32_t>(statement->m_AuxFunction), statement);
    if (statement->m_AuxLocal2 >= 0)
    {
        // TestNotEqual (condition, 0.0): right operand, left operand, result.
        EmitLocalSlot(statement->m_AuxLocal2, statement);
        EmitOperand(condition);
    }
    else
        EmitOperand(condition); // the value; the converted condition is the destination
    EmitLocalSlot(statement->m_AuxLocal, statement);
    Emit(OP_END_ARGS, statement);
    // The jump tests the temporary that the call just filled, not the condition itself.
    Emit(OP_JUMP_IF_FALSE, statement);
    EmitLocalSlot(statement->m_AuxLocal, statement);
}

// Emits the code that computes the indexes. Reading or writing the element is left to the
// instruction that later names it through EmitOperand.
void qscCompilator::GenerateArrayIndexes(qscSyntaxNode* node)
{
    const int32_t copies[2] = {node->m_AuxLocal, node->m_AuxLocal2};
    for (int32_t i = 0; i < 2; ++i)
    {
        qscSyntaxNode* index = node->m_Children[i];
        if (index == nullptr)
            continue;
        // The index is computed before it is copied; the other way round the temporary would
        // receive an old value.
        Generate(index);
        if (copies[i] < 0)
            continue;
        Emit(OP_CALL_NATIVE, node);
        Emit(static_cast<uint32_t>(node->m_AuxFunction), node);
        EmitOperand(index);
        EmitLocalSlot(copies[i], node);
        Emit(OP_END_ARGS, node);
    }
}

void qscCompilator::GenerateAssignment(qscSyntaxNode* node)
{
    const int32_t kind = node->m_Kind;
    // An element as child 0 is not proof of an element target: in x = v[0] and return v[0] it is
    // the value. Only an assignment without a name of its own and with two children writes to an
    // element.
    const bool arrayTarget = kind != qscNODE_RETURN && node->m_Name.IsEmpty() && node->m_ChildCount == 2 &&
                             node->m_Children[0] != nullptr && node->m_Children[0]->m_Kind == qscNODE_NULL;
    const qscSyntaxNode* target = arrayTarget ? node->m_Children[0] : node;
    const qscSyntaxNode* value = arrayTarget ? node->m_Children[1] : node->m_Children[0];
    // Everything the operands need is computed before the call is opened, so no instruction falls
    // inside its operand list.
    GenerateChildren(node);
    const char* name = kind == qscNODE_RETURN ? "OpAssign" : qscNodeName(kind);
    // The lookup is by target type, then value type: x += y with an s32 and an f32 asks for
    // OpAddAssign(s32, f32). A return is a plain OpAssign into the function's result, so a value
    // that does not suit the return type is reported here.
    const int32_t function = m_Functions.FindFunction(name, Types(target->m_Type, value->m_Type));
    if (function < 0)
    {
        Error("Fonction Assign inconnue", node->m_Line);
        return;
    }
    Emit(OP_CALL_NATIVE, node);
    Emit(static_cast<uint32_t>(function), node);
    EmitOperand(value);
    EmitOperand(target);
    Emit(OP_END_ARGS, node);
    if (kind == qscNODE_RETURN)
        Emit(OP_RETURN, node);
}

// Evaluates all arguments from left to right, then writes the call. In f(g(x), h(y)) the calls of
// g and h are complete before that of f begins, and their results wait in temporaries.
void qscCompilator::GenerateCall(qscSyntaxNode* node)
{
    qkVector<qscSyntaxNode*> arguments;
    CollectArguments(node->m_Children[0], arguments);
    for (qscSyntaxNode* argument : arguments)
        Generate(argument);
    const int32_t function = node->m_IntValue;
    // Analysis has already reported this function as an error, so it is only logged here.
    if (function < 0)
    {
        qscLog("Fonction %s inconnue", node->m_Name.c_str());
        return;
    }
    Emit(m_Functions.IsScriptCall(function) ? OP_CALL_SCRIPT : OP_CALL_NATIVE, node);
    Emit(static_cast<uint32_t>(function), node);
    // The operands go from last to first, then the result: f(a, b) gives the call, the function,
    // b, a, the result if there is one, and OP_END_ARGS. Counting down this way also handles a
    // call without arguments.
    for (size_t i = arguments.size(); i-- > 0;)
        EmitOperand(arguments[i]);
    if (node->m_LocalIndex >= 0)
        EmitLocalSlot(node->m_LocalIndex, node);
    Emit(OP_END_ARGS, node);
}

void qscCompilator::GenerateIncrement(qscSyntaxNode* node)
{
    qscSyntaxNode* operand = node->m_Children[0];
    // The operand's code is emitted once even though its place is written up to twice below, so
    // v[i++]++ advances i a single time.
    Generate(operand);
    if (node->m_AuxFunction < 0)
        return;
    // The old value has to be saved before the addition changes the variable; afterwards the
    // temporary would hold the new one.
    if (node->m_AuxLocal2 >= 0)
    {
        Emit(OP_CALL_NATIVE, node);
        Emit(static_cast<uint32_t>(node->m_AuxFunction2), node);
        EmitOperand(operand);
        EmitLocalSlot(node->m_AuxLocal2, node);
        Emit(OP_END_ARGS, node);
    }
    Emit(OP_CALL_NATIVE, node);
    Emit(static_cast<uint32_t>(node->m_AuxFunction), node);
    EmitLocalSlot(node->m_AuxLocal, node);
    EmitOperand(operand);
    Emit(OP_END_ARGS, node);
}

// A branch: the condition and its jump over the then part, which jumps over the else part when there is one.
void qscCompilator::GenerateIfElse(qscSyntaxNode* node)
{
    Generate(node->m_Children[0]);
    GenerateConditionJump(node, node->m_Children[0]);
    // Remembers the position of the target word, not of the jump instruction, because that word is
    // what SetWord overwrites.
    const int32_t skipThen = m_Code.Size();
    Emit(qscJUMP_PLACEHOLDER, node);
    Generate(node->m_Children[1]);
    if (node->m_Children[2] != nullptr)
    {
        Emit(OP_JUMP, node);
        const int32_t skipElse = m_Code.Size();
        Emit(qscJUMP_PLACEHOLDER, node);
        // Set after the jump that ends the then part, so a false condition lands on the else part.
        // If the placeholder is word 103 and the then part fills 104 to 110, the jump takes 111
        // and 112 and word 103 receives 113.
        m_Code.SetWord(skipThen, static_cast<uint32_t>(m_Code.Size()));
        Generate(node->m_Children[2]);
        m_Code.SetWord(skipElse, static_cast<uint32_t>(m_Code.Size()));
    }
    else
        m_Code.SetWord(skipThen, static_cast<uint32_t>(m_Code.Size()));
}

// A loop that tests its condition before each pass and jumps back to it after the body.
void qscCompilator::GenerateWhile(qscSyntaxNode* node)
{
    // Taken before the condition's code, so its calls and conversions run again on each pass. The
    // jump back goes to a known position and needs no placeholder.
    const int32_t start = m_Code.Size();
    Generate(node->m_Children[0]);
    GenerateConditionJump(node, node->m_Children[0]);
    const int32_t exit = m_Code.Size();
    Emit(qscJUMP_PLACEHOLDER, node);
    Generate(node->m_Children[1]);
    Emit(OP_JUMP, node);
    Emit(static_cast<uint32_t>(start), node);
    m_Code.SetWord(exit, static_cast<uint32_t>(m_Code.Size()));
}

// The start, then a loop over the condition, the body and the step.
void qscCompilator::GenerateFor(qscSyntaxNode* node)
{
    Generate(node->m_Children[0]);
    // Taken after the start part, which therefore runs once.
    const int32_t start = m_Code.Size();
    Generate(node->m_Children[1]);
    GenerateConditionJump(node, node->m_Children[1]);
    const int32_t exit = m_Code.Size();
    Emit(qscJUMP_PLACEHOLDER, node);
    // The body is child 3 and the step child 2, so they are generated against the order of the
    // children: the step must run after the body.
    Generate(node->m_Children[3]);
    Generate(node->m_Children[2]);
    Emit(OP_JUMP, node);
    Emit(static_cast<uint32_t>(start), node);
    m_Code.SetWord(exit, static_cast<uint32_t>(m_Code.Size()));
}

// An operator: its operands, then the call of its native function with the operands in reverse order of the
// source (the right one first) and the temporary of its result.
void qscCompilator::GenerateOperator(qscSyntaxNode* node, bool binary)
{
    // Both operands are always computed in full, for qscNODE_AND as well: no jump skips the right
    // one, so its calls and increments take effect whatever the left one gives.
    Generate(node->m_Children[0]);
    if (binary)
        Generate(node->m_Children[1]);
    // For a - b the words are the call, the function, b, a, the temporary and OP_END_ARGS.
    Emit(OP_CALL_NATIVE, node);
    Emit(static_cast<uint32_t>(node->m_IntValue), node);
    if (binary)
        EmitOperand(node->m_Children[1]);
    EmitOperand(node->m_Children[0]);
    EmitLocalSlot(node->m_LocalIndex, node);
    Emit(OP_END_ARGS, node);
}

// Emits the instructions a node needs before its value can be used. Variables and constants emit
// nothing: they fall to the default case, and the instruction that uses them writes their place
// through EmitOperand.
void qscCompilator::Generate(qscSyntaxNode* node)
{
    if (node == nullptr)
        return;
    const int32_t kind = node->m_Kind;
    switch (kind)
    {
    case qscNODE_STATEMENT_LIST:
        GenerateStatementList(node);
        break;
    // The frame description has already reserved the variables, so only items with an initial
    // value produce code here; a bare declarator emits nothing.
    case qscNODE_DECL_LOCAL_VARIABLE:
    case qscNODE_DECL_LOCAL_VARIABLE_LIST: {
        qkVector<qscSyntaxNode*> declarators;
        CollectList(kind == qscNODE_DECL_LOCAL_VARIABLE ? node->m_Children[0] : node, qscNODE_DECL_LOCAL_VARIABLE_LIST,
                    declarators);
        for (qscSyntaxNode* declarator : declarators)
            Generate(declarator);
        break;
    }
    case qscNODE_LIST_ARG: {
        qkVector<qscSyntaxNode*> arguments;
        CollectArguments(node, arguments);
        for (qscSyntaxNode* argument : arguments)
            Generate(argument);
        break;
    }
    case qscNODE_IF_ELSE:
        GenerateIfElse(node);
        break;
    case qscNODE_WHILE:
        GenerateWhile(node);
        break;
    case qscNODE_FOR:
        GenerateFor(node);
        break;
    case qscNODE_RETURN:
        if (node->m_Children[0] == nullptr)
            Emit(OP_RETURN, node);
        else
            GenerateAssignment(node);
        break;
    // Both kinds give the same single instruction.
    case qscNODE_WAIT_TRAME:
    case qscNODE_PARALLEL:
        Emit(OP_WAIT_FRAME, node);
        break;
    case qscNODE_CALL:
        GenerateCall(node);
        break;
    case qscNODE_SUB_UNARY:
    case qscNODE_NOT_UNARY:
        GenerateOperator(node, false);
        break;
    case qscNODE_ADDONE_UNARY:
    case qscNODE_SUBONE_UNARY:
        GenerateIncrement(node);
        break;
    case qscNODE_NULL:
        GenerateArrayIndexes(node);
        break;
    // These kinds have no place inside a function's body. Meeting one is logged and emits nothing.
    case qscNODE_ELEMENT_LIST:
    case qscNODE_FUNCTION:
        qscLog("l'arbre de script est foiré");
        break;
    case qscNODE_LAST:
        qscLog("l'arbre de script est foiré (NODE_NULL)");
        break;
    default:
        if (IsAssignment(kind))
        {
            GenerateAssignment(node);
            break;
        }
        if (IsBinaryOperator(kind))
            GenerateOperator(node, true);
        break;
    }
}
