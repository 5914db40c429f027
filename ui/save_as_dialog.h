#pragma once
// "另存为": the save dialog offers the log's folder and name with "_pos.txt", or the folder
// chosen last in this run while the same log stays chosen (the next flight's POS text goes
// beside its own photos); the chosen path is checked and written by the core.
#include <QWidget>

#include <string>
#include <string_view>

#include "core/boxes.h"
#include "core/survey/survey.h"

namespace morvane::ui {

class SaveAsDialog {
public:
    explicit SaveAsDialog(QWidget& parent) : parent_(parent) {}

    // Asks for the path and saves bytes there; a Cancel saves nothing, a refused path says
    // why in a "提示" box. Throws the save's Failure.
    void run(const Survey& survey, std::string_view bytes, Boxes& boxes);

    const std::string& folder() const { return folder_; }  // native bytes, "" until chosen

private:
    QWidget& parent_;
    std::string folder_;
    std::string folderLog_;  // the log that was chosen when folder_ was
};

}  // namespace morvane::ui
