#pragma once

#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QStringList>

#include "screens/storage/centre_label_fit.h"
#include "screens/storage/sunburst_renderer.h"
#include "storage/disk_map_coordinator.h"

namespace ormelin::screens::storage {

// The Disk Map's ring chart: the tree below one node as concentric rings around an empty
// centre, the marked slices outlined and the one under the pointer highlighted. It tracks
// the pointer itself: `hovered` is sent when the slice under the pointer changes (an empty
// id for none), `tapped` for a click on a slice and `drilled` for a double click; a double
// click is one tap (its first click) and then one drill. It fits the centre label (the texts
// given to it) inside the hole: the sizes and the elided name are for the QML that draws it.
class BubbleChartView : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(ormelin::storage::DiskMapCoordinator* coordinator READ coordinator WRITE setCoordinator NOTIFY coordinatorChanged)
    Q_PROPERTY(QString nodeId READ nodeId WRITE setNodeId NOTIFY nodeIdChanged)
    Q_PROPERTY(int depth READ depth WRITE setDepth NOTIFY settingsChanged)
    Q_PROPERTY(qreal ringGap READ ringGap WRITE setRingGap NOTIFY settingsChanged)
    Q_PROPERTY(qreal centreHoleFraction READ centreHoleFraction WRITE setCentreHoleFraction NOTIFY settingsChanged)
    Q_PROPERTY(QString hoverId READ hoverIdText NOTIFY hoverIdChanged)
    Q_PROPERTY(qreal outerRadius READ outerRadius NOTIFY layoutChanged)
    Q_PROPERTY(qreal holeRadius READ holeRadius NOTIFY layoutChanged)
    Q_PROPERTY(bool canDraw READ canDraw NOTIFY layoutChanged)
    Q_PROPERTY(int sliceCount READ sliceCount NOTIFY layoutChanged)
    Q_PROPERTY(QString centreText READ centreText WRITE setCentreText NOTIFY centreLabelChanged)
    Q_PROPERTY(QString centreName READ centreName WRITE setCentreName NOTIFY centreLabelChanged)
    Q_PROPERTY(int centreTextPixels READ centreTextPixels NOTIFY centreLabelChanged)
    Q_PROPERTY(int centreNamePixels READ centreNamePixels NOTIFY centreLabelChanged)
    Q_PROPERTY(QString centreNameShown READ centreNameShown NOTIFY centreLabelChanged)
    Q_PROPERTY(qreal centreNameWidth READ centreNameWidth NOTIFY centreLabelChanged)

public:
    explicit BubbleChartView(QQuickItem* parent = nullptr);

    ormelin::storage::DiskMapCoordinator* coordinator() const { return coordinator_; }
    void setCoordinator(ormelin::storage::DiskMapCoordinator* coordinator);
    QString nodeId() const { return nodeId_; }
    void setNodeId(const QString& id);
    int depth() const { return settings_.depth; }
    void setDepth(int depth);
    qreal ringGap() const { return settings_.ringGap; }
    void setRingGap(qreal gap);
    qreal centreHoleFraction() const { return settings_.centreHoleFraction; }
    void setCentreHoleFraction(qreal fraction);
    QString hoverIdText() const;
    qreal outerRadius() const;
    qreal holeRadius() const;
    bool canDraw() const;
    int sliceCount() const;
    QString centreText() const { return centreText_; }
    void setCentreText(const QString& text);
    QString centreName() const { return centreName_; }
    void setCentreName(const QString& name);
    int centreTextPixels() const { return centreLabel_.sizePixels; }
    int centreNamePixels() const { return centreLabel_.namePixels; }
    QString centreNameShown() const { return centreLabel_.name; }
    qreal centreNameWidth() const { return centreLabel_.nameWidth; }

    // The slices as laid out for the current size (for tests and the driver).
    const std::vector<SunburstSlice>& slices();
    // The middle of an entity's slice in item coordinates; (-1, -1) when it has none.
    Q_INVOKABLE QPointF slicePoint(const QString& id);

    void paint(QPainter* painter) override;

signals:
    void coordinatorChanged();
    void nodeIdChanged();
    void settingsChanged();
    void hoverIdChanged();
    void layoutChanged();
    void centreLabelChanged();
    void hovered(const QString& id);
    void tapped(const QString& id);
    void drilled(const QString& id);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Brings the slices up to date with the node, tree, size and settings.
    void relayout();
    void selectionChanged();
    // Fits the centre label to the hole; true when the fit changed (and was announced).
    bool refitCentreLabel();
    void setHover(FSEntityId id);
    FSEntityId sliceAt(QPointF point);

    QPointer<ormelin::storage::DiskMapCoordinator> coordinator_;
    QString nodeId_;
    SunburstRenderer::Settings settings_;
    SunburstRenderer renderer_;
    bool layoutStale_ = true;
    QString centreText_;
    QString centreName_;
    CentreLabel centreLabel_;
    // The press being followed: the slice it hit, and whether it became a double click
    // (whose release is no tap).
    FSEntityId pressed_;
    bool doubleClicked_ = false;
};

}  // namespace ormelin::screens::storage
