#pragma once

#include <QObject>
#include <QString>

namespace ormelin::screens::overview {

// The fixed words of the Quick Boost screen.
struct QuickBoostTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString findings MEMBER findings)
    Q_PROPERTY(QString modules MEMBER modules)
    Q_PROPERTY(QString rescan MEMBER rescan)
    Q_PROPERTY(QString open MEMBER open)

public:
    QString title;
    QString findings;  // the section of the last check's findings
    QString modules;   // the section of the module tiles
    QString rescan;    // the hero's second button
    QString open;      // a finding's way to its module
};
QuickBoostTexts quickBoostTexts();

// The fixed words of the Dashboard.
struct DashboardTexts {
    Q_GADGET
    Q_PROPERTY(QString eyebrow MEMBER eyebrow)
    Q_PROPERTY(QString healthEyebrow MEMBER healthEyebrow)
    Q_PROPERTY(QString scoreCaption MEMBER scoreCaption)
    Q_PROPERTY(QString live MEMBER live)
    Q_PROPERTY(QString liveCaption MEMBER liveCaption)
    Q_PROPERTY(QString activity MEMBER activity)
    Q_PROPERTY(QString emptyTitle MEMBER emptyTitle)
    Q_PROPERTY(QString emptyMessage MEMBER emptyMessage)
    Q_PROPERTY(QString notSaved MEMBER notSaved)

public:
    QString eyebrow;        // above the title
    QString healthEyebrow;  // above the verdict on the health card
    QString scoreCaption;   // under the score in its ring
    QString live;           // the gauges' section
    QString liveCaption;    // how often they are read
    QString activity;       // the recent activity's section
    QString emptyTitle;     // an empty activity list
    QString emptyMessage;
    QString notSaved;       // something done could not be written into the record
};
DashboardTexts dashboardTexts();

// The fixed words of the Toolkit.
struct ToolkitTexts {
    Q_GADGET
    Q_PROPERTY(QString eyebrow MEMBER eyebrow)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString heroEyebrow MEMBER heroEyebrow)
    Q_PROPERTY(QString heroTitle MEMBER heroTitle)
    Q_PROPERTY(QString heroMessage MEMBER heroMessage)

public:
    QString eyebrow;
    QString title;
    QString subtitle;
    QString heroEyebrow;  // the memory hero's line above its title
    QString heroTitle;
    QString heroMessage;
};
ToolkitTexts toolkitTexts();

}  // namespace ormelin::screens::overview
