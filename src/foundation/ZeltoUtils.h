// The application-wide toolbox: device and version tests, the tablet scale
// factors, text-to-number conversions that never raise, resource, Documents and
// downloads paths, colours, the screen size that follows the orientation, the
// one-button alert, and the process-wide wait box and progress box that cover
// network work. Everything is a class operation used on the main thread.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class AlertView;
class AlertViewDelegate;

class ZeltoUtils {
public:
    // Device, versions and scales.
    static int getTarget();
    static int getKernelVersion() { return 3; }
    static int getSourceVersion() { return 4; }
    static bool isIpad();
    static bool isIOS7();
    static float ipadFontScale() { return isIpad() ? 1.25f : 1.0f; }
    static float ipadScale() { return isIpad() ? 2.25f : 1.0f; }
    static int getPhoneScale() { return isIpad() ? 2 : 1; }
    static QRectF getScreenSize();
    static QRectF getDynamicScreenSize();
    static void setScreenRoatation(int) {}
    static float pxToDP(float value) { return value; }
    static float dpToPX(float value) { return value; }

    // Conversions. A null or empty text gives the default; a text that is no
    // number gives 0. The "64-bit" form answers the 32-bit long of the device
    // the system was made for.
    static int32_t toInt32(const QString& text, int32_t defaultValue);
    static int32_t toInt32(const QString& text) { return toInt32(text, -1); }
    static int32_t toInt64(const QString& text, int32_t defaultValue);
    static int32_t toInt64(const QString& text) { return toInt64(text, -1); }
    static double toDouble(const QString& text);
    static bool toBoolean(const QString& text);
    static QString intToString(int value) { return QString::number(value); }
    static QString doubleToString(double value);
    static QColor UIColorFromRGB(int rgb);
    // Null for the empty text and for a text that is not standard Base64.
    static QByteArray dataFromBase64EncodedString(const QString& text);

    // Paths and file names.
    // The shipped resource of type "x" named by the last component of the path,
    // with every "^" and a trailing ".x" removed; null when there is none.
    static QString fixPath(const QString& path);
    static QString getFileName(const QString& path);
    // The text before its last "/"; the empty text when it holds none.
    static QString getUrlPath(const QString& text);
    // Documents + "/" + folder + "/", the folder made when missing (parents are
    // not); null when no Documents folder is named.
    static QString getDataStorageDefaultPath(const QString& folder);
    static QString getDowloadsPath() { return QStringLiteral("Downloads/"); }
    static QString get_FileStartWith() { return QStringLiteral("!"); }
    // Whether a name from outside is one plain file name in its folder: not
    // empty, not "." or "..", and free of "/", "\\" and NUL ("report..v2.txt"
    // is one plain name).
    static bool isSingleFileName(const QString& name);
    // The path in the downloads folder of a name, with a leading "!" dropped;
    // null when the name is not a single file name or there is no Documents folder.
    static QString getDownloadsFilePath(const QString& nameOrReference);

    // Shared state.
    static void setCurrentPageCaption(const QString& caption);
    static QString getCurrentPageCaption();
    static void setSelectedImage(const QImage& image);
    static QImage getSelectedImage();
    static void addGarbage(std::shared_ptr<void> object);
    static void cg() {}

    // Alerts and boxes.
    // Whether an alert shown now answers the resident (AlertView::setUnbidden):
    // a tap or key of theirs is being answered. The boxes, and what ends the
    // work waited on under them, come at a moment of their own: the resident
    // has typed and tapped on meanwhile.
    static bool answersTheResident();
    // A one-button alert that only closes, unbidden unless it answers the
    // resident.
    static AlertView* showAlert(const QString& title, const QString& message, const QString& button);
    // The same with an empty title, the message and "تایید".
    static AlertView* showMessageDialog(const QString& message);
    // The same for a message that comes at a moment of its own whatever
    // else the app is doing then (a box of other work may stand).
    static AlertView* showMessageOfItsOwn(const QString& message);
    // The boxes come at a moment of their own (AlertView::setUnbidden): a
    // key or tap made as one comes presses none of its buttons, and the field
    // the resident types in keeps the keyboard. Nor does a box ever take the
    // keyboard by itself (AlertView::setStandsForWork): its cancel is pressed
    // by a click on it, or by a key once the resident has clicked it or
    // pressed Tab.
    // The receiver gets the box's buttons until the box is shown again or stopped;
    // with the progress box turned off in the settings, the progress box's
    // receiver gets the wait box's buttons. The cancel button also reaches
    // every request the user waits on (waitOn).
    static void showWaiting(AlertViewDelegate* receiver = nullptr);
    static void stopWaiting();
    static void showProgressBar(AlertViewDelegate* receiver = nullptr);
    static void setProgressBar(int percent);
    static void stopProgressBar();
    static void showWaitingAfterWait();
    static void showProgressBarAfterWait();

    // Requests the user waits on: the engine's web commands, the portal's web
    // service, a download, a catalogue install. The boxes stand for all of
    // them at once: they stay up while any of them runs, and their cancel
    // button (0) is passed on to every one, so it ends them all. Each request
    // tells when it has ended, however it ended, and a request that goes away
    // before that takes itself off the list.
    // Work that makes its requests one after another is one wait: the box
    // comes within its delay of the first, and does not go between them. A
    // request that begins while the box stands or is due joins it as it is,
    // and so does one begun before control is back in the loop after the
    // last one ended (the answer's handler sending the next).
    // Adds the request and shows the progress box (the wait box when the
    // progress box is turned off) for it.
    static void waitOn(AlertViewDelegate* request);
    // The request has ended: it leaves the list, and the boxes close once no
    // request the user waits on is left.
    static void stopWaitingOn(AlertViewDelegate* request);
    // What a request nobody waits on (a silent check) does when it ends: the
    // boxes close, unless a request the user waits on still runs.
    static void stopBoxesUnlessWaitedOn();
    static bool isWaitingOn(AlertViewDelegate* request);
    // Runs `work` once no box stands, at once when none does. An alert that
    // does not answer what the user waits on (a notice) comes after the
    // boxes rather than over them, where a tap meant for the box's "انصراف"
    // would take it instead and leave the request running.
    static void afterBoxes(std::function<void()> work);

    // Test access to the boxes (null until first made) and the bar's value.
    static AlertView* waitBox();
    static AlertView* progressBox();
    static float progressValue();
    // Whether a box is on screen or armed to show once its delay is over.
    // Meanwhile the page takes no tap (TapHold): the box, once up, would take
    // them, and before it is up they would reach what sent the request.
    static bool boxesShownOrDue();
    // Drops the boxes and every piece of shared state, as in a fresh process.
    static void resetForTesting();

    // Operations without effect.
    static QString phoneNumber() { return QStringLiteral("0"); }
    static QString md5(const QString&) { return QStringLiteral(""); }
    static QByteArray image2ByteArray(const QImage&) { return {}; }
    static QImage byteArray2Image(const QByteArray&) { return {}; }
    static void addSpinner(const QString&, int, const QStringList&, void*) {}
    static void PostInvalidate(void*) {}
    static void ClearCache() {}

    static constexpr const char* kWaitTitle = "لطفا صبر نمایید...\n\n";
    static constexpr const char* kCancelButton = "انصراف";
    static constexpr const char* kOkButton = "تایید";
};
