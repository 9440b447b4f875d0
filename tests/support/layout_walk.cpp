#include "support/layout_walk.h"

#include "ui/kit/symbol_map.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QJSValue>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace ormelin::test {

namespace {

// Less than this past an edge is rounding, not a fault (half a pixel at a scale of 2).
constexpr double tolerance = 1.0;

// The edge an item is held to, in scene coordinates, and what draws that edge.
struct Bounds {
    QRectF rect;
    QString name;
    const QQuickItem* owner = nullptr;
};

struct Shown {
    const QQuickItem* item;
    QRectF rect;       // in the scene, cut to what the clipping ancestors and the window let through
    int order;         // paint order: higher is drawn later, on top
    double opacity;    // with every ancestor's
};

struct Walk {
    QRectF window;
    std::vector<Shown> texts;
    std::vector<Shown> surfaces;  // opaque: nothing drawn before them shows through
    QStringList outOfBounds;
    std::vector<const QQuickItem*> shortened;
    QSet<QString> whole;  // the texts shown in full
    int order = 0;
};

bool isText(const QQuickItem* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

QString shownText(const QQuickItem* item)
{
    const QVariant display = item->property("displayText");
    QString text = display.isValid() ? display.toString() : item->property("text").toString();
    return text.simplified();
}

// The popup a popup item shows: it holds the name and the type.
const QObject* popupOf(const QQuickItem* item)
{
    const QObject* owner = item->parent();
    return item->inherits("QQuickPopupItem") && owner && owner->inherits("QQuickPopup") ? owner : item;
}

QString typeName(const QObject* object)
{
    static const QRegularExpression qmlSuffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    QString name = QString::fromLatin1(object->metaObject()->className());
    name.remove(qmlSuffix);
    if (name.startsWith(QLatin1String("QQuick")))
        name.remove(0, 6);
    return name;
}

// "Text "RECLAIM" in stashDetail": the item, its text if it has one, and the nearest
// ancestor with an object name.
QString describe(const QQuickItem* item)
{
    const QObject* shown = popupOf(item);
    QString described = typeName(shown);
    if (!shown->objectName().isEmpty())
        described += QLatin1Char(' ') + shown->objectName();
    const QString text = item->property("text").toString().simplified();
    if (!text.isEmpty())
        described += QStringLiteral(" \"") + (text.size() > 48 ? text.left(47) + QChar(0x2026) : text) +
                     QLatin1Char('"');
    for (const QQuickItem* at = item->parentItem(); at; at = at->parentItem()) {
        const QObject* named = popupOf(at);
        if (!named->objectName().isEmpty() && !named->objectName().startsWith(QLatin1String("QQuick"))) {  // Qt's own parts
            described += QStringLiteral(" in ") + named->objectName();
            break;
        }
    }
    return described;
}

QRectF sceneRect(const QQuickItem* item, const QRectF& local)
{
    return item->mapRectToScene(local);
}

// What the item draws, in its own coordinates. A text draws its laid-out text; a card's
// painted face reaches `outset` beyond the card for its shadow, which is no part of the card.
QRectF drawnRect(const QQuickItem* item)
{
    const QRectF box(0, 0, item->width(), item->height());
    if (isText(item)) {
        QRectF text = item->boundingRect();
        const QFont font = item->property("font").value<QFont>();
        if (font.family() == ui::iconFontFamily()) {
            // A symbol is one glyph with room around it: its ink, on the line's baseline.
            const QFontMetricsF metrics(font);
            const QRectF ink = metrics.tightBoundingRect(item->property("text").toString());
            text = QRectF(text.left() + ink.left(), text.top() + metrics.ascent() + ink.top(), ink.width(), ink.height());
        }
        // A text input scrolls its text within its box, inside its padding.
        if (item->inherits("QQuickTextInput")) {
            return text.intersected(box.adjusted(
                item->property("leftPadding").toDouble(), item->property("topPadding").toDouble(),
                -item->property("rightPadding").toDouble(), -item->property("bottomPadding").toDouble()));
        }
        return item->clip() ? text.intersected(box) : text;
    }
    const QVariant outset = item->property("outset");
    if (outset.isValid() && outset.canConvert<double>()) {
        const double o = outset.toDouble();
        return box.adjusted(o, o, -o, -o);
    }
    return box;
}

bool transparentColor(const QVariant& colour)
{
    return colour.isValid() && colour.value<QColor>().alpha() == 0;
}

// A rectangle filled with a gradient instead of its colour.
bool hasGradient(const QQuickItem* rectangle)
{
    const QVariant gradient = rectangle->property("gradient");
    if (gradient.canConvert<QJSValue>()) {
        const QJSValue value = gradient.value<QJSValue>();
        return !value.isNull() && !value.isUndefined();
    }
    return gradient.value<QObject*>() != nullptr;
}

// Whether the item puts anything on the screen: a text with something to say, an image, a
// painted or filled item. A bare Item, a mouse area or a rectangle with neither fill nor
// border draws nothing, whatever its size.
bool draws(const QQuickItem* item)
{
    if (!(item->flags() & QQuickItem::ItemHasContents))
        return false;
    if (isText(item))
        return !shownText(item).isEmpty();
    if (item->inherits("QQuickRectangle")) {
        // A border left as it is (1 px, black) is not drawn.
        const auto* border = item->property("border").value<QObject*>();
        const double width = border ? border->property("width").toDouble() : 0;
        const QColor colour = border ? border->property("color").value<QColor>() : QColor();
        const bool noBorder = width <= 0 || colour.alpha() == 0 || (width == 1 && colour == QColor(Qt::black));
        return !(transparentColor(item->property("color")) && noBorder && !hasGradient(item));
    }
    return true;
}

bool opaque(const QQuickItem* item, double opacity)
{
    if (opacity < 0.99)
        return false;
    if (item->inherits("QQuickRectangle"))
        return !hasGradient(item) && item->property("color").value<QColor>().alpha() == 255;
    const QVariant start = item->property("startColor");
    const QVariant end = item->property("endColor");
    if (start.isValid() && end.isValid())
        return start.value<QColor>().alpha() == 255 && end.value<QColor>().alpha() == 255;
    return false;
}

// The side the rectangle reaches furthest past, as "12 px past the right edge", or nothing.
QString overshoot(const QRectF& rect, const QRectF& bounds)
{
    const struct {
        double by;
        const char* side;
    } sides[] = {{bounds.left() - rect.left(), "left"},
                 {rect.right() - bounds.right(), "right"},
                 {bounds.top() - rect.top(), "top"},
                 {rect.bottom() - bounds.bottom(), "bottom"}};
    const auto* worst = std::max_element(std::begin(sides), std::end(sides),
                                         [](const auto& a, const auto& b) { return a.by < b.by; });
    if (worst->by <= tolerance)
        return {};
    return QStringLiteral("%1 px past the %2 edge").arg(qRound(worst->by)).arg(QLatin1String(worst->side));
}

// Whether the Flickable scrolls along an axis: it takes input, its direction allows it and
// its content is longer than its viewport.
bool scrolls(const QQuickItem* flickable, bool horizontal)
{
    if (!flickable->property("interactive").toBool())
        return false;
    const int direction = flickable->property("flickableDirection").toInt();  // Auto 0, H 1, V 2, both 3
    const double content = flickable->property(horizontal ? "contentWidth" : "contentHeight").toDouble();
    const double viewport = horizontal ? flickable->width() : flickable->height();
    const bool allowed = direction == 3 || direction == (horizontal ? 1 : 2) || (direction == 0 && content > viewport);
    return allowed && content > viewport + tolerance;
}

// What a Flickable's content may fill: along an axis it scrolls, its viewport and all of
// its content; along one it does not, its viewport.
QRectF scrollableRange(const QQuickItem* flickable, const QQuickItem* content)
{
    const QRectF viewport = sceneRect(flickable, QRectF(0, 0, flickable->width(), flickable->height()));
    const QRectF whole = sceneRect(content, QRectF(flickable->property("originX").toDouble(),
                                                   flickable->property("originY").toDouble(),
                                                   flickable->property("contentWidth").toDouble(),
                                                   flickable->property("contentHeight").toDouble()));
    QRectF range = viewport;
    if (scrolls(flickable, true)) {
        range.setLeft(std::min(viewport.left(), whole.left()));
        range.setRight(std::max(viewport.right(), whole.right()));
    }
    if (scrolls(flickable, false)) {
        range.setTop(std::min(viewport.top(), whole.top()));
        range.setBottom(std::max(viewport.bottom(), whole.bottom()));
    }
    return range;
}

// A layered decoration: a symbol of the icon font drawn faint, at most `alpha` opaque.
bool decoration(const QQuickItem* item, double opacity, double alpha)
{
    if (!isText(item) || item->property("font").value<QFont>().family() != ui::iconFontFamily())
        return false;
    return item->property("color").value<QColor>().alphaF() * opacity <= alpha;
}

// A name kept to one line, shortened in its middle so that both ends stay.
bool shortenedName(const QQuickItem* text)
{
    return text->property("elide").toInt() == Qt::ElideMiddle && text->property("lineCount").toInt() <= 1;
}

// What is left of a shortened text: "shortened to "Move 2.5 MB to Tr…"" as the window draws
// one line, "shortened to 2 lines" when it stops after its last allowed line.
QString shownTruncation(const QQuickItem* text)
{
    const int lines = text->property("lineCount").toInt();
    if (lines > 1)
        return QStringLiteral("shortened to %1 lines").arg(lines);
    const QFont font = text->property("font").value<QFont>();
    const QString shown = QFontMetricsF(font).elidedText(
        text->property("text").toString(), Qt::TextElideMode(text->property("elide").toInt()), text->width());
    return QStringLiteral("shortened to \"") + shown + QLatin1Char('"');
}

// A faint symbol in a card's corner may be cut by the card's edge.
constexpr double cutDecoration = 0.25;
// Only a barely visible one may lie under a text: a stronger one competes with the words.
constexpr double underlaidDecoration = 0.12;

void visit(QQuickItem* item, const Bounds& bounds, bool reported, const QRectF& clip, double parentOpacity,
           Walk& walk)
{
    const double opacity = parentOpacity * item->opacity();
    if (!item->isVisible() || opacity < 0.01)
        return;

    // Children behind their parent (negative z) first, then the item, then the rest:
    // the order the scene graph draws them in.
    auto children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });

    const bool hasArea = item->width() > 0 && item->height() > 0;
    const QRectF drawn = sceneRect(item, drawnRect(item));
    bool reportedHere = reported;
    const bool drawsHere = hasArea && draws(item);
    if (drawsHere && !reported && !decoration(item, opacity, cutDecoration)) {
        const QString past = overshoot(drawn, bounds.rect);
        if (!past.isEmpty()) {
            walk.outOfBounds.append(describe(item) + QStringLiteral(": ") + past + QStringLiteral(" of ") + bounds.name);
            reportedHere = true;
        }
    }

    // What the children are held to.
    Bounds inner = bounds;
    QRectF innerClip = clip;
    const QRectF box = sceneRect(item, QRectF(0, 0, item->width(), item->height()));
    if (item->clip()) {
        inner = {box, QStringLiteral("the clipping ") + describe(item), item};
        innerClip = clip.intersected(box);
    } else if (item->inherits("QQuickPopupItem")) {
        inner = {box, QStringLiteral("the popup ") + describe(item), item};
    }
    if (inner.owner != bounds.owner)
        reportedHere = false;

    auto* content = item->inherits("QQuickFlickable") ? item->property("contentItem").value<QQuickItem*>() : nullptr;
    auto visitChild = [&](QQuickItem* child) {
        if (child == content) {
            const Bounds scrolled{scrollableRange(item, content), QStringLiteral("the content of ") + describe(item),
                                  content};
            visit(child, scrolled, false, innerClip, opacity, walk);
        } else {
            visit(child, inner, reportedHere, innerClip, opacity, walk);
        }
    };

    for (QQuickItem* child : children) {
        if (child->z() < 0)
            visitChild(child);
    }
    if (drawsHere && isText(item)) {
        if (!item->property("truncated").toBool())
            walk.whole.insert(item->property("text").toString());
        else if (!shortenedName(item))
            walk.shortened.push_back(item);
    }
    const int order = walk.order++;
    if (drawsHere && isText(item)) {
        const QRectF visible = drawn.intersected(clip);
        if (visible.width() > 0 && visible.height() > 0)
            walk.texts.push_back({item, visible, order, opacity});
    } else if (drawsHere && opaque(item, opacity)) {
        walk.surfaces.push_back({item, drawn.intersected(clip), order, opacity});
    }
    for (QQuickItem* child : children) {
        if (child->z() >= 0)
            visitChild(child);
    }
}

Walk walkWindow(QQuickWindow* window)
{
    Walk walk;
    if (!window || !window->contentItem())
        return walk;
    walk.window = QRectF(0, 0, window->width(), window->height());
    visit(window->contentItem(), {walk.window, QStringLiteral("the window"), nullptr}, false, walk.window, 1.0, walk);
    return walk;
}


// Whether an opaque surface drawn after `below` and before `above` hides `below` where the
// two meet.
bool covered(const Shown& below, const Shown& above, const QRectF& meeting, const std::vector<Shown>& surfaces)
{
    return std::any_of(surfaces.begin(), surfaces.end(), [&](const Shown& surface) {
        return surface.order > below.order && surface.order < above.order &&
               surface.rect.adjusted(-tolerance, -tolerance, tolerance, tolerance).contains(meeting);
    });
}

}  // namespace

QStringList itemsOutOfBounds(QQuickWindow* window)
{
    return walkWindow(window).outOfBounds;
}

QStringList shortenedTexts(QQuickWindow* window, const QStringList& byDesign)
{
    const Walk walk = walkWindow(window);
    QStringList found;
    for (const QQuickItem* text : walk.shortened) {
        const bool designed = std::any_of(byDesign.begin(), byDesign.end(), [&](const QString& name) {
            return text->objectName().startsWith(name);
        });
        if (!designed && !walk.whole.contains(text->property("text").toString()))
            found.append(describe(text) + QStringLiteral(": ") + shownTruncation(text));
    }
    return found;
}

QStringList overlappingTexts(QQuickWindow* window)
{
    const Walk walk = walkWindow(window);
    QStringList found;
    for (size_t i = 0; i < walk.texts.size(); ++i) {
        for (size_t j = i + 1; j < walk.texts.size(); ++j) {
            const Shown& a = walk.texts[i];
            const Shown& b = walk.texts[j];
            const QRectF meeting = a.rect.intersected(b.rect);
            if (meeting.width() <= tolerance || meeting.height() <= tolerance)
                continue;
            const Shown& below = a.order < b.order ? a : b;
            const Shown& above = a.order < b.order ? b : a;
            if (decoration(below.item, below.opacity, underlaidDecoration) || covered(below, above, meeting, walk.surfaces))
                continue;
            found.append(describe(below.item) + QStringLiteral(" ✕ ") + describe(above.item));
        }
    }
    return found;
}

}  // namespace ormelin::test
