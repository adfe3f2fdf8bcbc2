# The linker: LLVM's lld where it is installed (tools/install-deps installs it). It links the sanitizer build's
# large test binaries in about half the time of the GNU linker, with the same line tables for the sanitizers'
# reports.
include_guard(GLOBAL)
find_program(VH_LLD ld.lld)
if(VH_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_link_options(-fuse-ld=lld)
endif()
