#pragma once

namespace ormelin::screens::overview {

// Registers the view models of the Quick Boost, Dashboard and Toolkit screens in the QML module "Ormelin".
// Called once by the application before QML is loaded.
void registerScreenTypes();

}  // namespace ormelin::screens::overview
