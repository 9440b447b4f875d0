#pragma once

#include <QString>

namespace ormelin::advisor {

// What a screen hands to the advisor: a short label (a screen or item name) and a brief,
// written for the AI, of what the user is looking at.
struct AgentContext {
    QString title;
    QString systemBrief;

    friend bool operator==(const AgentContext&, const AgentContext&) = default;
};

}  // namespace ormelin::advisor
