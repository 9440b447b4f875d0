#pragma once

namespace ormelin::screens::cleanup {

// Registers the view models of the Deep Clean screens in the QML module "Ormelin".
// Called once by the application before QML is loaded.
void registerScreenTypes();

}  // namespace ormelin::screens::cleanup
