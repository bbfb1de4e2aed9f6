#include <gtest/gtest.h>

#include "platform/engine/Event.h"

namespace hw {
namespace {

std::vector<std::string> gCalls;
void Free(int v) {
  gCalls.push_back("free" + std::to_string(v));
}

struct Listener {
  std::string name;
  void On(int v) { gCalls.push_back(name + std::to_string(v)); }
};

TEST(Event, RegistrationOrderTwiceAndRemovingTheMostRecent) {
  gCalls.clear();
  Event<int> e;
  Listener a{"a"}, b{"b"};
  e += Bind(&a, &Listener::On);
  e += Free;
  e += Bind(&b, &Listener::On);
  e += Bind(&a, &Listener::On);  // twice: called twice
  e(1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a1", "free1", "b1", "a1"}));

  gCalls.clear();
  e -= Bind(&a, &Listener::On);  // the most recent registration of a goes
  e -= Bind(&b, &Listener::On);
  e -= Bind(&b, &Listener::On);  // not registered any more: nothing
  e(2);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"a2", "free2"}));
  EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, ACallbackMayChangeTheChainWhileItRuns) {
  gCalls.clear();
  Event<int> e;
  Listener late{"late"};
  e.Add({[&](int v) {
           gCalls.push_back("first" + std::to_string(v));
           e += Bind(&late, &Listener::On);  // runs from the next call on
         },
         nullptr, 1});
  e(1);
  e.Clear();
  e(2);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"first1"}));
}

}  // namespace
}  // namespace hw
