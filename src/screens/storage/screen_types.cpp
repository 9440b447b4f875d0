#include "screens/storage/screen_types.h"

namespace ormelin::screens::storage {

void registerScreenTypes()
{
}

}  // namespace ormelin::screens::storage
