#pragma once

// Test programs linked together. Where the build links the test programs of
// an area into one executable (cmake/Components.cmake, SELVO_MERGE_TESTS),
// each former program keeps its CTest entry, which runs the executable with
// `--selvo_program=<name>`: only the tests defined in that program's sources
// run, as if it were still a program of its own.

#include <initializer_list>
#include <string>

namespace selvo::testing {

// Registers a program's test sources (paths from the checkout's root); the
// generated source of each merged executable calls it at start-up.
bool addTestProgram(const char* name, std::initializer_list<const char*> sources);

// Takes `--selvo_program=<name>` out of the arguments; empty when absent.
std::string takeTestProgram(int& argc, char** argv);

// Narrows the tests to run (after InitGoogleTest) to those of `program`. False,
// with a message, when the program is unknown or none of its tests is found.
bool keepTestProgram(const std::string& program);

// After a fatal signal (a crash, an abort) the program writes the test that
// ran and the calls it was in to standard error, then dies of the signal as
// before. The mains call it once the tests are parsed.
void reportCrashes();

// The end of a test program's main, once all it made is gone: returns `code`.
// On Windows it ends the process there, output flushed, without the
// libraries' detach (as the host does): with MinGW a worker thread that ended
// may have left the runtime's key lock taken, and the detach then waits on it
// for ever.
int endTestProgram(int code);

}  // namespace selvo::testing
