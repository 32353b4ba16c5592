// The older scrolling multi-part content; it runs as a task that never starts. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "toolkit/Component.h"
#include "toolkit/TransparentVerticalScrollbar.h"
#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>

class TransparentMultiContent : public Component {
public:
    int minVisibleItemIndex() const { return m_minVisibleItemIndex; }
    void setMinVisibleItemIndex(int value) { m_minVisibleItemIndex = value; }
    int maxVisibleItemIndex() const { return m_maxVisibleItemIndex; }
    void setMaxVisibleItemIndex(int value) { m_maxVisibleItemIndex = value; }
    int currentTopPixel() const { return m_currentTopPixel; }
    void setCurrentTopPixel(int value) { m_currentTopPixel = value; }
    bool useColor() const { return m_useColor; }
    void setUseColor(bool value) { m_useColor = value; }
    int backColor() const { return m_backColor; }
    void setBackColor(int value) { m_backColor = value; }
    bool rotateContent() const { return m_rotateContent; }
    void setRotateContent(bool value) { m_rotateContent = value; }
    double scrollDeltaY() const { return m_scrollDeltaY; }
    void setScrollDeltaY(double value) { m_scrollDeltaY = value; }
    int scrollFirstTopIndex() const { return m_scrollFirstTopIndex; }
    void setScrollFirstTopIndex(int value) { m_scrollFirstTopIndex = value; }
    bool scrollForceStop() const { return m_scrollForceStop; }
    void setScrollForceStop(bool value) { m_scrollForceStop = value; }
    bool scrollRunning() const { return m_scrollRunning; }
    void setScrollRunning(bool value) { m_scrollRunning = value; }
    int scrollType() const { return m_scrollType; }
    void setScrollType(int value) { m_scrollType = value; }
    int contentHeight() const { return m_contentHeight; }
    void setContentHeight(int value) { m_contentHeight = value; }
    bool running() const { return m_running; }
    void setRunning(bool value) { m_running = value; }
    bool forceStopThread() const { return m_forceStopThread; }
    void setForceStopThread(bool value) { m_forceStopThread = value; }
    bool alwaysShowScrollbar() const { return m_alwaysShowScrollbar; }
    void setAlwaysShowScrollbar(bool value) { m_alwaysShowScrollbar = value; }
    bool smsSelection() const { return m_smsSelection; }
    void setSmsSelection(bool value) { m_smsSelection = value; }
    int smsFirstPartIndex() const { return m_smsFirstPartIndex; }
    void setSmsFirstPartIndex(int value) { m_smsFirstPartIndex = value; }
    int smsSecondPartIndex() const { return m_smsSecondPartIndex; }
    void setSmsSecondPartIndex(int value) { m_smsSecondPartIndex = value; }
    bool smsHasNextPart() const { return m_smsHasNextPart; }
    void setSmsHasNextPart(bool value) { m_smsHasNextPart = value; }
    bool smsHasPrevPart() const { return m_smsHasPrevPart; }
    void setSmsHasPrevPart(bool value) { m_smsHasPrevPart = value; }
    bool smsSelectLineOne() const { return m_smsSelectLineOne; }
    void setSmsSelectLineOne(bool value) { m_smsSelectLineOne = value; }
    bool dragged() const { return m_dragged; }
    void setDragged(bool value) { m_dragged = value; }
    bool pagingOnClick() const { return m_pagingOnClick; }
    void setPagingOnClick(bool value) { m_pagingOnClick = value; }
    qint64 kineticT1() const { return m_kineticT1; }
    void setKineticT1(qint64 value) { m_kineticT1 = value; }
    int kineticLastY() const { return m_kineticLastY; }
    void setKineticLastY(int value) { m_kineticLastY = value; }
    int kineticLastDirection() const { return m_kineticLastDirection; }
    void setKineticLastDirection(int value) { m_kineticLastDirection = value; }
    qint64 perTimeAcceleration() const { return m_perTimeAcceleration; }
    void setPerTimeAcceleration(qint64 value) { m_perTimeAcceleration = value; }
    int kineticY1() const { return m_kineticY1; }
    void setKineticY1(int value) { m_kineticY1 = value; }
    bool threadKineticRuns() const { return m_threadKineticRuns; }
    void setThreadKineticRuns(bool value) { m_threadKineticRuns = value; }
    // Kept but never answered.
    QImage backImg() const { return QImage(); }
    void setBackImg(const QImage& value) { m_backImg = value; }
    // Kept but never answered.
    std::shared_ptr<void> items() const { return nullptr; }
    void setItems(const std::shared_ptr<void>& value) { m_items = value; }
    // Kept but never answered.
    std::shared_ptr<void> scrollFirstPointClick() const { return nullptr; }
    void setScrollFirstPointClick(const std::shared_ptr<void>& value) { m_scrollFirstPointClick = value; }
    // Kept but never answered.
    std::shared_ptr<TransparentVerticalScrollbar> scrollbar() const { return nullptr; }
    void setScrollbar(const std::shared_ptr<TransparentVerticalScrollbar>& value) { m_scrollbar = value; }
    static int smoothStep() { return -1; }
    static void setSmoothStep(int) {}
    static int trbScrShut() { return -1; }
    static void setTrbScrShut(int) {}
    static std::optional<QPoint> midPoint() { return std::nullopt; }
    static void setMidPoint(const QPoint&) {}
    static QImage imgUp() { return QImage(); }
    static void setImgUp(const QImage&) {}
    static QImage imgDown() { return QImage(); }
    static void setImgDown(const QImage&) {}
    int getContentHeight() const { return -1; }
    int getFirstVisibleTextContentIndex() const { return -1; }
    int getTotalTop() const { return -1; }
    int getMinVisibleItemIndex() const { return -1; }
    int getCurrentTopPixel() const { return -1; }
    int getNextSMSPartIndex() const { return -1; }
    int getPrevSMSPartIndex() const { return -1; }
    int getContentFirstLineNumber() const { return -1; }
    int getHeight() const { return -1; }
    std::shared_ptr<void> getFirstVisibleTextContent() const { return nullptr; }
    std::shared_ptr<void> getMidScreenPoint() const { return nullptr; }
    std::shared_ptr<void> getSelectingHighlights() const { return nullptr; }
    bool keyPressed(int) { return false; }
    bool scrollUp() { return false; }
    bool scrollDown() { return false; }
    bool pointerPressed(int, int) { return false; }
    bool pointerReleased(int, int) { return false; }
    bool hasNextSMSPart() { return false; }
    bool hasPrevSMSPart() { return false; }
    bool startSelecting() { return false; }
    bool isLineVisible(int) { return false; }
    bool getForceStopState() const { return false; }
    void run() {}

private:
    int m_minVisibleItemIndex { 0 };
    int m_maxVisibleItemIndex { 0 };
    int m_currentTopPixel { 0 };
    bool m_useColor { false };
    int m_backColor { 0 };
    bool m_rotateContent { false };
    double m_scrollDeltaY { 0.0 };
    int m_scrollFirstTopIndex { 0 };
    bool m_scrollForceStop { false };
    bool m_scrollRunning { false };
    int m_scrollType { 0 };
    int m_contentHeight { 0 };
    bool m_running { false };
    bool m_forceStopThread { false };
    bool m_alwaysShowScrollbar { false };
    bool m_smsSelection { false };
    int m_smsFirstPartIndex { 0 };
    int m_smsSecondPartIndex { 0 };
    bool m_smsHasNextPart { false };
    bool m_smsHasPrevPart { false };
    bool m_smsSelectLineOne { false };
    bool m_dragged { false };
    bool m_pagingOnClick { false };
    qint64 m_kineticT1 { 0 };
    int m_kineticLastY { 0 };
    int m_kineticLastDirection { 0 };
    qint64 m_perTimeAcceleration { 0 };
    int m_kineticY1 { 0 };
    bool m_threadKineticRuns { false };
    QImage m_backImg {};
    std::shared_ptr<void> m_items {};
    std::shared_ptr<void> m_scrollFirstPointClick {};
    std::shared_ptr<TransparentVerticalScrollbar> m_scrollbar {};
};
