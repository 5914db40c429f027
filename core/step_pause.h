#pragma once
// A pause at each step of a long command (the wait message, each progress line), for tests
// only: it makes a command on a few lines last long enough to be watched while it runs.
// Zero, the default, costs one atomic read per step.
#include <chrono>

namespace morvane {

void setStepPause(std::chrono::milliseconds pause);
std::chrono::milliseconds stepPause();
// Sleeps for the pause, if one is set.
void pauseAtStep();

}  // namespace morvane
