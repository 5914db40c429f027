#pragma once
// The modal boxes that a command may open. The window implements them with QMessageBox
// and QFileDialog; the tests script them.
#include <string>

namespace morvane {

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_ICONERROR = 0x10;

class Boxes {
public:
    virtual ~Boxes() = default;
    // A modal message box: text and caption are code page 936 bytes. Returns when the
    // user has closed the box.
    virtual void messageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // The log's file dialog, run to its close: the name that the dialog then holds (the
    // new choice after OK, the last accepted one after Cancel, empty if none), as native
    // path bytes.
    virtual std::string chooseLogFile() = 0;
};

}  // namespace morvane
