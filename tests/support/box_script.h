#pragma once
// Answers the program's modal boxes in a window test: records what each message box shows
// and answers the file dialog from a queue of names (an empty name is a Cancel).
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

#include "ui/modal_runner.h"

namespace morvane::testing {

struct ShownBox {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // the button texts
    Qt::TextFormat format = Qt::AutoText;
};

class BoxScript {
public:
    BoxScript() {
        ui::setModalAnswerer([this](QDialog& d) { return answer(d); });
    }
    ~BoxScript() { ui::setModalAnswerer({}); }
    BoxScript(const BoxScript&) = delete;
    BoxScript& operator=(const BoxScript&) = delete;

    // The next file dialog accepts this name; an empty name cancels it.
    void answerFile(const QString& name) { files_.push_back(name); }
    // The next message box with more than one button is answered with this button (one
    // answer each); without an answer it is closed, as by its close button.
    void answerQuestion(QMessageBox::StandardButton button) { answers_.push_back(button); }
    // Runs while a message box is open, as a user might act then.
    std::function<void(const ShownBox&)> onMessageBox;

    std::vector<ShownBox> boxes;
    std::vector<QStringList> offeredFiles;  // what each file dialog held when it opened
    int unansweredDialogs = 0;

private:
    int answer(QDialog& d) {
        if (auto* m = qobject_cast<QMessageBox*>(&d)) {
            ShownBox b{m->text(), m->windowTitle(), m->icon(), {}, m->textFormat()};
            for (QAbstractButton* button : m->buttons()) b.buttons << button->text();
            boxes.push_back(b);
            if (onMessageBox) onMessageBox(b);
            if (b.buttons.size() > 1) {
                if (answers_.empty()) {
                    ++unansweredDialogs;
                    return m->escapeButton() ? m->standardButton(m->escapeButton()) : int{QMessageBox::Cancel};
                }
                const int answer = answers_.front();
                answers_.pop_front();
                return answer;
            }
            return QMessageBox::Ok;
        }
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            offeredFiles.push_back(f->selectedFiles());
            if (files_.empty()) {
                ++unansweredDialogs;
                return QDialog::Rejected;
            }
            const QString name = files_.front();
            files_.pop_front();
            if (name.isEmpty()) return QDialog::Rejected;
            f->selectFile(name);
            return QDialog::Accepted;
        }
        ++unansweredDialogs;
        return QDialog::Rejected;
    }

    std::deque<QString> files_;
    std::deque<int> answers_;
};

}  // namespace morvane::testing
