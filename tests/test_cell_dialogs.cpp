// The dialogs of the cell and tab menus, and a drop from a file manager.
#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <QPushButton>

#include "GuiTestSupport.h"
#include "ui/cells/CellButton.h"
#include "ui/dialogs/ApplicationPicker.h"
#include "ui/dialogs/CellDialogs.h"
#include "ui/dialogs/DesktopDialogs.h"

using namespace varnholm;
using namespace varnholm::testing;

// The pair {'N', 6} appears as CTRL+ALT+N, and it must come back unchanged because nothing is
// typed into the hotkey field.
TEST(ModifyDialog, ShowsTheCellBrowsesIntoTheTargetAndGivesBackWhatWasTyped) {
    QWidget owner;
    ModifyCellDialog dialog("记事本", "/usr/bin/gedit", {'N', 6}, &owner);
    EXPECT_EQ(dialog.titleEdit()->text(), "记事本");
    EXPECT_EQ(dialog.targetEdit()->text(), "/usr/bin/gedit");
    EXPECT_EQ(dialog.hotkeyEdit()->text(), "CTRL+ALT+N");
    // Both pickers are replaced by lambdas with fixed answers, so the clicks below run without
    // anyone answering a file dialog. An empty string stands for a cancelled choice.
    dialog.pickFile = [] { return QString("/opt/新程序/run"); };
    dialog.pickFolder = [] { return QString(); };  // cancelled: nothing changes
    dialog.findChild<QPushButton*>("browseFile")->click();
    EXPECT_EQ(dialog.target(), "/opt/新程序/run");
    EXPECT_EQ(dialog.title(), "记事本");  // browsing leaves the title alone
    dialog.findChild<QPushButton*>("browseFolder")->click();
    EXPECT_EQ(dialog.target(), "/opt/新程序/run");
    dialog.titleEdit()->setText("新程序");
    dialog.show();
    dialog.titleEdit()->setFocus();
    // Return in the title field has to accept the dialog. The getters are read afterwards, so they
    // must still work once it is closed.
    Key(dialog.titleEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.title(), "新程序");
    EXPECT_EQ(dialog.hotkey(), (HotkeyCode{'N', 6}));
}

// A changed target that opens nothing is said before it is saved: OK keeps the
// dialog open; an unchanged one (a board from elsewhere) is never held up.
TEST(ModifyDialog, AChangedTargetThatOpensNothingKeepsTheDialogOpen) {
    QWidget owner;
    ModifyCellDialog dialog("旧", "C:\\old\\x.exe", {0, 0}, &owner);
    // Records each target handed to the check, so the test can tell a skipped check from one that
    // passed.
    std::vector<std::string> asked;
    dialog.checkTarget = [&](const std::string& target) {
        asked.push_back(target);
        return target != "mousepda";
    };
    dialog.show();
    // The target is untouched here, so the dialog must accept without calling the check at all.
    Key(dialog.titleEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(asked.empty());

    // The first round left the result at Accepted. Without this reset, the later test that the
    // dialog was not accepted could see the old value.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    dialog.targetEdit()->setText("mousepda");
    Key(dialog.titleEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.targetEdit()->setText("mousepad");
    Key(dialog.titleEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One call for each attempt with a changed target, in order; the first round added none.
    EXPECT_EQ(asked, (std::vector<std::string>{"mousepda", "mousepad"}));
}

TEST(SiteDialog, StartsWithHttpAndItsHelpersAddTheirTextWithTheCaretAtTheEnd) {
    QWidget owner;
    LinkSiteDialog dialog(&owner);
    EXPECT_EQ(dialog.siteAddress(), "http://");
    EXPECT_EQ(dialog.siteTitle(), "");
    dialog.ClickWww();
    EXPECT_EQ(dialog.siteAddress(), "http://www.");
    EXPECT_EQ(dialog.addressEdit()->cursorPosition(), 11);
    dialog.ClickHttp();  // it never looks at what is there
    EXPECT_EQ(dialog.siteAddress(), "http://http://www.");
    EXPECT_EQ(dialog.addressEdit()->cursorPosition(), 18);
}

// An emptied title is given back as empty, with no return to the title the dialog started with.
TEST(PageTitleDialog, StartsWithTheTitle) {
    QWidget owner;
    PageTitleDialog dialog("工作", &owner);
    EXPECT_EQ(dialog.pageTitleText(), "工作");
    dialog.edit()->setText("");
    EXPECT_EQ(dialog.pageTitleText(), "");
}

TEST(CellButton, TakesFilesDroppedFromAFileManagerAsAUriList) {
    QWidget parent;
    // The parent widget owns the button, so it is not deleted here.
    auto* button = new CellButton(kGridGroup, 0, "Q", QFont("Arial", 8), &parent);
    button->setGeometry(0, 0, 70, 60);
    parent.show();
    QStringList got;
    QObject::connect(button, &CellButton::filesDropped, [&](CellButton*, const QStringList& paths) { got = paths; });
    QMimeData data;
    // The entries are percent-encoded and end in CRLF: %E6%96%87%E6%A1%A3 decodes to 文档 and %20 to
    // a space. The web address in the middle checks that it is skipped without ending the list.
    data.setData("text/uri-list", "file:///home/user/%E6%96%87%E6%A1%A3/a%20b.txt\r\nhttps://example.org/\r\nfile:///tmp\r\n");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Qt delivers a drop only to a widget that accepted the drag enter, so acceptance is tested
    // first. sendEvent returns after the handler has run, so the paths can be compared at once.
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &drop);
    EXPECT_EQ(got, (QStringList{"/home/user/文档/a b.txt", "/tmp"}));  // local files only, in order
}

TEST(OptionsDialog, ShowsTheTablesDialogOptionsAndChangesOnlyThose) {
    Options options;
    options.autoStart = 0;
    options.dragDropMode = true;
    QWidget owner;
    OptionsDialog dialog(options, &owner);
    // A box counts as visible only once its window is shown. Without this the three visible boxes
    // would fail, and the hidden one would pass for the wrong reason.
    dialog.show();
    // Only autoStart was set above; the two true states come from the defaults of Options. The
    // order of the pairs is the index passed to box().
    const std::vector<std::pair<const char*, bool>> expected = {
        {"自动保存设置(*.XML)", true}, {"开机启动", false}, {"关闭时最小化", true}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dialog.box(static_cast<int>(i))->text(), expected[i].first);
        EXPECT_EQ(dialog.box(static_cast<int>(i))->isChecked(), expected[i].second);
        EXPECT_TRUE(dialog.box(static_cast<int>(i))->isVisible());
    }
    EXPECT_FALSE(dialog.box(3)->isVisible());  // 添加到右键菜单 is kept, not shown
    // Each click flips one box: autoStart goes from 0 to 1 and closeMinimizing from true to false,
    // while autoSave keeps its value.
    dialog.box(1)->click();
    dialog.box(2)->click();
    const Options chosen = dialog.options();
    EXPECT_EQ(chosen.autoStart, 1);
    EXPECT_FALSE(chosen.closeMinimizing);
    EXPECT_EQ(chosen.autoSave, 1);
    EXPECT_TRUE(chosen.dragDropMode);  // not the dialog's to change
}

TEST(ApplicationPicker, TypingNarrowsTheListAndTheKeysChooseARow) {
    std::vector<std::string> asked;
    const std::vector<FoundItem> all = {{false, "终端", "应用", "/apps/t.desktop", "", {}, 0},
                                        {false, "文本编辑器", "应用", "/apps/e.desktop", "", {}, 0}};
    // The picker gets its rows from this callback and already asks once with an empty query while
    // it is built, which is why two rows are there before any typing. The callback matches the
    // target, not the title.
    ApplicationPicker picker([&](const std::string& query) {
        asked.push_back(query);
        std::vector<FoundItem> found;
        for (const FoundItem& app : all)
            if (query.empty() || app.target.find(query) != std::string::npos) found.push_back(app);
        return found;
    });
    EXPECT_EQ(picker.list()->count(), 2);
    // Down leads to the second row, so the first row was already the current one.
    QTest::keyClick(picker.filter(), Qt::Key_Down);  // the list moves while the filter keeps the keyboard
    ASSERT_TRUE(picker.chosen());
    EXPECT_EQ(picker.chosen()->target, "/apps/e.desktop");
    // The "t" alone still matches both targets through "desktop"; only "t." leaves one. The
    // recorded query is the whole filter text, not the last key.
    QTest::keyClicks(picker.filter(), "t.");
    EXPECT_EQ(asked.back(), "t.");
    ASSERT_EQ(picker.list()->count(), 1);
    EXPECT_EQ(picker.chosen()->title, "终端");
    // The filter now reads "t.x", which matches neither target, so chosen() must be empty rather
    // than keep the earlier row.
    QTest::keyClicks(picker.filter(), "x");
    EXPECT_EQ(picker.list()->count(), 0);
    EXPECT_FALSE(picker.chosen());
    QTest::keyClick(picker.filter(), Qt::Key_Return);  // nothing to choose: the dialog stays
    EXPECT_NE(picker.result(), QDialog::Accepted);
}
