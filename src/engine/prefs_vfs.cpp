#include "engine/prefs_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace eng::prefs_vfs {
namespace {

// A journal frame is a 24-byte header, then the page. Bytes 4..7 of the header are non-zero only
// in the last frame of a commit.
constexpr int kFrameHeader = 24;
// Larger commits (a long value) go out in pieces of this size; SQLite's own write takes at most
// 128 KB a call.
constexpr size_t kMaxPending = 64 * 1024;

std::atomic<long long> g_journalWrites{0};

struct File {
  sqlite3_file base;  // first: SQLite sees this
  sqlite3_file* real;
  bool journal;
  bool commitFrame;  // the header just written ends a commit: its page is the last write
  sqlite3_int64 start;
  size_t size;  // bytes held in pending
  std::unique_ptr<char[]> pending;  // kMaxPending bytes, made at the first journal write
};

// The real file lives right behind ours, in the same allocation.
constexpr size_t kFileSize = (sizeof(File) + 15) & ~size_t(15);

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

File* F(sqlite3_file* p) { return reinterpret_cast<File*>(p); }
sqlite3_file* R(sqlite3_file* p) { return F(p)->real; }

int Flush(File* f) {
  if (f->size == 0) return SQLITE_OK;
  ++g_journalWrites;
  const int rc = f->real->pMethods->xWrite(f->real, f->pending.get(), static_cast<int>(f->size), f->start);
  f->size = 0;
  return rc;
}

int Close(sqlite3_file* p) {
  File* f = F(p);
  const int flushed = Flush(f);
  const int rc = f->real->pMethods->xClose(f->real);
  f->~File();
  return flushed != SQLITE_OK ? flushed : rc;
}

int Read(sqlite3_file* p, void* buf, int amt, sqlite3_int64 off) {
  if (const int rc = Flush(F(p)); rc != SQLITE_OK) return rc;
  return R(p)->pMethods->xRead(R(p), buf, amt, off);
}

int Write(sqlite3_file* p, const void* buf, int amt, sqlite3_int64 off) {
  File* f = F(p);
  if (!f->journal) return f->real->pMethods->xWrite(f->real, buf, amt, off);
  if (f->size > 0 && (off != f->start + static_cast<sqlite3_int64>(f->size) || f->size + amt > kMaxPending)) {
    if (const int rc = Flush(f); rc != SQLITE_OK) return rc;
  }
  if (static_cast<size_t>(amt) > kMaxPending) return f->real->pMethods->xWrite(f->real, buf, amt, off);
  if (!f->pending) f->pending = std::make_unique<char[]>(kMaxPending);
  if (f->size == 0) f->start = off;
  const char* bytes = static_cast<const char*>(buf);
  std::memcpy(f->pending.get() + f->size, bytes, static_cast<size_t>(amt));
  f->size += static_cast<size_t>(amt);
  const bool last = f->commitFrame;
  f->commitFrame = amt == kFrameHeader && std::memcmp(bytes + 4, "\0\0\0\0", 4) != 0;
  // the commit's last page: everything of the commit is written before SQLite goes on with it
  return last ? Flush(f) : SQLITE_OK;
}

int Truncate(sqlite3_file* p, sqlite3_int64 size) {
  if (const int rc = Flush(F(p)); rc != SQLITE_OK) return rc;
  return R(p)->pMethods->xTruncate(R(p), size);
}

int Sync(sqlite3_file* p, int flags) {
  if (const int rc = Flush(F(p)); rc != SQLITE_OK) return rc;
  return R(p)->pMethods->xSync(R(p), flags);
}

int FileSize(sqlite3_file* p, sqlite3_int64* size) {
  if (const int rc = Flush(F(p)); rc != SQLITE_OK) return rc;
  return R(p)->pMethods->xFileSize(R(p), size);
}

int Lock(sqlite3_file* p, int level) {
  if (const int rc = Flush(F(p)); rc != SQLITE_OK) return rc;
  return R(p)->pMethods->xLock(R(p), level);
}

int Unlock(sqlite3_file* p, int level) {
  if (const int rc = Flush(F(p)); rc != SQLITE_OK) return rc;
  return R(p)->pMethods->xUnlock(R(p), level);
}

int CheckReservedLock(sqlite3_file* p, int* out) { return R(p)->pMethods->xCheckReservedLock(R(p), out); }

int FileControl(sqlite3_file* p, int op, void* arg) {
  if (const int rc = Flush(F(p)); rc != SQLITE_OK) return rc;
  return R(p)->pMethods->xFileControl(R(p), op, arg);
}

int SectorSize(sqlite3_file* p) { return R(p)->pMethods->xSectorSize(R(p)); }
int DeviceCharacteristics(sqlite3_file* p) { return R(p)->pMethods->xDeviceCharacteristics(R(p)); }

// The shared-memory index and memory maps belong to the database file, whose writes are not held.
int ShmMap(sqlite3_file* p, int page, int size, int extend, void volatile** out) {
  if (R(p)->pMethods->iVersion < 2) return SQLITE_IOERR_SHMMAP;
  return R(p)->pMethods->xShmMap(R(p), page, size, extend, out);
}
int ShmLock(sqlite3_file* p, int offset, int n, int flags) {
  if (R(p)->pMethods->iVersion < 2) return SQLITE_IOERR_SHMLOCK;
  return R(p)->pMethods->xShmLock(R(p), offset, n, flags);
}
void ShmBarrier(sqlite3_file* p) {
  if (R(p)->pMethods->iVersion >= 2) R(p)->pMethods->xShmBarrier(R(p));
}
int ShmUnmap(sqlite3_file* p, int deleteFlag) {
  if (R(p)->pMethods->iVersion < 2) return SQLITE_OK;
  return R(p)->pMethods->xShmUnmap(R(p), deleteFlag);
}
int Fetch(sqlite3_file* p, sqlite3_int64 off, int amt, void** out) {
  *out = nullptr;
  if (R(p)->pMethods->iVersion < 3) return SQLITE_OK;
  return R(p)->pMethods->xFetch(R(p), off, amt, out);
}
int Unfetch(sqlite3_file* p, sqlite3_int64 off, void* page) {
  if (R(p)->pMethods->iVersion < 3) return SQLITE_OK;
  return R(p)->pMethods->xUnfetch(R(p), off, page);
}

const sqlite3_io_methods kMethods = {
    3,     Close,     Read,   Write,       Truncate,       Sync,   FileSize,   Lock,  Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    Fetch, Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* p, int flags, int* outFlags) {
  File* f = new (p) File{};
  f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(p) + kFileSize);
  f->journal = (flags & SQLITE_OPEN_WAL) != 0;
  const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
  if (f->real->pMethods == nullptr) {
    f->~File();
    p->pMethods = nullptr;
    return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
  }
  f->base.pMethods = &kMethods;
  return rc;
}

}  // namespace

const char* Name() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_real = sqlite3_vfs_find(nullptr);
    // everything but opening is the default's own, with its own data
    g_vfs = *g_real;
    g_vfs.pNext = nullptr;
    g_vfs.zName = "mergeboard-store";
    g_vfs.szOsFile = static_cast<int>(kFileSize) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    sqlite3_vfs_register(&g_vfs, 0);
  });
  return g_vfs.zName;
}

long long JournalWrites() { return g_journalWrites.load(); }

}  // namespace eng::prefs_vfs
