// The history of text-rewriting steps: order, redo dropped by a new step, the cap.
#include <gtest/gtest.h>

#include <string>

#include "core/command_history.h"

namespace morvane {
namespace {

// Walks a text through steps as the window does: each step's before goes in, the text
// becomes the step's result.
struct Walk {
    CommandHistory history;
    std::string text = "Memo1\r\n";
    explicit Walk(size_t cap = CommandHistory::kDefaultCap) : history(cap) {}
    void step(const std::string& result) {
        history.push(text);
        text = result;
    }
    bool undo() {
        if (!history.canUndo()) return false;
        text = history.undo(text);
        return true;
    }
    bool redo() {
        if (!history.canRedo()) return false;
        text = history.redo(text);
        return true;
    }
};

TEST(CommandHistory, UndoAndRedoRetraceTheSteps) {
    Walk w;
    for (int i = 1; i <= 12; ++i) w.step("text " + std::to_string(i));
    for (int i = 11; i >= 1; --i) {
        ASSERT_TRUE(w.undo());
        EXPECT_EQ(w.text, "text " + std::to_string(i));
    }
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(w.text, "Memo1\r\n");
    EXPECT_FALSE(w.undo());
    for (int i = 1; i <= 12; ++i) {
        ASSERT_TRUE(w.redo());
        EXPECT_EQ(w.text, "text " + std::to_string(i));
    }
    EXPECT_FALSE(w.redo());
}

TEST(CommandHistory, ANewStepDropsWhatCouldBeRedone) {
    Walk w;
    w.step("a");
    w.step("b");
    w.undo();
    EXPECT_TRUE(w.history.canRedo());
    w.step("c");
    EXPECT_FALSE(w.history.canRedo());
    w.undo();
    EXPECT_EQ(w.text, "a");
    w.history.dropRedo();
    EXPECT_FALSE(w.redo());
    EXPECT_EQ(w.text, "a");
}

TEST(CommandHistory, OldestStepsGoFirstUnderTheCap) {
    const size_t text = 1000;
    // Room for three snapshots and their string headers, not four.
    const size_t one = text + sizeof(std::string);
    Walk w(3 * one + one / 2);
    w.text = std::string(text, '0');
    for (char c = '1'; c <= '6'; ++c) w.step(std::string(text, c));
    EXPECT_EQ(w.history.undoSteps(), 3u);
    EXPECT_LE(w.history.bytes(), w.history.cap());
    for (char c = '5'; c >= '3'; --c) {
        ASSERT_TRUE(w.undo());
        EXPECT_EQ(w.text, std::string(text, c));
    }
    EXPECT_FALSE(w.undo());
    // Undone steps count against the cap too.
    EXPECT_EQ(w.history.redoSteps(), 3u);
    EXPECT_LE(w.history.bytes(), w.history.cap());
}

TEST(CommandHistory, AStepLargerThanTheCapEmptiesTheHistory) {
    Walk w(5000);
    w.step("a");
    w.step("b");
    w.text = std::string(6000, 'x');
    w.step("c");  // its before (6000 bytes) cannot be kept; "a" and "b" lead nowhere now
    EXPECT_FALSE(w.history.canUndo());
    EXPECT_EQ(w.history.bytes(), 0u);
    w.step("d");
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(w.text, "c");
}

TEST(CommandHistory, UndoingToASmallTextFromOneTooLargeToKeep) {
    Walk w(5000);
    w.step("a");
    w.step(std::string(6000, 'x'));  // the text that a fast read of a large log leaves
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(w.text, "a");
    EXPECT_FALSE(w.history.canRedo());  // the large text could not be kept for a redo
    ASSERT_TRUE(w.undo());
    EXPECT_EQ(w.text, "Memo1\r\n");
    ASSERT_TRUE(w.redo());
    EXPECT_EQ(w.text, "a");
    EXPECT_LE(w.history.bytes(), w.history.cap());
}

TEST(CommandHistory, AReservationCountsAsItsBytesOnly) {
    CommandHistory h(4096);
    std::string before = "small";
    before.reserve(1 << 20);  // a fast read reserves for the whole log
    h.push(std::move(before));
    EXPECT_TRUE(h.canUndo());
    EXPECT_LT(h.bytes(), 4096u);
}

}  // namespace
}  // namespace morvane
