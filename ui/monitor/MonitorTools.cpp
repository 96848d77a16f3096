/*
 * Builds and runs the main window's monitoring extras: three tool buttons added to the connection
 * bar, a hidden notice row put into a given layout, and the trend, traffic and doctor windows
 * opened on demand. A TrafficTap on the link feeds every record into counters_ from construction
 * on, whether or not a traffic window is open. While connected, a timer copies the counter lines
 * into the panel's status lines. ConnectionChanged switches which buttons are live and starts or
 * stops that timer. The three windows are held by QPointer, so each is made on first open and made
 * again after it deletes itself on close.
 */
#include "ui/monitor/MonitorTools.h"

#include "app/AppSettings.h"
#include "link/ConnectionStatus.h"
#include "link/TDeviceNet.h"
#include "link/TrafficTap.h"
#include "ui/common/ButtonCaption.h"
#include "ui/monitor/DoctorDialog.h"
#include "ui/monitor/TrafficWindow.h"
#include "ui/monitor/TrendWindow.h"
#include "ui/panel/PanelModel.h"
#include "util/Translate.h"

#include <QBoxLayout>
#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// The icon comes from a resource path built from icon, so "trend" gives :/monitor/icons/trend.svg.
// Strong focus lets Tab reach the button, and the caption is set later by retranslate.
QToolButton* AddButton(QToolBar* bar, const char* name, const char* icon)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(QStringLiteral(":/monitor/icons/%1.svg").arg(QLatin1String(icon))));
    // as the bar's other buttons: text under the icon keeps them all in view
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFocusPolicy(Qt::StrongFocus);
    bar->addWidget(button);
    return button;
}

// Shows, raises and activates, so a second click brings the window already open to the front
// instead of making another.
template <typename Window> Window* Raised(Window* window)
{
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace

MonitorTools::MonitorTools(TDeviceNet& link, AppSettings& settings, PanelModel& panel,
                           std::function<QString()> currentProfile, QToolBar* bar,
                           QBoxLayout* noticeLayout, int noticeIndex, QWidget* window)
    : QObject(window), link_(link), settings_(settings), panel_(panel),
      currentProfile_(std::move(currentProfile)), window_(window), tap_(new TrafficTap(link, this))
{
    bar->addSeparator();
    trendButton_ = AddButton(bar, "BtnTrend", "trend");
    trafficButton_ = AddButton(bar, "BtnTraffic", "traffic");
    doctorButton_ = AddButton(bar, "BtnDoctor", "doctor");
    // Trend and traffic start disabled and the doctor enabled, the same state
    // ConnectionChanged(false) gives before any connection.
    trendButton_->setEnabled(false);
    trafficButton_->setEnabled(false);
    connect(trendButton_, &QToolButton::clicked, this, &MonitorTools::OpenTrend);
    connect(trafficButton_, &QToolButton::clicked, this, &MonitorTools::OpenTraffic);
    connect(doctorButton_, &QToolButton::clicked, this, &MonitorTools::OpenDoctor);

    notice_ = new QWidget(window);
    notice_->setObjectName(QStringLiteral("DoctorOffer"));
    auto* noticeRow = new QHBoxLayout(notice_);
    noticeRow->setContentsMargins(0, 0, 0, 0);
    noticeLabel_ = new QLabel(notice_);
    noticeButton_ = new QPushButton(notice_);
    noticeButton_->setObjectName(QStringLiteral("BtnDoctorOffer"));
    noticeRow->addWidget(noticeLabel_, 1);
    noticeRow->addWidget(noticeButton_);
    // The notice stays hidden until OfferDoctor. Its button opens the doctor just like the bar's
    // button.
    notice_->hide();
    noticeLayout->insertWidget(noticeIndex, notice_);
    connect(noticeButton_, &QPushButton::clicked, this, &MonitorTools::OpenDoctor);

    // Counting happens here for the program's life, so the traffic window and the panel read the
    // same counters_.
    connect(tap_, &TrafficTap::record, this,
            [this](const TrafficRecord& r) { counters_.Count(r); });
    counterRefresh_.setInterval(kCounterRefreshMs);
    connect(&counterRefresh_, &QTimer::timeout, this, &MonitorTools::refreshPanelCounters);
    // MonitorTools is not a widget and gets no LanguageChange of its own, so it watches the bar's
    // events for one.
    bar->installEventFilter(this);
    retranslate();
}

MonitorTools::~MonitorTools() = default;

void MonitorTools::ConnectionChanged(bool connected)
{
    connected_ = connected;
    trendButton_->setEnabled(connected);
    trafficButton_->setEnabled(connected);
    // The doctor opens the port itself: never while the link holds it.
    doctorButton_->setEnabled(!connected);
    if (connected) {
        notice_->hide();
        // Both are zeroed together, so refreshPanelCounters finds them equal and leaves the panel
        // as it is until the first record of the new connection is counted.
        counters_ = {};
        shownCounters_ = {};
        counterRefresh_.start();
        // A doctor still open when the link connects is dismissed.
        if (doctor_)
            doctor_->reject();
    } else {
        // One last refresh puts the final counts on the panel before the timer stops. The counters
        // keep those values until the next connect.
        refreshPanelCounters();
        counterRefresh_.stop();
    }
}

void MonitorTools::OfferDoctor()
{
    // No offer while connected; the doctor button is disabled then too.
    if (connected_)
        return;
    notice_->show();
}

TrendWindow* MonitorTools::OpenTrend()
{
    if (!trend_)
        trend_ = new TrendWindow(link_, settings_.MainSettings(), window_);
    return Raised(trend_.data());
}

TrafficWindow* MonitorTools::OpenTraffic()
{
    if (!traffic_)
        traffic_ = new TrafficWindow(*tap_, counters_, window_);
    return Raised(traffic_.data());
}

DoctorDialog* MonitorTools::OpenDoctor()
{
    if (doctor_)
        return Raised(doctor_.data());
    // The profile name comes from the callback, or is empty when none was given. When no
    // connection settings can be read, no dialog is made, the notice stays and nullptr is
    // returned.
    const auto profile = ReadConnectionSettings(*settings_.ProfilesIni(),
                                                currentProfile_ ? currentProfile_() : QString());
    if (!profile)
        return nullptr;
    notice_->hide();
    const AppFolders& folders = settings_.Folders();
    doctor_ = new DoctorDialog(*profile, *settings_.ProfilesIni(), folders.DeviceCfgFolder,
                               folders.DataFolder + QStringLiteral("devices.xml"), DoctorOptions{},
                               window_);
    // With delete-on-close, doctor_ drops to null once the dialog closes, so the next OpenDoctor
    // makes a new one with the profile of that moment.
    doctor_->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows it window-modal before Start runs it.
    doctor_->open();
    doctor_->Start();
    return doctor_;
}

void MonitorTools::refreshPanelCounters()
{
    // The panel is touched only when a count changed since the last push, so at most once per
    // kCounterRefreshMs while the timer runs.
    if (counters_ == shownCounters_)
        return;
    shownCounters_ = counters_;
    // The status lines are the link's connection lines followed by the counter lines.
    panel_.SetStatusLines(ConnectionStatusLines(link_) + counters_.Lines());
}

bool MonitorTools::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The base call returns false, so the bar still gets the event.
    return QObject::eventFilter(watched, event);
}

void MonitorTools::retranslate()
{
    SetButtonCaption(trendButton_, Tr("&Wykres"), Tr("Wykres pomiarów"));
    SetButtonCaption(trafficButton_, Tr("&Ruch"), Tr("Monitor ruchu"));
    SetButtonCaption(doctorButton_, Tr("&Diagnostyka"), Tr("Diagnostyka połączenia"));
    noticeLabel_->setText(Tr("Połączenie nie powiodło się."));
    SetButtonCaption(noticeButton_, Tr("Diagnozuj połączenie..."), Tr("Diagnostyka połączenia"));
    // The counter lines are texts too.
    if (counters_.requests == 0)
        return;
    // Emptying shownCounters_ makes the equality check fail, so the counter lines are rebuilt in
    // the new language although no count changed. With no request counted there is nothing to
    // rebuild.
    shownCounters_ = {};
    refreshPanelCounters();
}
