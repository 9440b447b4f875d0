#pragma once

#include <QObject>
#include <QPointer>

namespace ormelin::ui {

// The base of the view models that follow one coordinator of the window: the coordinator
// is set from QML (`coordinator: root.cleanup`) or from C++, never owned, and may go away
// first. Setting another one drops every connection to the old one, lets the view model
// connect to the new one's announcements, and has it read everything again.
//
// A view model derives from CoordinatorViewModelOf<TheCoordinator> below, which gives the
// typed accessors; this untyped part carries the one QML property. It names its base with
// ORMELIN_COORDINATOR_VIEW_MODEL(TheCoordinator) (at the end of this file), so moc and the
// QML type tools, which cannot read a template base, see this untyped one.
class CoordinatorViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* coordinator READ coordinatorObject WRITE setCoordinatorObject NOTIFY coordinatorChanged)

public:
    QObject* coordinatorObject() const { return coordinator_; }
    // An object that is not of the followed coordinator's type counts as none.
    void setCoordinatorObject(QObject* coordinator);

signals:
    void coordinatorChanged();
    // What the view model said to a screen reader (announce).
    void announced(const QString& text);

protected:
    explicit CoordinatorViewModel(QObject* parent = nullptr);

    // Says `text` once to a screen reader, through the announcer of the window that made the
    // view model (ui::announce): the end of an action or of long work, as a person wants to
    // hear it.
    void announce(const QString& text);
    // Says `text` of what `topic` shows (a list's order), which may be taken back before it
    // is heard (withdrawAnnouncements) and is dropped when `topic` goes.
    void announce(const QString& text, const QObject* topic);
    // Takes back what was said of `topic` and is not heard yet: it no longer holds.
    void withdrawAnnouncements(const QObject* topic);

    virtual bool follows(const QObject* coordinator) const = 0;
    // Connect to what the coordinator announces (the old one is already disconnected).
    virtual void connectCoordinator(QObject& coordinator) = 0;
    // The coordinator was set, replaced or cleared: read everything again.
    virtual void coordinatorReplaced() = 0;

private:
    QPointer<QObject> coordinator_;
};

template <typename Coordinator>
class CoordinatorViewModelOf : public CoordinatorViewModel {
public:
    Coordinator* coordinator() const { return static_cast<Coordinator*>(coordinatorObject()); }
    void setCoordinator(Coordinator* coordinator) { setCoordinatorObject(coordinator); }

protected:
    using CoordinatorViewModel::CoordinatorViewModel;

    // Connect to what the coordinator announces.
    virtual void watch(Coordinator& coordinator) = 0;

private:
    bool follows(const QObject* coordinator) const final { return qobject_cast<const Coordinator*>(coordinator); }
    void connectCoordinator(QObject& coordinator) final { watch(static_cast<Coordinator&>(coordinator)); }
};

}  // namespace ormelin::ui

// The base of a view model following a coordinator of type `Coordinator`. Seen by moc, it is
// the untyped base: the typed one has no meta-object of its own, so the generated code is the
// same, and the QML type description can then name the view model's prototype.
#ifdef Q_MOC_RUN
#define ORMELIN_COORDINATOR_VIEW_MODEL(Coordinator) ormelin::ui::CoordinatorViewModel
#else
#define ORMELIN_COORDINATOR_VIEW_MODEL(Coordinator) ormelin::ui::CoordinatorViewModelOf<Coordinator>
#endif
