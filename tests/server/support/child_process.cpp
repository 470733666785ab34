/*
 * Runs other programs with fork and execv, and polls waitpid for their exit codes. One helper does
 * every start; the callers differ only in whether stdout goes to /dev/null or into a pipe. The
 * pipe is read to its end before the wait, so a child with much to say never blocks on a full
 * pipe.
 */
#include "server/support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <thread>

namespace skidline::testing {

namespace {

// A negative outputFd sends stdout to /dev/null too.
pid_t startWithOutput(const std::string& program, const std::vector<std::string>& args,
                      int outputFd) {
    std::vector<const char*> argv = {program.c_str()};
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(outputFd >= 0 ? outputFd : null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(program.c_str(), const_cast<char* const*>(argv.data()));
        // Reached only when execv failed. _exit leaves the stdio buffers copied from the test
        // program unflushed, and the parent sees code 127.
        _exit(127);
    }
    return pid;
}

}  // namespace

pid_t startProgram(const std::string& program, const std::vector<std::string>& args) {
    return startWithOutput(program, args, -1);
}

ProgramRun runProgramForOutput(const std::string& program, const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    pid_t pid = startWithOutput(program, args, pipeEnds[1]);
    // While the parent held this write end, the read below would never meet end of file.
    close(pipeEnds[1]);
    ProgramRun run;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        run.output.append(buffer, got);
    close(pipeEnds[0]);
    if (pid > 0) run.exitCode = waitForExit(pid, 30);
    return run;
}

std::optional<int> waitForExit(pid_t pid, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The status is looked at before the clock, so even 0 seconds gives one check.
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
}

std::optional<int> runProgram(const std::string& program, const std::vector<std::string>& args) {
    pid_t pid = startProgram(program, args);
    if (pid < 0) return std::nullopt;
    return waitForExit(pid, 30);
}

}  // namespace skidline::testing
