// The search box, the options, and the update check through the core.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "CoreTestSupport.h"
#include "app/Launcher.h"
#include "desktop/UpdateCheck.h"
#include "desktop/WebSearch.h"

using namespace varnholm;
using namespace varnholm::testing;
using ::testing::ElementsAre;

namespace {

// Starts the core with the autostart entry present and an empty file in the program's place. Both
// are set before StartCore, and the same program path is expected again when the entry is
// recreated.
class DesktopTest : public CoreFixture {
protected:
    void SetUp() override {
        autostart.exists = true;
        WriteText(dir / "varnholm", "");
        StartCore(dir / "varnholm");
    }
    // Runs a whole check in its required order: begin, fetch, report. Automatic hiding is held off
    // from the first step to the last, so a check that is begun must also be reported, even when
    // the fetch brought nothing.
    void Check(bool background) {
        const UpdateCheckRequest request = core->BeginUpdateCheck();
        EXPECT_TRUE(core->run().suppressAutoHide);
        core->ReportUpdate(request.FetchLatestVersion(), background);
        EXPECT_FALSE(core->run().suppressAutoHide);
    }
};

}  // namespace

// A space becomes "+", and other reserved characters become %XX for each UTF-8 byte, so 键 turns
// into three groups. Letters, digits and "-", "_", ".", "*" stay as they are.
TEST(FormEncode, QueriesReachTheServiceWhole) {
    struct Case { const char* text; const char* sent; };
    const Case cases[] = {
        {"c++ & 50%", "c%2B%2B+%26+50%25"},
        {"a#b?c=d/e", "a%23b%3Fc%3Dd%2Fe"},
        {"键", "%E9%94%AE"},
        {"Qt-6_x.y*", "Qt-6_x.y*"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormEncode(c.text), c.sent) << c.text;
}

TEST_F(DesktopTest, SearchOpensTheChosenServicesPageForTheEncodedText) {
    // An empty search opens nothing and leaves the window visible.
    core->Search("");
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(window.state, RecordingWindow::State::Visible);
    // No service has been chosen yet, so this goes to the default one.
    core->Search("键盘 a&b");
    core->ChooseSearchService(4);
    core->Search("abc");
    core->ChooseSearchService(9);  // no such service: the choice stays
    core->Search("abc");
    EXPECT_THAT(opener.opened, ElementsAre("https://www.baidu.com/s?wd=%E9%94%AE%E7%9B%98+a%26b", "https://s.taobao.com/search?q=abc",
                                           "https://s.taobao.com/search?q=abc"));
    EXPECT_EQ(SearchAddress(SearchServices()[1], "c++ & 50%"), "https://www.google.com/search?q=c%2B%2B+%26+50%25");
}

TEST_F(DesktopTest, TheUpdateCheckComparesTheNumberWithOurOwn) {
    // The version is compared with our own 16. "told" holds plain messages and "asked" holds
    // yes/no questions. A check started by the user reports everything except an older number,
    // while a background check speaks only for a newer one.
    struct Case { std::optional<std::string> body; bool background; std::vector<std::string> told, asked; };
    const std::string newer = "有新版本，要去下载吗？ 下载后请关闭老程序，进行覆盖。";
    const std::string failed = "更新检查失败，要去官网瞅瞅吗？";
    const Case cases[] = {
        {"[Version]\nVersion=16\n", false, {"已是最新版本，无需更新"}, {}},
        {"[version]\r\nversion = 17\r\n", false, {}, {newer}},
        {"[Version]\nVersion=3\n", false, {}, {}},
        {"[Other]\nVersion=17\n", false, {}, {failed}},
        {std::nullopt, false, {}, {failed}},
        {"[Version]\nVersion=17\n", true, {}, {newer}},
        {"[Version]\nVersion=16\n", true, {}, {}},
        {std::nullopt, true, {}, {}},
    };
    for (const Case& c : cases) {
        downloads.body = c.body;
        // Fresh messages for each row, so nothing recorded earlier counts. The scripted answer is
        // Yes, which makes every question open exactly one page.
        messages = ScriptedMessages();
        messages.answers = {true};
        opener.opened.clear();
        Check(c.background);
        EXPECT_EQ(messages.told, c.told) << c.body.value_or("(no download)");
        EXPECT_EQ(messages.asked, c.asked) << c.body.value_or("(no download)");
        EXPECT_EQ(opener.opened.size(), c.asked.size());  // a Yes opens the home page
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "version.ini"));  // the last good download stays
    // This is the body of the row before the last. The final row has no download and must not
    // empty or remove the file.
    EXPECT_EQ(ReadText(dir / "version.ini"), "[Version]\nVersion=16\n");
}

// Section and key ignore case and surrounding spaces, and a leading byte order mark and comment
// lines are skipped. A value that is no number, or a key found only in another section, gives the
// fallback. With a fallback of 0 such a file is judged as a failed check.
TEST(UpdateRules, IniNumbersAndSundays) {
    EXPECT_EQ(ReadIniInt("[Version]\nVersion=17", "Version", "Version", 0), 17);
    EXPECT_EQ(ReadIniInt("\xEF\xBB\xBF[ Version ]\n; note\nVersion= 18 \n", "version", "VERSION", 0), 18);
    EXPECT_EQ(ReadIniInt("[Version]\nVersion=abc\n", "Version", "Version", 0), 0);
    EXPECT_EQ(ReadIniInt("[Other]\nVersion=5\n[Version]\nOther=6\n", "Version", "Version", 0), 0);
    EXPECT_EQ(JudgeVersion(17), UpdateOutcome::Newer);
    EXPECT_EQ(JudgeVersion(16), UpdateOutcome::Current);
    EXPECT_EQ(JudgeVersion(0), UpdateOutcome::Failed);
    EXPECT_EQ(JudgeVersion(3), UpdateOutcome::Older);
    // tm_wday counts from Sunday as 0, so Saturday is 6.
    std::tm sunday{}, saturday{};
    sunday.tm_wday = 0;
    saturday.tm_wday = 6;
    EXPECT_TRUE(IsSunday(sunday));
    EXPECT_FALSE(IsSunday(saturday));
}

// The answer follows the clock at the time of each call, so moving the fixture's clock is enough.
TEST_F(DesktopTest, TheBackgroundCheckIsDueOnSundaysOnly) {
    clock.now.tm_wday = 6;
    EXPECT_FALSE(core->BackgroundUpdateDue());
    clock.now.tm_wday = 0;
    EXPECT_TRUE(core->BackgroundUpdateDue());
}

TEST_F(DesktopTest, OptionsTakeEffectAtOnceAndTheEntryFollowsAutostart) {
    // A copy of the current options; the board changes only through ApplyOptions.
    Options chosen = core->board().options;
    chosen.autoStart = 0;
    chosen.closeMinimizing = false;
    chosen.dragDropMode = true;  // not the dialog's to change
    core->ApplyOptions(chosen);
    EXPECT_FALSE(autostart.exists);
    EXPECT_FALSE(core->board().options.dragDropMode);
    EXPECT_TRUE(core->CloseRequested());  // 关闭时最小化 off: a close ends the program
    chosen.autoStart = 1;
    core->ApplyOptions(chosen);
    EXPECT_TRUE(autostart.exists);
    EXPECT_EQ(autostart.createdFor, dir / "varnholm");
    // Read back from disk without any save call in between, which shows that ApplyOptions writes
    // the file itself.
    Board saved = DefaultBoard();
    ASSERT_TRUE(BoardFile::Read(dir / "shortcuts.xml", saved).result.ok);
    EXPECT_EQ(saved.options.autoStart, 1);
    EXPECT_FALSE(saved.options.closeMinimizing);

    // Makes the next removal fail. The message has to carry both the heading and the reason from
    // the IoResult, on two lines.
    autostart.removeResult = IoResult::Fail("无法删除 /x：没有权限");
    chosen.autoStart = 0;
    core->ApplyOptions(chosen);
    EXPECT_THAT(messages.failed, ElementsAre("无法删除开机启动项。\n无法删除 /x：没有权限"));  // a real line break
}
