#pragma once

// The C++ types of the interface kit as the QML module "Ormelin" knows them, declared here so
// the build registers them and qmllint and the QML compiler check every use. Compiled into
// the module's own target (src/app/CMakeLists.txt), not into this folder's library.

#include <QObject>
#include <QtQml/qqml.h>

#include "ui/kit/announcer.h"
#include "ui/kit/banner_detail.h"
#include "ui/kit/card_background.h"
#include "ui/kit/check_box_look.h"
#include "ui/kit/confirmation_prompt.h"
#include "ui/kit/coordinator_view_model.h"
#include "ui/kit/file_manager_reveal.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit.h"
#include "ui/kit/line_chart.h"
#include "ui/kit/painted_item.h"
#include "ui/kit/ring_gauge.h"
#include "ui/kit/stat_item.h"
#include "ui/kit/text_style.h"

namespace ormelin::ui {

struct KitForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::Kit)
    QML_NAMED_ELEMENT(Kit)
    QML_SINGLETON
};

// `Announcer.say(text)`: what the window says to a screen reader by itself (one per engine).
struct AnnouncerForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::Announcer)
    QML_NAMED_ELEMENT(Announcer)
    QML_SINGLETON

public:
    static ormelin::ui::Announcer* create(QQmlEngine* engine, QJSEngine*) { return ormelin::ui::Announcer::of(*engine); }
};

// Where the window's announcements appear; the window holds one.
struct AnnouncementAreaForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::AnnouncementArea)
    QML_NAMED_ELEMENT(AnnouncementArea)
};

struct FlowLayoutForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::FlowLayout)
    QML_NAMED_ELEMENT(FlowLayout)
};

// The base of the view models that follow a coordinator: it carries their `coordinator`.
struct CoordinatorViewModelForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::CoordinatorViewModel)
    QML_ANONYMOUS
};

// The painted items' common base: known to QML only as their prototype.
struct PaintedItemForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::PaintedItem)
    QML_ANONYMOUS
};

struct RingGaugeForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::RingGauge)
    QML_NAMED_ELEMENT(RingGauge)
};

struct CardBackgroundForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::CardBackground)
    QML_NAMED_ELEMENT(CardBackground)
};

struct LineChartForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::LineChart)
    QML_NAMED_ELEMENT(LineChart)
};

struct ConfirmationPromptForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::ConfirmationPrompt)
    QML_NAMED_ELEMENT(ConfirmationPrompt)
    QML_UNCREATABLE("owned by a view model")
};

// "Show in File Manager" for a screen, with why it failed: a view model's, or made in QML.
struct FileManagerRevealForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::FileManagerReveal)
    QML_NAMED_ELEMENT(FileManagerReveal)
};

// The names of the type scale: TextStyle.Body, TextStyle.Title, …
namespace TextStyleNameForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ormelin::ui::TextStyleName)
QML_NAMED_ELEMENT(TextStyle)
}  // namespace TextStyleNameForeign

// Types QML reads through the properties of the types above, by no name of their own.
struct BannerDetailForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::BannerDetail)
    QML_ANONYMOUS
};

struct CheckBoxLookForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::CheckBoxLook)
    QML_ANONYMOUS
};

struct ConfirmationLineForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::ConfirmationLine)
    QML_ANONYMOUS
};

struct KitWordsForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::KitWords)
    QML_ANONYMOUS
};

struct TextStyleForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::TextStyle)
    QML_ANONYMOUS
};

struct StatItemForeign {
    Q_GADGET
    QML_FOREIGN(ormelin::ui::StatItem)
    QML_ANONYMOUS
};

}  // namespace ormelin::ui
