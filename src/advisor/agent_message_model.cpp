/*
 * Holds the conversation as a list model for QML. Each structural change is wrapped in the
 * matching begin and end calls for an insert, a removal or a reset. countChanged follows whenever
 * rows come or go. lastTextChanged follows only when the newest message's text differs, judged by
 * comparing it before and after. Text and flag edits go through changed(), which reports the
 * touched roles and, for the last row, the new last text.
 */
#include "advisor/agent_message_model.h"

namespace ormelin::advisor {

namespace {

int roleId(AgentMessageModel::Role role)
{
    return static_cast<int>(role);
}

}  // namespace

AgentMessageModel::AgentMessageModel(QObject* parent) : QAbstractListModel(parent) {}

int AgentMessageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant AgentMessageModel::data(const QModelIndex& index, int role) const
{
    // Indexes from another model, rows out of range and indexes with a parent are all rejected, so
    // at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto& message = messages_.at(index.row());
    switch (static_cast<Role>(role)) {
    case Role::id:
        return message.id.toString(QUuid::WithoutBraces);
    case Role::role:
        return roleName(message.role);
    case Role::text:
        return message.text;
    case Role::displayText:
        return message.isStreaming ? message.text + QChar(0x258D) : message.text;
    case Role::isStreaming:
        return message.isStreaming;
    case Role::fromUser:
        return message.role == AgentMessage::Role::user;
    case Role::fromAdvisor:
        return message.role == AgentMessage::Role::assistant;
    case Role::isContext:
        return message.role == AgentMessage::Role::system;
    }
    // Qt::DisplayRole lies below Qt::UserRole, so it never matches the switch and lands here with
    // the plain text.
    if (role == Qt::DisplayRole)
        return message.text;
    return {};
}

QHash<int, QByteArray> AgentMessageModel::roleNames() const
{
    return {
        {roleId(Role::id), "messageId"},
        {roleId(Role::role), "role"},
        {roleId(Role::text), "text"},
        {roleId(Role::displayText), "displayText"},
        {roleId(Role::isStreaming), "isStreaming"},
        {roleId(Role::fromUser), "fromUser"},
        {roleId(Role::fromAdvisor), "fromAdvisor"},
        {roleId(Role::isContext), "isContext"},
    };
}

void AgentMessageModel::append(AgentMessage message)
{
    const QString previousLast = lastText();
    const int row = count();
    beginInsertRows({}, row, row);
    messages_.append(std::move(message));
    endInsertRows();
    emit countChanged();
    // When the new message has the same text as the old last one, for example "hi" after "hi", no
    // lastTextChanged is emitted.
    if (lastText() != previousLast)
        emit lastTextChanged();
}

int AgentMessageModel::indexOf(const QUuid& id) const
{
    for (int row = 0; row < count(); ++row) {
        if (messages_.at(row).id == id)
            return row;
    }
    return -1;
}

void AgentMessageModel::appendText(int row, const QString& text)
{
    // An empty chunk returns early, so no change is reported for it.
    if (row < 0 || row >= count() || text.isEmpty())
        return;
    messages_[row].text += text;
    changed(row, {roleId(Role::text), roleId(Role::displayText), Qt::DisplayRole}, true);
}

void AgentMessageModel::setStreaming(int row, bool streaming)
{
    if (row < 0 || row >= count() || messages_.at(row).isStreaming == streaming)
        return;
    messages_[row].isStreaming = streaming;
    // false here because only the flag changed; displayText loses its marker, but lastText stays
    // the same.
    changed(row, {roleId(Role::isStreaming), roleId(Role::displayText)}, false);
}

void AgentMessageModel::removeAt(int row)
{
    if (row < 0 || row >= count())
        return;
    const QString previousLast = lastText();
    beginRemoveRows({}, row, row);
    messages_.removeAt(row);
    endRemoveRows();
    emit countChanged();
    if (lastText() != previousLast)
        emit lastTextChanged();
}

void AgentMessageModel::clear()
{
    // Clearing an empty model emits nothing.
    if (messages_.isEmpty())
        return;
    const QString previousLast = lastText();
    beginResetModel();
    messages_.clear();
    endResetModel();
    emit countChanged();
    // After a clear lastText is empty, so the signal is needed only when it held text before.
    if (!previousLast.isEmpty())
        emit lastTextChanged();
}

void AgentMessageModel::changed(int row, QList<int> roles, bool textChanged)
{
    const auto at = index(row);
    emit dataChanged(at, at, roles);
    // Only the last row feeds lastText.
    if (textChanged && row == count() - 1)
        emit lastTextChanged();
}

}  // namespace ormelin::advisor
