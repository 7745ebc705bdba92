/*
 * Keeps two fixed tables of slots, one for files to delete and one for descriptors to cut back,
 * which a handler can walk without allocating. A slot is claimed by an atomic compare-exchange on
 * `used`, filled in, and only then marked `ready`. undoInterruptedWork acts only on ready slots,
 * so a half-filled slot is skipped. Release clears `ready` before `used`, so the handler stops
 * acting on a slot before it can be claimed again.
 */
#include "platform/interrupt_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace varno {

namespace {

// Fixed storage: a handler must find everything without allocating. A run has a
// handful of such files at once (three scratch files, one output and its backup).
constexpr int kSlots = 16;

struct TemporarySlot {
  std::atomic<bool> used{false};
  std::atomic<bool> ready{false};
  char path[PATH_MAX];
};

struct AppendSlot {
  std::atomic<bool> used{false};
  std::atomic<bool> ready{false};
  int fd = -1;
  off_t oldLength = 0;
};

TemporarySlot temporaries[kSlots];
AppendSlot appends[kSlots];

template <typename Slot>
int claim(Slot (&slots)[kSlots]) {
  // The first slot whose `used` flips from false to true is taken, so two callers never get the
  // same slot. The result is -1 once all 16 slots are in use.
  for (int i = 0; i < kSlots; ++i) {
    bool expected = false;
    if (slots[i].used.compare_exchange_strong(expected, true)) return i;
  }
  return -1;
}

template <typename Slot>
void release(Slot (&slots)[kSlots], int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots[slot].ready = false;
  slots[slot].used = false;
}

}  // namespace

int registerTemporaryFile(const std::string& path) {
  // The copy below includes the terminating NUL, so a path of PATH_MAX bytes or more would not
  // fit.
  if (path.size() >= PATH_MAX) return -1;
  const int slot = claim(temporaries);
  if (slot < 0) return -1;
  std::memcpy(temporaries[slot].path, path.c_str(), path.size() + 1);
  // Set only after the copy, so a handler never unlinks a partly written path.
  temporaries[slot].ready = true;
  return slot;
}

void releaseTemporaryFile(int slot) { release(temporaries, slot); }

int registerAppend(int fd, off_t oldLength) {
  const int slot = claim(appends);
  if (slot < 0) return -1;
  appends[slot].fd = fd;
  appends[slot].oldLength = oldLength;
  appends[slot].ready = true;
  return slot;
}

void releaseAppend(int slot) { release(appends, slot); }

DeferredInterrupts::DeferredInterrupts() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signalNumber);
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

DeferredInterrupts::~DeferredInterrupts() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void undoInterruptedWork() {
  for (AppendSlot& slot : appends) {
    // The result is dropped because a handler has no way to report it.
    if (slot.ready) [[maybe_unused]] const int ignored = ::ftruncate(slot.fd, slot.oldLength);
  }
  for (TemporarySlot& slot : temporaries) {
    if (slot.ready) ::unlink(slot.path);
  }
}

}  // namespace varno
