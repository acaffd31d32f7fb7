#pragma once
// The store's file layer: SQLite's own, except that the frames a commit adds to the write-ahead
// journal reach the file in one system call, made as the commit's last frame is written, instead
// of two calls per page. On this kind of machine each call costs more than copying the page it
// carries. A commit still returns only after its frames are written, and a frame write that fails
// fails the commit as it did before.
namespace eng::prefs_vfs {

// The name to open the store with; registered on first use.
const char* Name();

// Calls that wrote to a journal file since the process started.
long long JournalWrites();

}  // namespace eng::prefs_vfs
