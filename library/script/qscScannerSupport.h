// qscScannerSupport: what the generated scanner and parser share with the compiler.
#pragma once

#include <cstdint>

class qscCompilator;

// Thrown by the scanner's fatal-error routine and caught around the parse, so that a scanner failure ends
// the parse and never the process.
struct qscScannerAbort
{
    const char* m_Message;
};
[[noreturn]] void qscScannerFatal(const char* message);

// The skipped region after "#if"; false when the text ended before "#endif" (reported).
bool qscSkipIfRegion(qscCompilator* compiler, void* scanner);
// atoi and atof as the language converts its literals, limited to the s32 range.
int qscScanInteger(const char* text);
float qscScanFloat(const char* text);
// Tokenizes and parses the text (which ends with two zero bytes, size counting them); false when the scan
// could not start or a scanner failure ended it.
bool qscScanText(qscCompilator* compiler, char* buffer, uint32_t size);
// The parse over a scanner made by qscScanText.
void qscParseTokens(qscCompilator* compiler, void* scanner);
// The parser's texts in the script language's words: a full stack is "parser stack overflow".
const char* qscParserText(const char* text);
