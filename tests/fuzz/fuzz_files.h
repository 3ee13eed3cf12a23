// A fresh headless platform and a scratch folder for one fuzz input.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/headless/controls.h"
#include "platform/window.h"

// Per-input platform and files: construction resets the headless backend and starts the platform;
// destruction stops it and restores the working folder if EnterFolder ran.
class FuzzSession {
 public:
  FuzzSession() {
    // Created once per process and shared by every session, so writing a name again replaces the
    // last input's file.
    static const std::filesystem::path folder = MakeFolder();
    folder_ = folder;
    HeadlessReset();
    StartPlatform();
    TargetBackBuffer(-2);
  }
  ~FuzzSession() {
    StopPlatform();
    if (entered_) std::filesystem::current_path(old_);
  }
  std::string Write(const char* name, const uint8_t* data, size_t size) {
    std::string path = (folder_ / name).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      // Empty input still leaves an empty file, as "wb" truncates; if fopen fails, the path comes
      // back with no file.
      if (size) std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
    return path;
  }
  void EnterFolder() {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    entered_ = true;
  }

 private:
  static std::filesystem::path MakeFolder() {
    auto base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                    : std::filesystem::temp_directory_path();
    auto folder = base / ("vermina-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::filesystem::path folder_, old_;
  bool entered_ = false;
};
