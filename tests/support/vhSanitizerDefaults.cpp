// vhSanitizerDefaults: the address sanitizer's defaults of every test binary built with the sanitizers.
//
// The sanitizer's interceptor of __tls_get_addr records each dynamic TLS block a thread reaches, and its leak
// check walks those records at exit. The GL driver reaches its thread-local data through TLS descriptors,
// whose resolver calls __tls_get_addr with an argument the interceptor misreads: it records a block at a
// made-up address, and the leak check's tracer then faults reading it ("Tracer caught signal 11", the process
// failing after every test passed) whenever the driver's queries run in a process that forks as well. The
// leak check does not need the records: the dynamic TLS blocks are heap blocks reached from the thread's own
// block, and scanned through it. The definition is weak: a binary that gives the sanitizer options of its own
// keeps them.
extern "C" __attribute__((weak)) const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
