#include "ui/kit/kit.h"

#include "platform/platform_words.h"
#include "ui/kit/adaptive_grid.h"
#include "ui/kit/byte_count_formatter.h"
#include "ui/kit/card_background.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/line_chart.h"
#include "ui/kit/proportion_bar.h"
#include "ui/kit/relative_date_formatter.h"
#include "ui/kit/ring_gauge.h"
#include "ui/kit/symbol_map.h"
#include "ui/kit/theme.h"

#include <QFontDatabase>
#include <QQmlEngine>
#include <QThreadPool>

namespace ormelin::ui {

Kit::Kit(QObject* parent) : QObject(parent), words_(new KitWords(this)) {}

QString Kit::iconFont() const
{
    return iconFontFamily();
}

QString KitWords::computer() const
{
    return platform::platformWords().computer;
}

QString KitWords::computerTitle() const
{
    return platform::platformWords().computerTitle;
}

QString KitWords::fileManager() const
{
    return platform::platformWords().fileManager;
}

QString KitWords::showInFileManager() const
{
    return platform::platformWords().showInFileManager;
}

QString Kit::bytes(qint64 count) const
{
    return formatByteCount(count, ByteCountStyle::file);
}

QString Kit::memoryBytes(qint64 count) const
{
    return formatByteCount(count, ByteCountStyle::memory);
}

QString Kit::icon(const QString& symbol) const
{
    return materialIconFor(symbol);
}

QColor Kit::color(const QString& name) const
{
    return palette().named(name);
}

QColor Kit::color(const QString& name, qreal opacity) const
{
    QColor c = palette().named(name);
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

QString Kit::relativeShort(const QDateTime& date) const
{
    return formatRelativeDate(date, QDateTime::currentDateTime(), RelativeDateStyle::shortNumeric);
}

QString Kit::relativeNamed(const QDateTime& date) const
{
    return formatRelativeDate(date, QDateTime::currentDateTime(), RelativeDateStyle::wideNamed);
}

TextStyle Kit::textStyle(int name) const
{
    return ui::textStyle(TextStyle::Name(name));
}

CheckBoxLook Kit::checkBoxLook(int state, bool excluded) const
{
    return ui::checkBoxLook(Qt::CheckState(state), excluded);
}

qreal Kit::proportionBarWidth(qreal offered, qreal maximum) const
{
    return ui::proportionBarWidth(offered, maximum);
}

qreal Kit::proportionFillWidth(qreal barWidth, qreal fraction, qreal minimumFill) const
{
    return ui::proportionFillWidth(barWidth, fraction, minimumFill);
}

int Kit::gridColumns(qreal available, qreal minimum, qreal maximum, qreal spacing) const
{
    return adaptiveColumns(available, minimum, maximum, spacing).count;
}

qreal Kit::gridColumnWidth(qreal available, qreal minimum, qreal maximum, qreal spacing) const
{
    return adaptiveColumns(available, minimum, maximum, spacing).width;
}

void registerKitTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Added on a worker thread: the first font call reads fontconfig's configuration and
    // caches, a good share of the work before the window's first frame, which this way
    // overlaps with loading the window's QML. The font database holds its lock meanwhile,
    // so text laid out in the meantime waits for that work instead of doing it twice.
    // The database is filled first so that the file added here is the one the family's
    // glyphs come from (the one registered last): fontconfig also lists the same font as a
    // WOFF2 file, which would be decompressed (Brotli) when first drawn.
    QThreadPool::globalInstance()->start([] {
        QFontDatabase::families();
        QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"));
    });
    qmlRegisterSingletonType<Kit>("Ormelin", 1, 0, "Kit", [](QQmlEngine*, QJSEngine*) -> QObject* { return new Kit; });
    qmlRegisterType<FlowLayout>("Ormelin", 1, 0, "FlowLayout");
    qmlRegisterType<RingGauge>("Ormelin", 1, 0, "RingGauge");
    qmlRegisterType<CardBackground>("Ormelin", 1, 0, "CardBackground");
    qmlRegisterType<LineChart>("Ormelin", 1, 0, "LineChart");
    qmlRegisterUncreatableMetaObject(TextStyle::staticMetaObject, "Ormelin", 1, 0, "TextStyle",
                                     QStringLiteral("a style of the type scale"));
    qmlRegisterUncreatableType<ConfirmationPrompt>("Ormelin", 1, 0, "ConfirmationPrompt",
                                                   QStringLiteral("owned by a view model"));
}

}  // namespace ormelin::ui
