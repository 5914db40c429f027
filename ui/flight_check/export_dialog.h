#pragma once
// 导出…: the layout of the photogrammetry package, the altitude column, the height datum,
// the coordinate system and whether the angles go in, with the accuracies' source shown;
// then the file dialog. Both run through runModal, so tests answer them.
#include <QDialog>
#include <QString>

#include <optional>

#include "core/check/flight_check.h"
#include "core/survey/survey.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morvane::ui {

class ExportDialog : public QDialog {
public:
    // accuracySource: accuracyCaption of what the export would write.
    explicit ExportDialog(QWidget* parent = nullptr, const QString& accuracySource = {});
    check::ExportOptions options() const;

    QComboBox* Format = nullptr;
    QComboBox* Altitude = nullptr;
    QComboBox* Height = nullptr;
    QComboBox* System = nullptr;
    QLineEdit* Epsg = nullptr;  // the code of 其他 EPSG 代码, digits only
    QCheckBox* Angles = nullptr;
    QLabel* Accuracy = nullptr;

private:
    void updateFields();
    QString accuracySource_;
    QPushButton* ok_ = nullptr;
};

// The accuracies' source as the window says it (导出… and 写入照片… alike).
QString accuracyCaption(const check::TriggerAccuracies& accuracies);
// "海拔 (EGM96)", "椭球高 (WGS 84)", "相对起飞点".
QString heightCaption(check::HeightDatum datum);

struct ExportChoice {
    check::ExportOptions options;
    QString path;  // native
};

// The file name that each layout is usually imported under.
QString defaultExportName(check::ExportFormat format);

// Asks the options, then the file (starting in folder); nullopt when either is cancelled.
std::optional<ExportChoice> askExport(QWidget* parent, const QString& folder, const QString& accuracySource = {});

// Replaces the file at path with bytes by the program's save rules; throws the failure the
// user sees ("Cannot create file %s", "Stream write error", or why the file is one of the
// check's inputs: the log, a photo of photoFolder, the settings file, the program).
void writeExportFile(const Survey& survey, const std::string& photoFolder, const QString& path, std::string_view bytes);

}  // namespace morvane::ui
