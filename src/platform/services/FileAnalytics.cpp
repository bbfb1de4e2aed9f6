/*
 * Builds one JSON object per event and appends it as a line to a file that is opened on the first
 * event and kept open. Both event methods end in Append, which opens, writes and flushes. A failed
 * write closes the file, so the next event opens it afresh, and Report logs only the first of a
 * run of failures.
 */
#include "platform/services/FileAnalytics.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/services/ShortestDecimal.h"

namespace hw {

namespace {
using Json = nlohmann::ordered_json;
}

FileAnalytics::FileAnalytics(std::string path, Log& log) : path_(std::move(path)), log_(log) {}

FileAnalytics::~FileAnalytics() {
  if (file_) std::fclose(file_);
}

void FileAnalytics::Progression(ProgressionStatus status, const std::string& label1,
                                const std::string& label2, int score) {
  Json event = Json::object();
  event["type"] = "progression";
  event["status"] = status == ProgressionStatus::Start ? "start" : "complete";
  event["label1"] = label1;
  event["label2"] = label2;
  event["score"] = score;
  Append(event.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void FileAnalytics::Design(const std::string& name, float value) {
  Json event = Json::object();
  event["type"] = "design";
  event["name"] = name;
  event["value"] = ShortestDecimal(value);  // dumped as null when not finite
  Append(event.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void FileAnalytics::Append(const std::string& line) {
  if (!file_) {
    // This mode creates a missing file, permits the read below and puts every write at the end.
    file_ = std::fopen(path_.c_str(), "a+");
    if (!file_) return Report("cannot open", errno);
    // A line cut short by an earlier failure is closed first, so every line stays whole.
    bool cutShort = std::fseek(file_, -1, SEEK_END) == 0 && std::fgetc(file_) != '\n';
    // An empty file fails the seek above and so counts as whole. C requires a reposition between
    // reading and writing one stream.
    std::fseek(file_, 0, SEEK_END);
    if (cutShort) std::fputc('\n', file_);
  }
  std::string text = line + "\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
    // Saved first, because fclose may change errno.
    int error = errno;
    std::fclose(file_);
    file_ = nullptr;
    return Report("cannot write to", error);
  }
  reported_ = false;
}

void FileAnalytics::Report(const std::string& what, int error) {
  if (reported_) return;
  reported_ = true;
  log_.Line("analytics: " + what + " " + path_ + " (" + std::strerror(error) +
            "); events are dropped until it works again");
}

}  // namespace hw
