#include "portal/ZeltoNotificationManager.h"

#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/LocalNotification.h"
#include "portal/NewServices.h"

void ZeltoNotificationManager::createUpdateNotification(const QString& text)
{
    const QString shown = StringUtils::arabicToPersianCharachters(text);
    if (!LocalNotification::isAvailable()) {
        showAlert(shown);
        return;
    }
    LocalNotification::schedule(kTitle, shown, kFireDelayMs,
        [shown] { showAlert(shown); });
}

// The notice comes after the wait and progress boxes, never over them: its
// own "انصراف" in the box's place would take the tap the user meant for the
// box, and the request the user let go (an install) would run on.
void ZeltoNotificationManager::showAlert(const QString& text)
{
    ZeltoUtils::afterBoxes([text] {
        auto* alert = new AlertView(kTitle, text, nullptr, kCancelButton, { kOkButton });
        alert->setDeleteOnDismiss(true);
        alert->setOnButton(&ZeltoNotificationManager::alertViewClickedButtonAtIndex);
        alert->showAlert();
    });
}

void ZeltoNotificationManager::alertViewClickedButtonAtIndex(int buttonIndex)
{
    if (buttonIndex == 1)
        showNewServices();
}

void ZeltoNotificationManager::showNewServices()
{
    NewServices::present(false);
}
