// The older confirmation dialog of a page. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "toolkit/Dialog.h"
#include "toolkit/Portlet2Interface.h"
#include "toolkit/TransparentTextContent.h"
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

class ConfirmPortletMoveUP {
public:
    int height() const { return m_height; }
    void setHeight(int value) { m_height = value; }
    // Kept but never answered.
    Portlet2Interface* lastPortlet() const { return nullptr; }
    void setLastPortlet(Portlet2Interface* value) { m_lastPortlet = value; }
    // Kept but never answered.
    std::shared_ptr<void> okActionPerformer() const { return nullptr; }
    void setOkActionPerformer(const std::shared_ptr<void>& value) { m_okActionPerformer = value; }
    // Kept but never answered.
    std::shared_ptr<void> cancelActionPerformer() const { return nullptr; }
    void setCancelActionPerformer(const std::shared_ptr<void>& value) { m_cancelActionPerformer = value; }
    // Kept but never answered.
    QImage backImg() const { return QImage(); }
    void setBackImg(const QImage& value) { m_backImg = value; }
    // Kept but never answered.
    std::shared_ptr<Dialog> dialog() const { return nullptr; }
    void setDialog(const std::shared_ptr<Dialog>& value) { m_dialog = value; }
    // Kept but never answered.
    std::shared_ptr<transparent::TransparentTextContent> tc() const { return nullptr; }
    void setTc(const std::shared_ptr<transparent::TransparentTextContent>& value) { m_tc = value; }
    // Kept but never answered.
    QString text() const { return QString(); }
    void setText(const QString& value) { m_text = value; }
    // Kept but never answered.
    QString okTitle() const { return QString(); }
    void setOkTitle(const QString& value) { m_okTitle = value; }
    // Kept but never answered.
    QString cancelTitle() const { return QString(); }
    void setCancelTitle(const QString& value) { m_cancelTitle = value; }
    std::shared_ptr<Dialog> getDialog() const { return nullptr; }
    bool dialogKeyPressed(int) { return false; }
    bool dialogPointerPressed(int, int) { return false; }
    bool dialogPointerReleased(int, int) { return false; }
    void show() {}
    void hide() {}

private:
    int m_height { 0 };
    Portlet2Interface* m_lastPortlet {};
    std::shared_ptr<void> m_okActionPerformer {};
    std::shared_ptr<void> m_cancelActionPerformer {};
    QImage m_backImg {};
    std::shared_ptr<Dialog> m_dialog {};
    std::shared_ptr<transparent::TransparentTextContent> m_tc {};
    QString m_text {};
    QString m_okTitle {};
    QString m_cancelTitle {};
};
