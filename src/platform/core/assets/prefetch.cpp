#include "prefetch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/backend.h"
#include "platform/core/draw/images.h"
#include "platform/folders.h"
#include "read_file.h"

namespace {
// Enough for every asset of the game several times over; a folder holding
// more than this is left to the loads themselves.
constexpr size_t kMostFiles = 64;
constexpr uint64_t kMostBytes = uint64_t(128) << 20;  // made ahead, in all
// The game's pictures are at most a screen large; a bigger one is left to
// its load, so that a close asked for during start-up never waits on a
// long decode here.
constexpr uint64_t kMostPicturePixels = 1024 * 1024;


enum class State { kWaiting, kMaking, kDone, kTaken };

struct Entry {
  bool picture = false;
  std::string name;  // the file's name in gazou/ or music/
  State state = State::kWaiting;
  std::vector<uint8_t> bytes;
  Decoded result = Decoded::kBroken;
  DecodedImage image;
  PreparedSound sound;
};

std::mutex lock;
std::condition_variable changed;
std::vector<Entry> entries;
// Set once the loads are over (or the game is closing): what is not begun
// by then is never begun.
std::atomic<bool> stopping{false};

// Joined wherever it goes away, at exit() too: a std::thread destroyed
// while joinable aborts the process.
struct Worker {
  std::thread thread;
  void Join() {
    stopping = true;
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) return thread.detach();
    thread.join();
  }
  ~Worker() { Join(); }
} worker;

void MakeAll() {
  uint64_t made = 0;
  for (size_t i = 0;; ++i) {
    std::string path;
    bool picture;
    {
      std::lock_guard<std::mutex> hold(lock);
      while (i < entries.size() && entries[i].state != State::kWaiting) ++i;
      if (i >= entries.size() || made > kMostBytes || stopping) break;
      entries[i].state = State::kMaking;
      picture = entries[i].picture;
      path = AssetFolder() + (picture ? "gazou/" : "music/") + entries[i].name;
    }
    std::vector<uint8_t> bytes;
    DecodedImage image;
    PreparedSound sound;
    Decoded result = Decoded::kBroken;
    bool read = ReadRegularFile(path.c_str(), picture ? kMaxPictureFileBytes : kMaxSoundFileBytes, bytes) ==
                FileRead::kOk;
    if (read && picture && PngHeaderPixels(bytes) > kMostPicturePixels) read = false, bytes = {};
    if (read && picture)
      result = DecodePng(bytes.data(), bytes.size(), image, [] { return !stopping.load(); });
    // Cut short: nothing to offer a load.
    if (stopping) read = false, bytes = {}, image = {};
    if (read && !picture) sound = PrepareSound(bytes.data(), bytes.size(), BackendAudioRate());
    made += bytes.size() + image.rgba.size() * 4 + sound.samples.size() * 2;
    std::lock_guard<std::mutex> hold(lock);
    Entry& e = entries[i];
    e.state = State::kDone;
    if (read) {
      e.bytes = std::move(bytes);
      e.result = result;
      e.image = std::move(image);
      e.sound = std::move(sound);
    }
    changed.notify_all();
  }
  std::lock_guard<std::mutex> hold(lock);
  // What was not begun is left to the loads.
  for (Entry& e : entries)
    if (e.state == State::kWaiting) e.state = State::kTaken;
  changed.notify_all();
}

void List(const std::string& folder, const char* extension, bool picture) {
  std::error_code error;
  std::filesystem::directory_iterator it(AssetFolder() + folder, error), end;
  const size_t first = entries.size();
  for (; !error && it != end && entries.size() < kMostFiles; it.increment(error)) {
    const std::filesystem::path name = it->path().filename();
    // Plain names only: the game's own are, and they convert to a narrow
    // string on every system (elsewhere that conversion can throw).
    bool plain = true;
    for (auto c : name.native()) plain = plain && static_cast<unsigned long>(c) < 128;
    if (!plain || name.extension() != extension) continue;
    Entry entry;
    entry.picture = picture;
    entry.name = name.string();
    entries.push_back(std::move(entry));
  }
  // In name order, whatever order the folder gives.
  std::sort(entries.begin() + std::ptrdiff_t(first), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

// The part of a name after its last folder separator, either kind.
std::string BaseName(const char* path) {
  const std::string name = path ? path : "";
  const size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The entry made ahead for this file from these bytes, marked taken, or
// nullptr. Waits while it is being made; one not begun is left to the load.
Entry* Take(std::unique_lock<std::mutex>& hold, bool picture, const char* path,
            const std::vector<uint8_t>& bytes) {
  const std::string name = BaseName(path);
  auto entry = std::find_if(entries.begin(), entries.end(),
                            [&](const Entry& e) { return e.picture == picture && e.name == name; });
  if (entry == entries.end()) return nullptr;
  if (entry->state == State::kWaiting) entry->state = State::kTaken;
  changed.wait(hold, [&] { return entry->state != State::kMaking; });
  if (entry->state != State::kDone) return nullptr;
  entry->state = State::kTaken;
  const bool same = entry->bytes == bytes;
  entry->bytes = {};
  if (same) return &*entry;
  entry->image = {};
  entry->sound = {};
  return nullptr;
}
}  // namespace


void StartPrefetch() {
  StopPrefetch();
  // Pictures first: the game loads them first.
  List("gazou", ".png", true);
  List("music", ".mp3", false);
  stopping = false;
  if (!entries.empty()) worker.thread = std::thread(MakeAll);
}

bool TakePrefetchedPicture(const char* path, const std::vector<uint8_t>& bytes, Decoded& result,
                           DecodedImage& image) {
  std::unique_lock<std::mutex> hold(lock);
  Entry* entry = Take(hold, true, path, bytes);
  if (!entry) return false;
  result = entry->result;
  image = std::move(entry->image);
  entry->image = {};
  return true;
}

bool TakePrefetchedSound(const char* path, const std::vector<uint8_t>& bytes, PreparedSound& sound) {
  std::unique_lock<std::mutex> hold(lock);
  Entry* entry = Take(hold, false, path, bytes);
  if (!entry) return false;
  sound = std::move(entry->sound);
  entry->sound = {};
  return true;
}

void StopPrefetch() {
  worker.Join();
  const bool had_entries = !entries.empty();
  entries.clear();
  entries.shrink_to_fit();
#if defined(__GLIBC__)
  // What was made of files the game never loaded goes back to the system,
  // not into the allocator's free lists for good.
  if (had_entries) malloc_trim(0);
#else
  (void)had_entries;
#endif
}
