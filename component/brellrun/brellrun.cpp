// BrellRun: creation, size, destruction and the language routine.

#include "brellrun_p.h"

#include "pages/componenttexts.h"
#include "pages/fonts.h"
#include "pages/manualpage.h"
#include "pages/settingspage.h"
#include "pages/widgettwips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>

namespace tarnix {
namespace {
// The component is exactly as large as one tab set.
constexpr int kWidthTwips = 6375;
constexpr int kHeightTwips = 6135;
// The language the component starts in.
constexpr std::int16_t kInitialLanguage = 1;
constexpr bool kStartsInEnglish = kInitialLanguage == 1;
} // namespace

BrellRun::Private::Private(BrellRun* owner) : q(owner), controller(new StageController) {}

BrellRun::BrellRun(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>(this))
{
    registerCaptionFamilies();
    d->createPages();
    d->connectController();
    d->connectSettingsPanel();
    // The component starts in English; the routine then runs once more.
    setIntLanguage(kInitialLanguage);
    d->ComponentLanguageConversion();
}

BrellRun::~BrellRun()
{
    // Closes the port; a call of ours still waiting in the controller ends
    // at once and returns without touching this object.
    StageController::release(std::exchange(d->controller, nullptr));
}

void BrellRun::Private::connectController()
{
    controller->setMessageSink([this](const Message& message) { return presenter->present(message, q); });
    StageController* c = controller;
    connect(c, &StageController::axisLoaded, q, [this](int axis) { showLoadedAxis(axis); });
    connect(c, &StageController::axesRead, q, [this] { fillManualPagesAfterConnection(); });
    connect(c, &StageController::positionChanged, q, [this](int axis) { showPosition(axis); });
    connect(c, &StageController::motionSettingsChanged, q, [this](int axis) { showMotionSettings(axis); });
    connect(c, &StageController::speedChanged, q, [this] { showSpeed(); });
    connect(c, &StageController::animationStarted, q, [this](int axis) { startAnimation(axis); });
    connect(c, &StageController::animationTicked, q, [this](int axis) { animationTick(axis); });
    connect(c, &StageController::settingsRequested, q, [this](int axis) { showSettings(axis); });
    connectManualAnnouncements();
    connectMotionAnnouncements();
}

void BrellRun::Private::createPages()
{
    const QSize size(twipsToPixels(kWidthTwips, q), twipsToPixels(kHeightTwips, q));
    q->setFixedSize(size);

    SSTab1 = new QTabWidget(q);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab2 = new QTabWidget(q);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    for (QTabWidget* tabs : {SSTab1, SSTab2})
        tabs->setGeometry(QRect(QPoint(0, 0), size));
    SSTab2->hide();
    // The pages are made in the language the component starts in, inside the
    // tab sets that already have its typeface: no widget of theirs changes
    // its font afterwards, which would lay out its text (and a list box its
    // drop-down list) once more.
    for (QTabWidget* tabs : {SSTab1, SSTab2})
        applyCaptionFamily(tabs, kStartsInEnglish);

    for (int axis = 0; axis < kAxisCount; ++axis) {
        auto* manual = new ManualPage(axis, kStartsInEnglish, SSTab1);
        manualPages[std::size_t(axis)] = manual;
        SSTab1->addTab(manual, axisCaption(axis, false));
        connect(manual->cboSpeed, &QComboBox::activated, q, [this, axis] { speedListPicked(axis); });
        connectManualPage(axis);

        auto* settings = new SettingsPage(axis, kStartsInEnglish, SSTab2);
        settingsPages[std::size_t(axis)] = settings;
        settings->setReferenceZeroSource([this, axis] { return controller->axis(axis).lngZeroPos; });
        settings->selectStageType(NoStage);
        SSTab2->addTab(settings, axisCaption(axis, false));
    }
    SSTab1->setCurrentIndex(0);
    // The records keep their initial values: they are exactly what the
    // freshly filled pages show (stage type 0, nothing selected, no numbers).
}

void BrellRun::setIntLanguage(std::int16_t value)
{
    d->controller->setIntLanguage(value);
    d->ComponentLanguageConversion();
}

void BrellRun::Private::ComponentLanguageConversion()
{
    const bool inEnglish = english();
    applyCaptionFamily(q, inEnglish);
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const AxisRecord& record = controller->axis(axis);
        const QString caption = axisCaption(axis, inEnglish);
        SSTab1->setTabText(axis, caption);
        SSTab2->setTabText(axis, caption);
        manualPages[std::size_t(axis)]->applyLanguage(inEnglish, record.intRunUnit);
        // The application stops whatever moves on Esc; the button says so.
        manualPages[std::size_t(axis)]->CmdStopRun->setToolTip(kStopToolTip.in(inEnglish));
        showSpeedAfterLanguageChange(axis);
        showMotionSettings(axis);
        settingsPages[std::size_t(axis)]->applyLanguage(inEnglish);
        // Refilling the lists left the page on stage type 0; show the record
        // again so that an Apply cannot store a change the user never made.
        // A copy is filled, so the language change leaves the record as it is.
        if (hasStage(record.intObjectType)) {
            AxisRecord shown = record;
            settingsPages[std::size_t(axis)]->showAxisParameters(shown);
        }
    }
}

void BrellRun::Private::showMotionSettings(int axis)
{
    manualPages[std::size_t(axis)]->TxtPosDisplay->setToolTip(
        motionSettingsTip(controller->axisMotion(axis), controller->axis(axis).intRunUnit, english()));
}

void BrellRun::resizeEvent(QResizeEvent* event)
{
    // A host may resize the control; it always keeps the size of its tab sets.
    QWidget::resizeEvent(event);
    const QSize fixed = d->SSTab1->size();
    if (event->size() != fixed)
        resize(fixed);
}

} // namespace tarnix
