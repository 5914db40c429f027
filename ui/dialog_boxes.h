#pragma once
// The boxes the commands open: the application's message box, and the file-open dialog
// OpenDialog1, which keeps the name of its last accepted choice as TOpenDialog.FileName
// does: it offers that name again and still holds it after a Cancel.
#include <QFileDialog>

#include <string>

#include "core/boxes.h"

namespace morvane::ui {

class DialogBoxes : public Boxes {
public:
    // Sets the dialog up for choosing a log: every file listed, one file, any typed name.
    explicit DialogBoxes(QFileDialog& openDialog);

    void messageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    std::string chooseLogFile() override;

private:
    QFileDialog& openDialog_;
    std::string fileName_;  // the last accepted choice, native bytes
};

}  // namespace morvane::ui
