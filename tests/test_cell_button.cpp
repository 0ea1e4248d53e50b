// The cell button: what it draws and when it asks to open its cell.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <filesystem>

#include "BoardTestSupport.h"
#include "GuiTestSupport.h"
#include "ui/cells/CellButton.h"
#include "ui/cells/CellIcons.h"
#include "ui/FontconfigFamily.h"
#include "ui/window/WindowMetrics.h"

using namespace varnholm;
using namespace varnholm::testing;

namespace {

// A 70 x 60 button in the corner of a shown 200 x 200 window; the pixel positions in the tests
// below are worked out from this size. The window owns the button as its Qt child and deletes it,
// so the pointer must not be deleted here.
struct ButtonFixture {
    QWidget parent;
    CellButton* button;
    ButtonFixture() {
        parent.resize(200, 200);
        button = new CellButton(kGridGroup, 0, "Q", QFont("Arial", 8), &parent);
        button->setGeometry(0, 0, 70, 60);
        parent.show();
    }
    // Paints the button in its present state (hovered, pressed, blank) into an image of one fixed
    // format, so that colours can be compared exactly.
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
    // The 32-pixel icon is centred across the button: (70 - 32) / 2 = 19, so it covers x 19 to 50,
    // and y 3 to 34. The four checks take its first and last pixel and one just outside each.
    EXPECT_EQ(picture.pixelColor(19, 3), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(50, 34), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(51, 35), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(18, 3), QColor(Qt::red));

    f.button->setDown(true);
    picture = f.Picture();
    EXPECT_NE(picture.pixelColor(19, 3), QColor(Qt::red));
    // Pressed, the icon moves one pixel right and down, so its corner goes from (19, 3) to (20,
    // 4).
    EXPECT_EQ(picture.pixelColor(20, 4), QColor(Qt::red));
    EXPECT_TRUE(SameColour(picture.pixelColor(0, 0), f.button->palette().color(QPalette::Dark)));  // sunken edge
    f.button->setDown(false);

    // no caption: the icon is centred vertically
    f.button->ShowCell("", "/bin/true", nullptr);
    // The null image passed with the new caption left the red icon in place. With the whole height
    // to itself it starts at (60 - 32) / 2 = 14.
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
    // Light on the left edge and dark on the right, in the last column, x 69, make the button look
    // raised.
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
    // Within the 70 x 60 button; (150, 150), used below, is outside it.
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
    // One click before and two now: the double-click event has to count as a press, or its release
    // would open nothing.
    EXPECT_EQ(opened, 3);
    bool dragging = true;
    // While this callback answers true, a release ends a drag and must not open the cell. The
    // clicks above worked with no callback set, so it is optional.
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
    // A button that was never given a cell already has a name: its key label, then the word for
    // empty.
    EXPECT_EQ(f.button->accessibleName(), "Q 空");

    QElapsedTimer timer;
    timer.start();
    f.button->ShowCell(std::string(1'000'000, 'x'), "/x", nullptr);
    // The limit is loose, but measuring or laying out the whole million characters would go past
    // it; the title has to be cut before the costly work.
    EXPECT_LT(timer.elapsed(), 1000);
    QString tip = f.button->tipText();
    // The markup is taken off so that only the visible text of each line is measured.
    tip.remove("<p style=\"white-space:pre\">").remove("</p>");
    const QStringList lines = tip.split("<br>");
    EXPECT_LT(f.button->tipText().size(), 1000);
    // Widths depend on the font, so the lines are measured in the one tooltips are drawn with.
    const QFontMetrics fm(QToolTip::font());
    for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), 400) << line.size();
    // Title and path alone would make two lines; more than two shows that the long title was
    // wrapped.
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
    // The padding makes each word six characters long, "word00" to "word59", so a piece of any
    // other length in the tip is a word that was cut; only the path "/x" is let through.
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
    // A Qt button reads an ampersand in its text as the mark of a mnemonic, which would make Alt+D
    // press this cell. The title must come back unchanged and still leave no shortcut.
    EXPECT_EQ(f.button->text(), "R&D");
    EXPECT_TRUE(f.button->shortcut().isEmpty());
}

TEST(CellButton, HoverShowsTheTipOfTheCellAndHowToFillAnEmptyOne) {
    ButtonFixture f;
    // Sends the help event directly, so the test need not wait for the delay Qt puts before a
    // tooltip.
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
    // The tip from the first hover may still be showing, so visibility proves little here; the
    // text shows that it was replaced.
    EXPECT_EQ(QToolTip::text(), "<p style=\"white-space:pre\">记事本<br>/usr/bin/gedit</p>");
}

TEST(CellButton, TheKeyIsDrawnInTheTopLeftCornerOfAnEmptyAndAFullCell) {
    ButtonFixture f;
    // Counts the pixels that differ from the button's face in the square from 3 to 16 both ways.
    // The icon starts at x 19, so whatever is found here belongs to the key, with or without an
    // icon.
    const auto inkInCorner = [&] {
        const QImage picture = f.Picture();
        const QColor face = f.button->palette().color(QPalette::Button);
        int ink = 0;
        for (int y = 3; y < 17; ++y)
            for (int x = 3; x < 17; ++x) ink += picture.pixelColor(x, y) != face;
        return ink;
    };
    // A low bound, enough to tell a drawn letter from an empty corner without depending on the
    // exact shape of the font.
    EXPECT_GT(inkInCorner(), 10);
    const QImage blue = Solid(Qt::blue);
    f.button->ShowCell("标题", "/bin/true", &blue);
    EXPECT_GT(inkInCorner(), 10);
}

// The cells' font is made with the family fontconfig names for Arial: it must draw
// what a font made with the name itself draws. For Arial, whose alias binds a
// family, in every script a title may be in; for names that fall to the
// language's default, in the Latin and Chinese of the board.
TEST(CellFont, TheFamilyFontconfigNamesDrawsAsTheRequestedNameDoes) {
    // Draws the text in black on white at a fixed size, so two fonts can be compared pixel by
    // pixel.
    const auto drawn = [](const QFont& font, const QString& text) {
        QImage image(420, 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
        return image;
    };
    const QString board = "F10 Ab 记事本 Qy";
    const QString everyScript = board + " ひらがな 한국어 Привет Ελληνικά שלום مرحبا ไทย हिन्दी";
    const struct {
        const char* requested;
        QString text;
    } cases[] = {{kCellFontFamily, everyScript}, {"Helvetica", board},      {"Times New Roman", board},
                 {"Courier New", board},         {"宋体", board},           {"No Such Family 7f3", board},
                 {"Sans Serif", board},          {"Sans", board}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        const std::string family = FontconfigFamilyFor(c.requested);
        // One Qt has under that very name: the font finds it without a fallback.
        ASSERT_TRUE(QFontDatabase::hasFamily(QString::fromStdString(family))) << family;
        // This font leaves the matching of the name to Qt, while the next is made with the family
        // already looked up.
        QFont byName(c.requested);
        QFont byFamily(QString::fromStdString(family));
        for (QFont* font : {&byName, &byFamily}) {
            // Size and hinting are the same for both, so a difference in the pictures can only
            // come from the family.
            font->setPointSizeF(9);
            font->setHintingPreference(QFont::PreferNoHinting);
        }
        // QFontInfo tells the family really in use after matching, where QFont would repeat the
        // name it was given.
        EXPECT_EQ(QFontInfo(byFamily).family().toStdString(), QFontInfo(byName).family().toStdString());
        EXPECT_TRUE(drawn(byFamily, c.text) == drawn(byName, c.text));
    }
}

// The application's font takes fontconfig's family in place of a generic name only.
TEST(CellFont, AGenericNameGivesWayToItsFamilyAndADesktopsOwnFamilyStays) {
    // The first family stands in for "Sans Serif", the second for "Sans". Names match whole and in
    // any case, so "SANS" gives "Noto Sans" while "Sans Serif Pro" matches neither. An empty
    // answer means that the font stays as it is.
    const GenericFamilies families = {"DejaVu Sans", "Noto Sans"};
    const struct {
        const char* family;
        const char* expected;
    } cases[] = {{"Sans Serif", "DejaVu Sans"}, {"sans serif", "DejaVu Sans"}, {"SANS", "Noto Sans"},
                 {"Cantarell", ""},             {"DejaVu Sans", ""},         {"Sans Serif Pro", ""}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(InstalledFamilyInPlaceOf(c.family, families), c.expected) << c.family;
    // Nothing to take where fontconfig has nothing, or names the very same family.
    EXPECT_EQ(InstalledFamilyInPlaceOf("Sans Serif", {"", "Sans"}), "");
    // Here fontconfig's answer is the requested name itself, so there is nothing to replace.
    EXPECT_EQ(InstalledFamilyInPlaceOf("Sans", {"", "Sans"}), "");
}

TEST(CellButton, TheNextMoveLightsItAgainAfterTheHoverWasLost) {
    ButtonFixture f;
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), f.button->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(f.button, &enter);
    ASSERT_TRUE(f.button->hovering());
    QEvent deactivated(QEvent::ActivationChange);
    QApplication::sendEvent(f.button, &deactivated);  // the window is not the active one
    EXPECT_FALSE(f.button->hovering());
    // Qt sends an enter event only when the pointer crosses the edge. A pointer that stayed over
    // the button while the hover was lost can bring it back only by moving.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 12), f.button->mapToGlobal(QPointF(12, 12)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.button, &move);
    EXPECT_TRUE(f.button->hovering());
}

namespace {

// How sharp a picture is: the mean square step in brightness and opacity between neighbours (a
// picture scaled up from fewer pixels spreads each edge over several steps, each smaller).
double EdgeEnergy(const QImage& source) {
    // One fixed format, so that each pixel can be read as a QRgb; the loops stop one short of the
    // right and bottom edges because each pixel is compared with its neighbours there.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const QRgb p = image.pixel(x, y), right = image.pixel(x + 1, y), below = image.pixel(x, y + 1);
            // Brightness is weighted by opacity and the opacity added: a transparent pixel is 0
            // whatever its colour, opaque black 255, opaque white 510. So the outline of a black
            // icon on a transparent ground counts as an edge too.
            const auto value = [](QRgb c) { return qGray(c) * qAlpha(c) / 255.0 + qAlpha(c); };
            sum += std::pow(value(p) - value(right), 2) + std::pow(value(p) - value(below), 2);
        }
    // Dividing by the area gives a mean, so the result does not grow merely because a picture has
    // more pixels.
    return sum / (image.width() * image.height());
}

std::string FileBytes(const std::filesystem::path& path) { return ReadText(path); }

}  // namespace

TEST(CellIcons, AFinerScreenGetsIconsMadeAtItsSizeWhileTheCacheKeepsItsStandardImage) {
    TempDir dir;
    WriteText(dir / "notes.txt", "notes\n");
    const std::string file = dir / "notes.txt", icons = dir / "icons";
    std::filesystem::create_directories(icons);
    // The file name carries the 1 and the 0 that are passed to LoadCellIcon below.
    const std::filesystem::path cache = std::filesystem::path(icons) / "Icon_1_0.ico";

    // With no ratio given, the icon is the standard one, and this first load also writes the cache
    // file.
    const std::optional<QImage> standard = LoadCellIcon(icons, kGridGroup, 1, 0, file, CellKind::File);
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->size(), QSize(32, 32));
    const std::string written = FileBytes(cache);
    ASSERT_FALSE(written.empty());

    for (const bool cached : {false, true}) {
        // The first round starts without the cache, so a load for a finer screen has to write the
        // standard image itself; the second finds it there. In both, the file must end up with the
        // same bytes.
        if (!cached) std::filesystem::remove(cache);
        const std::optional<QImage> fine = LoadCellIcon(icons, kGridGroup, 1, 0, file, CellKind::File, 2.0);
        ASSERT_TRUE(fine);
        EXPECT_EQ(fine->size(), QSize(64, 64)) << "cache there: " << cached;
        // 64 pixels at ratio 2 still take 32 x 32 units of layout.
        EXPECT_EQ(fine->deviceIndependentSize(), QSizeF(32, 32));
        EXPECT_EQ(FileBytes(cache), written) << "the cache holds its 32 x 32 image, byte for byte";
        const QImage doubled = standard->scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The comparison is with the standard icon enlarged to the same 64 pixels; the margin of
        // 1.2 keeps a merely enlarged picture from passing on small differences.
        EXPECT_GT(EdgeEnergy(*fine), EdgeEnergy(doubled) * 1.2) << "drawn at 64, not the 32 scaled up";
    }

    // Our own pictures too, at any ratio; a window made smaller draws them smaller.
    struct Case { CellKind::Value kind; qreal ratio, factor; int pixels; };
    // The side in pixels is 32 * ratio * factor: 32 * 1.5 = 48 for the site, 32 * 2 * 0.75 = 48
    // for the file.
    for (const Case& c : {Case{CellKind::Folder, 2.0, 1.0, 64}, Case{CellKind::Site, 1.5, 1.0, 48}, Case{CellKind::Folder, 1.0, 0.5, 16},
                          Case{CellKind::File, 2.0, 0.75, 48}}) {
        const std::optional<QImage> icon = LoadCellIcon(icons, kGridGroup, 1, 0, file, c.kind, c.ratio, c.factor);
        const std::string kind = CellKind(c.kind).spelling();
        ASSERT_TRUE(icon) << kind;
        EXPECT_EQ(icon->size(), QSize(c.pixels, c.pixels)) << kind << " " << c.ratio << " " << c.factor;
        // Only the screen's ratio is stored in the image, not the factor: 48 pixels at ratio 2 are
        // drawn 24 units wide, which is what makes them smaller.
        EXPECT_DOUBLE_EQ(icon->devicePixelRatio(), c.ratio);
    }
}

TEST(CellIcons, AnIconPlacedInTheCacheByHandStaysTheCellsOwnOnAFinerScreen) {
    TempDir dir;
    WriteText(dir / "notes.txt", "notes\n");
    std::filesystem::create_directories(dir / "icons");
    // In the test before, the cache held the file's own standard icon and a finer one was made
    // from the source. This red picture is not that icon, so it has to be used, enlarged to 64
    // pixels.
    ASSERT_TRUE(WriteIconFile(Solid(Qt::red), dir / "icons/Icon_1_0.ico"));
    const std::optional<QImage> fine = LoadCellIcon(dir / "icons", kGridGroup, 1, 0, dir / "notes.txt", CellKind::File, 2.0);
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->size(), QSize(64, 64));
    EXPECT_EQ(fine->pixelColor(5, 60), QColor(Qt::red)) << "scaled from the cache, not the theme's icon";
}

// Every pixel in its place, its alpha kept: a cached icon comes back as it was written.
TEST(CellIcons, AnIconKeepsEachPixelThroughTheCacheFile) {
    TempDir dir;
    // Sizes that are not square show swapped sides, and widths of 7 and 1 show errors in rows that
    // the icon format pads to a full 32 bits.
    for (const QSize size : {QSize(32, 32), QSize(7, 5), QSize(1, 3)}) {
        QImage image(size, QImage::Format_ARGB32);
        // Colour and opacity change with x and y, so a flipped or shifted row shows. In the
        // largest size the opacity passes 255 and wraps: at x 0, y 24 it is 40 + 216 = 256, stored
        // as 0, and even that fully transparent pixel must keep its colour.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgba(x * 7, y * 5, (x + y) * 3, 40 + x + 9 * y));
        // The conversion is checked by itself first, so a failure in the file check below points
        // to the writing or reading.
        EXPECT_EQ(ToQImage(FromQImage(image)), image) << size.width() << "x" << size.height();
        const std::string file = dir / "icon.ico";
        ASSERT_TRUE(WriteIconFile(image, file));
        EXPECT_EQ(ReadIconFile(file), image) << size.width() << "x" << size.height();
    }
    // A 4 x 4 image needs 16 pixels and gets 15: the answer must be a null image, not a read past
    // the end of the vector.
    EXPECT_TRUE(ToQImage(ArgbImage{4, 4, std::vector<std::uint32_t>(15)}).isNull()) << "fewer pixels than the size needs";
}

TEST(CellButton, AnIconInFinerPixelsTakesTheRoomOfTheStandardOne) {
    ButtonFixture f;
    const QImage red = Solid(Qt::red);
    QImage fine = Solid(Qt::blue, 64);
    // 64 pixels at ratio 2 cover the same 32 x 32 units as the red icon. The ratio has to be set
    // before the image is shown, or it would count as 64 units wide.
    fine.setDevicePixelRatio(2.0);
    f.button->ShowCell("标题", "/bin/true", &red);
    const QImage standard = f.Picture();
    f.button->ShowCell("标题", "/bin/true", &fine);
    const QImage drawn = f.Picture();
    // Where the first picture is red, the second must be blue, and nowhere else. Two colours are
    // used so that a red icon left over from the first call would be noticed.
    for (int y = 0; y < standard.height(); ++y)
        for (int x = 0; x < standard.width(); ++x)
            ASSERT_EQ(standard.pixelColor(x, y) == QColor(Qt::red), drawn.pixelColor(x, y) == QColor(Qt::blue))
                << "at " << x << "," << y;
}
