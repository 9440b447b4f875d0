#pragma once

namespace ormelin::screens::apps {

// Registers the view models of the Apps screens in the QML module "Ormelin".
// Called once by the application before QML is loaded.
void registerScreenTypes();

}  // namespace ormelin::screens::apps
