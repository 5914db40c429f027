#pragma once
// The window's process keeps to one malloc arena (glibc). The log read's helper threads each
// allocate the parts they read in an arena of their own, and the worker frees them there; each
// arena then holds on to tens of megabytes that only its own thread could use again, which in
// a window that reads one long log after another added some 250 MB to the peak of a read of
// 1.5 million lines (bench/README.md). Called first in main, before any thread starts.
namespace morvane::ui {

void shareOneMallocArena();

}  // namespace morvane::ui
