#pragma once

#include "platform/visible_text.h"

namespace ormelin::ui {

// The screens show names and messages from outside as platform/visible_text.h makes them
// visible: a name once, where it is shown or put into a sentence; a message with the names
// it holds already made visible.
using platform::maxShownNameLength;
using platform::quotedName;
using platform::quotedShown;
using platform::quotedVisibleName;
using platform::visibleMessage;
using platform::visibleName;
using platform::visibleText;

}  // namespace ormelin::ui
