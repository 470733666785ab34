/*
 * Starts a redis-server child and polls it with PING until it answers, exits or runs out of tries.
 * The constructor reports trouble through failure_ instead of throwing, and port_ stays 0 on each
 * of those paths. The destructor ends whatever child is still recorded in pid_.
 */
#include "server/support/redis_process.h"

#include "server/support/free_port.h"

#include <fmt/format.h>
#include <hiredis/hiredis.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <string>
#include <vector>

namespace skidline::testing {

namespace {

bool answersPing(int port) {
    timeval timeout{1, 0};
    redisContext* context = redisConnectWithTimeout("127.0.0.1", port, timeout);
    bool ok = false;
    if (context && !context->err) {
        auto* reply = static_cast<redisReply*>(redisCommand(context, "PING"));
        // PING is answered with a status reply; an error reply has another type and counts as not
        // ready.
        ok = reply && reply->type == REDIS_REPLY_STATUS;
        freeReplyObject(reply);
    }
    if (context) redisFree(context);
    return ok;
}

}  // namespace

RedisProcess::RedisProcess() {
    int port = freePort();
    if (port == 0) {
        failure_ = "no free port";
        return;
    }
    std::string portText = std::to_string(port);
    pid_ = fork();
    if (pid_ == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<const char*> args = {
            "redis-server", "--port", portText.c_str(), "--bind", "127.0.0.1", "--save", "",
            "--appendonly", "no",     "--dir",          "/tmp",   nullptr};
        execvp(args[0], const_cast<char* const*>(args.data()));
        _exit(127);
    }
    if (pid_ < 0) {
        failure_ = "cannot fork";
        return;
    }
    // With connections refused at once, 300 rounds of 10 ms come to about 3 s.
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (answersPing(port)) {
            // Set only after an answer, as running() is judged by port_ alone.
            port_ = port;
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped and its pid may be reused, so the destructor must not
            // signal it.
            pid_ = -1;
            failure_ = WIFEXITED(status) && WEXITSTATUS(status) == 127
                           ? "redis-server is not installed"
                           : "redis-server exited at start";
            return;
        }
        usleep(10000);
    }
    // pid_ is kept here, so the destructor still stops the slow server.
    failure_ = "redis-server did not answer within 3 s";
}

RedisProcess::~RedisProcess() {
    // kill with -1 would signal every process this user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

std::string RedisProcess::address() const {
    return fmt::format("redis://127.0.0.1:{}", port_);
}

bool RedisProcess::flush() {
    timeval timeout{2, 0};
    redisContext* context = redisConnectWithTimeout("127.0.0.1", port_, timeout);
    bool ok = false;
    if (context && !context->err) {
        auto* reply = static_cast<redisReply*>(redisCommand(context, "FLUSHALL"));
        ok = reply && reply->type == REDIS_REPLY_STATUS;
        freeReplyObject(reply);
    }
    if (context) redisFree(context);
    return ok;
}

}  // namespace skidline::testing
