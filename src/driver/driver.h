// The program: banner, command line, configuration files, then the phases in
// their fixed order. Returns the exit status.
#pragma once

namespace varno {

int runProgram(int argc, char** argv);

}  // namespace varno
