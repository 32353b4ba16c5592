// The older running banner; it runs as a task that never starts. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "foundation/Rect.h"
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>
#include <optional>

class TransparentBanner {
public:
    int backColor() const { return m_backColor; }
    void setBackColor(int value) { m_backColor = value; }
    bool running() const { return m_running; }
    void setRunning(bool value) { m_running = value; }
    bool forceStop() const { return m_forceStop; }
    void setForceStop(bool value) { m_forceStop = value; }
    bool startFromRightFlag() const { return m_startFromRightFlag; }
    void setStartFromRightFlag(bool value) { m_startFromRightFlag = value; }
    bool renderDot() const { return m_renderDot; }
    void setRenderDot(bool value) { m_renderDot = value; }
    bool renderLines() const { return m_renderLines; }
    void setRenderLines(bool value) { m_renderLines = value; }
    int lineColor() const { return m_lineColor; }
    void setLineColor(int value) { m_lineColor = value; }
    int delay() const { return m_delay; }
    void setDelay(int value) { m_delay = value; }
    // Kept but never answered.
    QPainter* g() const { return nullptr; }
    void setG(QPainter* value) { m_g = value; }
    // Kept but never answered.
    std::optional<Rect> bounds() const { return std::nullopt; }
    void setBounds(const std::optional<Rect>& value) { m_bounds = value; }
    // Kept but never answered.
    QString text() const { return QString(); }
    void setText(const QString& value) { m_text = value; }
    // Kept but never answered.
    std::optional<QFont> font() const { return std::nullopt; }
    void setFont(const std::optional<QFont>& value) { m_font = value; }
    // Kept but never answered.
    std::shared_ptr<void> p() const { return nullptr; }
    void setP(const std::shared_ptr<void>& value) { m_p = value; }
    // Kept but never answered.
    QImage img() const { return QImage(); }
    void setImg(const QImage& value) { m_img = value; }
    // Kept but never answered.
    QImage dotImg() const { return QImage(); }
    void setDotImg(const QImage& value) { m_dotImg = value; }
    // Kept but never answered.
    std::shared_ptr<void> thread() const { return nullptr; }
    void setThread(const std::shared_ptr<void>& value) { m_thread = value; }
    bool getForceStopState() const { return false; }
    void start() {}
    void startFromRight() {}
    void stop() {}
    void run() {}

private:
    int m_backColor { 0 };
    bool m_running { false };
    bool m_forceStop { false };
    bool m_startFromRightFlag { false };
    bool m_renderDot { false };
    bool m_renderLines { false };
    int m_lineColor { 0 };
    int m_delay { 0 };
    QPainter* m_g {};
    std::optional<Rect> m_bounds {};
    QString m_text {};
    std::optional<QFont> m_font {};
    std::shared_ptr<void> m_p {};
    QImage m_img {};
    QImage m_dotImg {};
    std::shared_ptr<void> m_thread {};
};
