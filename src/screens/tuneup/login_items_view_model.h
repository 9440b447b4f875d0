#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "screens/tuneup/performance_coordinator_view_model.h"
#include "screens/tuneup/row_list_model.h"
#include "screens/tuneup/tune_up_texts.h"
#include "system/login_item.h"

namespace ormelin::screens::tuneup {

// Names and paths are as the user must read them (ui::visibleText).
enum class LoginItemRole {
    itemId = Qt::UserRole + 1,
    name,
    sourcePath,  // "" without a source
    hasSourcePath,
    symbol,
    section,     // the group's title, upper-cased: the list's section header
    isEnabled,
    canToggle,
    tooltip,
};

struct LoginItemRow {
    system::LoginItem item;
    bool canToggle = false;
    friend bool operator==(const LoginItemRow&, const LoginItemRow&) = default;
};

// The rows for a list of login items: grouped and sorted (groupLoginItems), each with
// whether its switch can be turned.
std::vector<LoginItemRow> loginItemRows(const std::vector<system::LoginItem>& items,
                                        const std::function<bool(const system::LoginItem&)>& canToggle);

// The login items of the snapshot, grouped by kind (Apps, user services, helpers, system services)
// and sorted by name in each group. A switch shows the published state only; one the
// coordinator would ignore is shown disabled with the reason as its tooltip.
class LoginItemsViewModel : public ormelin::screens::tuneup::PerformanceCoordinatorViewModel {
    Q_OBJECT
    Q_PROPERTY(ormelin::screens::tuneup::LoginItemsTexts texts READ texts CONSTANT)
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)

public:
    using Model = RowListModel<LoginItemRow, LoginItemRole>;

    explicit LoginItemsViewModel(QObject* parent = nullptr);

    LoginItemsTexts texts() const { return loginItemsTexts(); }
    QAbstractItemModel* rows() const { return model_; }
    const Model& model() const { return *model_; }

    // The row's switch: asks the coordinator to turn the item the other way.
    Q_INVOKABLE void toggle(int row);

protected:
    void follow(Change change) override;

private:
    Model* model_;
    // The item last switched, until the list read again says how it stands.
    struct Switched {
        QString id;
        QString name;
        bool wasEnabled = false;
    };
    std::optional<Switched> switched_;
};

}  // namespace ormelin::screens::tuneup
