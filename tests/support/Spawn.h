#pragma once
// Runs a program the way a tester's shell would, without a shell: the executable tests start
// `haulwright` through this.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#ifndef HW_EXE
#error "a test that starts the executable belongs to hw_exe_tests: add it to HW_EXE_TESTS"
#endif

extern char** environ;

namespace hw::test {

// Where the program's output goes and what its environment holds. Standard input is always
// /dev/null.
struct SpawnOptions {
  std::string stdoutPath;                // empty: thrown away
  std::string stderrPath;                // empty: thrown away
  std::vector<std::string> environment;  // "NAME=value", in place of this process's NAME
};

// Runs `argv` (argv[0] is the program's path) and waits for it. Returns its exit code, 128 + the
// signal when a signal ended it, or -1 when it could not be started.
inline int Spawn(std::vector<std::string> argv, const SpawnOptions& options) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  std::vector<std::string> added = options.environment;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const std::string& mine : added) {
      const size_t name = mine.find('=') + 1;
      if (entry.compare(0, name, mine, 0, name) == 0) replaced = true;
    }
    if (!replaced) env.push_back(*e);
  }
  for (std::string& e : added) env.push_back(e.data());
  env.push_back(nullptr);

  auto output = [](const std::string& path) { return path.empty() ? "/dev/null" : path.c_str(); };
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output(options.stdoutPath),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, output(options.stderrPath),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int code = -1;
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  return code;
}

// The same with standard output thrown away and standard error written to `stderrPath`.
inline int Spawn(std::vector<std::string> argv, const std::string& stderrPath) {
  return Spawn(std::move(argv), SpawnOptions{"", stderrPath, {}});
}

}  // namespace hw::test
