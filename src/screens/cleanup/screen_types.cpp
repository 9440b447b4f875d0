#include "screens/cleanup/screen_types.h"

namespace ormelin::screens::cleanup {

void registerScreenTypes()
{
}

}  // namespace ormelin::screens::cleanup
