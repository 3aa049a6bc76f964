// BrellRun: creation, size, destruction and the language routine.

#include "brellrun_p.h"

#include "axes/settingspage.h"
#include "common/fonts.h"
#include "common/twips.h"
#include "componenttexts.h"
#include "motion/manualpage.h"

#include <QComboBox>
#include <QResizeEvent>
#include <QTabWidget>

namespace tarnix {
namespace {
// The component is exactly as large as one tab set.
constexpr int kWidthTwips = 6375;
constexpr int kHeightTwips = 6135;
} // namespace

BrellRun::Private::Private(BrellRun* owner) : q(owner) {}

BrellRun::BrellRun(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>(this))
{
    registerCaptionFamilies();
    d->Timer1.setTimerType(Qt::PreciseTimer);
    connect(&d->Timer1, &QTimer::timeout, this, [this] { d->animationTick(); });
    // A vanished device (unplugged adapter) leaves the port closed: the
    // component no longer counts as connected. A wait in progress still ends
    // by its own rules.
    connect(&d->link, &ControllerLink::portLost, this, [this](const QString& reason) {
        d->blnConnectStatus = false;
        d->lastConnectionError = reason;
    });
    d->createPages();
    // The component starts in English; the routine then runs once more.
    setIntLanguage(1);
    d->ComponentLanguageConversion();
}

BrellRun::~BrellRun()
{
    PortClose();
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

    for (int axis = 0; axis < kAxes; ++axis) {
        auto* manual = new ManualPage(axis);
        manualPages[std::size_t(axis)] = manual;
        SSTab1->addTab(manual, axisCaption(axis, false));
        connect(manual->cboSpeed, &QComboBox::activated, q, [this, axis] { speedListClicked(axis); });

        auto* settings = new SettingsPage(axis);
        settingsPages[std::size_t(axis)] = settings;
        settings->setReferenceZeroSource([this, axis] { return axes[std::size_t(axis)].lngZeroPos; });
        settings->selectStageType(NoStage);
        SSTab2->addTab(settings, axisCaption(axis, false));
    }
    SSTab1->setCurrentIndex(0);
    // The records keep their initial values: they are exactly what the
    // freshly filled pages show (stage type 0, nothing selected, no numbers).
}

void BrellRun::setIntLanguage(std::int16_t value)
{
    d->intLanguage = value;
    d->ComponentLanguageConversion();
}

void BrellRun::Private::ComponentLanguageConversion()
{
    const bool inEnglish = english();
    applyCaptionFamily(q, inEnglish);
    for (int axis = 0; axis < kAxes; ++axis) {
        const QString caption = axisCaption(axis, inEnglish);
        SSTab1->setTabText(axis, caption);
        SSTab2->setTabText(axis, caption);
        manualPages[std::size_t(axis)]->applyLanguage(inEnglish, axes[std::size_t(axis)].intRunUnit);
        settingsPages[std::size_t(axis)]->applyLanguage(inEnglish);
        // Refilling the lists left the page on stage type 0; show the record
        // again so that an Apply cannot store a change the user never made.
        // A copy is filled, so the language change leaves the record as it is.
        if (hasStage(axes[std::size_t(axis)].intObjectType)) {
            AxisRecord shown = axes[std::size_t(axis)];
            settingsPages[std::size_t(axis)]->showAxisParameters(shown);
        }
    }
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
