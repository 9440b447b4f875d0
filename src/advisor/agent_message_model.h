#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QUuid>

#include "advisor/agent_message.h"

namespace ormelin::advisor {

// The advisor conversation as QML lists it, oldest message first. AgentController is the
// only writer.
class AgentMessageModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The text of the newest message (empty without messages): the chat follows it.
    Q_PROPERTY(QString lastText READ lastText NOTIFY lastTextChanged)

public:
    enum class Role {
        id = Qt::UserRole + 1,  // the message's id as text
        role,                   // "user", "assistant" or "system"
        text,
        displayText,            // the text, followed by "▍" while the reply streams
        isStreaming,
        // The role as the chat draws it: the user's bubble, the advisor's answer, or the
        // chip of a context.
        fromUser,
        fromAdvisor,
        isContext,
    };

    explicit AgentMessageModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<AgentMessage>& messages() const { return messages_; }
    int count() const { return static_cast<int>(messages_.size()); }
    QString lastText() const { return messages_.isEmpty() ? QString() : messages_.last().text; }

    void append(AgentMessage message);
    // The row of the message with this id; -1 when there is none.
    int indexOf(const QUuid& id) const;
    void appendText(int row, const QString& text);
    void setStreaming(int row, bool streaming);
    void removeAt(int row);
    void clear();

signals:
    void countChanged();
    void lastTextChanged();

private:
    void changed(int row, QList<int> roles, bool textChanged);

    QList<AgentMessage> messages_;
};

}  // namespace ormelin::advisor
