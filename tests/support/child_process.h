#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace bingo::testing {

// Runs body in a forked child and waits until the child reports one byte on `ready` (the body
// writes it when the parent may act); gives the child's pid and that byte, or -1 when forking or
// reading failed. The child ends with _exit after body returns.
struct ReadyChild {
  pid_t pid = -1;
  char byte = 0;
};

inline ReadyChild ForkUntilReady(const std::function<void(int ready)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    close(fds[0]);
    body(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  ReadyChild out{child, 0};
  if (read(fds[0], &out.byte, 1) != 1) out.pid = -1;
  close(fds[0]);
  return out;
}

// Kills the child outright and reaps it; gives whether it died of that signal.
inline bool KillChild(pid_t child) {
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status);
}

}  // namespace bingo::testing
