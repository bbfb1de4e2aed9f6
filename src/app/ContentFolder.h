#pragma once
#include <string>
#include <vector>

namespace hw {

// Where the executable finds the game's content when --content does not name it: beside
// itself, in the layout the install step makes, which the build tree repeats (the build links
// BUILD/share/haulwright/content to the source tree's content folder):
//
//   PREFIX/bin/haulwright        PREFIX/share/haulwright/content    (installed, a package)
//   BUILD/src/haulwright         BUILD/share/haulwright/content     (a build tree)
//
// The path comes from where the running executable is, never from one compiled into it, so an
// installed or copied game runs wherever its folders are.
namespace ContentFolder {

constexpr const char* kBesideExecutable = "../share/haulwright/content";

// The running executable's path (/proc/self/exe, else `argv0` made absolute); empty if unknown.
std::string Executable(const char* argv0);
// Where the content is looked for, in order (one place today).
std::vector<std::string> Candidates(const char* argv0);
// The first candidate that is a folder; empty when none is.
std::string Find(const char* argv0);
// Why `dir` cannot be the content folder ("DIR: no such content folder", "... (it is a file)");
// empty when it is a folder.
std::string Problem(const std::string& dir);

}  // namespace ContentFolder

}  // namespace hw
