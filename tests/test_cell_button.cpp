// The cell button: what it draws and when it asks to open its cell.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QToolTip>

#include "GuiTestSupport.h"
#include "ui/cells/CellButton.h"
#include "ui/cells/CellIcons.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

struct ButtonFixture {
    QWidget parent;
    CellButton* button;
    ButtonFixture() {
        parent.resize(200, 200);
        button = new CellButton(kGridGroup, 0, "Q", QFont("Arial", 8), &parent);
        button->setGeometry(0, 0, 70, 60);
        parent.show();
    }
    QImage Picture() { return button->grab().toImage().convertToFormat(QImage::Format_ARGB32); }
};

}  // namespace

TEST(CellButton, DrawsTheIconAboveTheCaptionAndShiftsItWhilePressed) {
    ButtonFixture f;
    const QImage red = Solid(Qt::red);
    f.button->ShowCell("标题", "/bin/true", &red);
    EXPECT_EQ(f.button->text(), "标题");
    EXPECT_EQ(f.button->tipText(), "<p style=\"white-space:pre\">标题<br>/bin/true</p>");

    QImage picture = f.Picture();
    EXPECT_EQ(picture.pixelColor(19, 3), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(50, 34), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(51, 35), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(18, 3), QColor(Qt::red));

    f.button->setDown(true);
    picture = f.Picture();
    EXPECT_NE(picture.pixelColor(19, 3), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(20, 4), QColor(Qt::red));
    EXPECT_TRUE(SameColour(picture.pixelColor(0, 0), f.button->palette().color(QPalette::Dark)));  // sunken edge
    f.button->setDown(false);

    // no caption: the icon is centred vertically
    f.button->ShowCell("", "/bin/true", nullptr);
    picture = f.Picture();
    EXPECT_EQ(picture.pixelColor(19, 14), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(19, 13), QColor(Qt::red));
}

TEST(CellButton, RaisedEdgeOnlyWhileHovered) {
    ButtonFixture f;
    const QColor face = f.button->palette().color(QPalette::Button);
    EXPECT_TRUE(SameColour(f.Picture().pixelColor(0, 30), face));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(f.button, &enter);
    EXPECT_TRUE(f.button->hovering());
    EXPECT_TRUE(SameColour(f.Picture().pixelColor(0, 30), f.button->palette().color(QPalette::Light)));
    EXPECT_TRUE(SameColour(f.Picture().pixelColor(69, 30), f.button->palette().color(QPalette::Dark)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.button, &leave);
    EXPECT_TRUE(SameColour(f.Picture().pixelColor(0, 30), face));
}

TEST(CellButton, OpensOnReleaseInsideOnlyAndADoubleClickIsTwoClicks) {
    ButtonFixture f;
    int opened = 0;
    QObject::connect(f.button, &CellButton::openRequested, [&] { ++opened; });
    const QPoint inside(30, 30);
    Send(f.button, QEvent::MouseButtonPress, inside);
    Send(f.button, QEvent::MouseButtonRelease, inside);
    EXPECT_EQ(opened, 1);
    Send(f.button, QEvent::MouseButtonPress, inside);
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
    EXPECT_EQ(opened, 3);
    bool dragging = true;
    f.button->isDragging = [&] { return dragging; };
    Send(f.button, QEvent::MouseButtonPress, inside);
    Send(f.button, QEvent::MouseButtonRelease, inside);
    EXPECT_EQ(opened, 3);
}

TEST(CellButton, BlankingClearsIconCaptionAndTip) {
    ButtonFixture f;
    const QImage red = Solid(Qt::red);
    f.button->ShowCell("a", "/x", &red);
    f.button->BlankButton();
    EXPECT_TRUE(f.button->icon().isNull());
    EXPECT_TRUE(f.button->text().isEmpty());
    // The old target is gone from the tip and the description; both say how to fill the cell.
    EXPECT_FALSE(f.button->tipText().contains("/x"));
    EXPECT_TRUE(f.button->tipText().contains("右键单击"));
    EXPECT_EQ(f.button->accessibleDescription(), kEmptyCellTip);
}


TEST(CellButton, TipIsBoundedInWidthAndLengthAndTheButtonIsNamedForScreenReaders) {
    ButtonFixture f;
    EXPECT_EQ(f.button->accessibleName(), "Q 空");

    QElapsedTimer timer;
    timer.start();
    f.button->ShowCell(std::string(1'000'000, 'x'), "/x", nullptr);
    EXPECT_LT(timer.elapsed(), 1000);
    QString tip = f.button->tipText();
    tip.remove("<p style=\"white-space:pre\">").remove("</p>");
    const QStringList lines = tip.split("<br>");
    EXPECT_LT(f.button->tipText().size(), 1000);
    const QFontMetrics fm(QToolTip::font());
    for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), 400) << line.size();
    EXPECT_GT(lines.size(), 2);

    f.button->ShowCell("记事本", "/usr/bin/gedit", nullptr);
    EXPECT_EQ(f.button->accessibleName(), "Q 记事本");
    EXPECT_EQ(f.button->accessibleDescription(), "记事本\n/usr/bin/gedit");
    f.button->BlankButton();
    EXPECT_EQ(f.button->accessibleName(), "Q 空");
}

TEST(CellButton, TipLinesBreakBetweenWordsAndATitleWithAnAmpersandTakesNoShortcut) {
    ButtonFixture f;
    QStringList words;
    for (int i = 0; i < 60; ++i) words << QString("word%1").arg(i, 2, 10, QChar('0'));
    f.button->ShowCell(words.join(' ').toStdString(), "/x", nullptr);
    QString tip = f.button->tipText();
    tip.remove("<p style=\"white-space:pre\">").remove("</p>");
    const QStringList lines = tip.split("<br>");
    ASSERT_GT(lines.size(), 3);
    for (const QString& line : lines)
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(word.size() == 6 || word == "/x") << line.toStdString();  // no word cut in two

    f.button->ShowCell("R&D", "/x", nullptr);
    EXPECT_EQ(f.button->text(), "R&D");
    EXPECT_TRUE(f.button->shortcut().isEmpty());
}

TEST(CellButton, HoverShowsTheTipOfTheCellAndHowToFillAnEmptyOne) {
    ButtonFixture f;
    const auto hover = [&] {
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), f.button->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(f.button, &help);
    };
    hover();
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains("添加应用程序")) << QToolTip::text().toStdString();
    f.button->ShowCell("记事本", "/usr/bin/gedit", nullptr);
    hover();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "<p style=\"white-space:pre\">记事本<br>/usr/bin/gedit</p>");
}

TEST(CellButton, TheKeyIsDrawnInTheTopLeftCornerOfAnEmptyAndAFullCell) {
    ButtonFixture f;
    const auto inkInCorner = [&] {
        const QImage picture = f.Picture();
        const QColor face = f.button->palette().color(QPalette::Button);
        int ink = 0;
        for (int y = 3; y < 17; ++y)
            for (int x = 3; x < 17; ++x) ink += picture.pixelColor(x, y) != face;
        return ink;
    };
    EXPECT_GT(inkInCorner(), 10);
    const QImage blue = Solid(Qt::blue);
    f.button->ShowCell("标题", "/bin/true", &blue);
    EXPECT_GT(inkInCorner(), 10);
}

TEST(CellButton, TheNextMoveLightsItAgainAfterTheHoverWasLost) {
    ButtonFixture f;
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), f.button->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(f.button, &enter);
    ASSERT_TRUE(f.button->hovering());
    QEvent deactivated(QEvent::ActivationChange);
    QApplication::sendEvent(f.button, &deactivated);  // the window is not the active one
    EXPECT_FALSE(f.button->hovering());
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 12), f.button->mapToGlobal(QPointF(12, 12)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.button, &move);
    EXPECT_TRUE(f.button->hovering());
}
