#include "screens/apps/screen_types.h"

namespace ormelin::screens::apps {

void registerScreenTypes()
{
}

}  // namespace ormelin::screens::apps
