#pragma once

#include "platform/environment.h"

namespace ormelin::app {

// Access to the protected parts of the user's Library counts as granted when the mail
// folder (~/Library/Mail) can be listed or does not exist.
bool hasFullDiskAccess(const platform::Environment& environment);

// This platform has no privacy pane to open: does nothing.
void openFullDiskAccessSettings();

}  // namespace ormelin::app
