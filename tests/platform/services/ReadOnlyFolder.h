#pragma once
// A directory this process cannot write to, for the life of the object: mode 0555 and, for
// root (whom modes do not stop), the immutable attribute. Usable() is false where neither takes
// (a root without the right to set the attribute, a file system without it): skip the test then.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace hw::test {

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::string dir) : dir_(std::move(dir)) {
    chmod(dir_.c_str(), 0555);
    if (geteuid() == 0) immutable_ = SetImmutable(true);
    const std::string probe = dir_ + "/.probe";
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
      close(fd);
      unlink(probe.c_str());
    } else {
      usable_ = true;
    }
  }
  ~ReadOnlyFolder() {
    if (immutable_) SetImmutable(false);
    chmod(dir_.c_str(), 0755);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool Usable() const { return usable_; }

 private:
  bool SetImmutable(bool on) {
    const int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
  }
  std::string dir_;
  bool immutable_ = false;
  bool usable_ = false;
};

}  // namespace hw::test
