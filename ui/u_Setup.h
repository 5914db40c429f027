#pragma once
// The settings dialog f_setup: the sample-line strip, the boxes CAM1 to CAM12 for flags 1
// to 12, and "存盘", which stores the boxes into the flags and the settings file. The boxes
// are tied to the flags by their names: a box named "CAM" followed by n shows and sets
// flag n. Each activation refreshes the boxes from the flags; only the save reads them.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "core/survey.h"
#include "ui/form_window.h"

class Tf_setup : public morvane::ui::FormWindow {
public:
    // Created hidden, with the boxes in their design states. The main window shows it with
    // showAndActivate(); create it without a parent, so that the main window may come in
    // front of it.
    explicit Tf_setup(morvane::Survey& survey, QWidget* parent = nullptr);

    void FormActivate();  // the refresh
    void BitBtn1Click();  // the save

    QLabel* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    morvane::Survey& survey_;
    // Whether the window that held the focus before this dialog was a modal box (the error
    // box of a failed save): coming back from it is no change of form, so no refresh.
    bool cameFromModalBox_ = false;
};
