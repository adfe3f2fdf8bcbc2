// vhRunProgram: runs a built program in a folder of a test's own and gives its exit code and what it printed.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

struct vhRunResult
{
    int m_Exit = -1000; // -1000 when the program could not start or did not exit by itself
    std::string m_Output;
    std::string m_Errors;
};

// Runs args[0] with the arguments from the folder `work`, standard input not a terminal; its standard output
// and error go to stdout.txt and stderr.txt in `capture`, are read back and removed.
inline vhRunResult vhRunProgram(std::vector<std::string> args, const std::filesystem::path& work,
                                const std::filesystem::path& capture)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::filesystem::path outputPath = capture / "stdout.txt";
    const std::filesystem::path errorPath = capture / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    pid_t pid = 0;
    vhRunResult run;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.m_Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    auto take = [](const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        file.close();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return text;
    };
    run.m_Output = take(outputPath);
    run.m_Errors = take(errorPath);
    return run;
}
