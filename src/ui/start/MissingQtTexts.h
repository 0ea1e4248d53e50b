#pragma once
// Texts of Qt's own that its Chinese translation lacks: the file dialog's
// kind column and its screen-reader names read "Folder" without them.
#include <QTranslator>

namespace varnholm {

class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const struct { const char* english; const char* chinese; } kTexts[] = {
            {"Folder", "文件夹"}, {"Drive", "驱动器"}, {"Shortcut", "快捷方式"}, {"Alias", "替身"}, {"Unknown", "未知"},
        };
        for (const auto& text : kTexts)
            if (qstrcmp(source, text.english) == 0) return QString::fromUtf8(text.chinese);
        return {};
    }
};

}  // namespace varnholm
