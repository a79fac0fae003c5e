// A test that runs in a fresh, empty folder of its own: the working folder for
// the test's length, removed with everything in it afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

class WorkingFolderTest : public ::testing::Test {
 protected:
  explicit WorkingFolderTest(const char* prefix) : prefix_(prefix) {}

  void SetUp() override {
    previous_ = std::filesystem::current_path();
    dir_ = MakeTempDir(prefix_);
    ASSERT_FALSE(dir_.empty());
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path previous_;
  std::filesystem::path dir_;

 private:
  const char* prefix_;
};
