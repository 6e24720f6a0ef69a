// The signals that ask the game to end are caught and only noted, so it leaves by its own way
// out; a second one ends it at once.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/QuitSignals.h"

namespace {

TEST(QuitSignals, EachIsNotedAndASecondEndsTheProgram) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      catchQuitSignals();
      const bool before = quitSignalled();
      raise(signalNumber);
      const bool after = quitSignalled();
      if (before || !after) {
        _exit(1);
      }
      raise(signalNumber);
      _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signalNumber);
  }
}

}  // namespace
