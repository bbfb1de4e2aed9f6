#pragma once
#include <cstdio>
#include <string>

#include "platform/services/Services.h"

namespace hw {

// The analytics sink on disk: one JSON object per line, appended to a file (analytics.jsonl in
// the data directory), flushed after every event so that a crash loses none. Members, in this
// order, compact, UTF-8 (invalid bytes become U+FFFD):
//
//   {"type":"progression","status":"start","label1":"Level_3","label2":"Building_House","score":0}
//   {"type":"design","name":"Upgrade_Truck","value":2.0}
//
// "status" is "start" or "complete"; "value" is the float's shortest decimal, null when it is
// not finite. A file that cannot be opened or written costs one log line (again only after it
// has worked in between); the event is dropped, the game goes on, and the next event retries.
class FileAnalytics : public Analytics {
 public:
  FileAnalytics(std::string path, Log& log);
  ~FileAnalytics() override;
  FileAnalytics(const FileAnalytics&) = delete;
  FileAnalytics& operator=(const FileAnalytics&) = delete;

  // Analytics
  void Progression(ProgressionStatus status, const std::string& label1, const std::string& label2,
                   int score) override;
  void Design(const std::string& name, float value) override;

  const std::string& Path() const { return path_; }

 private:
  void Append(const std::string& line);
  void Report(const std::string& what, int error);

  std::string path_;
  Log& log_;
  std::FILE* file_ = nullptr;
  bool reported_ = false;  // a failure has been logged and nothing has worked since
};

}  // namespace hw
