#pragma once
// When times alone cannot tell the clock offset, the two candidates side by side: the
// offset, the pairs it holds and what it would pair, each with a button to choose it.
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "core/check/flight_report.h"

class QLabel;
class QPushButton;

namespace morvane::ui {

class CandidatesPanel : public QWidget {
public:
    explicit CandidatesPanel(QWidget* parent = nullptr);

    // The candidates of an ambiguous report; preview[i], when given, is the check run with
    // candidate i as the offset, to show what it would pair.
    void setCandidates(const std::vector<check::OffsetCandidate>& candidates,
                       const std::vector<std::shared_ptr<const check::FlightReport>>& previews);

    std::function<void(int candidate)> onPick;

    std::vector<QLabel*> texts;
    std::vector<QPushButton*> pickButtons;

private:
    void clearBoxes();
    QWidget* boxes_ = nullptr;
};

// What a candidate would pair, in a few lines: its first pairs and what it leaves out.
QString candidateText(const check::OffsetCandidate& candidate, const check::FlightReport* preview);

}  // namespace morvane::ui
