/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that undoes the interrupted work and exits
 * with 128 plus the signal number, e.g. 130 for SIGINT.
 */
#include "driver/interrupts.h"

#include <unistd.h>

#include <csignal>

#include "platform/interrupt_cleanup.h"

namespace varno {

namespace {

void onInterrupt(int signalNumber) {
  undoInterruptedWork();
  ::_exit(128 + signalNumber);
}

}  // namespace

void installInterruptHandlers() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigfillset(&action.sa_mask);  // one clean-up at a time
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace varno
