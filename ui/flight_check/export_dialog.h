#pragma once
// 导出…: the layout of the photogrammetry package, the altitude column and whether the
// angles go in, then the file dialog. Both run through runModal, so tests answer them.
#include <QDialog>
#include <QString>

#include <optional>

#include "core/check/flight_check.h"
#include "core/survey/survey.h"

class QCheckBox;
class QComboBox;

namespace morvane::ui {

class ExportDialog : public QDialog {
public:
    explicit ExportDialog(QWidget* parent = nullptr);
    check::ExportOptions options() const;

    QComboBox* Format = nullptr;
    QComboBox* Altitude = nullptr;
    QCheckBox* Angles = nullptr;
};

struct ExportChoice {
    check::ExportOptions options;
    QString path;  // native
};

// The file name that each layout is usually imported under.
QString defaultExportName(check::ExportFormat format);

// Asks the options, then the file (starting in folder); nullopt when either is cancelled.
std::optional<ExportChoice> askExport(QWidget* parent, const QString& folder);

// Replaces the file at path with bytes by the program's save rules; throws the failure the
// user sees ("Cannot create file %s", "Stream write error", or why the file is one of the
// check's inputs: the log, a photo of photoFolder, the settings file, the program).
void writeExportFile(const Survey& survey, const std::string& photoFolder, const QString& path, std::string_view bytes);

}  // namespace morvane::ui
