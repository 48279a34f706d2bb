/*
 * Counts each call, then processes the events pending at that moment.
 */
#include "platform/eventpump.h"

#include <QCoreApplication>

namespace tolvane::platform {

void EventPump::DoEvents() {
    ++count_;
    QCoreApplication::processEvents();
}

} // namespace tolvane::platform
