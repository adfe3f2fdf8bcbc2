// qkProgramUsage: the command-line shape every program and tool shares: help on request, usage on a wrong line.
#pragma once

// The exit codes every program gives: done, failed (with its message on the error output), or a command line
// it could not take.
enum qkExitCode : int
{
    qkEXIT_DONE = 0,
    qkEXIT_FAILED = 1,
    qkEXIT_USAGE = 2,
};

// A program's name and usage text, and the three answers it gives through them: the usage on standard output
// for a request for help, the usage on the error output for a wrong command line, a failure's message.
class qkProgramUsage
{
public:
    // The usage text begins with "usage: " and ends with a line feed.
    qkProgramUsage(const char* name, const char* usage) : m_Name(name), m_Usage(usage) {}

    // Whether an argument is "--help" or "-h".
    static bool AsksForHelp(int argc, char** argv);

    // Prints the usage on standard output and gives qkEXIT_DONE.
    int Help() const;
    // Prints "<name>: <message>" (when a message is given) and the usage on the error output, and gives
    // qkEXIT_USAGE.
    int Wrong(const char* format = nullptr, ...) const __attribute__((format(printf, 2, 3)));
    // Prints "<name>: <message>" on the error output and gives qkEXIT_FAILED.
    int Fail(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    const char* GetName() const { return m_Name; }
    const char* GetUsage() const { return m_Usage; }

private:
    const char* m_Name;
    const char* m_Usage;
};
