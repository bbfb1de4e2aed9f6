#pragma once
// The content loader's own: what one file's build carries between its passes, and the helpers
// that its source files (ContentLoader, ContentAssets, ContentObjects, ContentReferences) share.
// Not for use outside them.
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"

namespace hw {

// One file being built: where its objects go, what its messages start with, and what is left
// to resolve once all its objects exist.
struct ContentLoader::Build {
  Scene& scene;
  std::string file;
  std::string templateName;  // building a template: references stay inside it
  std::vector<std::string>& errors;
  PendingFields pending;
  GameObject* root = nullptr;  // a template's root
  std::vector<GameObject*> tops;
  bool assets = false;  // asset fields: no scene objects to refer to

  Build(Scene& s, std::string f, std::string t, std::vector<std::string>& e)
      : scene(s), file(std::move(f)), templateName(std::move(t)), errors(e) {}
  void Error(const std::string& at, const std::string& problem) {
    errors.push_back(file + ": " + (at.empty() ? "" : at + ": ") + problem);
  }
};

// Marks one build (a scene, a template, the assets) as under way. The outermost one of a
// nesting starts a new count of created objects and forgets the templates that failed in the
// previous one; `label` joins the chain that the object limit's message names.
class ContentLoader::BuildScope {
 public:
  BuildScope(ContentLoader& loader, std::string label) : loader_(loader) {
    if (loader_.chain_.empty()) {
      loader_.created_ = 0;
      loader_.overLimit_ = false;
      loader_.failedTemplates_.clear();
    }
    loader_.chain_.push_back(std::move(label));
  }
  ~BuildScope() { loader_.chain_.pop_back(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;

 private:
  ContentLoader& loader_;
};

namespace content {

// A name usable as a file name: no separators, no control characters, not "." or "..".
bool SafeName(const std::string& name);
std::vector<std::string> SplitPath(const std::string& path);
// Every object under `level` matching parts[i..], stopping at two.
void Match(const std::vector<Transform*>& level, const std::vector<std::string>& parts, size_t i,
           std::vector<GameObject*>& out);
// A template used many times reports its problems once.
void DropRepeats(std::vector<std::string>& errors, size_t from);
// The names (without ".json") of the regular .json files of a folder, sorted.
std::vector<std::string> JsonFilesIn(const std::string& dir);

}  // namespace content
}  // namespace hw
