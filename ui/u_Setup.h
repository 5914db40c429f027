#pragma once
// The settings dialog f_setup: the sample-line strip, the boxes CAM1 to CAM12 for flags 1
// to 12, and "存盘", which stores the boxes into the flags and the settings file. The boxes
// are tied to the flags by their names: a box named "CAM" followed by n shows and sets
// flag n. Each activation refreshes the boxes from the flags; only the save reads them.
//
// Under the strip, the preview shows what "提取POS" would make of the working text's first
// line with the keyword, with the boxes as they are now; where the log declares the
// keyword's format, each value stands under its column's name, each box's tooltip names the
// column it selects, and a button ticks the position and attitude columns by name.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <optional>
#include <string>

#include "core/pos_preview.h"
#include "core/survey/survey.h"
#include "ui/form_window.h"

class Tf_setup : public morvane::ui::FormWindow {
public:
    // What the preview needs of the main window: the keyword box's text and the working
    // text's first line that begins with it (code page 936).
    struct WorkingLine {
        std::string keyword = "CAM";
        std::optional<std::string> line;
    };
    using WorkingLineSource = std::function<WorkingLine()>;

    // Created hidden, with the boxes in their design states. The main window shows it with
    // showAndActivate(); create it without a parent, so that the main window may come in
    // front of it.
    explicit Tf_setup(morvane::Survey& survey, QWidget* parent = nullptr);

    void FormActivate();  // the refresh
    void BitBtn1Click();  // the save

    // Without a source the preview shows the sample line under the keyword "CAM".
    void setWorkingLineSource(WorkingLineSource source);
    // The preview, the boxes' tooltips and the name button, from the boxes, the source and
    // the log's formats as they are now.
    void refreshPreview();
    // Ticks exactly the boxes of the position and attitude columns that the format holds.
    void bt_ByNameClick();

    const morvane::PosPreview& preview() const { return preview_; }

    QLabel* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QWidget* PreviewPanel = nullptr;  // one cell per value: a "PreviewName" over a "PreviewValue"
    QLabel* PreviewNote = nullptr;    // where the line comes from, and what the button left alone
    QPushButton* bt_ByName = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    void showPreviewCells();

    morvane::Survey& survey_;
    // Whether the window that held the focus before this dialog was a modal box (the error
    // box of a failed save): coming back from it is no change of form, so no refresh.
    bool cameFromModalBox_ = false;
    WorkingLineSource source_;
    morvane::PosPreview preview_;
    std::string byNameNote_;  // code page 936; until the next activation
    bool settingBoxes_ = false;
};
