// The floor for start-up: a bare Qt window with 46 icon buttons laid out like
// the launcher's, nothing read from disk.
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("minimal window");
    window.setFixedSize(845, 364);
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(QColor(0x34, 0x6D, 0xA8));
    const QIcon icon(QPixmap::fromImage(image));
    for (int i = 0; i < 46; ++i) {
        auto* button = new QPushButton(QString("按钮 %1").arg(i), &window);
        button->setIcon(icon);
        button->setIconSize(QSize(32, 32));
        const int row = i < 12 ? 0 : 1 + (i - 12) / 12;
        const int col = i < 12 ? i : (i - 12) % 12;
        button->setGeometry(2 + col * 70, 40 + row * 75, 70, 70);
    }
    window.show();
    return app.exec();
}
