/*
 * Gives the named client area its own accessible interface through a factory installed in Qt; for
 * other objects the factory returns null and leaves them to Qt. Count, child and index all use a
 * list built afresh at each call, so they follow controls as they are shown or hidden.
 */
#include "ui/window/ClientAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace varnholm {
namespace {

constexpr const char* kAreaName = "windowClient";

class ShownChildren : public QAccessibleWidget {
public:
    explicit ShownChildren(QWidget* area) : QAccessibleWidget(area, QAccessible::Client) {}
    int childCount() const override { return static_cast<int>(Shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An object that is no widget casts to null, which the list never holds, so it too gives
        // -1.
        return child ? static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        // Separate windows parented to the area are left out. isHidden() asks for the control's
        // own state, so hiding the whole window does not empty the list.
        for (QObject* object : widget()->children())
            if (auto* w = qobject_cast<QWidget*>(object); w && !w->isWindow() && !w->isHidden()) shown.push_back(w);
        return shown;
    }
};

QAccessibleInterface* ClientAreaAccessible(const QString&, QObject* object) {
    if (object && object->isWidgetType() && object->objectName() == kAreaName)
        return new ShownChildren(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void OfferShownChildrenOnly(QWidget* area) {
    static const bool factory = (QAccessible::installFactory(ClientAreaAccessible), true);
    (void)factory;
    area->setObjectName(kAreaName);
}

}  // namespace varnholm
