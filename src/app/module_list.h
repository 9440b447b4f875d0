#pragma once

#include <QVariantList>

namespace ormelin::app {

// The sidebar's rows as QML reads them: title, symbol and section of every module.
QVariantList moduleRows();

}  // namespace ormelin::app
