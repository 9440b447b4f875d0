#include "screens/tuneup/screen_types.h"

namespace ormelin::screens::tuneup {

void registerScreenTypes()
{
}

}  // namespace ormelin::screens::tuneup
