// The file steps of core/file_steps.h on Windows.
#include "platform/core/file_steps.h"

#include <set>
#include <vector>

#include <aclapi.h>

#include "paths.h"

namespace {
constexpr int kNameTries = 100;
// A fresh file's name: the path, a dot, 12 hexadecimal digits, ".tmp".
const char kDigits[] = "0123456789abcdef";
constexpr size_t kNameDigits = 12;

// Exactly what CreateFileBeside names its files after base ("Money.dat.").
bool IsLeftoverName(const std::wstring& name, const std::wstring& base) {
  const std::wstring end = L".tmp";
  if (name.size() != base.size() + kNameDigits + end.size() || name.compare(0, base.size(), base) != 0 ||
      name.compare(name.size() - end.size(), end.size(), end) != 0)
    return false;
  for (size_t i = base.size(); i < base.size() + kNameDigits; ++i)
    if (!((name[i] >= L'0' && name[i] <= L'9') || (name[i] >= L'a' && name[i] <= L'f'))) return false;
  return true;
}

// Whether the file's owner is this user (or the owner this program gives
// its new files, such as the Administrators group when elevated).
bool OwnedByMe(const std::wstring& path) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR described = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                            nullptr, nullptr, &described) != ERROR_SUCCESS)
    return false;
  bool mine = false;
  HANDLE token = nullptr;
  if (owner && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
      DWORD size = 0;
      GetTokenInformation(token, kind, nullptr, 0, &size);
      std::vector<BYTE> info(size);
      if (size == 0 || !GetTokenInformation(token, kind, info.data(), size, &size)) continue;
      const PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid
                                         : reinterpret_cast<TOKEN_OWNER*>(info.data())->Owner;
      mine = mine || EqualSid(owner, sid);
    }
    CloseHandle(token);
  }
  LocalFree(described);
  return mine;
}
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Folder locks are mutexes, which must be released, not only closed, or a
// copy waiting for one waits until this program ends.
std::set<HANDLE> held_locks;

HANDLE Handle(FileHandle h) { return reinterpret_cast<HANDLE>(h); }
FileHandle Wrap(HANDLE h) {
  return h == nullptr || h == INVALID_HANDLE_VALUE ? kNoHandle : reinterpret_cast<FileHandle>(h);
}

// splitmix64 over the process id, a counter and the time: names differ
// between copies and between calls; CREATE_NEW settles the rare clash.
uint64_t NameNumber() {
  static uint64_t counter = 0;
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  LARGE_INTEGER ticks;
  QueryPerformanceCounter(&ticks);
  uint64_t z = uint64_t(GetCurrentProcessId()) << 32 ^ ++counter * 0x9E3779B97F4A7C15ull ^
               ((uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime) ^ uint64_t(ticks.QuadPart);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::wstring FullFolderOf(const std::string& path) {
  std::wstring wide = WidePath(path);
  const size_t slash = wide.find_last_of(L"\\/");
  wide = slash == std::wstring::npos ? L"." : wide.substr(0, slash + 1);
  const DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return wide;
  std::wstring full(n, L'\0');
  const DWORD used = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  full.resize(used < n ? used : 0);
  return full;
}
}  // namespace

FileKind KindOfFile(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (wide.empty()) return FileKind::kMissing;
  // Opened for its attributes only, links followed, folders allowed.
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileKind::kMissing
                                                                          : FileKind::kOther;
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool plain = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
                     !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(h);
  return plain ? FileKind::kRegular : FileKind::kOther;
}

int HostReadPlainFile(const std::string& path, unsigned char* bytes, int size) {
  if (KindOfFile(path) != FileKind::kRegular) return -1;
  HANDLE h = OpenPlainW(WidePath(path), GENERIC_READ, kShareAll);
  if (h == INVALID_HANDLE_VALUE) return -1;
  int got = 0;
  while (got < size) {
    DWORD n = 0;
    if (!ReadFile(h, bytes + got, DWORD(size - got), &n, nullptr) || n == 0) break;
    got += int(n);
  }
  CloseHandle(h);
  return got;
}

std::string FinalTarget(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return path;
  // A link: the system follows the chain for us.
  HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_CANT_RESOLVE_FILENAME ? std::string() : path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED);
  if (n >= final.size()) {
    final.resize(n + 1);
    n = GetFinalPathNameByHandleW(h, final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED);
  }
  CloseHandle(h);
  if (n == 0 || n >= final.size()) return path;
  final.resize(n);
  return Utf8Path(final);
}

FileHandle CreateFileBeside(const std::string& path, std::string& made) {
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = path + ".";
    for (uint64_t n = NameNumber(), i = 0; i < kNameDigits; ++i, n >>= 4) name += kDigits[n & 15];
    name += ".tmp";
    // CREATE_NEW: made here, or not at all; nothing by that name is opened.
    HANDLE h = CreateFileW(WidePath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS) continue;
      return kNoHandle;
    }
    made = name;
    return Wrap(h);
  }
  return kNoHandle;
}

void RemoveLeftoversBeside(const std::string& path) {
  const std::wstring wide = WidePath(path);
  if (wide.empty()) return;
  const size_t slash = wide.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : wide.substr(0, slash + 1);
  const std::wstring base = (slash == std::wstring::npos ? wide : wide.substr(slash + 1)) + L".";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((folder + base + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    // Only a plain file of ours: never a link, a folder, or another user's.
    if (!IsLeftoverName(name, base) ||
        (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
      continue;
    const std::wstring at = folder + name;
    if (OwnedByMe(at)) DeleteFileW(at.c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

bool WriteAndSync(FileHandle file, const unsigned char* bytes, int size) {
  HANDLE h = Handle(file);
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) return false;
  int done = 0;
  while (done < size) {
    DWORD n = 0;
    if (!WriteFile(h, bytes + done, DWORD(size - done), &n, nullptr) || n == 0) return false;
    done += int(n);
  }
  return SetEndOfFile(h) && FlushFileBuffers(h);
}

bool CloseFileHandle(FileHandle handle) {
  if (handle == kNoHandle) return false;
  HANDLE h = Handle(handle);
  if (held_locks.erase(h)) ReleaseMutex(h);
  return CloseHandle(h) != 0;
}

void RemoveFile(const std::string& path) { DeleteFileW(WidePath(path).c_str()); }

bool RenameOver(const std::string& from, const std::string& to) {
  // Write-through: the call returns once the new name is on the disk.
  return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// RenameOver has already waited for the folder's entry to be written.
bool SyncFolderOf(const std::string&) { return true; }

FileHandle OpenPlainFileForWriting(const std::string& path) {
  return Wrap(OpenPlainW(WidePath(path), GENERIC_WRITE, kShareAll));
}

FileHandle OpenFileToRecord(const std::string& path, bool& made) {
  made = false;
  const std::wstring wide = WidePath(path);
  if (wide.empty()) return kNoHandle;
  // Links followed by the system; others may read the file while it grows.
  HANDLE h = OpenPlainW(wide, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
  if (h != INVALID_HANDLE_VALUE) return Wrap(h);
  if (KindOfFile(path) != FileKind::kMissing) return kNoHandle;
  // CREATE_NEW: made here, or not at all; a link to nothing is not followed.
  h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  made = h != INVALID_HANDLE_VALUE;
  return Wrap(h);
}

int ReadFileStart(FileHandle file, unsigned char* bytes, int size) {
  HANDLE h = Handle(file);
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN)) return 0;
  int got = 0;
  while (got < size) {
    DWORD n = 0;
    if (!ReadFile(h, bytes + got, DWORD(size - got), &n, nullptr) || n == 0) break;
    got += int(n);
  }
  return got;
}

bool IsSameFile(FileHandle file, const std::string& path) {
  // One file: the same volume's serial number and the same file index on it.
  HANDLE named = CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a, b;
  const bool same = GetFileInformationByHandle(Handle(file), &a) && GetFileInformationByHandle(named, &b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                    a.nFileIndexLow == b.nFileIndexLow;
  CloseHandle(named);
  return same;
}

bool EmptyFile(FileHandle file) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(Handle(file), start, nullptr, FILE_BEGIN) && SetEndOfFile(Handle(file));
}

bool AppendToFile(FileHandle file, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    DWORD n = 0;
    const DWORD part = DWORD(size - done > (1u << 30) ? 1u << 30 : size - done);
    if (!WriteFile(Handle(file), bytes + done, part, &n, nullptr) || n == 0) return false;
    done += n;
  }
  return true;
}

FileHandle LockFolderOf(const std::string& path, int wait_ms) {
  // A mutex named after the folder's full path (in any letter case), seen
  // by every session on the machine where the system allows it.
  std::wstring folder = FullFolderOf(path);
  if (!folder.empty()) CharLowerBuffW(folder.data(), DWORD(folder.size()));
  uint64_t hash = 1469598103934665603ull;
  for (wchar_t c : folder) hash = (hash ^ uint64_t(c)) * 1099511628211ull;
  wchar_t name[64];
  HANDLE mutex = nullptr;
  for (const wchar_t* space : {L"Global", L"Local"}) {
    swprintf(name, 64, L"%ls\\vermina-money-folder-%016llx", space, (unsigned long long)hash);
    mutex = CreateMutexW(nullptr, FALSE, name);
    if (mutex) break;
  }
  if (!mutex) return kNoHandle;
  const DWORD waited = WaitForSingleObject(mutex, DWORD(wait_ms < 0 ? 0 : wait_ms));
  // Abandoned: the copy that held it ended without letting go; it is ours now.
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    return kNoHandle;
  }
  held_locks.insert(mutex);
  return Wrap(mutex);
}
