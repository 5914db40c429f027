// What an accessibility client sees of Memo1's own view: the text, the caret and the
// selection as the view has them, Qt's own boundaries of characters, words and lines, edits
// that go in as typing does and are refused during a command, and the events of typing.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include <vector>

#include "core/step_pause.h"
#include "tests/support/flight_window.h"
#include "ui/text_view.h"
#include "ui/text_view_accessible.h"

using morvane::testing::FlightWindow;
using morvane::ui::TextPos;
using morvane::ui::TextView;

namespace {

// One accessibility event, reduced to what the tests compare. Position stays -1 for types that
// carry none, such as StateChanged, and the two texts stay empty where the event has no such part.
struct Seen {
    QAccessible::Event type;
    int position;
    QString removed, inserted;
};
// Global because record is a plain function with no object to keep its results in; init() empties
// it before each test.
std::vector<Seen> seen;

// Qt uses one event class for each of these types, so the type decides the cast. The strings are
// copied out, since the event belongs to the sender and need not live beyond this call.
void record(QAccessibleEvent* e) {
    Seen s{e->type(), -1, {}, {}};
    switch (e->type()) {
    case QAccessible::TextCaretMoved: s.position = static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition(); break;
    case QAccessible::TextInserted: {
        auto* i = static_cast<QAccessibleTextInsertEvent*>(e);
        s = {e->type(), i->changePosition(), {}, i->textInserted()};
        break;
    }
    case QAccessible::TextRemoved: {
        auto* r = static_cast<QAccessibleTextRemoveEvent*>(e);
        s = {e->type(), r->changePosition(), r->textRemoved(), {}};
        break;
    }
    case QAccessible::TextUpdated: {
        auto* u = static_cast<QAccessibleTextUpdateEvent*>(e);
        s = {e->type(), u->changePosition(), u->textRemoved(), u->textInserted()};
        break;
    }
    default: break;
    }
    seen.push_back(s);
}

// Keeps the order of arrival, which the tests rely on when they index the result.
std::vector<Seen> seenOf(QAccessible::Event type) {
    std::vector<Seen> out;
    for (const Seen& s : seen)
        if (s.type == type) out.push_back(s);
    return out;
}

// A key that types text (QTest's keys know only Latin-1).
void typeIn(QWidget* w, const QString& text) {
    // The text travels in the event itself, so the key code does not matter. sendEvent delivers
    // before it returns, which lets the event live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// The offset of a position in the text as the view gives it, '\n' between lines.
int offsetIn(const QString& text, TextPos p) {
    int at = 0;
    for (int line = 0; line < p.line; ++line) at = static_cast<int>(text.indexOf(QLatin1Char('\n'), at)) + 1;
    return at + p.column;
}

const QString kText = QStringLiteral("CAM, 1, 30.34 照片\n\nGPS, 2 b\r\nlast line, 三");

// A shown, focused view together with its interface. Qt's accessibility cache owns the interface,
// so it is not deleted here, and it is valid only as long as the view.
struct Shown {
    explicit Shown(const QString& text) {
        view.resize(300, 200);
        view.setPlainText(text);
        view.show();
        view.setFocus();
        iface = QAccessible::queryAccessibleInterface(&view);
    }
    QAccessibleTextInterface* text() const { return iface->textInterface(); }
    QAccessibleEditableTextInterface* editable() const { return iface->editableTextInterface(); }
    TextView view;
    QAccessibleInterface* iface = nullptr;
};

}  // namespace

class TextViewAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Morvane"));
        // Registered once for the whole run; events of every test pass through record from here
        // on.
        morvane::ui::observeAccessibleEvents(record);
    }
    void init() { seen.clear(); }
    // A failed check returns from the test at once, so the pause is put back here, where it also
    // happens after a failure, and cannot slow the tests that follow.
    void cleanup() { morvane::setStepPause(std::chrono::milliseconds(0)); }

    void memo1ShowsItsTextCaretAndSelection() {
        FlightWindow f(3);
        f.readLog();
        // The read goes on in the event loop after readLog() returns; the text may be compared
        // only once the command has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!f.w->commandRunning(), 20000);
        TextView* memo = f.w->Memo1;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(memo);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().editable && !iface->state().readOnly && iface->state().multiLine);
        QAccessibleTextInterface* t = iface->textInterface();
        QVERIFY(t && iface->editableTextInterface());

        const QString plain = memo->toPlainText();
        QVERIFY(memo->lines().lineCount() > 3);
        QCOMPARE(t->characterCount(), plain.size());
        QCOMPARE(t->text(0, t->characterCount()), plain);
        // The range crosses two line breaks, so the offsets are right only if each break counts as
        // one character.
        const TextPos from{0, 3}, to{2, 5};
        QCOMPARE(t->text(offsetIn(plain, from), offsetIn(plain, to)), memo->lines().text(from, to));

        memo->setCursorPosition(from);
        // The first call sets both anchor and caret, and KeepAnchor then moves the caret alone,
        // leaving the selection from "from" to "to".
        memo->setCursorPosition(to, QTextCursor::KeepAnchor);
        QCOMPARE(t->cursorPosition(), offsetIn(plain, to));
        QCOMPARE(t->selectionCount(), 1);
        int s = -1, e = -1;
        t->selection(0, &s, &e);
        QCOMPARE(s, offsetIn(plain, from));
        QCOMPARE(e, offsetIn(plain, to));
        QCOMPARE(t->text(s, e), memo->selectedText());

        // And the other way: the client moves the caret and selects.
        t->setSelection(0, offsetIn(plain, {1, 2}), offsetIn(plain, {0, 4}));
        QCOMPARE(memo->lines().anchor, (TextPos{1, 2}));
        QCOMPARE(memo->cursorPosition(), (TextPos{0, 4}));
        t->removeSelection(0);
        QCOMPARE(t->selectionCount(), 0);
        QCOMPARE(memo->cursorPosition(), (TextPos{0, 4}));
        // Without a selection to extend, anchor and caret move together.
        t->setCursorPosition(offsetIn(plain, {2, 7}));
        QCOMPARE(memo->cursorPosition(), (TextPos{2, 7}));
        QCOMPARE(memo->lines().anchor, (TextPos{2, 7}));
    }

    // Compares the view's interface with a reference that holds the entire text, for five boundary
    // types at every offset.
    void boundariesAreQtsOwn() {
        Shown v(kText);
        // Qt's own rules over the whole text at once, as a plain text area's interface applied them.
        const morvane::ui::AccessibleTextOnly whole(v.view.toPlainText());
        QCOMPARE(v.text()->characterCount(), whole.characterCount());
        using B = QAccessible::TextBoundaryType;
        for (const B type : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary,
                             QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
            // Runs up to and including characterCount(), the position behind the last character,
            // where a caret can stand as well.
            for (int offset = 0; offset <= whole.characterCount(); ++offset) {
                const QByteArray where = QByteArray::number(int(type)) + " at " + QByteArray::number(offset);
                int s1 = 0, e1 = 0, s2 = 0, e2 = 0;
                QCOMPARE(v.text()->textAtOffset(offset, type, &s1, &e1), whole.textAtOffset(offset, type, &s2, &e2));
                // Equal strings are not enough, since the same characters can occur at several
                // places; the start and end must agree too.
                QVERIFY2(s1 == s2 && e1 == e2, where);
                QCOMPARE(v.text()->textBeforeOffset(offset, type, &s1, &e1), whole.textBeforeOffset(offset, type, &s2, &e2));
                QVERIFY2(s1 == s2 && e1 == e2, where);
                QCOMPARE(v.text()->textAfterOffset(offset, type, &s1, &e1), whole.textAfterOffset(offset, type, &s2, &e2));
                QVERIFY2(s1 == s2 && e1 == e2, where);
            }
        }
    }

    void pointsAndRectsOfVisibleCharacters() {
        Shown v(kText);
        QAccessibleTextInterface* t = v.text();
        // In kText these are the first character, the 1 in the first line, the empty second line,
        // the P of GPS and the t of "last". The empty line has no glyph but still needs a valid
        // rectangle.
        for (const int offset : {0, 5, 17, 19, 30}) {
            const QRect r = t->characterRect(offset);
            QVERIFY2(r.isValid(), QByteArray::number(offset));
            // One pixel in from the left edge is well within the left half of the character, so
            // the nearest position is its own offset and not the next one.
            QCOMPARE(t->offsetAtPoint(r.topLeft() + QPoint(1, r.height() / 2)), offset);
        }
        // A point outside the viewport belongs to no character.
        QCOMPARE(t->offsetAtPoint(v.view.viewport()->mapToGlobal(QPoint(-5, -5))), -1);

        // A line far down is off screen until the client scrolls to it.
        QStringList many;
        for (int i = 0; i < 500; ++i) many << QStringLiteral("line %1").arg(i);
        v.view.setPlainText(many.join(QLatin1Char('\n')));
        const int at = offsetIn(v.view.toPlainText(), {400, 2});
        QVERIFY(!t->characterRect(at).isValid());
        t->scrollToSubstring(at, at + 3);
        QVERIFY(t->characterRect(at).isValid());
        QCOMPARE(v.view.cursorPosition(), (TextPos{0, 0}));  // scrolling leaves the caret
    }

    void editsGoInAsTyping() {
        // Each edit through the interface against the same made by keys.
        struct Case {
            const char* name;
            TextPos from, to;
            QString text;
        };
        const Case cases[] = {
            {"insert", {0, 3}, {0, 3}, QStringLiteral("照x")},
            {"insert a break", {2, 0}, {2, 0}, QStringLiteral("\n")},
            {"delete across lines", {0, 5}, {2, 2}, QString()},
            {"replace", {3, 0}, {3, 4}, QStringLiteral("片")},
        };
        for (const Case& c : cases) {
            Shown byInterface(kText), byKeys(kText);
            const QString plain = byInterface.view.toPlainText();
            const int from = offsetIn(plain, c.from), to = offsetIn(plain, c.to);
            // The shape of the case picks the call: an empty range inserts, an empty text deletes,
            // and the rest replaces.
            if (from == to) byInterface.editable()->insertText(from, c.text);
            else if (c.text.isEmpty()) byInterface.editable()->deleteText(from, to);
            else byInterface.editable()->replaceText(from, to, c.text);

            byKeys.view.setCursorPosition(c.from);
            // For the two inserts this selects nothing, as both ends are equal. For the
            // replacement, the first typed character takes the place of the selection.
            byKeys.view.setCursorPosition(c.to, QTextCursor::KeepAnchor);
            if (c.text.isEmpty()) QTest::keyClick(&byKeys.view, Qt::Key_Delete);
            for (const QChar ch : c.text) {
                if (ch == QLatin1Char('\n')) QTest::keyClick(&byKeys.view, Qt::Key_Return);
                else typeIn(&byKeys.view, QString(ch));
            }
            // Compares the encoded bytes, line breaks included, and not just the displayed text.
            QVERIFY2(byInterface.view.lines().bytes() == byKeys.view.lines().bytes(), c.name);
            QCOMPARE(byInterface.text()->characterCount(), byInterface.view.toPlainText().size());
            QCOMPARE(byInterface.text()->text(0, byInterface.text()->characterCount()), byInterface.view.toPlainText());
            // One undo step, as an edit of the text area.
            QVERIFY(byInterface.view.isModified());
            // A single undo must bring back the start, also where the edit put in two characters
            // or both removed and inserted text.
            byInterface.view.undo();
            QCOMPARE(byInterface.view.toPlainText(), plain);
        }
    }

    void editsWaitDuringACommand() {
        FlightWindow f(3);
        f.readLog();
        QTRY_VERIFY_WITH_TIMEOUT(!f.w->commandRunning(), 20000);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(f.w->Memo1);
        seen.clear();
        // The pause stretches the command's steps, so that it is still running when the edits
        // below are tried.
        morvane::setStepPause(std::chrono::milliseconds(20));
        f.click(f.w->Button1);  // 提取POS, slowed
        QVERIFY(f.w->commandRunning());
        // Taken after the command has started, so that the comparison concerns just the three
        // attempted edits.
        const QByteArray before = f.text();
        QVERIFY(iface->state().readOnly && !iface->state().editable);
        QVERIFY(!seenOf(QAccessible::StateChanged).empty());
        iface->editableTextInterface()->insertText(0, QStringLiteral("x"));
        iface->editableTextInterface()->deleteText(0, 5);
        iface->editableTextInterface()->replaceText(0, 5, QStringLiteral("y"));
        QCOMPARE(f.text(), before);
        // Lets the rest of the command run at full speed, within the timeout below.
        morvane::setStepPause(std::chrono::milliseconds(0));
        QTRY_VERIFY_WITH_TIMEOUT(!f.w->commandRunning(), 20000);
        QVERIFY(!iface->state().readOnly);
        // The command's text came in as one update of the whole text, and reads as the view's.
        QVERIFY(!seenOf(QAccessible::TextUpdated).empty());
        QCOMPARE(iface->textInterface()->text(0, iface->textInterface()->characterCount()), f.w->Memo1->toPlainText());
    }

    void typingSendsEvents() {
        Shown v(kText);
        const QString plain = v.view.toPlainText();
        v.view.setCursorPosition({2, 3});
        const int at = offsetIn(plain, {2, 3});
        // Drops the events of building the view and placing the caret, so that the counts below
        // start at the first key.
        seen.clear();
        QTest::keyClicks(&v.view, QStringLiteral("ab"));
        QTest::keyClick(&v.view, Qt::Key_Backspace);
        QTest::keyClick(&v.view, Qt::Key_Return);
        v.view.setCursorPosition({0, 0});
        // Selects "CAM", so the paste replaces text and must arrive as one TextUpdated, not as a
        // removal and an insertion; this is why three insertions are expected below.
        v.view.setCursorPosition({0, 3}, QTextCursor::KeepAnchor);
        QGuiApplication::clipboard()->setText(QStringLiteral("照"));
        QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);

        const auto inserted = seenOf(QAccessible::TextInserted);
        QCOMPARE(inserted.size(), size_t{3});
        // The offset "at" is 21. The a goes in at 21 and the b at 22; Backspace takes the b from
        // 22, and the line break then goes in at 22.
        QCOMPARE(inserted[0].position, at);
        QCOMPARE(inserted[0].inserted, QStringLiteral("a"));
        QCOMPARE(inserted[1].position, at + 1);
        QCOMPARE(inserted[2].inserted, QStringLiteral("\n"));
        const auto removed = seenOf(QAccessible::TextRemoved);
        QCOMPARE(removed.size(), size_t{1});
        QCOMPARE(removed[0].position, at + 1);
        QCOMPARE(removed[0].removed, QStringLiteral("b"));
        const auto updated = seenOf(QAccessible::TextUpdated);
        QCOMPARE(updated.size(), size_t{1});
        QCOMPARE(updated[0].position, 0);
        QCOMPARE(updated[0].removed, QStringLiteral("CAM"));
        QCOMPARE(updated[0].inserted, QStringLiteral("照"));
        // The caret after each: after "a", "ab", "a", the break, then where the paste ended.
        std::vector<int> carets;
        for (const Seen& s : seenOf(QAccessible::TextCaretMoved)) carets.push_back(s.position);
        // A lower bound, because the two cursor moves before the paste may report the caret too.
        // The first four are checked by index and the paste's by being last.
        QVERIFY(carets.size() >= 5);
        QCOMPARE(carets[0], at + 1);
        QCOMPARE(carets[1], at + 2);
        QCOMPARE(carets[2], at + 1);
        QCOMPARE(carets[3], at + 2);
        // The paste replaced offsets 0 to 3 with one character, so the caret ends at 1.
        QCOMPARE(carets.back(), 1);

        // A new text is one update of the whole, whatever its size.
        seen.clear();
        QStringList many;
        for (int i = 0; i < 20000; ++i) many << QStringLiteral("x");
        v.view.setPlainText(many.join(QLatin1Char('\n')));
        QCOMPARE(seenOf(QAccessible::TextUpdated).size(), size_t{1});
        QCOMPARE(seenOf(QAccessible::TextInserted).size(), size_t{0});
        // 20000 characters and the 19999 breaks between them make 39999.
        QCOMPARE(v.text()->characterCount(), 20000 * 2 - 1);
    }
};

QTEST_MAIN(TextViewAccessibleTest)
#include "text_view_accessible_test.moc"
