// A run stopped by SIGINT, SIGTERM or SIGHUP deletes its temporary and scratch
// files, cuts an append back, and ends with status 128 + the signal number. Each
// output is then as it was or wholly new: outputs are only ever replaced by a
// rename, which a signal cannot split.
#pragma once

namespace varno {

void installInterruptHandlers();

}  // namespace varno
