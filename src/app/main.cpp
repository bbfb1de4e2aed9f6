/*
 * Passes the arguments to RunCommandLine and returns its result as the exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  return hw::RunCommandLine(argc, argv);
}
