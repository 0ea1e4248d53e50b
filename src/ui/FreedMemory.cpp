/*
 * Trims the heap from one reused single-shot timer, which lives in the first caller's thread and
 * needs its event loop.
 */
#include "ui/FreedMemory.h"

#include <malloc.h>

#include <QTimer>

namespace varnholm {

void GiveBackFreedMemorySoon() {
    static QTimer* timer = [] {
        auto* t = new QTimer;
        t->setSingleShot(true);
        t->setInterval(1000);
        QObject::connect(t, &QTimer::timeout, [] { malloc_trim(0); });
        return t;
    }();
    timer->start();
}

}  // namespace varnholm
