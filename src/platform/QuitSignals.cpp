// A flag set by the handler, the one thing a signal handler may safely do here.
#include "platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t quitAsked = 0;

void askToQuit(int signalNumber) {
  quitAsked = 1;
  std::signal(signalNumber, SIG_DFL);
}

}  // namespace

void catchQuitSignals() {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    std::signal(signalNumber, askToQuit);
  }
}

bool quitSignalled() { return quitAsked != 0; }
