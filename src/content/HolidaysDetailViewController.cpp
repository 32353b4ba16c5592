#include "content/HolidaysDetailViewController.h"

#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PersianFonts.h"
#include "platform/UILabel.h"

HolidaysDetailViewController::HolidaysDetailViewController(const Holiday& holiday)
    : m_holiday(holiday)
{
}

UIView* HolidaysDetailViewController::view()
{
    if (m_view)
        return m_view;
    const QRectF frame = ZeltoUtils::getDynamicScreenSize();
    m_view = new UIView();
    m_view->setFrame(frame);
    m_view->setBackgroundColor(QColor(Qt::white));
    // The screen lives as long as its view.
    setParent(m_view);
    m_label = new UILabel(m_view);
    m_label->setFrame(QRectF(0, 0, frame.width(), frame.height()));
    m_label->setFont(PersianFonts::byekan(15));
    m_label->setTextAlignment(Qt::AlignHCenter);
    m_label->setNumberOfLines(0);
    m_label->setText(StringUtils::westernToPersianNumbers(StringUtils::arabicToPersianCharachters(m_holiday.name())));
    return m_view;
}
