// vhProgramCopy: puts a copy of a built program into a folder of a test's own, as an installation lays it out.
#pragma once

#include <filesystem>
#include <system_error>

// The programs find their data beside their real folder (links resolved), so a test that gives a program a
// data folder of its own places a copy of the program, not a link to it, in the folder beside that data.
// The copy keeps the program's permissions; its shared libraries are found as the built program finds them.
inline bool vhCopyProgram(const std::filesystem::path& program, const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error &&
           std::filesystem::copy_file(program, folder / program.filename(),
                                      std::filesystem::copy_options::overwrite_existing, error) &&
           !error;
}
