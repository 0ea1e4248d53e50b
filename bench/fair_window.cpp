// The fair floor for start-up: a plain Qt window that shows what the
// launcher's window shows (its Chinese menu bar and items, the check boxes,
// the search row, ten page tabs, 46 buttons with 32 x 32 icons and their
// captions), laid out from the same dialog font, with nothing read from disk.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>

// Builds the whole window in code, then enters the event loop. Positions are given in dialog units
// and turned into pixels by X and Y, which depend on the font metrics, so the font must be settled
// first. The widgets under the menu bar are placed by hand on one fixed-size client widget, and
// the window takes its final size from that once everything is in place.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // CustomizeWindowHint switches off the default decorations, leaving just those listed: no
    // minimize or maximize button.
    QMainWindow window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window.setWindowTitle("fair floor window");
    QFont font = QApplication::font();
    font.setPointSize(9);
    window.setFont(font);
    const QFontMetrics fm(font);
    // The average width of the 52 letters, rounded to nearest: a total of 364 gives (14 + 1) / 2 =
    // 7, and 390 gives (15 + 1) / 2 = 8.
    const int bx = (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
    const int by = fm.height();
    // A dialog unit is a quarter of the average width across and an eighth of the height down.
    // Multiplying first keeps the precision: with bx 7, X(483) is 3381 / 4 = 845.
    auto X = [bx](int du) { return du * bx / 4; };
    auto Y = [by](int du) { return du * by / 8; };

    QMenu* file = window.menuBar()->addMenu("文件");
    file->addAction("保存");
    file->addSeparator();
    file->addAction("退出");
    QMenu* settings = window.menuBar()->addMenu("设置");
    settings->addAction("快捷键设置");
    settings->addAction("选项");
    window.menuBar()->addMenu("小工具")->addAction("定时运行");
    QMenu* help = window.menuBar()->addMenu("帮助");
    help->addAction("检查更新 (请确保已连接互联网)");
    help->addAction("官方网站");
    help->addAction("关于");

    auto* client = new QWidget(&window);
    client->setFixedSize(X(483), Y(197));
    window.setCentralWidget(client);
    const char* boxes[] = {"拖拽模式", "保持在屏幕中央", "最小时显示在任务栏中", "总在最上"};
    int left = X(7);
    for (const char* text : boxes) {
        auto* box = new QCheckBox(text, client);
        box->setGeometry(left, Y(3), box->sizeHint().width(), Y(10));
        // Each box starts after the text width of the one before, so the captions cannot overlap.
        left += box->sizeHint().width() + X(4);
    }
    QImage logo(X(16), Y(11), QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    logo.fill(QColor(0x1E, 0x6F, 0xD9));
    auto* picture = new QLabel(client);
    picture->setPixmap(QPixmap::fromImage(logo));
    picture->setGeometry(X(271), Y(3), X(16), Y(11));
    auto* edit = new QLineEdit(client);
    edit->setGeometry(X(287), Y(1), X(86), Y(14));
    auto* search = new QPushButton("搜", client);
    search->setGeometry(X(373), Y(1), X(13), Y(14));

    auto* tabs = new QTabBar(client);
    // Tabs read 1 to 9 and then 0, since (9 + 1) % 10 is 0.
    for (int i = 0; i < 10; ++i) tabs->addTab(QString::number((i + 1) % 10));
    tabs->setGeometry(0, Y(70), X(483), 25);

    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(0x34, 0x6D, 0xA8));
    const QIcon icon(QPixmap::fromImage(image));
    // Integer division leaves a few pixels over on the right: 845 / 12 is 70, which uses 840.
    const int w = X(483) / 12, h = Y(60) / 2;
    for (int i = 0; i < 46; ++i) {
        const QString caption = i < 12 ? QString("功能 %1").arg(i) : QString("单元格 %1").arg(i - 12);
        auto* button = new QPushButton(caption, client);
        button->setIcon(icon);
        button->setIconSize(QSize(32, 32));
        // The first 12 buttons form the top row. The other 34 start below the tab bar, hence the
        // 25 pixels, in rows of 12, 12 and 10: button 45 is cell 33, at column 9 of row 2.
        if (i < 12) button->setGeometry(i * w, Y(18), w, h);
        else button->setGeometry(((i - 12) % 12) * w, Y(70) + 25 + ((i - 12) / 12) * h, w, h);
    }
    // Must come after the menu bar and client are filled, because the size hint covers both.
    window.setFixedSize(window.sizeHint());
    window.show();
    return app.exec();
}
