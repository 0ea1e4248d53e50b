// Widgets on Qt's offscreen platform: what the buttons draw and what the
// main window does at start-up, on a page switch and on a click.
#include <gtest/gtest.h>

#include "Fakes.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>

#include "BoardTestSupport.h"
#include "app/CQueltApp.h"
#include "app/CQueltDlg.h"
#include "cells/CButtonST.h"
#include "cells/CellIcons.h"
#include "hotkeys/CHotkeysDlg.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

QImage Solid(QColor colour, int size = 32) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The button is 70 by 60 and the icons 32 square; the pixel positions in the tests below follow
// from these sizes. The parent widget owns the button and deletes it.
struct ButtonFixture {
    QWidget parent;
    CButtonST* button;
    ButtonFixture() {
        parent.resize(200, 200);
        button = new CButtonST(kGridGroup, 0, "Q", QFont("Arial", 8), &parent);
        button->setGeometry(0, 0, 70, 60);
        parent.show();
    }
    QImage Picture() { return button->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

// Compares 8-bit values, because QColor's own equality also looks at how the colour is stored.
bool SameColour(const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); }

// Delivers the event straight to the widget, so a release outside its bounds still reaches it, as
// it does while the mouse is grabbed. On a release the button is no longer among those held, as in
// a real event.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(CellButton, DrawsTheIconAboveTheCaptionAndShiftsItWhilePressed) {
    ButtonFixture f;
    const QImage red = Solid(Qt::red);
    f.button->ShowCell("标题", "/bin/true", &red);
    EXPECT_EQ(f.button->text(), "标题");
    EXPECT_EQ(f.button->toolTip(), "标题<br>/bin/true");

    QImage picture = f.Picture();
    // Centred across: (70 - 32) / 2 = 19, so the icon covers columns 19 to 50. With a caption
    // below it starts at row 3 and ends at row 34.
    EXPECT_EQ(picture.pixelColor(19, 3), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(50, 34), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(51, 35), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(18, 3), QColor(Qt::red));

    f.button->setDown(true);
    picture = f.Picture();
    EXPECT_NE(picture.pixelColor(19, 3), QColor(Qt::red));
    // Pressing moves the icon one pixel right and one down, from (19, 3) to (20, 4).
    EXPECT_EQ(picture.pixelColor(20, 4), QColor(Qt::red));
    EXPECT_TRUE(SameColour(picture.pixelColor(0, 0), f.button->palette().color(QPalette::Dark)));  // sunken edge
    f.button->setDown(false);

    // no caption: the icon is centred vertically
    f.button->ShowCell("", "/bin/true", nullptr);
    picture = f.Picture();
    // The null image in the last ShowCell leaves the red icon in place and changes only the text.
    // Without a caption the top row is (60 - 32) / 2 = 14.
    EXPECT_EQ(picture.pixelColor(19, 14), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(19, 13), QColor(Qt::red));
}

TEST(CellButton, RaisedEdgeOnlyWhileHovered) {
    ButtonFixture f;
    const QColor face = f.button->palette().color(QPalette::Button);
    EXPECT_TRUE(SameColour(f.Picture().pixelColor(0, 30), face));
    // Enter and leave are sent by hand, as no real pointer moves here.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(f.button, &enter);
    EXPECT_TRUE(f.button->hovering());
    EXPECT_TRUE(SameColour(f.Picture().pixelColor(0, 30), f.button->palette().color(QPalette::Light)));
    // Column 69 is the last of 70: light on the left and dark on the right make the raised look.
    // Row 30 stays clear of the corners.
    EXPECT_TRUE(SameColour(f.Picture().pixelColor(69, 30), f.button->palette().color(QPalette::Dark)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.button, &leave);
    EXPECT_TRUE(SameColour(f.Picture().pixelColor(0, 30), face));
}

TEST(CellButton, OpensOnReleaseInsideOnlyAndADoubleClickIsTwoClicks) {
    ButtonFixture f;
    int opened = 0;
    QObject::connect(f.button, &CButtonST::openRequested, [&] { ++opened; });
    const QPoint inside(30, 30);
    Send(f.button, QEvent::MouseButtonPress, inside);
    Send(f.button, QEvent::MouseButtonRelease, inside);
    EXPECT_EQ(opened, 1);
    Send(f.button, QEvent::MouseButtonPress, inside);
    // (150, 150) lies outside the 70 by 60 button, so letting go there cancels the click.
    Send(f.button, QEvent::MouseButtonRelease, QPoint(150, 150));
    EXPECT_EQ(opened, 1);
    Send(f.button, QEvent::MouseButtonPress, inside, Qt::RightButton);
    Send(f.button, QEvent::MouseButtonRelease, inside, Qt::RightButton);
    EXPECT_EQ(opened, 1);
    // a double click arrives as press, release, double-click, release
    Send(f.button, QEvent::MouseButtonPress, inside);
    Send(f.button, QEvent::MouseButtonRelease, inside);
    Send(f.button, QEvent::MouseButtonDblClick, inside);
    Send(f.button, QEvent::MouseButtonRelease, inside);
    // One from before plus two: the double-click event counts as a second press, so its release
    // opens again.
    EXPECT_EQ(opened, 3);
    bool dragging = true;
    // The button asks this callback whether a drag is under way; while it says yes, a release
    // inside opens nothing.
    f.button->isDragging = [&] { return dragging; };
    Send(f.button, QEvent::MouseButtonPress, inside);
    Send(f.button, QEvent::MouseButtonRelease, inside);
    EXPECT_EQ(opened, 3);
}

TEST(CellButton, BlankingClearsIconCaptionAndTip) {
    ButtonFixture f;
    const QImage red = Solid(Qt::red);
    f.button->ShowCell("a", "/x", &red);
    // Unlike ShowCell with a null image, this drops the icon as well.
    f.button->BlankButton();
    EXPECT_TRUE(f.button->icon().isNull());
    EXPECT_TRUE(f.button->text().isEmpty());
    EXPECT_TRUE(f.button->toolTip().isEmpty());
}

// Runs the real main window on a temporary folder with a recording opener and fake hotkeys. A test
// first puts its files in place, then calls Start(), because the board is read during
// initialisation. The window is declared last and so destroyed first, while the app, opener and
// hotkeys it was built on still exist.
class MainWindowTest : public ::testing::Test {
protected:
    TempDir dir;
    CQueltApp app;
    RecordingOpener opener;
    FakeHotkeys hotkeys;
    std::unique_ptr<CQueltDlg> dlg;

    void SetUp() override {
        // Moves the autostart entry and the user data into the temporary folder, so a run never
        // touches the real account's files.
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        app.board.run.moduleDir = dir.path().string();
        app.executablePath = dir / "varnholm";
    }
    // Initialises before showing. A second call builds a new window and then drops the old one. A
    // failed assertion leaves only this helper, not the calling test.
    void Start() {
        dlg = std::make_unique<CQueltDlg>(app, opener, hotkeys);
        ASSERT_TRUE(dlg->OnInitDialog());
        dlg->show();
    }
    void WriteBoard(const Board& board) { ASSERT_TRUE(CXML::WriteBoard(board, dir / "shortcuts.xml").ok); }
};

TEST_F(MainWindowTest, ShowsTheBoardOfTheFileWithCaptionBoxesTabsAndIcons) {
    WriteText(dir / "tool", "#!/bin/sh\n");
    Board board = DefaultBoard();
    // With the option on and no autostart entry in the temporary folder, Start() would wait on a
    // modal question.
    board.options.autoStart = 0;
    board.options.keepCentred = true;
    board.options.minimizeInTaskbar = false;
    board.functionRow[0] = {dir / "tool", "FILE", "工具", 6, 78, 1000};
    board.GridCell(1, 0) = {"/nowhere/gone.txt", "FILE", "已删除", 0, 0, 0};
    board.GridCell(1, 1) = {dir.path().string(), "FOLDER", "目录", 0, 0, 0};
    board.GridCell(2, 5) = {"https://example.org/", "SITE", "例子网站名字很长很长", 0, 0, 0};
    board.pageTitles[1] = "工作";
    // Modifiers 3 is Shift (1) plus Ctrl (2), and 0x41 is A, which gives the SHIFT+CTRL+A in the
    // caption.
    board.callUpHotkey = {0x41, 0x03};
    WriteBoard(board);
    Start();

    EXPECT_EQ(dlg->windowTitle(), "Ombrel Varnholm V1.6——界面呼出热键: SHIFT+CTRL+A");
    // The boxes are found by object name: 1047 follows keepCentred and 1048 minimizeInTaskbar. Box
    // 1046 carries a state but is not shown.
    EXPECT_FALSE(dlg->findChild<QCheckBox*>("1045")->isChecked());
    EXPECT_TRUE(dlg->findChild<QCheckBox*>("1046")->isChecked());
    EXPECT_TRUE(dlg->findChild<QCheckBox*>("1047")->isChecked());
    EXPECT_FALSE(dlg->findChild<QCheckBox*>("1048")->isChecked());
    EXPECT_FALSE(dlg->findChild<QCheckBox*>("1046")->isVisible());
    // Tab index 1 is page 2, so the label starts with 2; the tenth tab is labelled 0.
    EXPECT_EQ(dlg->tabBar()->tabText(1), "2-工作");
    EXPECT_EQ(dlg->tabBar()->tabText(9), "0");

    EXPECT_EQ(dlg->functionRowButton(0)->text(), "工具");
    EXPECT_FALSE(dlg->functionRowButton(0)->icon().isNull());
    EXPECT_EQ(dlg->gridButton(0)->text(), "已删除");  // a missing target still shows
    EXPECT_FALSE(dlg->gridButton(0)->icon().isNull());
    // Folder icons are 48 pixels wide, while the site on page 2 below has one of 32.
    EXPECT_EQ(dlg->gridButton(1)->icon().size(), QSize(48, 48));
    // Cache names carry the place: fIcon_ with the function row index, Icon_ with page and slot.
    // The missing target at page 1, slot 0 is cached too.
    EXPECT_TRUE(std::filesystem::exists(dir / "icons/fIcon_0.ico"));
    EXPECT_TRUE(std::filesystem::exists(dir / "icons/Icon_1_0.ico"));
    EXPECT_FALSE(std::filesystem::exists(dir / "icons/Icon_1_1.ico"));  // folders are never cached

    dlg->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(app.board.run.currentPage, 2);
    // Page 2 has nothing in slot 0, so what page 1 showed there must be cleared. The function row
    // stays the same across pages.
    EXPECT_TRUE(dlg->gridButton(0)->text().isEmpty());
    EXPECT_TRUE(dlg->gridButton(0)->icon().isNull());
    EXPECT_EQ(dlg->gridButton(5)->text(), "例子网站名字很长很长");
    EXPECT_EQ(dlg->gridButton(5)->icon().size(), QSize(32, 32));
    EXPECT_EQ(dlg->functionRowButton(0)->text(), "工具");

    Send(dlg->gridButton(5), QEvent::MouseButtonPress, QPoint(10, 10));
    Send(dlg->gridButton(5), QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/"});
    EXPECT_FALSE(dlg->isVisible());  // 1048 unchecked: the window hides for the launch
}

TEST_F(MainWindowTest, CachedIconsAreReadBackInsteadOfAskingAgain) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.GridCell(1, 3) = {"/bin/true", "FILE", "t", 0, 0, 0};
    WriteBoard(board);
    std::filesystem::create_directory(dir.path() / "icons");
    // Plain green is not a picture /bin/true would get by itself, so seeing it on the button
    // proves that the icon came from the cache file.
    ASSERT_TRUE(WriteIconFile(Solid(Qt::green), dir / "icons/Icon_1_3.ico"));
    Start();
    const QImage shown = dlg->gridButton(3)->icon();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::green));
}

TEST_F(MainWindowTest, AnUnreadableFileIsKeptAndTheDefaultsUsed) {
    WriteText(dir / "shortcuts.xml", "<NewDataSet><shortcuts>");
    std::filesystem::create_directories(dir.path() / "config/autostart");
    // An autostart entry is already there, so the default board does not raise the autostart
    // question and the only box is the one about the file.
    WriteText(dir / "config/autostart/Varnholm.desktop", "[Desktop Entry]\n");
    QString seen;
    // Set up before Start(), which blocks inside the message box. The timer fires in the box's own
    // event loop, notes the text and closes it; without that the test would hang.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen = box->text();
            box->accept();
        }
    });
    Start();
    EXPECT_TRUE(seen.contains("无法读取 shortcuts.xml")) << seen.toStdString();
    EXPECT_FALSE(std::filesystem::exists(dir / "shortcuts.xml"));
    bool kept = false;
    // The end of the kept file's name is not known in advance, so the folder is searched by prefix
    // and the content compared.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        kept = kept || (entry.path().filename().string().rfind("shortcuts.xml.unreadable-", 0) == 0 &&
                        ReadText(entry.path()) == "<NewDataSet><shortcuts>");
    EXPECT_TRUE(kept);
    EXPECT_EQ(dlg->windowTitle(), "Ombrel Varnholm V1.6——界面呼出热键: CTRL+~");
}

TEST_F(MainWindowTest, AutostartQuestionCreatesTheEntryOrTurnsTheOptionOff) {
    for (const bool yes : {false, true}) {
        // Clears any entry left by the previous round, so the file check speaks for this answer
        // alone.
        std::filesystem::remove_all(dir.path() / "config");
        // The answer is captured by value and clicked from within the modal box that Start()
        // opens.
        QTimer::singleShot(0, [yes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        Start();
        // Declining also switches the option off in the board.
        EXPECT_EQ(app.board.options.autoStart, yes ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(dir / "config/autostart/Varnholm.desktop"), yes);
    }
}

namespace {

// Sends a key press without a release. The text matters only for a line edit, which inserts the
// text and not the key code.
void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

}  // namespace

TEST_F(MainWindowTest, KeysSwitchPagesOpenCellsAndReachTheSearchBox) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    board.options.minimizeInTaskbar = false;
    board.GridCell(2, 0) = {"/page2/q", "FILE", "q", 0, 0, 0};
    board.GridCell(10, 33) = {"/page10/slash", "FILE", "s", 0, 0, 0};
    board.functionRow[9] = {"/f10", "FILE", "f10", 0, 0, 0};
    WriteBoard(board);
    Start();
    // Keys go to an ordinary cell button, as if it had the focus, and the window must still act on
    // them.
    QWidget* focus = dlg->gridButton(3);

    Key(focus, Qt::Key_2);
    EXPECT_EQ(app.board.run.currentPage, 2);
    Key(focus, Qt::Key_Q, Qt::ControlModifier);  // modifiers do not matter
    EXPECT_EQ(opener.opened, std::vector<std::string>{"/page2/q"});
    // Launching hides the window because minimizeInTaskbar is off, so it is shown again before the
    // next keys.
    dlg->show();
    // The 0 key means page 10, which is tab index 9.
    Key(focus, Qt::Key_0);
    EXPECT_EQ(app.board.run.currentPage, 10);
    EXPECT_EQ(dlg->tabBar()->currentIndex(), 9);
    Key(focus, Qt::Key_5, Qt::KeypadModifier);  // the numeric pad does nothing
    EXPECT_EQ(app.board.run.currentPage, 10);
    // Slash is slot 33 and is looked up on the current page, 10; F10 is index 9 of the function
    // row, whatever the page.
    Key(focus, Qt::Key_Slash);
    Key(focus, Qt::Key_F10);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"/page2/q", "/page10/slash", "/f10"}));

    dlg->show();
    Key(focus, Qt::Key_Tab);
    EXPECT_EQ(dlg->focusWidget(), dlg->searchEdit());
    Key(dlg->searchEdit(), Qt::Key_Q, Qt::NoModifier, "q");  // typed into the box, not launched
    // Still the three earlier launches: while the search box has the focus, letters belong to it.
    EXPECT_EQ(opener.opened.size(), 3u);
    EXPECT_EQ(dlg->searchEdit()->text(), "q");
    Key(dlg->searchEdit(), Qt::Key_Tab);
    EXPECT_NE(dlg->focusWidget(), dlg->searchEdit());

    Key(focus, Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(MainWindowTest, OptionBoxesAreSavedWhenClicked) {
    Board board = DefaultBoard();
    board.options.autoStart = 0;
    WriteBoard(board);
    Start();
    dlg->findChild<QCheckBox*>("1048")->click();
    dlg->findChild<QCheckBox*>("1047")->click();
    // Starts from the defaults, and both values checked below are the opposite of them, so they
    // can only come from the file. The window is still open, so the save happened on the click
    // itself.
    Board saved = DefaultBoard();
    FakeLoadTarget target;
    ASSERT_TRUE(CXML::ReadBoard(dir / "shortcuts.xml", saved, target).ok);
    EXPECT_FALSE(saved.options.minimizeInTaskbar);
    EXPECT_TRUE(saved.options.keepCentred);
}

TEST(HotkeyField, CapturesOneKeyWithModifiersAsTheControlWord) {
    HotkeyEdit edit;
    edit.setValue(ToControlValue(kDefaultCallUpHotkey));
    EXPECT_EQ(edit.text(), "CTRL+~");
    Key(&edit, Qt::Key_Control, Qt::ControlModifier);
    // The value packs the modifiers into the high byte and the key into the low one: Ctrl (2) with
    // 0xC0 is 0x02C0.
    EXPECT_EQ(edit.value(), 0x02C0);  // a modifier alone changes nothing yet
    Key(&edit, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // Shift (1) plus Ctrl (2) is 3, and A is 0x41, hence 0x0341.
    EXPECT_EQ(edit.value(), 0x0341);
    EXPECT_EQ(edit.text(), "SHIFT+CTRL+A");
    Key(&edit, Qt::Key_F5, Qt::AltModifier);
    // F5 is 0x74 and Alt is 4, so the packed value 0x0474 splits back into this pair.
    EXPECT_EQ(FromControlValue(edit.value()), (HotkeyCode{0x74, 0x04}));
    Key(&edit, Qt::Key_Backspace);
    // Backspace without modifiers empties the field instead of being taken as a hotkey.
    EXPECT_EQ(edit.value(), 0);
    EXPECT_EQ(edit.text(), "无");
}

// Own main function, because a QApplication must exist before any widget is made and must outlive
// the tests.
int main(int argc, char** argv) {
    // Qt chooses its platform while QApplication is constructed, so this has to be set first; it
    // lets the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
