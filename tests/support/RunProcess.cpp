/*
 * Runs a program in a forked child with standard output and error on pipes, standard input on
 * /dev/null, and the given environment changes, working folder and file access. It reads both
 * pipes with poll until each closes, kills the child once the limit passes, and reaps it with
 * wait4 for its exit status and CPU time.
 */
#include "tests/support/RunProcess.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/capability.h>
#include <csignal>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qvtest {

namespace {

// Takes the capabilities that override permission bits out of the bounding set, so that the
// program executed next does not get them back as root's programs otherwise do.
bool GiveUpFileAccessOverride() {
    if (::geteuid() != 0) return true;
    return ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
           ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

// Becomes the user, groups and all.
bool BecomeUser(uid_t uid, gid_t gid) {
    // The groups and the group ID go first, since after setuid the process may no longer change
    // them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                         const std::string& workingDirectory, FileAccess access,
                         std::chrono::milliseconds limit) {
    // Looked up before the fork: the password database is no thing for a forked child to read.
    uid_t userUid = 0;
    gid_t userGid = 0;
    if (access == FileAccess::AsNobody) {
        if (const passwd* nobody = ::getpwnam("nobody")) {
            userUid = nobody->pw_uid;
            userGid = nobody->pw_gid;
        }
    } else if (access == FileAccess::AsUnlistedUser) {
        // Counts up from 54321 to the first UID with no password entry, and uses the same number
        // as the GID.
        userUid = 54321;
        while (::getpwuid(userUid)) ++userUid;
        userGid = userUid;
    }
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        int devnull = ::open("/dev/null", O_RDONLY);
        if (devnull >= 0) ::dup2(devnull, 0);
        for (const auto& [name, value] : env) {
            // An empty value removes the variable instead of setting it to empty.
            if (value.empty()) ::unsetenv(name.c_str());
            else ::setenv(name.c_str(), value.c_str(), 1);
        }
        // Each failed step before exec ends the child with its own status: 126 for the folder, 125
        // for the access, 127 for execv.
        if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ::_exit(126);
        if (access == FileAccess::BoundByPermissions && !GiveUpFileAccessOverride()) ::_exit(125);
        // Without a nobody entry the UID stays 0, and the child exits rather than run as root.
        if ((access == FileAccess::AsNobody || access == FileAccess::AsUnlistedUser) &&
            (userUid == 0 || !BecomeUser(userUid, userGid)))
            ::_exit(125);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    ProcessResult result;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool killed = false;
    while (open > 0) {
        int timeout = -1;
        // A limit of zero or less, or a child already killed, lets poll wait with no timeout.
        if (limit > std::chrono::milliseconds::zero() && !killed) {
            // Rounded up so that 0.4 ms left waits 1 ms instead of polling with 0.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                ::kill(pid, SIGKILL);  // its pipes close as it ends
                killed = true;
            } else {
                timeout = static_cast<int>(left.count());
            }
        }
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            // A closed pipe reports POLLHUP, and its read then returns 0, which closes it and
            // counts it off.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) (i == 0 ? result.output : result.errors).append(buf, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // A kill or any death by signal gives -1; a normal exit with 3 gives 3.
    result.status = WIFEXITED(status) && !killed ? WEXITSTATUS(status) : -1;
    auto time = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
    result.cpuTime = time(usage.ru_utime) + time(usage.ru_stime);
    return result;
}

}  // namespace qvtest
