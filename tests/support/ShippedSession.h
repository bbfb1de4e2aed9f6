#pragma once
// A session on the shipped content with an in-memory store, for tests that start level scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"

namespace hw::test {

inline std::unique_ptr<GameSession> ShippedSession() {
  GameOptions options;
  options.persistent = false;
  options.echoLog = false;
  std::vector<std::string> errors;
  auto session = GameSession::Create(options, errors);
  EXPECT_TRUE(session) << (errors.empty() ? "" : errors.front());
  return session;
}

}  // namespace hw::test
