#pragma once

namespace ormelin::screens::tuneup {

// Registers the view models of the Tune Up screens in the QML module "Ormelin".
// Called once by the application before QML is loaded.
void registerScreenTypes();

}  // namespace ormelin::screens::tuneup
