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
// typed accessors; this untyped part carries the one QML property.
class CoordinatorViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* coordinator READ coordinatorObject WRITE setCoordinatorObject NOTIFY coordinatorChanged)

public:
    QObject* coordinatorObject() const { return coordinator_; }
    // An object that is not of the followed coordinator's type counts as none.
    void setCoordinatorObject(QObject* coordinator);

signals:
    void coordinatorChanged();

protected:
    explicit CoordinatorViewModel(QObject* parent = nullptr);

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
