#pragma once
// The About box F_About: the product's name, version, date and a contact line, and "OK",
// which hides the box. It reads nothing of the program's state.
#include <QLabel>
#include <QPushButton>

#include "ui/form_window.h"

class TF_About : public morvane::ui::FormWindow {
public:
    // Created hidden. The main window shows it with showAndActivate(); create it without a
    // parent, so that the main window may come in front of it.
    explicit TF_About(QWidget* parent = nullptr);

    void Button1Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    bool event(QEvent* e) override;
};
