#pragma once

#include <QObject>
#include <QString>

namespace ormelin::advisor {

// The fixed words of the advisor's chat panel and of its "Ask AI" button.
struct AdvisorTexts {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString clear MEMBER clear)
    Q_PROPERTY(QString close MEMBER close)
    Q_PROPERTY(QString starterIntro MEMBER starterIntro)
    Q_PROPERTY(QString dismiss MEMBER dismiss)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(QString send MEMBER send)
    Q_PROPERTY(QString installBefore MEMBER installBefore)
    Q_PROPERTY(QString installTool MEMBER installTool)
    Q_PROPERTY(QString installAfter MEMBER installAfter)
    Q_PROPERTY(QString askAI MEMBER askAI)
    Q_PROPERTY(QString askAITip MEMBER askAITip)

public:
    QString title;
    QString clear;         // the button that empties the conversation
    QString close;
    QString starterIntro;  // above the starter questions
    QString dismiss;       // the error banner's button
    QString placeholder;   // the empty composer
    QString send;
    // The notice while the AI tool is missing: the words around the tool's command name,
    // which is set as code.
    QString installBefore;
    QString installTool;
    QString installAfter;
    QString askAI;     // the button that opens the panel about an item
    QString askAITip;  // its tooltip
};
AdvisorTexts advisorTexts();

// The fixed words of the AI Assistant screen.
struct AssistantTexts {
    Q_GADGET
    Q_PROPERTY(QString eyebrow MEMBER eyebrow)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString suggestions MEMBER suggestions)
    Q_PROPERTY(QString chat MEMBER chat)
    Q_PROPERTY(QString placeholder MEMBER placeholder)
    Q_PROPERTY(QString send MEMBER send)
    Q_PROPERTY(QString footer MEMBER footer)

public:
    QString eyebrow;
    QString title;
    QString subtitle;
    QString suggestions;  // the section of the suggestion cards
    QString chat;         // the section of the composer
    QString placeholder;
    QString send;
    QString footer;  // under the composer
};
AssistantTexts assistantTexts();

}  // namespace ormelin::advisor
