// The session the core's parts share: what it tells them when a hand edit
// replaces the board and when the board is written, and when it keeps quiet.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "app/Session.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace varnholm;
using namespace varnholm::testing;
using ::testing::ElementsAre;

namespace {

struct RecordingEvents : SessionEvents {
    struct Replaced {
        Board before;
        Board after;
        std::vector<CellHotkeyRecord> hotkeys;
    };
    std::vector<Replaced> replaced;
    int saved = 0;
    Session* session = nullptr;
    void BoardReplaced(const Board& before, const std::vector<CellHotkeyRecord>& hotkeys) override {
        replaced.push_back({before, session->board(), hotkeys});
    }
    void BoardSaved() override { ++saved; }
};

class SessionTest : public ::testing::Test, protected RecordingPorts {
protected:
    TempDir dir;
    RecordingEvents events;
    Session session{Ports(), dir.path().string(), events};

    void SetUp() override {
        events.session = &session;
        session.ShowIn(window, view);
    }
    void HandEdit(const Board& board) { WriteText(dir / "shortcuts.xml", BoardFile::Document(board)); }
};

}  // namespace

TEST_F(SessionTest, AHandEditIsHandedOnWithTheBoardItReplacedAndItsHotkeysInFileOrder) {
    Board mine = DefaultBoard();
    mine.GridCell(1, 0) = {"/mine", "FILE", "mine", {'A', 6}, 2000};
    HandEdit(mine);
    EXPECT_THAT(session.ReadBoardFile(), ElementsAre(CellHotkeyRecord{{'A', 6}, 2000}));
    EXPECT_TRUE(events.replaced.empty());  // the start's own read is the caller's to register

    Board theirs = DefaultBoard();
    theirs.functionRow[2] = {"/f3", "FILE", "f3", {'C', 6}, 1002};
    theirs.GridCell(1, 0) = {"/theirs", "FILE", "theirs", {'B', 6}, 2000};
    HandEdit(theirs);
    session.SyncWithDisk();
    ASSERT_EQ(events.replaced.size(), 1u);
    EXPECT_EQ(events.replaced[0].before.GridCell(1, 0).path, "/mine");
    EXPECT_EQ(events.replaced[0].after.GridCell(1, 0).path, "/theirs");
    EXPECT_THAT(events.replaced[0].hotkeys,
                ElementsAre(CellHotkeyRecord{{'C', 6}, 1002}, CellHotkeyRecord{{'B', 6}, 2000}));

    session.SyncWithDisk();  // nothing new on disk: nothing to tell
    EXPECT_EQ(events.replaced.size(), 1u);
    EXPECT_EQ(events.saved, 0);
}

TEST_F(SessionTest, OnlyAWrittenBoardIsToldAsSaved) {
    session.ReadBoardFile();
    EXPECT_TRUE(session.ChangeBoard([&] {
        session.board().pageTitles[0] = "一";
        return true;
    }));
    EXPECT_EQ(events.saved, 1);
    EXPECT_FALSE(session.ChangeBoard([] { return false; }));  // nothing to write
    EXPECT_EQ(events.saved, 1);

    // An editor's save lands while the change is made: theirs is read and handed on, ours not written.
    Board theirs = DefaultBoard();
    theirs.pageTitles[0] = "他们的";
    EXPECT_FALSE(session.ChangeBoard([&] {
        HandEdit(theirs);
        session.board().pageTitles[0] = "二";
        return true;
    }));
    EXPECT_EQ(events.saved, 1);
    ASSERT_EQ(events.replaced.size(), 1u);
    EXPECT_EQ(session.board().pageTitles[0], "他们的");
    EXPECT_EQ(messages.told.size(), 1u);

    // A file that cannot be read replaces nothing.
    WriteText(dir / "shortcuts.xml", "<shortcuts><broken");
    session.SyncWithDisk();
    EXPECT_EQ(events.replaced.size(), 1u);
    EXPECT_EQ(session.board().pageTitles[0], "他们的");
}

// An editor saving (by rename, as editors do) while the session reads and
// saves: no edit is ever overwritten by what the session read before it. The
// editor checks, before each save, that its previous edit is still in the file.
TEST_F(SessionTest, AnEditorSavingDuringReadsAndSavesLosesNoEdit) {
    Board board = DefaultBoard();
    for (int page = 1; page <= kPageCount; ++page)
        for (int slot = 0; slot < kSlotsPerPage; ++slot)
            board.GridCell(page, slot) = {"/" + std::string(1200, 'p'), "FILE", "t", {0, 0}, 0};
    HandEdit(board);  // about 500 KB: reads and writes take a while
    session.ReadBoardFile();
    std::atomic<bool> stop = false;
    std::atomic<int> lost = 0, edits = 0;
    std::thread editor([&] {
        Board mine = board;
        const auto edition = [&] {
            const std::string text = ReadText(dir / "shortcuts.xml");
            const std::size_t at = text.find("<text>edit ");
            return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 11);
        };
        for (int n = 1; !stop; ++n) {
            if (n > 1 && edition() < n - 1) ++lost;
            mine.GridCell(1, 0).title = "edit " + std::to_string(n);
            WriteText(dir / "shortcuts.xml.editor", BoardFile::Document(mine));
            std::filesystem::rename(dir / "shortcuts.xml.editor", dir / "shortcuts.xml");
            ++edits;
            std::this_thread::sleep_for(std::chrono::milliseconds(n % 7));
        }
    });
    for (int i = 0; i < 150 && !lost; ++i)
        session.ChangeBoard([&] {
            session.board().GridCell(2, 0).title = "ours " + std::to_string(i);
            return true;
        });
    stop = true;
    editor.join();
    EXPECT_GT(edits, 10);
    EXPECT_EQ(lost, 0) << "of " << edits << " edits";
}
