#pragma once
#include <memory>
#include <string>

namespace hw {

class AssetType;
class Fields;

// A shared data asset (value object, event, record, list, clip, sprite): one in-memory instance
// per asset for the whole run, owned by the Game and shared by every scene. Its designer-set
// fields come from content/assets.json; its run-time state (a value, listeners) lives on.
//
// Concrete asset classes put HW_ASSET(ClassName) in their body and HW_DEFINE_ASSET(ClassName)
// in their .cpp.
class Asset {
 public:
  Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  virtual ~Asset() = default;

  virtual const AssetType& Type() const = 0;
  virtual void Reflect(Fields& fields);
  // Called once after every asset of the run is loaded and its references are resolved.
  virtual void OnLoaded() {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

class AssetType {
 public:
  using Factory = std::unique_ptr<Asset> (*)();
  const char* name;
  Factory create;
};

template <class T>
AssetType MakeAssetType(const char* name) {
  AssetType t{};
  t.name = name;
  if constexpr (!std::is_abstract_v<T>)
    t.create = []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); };
  return t;
}

}  // namespace hw

#define HW_ASSET(T)                              \
 public:                                         \
  static const ::hw::AssetType& StaticType();    \
  const ::hw::AssetType& Type() const override { \
    return StaticType();                         \
  }                                              \
                                                 \
 private:

#define HW_DEFINE_ASSET(T)                                          \
  const ::hw::AssetType& T::StaticType() {                          \
    static const ::hw::AssetType type = ::hw::MakeAssetType<T>(#T); \
    return type;                                                    \
  }
