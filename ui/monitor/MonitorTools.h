// What the main window offers of the trend, the traffic monitor and the
// connection doctor: three buttons on its connection bar ("Wykres" and
// "Ruch" while connected, "Diagnostyka" while not), a notice offering the
// doctor after a connect failed (no port, no answer to the identification),
// and the traffic counters under the panel's "Status" row.
//
// The main window calls ConnectionChanged on connect and disconnect and
// OfferDoctor after a failure; everything else happens here.
#pragma once

#include "link/TrafficCounters.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class AppSettings;
class DoctorDialog;
class PanelModel;
class QBoxLayout;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;
class QWidget;
class TDeviceNet;
class TrafficTap;
class TrafficWindow;
class TrendWindow;

class MonitorTools : public QObject
{
    Q_OBJECT
public:
    // currentProfile: the profile the main window would connect to.
    // noticeLayout: where the doctor's offer appears (at noticeIndex).
    MonitorTools(TDeviceNet& link, AppSettings& settings, PanelModel& panel,
                 std::function<QString()> currentProfile, QToolBar* bar, QBoxLayout* noticeLayout,
                 int noticeIndex, QWidget* window);
    ~MonitorTools() override;

    void ConnectionChanged(bool connected);
    void OfferDoctor();

    const TrafficCounters& Counters() const { return counters_; }
    TrendWindow* OpenTrend();
    TrafficWindow* OpenTraffic();
    // The doctor for the current profile; nullptr when there is none.
    DoctorDialog* OpenDoctor();

    // How often the panel's counter lines follow the counters.
    static constexpr int kCounterRefreshMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void refreshPanelCounters();

    TDeviceNet& link_;
    AppSettings& settings_;
    PanelModel& panel_;
    std::function<QString()> currentProfile_;
    QWidget* window_;
    TrafficTap* tap_;
    TrafficCounters counters_;
    TrafficCounters shownCounters_;
    QTimer counterRefresh_;
    bool connected_ = false;
    QToolButton* trendButton_;
    QToolButton* trafficButton_;
    QToolButton* doctorButton_;
    QWidget* notice_;
    QLabel* noticeLabel_;
    QPushButton* noticeButton_;
    QPointer<TrendWindow> trend_;
    QPointer<TrafficWindow> traffic_;
    QPointer<DoctorDialog> doctor_;
};
