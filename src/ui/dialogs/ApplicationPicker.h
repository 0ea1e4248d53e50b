#pragma once
// 添加应用程序: the installed applications with their icons, narrowed as the
// user types (the same matching as the search box, pinyin initials too);
// Enter or a double click chooses one.
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/FindCore.h"

namespace varnholm {

class ApplicationPicker : public QDialog {
public:
    using Search = std::function<std::vector<FoundItem>(const std::string&)>;
    explicit ApplicationPicker(Search search, QWidget* parent = nullptr);
    // The application chosen, once the dialog was accepted.
    std::optional<FoundItem> chosen() const;
    QLineEdit* filter() const { return filter_; }
    QListWidget* list() const { return list_; }

private:
    void Fill(const QString& text);

    Search search_;
    std::vector<FoundItem> shown_;
    QLineEdit* filter_;
    QListWidget* list_;
};

}  // namespace varnholm
