#pragma once
#include "core/GameResourceOf.h"

namespace hw {

// The four stock counters, one per material kind. Not stored: each starts at its default in
// every scene. The truck adds 1 when a piece of the kind appears in its cargo and subtracts 1
// when one is taken out.

class Woods : public UnsavedResource<int> {
  HW_ASSET(Woods)
 public:
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

class Stones : public UnsavedResource<int> {
  HW_ASSET(Stones)
 public:
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

class WoodPlanks : public UnsavedResource<int> {
  HW_ASSET(WoodPlanks)
 public:
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

class Bricks : public UnsavedResource<int> {
  HW_ASSET(Bricks)
 public:
  static int Value();
  static void SetValue(int value);
  static void Register(Listener callback);
  static void UnRegister(const Listener& callback);
};

}  // namespace hw
