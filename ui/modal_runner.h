#pragma once
// Every modal box and dialog of the program runs through runModal. Tests install an
// answerer in its place, which reads the dialog as built and answers it, so that no test
// waits on a modal loop.
#include <functional>

class QDialog;

namespace morvane::ui {

// Runs the dialog modally for the whole application and returns its result.
int runModal(QDialog& dialog);

// Test seam: while set, runModal hands each dialog to the answerer instead of running it,
// and returns the answerer's result as the user's answer. An empty function restores the
// modal loop.
using ModalAnswerer = std::function<int(QDialog&)>;
void setModalAnswerer(ModalAnswerer answerer);

}  // namespace morvane::ui
