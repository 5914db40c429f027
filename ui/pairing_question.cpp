/*
 * Lets a step go on at once when the survey's counts agree, and otherwise turns the mismatch into
 * a question that askToGoOn decodes from code page 936, shows through runModal and reduces to yes
 * or no.
 */
#include "ui/pairing_question.h"

#include <QMessageBox>
#include <QPushButton>

#include "core/survey/count_check.h"
#include "core/platform/codec.h"
#include "core/texts.h"
#include "ui/modal_runner.h"
#include "ui/window_texts.h"

namespace morvane::ui {
namespace {

QString decode(std::string_view bytes) {
    QString s = [&] {
        const std::u16string u = cp936ToUtf16(bytes);
        return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
    }();
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

}  // namespace

bool askToGoOn(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, decode(texts::hintCaption()), decode(text), QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(MainWindowTexts::tr("继续"));
    box.button(QMessageBox::No)->setText(MainWindowTexts::tr("停止"));
    // No is both the default and the escape button, so a stray Enter or Esc stops instead of going
    // on.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return runModal(box) == QMessageBox::Yes;
}

bool confirmPairingCount(const Survey& survey, std::string_view workingText) {
    const auto mismatch = countMismatchText(countForPairing(survey, workingText));
    // Without a mismatch text the right side is not evaluated, so no box appears.
    return !mismatch || askToGoOn(countQuestionText(*mismatch));
}

}  // namespace morvane::ui
