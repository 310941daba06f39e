/*
 * Checks prepare_process_conditions inside forked children, so changing the test runner's own
 * streams and signals has no effect. Closed standard streams must come back open read-write on
 * /dev/null, and a write to a pipe with no reader must fail with EPIPE rather than end the
 * process. Each child reports one exit code: the tens digit names the failed check and the units
 * digit the stream.
 */
#include "desktop/src/process_conditions.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs `check` in a forked child (so closing our own standard streams is harmless) and returns
// its exit code.
template <class F>
int in_child(F check) {
  const pid_t pid = fork();
  if (pid == 0) _exit(check());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal reports 100 plus the signal number, so it can never be confused with
  // the check codes 0 to 42.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// The device number and character-device type are compared with /dev/null's, since a descriptor
// carries no path to compare.
bool is_dev_null(int fd) {
  struct stat got {}, null {};
  return fstat(fd, &got) == 0 && stat("/dev/null", &null) == 0 && got.st_rdev == null.st_rdev &&
         S_ISCHR(got.st_mode);
}

TEST(ProcessConditions, ReopensClosedStandardStreamsOnDevNull) {
  struct Case {
    bool close0, close1, close2;
  };
  const Case cases[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true},
                        {true, false, true}};
  for (const Case& c : cases) {
    const int code = in_child([c] {
      if (c.close0) close(0);
      if (c.close1) close(1);
      if (c.close2) close(2);
      quilora::prepare_process_conditions();
      const bool closed[] = {c.close0, c.close1, c.close2};
      for (int fd = 0; fd <= 2; ++fd) {
        // F_GETFD returns -1 only when the descriptor is not open.
        if (fcntl(fd, F_GETFD) == -1) return 10 + fd;
        if (closed[fd] && !is_dev_null(fd)) return 20 + fd;
        if (closed[fd] && (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDWR) return 30 + fd;
      }
      // A file opened afterwards must not take a standard stream's place.
      const int next = open("/dev/null", O_RDONLY);
      // open returns the lowest free descriptor, so a result of 2 or less means a standard slot
      // was still empty.
      return next > 2 ? 0 : 40;
    });
    EXPECT_EQ(code, 0) << c.close0 << c.close1 << c.close2;
  }
}

TEST(ProcessConditions, AWriteToAClosedPipeFailsInsteadOfKilling) {
  const int code = in_child([] {
    quilora::prepare_process_conditions();
    int fds[2];
    if (pipe(fds) != 0) return 1;
    close(fds[0]);
    const ssize_t n = write(fds[1], "x", 1);
    // Had SIGPIPE still killed the child, in_child would return 100 plus that signal's number
    // instead of 0.
    return n == -1 && errno == EPIPE ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
