/*
 * Works out the content folder from the running executable's path: Find takes the first of the
 * Candidates built on Executable for which Problem returns an empty string.
 */
#include "app/ContentFolder.h"

#include <filesystem>
#include <system_error>

namespace hw::ContentFolder {

namespace fs = std::filesystem;

std::string Executable(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self.string();
  // A name without a slash was looked up through PATH, so making it absolute against the working
  // directory would give a wrong path.
  if (!argv0 || !*argv0 || std::string(argv0).find('/') == std::string::npos) return "";
  self = fs::absolute(argv0, ec);
  return ec ? "" : self.lexically_normal().string();
}

std::vector<std::string> Candidates(const char* argv0) {
  const std::string exe = Executable(argv0);
  if (exe.empty()) return {};
  // Purely textual: /opt/hw/bin/haulwright gives /opt/hw/bin/../share/haulwright/content, then
  // /opt/hw/share/haulwright/content.
  return {(fs::path(exe).parent_path() / kBesideExecutable).lexically_normal().string()};
}

std::string Find(const char* argv0) {
  for (const std::string& dir : Candidates(argv0))
    if (Problem(dir).empty()) return dir;
  return "";
}

std::string Problem(const std::string& dir) {
  std::error_code ec;
  // With the error code a failed lookup counts as no folder instead of throwing.
  if (fs::is_directory(dir, ec)) return "";
  return dir + ": no such content folder" + (fs::exists(dir, ec) ? " (it is a file)" : "");
}

}  // namespace hw::ContentFolder
