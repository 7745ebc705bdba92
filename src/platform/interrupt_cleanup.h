// What an interrupted run must undo: its temporary and scratch files, and the
// lines it has begun to append to a file. The run registers each while it
// exists; a signal or out-of-memory handler calls undoInterruptedWork(), which
// allocates nothing and uses only calls that are safe in a signal handler.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace varno {

// A file to delete if the run is cut short. Keep the returned slot and release it
// once the file is gone or has become an output. -1 when the registry is full
// (the file is then simply not cleaned up).
int registerTemporaryFile(const std::string& path);
void releaseTemporaryFile(int slot);

// A file being appended to, to be cut back to its old length if the run is cut
// short. The same slot rules apply.
int registerAppend(int fd, off_t oldLength);
void releaseAppend(int slot);

// Deletes the registered files and cuts the registered appends back.
void undoInterruptedWork();

// Holds SIGINT, SIGTERM and SIGHUP back while it lives, so that a file is made
// and registered (or made an output and released) with no interruption between.
class DeferredInterrupts {
 public:
  DeferredInterrupts();
  ~DeferredInterrupts();
  DeferredInterrupts(const DeferredInterrupts&) = delete;
  DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace varno
