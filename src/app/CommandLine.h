#pragma once

namespace hw {

// The `haulwright` command line (see --help): the game window, a headless run, `run` (the
// scenario runner), `check` (validates the content) and `prefs` (the preference store).
// Returns the process exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace hw
