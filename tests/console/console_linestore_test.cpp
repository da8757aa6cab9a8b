// The line store against a plain string model: pieces, chunk ends, trims and truncation.
#include "qt/ConsoleLineStore-qt.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace {

// The store's text with every piece joined to its line, as the model keeps it.
QString joined(const ConsoleLineStore& store) { return store.text(0, store.length(), true); }

TEST(ConsoleLineStore, KeepsTextAcrossChunkEndsAndPiecesInAnySlices) {
    const struct {
        const char* name;
        QString line;
        int slice;
    } cases[] = {
        {"short ASCII lines, slices across the chunk ends", QStringLiteral("line of output %1\n"), 7},
        {"two- and three-byte characters", QStringLiteral("\u00e9t\u00e9 \u65e5\u672c\u8a9e %1\n"), 5},
        {"characters outside the basic plane", QStringLiteral("\U0001F600\U0001F601 %1\n"), 64},
        {"lines longer than a piece", QString(700, QLatin1Char('x')) + QStringLiteral(" %1\n"), 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleLineStore store;
        QString model;
        // Grows the model past 3 * 2^20 = 3145728 UTF-16 units, so that the store has to spread
        // the text over several chunks.
        for (int i = 0; model.size() < 3 * (1 << 20); i++) model += c.line.arg(i);
        for (int from = 0; from < model.size(); from += c.slice) {
            int length = c.slice;
            // A slice that would end on a high surrogate takes one unit more, so no append splits
            // a pair. If the slice of 64 starting at 0 ends on a high surrogate at 63, it becomes
            // 65 long.
            if (from + length - 1 < model.size() && model.at(from + length - 1).isHighSurrogate()) length++;
            store.append(model.mid(from, length), ConsoleStyle::Output, 256);
            // Makes up for the extra unit: the loop adds 64 and this adds 1, so the next slice
            // starts at 65 and nothing is appended twice.
            if (length > c.slice) from++;
        }
        EXPECT_EQ(joined(store), model);
        for (int line = 0; line < store.lineCount(); line++) ASSERT_LE(store.lineLength(line), 256);
        // A line from the middle must read the same by its index and by its offsets, which checks
        // lineAt, lineStart and lineLength against each other.
        const int middle = store.lineAt(store.length() / 2);
        EXPECT_EQ(store.lineText(middle),
                  store.text(store.lineStart(middle), store.lineStart(middle) + store.lineLength(middle), false));
    }
}

TEST(ConsoleLineStore, StylesRunAcrossLinesAndStopAtTruncation) {
    ConsoleLineStore store;
    store.append(QStringLiteral("ab\nc"), ConsoleStyle::Output, 1024);
    store.append(QStringLiteral("de\nf"), ConsoleStyle::Error, 1024);
    store.append(QStringLiteral("g"), ConsoleStyle::Input, 1024);
    using Runs = std::vector<std::pair<int, ConsoleStyle>>;
    EXPECT_EQ(store.lineRuns(0), (Runs{{0, ConsoleStyle::Output}}));
    EXPECT_EQ(store.lineRuns(1), (Runs{{0, ConsoleStyle::Output}, {1, ConsoleStyle::Error}}));
    EXPECT_EQ(store.lineRuns(2), (Runs{{0, ConsoleStyle::Error}, {1, ConsoleStyle::Input}}));
    // Cutting off the "g" must remove its input run as well, or the "h" appended next could be
    // taken for input.
    store.truncate(store.length() - 1);
    EXPECT_EQ(store.lineRuns(2), (Runs{{0, ConsoleStyle::Error}}));
    store.append(QStringLiteral("h"), ConsoleStyle::Output, 1024);
    EXPECT_EQ(store.styleAt(store.length() - 1), ConsoleStyle::Output);
    EXPECT_EQ(store.text(0, store.length(), false), QStringLiteral("ab\ncde\nfh"));
}

TEST(ConsoleLineStore, TrimKeepsOneNoteLineAndTheNewestLines) {
    ConsoleLineStore store;
    QString model;
    for (int i = 0; i < 50000; i++) model += QStringLiteral("trimmed line %1\n").arg(i);
    store.append(model, ConsoleStyle::Output, 1024);
    const QString note = QStringLiteral("[earlier output trimmed]");
    // This leaves 100 lines below the note, 101 in total. The second trim then removes 91, the
    // first note among them, and puts a new one in front of the last 10.
    store.trimFront(store.lineCount() - 100, note);
    store.trimFront(store.lineCount() - 10, note);
    ASSERT_EQ(store.lineCount(), 11);
    EXPECT_EQ(store.lineText(0), note);
    EXPECT_EQ(store.lineRuns(0).front().second, ConsoleStyle::Trimmed);
    // The text ends in a line break, so the last of the 10 kept lines is empty and the other nine
    // are 49991 to 49999.
    EXPECT_EQ(store.lineText(1), QStringLiteral("trimmed line 49991"));
    EXPECT_EQ(store.lineRuns(1).front().second, ConsoleStyle::Output);
    EXPECT_EQ(store.text(0, store.length(), false), note + QStringLiteral("\ntrimmed line 49991\n") +
                                                        model.mid(model.indexOf(QStringLiteral("trimmed line 49992"))));
    // Text goes on after the trim.
    store.append(QStringLiteral("more"), ConsoleStyle::Input, 1024);
    // The text lands on the empty last line, so it stands there alone.
    EXPECT_EQ(store.lineText(store.lineCount() - 1), QStringLiteral("more"));
}

}  // namespace
