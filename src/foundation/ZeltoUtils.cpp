#include "foundation/ZeltoUtils.h"

#include "foundation/MobileSettings.h"
#include "foundation/StringUtils.h"
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/AppColors.h"
#include "platform/DeviceInfo.h"
#include "platform/PlatformPaths.h"
#include "platform/ResidentInput.h"
#include "platform/TapHold.h"
#include "platform/UIActivityIndicatorView.h"

#include <QDir>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// A box at the moment the work it stood for paused: up, or due once the rest
// of its delay has passed.
struct BoxBefore {
    bool stood { false };
    int remainingMs { 0 };
};

// The process-wide state of the toolbox; made on first use and kept.
struct SharedState {
    QPointer<AlertView> waitBox;
    bool alertViewDismissed { false };
    QPointer<AlertView> progressBox;
    QPointer<QProgressBar> progressView;
    bool alertViewDismissedProgressBar { false };
    float progressValue { 0.0f };
    QString currentPageCaption;
    QImage selectedImage;
    QList<std::shared_ptr<void>> keptObjects;
    // The requests the user waits on, in the order they began.
    QList<AlertViewDelegate*> waitedOn;
    // One delay timer per box, started when its box is asked for while it
    // neither stands nor is due; a request that comes meanwhile joins the
    // wait as it is, so the box comes within its delay of the first request
    // however many follow. A box that was stopped waits its whole delay
    // again. Dropping the state cancels both.
    std::unique_ptr<QTimer> waitBoxDelay { std::make_unique<QTimer>() };
    std::unique_ptr<QTimer> progressBoxDelay { std::make_unique<QTimer>() };
    // How each box stood when the last request the user waited on ended
    // (BoxBefore). An answer's handler often sends the next request of the
    // same work before control is back in the loop (a web command's signal
    // runs the next command, a refused call asks for its captcha): that
    // request takes the box as it was, up at once or due when its delay was,
    // rather than starting a delay of its own. Forgotten at the loop's next
    // pass, and when the user cancels.
    std::optional<BoxBefore> waitBoxBefore;
    std::optional<BoxBefore> progressBoxBefore;
    std::unique_ptr<QTimer> forgetBoxesBefore { std::make_unique<QTimer>() };
    // What waits for the boxes to go (afterBoxes).
    QList<std::function<void()>> afterBoxes;
};

SharedState& state()
{
    static SharedState shared;
    return shared;
}

// What waits for the boxes runs once both are down, from the loop: a box that
// goes only to make way for the next request's (a download's next part) is
// up again by then, and the work waits on.
void runAfterBoxesOnceDown()
{
    if (state().afterBoxes.isEmpty())
        return;
    QTimer::singleShot(0, [] {
        if (ZeltoUtils::boxesShownOrDue())
            return;
        const QList<std::function<void()>> waiting = std::exchange(state().afterBoxes, {});
        for (const std::function<void()>& work : waiting)
            work();
    });
}

AlertView* showOneButtonAlert(const QString& title, const QString& message, const QString& button, bool unbidden)
{
    auto* alert = new AlertView(title, message, nullptr, button);
    alert->setDeleteOnDismiss(true);
    alert->setUnbidden(unbidden);
    alert->showAlert();
    return alert;
}

constexpr int kProgressSteps = 1000;
constexpr int kProgressBarHeight = 8;

// The number formatter of the device in decimal style: grouping separators are
// accepted, anything else that is not a plain decimal number is refused. The
// format is fixed (a point, comma groups), whatever the process locale says;
// Persian and Arabic-Indic digits read as the digits they are, since users and
// servers of a Persian app write both. The text is not empty.
std::optional<double> parseDecimal(const QString& text)
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    bool ok = false;
    const double value = locale.toDouble(StringUtils::persianToWesternNumbers(text).trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int32_t toInt32Value(double value)
{
    const double truncated = std::trunc(value);
    if (truncated >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (truncated <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(truncated);
}

// Both boxes appear through a one-shot timer: 1.0 s for program type 0, the
// next pass of the main loop for every other one. From the moment a box is
// armed the page takes no tap, so that the later clicks of a double click
// cannot send its request again before the box is there to take them.
// A box that stands stays as it is, and one that is due keeps its time: the
// work that asks again is the work the user is already waiting on. So does
// a box the same work left in this pass of the loop (`before`). The answer
// is whether the box was neither up nor due, so that what it shows starts
// afresh.
bool armDelayedShow(AlertView* box, QTimer& delay, std::optional<BoxBefore>& before, void (*step)())
{
    if (!delay.isSingleShot()) {
        delay.setSingleShot(true);
        QObject::connect(&delay, &QTimer::timeout, step);
    }
    TapHold::setHold(&ZeltoUtils::boxesShownOrDue);
    const std::optional<BoxBefore> left = std::exchange(before, std::nullopt);
    if ((box && !box->isHidden()) || delay.isActive())
        return false;
    if (left && left->stood)
        step();
    else if (left)
        delay.start(left->remainingMs);
    else
        delay.start(ZeltoUtils::getTarget() == 0 ? 1000 : 0);
    return true;
}

// How the box stands now: up, due, or (nothing) neither.
std::optional<BoxBefore> standingOf(const QPointer<AlertView>& box, const QTimer& delay)
{
    if (box && !box->isHidden())
        return BoxBefore { true, 0 };
    if (delay.isActive())
        return BoxBefore { false, std::max(0, delay.remainingTime()) };
    return std::nullopt;
}

// The last request the user waited on has ended and the boxes are about to
// close: how they stood is kept until the loop's next pass, for a request
// the same work sends before then.
void keepBoxesBefore()
{
    SharedState& shared = state();
    shared.waitBoxBefore = standingOf(shared.waitBox, *shared.waitBoxDelay);
    shared.progressBoxBefore = standingOf(shared.progressBox, *shared.progressBoxDelay);
    QTimer& forget = *shared.forgetBoxesBefore;
    if (!forget.isSingleShot()) {
        forget.setSingleShot(true);
        QObject::connect(&forget, &QTimer::timeout, [] {
            state().waitBoxBefore.reset();
            state().progressBoxBefore.reset();
        });
    }
    forget.start(0);
}

// The boxes' cancel button ends every request the user waits on, since the
// box stands for all of them: each is taken off the list, then told, in the
// order they began. One that went away meanwhile has taken itself off the
// list already and is not told.
void cancelWaitedRequests(AlertView* box)
{
    const QList<AlertViewDelegate*> waiting = state().waitedOn;
    if (waiting.isEmpty())
        return;
    for (AlertViewDelegate* request : waiting) {
        if (state().waitedOn.removeOne(request))
            request->alertViewClickedButtonAtIndex(box, 0);
    }
    ZeltoUtils::stopBoxesUnlessWaitedOn();
    // The user ended that wait: what starts next waits its own delay.
    state().waitBoxBefore.reset();
    state().progressBoxBefore.reset();
}

AlertView* makeBox(AlertViewDelegate* delegate, QWidget* accessory)
{
    auto* box = new AlertView(QString::fromUtf8(ZeltoUtils::kWaitTitle), QString(), delegate,
                              QString::fromUtf8(ZeltoUtils::kCancelButton));
    box->setAccessoryView(accessory);
    // It comes a while after the tap, or as an answer starts, while the
    // resident may be typing on; and its cancel ends what they wait on, so
    // only a click on it or a key once they have turned to it presses it.
    box->setUnbidden(true);
    box->setStandsForWork(true);
    box->setOnButton([box](int buttonIndex) {
        if (buttonIndex == 0)
            cancelWaitedRequests(box);
    });
    return box;
}

// The wait box's large white spinner, turning. The box is drawn light, so the
// spinner sits on a round plate of the theme's tint that it shows on.
QWidget* makeWaitSpinner()
{
    constexpr int kPlateSide = 52;
    auto* plate = new QWidget;
    plate->setObjectName(QStringLiteral("spinnerPlate"));
    plate->setAttribute(Qt::WA_StyledBackground);
    plate->setStyleSheet(QStringLiteral("#spinnerPlate { background: %1; border-radius: %2px; }")
                             .arg(AppColors::tint().name())
                             .arg(kPlateSide / 2));
    plate->setFixedSize(kPlateSide, kPlateSide);
    auto* spinner = new UIActivityIndicatorView(plate);
    spinner->setActivityIndicatorViewStyle(UIActivityIndicatorView::Style::WhiteLarge);
    const double inset = (kPlateSide - UIActivityIndicatorView::kLargeSide) / 2.0;
    spinner->setFrame(QRectF(inset, inset, UIActivityIndicatorView::kLargeSide, UIActivityIndicatorView::kLargeSide));
    spinner->startAnimating();
    return plate;
}

bool progressBoxWanted()
{
    return MobileSettings::getInstance().showProgressBar() != 0;
}

QString withoutCarets(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char('^'));
    return cleaned;
}

} // namespace

int ZeltoUtils::getTarget()
{
    return MobileSettings::getInstance().programType();
}

bool ZeltoUtils::isIpad()
{
    return DeviceInfo::instance().idiom() == DeviceIdiom::Tablet;
}

bool ZeltoUtils::isIOS7()
{
    // The version text read as a number: its leading major and minor parts.
    static const QRegularExpression leading(QStringLiteral("^\\s*([0-9]+(\\.[0-9]+)?)"));
    const QRegularExpressionMatch match = leading.match(DeviceInfo::instance().systemVersion());
    return match.hasMatch() && match.captured(1).toDouble() >= 7.0;
}

QRectF ZeltoUtils::getScreenSize()
{
    return DeviceInfo::instance().screenBounds();
}

QRectF ZeltoUtils::getDynamicScreenSize()
{
    QRectF bounds = getScreenSize();
    const DeviceOrientation orientation = DeviceInfo::instance().orientation();
    if (orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight)
        bounds.setSize(bounds.size().transposed());
    return bounds;
}

int32_t ZeltoUtils::toInt32(const QString& text, int32_t defaultValue)
{
    if (text.isEmpty())
        return defaultValue;
    const std::optional<double> value = parseDecimal(text);
    return value ? toInt32Value(*value) : 0;
}

int32_t ZeltoUtils::toInt64(const QString& text, int32_t defaultValue)
{
    return toInt32(text, defaultValue);
}

double ZeltoUtils::toDouble(const QString& text)
{
    if (text.isEmpty())
        return 0.0;
    return parseDecimal(text).value_or(0.0);
}

bool ZeltoUtils::toBoolean(const QString& text)
{
    if (text.isEmpty())
        return false;
    if (text.compare(QLatin1String("0"), Qt::CaseInsensitive) == 0)
        return false;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (text == QLatin1String("1"))
        return true;
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString ZeltoUtils::doubleToString(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QColor ZeltoUtils::UIColorFromRGB(int rgb)
{
    return QColor::fromRgbF(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                            float(rgb & 0xFF) / 255.0f, 1.0f);
}

QByteArray ZeltoUtils::dataFromBase64EncodedString(const QString& text)
{
    // MIME and most servers wrap Base64 in lines; the breaks and blanks carry
    // nothing, so they are dropped before the strict decode.
    QByteArray encoded;
    encoded.reserve(text.size());
    for (QChar unit : text) {
        if (unit.unicode() > 0x7F)
            return {};
        if (!unit.isSpace())
            encoded.append(char(unit.unicode()));
    }
    if (encoded.isEmpty())
        return {};
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return decoded.decoded.isNull() ? QByteArray("") : decoded.decoded;
}

QString ZeltoUtils::fixPath(const QString& path)
{
    QString name = getFileName(path);
    if (name.endsWith(QLatin1String(".x")))
        name.chop(2);
    return PlatformPaths::instance().pathForResource(name, QStringLiteral("x"));
}

QString ZeltoUtils::getFileName(const QString& path)
{
    const QString cleaned = withoutCarets(path);
    return cleaned.mid(cleaned.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ZeltoUtils::getUrlPath(const QString& text)
{
    const QString cleaned = withoutCarets(text);
    const qsizetype slash = cleaned.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QStringLiteral("") : cleaned.left(slash);
}

QString ZeltoUtils::getDataStorageDefaultPath(const QString& folder)
{
    QString documents = PlatformPaths::instance().documentsDir();
    if (documents.isEmpty())
        return {};
    while (documents.size() > 1 && documents.endsWith(QLatin1Char('/')))
        documents.chop(1);
    QString name = folder;
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    const QString directory = name.isEmpty() ? documents : documents + QLatin1Char('/') + name;
    if (!QDir(directory).exists())
        QDir().mkdir(directory); // a failure shows when the caller writes
    return directory + QLatin1Char('/');
}

bool ZeltoUtils::isSingleFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString ZeltoUtils::getDownloadsFilePath(const QString& nameOrReference)
{
    QString name = nameOrReference;
    if (name.startsWith(get_FileStartWith()))
        name.remove(0, 1);
    if (!isSingleFileName(name))
        return {};
    const QString folder = getDataStorageDefaultPath(getDowloadsPath());
    if (folder.isNull())
        return {};
    return folder + name;
}

void ZeltoUtils::setCurrentPageCaption(const QString& caption)
{
    state().currentPageCaption = caption;
}

QString ZeltoUtils::getCurrentPageCaption()
{
    return state().currentPageCaption;
}

void ZeltoUtils::setSelectedImage(const QImage& image)
{
    state().selectedImage = image;
}

QImage ZeltoUtils::getSelectedImage()
{
    return state().selectedImage;
}

void ZeltoUtils::addGarbage(std::shared_ptr<void> object)
{
    state().keptObjects.append(std::move(object));
}

bool ZeltoUtils::answersTheResident()
{
    return ResidentInput::beingAnswered();
}

AlertView* ZeltoUtils::showAlert(const QString& title, const QString& message, const QString& button)
{
    return showOneButtonAlert(title, message, button, !answersTheResident());
}

AlertView* ZeltoUtils::showMessageDialog(const QString& message)
{
    return showAlert(QStringLiteral(""), message, QString::fromUtf8(kOkButton));
}

AlertView* ZeltoUtils::showMessageOfItsOwn(const QString& message)
{
    return showOneButtonAlert(QStringLiteral(""), message, QString::fromUtf8(kOkButton), true);
}

void ZeltoUtils::showWaiting(AlertViewDelegate* receiver)
{
    SharedState& shared = state();
    shared.alertViewDismissed = false;
    if (!shared.waitBox) {
        shared.waitBox = makeBox(nullptr, makeWaitSpinner());
        DeviceInfo::instance().setNetworkActivityIndicatorVisible(true);
    }
    shared.waitBox->setDelegate(receiver);
    armDelayedShow(shared.waitBox, *shared.waitBoxDelay, shared.waitBoxBefore, &ZeltoUtils::showWaitingAfterWait);
}

void ZeltoUtils::showWaitingAfterWait()
{
    SharedState& shared = state();
    if (!shared.waitBox || shared.alertViewDismissed)
        return;
    shared.waitBox->showAlert();
    // One box is seen at a time: where both stand for the work, it is the
    // progress box, which tells how far the work has come, though it came
    // first (a request that went on from the one before keeps its box's time).
    if (shared.progressBox && !shared.progressBox->isHidden())
        shared.progressBox->showAlert();
}

void ZeltoUtils::stopWaiting()
{
    SharedState& shared = state();
    shared.alertViewDismissed = true;
    shared.waitBoxDelay->stop();
    if (shared.waitBox) {
        shared.waitBox->setDelegate(nullptr);
        shared.waitBox->dismissWithClickedButtonIndex(0, true);
    }
    runAfterBoxesOnceDown();
}

void ZeltoUtils::showProgressBar(AlertViewDelegate* receiver)
{
    if (!progressBoxWanted()) {
        showWaiting(receiver);
        return;
    }
    SharedState& shared = state();
    shared.alertViewDismissedProgressBar = false;
    if (!shared.progressBox) {
        auto* bar = new QProgressBar;
        bar->setRange(0, kProgressSteps);
        bar->setTextVisible(false);
        bar->setFixedSize(200, kProgressBarHeight);
        // The phone's thin bar: the theme's tint filling a pale track, which
        // reads as a bar even before anything has come.
        const QColor tint = AppColors::tint();
        bar->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(%1, %2, %3, 60); border: none; border-radius: %4px; }"
                                          "QProgressBar::chunk { background: %5; border-radius: %4px; }")
                               .arg(tint.red()).arg(tint.green()).arg(tint.blue()).arg(kProgressBarHeight / 2)
                               .arg(tint.name()));
        shared.progressView = bar;
        shared.progressBox = makeBox(receiver, bar);
    }
    // The buttons go to whoever asked for the box last.
    shared.progressBox->setDelegate(receiver);
    // The bar starts empty when no request ran (the one before has ended);
    // a request that joins work still running (a download standing for its
    // parts) leaves the bar where the work has brought it.
    if (armDelayedShow(shared.progressBox, *shared.progressBoxDelay, shared.progressBoxBefore,
            &ZeltoUtils::showProgressBarAfterWait))
        setProgressBar(0);
}

void ZeltoUtils::showProgressBarAfterWait()
{
    SharedState& shared = state();
    if (shared.progressBox && !shared.alertViewDismissedProgressBar)
        shared.progressBox->showAlert();
}

void ZeltoUtils::setProgressBar(int percent)
{
    SharedState& shared = state();
    const int clamped = std::clamp(percent, 0, 100);
    shared.progressValue = float(clamped) / 100.0f;
    if (shared.progressView)
        shared.progressView->setValue(int(std::lround(shared.progressValue * kProgressSteps)));
}

void ZeltoUtils::stopProgressBar()
{
    if (!progressBoxWanted()) {
        stopWaiting();
        return;
    }
    SharedState& shared = state();
    shared.alertViewDismissedProgressBar = true;
    shared.progressBoxDelay->stop();
    if (shared.progressBox) {
        shared.progressBox->setDelegate(nullptr);
        shared.progressBox->dismissWithClickedButtonIndex(0, true);
    }
    runAfterBoxesOnceDown();
}

void ZeltoUtils::waitOn(AlertViewDelegate* request)
{
    SharedState& shared = state();
    if (request && !shared.waitedOn.contains(request))
        shared.waitedOn.append(request);
    // The cancel button reaches the request through the list, not as the box's receiver.
    showProgressBar();
}

void ZeltoUtils::stopWaitingOn(AlertViewDelegate* request)
{
    state().waitedOn.removeAll(request);
    stopBoxesUnlessWaitedOn();
}

void ZeltoUtils::stopBoxesUnlessWaitedOn()
{
    if (!state().waitedOn.isEmpty())
        return;
    keepBoxesBefore();
    stopWaiting();
    stopProgressBar();
}

bool ZeltoUtils::isWaitingOn(AlertViewDelegate* request)
{
    return state().waitedOn.contains(request);
}

void ZeltoUtils::afterBoxes(std::function<void()> work)
{
    if (!boxesShownOrDue()) {
        work();
        return;
    }
    state().afterBoxes.append(std::move(work));
}

AlertView* ZeltoUtils::waitBox()
{
    return state().waitBox;
}

AlertView* ZeltoUtils::progressBox()
{
    return state().progressBox;
}

float ZeltoUtils::progressValue()
{
    return state().progressValue;
}

bool ZeltoUtils::boxesShownOrDue()
{
    const SharedState& shared = state();
    const auto up = [](const QPointer<AlertView>& box, const QTimer& delay) {
        return delay.isActive() || (box && box->isVisible());
    };
    return up(shared.waitBox, *shared.waitBoxDelay) || up(shared.progressBox, *shared.progressBoxDelay);
}

void ZeltoUtils::resetForTesting()
{
    SharedState& shared = state();
    delete shared.waitBox.data();
    delete shared.progressBox.data();
    shared = SharedState();
}
