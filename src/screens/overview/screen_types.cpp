#include "screens/overview/screen_types.h"

namespace ormelin::screens::overview {

void registerScreenTypes()
{
}

}  // namespace ormelin::screens::overview
