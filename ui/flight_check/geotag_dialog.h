#pragma once
// 写入照片…: the folder for the copies, then what would be written and skipped (the dry run)
// with 写入 / 取消, and the summary at the end. Every dialog runs through runModal, so tests
// answer them.
#include <QDialog>
#include <QString>

#include <optional>

#include "core/geotag/copy_runner.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace morvane::ui {

// The folder chosen for the copies (native path), starting in folder; nullopt when cancelled.
std::optional<std::string> askCopiesFolder(QWidget* parent, const QString& folder);

// Copies into a folder, or the photos themselves (with the journal that 撤销写入 undoes).
class GeotagModeDialog : public QDialog {
public:
    // accuracySource: where GPSHPositioningError comes from (accuracyCaption).
    explicit GeotagModeDialog(QWidget* parent = nullptr, const QString& accuracySource = {});
    bool inPlace() const;

    QRadioButton* Copies = nullptr;
    QRadioButton* InPlace = nullptr;
    QLabel* Accuracy = nullptr;
};

// folder empty: in place.
class GeotagPreview : public QDialog {
public:
    GeotagPreview(const geotag::CopyRun& plan, const std::string& folder, QWidget* parent = nullptr);

    QLabel* Heading = nullptr;
    QPlainTextEdit* List = nullptr;
    QPushButton* bt_Write = nullptr;
};

// One line per photo: what is written (or would be), or why not.
QString outcomeLines(const geotag::CopyRun& run, bool dryRun);

// The summary box's text after the writing (folder empty: in place).
QString geotagSummary(const geotag::CopyRun& run, const std::string& folder);

// The box's text after 撤销写入: each photo restored (written) or left alone (its reason).
QString undoSummary(const geotag::CopyRun& run);

}  // namespace morvane::ui
