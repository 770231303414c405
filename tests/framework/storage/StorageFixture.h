/*
 * Gives each storage test a fresh data folder, known keys and a memory-backed preference store,
 * and takes the folder and keys away afterwards so that no state passes between tests.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "framework/storage/SecurityKeys.h"
#include "runtime/prefs/DataDir.h"
#include "runtime/prefs/PlayerPrefs.h"
#include "runtime/res/ResManager.h"

namespace xq::framework::storagetest {

// A private data folder, an in-memory plain store and the tests' own keys.
class StorageTest : public ::testing::Test {
 protected:
  // Sizes matter: 16 bytes each for the AES key and iv, 8 each for DES.
  static constexpr const char* kAesKey = "test-aes-key-16b";
  static constexpr const char* kAesIv = "test-aes-iv-16by";
  static constexpr const char* kDesKey = "tdeskey8";
  static constexpr const char* kDesIv = "tdesiv-8";

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "xq_storage_XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable buffer.
    dir_ = ::mkdtemp(tmpl.data());
    runtime::SetDataDir(dir_);
    ResetSecurityKeys();
    AESKey::Set(AESKey::DEFAULT_NAME, {kAesKey, kAesIv});
    DESKey::Set(DESKey::DEFAULT_NAME, {kDesKey, kDesIv});
  }
  void TearDown() override {
    ResetSecurityKeys();
    runtime::ClearDataDir();
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing.
    std::filesystem::remove_all(dir_, ec);
  }

  const std::filesystem::path& dir() const { return dir_; }
  runtime::MemoryPrefsStore& plain() { return prefs_.store(); }

 private:
  std::filesystem::path dir_;
  runtime::ScopedMemoryPrefs prefs_;
};

}  // namespace xq::framework::storagetest
