#pragma once
// The program's message boxes as Qt shows them, over the main window when it
// is on screen.
#include <QPointer>
#include <QWidget>

#include "platform/Ports.h"

namespace varnholm {

class QtMessageBoxes : public MessagePort {
public:
    void SetOwner(QWidget* owner) { owner_ = owner; }
    void Tell(const std::string& text) override;
    void Notify(const std::string& text, const std::string& caption) override;
    void Fail(const std::string& text) override;
    bool Ask(const std::string& text, const std::string& caption) override;
    bool AskPlain(const std::string& text, const std::string& caption) override;
    bool AskDefaultNo(const std::string& text, const std::string& caption) override;

private:
    QWidget* Parent() const;
    QPointer<QWidget> owner_;
};

}  // namespace varnholm
