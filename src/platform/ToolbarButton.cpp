#include "platform/ToolbarButton.h"

#include "platform/PersianFonts.h"
#include "platform/UIButton.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"

UIButton* makeToolbarButton(UIView* toolbar, const QString& title, const QRectF& frame, std::function<void()> action)
{
    auto* button = new UIButton(toolbar);
    button->setFrame(frame);
    auto* label = new UITextView(button);
    label->setFrame(QRectF(0, 10, frame.width(), frame.height() - 10));
    label->setText(title);
    label->setTextFont(PersianFonts::byekan(18));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setTextColor(Qt::white);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->addTarget([action = std::move(action)](UIButton*) { action(); }, UIButton::Event::TouchUpInside);
    return button;
}
