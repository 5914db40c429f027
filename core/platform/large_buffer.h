#pragma once
// Room for a text of many megabytes in one reservation, so that it never grows by copying.
// A reservation is address space only: its pages cost memory once they are written.
#include <cstddef>
#include <string>

namespace morvane {

// Reserves room for at least size bytes in s; where it is large, asks the system for huge
// pages, which take one page fault per 2 MiB instead of one per 4 KiB. When the system
// refuses that much address space, s is left as it is and grows as it must.
void reserveLarge(std::string& s, size_t size);

// Gives back a reservation that the text did not need: afterwards the capacity is close to
// the size, so that a text of a few lines does not hold the room that was made for a log.
void releaseUnusedReserve(std::string& s);

}  // namespace morvane
