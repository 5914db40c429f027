/*
 * Draws the candidates of an ambiguous clock offset side by side and reports which one the user
 * picks. setCandidates makes a group box per candidate, fills it through candidateText and wires
 * its button to onPick. The pairs come ready-made in the preview reports; what a pick changes is
 * left to whoever set onPick.
 */
#include "ui/flight_check/candidates_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/flight_check/check_colours.h"
#include "ui/flight_check/check_texts.h"

namespace morvane::ui {
namespace {

constexpr int kPairsShown = 3;

}  // namespace

// A null preview gives only the offset and the pair count, which comes from the candidate in both
// cases.
QString candidateText(const check::OffsetCandidate& c, const check::FlightReport* preview) {
    QStringList lines;
    // The preview's offset is the one the summary shows once this candidate is picked.
    if (!preview) {
        lines << FlightCheckTexts::tr("时钟偏差 %1").arg(offsetText(c.offset)) << FlightCheckTexts::tr("配对 %1").arg(c.pairs);
        return lines.join(QLatin1Char('\n'));
    }
    lines << FlightCheckTexts::tr("时钟偏差 %1").arg(offsetZoneText(*preview, preview->offset)) << FlightCheckTexts::tr("配对 %1").arg(c.pairs);
    int shown = 0;
    for (const auto& t : preview->triggers) {
        if (t.photo < 0) continue;
        // The count is tested before it grows, so the ellipsis needs a fourth pair: three pairs
        // give three lines and no ellipsis, five give three lines and one.
        if (shown++ == kPairsShown) {
            lines << QStringLiteral("…");
            break;
        }
        // The two-argument arg fills both places in one pass, so a photo name that itself contains
        // %2 stays intact.
        lines << QStringLiteral("%1 → %2").arg(fromUtf8(preview->photos[static_cast<size_t>(t.photo)].name), triggerLineText(t.line));
    }
    // A negative index means unpaired on either side. Unlike the pairs, this list is not cut
    // short.
    QStringList left;
    for (const auto& p : preview->photos)
        if (p.trigger < 0) left << fromUtf8(p.name);
    for (const auto& t : preview->triggers)
        if (t.photo < 0) left << triggerLineText(t.line);
    lines << FlightCheckTexts::tr("未配对: %1").arg(left.isEmpty() ? FlightCheckTexts::tr("无") : left.join(QStringLiteral(", ")));
    return lines.join(QLatin1Char('\n'));
}

CandidatesPanel::CandidatesPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* head = new QLabel(FlightCheckTexts::tr("时钟偏差不能确定: 仅凭时间无法区分下面两种配对，请选用一种，然后才能配对或导出。"), this);
    head->setWordWrap(true);
    QPalette pal = head->palette();
    pal.setColor(QPalette::WindowText, colours::unmatched());
    head->setPalette(pal);
    layout->addWidget(head);
    boxes_ = new QWidget(this);
    new QHBoxLayout(boxes_);
    boxes_->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(boxes_);
}

void CandidatesPanel::clearBoxes() {
    for (QObject* child : boxes_->children())
        if (child->isWidgetType()) delete child;
    texts.clear();
    pickButtons.clear();
}

void CandidatesPanel::setCandidates(const std::vector<check::OffsetCandidate>& candidates,
                                    const std::vector<std::shared_ptr<const check::FlightReport>>& previews) {
    clearBoxes();
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        auto* box = new QGroupBox(FlightCheckTexts::tr("候选 %1").arg(i + 1), boxes_);
        auto* v = new QVBoxLayout(box);
        // previews may be shorter than candidates or hold null entries; both give the short text.
        const check::FlightReport* preview = i < static_cast<int>(previews.size()) ? previews[static_cast<size_t>(i)].get() : nullptr;
        auto* text = new QLabel(candidateText(candidates[static_cast<size_t>(i)], preview), box);
        // Photo names are part of this text, and Qt would otherwise guess whether it is rich text.
        text->setTextFormat(Qt::PlainText);
        text->setObjectName(QStringLiteral("candidateText%1").arg(i + 1));
        auto* pick = new QPushButton(FlightCheckTexts::tr("选用"), box);
        pick->setObjectName(QStringLiteral("pickCandidate%1").arg(i + 1));
        // i counts from 0, while captions and object names count from 1: 候选 1 calls onPick(0).
        connect(pick, &QPushButton::clicked, this, [this, i] {
            if (onPick) onPick(i);
        });
        v->addWidget(text);
        v->addWidget(pick, 0, Qt::AlignLeft);
        boxes_->layout()->addWidget(box);
        texts.push_back(text);
        pickButtons.push_back(pick);
    }
}

}  // namespace morvane::ui
