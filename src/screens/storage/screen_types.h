#pragma once

namespace ormelin::screens::storage {

// Registers the view models of the Stash and Disk Map screens in the QML module "Ormelin".
// Called once by the application before QML is loaded.
void registerScreenTypes();

}  // namespace ormelin::screens::storage
