#pragma once
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

// How many times a condition comes to hold, looked at on every pass of the
// event loop from its making until stop(): a box that comes up once and
// stands counts 1, one that flickers down and up between requests counts 2.
class RisingCount {
public:
    explicit RisingCount(std::function<bool()> holds)
        : m_holds(std::move(holds))
    {
        QObject::connect(&m_everyPass, &QTimer::timeout, [this] {
            const bool now = m_holds();
            m_count += now && !m_held;
            m_held = now;
        });
        m_everyPass.start(0);
    }

    void stop() { m_everyPass.stop(); }
    int count() const { return m_count; }

private:
    std::function<bool()> m_holds;
    QTimer m_everyPass;
    int m_count = 0;
    bool m_held = false;
};
