// FuzzLibFuzzerSignals: hands the crash signals, which the core's crash reporter takes at start-up, back to
// libFuzzer, so that a crash or a broken check of a target saves its input as a crash file.
#include <csignal>
#include <initializer_list>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libFuzzer installs its own handlers after this call, but only where no other handler is set.
    for (int signalNumber : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        std::signal(signalNumber, SIG_DFL);
    return 0;
}
