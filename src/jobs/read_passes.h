#pragma once
// How many times the readers read what they copy, so that a dirty contact
// shows as reads that differ.

// A save is small and is all a player has: a bit that floats half the time
// escapes ten identical reads in fewer than 1 in 500 runs, two in 1 in 4.
constexpr int kSaveReads = 10;

// A dump: a second read unless a loaded DAT vouches for the first.
constexpr int kAutoPasses = 0;
constexpr int kMaxDumpPasses = 16;
