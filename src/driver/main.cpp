#include "driver/driver.h"

int main(int argc, char** argv) { return varno::runProgram(argc, argv); }
