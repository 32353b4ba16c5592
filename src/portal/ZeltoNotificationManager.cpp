#include "portal/ZeltoNotificationManager.h"

#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/LocalNotification.h"
#include "portal/NewServices.h"

void ZeltoNotificationManager::createUpdateNotification(const QString& text, TextNow textOnceWaited)
{
    const QString shown = StringUtils::arabicToPersianCharachters(text);
    if (!LocalNotification::isAvailable()) {
        showAlert(shown, textOnceWaited);
        return;
    }
    LocalNotification::schedule(kTitle, shown, kFireDelayMs,
        [shown, textOnceWaited] { showAlert(shown, textOnceWaited); });
}

// The notice comes after the wait and progress boxes, never over them: its
// own "انصراف" in the box's place would take the tap the user meant for the
// box, and the request the user let go (an install) would run on. What the
// user did under the box may have changed what there is to announce, so a
// notice that waited says what is so once the box has gone.
void ZeltoNotificationManager::showAlert(const QString& text, const TextNow& textOnceWaited)
{
    if (!ZeltoUtils::boxesShownOrDue()) {
        presentAlert(text);
        return;
    }
    ZeltoUtils::afterBoxes([text, textOnceWaited] {
        presentAlert(textOnceWaited ? StringUtils::arabicToPersianCharachters(textOnceWaited()) : text);
    });
}

void ZeltoNotificationManager::presentAlert(const QString& text)
{
    if (text.isEmpty())
        return;
    auto* alert = new AlertView(kTitle, text, nullptr, kCancelButton, { kOkButton });
    alert->setDeleteOnDismiss(true);
    // It comes when the catalogue has answered, whatever the user is tapping or typing then.
    alert->setUnbidden(true);
    alert->setOnButton(&ZeltoNotificationManager::alertViewClickedButtonAtIndex);
    alert->showAlert();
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
