#pragma once
// 帮助 → 使用说明: a short guide in Chinese, carried in the program, readable offline.
#include <QDialog>

namespace varnholm {

class GuideDialog : public QDialog {
public:
    explicit GuideDialog(QWidget* parent = nullptr);
};

// The guide's text, as the dialog shows it.
const char* GuideHtml();

}  // namespace varnholm
