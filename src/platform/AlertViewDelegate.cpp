#include "platform/AlertViewDelegate.h"

#include "platform/AlertView.h"

AlertViewDelegate::~AlertViewDelegate()
{
    AlertView::forgetDelegate(this);
}
