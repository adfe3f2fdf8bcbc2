// vhXvfb: a virtual X server of the test's own on a free display, started and stopped by the test.
#pragma once

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

// Starts Xvfb with -displayfd, so that the server itself picks a free display number and tells it; the
// server is stopped (and waited for) when the object goes. IsInstalled tells a missing Xvfb apart from one
// that failed to start.
class vhXvfb
{
public:
    vhXvfb() = default;
    ~vhXvfb() { Stop(); }
    vhXvfb(const vhXvfb&) = delete;
    vhXvfb& operator=(const vhXvfb&) = delete;

    static bool IsInstalled()
    {
        const char* path = std::getenv("PATH");
        std::string folders = path != nullptr ? path : "/usr/bin:/bin";
        size_t start = 0;
        while (start <= folders.size())
        {
            size_t end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            const std::string candidate = folders.substr(start, end - start) + "/Xvfb";
            if (access(candidate.c_str(), X_OK) == 0)
                return true;
            start = end + 1;
        }
        return false;
    }

    // Starts the server with one screen of the size and depth given ("WxHxD"); the display name (":N") once it
    // is ready, empty when it did not start in time.
    std::string Start(const char* screen = "1024x768x24")
    {
        int fds[2];
        if (pipe(fds) != 0)
            return "";
        m_Pid = fork();
        if (m_Pid == 0)
        {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_Pid < 0)
        {
            close(fds[0]);
            return "";
        }
        // The server writes its display number once it accepts clients; on a loaded machine that can take
        // many seconds, so only a server silent for two minutes (or one that ended) counts as not started.
        std::string number;
        pollfd reader{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&reader, 1, 120000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
        {
            Stop();
            return "";
        }
        return ":" + number;
    }

    void Stop()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGTERM);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
    }

private:
    pid_t m_Pid = -1;
};
