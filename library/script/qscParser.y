/* qscParser: the LALR(1) grammar of the script language; each production hands its tree to the compiler. */
%define api.pure full
%define api.prefix {qscyy}
%define parse.error custom
%param {void* scanner}
%parse-param {qscCompilator* compiler}

%code requires {
class qscCompilator;
struct qscSyntaxNode;
}

%union {
    qscSyntaxNode* node;
    const char* text;
    int ival;
    float fval;
}

%code {
#include "qscCompilator.h"
#include "qscScannerSupport.h"
#include "qscSyntaxNode.h"

/* The parser's stack starts at 200 entries and doubles up to 10000. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000
/* The parser's own texts: a full stack is reported in the script language's words. */
#define YY_(text) qscParserText(text)

int qscyylex(QSCYYSTYPE* value, void* scanner);
static void qscyyerror(void* scanner, qscCompilator* compiler, const char* message);
}

%token TOKEN_ERROR 258
%token TOKEN_IF 259 TOKEN_ELSE 260 TOKEN_WHILE 261 TOKEN_FOR 262
%token TOKEN_EXTERN 263 TOKEN_INCLUDE 264 TOKEN_RETURN 265 TOKEN_WAIT_TRAME 266 TOKEN_PARALLEL 267
%token TOKEN_ADD_ASSIGN 268 TOKEN_SUB_ASSIGN 269 TOKEN_MUL_ASSIGN 270 TOKEN_DIV_ASSIGN 271
%token TOKEN_AND_OP 272 TOKEN_OR_OP 273 TOKEN_ADDONE_UNARYOP 274 TOKEN_SUBONE_UNARYOP 275
%token TOKEN_EQUAL_TEST 276 TOKEN_NOTEQUAL_TEST 277 TOKEN_SUPEQUAL_TEST 278 TOKEN_INFEQUAL_TEST 279
%token TOKEN_OPERATOR 280
%token <text> TOKEN_IDENTIFIER 281 TOKEN_STRING 282
%token <ival> TOKEN_ENTIER 283
%token <fval> TOKEN_FLOAT 284

%type <text> var_type glob_var_name local_var_name func_name defined_variable variable defined_function
%type <ival> const_u32
%type <node> function statement statement_list statement_list_non_vide compound_statement
%type <node> expression_statement if_statement iteration_statement return_statement wait_statement
%type <node> parallel_statement list_local_var_statement list_local_var_decl local_var_decl option_expression
%type <node> function_expression liste_argument liste_argument_non_vide expression assignement_expression
%type <node> logical_or_expression logical_and_expression equality_expression relational_expression
%type <node> additive_expression multiplicative_expression unary_expression primary_expression array_ref chaine

%start program

%%

program
    : element_list
    ;

element_list
    : element_list element
    | %empty
    ;

element
    : list_glob_var
    | extern_glob_var
    | function { compiler->AddFunction($1, compiler->GetLine()); }
    | extern_function
    | include_file
    | error ';' { compiler->Error("Syntaxe element inconnue", compiler->GetLine()); compiler->ClearPending(); }
    ;

list_glob_var
    : var_type list_glob_var_decl ';' { compiler->ProcessGlobalDeclarations($1, false, compiler->GetLine()); }
    ;

list_glob_var_decl
    : list_glob_var_decl ',' glob_var_decl
    | glob_var_decl
    ;

glob_var_decl
    : glob_var_name { compiler->AddPendingGlobal($1, 0, 0); }
    | glob_var_name '=' const_f32 { compiler->AddPendingGlobal($1, 0, 0); }
    | glob_var_name '=' const_u32 { compiler->AddPendingGlobal($1, 0, 0); }
    | glob_var_name '[' const_u32 ']' '[' const_u32 ']' { compiler->AddPendingGlobal($1, $3, $6); }
    | glob_var_name '[' const_u32 ']' { compiler->AddPendingGlobal($1, $3, 1); }
    ;

extern_glob_var
    : TOKEN_EXTERN var_type list_glob_var_decl ';' { compiler->ProcessGlobalDeclarations($2, true, compiler->GetLine()); }
    ;

include_file
    : TOKEN_INCLUDE TOKEN_STRING { compiler->IncludeFile($2); }
    ;

extern_function
    : TOKEN_EXTERN var_type func_name '(' liste_decl_argument ')' ';' { compiler->DeclareExternFunction($3, $2); }
    ;

liste_decl_argument
    : %empty
    | liste_decl_argument_non_vide
    ;

liste_decl_argument_non_vide
    : decl_argument
    | liste_decl_argument_non_vide ',' decl_argument
    ;

decl_argument
    : var_type { compiler->AddPendingParameter($1, nullptr); }
    | var_type local_var_name { compiler->AddPendingParameter($1, nullptr); }
    ;

function
    : var_type func_name '(' liste_decl_param ')' compound_statement { $$ = compiler->DefineFunction($2, $1, $6); }
    ;

liste_decl_param
    : %empty
    | liste_decl_param_non_vide
    ;

liste_decl_param_non_vide
    : decl_param
    | liste_decl_param_non_vide ',' decl_param
    ;

decl_param
    : var_type local_var_name { compiler->AddPendingParameter($1, $2); }
    ;

statement
    : expression_statement
    | list_local_var_statement
    | compound_statement
    | iteration_statement
    | if_statement
    | return_statement
    | wait_statement
    | parallel_statement
    | error ';' { compiler->Error("Syntaxe statement inconnue", compiler->GetLine()); $$ = compiler->MakeNode(qscNODE_ERROR); }
    ;

statement_list
    : statement_list_non_vide
    | %empty { $$ = nullptr; }
    ;

statement_list_non_vide
    : statement_list_non_vide statement { $$ = compiler->MakeNode(qscNODE_STATEMENT_LIST, $1, $2); }
    | statement { $$ = compiler->MakeNode(qscNODE_STATEMENT_LIST, nullptr, $1); }
    ;

compound_statement
    : '{' statement_list '}' { $$ = $2; }
    ;

expression_statement
    : ';' { $$ = nullptr; }
    | expression ';' { $$ = compiler->MarkValueUnused($1); }
    ;

if_statement
    : TOKEN_IF '(' expression ')' statement TOKEN_ELSE statement { $$ = compiler->MakeNode(qscNODE_IF_ELSE, $3, $5, $7); }
    | TOKEN_IF '(' expression ')' statement { $$ = compiler->MakeNode(qscNODE_IF_ELSE, $3, $5); }
    ;

iteration_statement
    : TOKEN_WHILE '(' expression ')' statement { $$ = compiler->MakeNode(qscNODE_WHILE, $3, $5); }
    | TOKEN_FOR '(' option_expression ';' expression ';' option_expression ')' statement
        { $$ = compiler->MakeFor(compiler->MarkValueUnused($3), $5, compiler->MarkValueUnused($7), $9); }
    ;

return_statement
    : TOKEN_RETURN expression ';' { $$ = compiler->MakeNode(qscNODE_RETURN, $2); }
    | TOKEN_RETURN ';' { $$ = compiler->MakeNode(qscNODE_RETURN); }
    ;

wait_statement
    : TOKEN_WAIT_TRAME '(' ')' ';' { $$ = compiler->MakeNode(qscNODE_WAIT_TRAME); }
    ;

parallel_statement
    : TOKEN_PARALLEL '(' function_expression ')' ';' { $$ = compiler->MakeNode(qscNODE_PARALLEL, $3); }
    ;

list_local_var_statement
    : var_type list_local_var_decl ';' { $$ = compiler->MakeNamedNode(qscNODE_DECL_LOCAL_VARIABLE, $1, $2); }
    ;

list_local_var_decl
    : list_local_var_decl ',' local_var_decl { $$ = compiler->MakeNode(qscNODE_DECL_LOCAL_VARIABLE_LIST, $1, $3); }
    | local_var_decl { $$ = compiler->MakeNode(qscNODE_DECL_LOCAL_VARIABLE_LIST, nullptr, $1); }
    ;

local_var_decl
    : local_var_name { $$ = compiler->MakeDeclarator($1, 0, 0); }
    | local_var_name '=' '-' primary_expression { $$ = compiler->MakeNegatedInitializer($1, $4); }
    | local_var_name '=' expression { $$ = compiler->MakeInitializer($1, $3); }
    | local_var_name '[' const_u32 ']' '[' const_u32 ']' { $$ = compiler->MakeDeclarator($1, $3, $6); }
    | local_var_name '[' const_u32 ']' { $$ = compiler->MakeDeclarator($1, $3, 0); }
    ;

option_expression
    : %empty { $$ = nullptr; }
    | expression
    ;

function_expression
    : defined_function '(' liste_argument ')' { $$ = compiler->MakeNamedNode(qscNODE_CALL, $1, $3); }
    ;

liste_argument
    : %empty { $$ = nullptr; }
    | liste_argument_non_vide
    ;

liste_argument_non_vide
    : assignement_expression
    | liste_argument_non_vide ',' assignement_expression { $$ = compiler->MakeNode(qscNODE_LIST_ARG, $1, $3); }
    ;

expression
    : assignement_expression
    ;

assignement_expression
    : logical_or_expression
    | variable '=' assignement_expression { $$ = compiler->MakeNamedNode(qscNODE_ASSIGN, $1, $3); }
    | array_ref '=' assignement_expression { $$ = compiler->MakeNode(qscNODE_ASSIGN, $1, $3); }
    | defined_variable TOKEN_ADD_ASSIGN assignement_expression { $$ = compiler->MakeNamedNode(qscNODE_ADD_ASSIGN, $1, $3); }
    | array_ref TOKEN_ADD_ASSIGN assignement_expression { $$ = compiler->MakeNode(qscNODE_ADD_ASSIGN, $1, $3); }
    | defined_variable TOKEN_SUB_ASSIGN assignement_expression { $$ = compiler->MakeNamedNode(qscNODE_SUB_ASSIGN, $1, $3); }
    | defined_variable TOKEN_MUL_ASSIGN assignement_expression { $$ = compiler->MakeNamedNode(qscNODE_MUL_ASSIGN, $1, $3); }
    | defined_variable TOKEN_DIV_ASSIGN assignement_expression { $$ = compiler->MakeNamedNode(qscNODE_DIV_ASSIGN, $1, $3); }
    ;

logical_or_expression
    : logical_and_expression
    | logical_or_expression TOKEN_OR_OP logical_and_expression { $$ = compiler->MakeNode(qscNODE_OR, $1, $3); }
    ;

logical_and_expression
    : equality_expression
    | logical_and_expression TOKEN_AND_OP equality_expression { $$ = compiler->MakeNode(qscNODE_AND, $1, $3); }
    ;

equality_expression
    : relational_expression
    | equality_expression TOKEN_EQUAL_TEST relational_expression { $$ = compiler->MakeNode(qscNODE_TEST_EQUAL, $1, $3); }
    | equality_expression TOKEN_NOTEQUAL_TEST relational_expression { $$ = compiler->MakeNode(qscNODE_TEST_NOT_EQUAL, $1, $3); }
    ;

relational_expression
    : additive_expression
    | relational_expression '>' additive_expression { $$ = compiler->MakeNode(qscNODE_TEST_SUP_STRICT, $1, $3); }
    | relational_expression '<' additive_expression { $$ = compiler->MakeNode(qscNODE_TEST_INF_STRICT, $1, $3); }
    | relational_expression TOKEN_SUPEQUAL_TEST additive_expression { $$ = compiler->MakeNode(qscNODE_TEST_SUP_EQUAL, $1, $3); }
    | relational_expression TOKEN_INFEQUAL_TEST additive_expression { $$ = compiler->MakeNode(qscNODE_TEST_INF_EQUAL, $1, $3); }
    ;

additive_expression
    : multiplicative_expression
    | additive_expression '+' multiplicative_expression { $$ = compiler->MakeNode(qscNODE_ADD, $1, $3); }
    | additive_expression '-' multiplicative_expression { $$ = compiler->MakeNode(qscNODE_SUB, $1, $3); }
    ;

multiplicative_expression
    : unary_expression
    | multiplicative_expression '*' unary_expression { $$ = compiler->MakeNode(qscNODE_MUL, $1, $3); }
    | multiplicative_expression '/' unary_expression { $$ = compiler->MakeNode(qscNODE_DIV, $1, $3); }
    ;

unary_expression
    : primary_expression
    | '+' primary_expression { $$ = $2; }
    | '-' primary_expression { $$ = compiler->MakeNode(qscNODE_SUB_UNARY, $2); }
    | primary_expression TOKEN_ADDONE_UNARYOP { $$ = compiler->MakeNode(qscNODE_ADDONE_UNARY, $1); }
    | primary_expression TOKEN_SUBONE_UNARYOP { $$ = compiler->MakeNode(qscNODE_SUBONE_UNARY, $1); }
    | '!' primary_expression { $$ = compiler->MakeNode(qscNODE_NOT_UNARY, $2); }
    ;

primary_expression
    : defined_variable { $$ = compiler->MakeNamedNode(qscNODE_VARIABLE, $1); }
    | TOKEN_ENTIER { $$ = compiler->MakeIntConst($1); }
    | TOKEN_FLOAT { $$ = compiler->MakeFloatConst($1); }
    | array_ref
    | '(' expression ')' { $$ = $2; }
    | function_expression
    | chaine
    ;

array_ref
    : defined_variable '[' expression ']' '[' expression ']' { $$ = compiler->MakeNamedNode(qscNODE_NULL, $1, $3, $6); }
    | defined_variable '[' expression ']' { $$ = compiler->MakeNamedNode(qscNODE_NULL, $1, $3); }
    ;

var_type : TOKEN_IDENTIFIER ;
glob_var_name : TOKEN_IDENTIFIER ;
local_var_name : TOKEN_IDENTIFIER ;
func_name : TOKEN_IDENTIFIER ;
defined_variable : TOKEN_IDENTIFIER ;
variable : TOKEN_IDENTIFIER ;
defined_function : TOKEN_IDENTIFIER ;

chaine
    : TOKEN_STRING { $$ = compiler->MakeStringConst($1); }
    ;

const_u32
    : TOKEN_ENTIER
    ;

const_f32
    : TOKEN_FLOAT
    ;

%%

static void qscyyerror(void*, qscCompilator* compiler, const char* message)
{
    compiler->Error(message, compiler->GetLine());
}

/* "parse error", then the tokens that could have come when there are fewer than five. */
static int yyreport_syntax_error(const yypcontext_t* context, void*, qscCompilator* compiler)
{
    yysymbol_kind_t expected[5];
    const int count = yypcontext_expected_tokens(context, expected, 5);
    qkString message("parse error");
    for (int i = 0; i < count && count < 5; ++i)
    {
        message.Append(i == 0 ? ", expecting `" : " or `");
        message.Append(expected[i] == YYSYMBOL_YYEOF ? "$end" : yysymbol_name(expected[i]));
        message.Append("'");
    }
    compiler->Error(message.c_str(), compiler->GetLine());
    return 0;
}

void qscParseTokens(qscCompilator* compiler, void* scanner)
{
    qscyyparse(scanner, compiler);
}
