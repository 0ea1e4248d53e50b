#include "ui/window/ControlRow.h"

#include <algorithm>

#include "ui/cells/MenuPictures.h"

namespace varnholm {

void ControlRow::Build(QWidget* client, const DialogUnits& du, bool canKeepCentred) {
    auto place = [&](QWidget* w, int x, int y, int cx, int cy, const char* id) {
        w->setGeometry(du.X(x), du.Y(y), du.X(cx), du.Y(cy));
        w->setObjectName(id);
    };
    dragDropBox = new QCheckBox("拖拽模式", client);
    place(dragDropBox, 7, 3, 38, 10, "dragDropBox");
    centredBox = new QCheckBox("保持在屏幕中央", client);
    if (!canKeepCentred) {
        // The box would promise what cannot be done.
        centredBox->setEnabled(false);
        centredBox->setToolTip("Wayland 窗口的位置由桌面安排，无法保持在屏幕中央。\n"
                               "以 XWayland 运行（默认方式）时此项可用。");
    }
    place(centredBox, 46, 3, 62, 10, "centredBox");
    taskbarBox = new QCheckBox("最小时显示在任务栏中", client);
    place(taskbarBox, 110, 3, 80, 10, "taskbarBox");
    topmostBox = std::make_unique<QCheckBox>("总在最上(后来发现没用，所以隐藏掉了！)");
    topmostBox->setObjectName("topmostBox");
    // Chinese labels run wider than the dialog units allow for: a box keeps
    // its place but is never narrower than its label, and the next one moves
    // right far enough to leave a gap.
    int nextFree = 0;
    for (QCheckBox* box : {dragDropBox, centredBox, taskbarBox}) {
        QRect r = box->geometry();
        r.moveLeft(std::max(r.left(), nextFree));
        r.setWidth(std::max(r.width(), box->sizeHint().width()));
        // Nor lower than its box: in a window made smaller to fit the screen the style's box is not.
        if (const int high = box->sizeHint().height(); high > r.height())
            r.adjust(0, -(high - r.height()) / 2, 0, (high - r.height() + 1) / 2);
        box->setGeometry(r);
        nextFree = r.right() + 1 + du.X(4);
    }
    movingLabel = new QLabel("Moving......", client);
    place(movingLabel, 233, 2, 34, 8, "movingLabel");
    searchPicture = new PictureButton(client);
    place(searchPicture, 271, 3, 16, 11, "searchEngineButton");
    searchPicture->setPixmap(SearchLogo(0, du.X(16), du.Y(11)));
    searchPicture->setCursor(Qt::PointingHandCursor);
    searchPicture->setToolTip("选择搜索引擎");
    searchPicture->setAccessibleName("选择搜索引擎");
    searchEdit = new QLineEdit(client);
    searchEdit->setAccessibleName("搜索内容");
    place(searchEdit, 287, 1, 86, 14, "searchEdit");
    searchButton = new QPushButton("搜", client);
    place(searchButton, 373, 1, 13, 14, "searchButton");
    searchHint = new QLabel(client);
    searchHint->setAccessibleName("回车即可启动搜索");  // what its picture says
    place(searchHint, 388, 2, 78, 14, "searchHint");
    searchHint->hide();  // its picture is drawn the first time it shows
}

}  // namespace varnholm
