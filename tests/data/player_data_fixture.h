#pragma once

#include <gtest/gtest.h>

#include "data/local_data_tool.h"
#include "engine/encrypted_preferences.h"
#include "engine/sqlite_preferences.h"
#include "foundation/log_output.h"
#include "tests/support/temp_dir.h"

namespace bingo::data::testing {

// Fresh plain and encrypted stores in a temporary folder, bound as the player data's stores.
class PlayerDataTest : public ::testing::Test {
 protected:
  PlayerDataTest() : plain(dir / "prefs.db"), secure(dir / "secure.db", dir / "secure.key") {
    LocalDataTool::Bind(&plain, &secure);
    foundation::LogOutput::startCapture();
  }
  ~PlayerDataTest() override {
    LocalDataTool::Bind(nullptr, nullptr);
    foundation::LogOutput::toStandardError();
  }

  bingo::testing::TempDir dir;
  engine::SqlitePreferences plain;
  engine::EncryptedPreferences secure;
};

}  // namespace bingo::data::testing
