#pragma once

namespace tolvane::platform {

// Processes the window events pending at that moment, once, from inside a handler. It counts
// its calls so that callers can show when events are (and are not) let through.
class EventPump {
public:
    void DoEvents();
    [[nodiscard]] long long count() const { return count_; }

private:
    long long count_ = 0;
};

} // namespace tolvane::platform
